#pragma once
#include <vector>

#include "carving/ClipBounds.h"
#include "carving/IntPoint.h"
#include "platform/math/Vector2.h"

#include "platform/render/Mesh.h"

/// A dig brush, as the carvable targets see it.
class IClip {
 public:
  virtual ~IClip() = default;
  /// The rectangle (world x/z) the target uses to pick the blocks to examine. It holds the
  /// brush mesh: a target whose face it misses leaves that face's mask as it is.
  virtual ClipBounds GetBounds() = 0;
  /// The brush outline: one closed polygon in clip units, world (x, z).
  virtual std::vector<IntPoint> GetVertices() = 0;
  /// Triangle mesh of the brush whose vertex x and y are world x and z; painted into face masks.
  virtual tw::MeshPtr GetMesh() = 0;
  /// True when the brush is to be applied to the square block of edge `size` at `centre`.
  virtual bool CheckBlockOverlapping(tw::Vector2 centre, float size) = 0;
};
