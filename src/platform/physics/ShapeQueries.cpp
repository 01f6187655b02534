/*
 * Tests rays and moving spheres against spheres, boxes, capsules and triangles, and finds closest
 * points on them. A moving sphere is treated as a ray of its centre against the shape grown by its
 * radius, so the sweeps call the ray tests and then work out the contact on the original shape.
 * Directions must have unit length, since the formulas leave their length out. Results are written
 * only on a hit.
 */
#include "platform/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw::shapes {

namespace {

// The tests run in double precision: rays are long next to the features they meet.
struct D3 {
  double x = 0, y = 0, z = 0;
  D3() = default;
  D3(double a, double b, double c) : x(a), y(b), z(c) {}
  D3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  Vector3 F() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A vector too short to have a direction gives up (0, 1, 0), so a sphere centre lying on its
// contact point still yields a unit normal.
D3 Unit(D3 v) {
  double l = std::sqrt(Dot(v, v));
  return l > 1e-30 ? v * (1.0 / l) : D3{0, 1, 0};
}

constexpr double kEdgeSlack = 1e-6;  // keeps rays between two triangles from slipping through

}  // namespace

// Solves t² + 2bt + cc = 0 for the nearer root. A sphere of radius 1 centred 5 ahead gives b = -5
// and cc = 24, so the root of 1 is taken from 5 and the hit is at 4.
bool RaySphere(Vector3 of, Vector3 df, float tMax, Vector3 cf, float radius, RayResult& out) {
  D3 o(of), d(df), c(cf);
  D3 m = o - c;
  double r = radius;
  double cc = Dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  double b = Dot(m, d);
  // The centre lies behind the origin, and the origin is outside, so the ray only gets farther
  // away.
  if (b > 0) return false;
  double disc = b * b - cc;
  if (disc < 0) return false;
  double t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  if (t > tMax) return false;
  out.t = static_cast<float>(t);
  out.normal = Unit(o + d * t - c).F();
  return true;
}

// Turns the ray into the box's frame and cuts it with the three pairs of faces; the ray is in the
// box between the last entry and the first exit. An origin inside is a miss, one exactly on a face
// is not.
bool RayBox(Vector3 of, Vector3 df, float tMax, Vector3 center, Quaternion rot, Vector3 half, RayResult& out) {
  Quaternion inv = Quaternion::Inverse(rot);
  D3 lo(inv * (of - center)), ld(inv * df), h(half);
  if (std::fabs(lo.x) < h.x && std::fabs(lo.y) < h.y && std::fabs(lo.z) < h.z) return false;  // starts inside
  double tNear = -std::numeric_limits<double>::infinity(), tFar = std::numeric_limits<double>::infinity();
  int axis = -1;
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the ray is between them all along or never, and dividing by
    // ld[i] would be useless.
    if (std::fabs(ld[i]) < 1e-15) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return false;
      continue;
    }
    double t1 = (-h[i] - lo[i]) / ld[i], t2 = (h[i] - lo[i]) / ld[i];
    double s = -1;
    // Going down the axis, the ray enters by the positive face. From 5 with direction -1 and half
    // 1, t1 = 6 and t2 = 4 change places and the normal points up the axis.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tFar < 0 || tNear < 0 || tNear > tMax) return false;
  Vector3 n{};
  n[axis] = static_cast<float>(sign);
  out.t = static_cast<float>(tNear);
  out.normal = rot * n;
  return true;
}

// Tests the side as an endless cylinder cut to the segment, then the spheres at both ends, and
// keeps the nearest. The parts of those spheres inside the capsule are reached later than its
// surface, so they need no cutting.
bool RayCapsule(Vector3 of, Vector3 df, float tMax, Vector3 af, Vector3 bf, float radius, RayResult& out) {
  D3 o(of), d(df), a(af), b(bf);
  double r = radius;
  D3 ba = b - a, oa = o - a;
  double baba = Dot(ba, ba);
  if (baba < 1e-18) return RaySphere(of, df, tMax, af, radius, out);
  {
    double s = Dot(oa, ba) / baba;
    s = s < 0 ? 0 : (s > 1 ? 1 : s);
    D3 q = oa - ba * s;
    if (Dot(q, q) < r * r) return false;  // starts inside
  }
  double best = std::numeric_limits<double>::infinity();
  D3 bestN;
  double bard = Dot(ba, d), baoa = Dot(ba, oa), rdoa = Dot(d, oa), oaoa = Dot(oa, oa);
  // Becomes zero when the ray runs along the axis; then only the end spheres can be met.
  double A = baba - bard * bard;
  double B = baba * rdoa - baoa * bard;
  double C = baba * oaoa - baoa * baoa - r * r * baba;
  double h = B * B - A * C;
  if (A > 1e-18 && h >= 0) {
    double t = (-B - std::sqrt(h)) / A;
    // The hit's place along the axis, scaled by the squared length: 0 is at a and baba at b.
    double y = baoa + t * bard;
    if (t >= 0 && y > 0 && y < baba) {
      best = t;
      bestN = Unit(oa + d * t - ba * (y / baba));
    }
  }
  RayResult cap;
  if (RaySphere(of, df, tMax, af, radius, cap) && cap.t < best) {
    best = cap.t;
    bestN = D3(cap.normal);
  }
  if (RaySphere(of, df, tMax, bf, radius, cap) && cap.t < best) {
    best = cap.t;
    bestN = D3(cap.normal);
  }
  if (!(best <= tMax)) return false;
  out.t = static_cast<float>(best);
  out.normal = bestN.F();
  return true;
}

bool RayTriangle(Vector3 of, Vector3 df, float tMax, Vector3 af, Vector3 bf, Vector3 cf, bool flip, float& tOut,
                 float& uOut, float& vOut) {
  D3 o(of), d(df), a(af);
  D3 e1 = D3(bf) - a, e2 = D3(cf) - a;
  D3 n = Cross(e1, e2);
  double facing = Dot(d, n);
  // Only the front is hit. A mirrored mesh has its winding reversed, so `flip` turns the test
  // round.
  if (flip ? facing <= 0 : facing >= 0) return false;  // the back, or edge on
  D3 p = Cross(d, e2);
  double det = Dot(e1, p);
  if (std::fabs(det) < 1e-30) return false;
  double inv = 1.0 / det;
  D3 s = o - a;
  // u is the weight of b and v that of c; a gets the rest, 1 - u - v.
  double u = Dot(s, p) * inv;
  if (u < -kEdgeSlack || u > 1 + kEdgeSlack) return false;
  D3 q = Cross(s, e1);
  double v = Dot(d, q) * inv;
  if (v < -kEdgeSlack || u + v > 1 + kEdgeSlack) return false;
  double t = Dot(e2, q) * inv;
  if (t < 0 || t > tMax) return false;
  tOut = static_cast<float>(t);
  uOut = static_cast<float>(u);
  vOut = static_cast<float>(v);
  return true;
}

Vector3 ClosestOnSegment(Vector3 pf, Vector3 af, Vector3 bf) {
  D3 p(pf), a(af), ab = D3(bf) - D3(af);
  double l = Dot(ab, ab);
  if (l < 1e-30) return af;
  double s = Dot(p - a, ab) / l;
  s = s < 0 ? 0 : (s > 1 ? 1 : s);
  return (a + ab * s).F();
}

Vector3 ClosestOnBox(Vector3 p, Vector3 center, Quaternion rot, Vector3 half) {
  Vector3 l = Quaternion::Inverse(rot) * (p - center);
  // A point inside the box is not moved, so it comes back as its own closest point.
  for (int i = 0; i < 3; ++i) l[i] = l[i] < -half[i] ? -half[i] : (l[i] > half[i] ? half[i] : l[i]);
  return center + rot * l;
}

// Tries the corners and edges in turn; a point that belongs to none of them projects into the
// face.
Vector3 ClosestOnTriangle(Vector3 pf, Vector3 af, Vector3 bf, Vector3 cf) {
  // Voronoi regions of the triangle, after Ericson, Real-Time Collision Detection 5.1.5.
  D3 p(pf), a(af), b(bf), c(cf);
  D3 ab = b - a, ac = c - a, ap = p - a;
  double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return af;
  D3 bp = p - b;
  double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return bf;
  double vc = d1 * d4 - d3 * d2;
  // The point projects onto edge ab between its ends: d1 = 3 and d3 = -1 put it at 3/4 of the way
  // from a to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return (a + ab * (d1 / (d1 - d3))).F();
  D3 cp = p - c;
  double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return cf;
  double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return (a + ac * (d2 / (d2 - d6))).F();
  double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))).F();
  double denom = 1.0 / (va + vb + vc);
  return (a + ab * (vb * denom) + ac * (vc * denom)).F();
}

namespace {
// The normal points from the contact to the sphere's centre at time t.
void Finish(Vector3 o, Vector3 d, float t, Vector3 contact, SweepResult& out) {
  out.t = t;
  out.contact = contact;
  Vector3 q = o + d * t;
  out.normal = Unit(D3(q) - D3(contact)).F();
}
}  // namespace

bool SweepSphereSphere(Vector3 o, Vector3 d, float r, float tMax, Vector3 center, float radius, SweepResult& out) {
  RayResult hit;
  if (!RaySphere(o, d, tMax, center, r + radius, hit)) return false;
  out.t = hit.t;
  out.normal = hit.normal;
  out.contact = center + hit.normal * radius;
  return true;
}

bool SweepSphereCapsule(Vector3 o, Vector3 d, float r, float tMax, Vector3 a, Vector3 b, float radius,
                        SweepResult& out) {
  RayResult hit;
  if (!RayCapsule(o, d, tMax, a, b, r + radius, hit)) return false;
  Vector3 q = o + d * hit.t;
  Vector3 axisPoint = ClosestOnSegment(q, a, b);
  out.t = hit.t;
  out.normal = hit.normal;
  out.contact = axisPoint + hit.normal * radius;
  return true;
}

// An overlong t never gets out: each ray test is limited by tMax, and best stays infinite when
// nothing is met.
bool SweepSphereBox(Vector3 o, Vector3 d, float r, float tMax, Vector3 center, Quaternion rot, Vector3 half,
                    SweepResult& out) {
  // The box grown by the sphere is the union of the box grown along each axis and the
  // capsules around its twelve edges; the first of them met is the contact.
  float best = std::numeric_limits<float>::infinity();
  RayResult hit;
  for (int i = 0; i < 3; ++i) {
    Vector3 h = half;
    h[i] += r;
    if (RayBox(o, d, tMax, center, rot, h, hit) && hit.t < best) best = hit.t;
  }
  Vector3 corner[8];
  for (int k = 0; k < 8; ++k)
    corner[k] =
        center + rot * Vector3{(k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y, (k & 4) ? half.z : -half.z};
  // The bits of k choose the side on x, y and z, and an edge joins two corners that differ in one
  // bit. Starting only from the clear bit takes each edge once: corner 1 gives edges to 3 and 5.
  for (int k = 0; k < 8; ++k)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(k & bit) && RayCapsule(o, d, tMax, corner[k], corner[k | bit], r, hit) && hit.t < best) best = hit.t;
  if (!(best <= tMax)) return false;
  Finish(o, d, best, ClosestOnBox(o + d * best, center, rot, half), out);
  return true;
}

// Tries the face first and the three edges, as capsules of the sphere's radius, only when the face
// is not met.
bool SweepSphereTriangle(Vector3 of, Vector3 df, float r, float tMax, Vector3 a, Vector3 b, Vector3 c, bool flip,
                         SweepResult& out) {
  D3 o(of), d(df);
  D3 n = Unit(Cross(D3(b) - D3(a), D3(c) - D3(a)));
  if (flip) n = n * -1.0;
  double approach = Dot(d, n);
  double dist0 = Dot(o - D3(a), n);
  if (approach > 0 || dist0 <= 0) return false;  // only the front is met
  // Never comes within reach of the plane before tMax (a tie with a hit already found is no better).
  if (dist0 - r >= -approach * tMax - 1e-6) return false;
  // Quick miss: the swept segment never comes near the triangle's bounding sphere.
  {
    D3 mid = (D3(a) + D3(b) + D3(c)) * (1.0 / 3.0);
    double rad2 =
        std::max({Dot(D3(a) - mid, D3(a) - mid), Dot(D3(b) - mid, D3(b) - mid), Dot(D3(c) - mid, D3(c) - mid)});
    // The path's point nearest to the middle of the triangle, kept between the start and tMax.
    double s = std::clamp(Dot(mid - o, d), 0.0, static_cast<double>(tMax));
    D3 gap = o + d * s - mid;
    double reach = std::sqrt(rad2) + r;
    if (Dot(gap, gap) > reach * reach) return false;
  }
  double best = std::numeric_limits<double>::infinity();
  if (approach < 0 && dist0 >= r) {
    // The time at which the centre is one radius in front of the plane: from 3 away with radius 1
    // and approach -0.5, t = 4. A sphere that already reaches the plane at the start skips this
    // and is left to the edges.
    double t = (dist0 - r) / -approach;
    D3 p = o + d * t - n * static_cast<double>(r);
    // Inside the triangle: the same side of every edge as its normal.
    D3 pa = D3(a) - p, pb = D3(b) - p, pc = D3(c) - p;
    // The cross products follow the winding of a, b, c, so they are compared with the normal as it
    // was before flipping.
    D3 nn = flip ? n * -1.0 : n;
    if (Dot(Cross(pa, pb), nn) >= -1e-12 && Dot(Cross(pb, pc), nn) >= -1e-12 && Dot(Cross(pc, pa), nn) >= -1e-12)
      best = t;
  }
  // Meeting the inside of the face comes first: until then the sphere is farther than its
  // radius from the whole plane. Otherwise the first contact is on an edge.
  if (!(best <= tMax)) {
    RayResult hit;
    if (RayCapsule(of, df, tMax, a, b, r, hit) && hit.t < best) best = hit.t;
    if (RayCapsule(of, df, tMax, b, c, r, hit) && hit.t < best) best = hit.t;
    if (RayCapsule(of, df, tMax, c, a, r, hit) && hit.t < best) best = hit.t;
  }
  if (!(best <= tMax)) return false;
  float t = static_cast<float>(best);
  Finish(of, df, t, ClosestOnTriangle(of + df * t, a, b, c), out);
  return true;
}

}  // namespace tw::shapes
