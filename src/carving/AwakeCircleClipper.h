#pragma once
#include <vector>

#include "carving/IClip.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

/// A fixed circle brush at the origin; nothing in the game applies it. Its outline and mesh are
/// not offered as a brush (the brush slots log that and give nothing).
class AwakeCircleClipper final : public tw::Component, public IClip {
  TW_COMPONENT(AwakeCircleClipper)

 public:
  float diameter = 1.2f;
  int segmentCount = 10;

  void Awake() override { radius = diameter * 0.5f; }

  ClipBounds GetBounds() override;
  bool CheckBlockOverlapping(tw::Vector2 c, float s) override;
  /// The brush slot: unsupported, logged; an empty outline.
  std::vector<IntPoint> GetVertices() override;
  /// The brush slot: unsupported, logged; no mesh.
  tw::MeshPtr GetMesh() override;
  /// The circle itself: `segmentCount` points, clockwise from 270 degrees.
  std::vector<IntPoint> CircleVertices() const;

 private:
  float radius = 0;
  tw::Vector2 centre;
};
