#pragma once
#include <array>
#include <vector>

#include "carving/ClipMode.h"
#include "carving/IClip.h"
#include "carving/IClipTarget.h"
#include "carving/TrunkBlock.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class DestructibleTrunkFaceRenderer;

/// The carvable face of a level: a rectangle in the world's horizontal plane split into
/// resolutionX x resolutionY square blocks of integer polygons. Every dig (through the
/// clip-target registry) cuts or adds the brush outline in the blocks it touches and paints the
/// brush into the face mask; the joined wall mesh is rebuilt in the frame's LateUpdate when a
/// block changed.
class DestructibleTrunk final : public tw::Component, public IClipTarget {
  TW_COMPONENT(DestructibleTrunk)

 public:
  tw::MaterialPtr faceMaterial;
  tw::MaterialPtr edgeMaterial;
  float blockSize = 1;
  int resolutionX = 10;
  int resolutionY = 10;
  float depth = 1;

  /// The first time the trunk is enabled: registers it, builds the face, the walls and the
  /// blocks. Enabled again, it keeps what it has and registers only when it is not registered.
  void OnEnable() override { SetupTrunk(); }
  /// Hands the block grid to the spare grids the next trunks are set up in.
  void OnDestroy() override;
  void SetupTrunk();
  /// Builds the visuals and the block grid.
  void Initialize();
  void ExecuteClip(IClip& brush, ClipMode mode) override;
  void ExecuteClip_Force(IClip& brush, ClipMode mode) override;
  /// True for bounds more than two blocks (of the edge it was set up with, and a rounding's
  /// worth) off the face on some side, or for a trunk not set up: its clips would find no block
  /// in reach and paint nothing.
  bool OutOfReach(const ClipBounds& brushBounds) override;
  /// The face grown by OutOfReach's margin, once the trunk is set up.
  bool ReachBounds(ClipBounds& reach) override;
  /// Joins every block's walls into the wall mesh.
  void UpdateEdgeMesh();
  /// Rebuilds the walls once when a clip changed a block since the last rebuild: a frame's
  /// digs (the holes at level start reach every trunk) cost one rebuild, not one each.
  void LateUpdate() override;
  /// True while a clip's block changes wait for the frame's wall rebuild.
  bool WallsStale() const { return wallsStale; }

  /// Read access for tests and tools.
  const std::vector<TrunkBlock>& Blocks() const { return blocks.value; }
  const tw::MeshPtr& FaceMesh() const { return faceMesh.value; }
  const tw::MeshPtr& EdgeMesh() const { return edgeMesh.value; }
  tw::Vector2 FaceSize() const { return faceSize; }
  int64_t BlockSizeInt() const { return blockSizeInt; }
  /// The square polygon of block (x, y), in the trunk's clip frame.
  IntPolygon BlockSquare(int x, int y) const;

  /// What a whole trunk's walls depend on: the grid and depth it was set up with.
  struct Grid {
    int resolutionX = 0, resolutionY = 0;
    int64_t blockSizeInt = 0;
    float depth = 0;
    bool operator==(const Grid&) const = default;
  };

 private:
  void Clip(IClip& brush, ClipMode mode, bool force);
  /// The brush outline in the clip frame of the trunk at (ox, oz); false (and logged) when a
  /// point of it is out of the clip range.
  bool MovedOutline(IClip& brush, float ox, float oz, IntPolygon& moved) const;
  /// True when brush bounds `b` lie wholly off the face of the trunk at (ox, oz).
  bool OffFace(const ClipBounds& b, float ox, float oz) const;
  std::array<IntPoint, 4> SquarePoints(int x, int y) const;

  int64_t blockSizeInt = 0;
  tw::Vector2 faceSize;
  tw::Transient<tw::MeshPtr> faceMesh;
  tw::Transient<tw::MeshPtr> edgeMesh;
  tw::Transient<std::vector<TrunkBlock>> blocks;
  tw::Handle<DestructibleTrunkFaceRenderer> faceRenderer;
  bool ready = false;  ///< set-up done with sound settings
  bool wallsStale = false;
  /// A block was cut or added to since the set-up (until then the trunk is whole).
  bool changedSinceSetUp = false;
  Grid setUp;
  /// OutOfReach's rectangle, worked out for the placements (Transform::ChangeCount) it was
  /// worked out with.
  const ClipBounds& Reach();
  ClipBounds reach;
  uint64_t reachPlacements = 0;
  /// The block edge the face was set up with: the reach's margin, like the face's size.
  float reachBlockSize = 0;
};
