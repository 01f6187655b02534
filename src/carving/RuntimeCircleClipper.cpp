#include "carving/RuntimeCircleClipper.h"

#include <cmath>

#include "carving/ClipCoords.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/EarTriangulator.h"
#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/app/Log.h"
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
}  // namespace

void RuntimeCircleClipper::Awake() {
  instance = this;
  if (defaultDiameter < 1) defaultDiameter = diameter;
}

void RuntimeCircleClipper::Start() {
  brushMesh.value = std::make_shared<tw::Mesh>("DigBrush");
  brushMesh.value->MarkDynamic();
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->Char1M) return;
  const Vector2 c = Flat(gm->Char1M.get());
  // Shifted a little so that the first trail dig cuts before the characters move.
  const Vector2 p{c.x + Offset.x + 0.015f, c.y + Offset.y};
  currentPoint = lastPoint1 = lastPoint2 = p;
}

void RuntimeCircleClipper::DigTrail() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->GameOver > 0) return;
  if (!gm->Char1M || !gm->Char2M) return;
  if (defaultDiameter < 1) defaultDiameter = diameter;
  diameter = defaultDiameter;
  const Vector2 p1 = Flat(gm->Char1M.get());
  const Vector2 c1{p1.x + Offset.x, p1.y + Offset.y};
  currentPoint = c1;
  if (Vector2::Distance(lastPoint1, c1) <= 0.01f) return;
  BuildCapsule(lastPoint1, c1);
  ClipTargetRegistry::Instance().ApplyClip(*this, clipType);
  lastPoint1 = c1;
  const Vector2 p2 = Flat(gm->Char2M.get());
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
  if (TextOps::Contains(object->name, "pring")) {
    if (GameManager* gm = GameManager::instance.get()) {
      diameter = gm->EnvirDiameter;
      p = q + gm->EnvirOffset;
    }
  }
  BuildCapsule(p, p + Vector2{0.01f, 0.01f});
  if (force)
    ClipTargetRegistry::Instance().ApplyClipForce(*this, clipType);
  else
    ClipTargetRegistry::Instance().ApplyClip(*this, clipType);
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

void RuntimeCircleClipper::Dig_Move(tw::GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (auto* capsule = object->GetComponent<tw::CapsuleCollider>())
    diameter = 2 * capsule->Radius() * object->transform()->LocalScale().z;
  DigAtObject(object, false);
}

void RuntimeCircleClipper::BuildCapsule(Vector2 a, Vector2 b) {
  digLine = DigLine(a, b);
  const int n = segmentCount;
  if (n < 2) {
    // Fewer than two segments make no closed outline (and a step of 360 / 0).
    tw::Log::Error("Dig brush: segmentCount below 2, nothing dug");
    outline.clear();
    if (brushMesh.value) brushMesh.value->Clear();
    return;
  }
  const float r = diameter * 0.5f;
  outline.assign(static_cast<size_t>(n + 2), IntPoint{});
  std::vector<Vector3> vertices(static_cast<size_t>(n + 2));
  std::vector<Vector3> normals(static_cast<size_t>(n + 2));
  const int half = n / 2;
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
  const float r = radius();
  return {{currentPoint.x - r, currentPoint.y - r}, {currentPoint.x + r, currentPoint.y + r}};
}

bool RuntimeCircleClipper::CheckBlockOverlapping(Vector2 c, float s) {
  return (std::fabs(currentPoint.x - c.x) - diameter * 0.5f - s * 0.5f) < 0 &&
         (std::fabs(currentPoint.y - c.y) - diameter * 0.5f - s * 0.5f) < 0;
}
