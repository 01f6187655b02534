/*
 * Turns the recent path of a moving object into a camera-facing ribbon mesh. LateUpdate first
 * drops points that are too old, then may record the object's position, so the list stays in age
 * order with the oldest in front. MeshForCamera reads that list without changing it and rebuilds
 * the strip on each call, since its sideways direction depends on the camera.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {

void TrailRenderer::Clear() { points_->clear(); }

Vector3 TrailRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return {};
  return (*points_)[static_cast<size_t>(i)].position;
}

void TrailRenderer::AddPosition(Vector3 p) {
  points_->push_back({p, Time::GameTime()});
  // Clear and OnEnable leave this flag set, so autodestruct can fire after them but not before a
  // first point.
  hadPoints_.value = true;
}

void TrailRenderer::OnEnable() {
  // A trail switched back on starts where its object is now, not where it was switched off.
  points_->clear();
}

void TrailRenderer::Prune(double now) {
  auto& pts = *points_;
  if (time <= 0) {
    pts.clear();
    return;
  }
  // Points are in time order, so counting stops at the first one young enough and a single erase
  // removes the expired front.
  size_t drop = 0;
  while (drop < pts.size() && now - pts[drop].time > time) ++drop;
  if (drop) pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::LateUpdate() {
  double now = Time::GameTime();
  Prune(now);
  if (emitting && time > 0) {
    Vector3 p = transform()->Position();
    auto& pts = *points_;
    if (pts.empty() || (p - pts.back().position).Magnitude() >= minVertexDistance) AddPosition(p);
  }
  if (autodestruct && *hadPoints_ && points_->empty() && !emitting) Destroy(gameObject());
}

float TrailRenderer::WidthAt(float t) const {
  float w = widthCurve ? widthCurve(t) : Mathf::Lerp(startWidth, endWidth, t);
  return w * widthMultiplier;
}

Color TrailRenderer::ColorAt(float t) const {
  return colorGradient ? colorGradient(t) : Color::Lerp(startColor, endColor, t);
}

Bounds TrailRenderer::bounds() const {
  Bounds b;
  b.center = transform()->Position();
  for (const Point& p : *points_) b.Encapsulate(p.position);
  float w = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  b.extents = b.extents + Vector3(w, w, w);
  return b;
}

std::shared_ptr<Mesh> TrailRenderer::MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) {
  objectToWorld = Matrix4x4::identity();
  std::vector<Vector3> path;
  path.reserve(points_->size() + 1);
  for (const Point& p : *points_) path.push_back(p.position);
  // The ribbon always reaches the object itself while it emits.
  Vector3 head = transform()->Position();
  if (emitting && time > 0 && (path.empty() || (path.back() - head).SqrMagnitude() > 1e-12f)) path.push_back(head);
  if (path.size() < 2) return nullptr;

  // Fractions along the trail by length, 0 at the head.
  size_t n = path.size();
  std::vector<float> along(n, 0.0f);
  float total = 0;
  // Walks from the newest point back to the oldest. With gaps of 1 and then 3 towards the head,
  // along becomes {4, 3, 0}, which gives fractions 1, 0.75 and 0.
  for (size_t i = n - 1; i-- > 0;) {
    total += (path[i + 1] - path[i]).Magnitude();
    along[i] = total;
  }
  if (total <= 0) return nullptr;

  if (!*mesh_) {
    mesh_.value = std::make_shared<Mesh>("trail");
    mesh_.value->MarkDynamic();
  }
  std::vector<Vector3> verts;
  std::vector<Color> cols;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> tris;
  verts.reserve(n * 2);
  cols.reserve(n * 2);
  uvs.reserve(n * 2);
  tris.reserve((n - 1) * 6);
  Vector3 camPos = camera.Position();
  Vector3 camFwd = camera.transform()->Forward();
  Vector3 lastSide = Vector3::right();
  for (size_t i = 0; i < n; ++i) {
    Vector3 tangent = path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1];
    // An orthographic camera looks along one direction everywhere, so its position plays no part.
    Vector3 view = camera.orthographic ? camFwd * -1.0f : camPos - path[i];
    Vector3 side = Vector3::Cross(tangent, view).Normalized();
    // The cross product vanishes when the path runs straight along the view; reusing the previous
    // side keeps the ribbon from collapsing there.
    if (side.SqrMagnitude() == 0) side = lastSide;
    lastSide = side;
    float t = along[i] / total;
    float half = WidthAt(t) * 0.5f;
    Color c = ColorAt(t);
    verts.push_back(path[i] - side * half);
    verts.push_back(path[i] + side * half);
    cols.push_back(c);
    cols.push_back(c);
    uvs.emplace_back(t, 0.0f);
    uvs.emplace_back(t, 1.0f);
    if (i + 1 < n) {
      auto k = static_cast<uint32_t>(i * 2);
      // Joins this pair of vertices to the next: for i = 1, k is 2 and the triangles are 2,3,4 and
      // 3,5,4.
      tris.insert(tris.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
  }
  (*mesh_)->Assign(std::move(verts), std::move(cols), std::move(uvs), std::move(tris));
  return *mesh_;
}

}  // namespace tw
