/*
 * Keeps a list of living cameras and converts points between world, viewport and screen space.
 * Both constructors add to the list and the destructor removes, so the camera lookups only have to
 * filter it. The conversions rest on the pixel rectangle, the view matrix and the projection,
 * which are worked out from the fields and the transform on each call, so nothing needs refreshing
 * after a change. Drawing is handed to the current RenderSystem.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace tw {

namespace {
// Built on first use, so a camera constructed during static initialisation still finds a live
// list.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> r;
  return r;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

// The fields are listed by hand: one left out here silently takes its default in the copy.
Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      clearFlags(o.clearFlags),
      cullingMask(o.cullingMask),
      depth(o.depth),
      rect(o.rect),
      targetTexture(o.targetTexture),
      offscreen(o.offscreen) {
  Registry().push_back(this);
}

Camera::~Camera() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// With several candidates the one constructed first wins; depth plays no part.
Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (!c->IsDestroyed() && c->IsActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in construction order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// A rect of {0.5, 0, 0.5, 1} on an 800x600 target gives {400, 0, 400, 600}.
Rect Camera::pixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
  float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::Position() const { return transform()->Position(); }

// The unit scale keeps the object's own scale out of the view. A point 5 units ahead has z = 5
// after the inverse and -5 after the flip.
Matrix4x4 Camera::worldToCameraMatrix() const {
  Matrix4x4 world = Matrix4x4::TRS(transform()->Position(), transform()->Rotation(), Vector3::one());
  // Our world is left-handed with the camera looking along +z; GL's view space looks down -z.
  return Matrix4x4::Scale({1, 1, -1}) * world.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Matrix4x4 v = worldToCameraMatrix();
  Vector4 view = v * Vector4(p.x, p.y, p.z, 1);
  Vector4 clip = projectionMatrix() * view;
  float w = std::fabs(clip.w) < 1e-20f ? 1e-20f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, d = vp.z;
  Vector3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
  } else {
    // Depth is measured along forward, not along the ray. At d = 10 and 60 degrees the half height
    // is 10 * tan(30°), about 5.77, so vp.y = 1 lands that far up.
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    view = {nx * d * t * aspect(), ny * d * t, -d};
  }
  return worldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 sp) const {
  Rect r = pixelRect();
  // An empty rectangle yields 0 on that axis instead of a division by zero.
  return {r.width > 0 ? (sp.x - r.x) / r.width : 0, r.height > 0 ? (sp.y - r.y) / r.height : 0, sp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 sp) const { return ViewportToWorldPoint(ScreenToViewportPoint(sp)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  if (orthographic) return {nearPoint, transform()->Forward()};
  // Perspective rays fan out from the camera's position, so the near plane must not be at distance
  // zero, or this difference vanishes.
  return {nearPoint, nearPoint - Position()};
}

Ray Camera::ScreenPointToRay(Vector3 sp) const { return ViewportPointToRay(ScreenToViewportPoint(sp)); }

void Camera::Render() {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) {
    Log::Warning("Camera " + gameObject()->name + ": cannot draw without a GL context");
    return;
  }
  rs->RenderCamera(*this);
}

}  // namespace tw

namespace tw {

void Camera::AddCommandBuffer(CameraEvent, CommandBufferPtr buffer) {
  if (buffer) commandBuffers_->push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent, const CommandBufferPtr& buffer) {
  auto& b = *commandBuffers_;
  // Removes every matching entry, so a buffer added twice goes in one call.
  b.erase(std::remove(b.begin(), b.end(), buffer), b.end());
}

void Camera::RemoveAllCommandBuffers() { commandBuffers_->clear(); }

}  // namespace tw
