#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace tw {

/// What a camera clears before drawing. Skybox clears to the background colour as SolidColor does.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Draws the scene as seen from its object: looking along the transform's forward (+z), up its
/// up. Enabled cameras draw every frame in order of `depth` (lower first), into their target
/// texture or the screen. Viewport points are 0..1 from the bottom left, with z the distance in
/// front of the camera; screen points are pixels from the bottom left.
class Camera final : public Component {
  TW_COMPONENT(Camera)
 public:
  Camera();
  Camera(const Camera& o);
  ~Camera() override;

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view height in world units
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  /// Layers drawn: bit n set draws objects on layer n.
  int cullingMask = -1;
  float depth = 0.0f;
  /// Part of the target drawn into, 0..1.
  Rect rect{0, 0, 1, 1};
  /// Draw into this texture instead of the screen.
  RenderTexturePtr targetTexture;
  /// An off-screen camera without a target texture draws only its command buffers: no clear and
  /// no scene of its own, and it never touches the window's picture (bakes, paint passes).
  bool offscreen = false;

  /// The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* Main();
  /// Enabled cameras on active objects, in drawing order.
  static std::vector<Camera*> AllCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// The drawn part of the target, in pixels.
  Rect pixelRect() const;

  /// World to view space as GL expects it (right-handed, looking down -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  /// World position of the camera.
  Vector3 Position() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// The ray from the near plane through a screen point (pixels; z ignored).
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  /// Draws this camera now (also when disabled), e.g. for an off-screen camera.
  void Render();

  /// Runs `buffer` every time this camera draws, at `when`. A copied camera has none.
  void AddCommandBuffer(CameraEvent when, CommandBufferPtr buffer);
  void RemoveCommandBuffer(CameraEvent when, const CommandBufferPtr& buffer);
  void RemoveAllCommandBuffers();
  int commandBufferCount() const { return static_cast<int>(commandBuffers_->size()); }
  const std::vector<CommandBufferPtr>& CommandBuffers() const { return *commandBuffers_; }

 private:
  size_t registryIndex_ = 0;
  Transient<std::vector<CommandBufferPtr>> commandBuffers_;
  friend class RenderSystem;
};

}  // namespace tw
