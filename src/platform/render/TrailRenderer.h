#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace tw {

/// Leaves a ribbon behind its moving object, facing the camera. A point is added whenever the
/// object has moved `minVertexDistance` since the last one; points older than `time` seconds
/// (game time) drop off the tail. The ribbon's colour is the vertex colour (start to end, or
/// the gradient) times the material's "_Color"; its width is `widthMultiplier` times the width
/// curve (or start/end width). Along the trail, 0 is the head (the object) and 1 the tail.
class TrailRenderer final : public Renderer {
  TW_COMPONENT(TrailRenderer)
 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer&) = default;

  /// Seconds a point lives; 0 or less keeps no trail.
  float time = 5.0f;
  float minVertexDistance = 0.1f;
  float widthMultiplier = 1.0f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  /// Width over the trail (0 head .. 1 tail); used instead of start/end width when set.
  std::function<float(float)> widthCurve;
  Color startColor = Color::white();
  Color endColor = Color::white();
  /// Colour over the trail (0 head .. 1 tail); used instead of start/end colour when set.
  std::function<Color(float)> colorGradient;
  /// False stops adding points; the existing ones still age and drop off.
  bool emitting = true;
  /// Destroys the object once the trail has no points left after having had some.
  bool autodestruct = false;

  /// Removes every point.
  void Clear();
  int positionCount() const { return static_cast<int>(points_->size()); }
  /// Point i, 0 the oldest.
  Vector3 GetPosition(int i) const;
  /// Adds a point now at `p` (world space).
  void AddPosition(Vector3 p);

  void LateUpdate() override;
  void OnEnable() override;
  Bounds bounds() const override;
  std::shared_ptr<Mesh> MeshForCamera(const Camera& camera, Matrix4x4& objectToWorld) override;

  /// Width and colour at a fraction along the trail (0 head .. 1 tail).
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  void Prune(double now);
  Transient<std::vector<Point>> points_;
  Transient<std::shared_ptr<Mesh>> mesh_;
  Transient<bool> hadPoints_;
};

}  // namespace tw
