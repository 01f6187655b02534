#include "carving/DestructibleTrunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CarvingRig.h"
#include "platform/base/Log.h"
#include "platform/render/MeshRenderer.h"

using namespace carving_test;
using tw::Vector2;

namespace {

/// A brush with a given outline (world units) and bounds; records the blocks it is asked about.
class OutlineBrush final : public IClip {
 public:
  OutlineBrush(std::vector<Vector2> pts, ClipBounds b, bool overlapAll = true) : bounds(b), all(overlapAll) {
    for (Vector2 p : pts) outline.push_back(ClipCoords::ToIntPoint(p.x, p.y));
  }
  ClipBounds GetBounds() override { return bounds; }
  std::vector<IntPoint> GetVertices() override {
    ++outlinesTaken;
    return outline;
  }
  tw::MeshPtr GetMesh() override {
    ++meshesTaken;
    return nullptr;
  }
  bool CheckBlockOverlapping(Vector2 c, float) override {
    asked.push_back(c);
    return all;
  }
  ClipBounds bounds;
  bool all;
  std::vector<IntPoint> outline;
  std::vector<Vector2> asked;
  int outlinesTaken = 0, meshesTaken = 0;  ///< copies handed out
};

class DestructibleTrunkTest : public ::testing::Test {
 protected:
  void SetUp() override { ClipTargetRegistry::Instance().ClearTargets(); }
  void TearDown() override { ClipTargetRegistry::Instance().ClearTargets(); }
  tw::Engine engine;
};

}  // namespace

TEST_F(DestructibleTrunkTest, FreshTrunkHoldsOneSquarePerBlockWithClosedWallsAndAMaskedFace) {
  DestructibleTrunk* trunk = MakeTrunk();
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 1u);
  ASSERT_EQ(trunk->Blocks().size(), 100u);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      const TrunkBlock& b = trunk->Blocks()[size_t(x + y * 10)];
      ASSERT_EQ(b.polygons.size(), 1u);
      EXPECT_EQ(b.polygons[0], trunk->BlockSquare(x, y));
    }
  EXPECT_TRUE(trunk->WallsStale()) << "the walls are made at the end of the frame";
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(trunk->WallsStale());
  EXPECT_EQ(trunk->EdgeMesh()->VertexCount(), 800);
  EXPECT_EQ(trunk->EdgeMesh()->IndexCount(), 2400);
  // The first block's walls, worked out from its square: the last edge closes back to the first
  // point; the second block's follow them.
  const auto& t = trunk->EdgeMesh()->GetTriangles();
  EXPECT_EQ(std::vector<uint32_t>(t.begin() + 18, t.begin() + 30),
            (std::vector<uint32_t>{6, 0, 7, 0, 1, 7, 8, 10, 9, 10, 11, 9}));
  const auto& v = trunk->EdgeMesh()->Vertices();
  EXPECT_EQ(v[0], (tw::Vector3{0, 1, 0}));
  EXPECT_EQ(v[1], (tw::Vector3{0, 1, trunk->depth}));
  // The face quad's texture coordinates are local x / W and y / H; the mask is bound to it.
  const auto& fm = *trunk->FaceMesh();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(fm.UV()[i].x, fm.Vertices()[i].x / 10);
    EXPECT_FLOAT_EQ(fm.UV()[i].y, fm.Vertices()[i].y / 10);
  }
  tw::GameObject* face = trunk->transform()->Find("FaceVisual")->gameObject();
  auto mask = trunk->gameObject()->GetComponent<DestructibleTrunkFaceRenderer>()->renderTexture;
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(face->GetComponent<tw::MeshRenderer>()->material()->GetTexture("_MaskTex"), mask);
  EXPECT_EQ(mask->Width(), 10 * DestructibleTrunkFaceRenderer::kTexelsPerUnit);
  EXPECT_EQ(mask->DepthBits(), 0);
  // The trunk lies in the horizontal plane: local +y toward world +z, walls downward.
  EXPECT_NEAR(trunk->transform()->TransformPoint({0, 1, 0}).z, 21, 1e-5);
  EXPECT_NEAR(trunk->transform()->TransformPoint({0, 0, 1}).y, -1, 1e-5);
}

TEST_F(DestructibleTrunkTest, CutAndAdditionThroughTheRegistryChangeOnlyTheTouchedBlocks) {
  DestructibleTrunk* trunk = MakeTrunk();
  tw::GameObject* spot = tw::GameObject::Create("spot");
  spot->transform()->SetPosition({13.5f, 0, 24.5f});  // the middle of block (3, 4)
  auto* brush = tw::GameObject::Create("brush")->AddComponent<RuntimeCircleClipper>();
  engine.Frame(1.0 / 30);  // the brush starts and makes its mesh
  const auto before = trunk->Blocks();
  const uint64_t edgeVersion = trunk->EdgeMesh()->Version();

  brush->diameter = 0.5f;
  brush->Dig_Move(spot);
  const auto& cut = trunk->Blocks()[3 + 4 * 10];
  EXPECT_EQ(cut.polygons.size(), 2u) << "an outer boundary and a hole";
  EXPECT_NEAR(NetArea(cut.polygons), 1 - 3.14159 * 0.0625, 0.01);
  EXPECT_EQ(cut.vertices.size(), 2 * (4 + cut.polygons[1].size()));
  EXPECT_TRUE(trunk->WallsStale());
  engine.Frame(1.0 / 30);  // the walls are rebuilt once in the frame
  EXPECT_NE(trunk->EdgeMesh()->Version(), edgeVersion);
  for (size_t i = 0; i < before.size(); ++i)
    if (i != 3 + 4 * 10) {
      EXPECT_EQ(trunk->Blocks()[i].polygons, before[i].polygons) << "block " << i;
    }

  // An addition larger than the block puts back exactly the block's square, and no more.
  brush->clipType = ClipMode::Add;
  brush->diameter = 3;
  brush->Dig_Move(spot);
  for (int x = 2; x <= 4; ++x)
    for (int y = 3; y <= 5; ++y)
      EXPECT_TRUE(IsExactly(trunk->Blocks()[size_t(x + y * 10)].polygons, trunk->BlockSquare(x, y))) << x << "," << y;
  engine.Frame(1.0 / 30);
  EXPECT_EQ(trunk->EdgeMesh()->VertexCount(), 800);
}

TEST_F(DestructibleTrunkTest, ABrushOutlineOutOfTheClipRangeLeavesEveryBlockWhole) {
  DestructibleTrunk* trunk = MakeTrunk();
  engine.Frame(1.0 / 30);  // the new trunk's walls are made
  const auto before = trunk->Blocks();
  // A cut whose outline holds a point that no clip unit can stand for (a NaN position, say):
  // the polygon operations would refuse it and hand back nothing for each touched block.
  OutlineBrush bad({{15.4f, 21.9f}, {15.4f, 23.1f}, {std::nanf(""), 23.1f}, {15.6f, 21.9f}},
                   {{15.4f, 22.2f}, {15.6f, 22.8f}});
  tw::LogCapture log;
  ClipTargetRegistry::Instance().ApplyClip(bad, ClipMode::Sub);
  EXPECT_TRUE(log.HasPart("DestructibleTrunk: brush outline out of the clip range; clip skipped"));
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(trunk->Blocks()[i].polygons, before[i].polygons) << "block " << i;
  EXPECT_FALSE(trunk->WallsStale());
}

TEST_F(DestructibleTrunkTest, ABarAcrossABlockSplitsItIntoTwoWalledPieces) {
  DestructibleTrunk* trunk = MakeTrunk();
  // A bar 0.2 wide along z through the middle of column 5, rows 2 only (bounds pick the block).
  OutlineBrush bar({{15.4f, 21.9f}, {15.4f, 23.1f}, {15.6f, 23.1f}, {15.6f, 21.9f}}, {{15.4f, 22.2f}, {15.6f, 22.8f}});
  ClipTargetRegistry::Instance().ApplyClip(bar, ClipMode::Sub);
  const TrunkBlock& b = trunk->Blocks()[5 + 2 * 10];
  ASSERT_EQ(b.polygons.size(), 2u);
  EXPECT_NEAR(NetArea(b.polygons), 0.8, 1e-4);
  size_t points = b.polygons[0].size() + b.polygons[1].size();
  EXPECT_EQ(b.triangles.size(), 6 * points);
  EXPECT_EQ(bar.asked.size(), 1u);
}

// A level built again sets its trunks up in the block grids of the trunks it replaced: cut
// blocks, and grids of other sizes, come back as fresh squares with fresh walls.
TEST_F(DestructibleTrunkTest, ATrunkSetUpAfterACutOneIsDestroyedStartsWhole) {
  const auto fresh = MakeTrunk({10, 0, 20}, 6)->Blocks();
  for (int res : {10, 6, 4}) {
    DestructibleTrunk* cut = MakeTrunk({10, 0, 20}, res);
    OutlineBrush bar({{10.4f, 19.9f}, {10.4f, 26.1f}, {10.6f, 26.1f}, {10.6f, 19.9f}}, {{10.4f, 20}, {10.6f, 26}});
    ClipTargetRegistry::Instance().ApplyClip(bar, ClipMode::Sub);
    ASSERT_EQ(cut->Blocks()[0].polygons.size(), 2u);
    tw::DestroyImmediate(cut->gameObject());
  }
  DestructibleTrunk* again = MakeTrunk({10, 0, 20}, 6);
  ASSERT_EQ(again->Blocks().size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) {
    const TrunkBlock &a = again->Blocks()[i], &b = fresh[i];
    EXPECT_EQ(a.polygons, b.polygons) << i;
    EXPECT_EQ(a.vertices, b.vertices) << i;
    EXPECT_EQ(a.uvs, b.uvs) << i;
    EXPECT_EQ(a.normals, b.normals) << i;
    EXPECT_EQ(a.triangles, b.triangles) << i;
  }
  engine.Frame(1.0 / 30);
  EXPECT_EQ(again->EdgeMesh()->VertexCount(), 6 * 6 * 8);
}

// A long level (more blocks than the spares' floor of 8192) started again finds the room of
// every block in the grids of the level it replaced, instead of allocating thousands anew.
TEST_F(DestructibleTrunkTest, ALongLevelStartedAgainTakesAllItsBlocksFromTheOneItReplaced) {
  const auto level = [] {
    std::vector<DestructibleTrunk*> trunks;
    for (int i = 0; i < 90; ++i) trunks.push_back(MakeTrunk({0, 0, 12.0f * static_cast<float>(i)}));
    return trunks;
  };
  const auto destroy = [](const std::vector<DestructibleTrunk*>& trunks) {
    for (DestructibleTrunk* t : trunks) tw::DestroyImmediate(t->gameObject());
  };
  destroy(level());  // the spares have grown to a level of this length
  std::vector<const IntPoint*> before;
  const auto second = level();
  for (DestructibleTrunk* t : second)
    for (const TrunkBlock& b : t->Blocks()) before.push_back(b.polygons[0].data());
  ASSERT_EQ(before.size(), 9000u);
  std::sort(before.begin(), before.end());
  destroy(second);
  size_t fresh = 0;
  for (DestructibleTrunk* t : level())
    for (const TrunkBlock& b : t->Blocks())
      fresh += !std::binary_search(before.begin(), before.end(), b.polygons[0].data());
  EXPECT_EQ(fresh, 0u);
}

TEST_F(DestructibleTrunkTest, BoundsOutsideTheGridReturnEarlyUnlessForced) {
  DestructibleTrunk* trunk = MakeTrunk();
  engine.Frame(1.0 / 30);  // the new trunk's walls are made
  const auto squares = trunk->Blocks();
  struct Case {
    const char* name;
    float maxX;
    bool forced;
    size_t blocksAsked;
  };
  // ox = 10, blockSize 1: more than a block left of the face misses it; less than a block left
  // still gives column 0 (trunc toward zero), which is left to the overlap test. None changes a
  // block, so none rebuilds the walls.
  const Case cases[] = {
      {"far left", 8.5f, false, 0},
      {"far left, forced", 8.5f, true, 0},
      {"just left", 9.5f, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineBrush brush({{c.maxX - 0.3f, 20.2f}, {c.maxX - 0.3f, 20.4f}, {c.maxX, 20.4f}, {c.maxX, 20.2f}},
                       {{c.maxX - 0.3f, 20.2f}, {c.maxX, 20.4f}}, false);
    const uint64_t v = trunk->EdgeMesh()->Version();
    if (c.forced)
      ClipTargetRegistry::Instance().ApplyClipForce(brush, ClipMode::Sub);
    else
      ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);
    engine.Frame(1.0 / 30);
    EXPECT_EQ(trunk->EdgeMesh()->Version(), v);
    EXPECT_EQ(brush.asked.size(), c.blocksAsked);
    for (size_t i = 0; i < squares.size(); ++i) EXPECT_EQ(trunk->Blocks()[i].polygons, squares[i].polygons);
  }
}

// The holes dug at level start are forced into every trunk of the level: a trunk out of a
// hole's reach must let it pass without taking its outline or mesh, one within reach still cuts.
TEST_F(DestructibleTrunkTest, AForcedBrushOutOfReachIsPassedWithoutACopyAndOneJustInReachCuts) {
  DestructibleTrunk* trunk = MakeTrunk();  // face from (10, 20) to (20, 30)
  engine.Frame(1.0 / 30);
  struct Case {
    const char* name;
    float x0, z0, x1, z1;  ///< the brush: a rectangle, its outline and bounds alike
    bool overlaps;         ///< what its overlap test answers
    size_t asked;          ///< blocks it is asked about
    int copies;            ///< outlines and meshes taken from it
    int cutBlock;          ///< the block it changes, or -1
  };
  const Case cases[] = {
      {"beyond the far edge", 14, 31, 15, 32, true, 0, 0, -1},
      {"before the near edge", 14, 17, 15, 18.5f, true, 0, 0, -1},
      {"far to the right", 40, 24, 41, 25, true, 0, 0, -1},
      // Less than a block left of the face: column 0 comes from the rounding, the overlap test
      // says no, and the outline is not taken; the mask still hears of it (its mesh is asked).
      {"a block's width left, not overlapping", 9.2f, 24.2f, 9.6f, 24.6f, false, 1, 1, -1},
      {"across the left edge", 9.8f, 24.2f, 10.2f, 24.6f, true, 1, 2, 0 + 4 * 10},
      {"across the far edge", 14.2f, 29.8f, 14.6f, 30.2f, true, 1, 2, 4 + 9 * 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = trunk->Blocks();
    OutlineBrush brush({{c.x0, c.z0}, {c.x0, c.z1}, {c.x1, c.z1}, {c.x1, c.z0}}, {{c.x0, c.z0}, {c.x1, c.z1}},
                       c.overlaps);
    ClipTargetRegistry::Instance().ApplyClipForce(brush, ClipMode::Sub);
    EXPECT_EQ(brush.asked.size(), c.asked);
    EXPECT_EQ(brush.outlinesTaken + brush.meshesTaken, c.copies);
    EXPECT_EQ(trunk->WallsStale(), c.cutBlock >= 0);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(trunk->Blocks()[i].polygons == before[i].polygons, static_cast<int>(i) != c.cutBlock) << "block " << i;
    engine.Frame(1.0 / 30);
  }
}

// The registry passes a trunk by when it says a brush is out of its reach: wherever a brush lies
// around a trunk, one it says so of asks for nothing and changes nothing when applied all the same,
// and it says so exactly of the brushes off the rectangle it gives the registry.
TEST_F(DestructibleTrunkTest, ABrushATrunkSaysIsOutOfReachWouldChangeNothingOfIt) {
  DestructibleTrunk* trunk = MakeTrunk({10, 0, 20}, 4, 0.5f);  // face from (10, 20) to (12, 22)
  engine.Frame(1.0 / 30);
  ClipBounds reach{};
  ASSERT_TRUE(trunk->ReachBounds(reach));
  int out = 0, in = 0;
  for (float x = 6.05f; x < 16; x += 0.1f)
    for (float z = 16.05f; z < 26; z += 0.1f) {
      OutlineBrush brush({{x, z}, {x, z + 0.2f}, {x + 0.2f, z + 0.2f}, {x + 0.2f, z}}, {{x, z}, {x + 0.2f, z + 0.2f}});
      const ClipBounds b = brush.GetBounds();
      const bool offReach =
          b.max.x < reach.min.x || b.min.x > reach.max.x || b.max.y < reach.min.y || b.min.y > reach.max.y;
      ASSERT_EQ(trunk->OutOfReach(b), offReach) << x << ", " << z;
      if (!trunk->OutOfReach(brush.GetBounds())) {
        ++in;
        continue;
      }
      ++out;
      trunk->ExecuteClip_Force(brush, ClipMode::Sub);
      ASSERT_TRUE(brush.asked.empty() && brush.outlinesTaken + brush.meshesTaken == 0) << x << ", " << z;
      ASSERT_FALSE(trunk->WallsStale()) << x << ", " << z;
    }
  EXPECT_GT(out, 0);
  EXPECT_GT(in, 0);
  EXPECT_FALSE(trunk->OutOfReach({{10.9f, 20.9f}, {11.1f, 21.1f}})) << "a brush on the face";
}

TEST_F(DestructibleTrunkTest, ADestroyedTrunkIsNeverClippedAndBadSettingsAreRefused) {
  DestructibleTrunk* trunk = MakeTrunk();
  tw::DestroyImmediate(trunk->gameObject());
  OutlineBrush brush({{10, 20}, {10, 21}, {11, 21}, {11, 20}}, {{10, 20}, {11, 21}});
  ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);  // must not reach freed memory
  ClipTargetRegistry::Instance().ApplyClipForce(brush, ClipMode::Sub);
  EXPECT_TRUE(brush.asked.empty());

  tw::LogCapture log;
  ClipTargetRegistry::Instance().ClearTargets();
  MakeTrunk({0, 0, 0}, 10, 0);
  MakeTrunk({0, 0, 0}, 0, 1);
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 0u);
  EXPECT_TRUE(log.HasPart("blockSize must be above 0"));
}

TEST_F(DestructibleTrunkTest, WallsAreRebuiltOnceAFrameAndOnlyOnTrunksWhoseBlocksChanged) {
  DestructibleTrunk* hit = MakeTrunk({10, 0, 20});
  DestructibleTrunk* missed = MakeTrunk({40, 0, 20});
  engine.Frame(1.0 / 30);
  const uint64_t hitVersion = hit->EdgeMesh()->Version(), missedVersion = missed->EdgeMesh()->Version();
  // Ten forced holes in one frame, as at level start: they reach both trunks, change blocks of
  // the first only.
  for (int i = 0; i < 10; ++i) {
    const float x = 10.5f + static_cast<float>(i % 5) * 2, z = 21.5f + static_cast<float>(i / 5) * 3;
    OutlineBrush hole({{x - 0.2f, z - 0.2f}, {x - 0.2f, z + 0.2f}, {x + 0.2f, z + 0.2f}, {x + 0.2f, z - 0.2f}},
                      {{x - 0.2f, z - 0.2f}, {x + 0.2f, z + 0.2f}});
    ClipTargetRegistry::Instance().ApplyClipForce(hole, ClipMode::Sub);
  }
  EXPECT_EQ(hit->EdgeMesh()->Version(), hitVersion) << "no rebuild inside the digs";
  EXPECT_TRUE(hit->WallsStale());
  EXPECT_FALSE(missed->WallsStale());
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(hit->WallsStale());
  EXPECT_EQ(missed->EdgeMesh()->Version(), missedVersion);
  // The rebuilt walls hold every block's walls: 100 blocks, 10 of them with a hole of 4 points.
  size_t points = 0;
  for (const TrunkBlock& b : hit->Blocks())
    for (const IntPolygon& p : b.polygons) points += p.size();
  EXPECT_EQ(points, 100u * 4 + 10u * 4);
  EXPECT_EQ(hit->EdgeMesh()->VertexCount(), static_cast<int>(2 * points));
  const uint64_t rebuilt = hit->EdgeMesh()->Version();
  engine.Frame(1.0 / 30);
  EXPECT_EQ(hit->EdgeMesh()->Version(), rebuilt) << "a frame without digs rebuilds nothing";
}

TEST_F(DestructibleTrunkTest, SwitchedOffAndOnItKeepsItsCutsVisualsAndOneRegistration) {
  DestructibleTrunk* trunk = MakeTrunk();
  OutlineBrush brush({{13.2f, 24.2f}, {13.2f, 24.8f}, {13.8f, 24.8f}, {13.8f, 24.2f}},
                     {{13.2f, 24.2f}, {13.8f, 24.8f}});
  ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);
  const auto cut = trunk->Blocks()[3 + 4 * 10].polygons;
  ASSERT_EQ(cut.size(), 2u);
  const tw::MeshPtr edge = trunk->EdgeMesh();

  for (int round = 0; round < 2; ++round) {
    trunk->gameObject()->SetActive(false);
    trunk->gameObject()->SetActive(true);
  }
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 1u);
  EXPECT_EQ(trunk->transform()->ChildCount(), 2) << "one face and one wall visual";
  EXPECT_EQ(trunk->EdgeMesh(), edge);
  EXPECT_EQ(trunk->Blocks()[3 + 4 * 10].polygons, cut);

  // Once the level's registry was emptied, switching it on puts it back, once.
  ClipTargetRegistry::Instance().ClearTargets();
  trunk->gameObject()->SetActive(false);
  trunk->gameObject()->SetActive(true);
  EXPECT_EQ(ClipTargetRegistry::Instance().Count(), 1u);
  brush.asked.clear();
  ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);
  EXPECT_EQ(brush.asked.size(), 1u) << "one block asked, by one registration";
}

// Whole trunks set up alike have the same walls (a level's trunks are a few shapes over and over);
// another depth or grid has its own, and so has a trunk cut before its walls are made, even after
// whole ones of its shape.
TEST_F(DestructibleTrunkTest, WholeTrunksSetUpAlikeHaveTheSameWallsAndACutOneItsOwn) {
  const auto walls = [this](DestructibleTrunk* t) {
    engine.Frame(1.0 / 30);
    return std::make_pair(t->EdgeMesh()->Vertices(), t->EdgeMesh()->GetTriangles());
  };
  const auto first = walls(MakeTrunk({10, 0, 20}, 4));
  ASSERT_EQ(first.first.size(), 4u * 4u * 8u);
  EXPECT_EQ(walls(MakeTrunk({30, 0, 20}, 4)), first);
  const auto deeper = walls(MakeTrunk({50, 0, 20}, 4, 1, 2.5f));
  ASSERT_EQ(deeper.first.size(), first.first.size());
  EXPECT_EQ(deeper.first[1], (tw::Vector3{0, 1, 2.5f})) << "the walls reach the trunk's own depth";
  EXPECT_EQ(walls(MakeTrunk({70, 0, 20}, 5)).first.size(), 5u * 5u * 8u);
  EXPECT_EQ(walls(MakeTrunk({90, 0, 20}, 4, 0.5f)).first[0], (tw::Vector3{0, 0.5f, 0})) << "smaller blocks";

  DestructibleTrunk* cut = MakeTrunk({110, 0, 20}, 4);
  OutlineBrush bar({{110.4f, 19.9f}, {110.4f, 21.1f}, {110.6f, 21.1f}, {110.6f, 19.9f}}, {{110.4f, 20}, {110.6f, 21}});
  ClipTargetRegistry::Instance().ApplyClip(bar, ClipMode::Sub);
  const auto cutWalls = walls(cut);
  EXPECT_GT(cutWalls.first.size(), first.first.size());
  EXPECT_EQ(walls(MakeTrunk({130, 0, 20}, 4)), first);

  // A cut trunk of a grid seen whole before takes its whole blocks' walls from the whole one's:
  // the same walls as one of a grid never seen whole, made block by block.
  const auto cutAt = [&](tw::Vector3 at) {
    DestructibleTrunk* t = MakeTrunk(at, 7, 1, 1.75f);
    OutlineBrush b({{at.x + 2.4f, at.z + 2.9f},
                    {at.x + 2.4f, at.z + 5.1f},
                    {at.x + 3.6f, at.z + 5.1f},
                    {at.x + 3.6f, at.z + 2.9f}},
                   {{at.x + 2.4f, at.z + 3}, {at.x + 3.6f, at.z + 5}});
    ClipTargetRegistry::Instance().ApplyClip(b, ClipMode::Sub);
    return walls(t);
  };
  const auto blockByBlock = cutAt({200, 0, 20});
  walls(MakeTrunk({220, 0, 20}, 7, 1, 1.75f));  // seen whole
  EXPECT_EQ(cutAt({240, 0, 20}), blockByBlock);
}
