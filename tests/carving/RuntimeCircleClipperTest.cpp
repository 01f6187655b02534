#include "carving/RuntimeCircleClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CarvingRig.h"
#include "carving/AwakeCircleClipper.h"
#include "carving/EarTriangulator.h"
#include "core/Spring_Jump.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

using namespace carving_test;
using tw::Vector2;
using tw::Vector3;

namespace {

// A snapshot of one clip call. Outline and bounds are held by value, so a record still describes
// its own dig after the brush has been rebuilt for the next one.
struct Dig {
  bool forced;
  ClipMode mode;
  ClipBounds bounds;
  std::vector<IntPoint> outline;
  float diameter;
};

/// A carvable target that only records the digs it receives.
class RecordingTarget final : public tw::Component, public IClipTarget {
  TW_COMPONENT(RecordingTarget)
 public:
  std::vector<Dig> digs;
  void ExecuteClip(IClip& b, ClipMode m) override { Record(b, m, false); }
  void ExecuteClip_Force(IClip& b, ClipMode m) override { Record(b, m, true); }

 private:
  void Record(IClip& b, ClipMode m, bool forced) {
    // The diameter is read through a cast because the clip interface is what arrives here. A
    // clipper of another type is recorded with diameter 0.
    auto* brush = dynamic_cast<RuntimeCircleClipper*>(&b);
    digs.push_back({forced, m, b.GetBounds(), b.GetVertices(), brush ? brush->diameter : 0});
  }
};

Vector2 World(IntPoint p) { return {float(p.X) / ClipCoords::Scale, float(p.Y) / ClipCoords::Scale}; }
// The mean of the outline's points, which needs at least one point. For a capsule with the same
// number of points about both ends it is the midpoint between them: ends at x 1.015 and 1 give
// 1.0075.
Vector2 Centre(const std::vector<IntPoint>& pts) {
  Vector2 c;
  for (IntPoint p : pts) c = c + World(p);
  return c / float(pts.size());
}
// The result lies between -180 and 180, so an angle of 270 comes back as -90. Compare such angles
// modulo 360, not directly.
float AngleDeg(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * 57.29578f; }

class RuntimeCircleClipperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClipTargetRegistry::Instance().ClearTargets();
    target = tw::GameObject::Create("target")->AddComponent<RecordingTarget>();
    ClipTargetRegistry::Instance().RegisterTarget(target);
  }
  void TearDown() override { ClipTargetRegistry::Instance().ClearTargets(); }
  RuntimeCircleClipper* MakeBrush() {
    auto* b = tw::GameObject::Create("brush")->AddComponent<RuntimeCircleClipper>();
    engine.Frame(1.0 / 30);  // it starts
    // The starting frame can already dig when characters exist, so its records are dropped and a
    // test counts just the digs it causes itself.
    target->digs.clear();
    return b;
  }
  tw::Engine engine;
  RecordingTarget* target = nullptr;
};

}  // namespace

TEST_F(RuntimeCircleClipperTest, CapsuleOutlineRunsClockwiseAroundBothEndsAndItsMeshCoversIt) {
  auto* brush = MakeBrush();
  brush->diameter = 2;  // r = 1
  struct Case {
    int n;
    // The step is 360 / n degrees. With n = 10 both ends get 6 points, 36 degrees apart; with n =
    // 9 the step is 40 and A gets 5 points, B gets 6. Either way the outline has n + 2 points.
    std::vector<float> aboutA, aboutB;  // degrees relative to the direction A->B
  };
  const Case cases[] = {
      {10, {270, 234, 198, 162, 126, 90}, {90, 54, 18, -18, -54, -90}},
      {9, {270, 230, 190, 150, 110}, {110, 70, 30, -10, -50, -90}},
  };
  // The wanted angle is the table's value plus 90. The first point, 270 + 90 = 360, is (3, 3); the
  // outline then passes below A to (1, 3), goes up to (1, 7) and over B to (3, 7), which is
  // clockwise.
  const Vector2 A{2, 3}, B{2, 7};  // direction +z: 90 degrees
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    brush->segmentCount = c.n;
    brush->BuildCapsule(A, B);
    const auto outline = brush->GetVertices();
    ASSERT_EQ(outline.size(), size_t(c.n + 2));
    for (size_t i = 0; i < outline.size(); ++i) {
      const bool onA = i < c.aboutA.size();
      const Vector2 centre = onA ? A : B;
      const float want = (onA ? c.aboutA[i] : c.aboutB[i - c.aboutA.size()]) + 90;
      const Vector2 p = World(outline[i]);
      EXPECT_NEAR(Vector2::Distance(p, centre), 1, 1e-4) << i;
      // The remainder against 360 brings the difference to the nearest full turn, so a wanted 360
      // matches a measured 0.
      EXPECT_NEAR(std::remainder(AngleDeg(centre, p) - want, 360.0f), 0, 1e-3) << i;
    }
    const auto& mesh = *brush->GetMesh();
    EXPECT_EQ(mesh.VertexCount(), c.n + 2);
    // For n = 10 there are 12 points, hence 10 triangles and 30 indices. The triangulator returns
    // nothing for a counter-clockwise square, so the full count also depends on the outline's
    // winding.
    EXPECT_EQ(mesh.IndexCount(), 3 * c.n) << "n points of a clockwise outline give n - 2 triangles";
    EXPECT_NEAR(mesh.Vertices()[0].x, World(outline[0]).x, 1e-5);
    EXPECT_NEAR(mesh.Normals()[0].Magnitude(), 1, 1e-5);
  }
  // A zero-length capsule is a circle with finite points, not an undefined direction.
  brush->BuildCapsule(A, A);
  for (IntPoint p : brush->GetVertices()) EXPECT_NEAR(Vector2::Distance(World(p), A), 1, 1e-4);
}

TEST(EarTriangulator, ClipsEarsOfClockwiseOutlinesOnly) {
  using V = std::vector<Vector3>;
  struct Case {
    const char* name;
    V points;
    std::vector<uint32_t> want;
  };
  // Three points come back as one triangle whatever their winding: the row here is
  // counter-clockwise and still gives 0, 1, 2. In the row with the point on an edge, the second
  // triangle 0, 2, 3 has no area, since its corners all lie on the diagonal, yet it is kept.
  const Case cases[] = {
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}},
      {"counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}},
      // Point 3 lies on the edge 0-2 of the first ear: it does not stop the ear.
      {"point on an ear's edge", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EarTriangulator::Triangulate(c.points), c.want) << c.name;
  // The point (0.5, 0.5) lies exactly on the long edge, where x + y = 1. The next one, with a sum
  // of 0.4, is strictly inside.
  EXPECT_FALSE(EarTriangulator::PointInTriangle({0, 0}, {0, 1}, {1, 0}, {0.5f, 0.5f})) << "an edge is outside";
  EXPECT_TRUE(EarTriangulator::PointInTriangle({0, 0}, {0, 1}, {1, 0}, {0.2f, 0.2f}));
}

TEST_F(RuntimeCircleClipperTest, TrailDigSweepsBothCharactersWhilePlayingAndOnceCharacterOneMoved) {
  CharactersRig rig;
  // It starts at each character's point shifted 0.015 outward along x, so the first frame digs
  // even before the characters move; each character's first capsule lies at its own point.
  auto* brush = tw::GameObject::Create("brush")->AddComponent<RuntimeCircleClipper>();
  engine.Frame(1.0 / 30);
  ASSERT_EQ(target->digs.size(), 2u);
  EXPECT_NEAR(Centre(target->digs[0].outline).x, (1.015f + 1) / 2, 1e-3);
  EXPECT_NEAR(Centre(target->digs[1].outline).x, (-1.015f - 1) / 2, 1e-3);
  EXPECT_GT(target->digs[1].bounds.max.x, -1.015f + 0.6f - 1e-4) << "bounds hold the whole capsule";
  EXPECT_LT(target->digs[1].bounds.max.x, 0) << "character 2's capsule stays on its side";
  // After a dig the stored point is the character's own position, no longer the shifted one, so
  // the next capsule starts where this one ended.
  EXPECT_EQ(brush->LastPoint2(), (Vector2{-1, 0}));
  EXPECT_FALSE(target->digs[0].forced);
  EXPECT_EQ(target->digs[0].mode, ClipMode::Sub);

  struct Case {
    const char* name;
    float moveZ;
    int gameOver;
    size_t digs;
  };
  // The cases build on each other, as the characters are not put back between them. The first
  // frame dug for a shift of 0.015, while a move of 0.005 does not, so the smallest move that digs
  // lies between the two.
  const Case cases[] = {
      {"moved 0.005: nothing", 0.005f, 0, 0},
      {"moved 1: both characters", 1, 0, 2},
      {"moved 1 after the end: nothing", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->digs.clear();
    rig.gm->GameOver = c.gameOver;
    brush->diameter = 3;  // an object dig's size; the trail dig restores its own
    rig.Move({0, 0, c.moveZ});
    engine.Frame(1.0 / 30);
    ASSERT_EQ(target->digs.size(), c.digs);
    if (c.digs == 0) {
      if (c.gameOver > 0) {
        EXPECT_EQ(brush->diameter, 3) << "not reset after the end";
      }
      continue;
    }
    // Bounds hold each whole capsule; the trail diameter is back.
    const Dig& d1 = target->digs[0];
    const Dig& d2 = target->digs[1];
    EXPECT_FLOAT_EQ(d1.diameter, 1.2f);
    EXPECT_NEAR(d1.bounds.min.x, 1 - 0.6f, 1e-5);
    EXPECT_NEAR(d2.bounds.max.x, -1 + 0.6f, 1e-5);
    EXPECT_NEAR(d1.bounds.max.y, rig.char1->transform()->Position().z + 0.6f, 1e-5);
    // An upper limit and not an equality: the capsule may begin a little further back, at the
    // point held before the 0.005 move that dug nothing.
    EXPECT_LE(d1.bounds.min.y, rig.char1->transform()->Position().z - c.moveZ - 0.6f + 1e-5) << "and its start";
  }
  rig.gm->GameOver = 0;
}

TEST_F(RuntimeCircleClipperTest, StartHolesAreForcedDigsAtEachObjectThenTheTrailDiameterReturns) {
  CharactersRig rig;
  rig.gm->EnvirDiameter = 4;
  // Pads take this offset and the diameter above, other objects take the brush's own Offset and
  // the object size. The pad at z 20 is therefore cut around 22, and the coin at x 2 around 2.5.
  rig.gm->EnvirOffset = {0, 2};
  auto* brush = MakeBrush();
  brush->Offset = {0.5f, 0};
  brush->DigObjs({});
  EXPECT_TRUE(target->digs.empty());
  EXPECT_FLOAT_EQ(brush->diameter, 1.2f);

  tw::GameObject* coin = tw::GameObject::Create("coin_3");
  coin->transform()->SetPosition({2, 0, 10});
  tw::GameObject* spring = tw::GameObject::Create("spring_pad");
  spring->transform()->SetPosition({-3, 0, 20});
  // The null entry is skipped without a dig, so three entries give two records. The pad has no
  // Spring_Jump component here and still gets the spring size.
  brush->DigObjs({coin, nullptr, spring});
  ASSERT_EQ(target->digs.size(), 2u);
  const Dig& hole = target->digs[0];
  EXPECT_TRUE(hole.forced);
  EXPECT_FLOAT_EQ(hole.diameter, 2);
  EXPECT_NEAR(hole.bounds.min.x, 2.5f - 1, 1e-5);
  // An object hole is a very short capsule: ends at x 2.5 and 2.51 average 2.505. The same 0.01
  // makes the bounds 2.01 wide further down.
  EXPECT_NEAR(Centre(hole.outline).x, 2.505f, 1e-3);
  // A spring's hole has the spring size and lies at the offset, and so do its bounds.
  const Dig& pad = target->digs[1];
  EXPECT_FLOAT_EQ(pad.diameter, 4);
  EXPECT_NEAR(pad.bounds.min.y, 22 - 2, 1e-5);
  EXPECT_NEAR(Centre(pad.outline).y, 22.005f, 1e-3);
  EXPECT_FLOAT_EQ(brush->diameter, 1.2f);

  // The spring's size is its own: a coin dug after it has the object hole size.
  target->digs.clear();
  brush->DigObjs({spring, coin});
  ASSERT_EQ(target->digs.size(), 2u);
  EXPECT_FLOAT_EQ(target->digs[0].diameter, 4);
  EXPECT_FLOAT_EQ(target->digs[1].diameter, 2);
  EXPECT_NEAR(target->digs[1].bounds.max.x - target->digs[1].bounds.min.x, 2.01f, 1e-4);

  // A moving obstacle with a capsule collider digs at its own size, unforced, and keeps it.
  tw::GameObject* obstacle = tw::GameObject::Create("obstacle");
  obstacle->AddComponent<tw::CapsuleCollider>(0.5f, 2.0f);
  obstacle->transform()->SetLocalScale({1, 1, 2});
  target->digs.clear();
  // Unlike DigObjs, this leaves the brush at the size it used. The next trail dig puts the trail
  // diameter back.
  brush->Dig_Move(obstacle);
  ASSERT_EQ(target->digs.size(), 1u);
  EXPECT_FALSE(target->digs[0].forced);
  EXPECT_FLOAT_EQ(brush->diameter, 2);
}

TEST_F(RuntimeCircleClipperTest, ObjectHolesCutTheRealTrunkAndCopiesBecomeTheBrush) {
  ClipTargetRegistry::Instance().ClearTargets();
  DestructibleTrunk* trunk = MakeTrunk({0, 0, 0});
  auto* first = MakeBrush();
  auto* second = tw::GameObject::Create("level brush")->AddComponent<RuntimeCircleClipper>();
  // Copying the fields also makes the receiving brush the shared instance, although the first
  // brush still exists.
  second->CopyPublicFields(*first);
  EXPECT_EQ(RuntimeCircleClipper::instance.get(), second);
  engine.Frame(1.0 / 30);
  tw::GameObject* coin = tw::GameObject::Create("coin");
  coin->transform()->SetPosition({4.5f, 0, 4.5f});
  // Blocks have edge 1 and are stored at x + 10 * y. The hole's centre (4.5, 4.5) is about 0.71
  // from the corners of block (4, 4), less than the radius of 1. The hole ends near x 5.5, so
  // block 5 loses a part and block 7 none.
  second->DigObjs({coin});
  // A hole of diameter 2 centred in block (4, 4): that block loses its middle entirely.
  EXPECT_TRUE(trunk->Blocks()[4 + 4 * 10].polygons.empty());
  // Together with the next check this puts the remaining area between 0.25 and 0.9: cut, but not
  // gone.
  EXPECT_NEAR(NetArea(trunk->Blocks()[5 + 4 * 10].polygons), 1 - 0.0, 0.75);
  EXPECT_LT(NetArea(trunk->Blocks()[5 + 4 * 10].polygons), 0.9);
  EXPECT_TRUE(IsExactly(trunk->Blocks()[7 + 4 * 10].polygons, trunk->BlockSquare(7, 4)));
}

TEST(AwakeCircleClipper, FixedCircleAtTheOriginOffersNoBrushOutline) {
  tw::Engine engine;
  auto* c = tw::GameObject::Create("awake")->AddComponent<AwakeCircleClipper>();
  // No frame has run yet, so the circle must be ready as soon as the component is added.
  const auto pts = c->CircleVertices();
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_EQ(pts[0], ClipCoords::ToIntPoint(0, -0.6f));
  EXPECT_NEAR(c->GetBounds().max.x, 0.6f, 1e-6);
  // Radius 0.6 plus half an edge, 0.5, gives a reach of 1.1. A block centred at 1.0 overlaps; one
  // at 1.1 merely touches, which does not count.
  EXPECT_TRUE(c->CheckBlockOverlapping({1.0f, 0}, 1));
  EXPECT_FALSE(c->CheckBlockOverlapping({1.1f, 0}, 1));
  tw::LogCapture log;
  EXPECT_TRUE(c->GetVertices().empty());
  EXPECT_EQ(c->GetMesh(), nullptr);
  EXPECT_TRUE(log.HasPart("not supported"));
}

TEST_F(RuntimeCircleClipperTest, TheTrailDiameterIsTheTemplatesWhenTheLevelBrushIsACopy) {
  CharactersRig rig;
  tw::GameObject* holder = tw::GameObject::Create("templates");
  // The holder is switched off before the component is added, so the template is never active, not
  // even for a moment.
  holder->SetActive(false);  // the template itself never digs
  auto* tmpl = holder->AddComponent<RuntimeCircleClipper>();
  tmpl->diameter = 2.5f;
  auto* copy = GameManager::CopyComponent(tmpl, tw::GameObject::Create("level root"));
  ASSERT_EQ(RuntimeCircleClipper::instance.get(), copy);
  engine.Frame(1.0 / 30);
  target->digs.clear();
  rig.Move({0, 0, 1});
  engine.Frame(1.0 / 30);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(target->digs.empty());
  for (const Dig& d : target->digs) EXPECT_FLOAT_EQ(d.diameter, 2.5f);
  EXPECT_FLOAT_EQ(copy->DefaultDiameter(), 2.5f);
}

TEST_F(RuntimeCircleClipperTest, OverlapTestCoversTheWholeCapsuleNotOnlyItsEnd) {
  auto* brush = MakeBrush();
  brush->diameter = 1;  // r = 0.5
  brush->BuildCapsule({0, 0}, {0, 10});
  struct Case {
    Vector2 centre;
    bool overlaps;
  };
  // Blocks of edge 1 (half 0.5): they share area with the capsule when nearer than 1 to its line.
  const Case cases[] = {
      {{0, 0}, true},
      {{0, 5}, true},
      {{0, 10}, true},  // on the line, start to end
      {{0.99f, 3}, true},
      {{1.01f, 3}, false},
      {{-1.01f, 7}, false},
      {{0, -0.99f}, true},
      {{0, 11.01f}, false},
      // By the end cap: the block's corner 0.3 + 0.3 or 0.4 + 0.4 away from the end (radius 0.5).
      {{0.8f, 10.8f}, true},
      {{0.9f, 10.9f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(brush->CheckBlockOverlapping(c.centre, 1), c.overlaps) << c.centre.x << ", " << c.centre.y;
  const ClipBounds b = brush->GetBounds();
  EXPECT_NEAR(b.min.y, -0.5f, 1e-6);
  EXPECT_NEAR(b.max.y, 10.5f, 1e-6);
}

TEST_F(RuntimeCircleClipperTest, AMoveLongerThanABlockCutsEveryBlockItCrosses) {
  ClipTargetRegistry::Instance().ClearTargets();
  DestructibleTrunk* trunk = MakeTrunk({0, 0, 0});
  CharactersRig rig;
  // Both characters are placed before the brush starts, because it takes its first trail points
  // from where they stand then.
  rig.char1->transform()->SetPosition({4.5f, 0, 1.5f});
  rig.char2->transform()->SetPosition({-20, 0, 1.5f});  // off the trunk
  MakeBrush();
  // One frame hitch: character 1 moves six blocks at once.
  rig.char1->transform()->SetPosition({4.5f, 0, 7.5f});
  engine.Frame(1.0 / 30);
  // The capsule runs from z 1.5 to 7.5 and spans x 3.9 to 5.1, so it crosses column 4 in rows 1 to
  // 7. Its round end stops at 8.1, which leaves row 9 whole, and column 6 starts beyond its side.
  for (int y = 1; y <= 7; ++y) {
    SCOPED_TRACE(y);
    const auto& block = trunk->Blocks()[size_t(4 + y * 10)];
    EXPECT_LT(NetArea(block.polygons), 0.5) << "the capsule of width 1.2 runs through the block";
  }
  EXPECT_TRUE(IsExactly(trunk->Blocks()[4 + 9 * 10].polygons, trunk->BlockSquare(4, 9)));
  EXPECT_TRUE(IsExactly(trunk->Blocks()[6 + 4 * 10].polygons, trunk->BlockSquare(6, 4)));
}

// The level start digs under every coin's box, then under every pad but the arches', each in
// hierarchy order, active objects below the level only: an object once for each such component.
TEST_F(RuntimeCircleClipperTest, StartHolesGoUnderTheCoinsThenThePadsButTheArchesInHierarchyOrder) {
  CharactersRig rig;
  auto* brush = MakeBrush();
  tw::GameObject* root = tw::GameObject::Create("BG_Parent");
  rig.gm->BG_Parent = root;
  float x = 0;
  auto make = [&](const char* name, tw::GameObject* parent) {
    tw::GameObject* go = tw::GameObject::Create(name, parent->transform());
    // Each object gets its own x, in steps of 10 and in creation order, so the centre of a dig
    // tells which object caused it.
    go->transform()->SetPosition({x += 10, 0, 0});
    return go;
  };
  tw::GameObject* padA = make("spring_a", root);  // 10
  padA->AddComponent<Spring_Jump>();
  tw::GameObject* row = make("coin row", root);          // 20: no box
  make("coin_1", row)->AddComponent<tw::BoxCollider>();  // 30
  tw::GameObject* twice = make("coin_2", row);           // 40
  twice->AddComponent<tw::BoxCollider>();
  twice->AddComponent<tw::BoxCollider>();
  make("arch_3", root)->AddComponent<Spring_Jump>();    // 50
  // A box alone is not enough: this one is on neither a coin nor a pad, and 60 is missing from the
  // expected list.
  make("rock", root)->AddComponent<tw::BoxCollider>();  // 60
  tw::GameObject* off = make("coin_off", root);         // 70
  off->AddComponent<tw::BoxCollider>();
  off->SetActive(false);
  // Counts as a coin and as a pad, so 80 appears once in each pass.
  tw::GameObject* both = make("coin_pad", root);  // 80
  both->AddComponent<Spring_Jump>();
  both->AddComponent<tw::BoxCollider>();
  tw::GameObject* gone = make("coin_gone", row);  // 90
  engine.GetWorld().DestroyComponentNow(gone->AddComponent<tw::BoxCollider>());
  make("spring_b", row)->AddComponent<Spring_Jump>();  // 100
  // Moves the row ahead of spring_a, so hierarchy order differs from creation order and 100 is
  // expected before 10.
  row->transform()->SetAsFirstSibling();
  make("spring_a_below", padA)->AddComponent<Spring_Jump>();  // 110: right after its parent
  tw::GameObject* elsewhere = make("elsewhere", root);        // 120
  elsewhere->transform()->SetParent(nullptr);
  make("spring_elsewhere", elsewhere)->AddComponent<Spring_Jump>();  // 130: not in the level
  tw::GameObject* hidden = make("hidden", root);                     // 140
  make("spring_hidden", hidden)->AddComponent<Spring_Jump>();        // 150: below an inactive object
  hidden->SetActive(false);
  engine.GetWorld().DestroyComponentNow(make("spring_gone", root)->AddComponent<Spring_Jump>());  // 160
  tw::GameObject* late = make("spring_late", root);  // 170: switched on after it was made
  late->SetActive(false);
  late->AddComponent<Spring_Jump>();
  late->SetActive(true);
  both->transform()->SetAsLastSibling();
  root->transform()->SetPosition({0, 0, 0});
  root->AddComponent<Spring_Jump>();  // 0: the level root itself comes first

  rig.gm->DigUnderObjects();
  std::vector<int> at;
  // The middle of the bounds less the brush's offset gives back the object's x. Rounding absorbs
  // the slight length of each hole.
  for (const Dig& d : target->digs)
    at.push_back(static_cast<int>(std::lround((d.bounds.min.x + d.bounds.max.x) / 2 - brush->Offset.x)));
  // The coin pass gives 30, 40, 40, 80, with 40 twice for its two boxes. The pad pass starts at
  // the root with 0, then takes 100 in the row, 10 and its child 110, 170, and 80 as the last
  // sibling.
  EXPECT_EQ(at, (std::vector<int>{30, 40, 40, 80, 0, 100, 10, 110, 170, 80}));
}
