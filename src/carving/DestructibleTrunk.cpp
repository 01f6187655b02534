#include "carving/DestructibleTrunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "carving/ClipCoords.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "platform/base/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using tw::Vector2;
using tw::Vector3;

namespace {
// trunc toward zero into a 32-bit int; values beyond the int range (or not a number) are held
// at the range's ends so that far-away bounds stay far away instead of wrapping.
int TruncToInt(float v) {
  if (std::isnan(v)) return std::numeric_limits<int>::min();
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

/// Block (x, y) of a grid `width` blocks wide, counted in size_t: the grid's block count need
/// not fit an int.
size_t BlockIndex(int x, int y, int width) {
  return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

tw::GameObject* Visual(const char* name, tw::GameObject* parent, const tw::MeshPtr& mesh,
                       const tw::MaterialPtr& material) {
  tw::GameObject* go = tw::GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition({0, 0, 0});
  go->layer = parent->layer;
  go->AddComponent<tw::MeshFilter>()->SetMesh(mesh);
  go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

/// The walls of a whole trunk, by its grid: a level's trunks are a few shapes over and over, and
/// each starts whole, so most of a level start's wall meshes are copies of one of these, and a
/// cut trunk takes the walls of the blocks it still has whole from it. Main thread only; a few
/// shapes at most.
struct WholeWalls {
  DestructibleTrunk::Grid grid;
  std::vector<tw::Vector3> vertices, normals;
  std::vector<tw::Vector2> uvs;
  std::vector<uint32_t> triangles;
};
std::vector<WholeWalls>& WholeWallsKept() {
  static std::vector<WholeWalls> kept;
  return kept;
}
constexpr size_t kWholeWallsKept = 16;

/// Block grids of destroyed trunks with the room of their arrays: a level built again (the same
/// trunks, as a rule) fills them instead of allocating thousands of small arrays, and the level
/// it replaces frees none of them. Main thread only. They hold at most as many blocks as the
/// trunks alive at once have ever had (or kSpareBlocksKept, when that is more), so a long level
/// started again finds all its blocks there, and the spares never outgrow what the game held.
std::vector<std::vector<TrunkBlock>>& SpareGrids() {
  static std::vector<std::vector<TrunkBlock>> grids;
  return grids;
}
size_t spareBlocks = 0;
size_t liveBlocks = 0, mostLiveBlocks = 0;
constexpr size_t kSpareBlocksKept = 8192;

/// A spare grid of `n` blocks (one of that size if there is one), or an empty one.
std::vector<TrunkBlock> TakeSpareGrid(size_t n) {
  auto& grids = SpareGrids();
  if (grids.empty()) return {};
  size_t pick = grids.size() - 1;
  for (size_t i = grids.size(); i-- > 0;)
    if (grids[i].size() == n) {
      pick = i;
      break;
    }
  std::vector<TrunkBlock> grid = std::move(grids[pick]);
  grids.erase(grids.begin() + static_cast<std::ptrdiff_t>(pick));
  spareBlocks -= grid.size();
  return grid;
}
}  // namespace

void DestructibleTrunk::OnDestroy() {
  std::vector<TrunkBlock>& grid = blocks.value;
  liveBlocks -= std::min(liveBlocks, grid.size());
  if (grid.empty() || spareBlocks + grid.size() > std::max(kSpareBlocksKept, mostLiveBlocks)) return;
  spareBlocks += grid.size();
  SpareGrids().push_back(std::move(grid));
  grid.clear();
}

std::array<IntPoint, 4> DestructibleTrunk::SquarePoints(int x, int y) const {
  const int64_t S = blockSizeInt;
  return {{{x * S, (y + 1) * S}, {x * S, y * S}, {(x + 1) * S, y * S}, {(x + 1) * S, (y + 1) * S}}};
}

IntPolygon DestructibleTrunk::BlockSquare(int x, int y) const {
  const std::array<IntPoint, 4> square = SquarePoints(x, y);
  return IntPolygon(square.begin(), square.end());
}

void DestructibleTrunk::SetupTrunk() {
  if (ready) {
    // Switched on again: the face, walls and blocks (with their cuts) are still there; the trunk
    // only comes back into the registry if it has left it.
    if (!ClipTargetRegistry::Instance().Contains(this)) ClipTargetRegistry::Instance().RegisterTarget(this);
    return;
  }
  // Settings that would divide by zero or make no grid are refused before the trunk registers.
  if (!(blockSize > 0) || resolutionX < 1 || resolutionY < 1) {
    tw::Log::Error("DestructibleTrunk " + gameObject()->name +
                   ": blockSize must be above 0 and the resolution at least 1; not set up");
    return;
  }
  faceRenderer = gameObject()->GetComponent<DestructibleTrunkFaceRenderer>();
  if (!faceRenderer) {
    tw::Log::Error("DestructibleTrunk " + gameObject()->name +
                   ": no DestructibleTrunkFaceRenderer on the object; not set up");
    return;
  }
  ClipTargetRegistry::Instance().RegisterTarget(this);
  faceSize = {static_cast<float>(resolutionX) * blockSize, static_cast<float>(resolutionY) * blockSize};
  blockSizeInt = static_cast<int64_t>(static_cast<float>(blockSize * ClipCoords::Scale));
  Initialize();
  transform()->SetLocalRotation(tw::Quaternion::Euler(90, 0, 0));
  reachBlockSize = blockSize;
  reachPlacements = 0;
  ready = true;
  ClipTargetRegistry::Instance().ReachChanged();
}

void DestructibleTrunk::Initialize() {
  const float W = faceSize.x, H = faceSize.y;
  const size_t count = static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionY);
  liveBlocks -= std::min(liveBlocks, blocks.value.size());  // set up again: the old grid goes
  blocks.value = TakeSpareGrid(count);
  blocks.value.resize(count);
  liveBlocks += count;
  mostLiveBlocks = std::max(mostLiveBlocks, liveBlocks);

  faceMesh.value = std::make_shared<tw::Mesh>("TrunkFace");
  tw::Mesh& face = *faceMesh.value;
  face.SetVertices({{0, 0, 0}, {0, H, 0}, {W, H, 0}, {W, 0, 0}});
  face.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  face.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  face.SetTriangles({0, 1, 3, 3, 1, 2});
  tw::GameObject* faceVisual = Visual("FaceVisual", gameObject(), faceMesh.value, faceMaterial);
  if (tw::MaterialPtr own = faceVisual->GetComponent<tw::MeshRenderer>()->material())
    own->SetTexture("_MaskTex", faceRenderer->GetRenderTexture(W, H));
  else
    tw::Log::Warning("DestructibleTrunk " + gameObject()->name + ": no face material; the face is not drawn");

  edgeMesh.value = std::make_shared<tw::Mesh>("TrunkEdge");
  edgeMesh.value->MarkDynamic();
  Visual("EdgeVisual", gameObject(), edgeMesh.value, edgeMaterial);

  for (int x = 0; x < resolutionX; ++x)
    for (int y = 0; y < resolutionY; ++y)
      blocks.value[BlockIndex(x, y, resolutionX)].SetPolygon(SquarePoints(x, y), depth);
  changedSinceSetUp = false;
  setUp = {resolutionX, resolutionY, blockSizeInt, depth};
  // The wall mesh is made at the end of the frame, once, with the holes dug meanwhile (a level
  // start digs under its pickups right after setting its trunks up).
  wallsStale = true;
}

void DestructibleTrunk::ExecuteClip(IClip& brush, ClipMode mode) { Clip(brush, mode, false); }

void DestructibleTrunk::ExecuteClip_Force(IClip& brush, ClipMode mode) { Clip(brush, mode, true); }

void DestructibleTrunk::Clip(IClip& brush, ClipMode mode, bool force) {
  if (!ready) return;
  const Vector3 pos = transform()->Position();
  const float ox = pos.x, oz = pos.z;
  const ClipBounds b = brush.GetBounds();
  int x0 = std::max(0, TruncToInt((b.min.x - ox) / blockSize));
  if (!force && x0 > resolutionX - 1) return;
  int y0 = std::max(0, TruncToInt((b.min.y - oz) / blockSize));
  if (!force && y0 > resolutionY - 1) return;
  int x1 = std::min(resolutionX - 1, TruncToInt((b.max.x - ox) / blockSize));
  if (!force && x1 < 0) return;
  int y1 = std::min(resolutionY - 1, TruncToInt((b.max.y - oz) / blockSize));
  if (!force && y1 < 0) return;
  // A brush in reach of no block, whose bounds (and so its mesh) lie off the face, changes no
  // block and no texel of the mask: the forced holes at level start reach every trunk of the
  // level, and each goes past all but the few it lies on without a copy.
  if ((x0 > x1 || y0 > y1) && OffFace(b, ox, oz)) return;

  // The outline is taken once a block is in the brush's reach, and only then.
  IntPolygon moved;
  bool outlineTaken = false;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      const Vector2 centre{ox + (static_cast<float>(x) + 0.5f) * blockSize,
                           oz + (static_cast<float>(y) + 0.5f) * blockSize};
      if (!brush.CheckBlockOverlapping(centre, blockSize)) continue;
      if (!outlineTaken) {
        outlineTaken = true;
        if (!MovedOutline(brush, ox, oz, moved)) return;
      }
      TrunkBlock& block = blocks.value[BlockIndex(x, y, resolutionX)];
      IntPolygons result = mode == ClipMode::Sub ? tw::PolygonClip::Difference(block.polygons, moved)
                                                 : tw::PolygonClip::Union(block.polygons, moved);
      if (mode == ClipMode::Add) result = tw::PolygonClip::Intersection(result, BlockSquare(x, y));
      if (result == block.polygons) continue;
      block.SetPolygons(std::move(result), depth);
      wallsStale = true;
      changedSinceSetUp = true;
    }
  }
  if (DestructibleTrunkFaceRenderer* face = faceRenderer.get())
    face->DrawBrushInTrunkSpace(brush.GetMesh(), ox, oz, faceSize.x, faceSize.y, mode);
}

const ClipBounds& DestructibleTrunk::Reach() {
  const uint64_t placements = tw::Transform::ChangeCount();
  if (placements != reachPlacements) {
    const Vector3 pos = transform()->Position();
    // Two blocks beyond the face (the block range rounds toward zero, so a brush less than a
    // block off the face still gets a row or column looked at), and room for the rounding of
    // the range's sums far from the origin.
    const float margin = 2 * reachBlockSize + 1e-5f * (1 + std::fabs(pos.x) + std::fabs(pos.z) + std::fabs(faceSize.x) +
                                                       std::fabs(faceSize.y));
    reach = {{std::min(pos.x, pos.x + faceSize.x) - margin, std::min(pos.z, pos.z + faceSize.y) - margin},
             {std::max(pos.x, pos.x + faceSize.x) + margin, std::max(pos.z, pos.z + faceSize.y) + margin}};
    reachPlacements = placements;
  }
  return reach;
}

bool DestructibleTrunk::OutOfReach(const ClipBounds& b) {
  if (!ready) return true;  // Clip returns at once
  const ClipBounds& r = Reach();
  return b.max.x < r.min.x || b.min.x > r.max.x || b.max.y < r.min.y || b.min.y > r.max.y;
}

bool DestructibleTrunk::ReachBounds(ClipBounds& out) {
  if (!ready) return false;  // asked every time, and out of reach of every brush
  out = Reach();
  return true;
}

bool DestructibleTrunk::MovedOutline(IClip& brush, float ox, float oz, IntPolygon& moved) const {
  moved = brush.GetVertices();
  const IntPoint oInt = ClipCoords::ToIntPoint(ox, oz);
  // An outline point out of the clip range would make every block it touches come back empty
  // from a cut (the polygon operations refuse such points): the trunk is left as it is.
  const bool inRange = ClipCoords::InRange(oInt) &&
                       std::all_of(moved.begin(), moved.end(), [](IntPoint p) { return ClipCoords::InRange(p); });
  if (!inRange) {
    tw::Log::Error("DestructibleTrunk: brush outline out of the clip range; clip skipped");
    return false;
  }
  for (IntPoint& p : moved) p = {p.X - oInt.X, p.Y - oInt.Y};
  return true;
}

bool DestructibleTrunk::OffFace(const ClipBounds& b, float ox, float oz) const {
  // The face as the mask painter measures it, so that a brush this skips is one it would skip.
  const float fx0 = std::min(ox, ox + faceSize.x), fx1 = std::max(ox, ox + faceSize.x);
  const float fy0 = std::min(oz, oz + faceSize.y), fy1 = std::max(oz, oz + faceSize.y);
  return b.max.x < fx0 || b.min.x > fx1 || b.max.y < fy0 || b.min.y > fy1;
}

void DestructibleTrunk::LateUpdate() {
  if (wallsStale) UpdateEdgeMesh();
}

void DestructibleTrunk::UpdateEdgeMesh() {
  wallsStale = false;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> triangles;
  std::vector<WholeWalls>& kept = WholeWallsKept();
  const auto found = std::find_if(kept.begin(), kept.end(), [this](const WholeWalls& w) { return w.grid == setUp; });
  // Block i of a whole trunk has its square's walls there: 8 vertices from 8 i on, 24 indices.
  const bool haveWhole = found != kept.end() && found->vertices.size() == 8 * blocks.value.size();
  if (haveWhole && !changedSinceSetUp) {
    vertices = found->vertices;
    normals = found->normals;
    uvs = found->uvs;
    triangles = found->triangles;
  } else {
    size_t vertexCount = 0;
    for (const TrunkBlock& block : blocks.value)
      vertexCount += haveWhole && !block.WallsKept() ? 8 : block.WallVertexCount();
    vertices.reserve(vertexCount);
    normals.reserve(vertexCount);
    uvs.reserve(vertexCount);
    triangles.reserve(3 * vertexCount);
    for (size_t i = 0; i < blocks.value.size(); ++i) {
      const TrunkBlock& block = blocks.value[i];
      if (!haveWhole || block.WallsKept()) {
        block.AppendWalls(vertices, uvs, normals, triangles);
        continue;
      }
      // A block still whole: its walls as the whole trunk has them, the indices moved along.
      const auto from = static_cast<std::ptrdiff_t>(8 * i);
      const auto shift = static_cast<uint32_t>(vertices.size()) - static_cast<uint32_t>(8 * i);
      vertices.insert(vertices.end(), found->vertices.begin() + from, found->vertices.begin() + from + 8);
      normals.insert(normals.end(), found->normals.begin() + from, found->normals.begin() + from + 8);
      uvs.insert(uvs.end(), found->uvs.begin() + from, found->uvs.begin() + from + 8);
      for (auto t = found->triangles.begin() + 3 * from, e = t + 24; t != e; ++t) triangles.push_back(*t + shift);
    }
    if (!changedSinceSetUp) {
      if (kept.size() >= kWholeWallsKept) kept.erase(kept.begin());
      kept.push_back({setUp, vertices, normals, uvs, triangles});
    }
  }
  if (tw::Mesh* mesh = edgeMesh.value.get()) {
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uvs));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
  }
}
