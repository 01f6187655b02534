/*
 * Turns object positions into capsule brushes and sends them to the clip-target registry. Each dig
 * sets `diameter`, calls BuildCapsule and then passes `*this` on, so that targets can read the
 * shape back through the IClip methods. There is one capsule at a time: a dig must be applied
 * before the next is built. `diameter` is shared by all digs, and defaultDiameter holds the
 * trail's value to return to.
 */
#include "carving/RuntimeCircleClipper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "carving/ClipCoords.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/DigRun.h"
#include "carving/EarTriangulator.h"
#include "platform/base/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Transform.h"

using tw::Vector2;
using tw::Vector3;

tw::Handle<RuntimeCircleClipper> RuntimeCircleClipper::instance;

namespace {
Vector2 Flat(tw::GameObject* obj) {
  const Vector3 p = obj->transform()->Position();
  return {p.x, p.z};
}

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

/// Distance from p to the segment a-b.
float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = Dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vector2::Distance(p, a + ab * t);
}

/// Distance from p to the square of edge 2h around c (0 inside).
float PointSquareDistance(Vector2 p, Vector2 c, float h) {
  const float dx = std::max(std::fabs(p.x - c.x) - h, 0.0f);
  const float dy = std::max(std::fabs(p.y - c.y) - h, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

/// True when the segment a-b passes through the open square of edge 2h around c.
bool SegmentCrossesSquare(Vector2 a, Vector2 b, Vector2 c, float h) {
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float lo[2] = {c.x - h - a.x, c.y - h - a.y};
  const float hi[2] = {c.x + h - a.x, c.y + h - a.y};
  for (int k = 0; k < 2; ++k) {
    // A segment parallel to this pair of sides has no crossing times, and dividing by zero must be
    // avoided: it lies between the sides or misses. Lying exactly on a side counts as a miss.
    if (d[k] == 0) {
      if (lo[k] >= 0 || hi[k] <= 0) return false;
      continue;
    }
    float ta = lo[k] / d[k], tb = hi[k] / d[k];
    if (ta > tb) std::swap(ta, tb);
    // What is left of t0..t1 is the part of the segment between both pairs of sides. From (0,0) to
    // (4,0) with a square of h = 1 around (2,0), x leaves 0.25 to 0.75.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}
}  // namespace

void RuntimeCircleClipper::Awake() {
  instance = this;
  // A value below 1 counts as not latched yet; the field starts at -1.
  if (defaultDiameter < 1) defaultDiameter = diameter;
}

void RuntimeCircleClipper::Start() {
  brushMesh.value = std::make_shared<tw::Mesh>("DigBrush");
  brushMesh.value->MarkDynamic();
  DigRun* run = DigRun::Current();
  tw::GameObject* char1 = run ? run->DigCharacter(1) : nullptr;
  if (!char1) return;
  const Vector2 c = Flat(char1);
  // Shifted a little so that the first trail dig cuts before the characters move.
  const Vector2 p{c.x + Offset.x + 0.015f, c.y + Offset.y};
  currentPoint = lastPoint1 = lastPoint2 = p;
  // Character 2 starts at its own point, mirrored like its digs.
  if (tw::GameObject* char2 = run->DigCharacter(2)) {
    const Vector2 c2 = Flat(char2);
    lastPoint2 = {c2.x - Offset.x - 0.015f, c2.y + Offset.y};
  }
}

void RuntimeCircleClipper::DigTrail() {
  DigRun* run = DigRun::Current();
  if (!run || !run->DigPlaying()) return;
  tw::GameObject* char1 = run->DigCharacter(1);
  tw::GameObject* char2 = run->DigCharacter(2);
  if (!char1 || !char2) return;
  if (defaultDiameter < 1) defaultDiameter = diameter;
  // Undoes the size a Dig_Move may have left behind.
  diameter = defaultDiameter;
  const Vector2 p1 = Flat(char1);
  const Vector2 c1{p1.x + Offset.x, p1.y + Offset.y};
  currentPoint = c1;
  // This test gates both characters. lastPoint1 moves on only after a dig, so small steps add up:
  // at 0.004 a frame the third frame, at 0.012, cuts the whole stretch.
  if (Vector2::Distance(lastPoint1, c1) <= 0.01f) return;
  BuildCapsule(lastPoint1, c1);
  ClipTargetRegistry::Instance().ApplyClip(*this, clipType);
  lastPoint1 = c1;
  const Vector2 p2 = Flat(char2);
  const Vector2 c2{p2.x - Offset.x, p2.y + Offset.y};
  currentPoint = c2;
  BuildCapsule(lastPoint2, c2);
  ClipTargetRegistry::Instance().ApplyClip(*this, clipType);
  lastPoint2 = c2;
}

void RuntimeCircleClipper::DigAtObject(tw::GameObject* object, bool force) {
  const Vector2 o = Flat(object);
  const Vector2 q{o.x + Offset.x, o.y + Offset.y};
  currentPoint = q;
  Vector2 p = q;
  const float before = diameter;
  // Leaving out the first letter matches both "Spring" and "spring".
  const bool spring = object->name.find("pring") != std::string::npos;
  if (spring) {
    if (DigRun* run = DigRun::Current()) {
      diameter = run->SpringHoleDiameter();
      p = q + run->SpringHoleOffset();
    }
  }
  // A tiny line instead of a point: at zero length the two half circles would share their end
  // points and the outline would repeat them.
  BuildCapsule(p, p + Vector2{0.01f, 0.01f});
  if (force)
    ClipTargetRegistry::Instance().ApplyClipForce(*this, clipType);
  else
    ClipTargetRegistry::Instance().ApplyClip(*this, clipType);
  // The spring's size is its own: the objects dug after it keep theirs.
  if (spring) diameter = before;
}

void RuntimeCircleClipper::DigObjs(const std::vector<tw::GameObject*>& objects) {
  diameter = objs_diameter;
  for (tw::GameObject* obj : objects) {
    if (!obj || obj->IsDestroyed()) continue;
    DigAtObject(obj, true);
  }
  diameter = defaultDiameter;
}

void RuntimeCircleClipper::DigObj(tw::GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  diameter = objs_diameter;
  if (auto* capsule = object->GetComponent<tw::CapsuleCollider>())
    diameter = 2 * capsule->Radius() * object->transform()->LocalScale().z;
  DigAtObject(object, true);
  diameter = defaultDiameter;
}

// Not forced, unlike DigObj. Without a capsule collider the hole takes whatever `diameter` holds
// at the time.
void RuntimeCircleClipper::Dig_Move(tw::GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (auto* capsule = object->GetComponent<tw::CapsuleCollider>())
    diameter = 2 * capsule->Radius() * object->transform()->LocalScale().z;
  DigAtObject(object, false);
}

void RuntimeCircleClipper::BuildCapsule(Vector2 a, Vector2 b) {
  digLine = DigLine(a, b);
  const int n = segmentCount;
  capsuleA = capsuleB = a;
  // With radius 0 the early return below leaves a brush that overlaps no block.
  capsuleRadius = 0;
  if (n < 2) {
    // Fewer than two segments make no closed outline (and a step of 360 / 0).
    tw::Log::Error("Dig brush: segmentCount below 2, nothing dug");
    outline.clear();
    if (brushMesh.value) brushMesh.value->Clear();
    return;
  }
  const float r = diameter * 0.5f;
  capsuleA = a;
  capsuleB = b;
  capsuleRadius = r;
  // Both half circles include their end points, hence two more than the segments: n = 10 gives 6
  // points around a and 6 around b.
  outline.assign(static_cast<size_t>(n + 2), IntPoint{});
  std::vector<Vector3> vertices(static_cast<size_t>(n + 2));
  std::vector<Vector3> normals(static_cast<size_t>(n + 2));
  const int half = n / 2;
  // Negative, so the outline runs clockwise, as EarTriangulator needs. For a line along +x the
  // points around a go from 270 down to 90 degrees, those around b from 90 down to -90.
  const float step = -360.0f / static_cast<float>(n);
  auto put = [&](int k, size_t index, Vector2 c) {
    const float ang = ((digLine.angle + 270.0f) + step * static_cast<float>(k)) * 0.017453292f;
    const Vector2 P{c.x + r * std::cos(ang), c.y + r * std::sin(ang)};
    outline[index] = ClipCoords::ToIntPoint(P.x, P.y);
    vertices[index] = {P.x, P.y, 0};
    normals[index] = r != 0 ? (vertices[index] - Vector3{c.x, c.y, 0}) / r : Vector3{};
  };
  for (int j = 0; j <= half; ++j) put(j, static_cast<size_t>(j), a);
  for (int i = half; i <= n; ++i) put(i, static_cast<size_t>(i + 1), b);
  if (tw::Mesh* mesh = brushMesh.value.get()) {
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTriangles(EarTriangulator::Triangulate(vertices));
  }
}

ClipBounds RuntimeCircleClipper::GetBounds() {
  // The whole last capsule, both ends and their radius.
  const float r = capsuleRadius;
  // The outline's corners lie on circles of this radius around both ends, so the rectangle holds
  // the brush mesh, as IClip requires.
  return {{std::min(capsuleA.x, capsuleB.x) - r, std::min(capsuleA.y, capsuleB.y) - r},
          {std::max(capsuleA.x, capsuleB.x) + r, std::max(capsuleA.y, capsuleB.y) + r}};
}

bool RuntimeCircleClipper::CheckBlockOverlapping(Vector2 c, float s) {
  // The capsule and the block share area when the capsule's line comes nearer to the block than
  // its radius. For a segment and a square apart, the nearest points include an end of the
  // segment or a corner of the square.
  const float h = s * 0.5f, r = capsuleRadius;
  if (!(r > 0) || !(h > 0)) return false;
  if (SegmentCrossesSquare(capsuleA, capsuleB, c, h)) return true;
  float d = std::min(PointSquareDistance(capsuleA, c, h), PointSquareDistance(capsuleB, c, h));
  const Vector2 corners[4] = {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
  for (Vector2 k : corners) d = std::min(d, PointSegmentDistance(k, capsuleA, capsuleB));
  // Merely touching is no overlap. The test uses the round capsule while the outline is a polygon
  // inscribed in it, so a block may pass that the outline just misses. With r = 0.6 and the
  // nearest end at (0,0), a block of size 1 at (1,0) is 0.5 away and passes; at (1.2,0) it is 0.7
  // away and fails.
  return d < r;
}
