#include "platform/clip/PolygonClip.h"

#include <algorithm>
#include <optional>

#include <clipper.hpp>

#include "platform/base/Log.h"

namespace tw {
namespace {

constexpr int64_t kHiRange = 0x3FFFFFFFFFFFFFFFLL;  // the widest range the library accepts

bool InRange(const ClipPath& path) {
  for (const ClipPoint& p : path)
    if (p.X > kHiRange || p.X < -kHiRange || p.Y > kHiRange || p.Y < -kHiRange) return false;
  return true;
}

using Wide = __int128;

/// Sign of the turn a -> b -> c: > 0 left, < 0 right, 0 in line (exact in 128 bits for points
/// within the range).
int Turn(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c) {
  const Wide t = Wide(b.X - a.X) * Wide(c.Y - a.Y) - Wide(b.Y - a.Y) * Wide(c.X - a.X);
  return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

/// Whether segments ab and cd have any point in common (crossing, touching or overlapping).
bool Meet(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c, const ClipPoint& d) {
  const int d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  const auto within = [](const ClipPoint& p, const ClipPoint& q, const ClipPoint& r) {  // r on pq's box
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
  };
  return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
         (d4 == 0 && within(a, b, d));
}

/// Winding number of the path around a point that lies on none of its edges.
int Winding(const ClipPath& path, const ClipPoint& p) {
  int w = 0;
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    const ClipPoint& a = path[i];
    const ClipPoint& b = path[(i + 1) % n];
    if (a.Y <= p.Y) {
      if (b.Y > p.Y && Turn(a, b, p) > 0) ++w;
    } else if (b.Y <= p.Y && Turn(a, b, p) < 0) {
      --w;
    }
  }
  return w;
}

/// Whether every subject path lies inside the clip's filled (non-zero) region, clear of its edges:
/// each subject point is filled and no subject edge meets a clip edge. Then no boundary of the
/// clip passes through the subject, so the whole subject region is inside the clip.
bool InsideClip(const ClipPaths& subject, const ClipPath& clip) {
  if (clip.size() < 3) return false;
  for (const ClipPath& s : subject) {
    for (const ClipPoint& p : s)
      if (Winding(clip, p) == 0) return false;
    for (size_t i = 0, n = s.size(); i < n; ++i)
      for (size_t j = 0, m = clip.size(); j < m; ++j)
        if (Meet(s[i], s[(i + 1) % n], clip[j], clip[(j + 1) % m])) return false;
  }
  return true;
}

// ---- a convex subject minus a convex clip ------------------------------------------------------
// A dig cuts mostly whole blocks (squares) with a round brush: both convex. Their difference is
// worked out here by walking both outlines, the turns and crossings decided exactly; a contact
// that is not a clean crossing (a corner on the other's edge, edges in line) goes to the library.

/// Coordinates below this keep every product of the walk exact in 128 bits.
constexpr int64_t kConvexRange = int64_t(1) << 30;

bool Small(const ClipPath& path) {
  return std::all_of(path.begin(), path.end(), [](const ClipPoint& p) {
    return p.X < kConvexRange && p.X > -kConvexRange && p.Y < kConvexRange && p.Y > -kConvexRange;
  });
}

/// 1 when the path is strictly convex and wound counter-clockwise (y up), -1 when strictly convex
/// and wound clockwise, 0 otherwise (a turn in line or the other way, or a path winding twice).
int ConvexWinding(const ClipPath& p) {
  const size_t n = p.size();
  if (n < 3) return 0;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const int t = Turn(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    if (t == 0 || (sign != 0 && t != sign)) return 0;
    sign = t;
  }
  // Turning one way throughout, the path goes round once when its x direction changes twice.
  int changes = 0, first = 0, last = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t dx = p[(i + 1) % n].X - p[i].X;
    const int d = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    if (d == 0) continue;
    if (first == 0)
      first = d;
    else if (d != last)
      ++changes;
    last = d;
  }
  if (last != first) ++changes;
  return changes == 2 ? sign : 0;
}

/// Whether p lies on an edge of the path.
bool OnOutline(const ClipPath& path, const ClipPoint& p) {
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    const ClipPoint& a = path[i];
    const ClipPoint& b = path[(i + 1) % n];
    if (std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
        p.Y <= std::max(a.Y, b.Y) && Turn(a, b, p) == 0)
      return true;
  }
  return false;
}

/// Whether p lies strictly inside the counter-clockwise convex path.
bool InsideConvex(const ClipPath& path, const ClipPoint& p) {
  for (size_t i = 0, n = path.size(); i < n; ++i)
    if (Turn(path[i], path[(i + 1) % n], p) <= 0) return false;
  return true;
}

/// p / d rounded to the nearest integer, halves away from zero (d > 0).
int64_t RoundedQuotient(Wide p, Wide d) { return static_cast<int64_t>(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d)); }

/// The crossing of segments ab and cd (which cross at a point inside both), rounded.
ClipPoint CrossingPoint(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c, const ClipPoint& d) {
  const Wide ex = b.X - a.X, ey = b.Y - a.Y, fx = d.X - c.X, fy = d.Y - c.Y;
  Wide den = ex * fy - ey * fx;
  Wide num = Wide(c.X - a.X) * fy - Wide(c.Y - a.Y) * fx;
  if (den < 0) {
    den = -den;
    num = -num;
  }
  return {a.X + RoundedQuotient(ex * num, den), a.Y + RoundedQuotient(ey * num, den)};
}

/// Drops repeated points and points in line with their neighbours (rounding can make both).
void Tidy(ClipPath& path) {
  bool changed = true;
  while (changed && path.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < path.size() && path.size() >= 3; ++i) {
      const size_t n = path.size();
      const ClipPoint& prev = path[(i + n - 1) % n];
      const ClipPoint& next = path[(i + 1) % n];
      if (path[i] == next || Turn(prev, path[i], next) == 0) {
        path.erase(path.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (path.size() < 3) path.clear();
}

/// The longest subject outline that is tested for simplicity (a whole test of every pair of edges).
constexpr size_t kSimpleTestedMost = 48;

/// Twice the signed area of the path (> 0 counter-clockwise), exact for points within the range.
Wide DoubledArea(const ClipPath& p) {
  Wide a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const ClipPoint& u = p[i];
    const ClipPoint& v = p[(i + 1) % n];
    a += Wide(u.X) * Wide(v.Y) - Wide(v.X) * Wide(u.Y);
  }
  return a;
}

/// Whether the path is a simple outline: no repeated point, no point in line with its neighbours,
/// and no two edges meeting but neighbours at their shared point.
bool Simple(const ClipPath& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (p[i] == p[(i + 1) % n] || Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    const ClipPoint& a = p[i];
    const ClipPoint& b = p[(i + 1) % n];
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours round the end
      const ClipPoint& c = p[j];
      const ClipPoint& d = p[(j + 1) % n];
      if (std::max(a.X, b.X) < std::min(c.X, d.X) || std::max(c.X, d.X) < std::min(a.X, b.X) ||
          std::max(a.Y, b.Y) < std::min(c.Y, d.Y) || std::max(c.Y, d.Y) < std::min(a.Y, b.Y))
        continue;
      if (Meet(a, b, c, d)) return false;
    }
  }
  return true;
}

/// subject minus clip when the subject is one simple counter-clockwise path (a whole block, or a
/// block cut before) and the clip a strictly convex path (either way round) that meets it only in
/// clean crossings; nothing otherwise. The outlines are walked from crossing to crossing: along
/// the subject outside the clip, then back along the clip inside the subject. Outer paths come
/// counter-clockwise, a hole clockwise, as the library gives them.
std::optional<ClipPaths> ConvexDifference(const ClipPath& s, const ClipPath& clip) {
  if (!Small(s) || !Small(clip)) return std::nullopt;
  // Telling a long outline simple costs more than the library's whole operation.
  if (ConvexWinding(s) != 1 && !(s.size() <= kSimpleTestedMost && DoubledArea(s) > 0 && Simple(s))) return std::nullopt;
  const int clipWinding = ConvexWinding(clip);
  if (clipWinding == 0) return std::nullopt;
  ClipPath reversed;
  if (clipWinding < 0) reversed.assign(clip.rbegin(), clip.rend());
  const ClipPath& c = clipWinding < 0 ? reversed : clip;
  for (const ClipPoint& p : c)
    if (OnOutline(s, p)) return std::nullopt;
  for (const ClipPoint& p : s)
    if (OnOutline(c, p)) return std::nullopt;

  const size_t n = s.size(), m = c.size();
  struct Crossing {
    size_t edge;      // of the subject
    size_t clipEdge;  // of the clip
    bool into;        // the subject's outline goes into the clip here
    ClipPoint at;
    Wide along, per;  // where along the clip edge: along / per of the way (per > 0)
  };
  // Kept from call to call: a dig cuts many blocks with one brush.
  thread_local std::vector<Crossing> xs;
  xs.clear();
  for (size_t i = 0; i < n; ++i) {
    const ClipPoint& a = s[i];
    const ClipPoint& b = s[(i + 1) % n];
    const size_t before = xs.size();
    const int64_t x0 = std::min(a.X, b.X), x1 = std::max(a.X, b.X), y0 = std::min(a.Y, b.Y), y1 = std::max(a.Y, b.Y);
    for (size_t j = 0; j < m; ++j) {
      const ClipPoint& c0 = c[j];
      const ClipPoint& c1 = c[(j + 1) % m];
      // Segments whose boxes are apart do not cross.
      if (std::max(c0.X, c1.X) < x0 || std::min(c0.X, c1.X) > x1 || std::max(c0.Y, c1.Y) < y0 ||
          std::min(c0.Y, c1.Y) > y1)
        continue;
      const int ta = Turn(c0, c1, a), tb = Turn(c0, c1, b);
      if (ta * tb >= 0) continue;
      if (Turn(a, b, c0) * Turn(a, b, c1) >= 0) continue;
      const Wide ex = b.X - a.X, ey = b.Y - a.Y;
      Wide along = Wide(a.X - c0.X) * ey - Wide(a.Y - c0.Y) * ex;
      Wide per = Wide(c1.X - c0.X) * ey - Wide(c1.Y - c0.Y) * ex;
      if (per < 0) {
        per = -per;
        along = -along;
      }
      xs.push_back({i, j, tb > 0, CrossingPoint(a, b, c0, c1), along, per});
    }
    // An edge that crosses the convex clip twice goes in first, then out.
    if (xs.size() - before == 2 && !xs[before].into) std::swap(xs[before], xs[before + 1]);
    if (xs.size() - before > 2) return std::nullopt;
  }

  if (xs.empty()) {
    if (InsideConvex(c, s[0])) return ClipPaths{};                                   // covered
    if (Winding(s, c[0]) != 0) return ClipPaths{s, ClipPath(c.rbegin(), c.rend())};  // a hole
    return ClipPaths{s};                                                             // apart
  }
  const size_t k = xs.size();
  for (size_t q = 0; q < k; ++q)
    if (xs[q].into == xs[(q + 1) % k].into) return std::nullopt;  // not a clean alternation

  // The crossings in their order along the clip's outline, and each one's place in it.
  thread_local std::vector<size_t> onClip, rank;
  onClip.resize(k);
  rank.resize(k);
  for (size_t q = 0; q < k; ++q) onClip[q] = q;
  std::sort(onClip.begin(), onClip.end(), [](size_t u, size_t v) {
    const Crossing &a = xs[u], &b = xs[v];
    if (a.clipEdge != b.clipEdge) return a.clipEdge < b.clipEdge;
    return a.along * b.per < b.along * a.per;
  });
  for (size_t r = 0; r < k; ++r) rank[onClip[r]] = r;

  // Each piece: from where the subject's outline leaves the clip, along the subject to where it
  // goes in again, then back along the clip's outline (inside the subject) to the crossing before
  // on the clip, where the subject leaves it again; until the piece closes.
  thread_local std::vector<char> used;
  used.assign(k, 0);
  ClipPaths pieces;
  for (size_t first = 0; first < k; ++first) {
    if (xs[first].into || used[first]) continue;
    ClipPath piece;
    size_t q = first;
    for (size_t steps = 0;; ++steps) {
      if (steps > k) return std::nullopt;
      used[q] = 1;
      const Crossing& out = xs[q];
      const size_t qi = (q + 1) % k;
      const Crossing& in = xs[qi];
      piece.push_back(out.at);
      size_t corners = (in.edge + n - out.edge) % n;
      if (corners == 0 && qi <= q) corners = n;  // round the whole subject
      for (size_t v = 1; v <= corners; ++v) piece.push_back(s[(out.edge + v) % n]);
      piece.push_back(in.at);
      const size_t z = onClip[(rank[qi] + k - 1) % k];
      if (xs[z].into) return std::nullopt;
      size_t clipCorners = (in.clipEdge + m - xs[z].clipEdge) % m;
      if (clipCorners == 0 && rank[z] >= rank[qi]) clipCorners = m;  // round the whole clip
      for (size_t v = 0; v < clipCorners; ++v) piece.push_back(c[(in.clipEdge + m - v) % m]);
      if (z == first) break;
      if (used[z]) return std::nullopt;
      q = z;
    }
    Tidy(piece);
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  return pieces;
}

ClipperLib::Path ToLib(const ClipPath& path) {
  ClipperLib::Path out;
  out.reserve(path.size());
  for (const ClipPoint& p : path) out.push_back({p.X, p.Y});
  return out;
}

ClipPaths Run(ClipperLib::ClipType type, const ClipPaths& subject, const ClipPath& clip) {
  for (const ClipPath& s : subject)
    if (!InRange(s)) {
      Log::Error("Polygon clip: subject point out of range, operation skipped");
      return {};
    }
  if (!InRange(clip)) {
    Log::Error("Polygon clip: clip point out of range, operation skipped");
    return {};
  }
  // One outline minus a convex clip is worked out by walking the two (covered or not); nothing is
  // left of a subject that is empty or that the clip wholly covers: the answers the library
  // would give, without it (a dig covers most of the blocks it reaches).
  if (type == ClipperLib::ctDifference && subject.size() == 1)
    if (std::optional<ClipPaths> cut = ConvexDifference(subject[0], clip)) return std::move(*cut);
  if (type == ClipperLib::ctDifference && (subject.empty() || InsideClip(subject, clip))) return {};
  ClipperLib::Paths subj;
  subj.reserve(subject.size());
  for (const ClipPath& s : subject) subj.push_back(ToLib(s));
  ClipperLib::Clipper clipper;  // a fresh one per operation
  try {
    clipper.AddPaths(subj, ClipperLib::ptSubject, true);
    clipper.AddPath(ToLib(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipPaths out;
    out.reserve(solution.size());
    for (const ClipperLib::Path& p : solution) {
      ClipPath q;
      q.reserve(p.size());
      for (const ClipperLib::IntPoint& ip : p) q.push_back({ip.X, ip.Y});
      out.push_back(std::move(q));
    }
    return out;
  } catch (const ClipperLib::clipperException& e) {
    Log::Error(std::string("Polygon clip: ") + e.what());
    return {};
  }
}

}  // namespace

namespace PolygonClip {
ClipPaths Difference(const ClipPaths& subject, const ClipPath& clip) {
  return Run(ClipperLib::ctDifference, subject, clip);
}
ClipPaths Union(const ClipPaths& subject, const ClipPath& clip) { return Run(ClipperLib::ctUnion, subject, clip); }
ClipPaths Intersection(const ClipPaths& subject, const ClipPath& clip) {
  return Run(ClipperLib::ctIntersection, subject, clip);
}
double Area(const ClipPath& path) { return ClipperLib::Area(ToLib(path)); }
}  // namespace PolygonClip

}  // namespace tw
