#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "carving/ClipTargetRegistry.h"
#include "carving/IClip.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

struct Call {
  std::string who;
  IClip* clip;
  ClipMode mode;
  bool forced;
};
std::vector<Call> g_calls;

class FakeBrush final : public IClip {
 public:
  ClipBounds bounds{{1, 2}, {3, 4}};
  ClipBounds GetBounds() override { return bounds; }
  std::vector<IntPoint> GetVertices() override { return {}; }
  tw::MeshPtr GetMesh() override { return nullptr; }
  bool CheckBlockOverlapping(tw::Vector2, float) override { return true; }
};

class FakeTarget final : public tw::Component, public IClipTarget {
  TW_COMPONENT(FakeTarget)
 public:
  std::string label;
  bool registerAnotherOnClip = false;
  bool outOfReach = false;
  /// With a size, the target has a rectangle: from its position's x/z that far on (a negative
  /// size reaches the other way), and a brush off it is out of reach.
  bool boxed = false;
  tw::Vector2 size;
  tw::Transform* moveOnClip = nullptr;  ///< placed at moveTo when this target is clipped
  tw::Vector3 moveTo;
  std::vector<ClipBounds> asked;  ///< the bounds OutOfReach was asked about
  ClipBounds Box() const {
    const tw::Vector3 p = transform()->Position();
    return {{std::min(p.x, p.x + size.x), std::min(p.z, p.z + size.y)},
            {std::max(p.x, p.x + size.x), std::max(p.z, p.z + size.y)}};
  }
  bool OutOfReach(const ClipBounds& b) override {
    asked.push_back(b);
    if (!boxed) return outOfReach;
    const ClipBounds r = Box();
    return b.max.x < r.min.x || b.min.x > r.max.x || b.max.y < r.min.y || b.min.y > r.max.y;
  }
  bool ReachBounds(ClipBounds& reach) override {
    if (boxed) reach = Box();
    return boxed;
  }
  void ExecuteClip(IClip& clip, ClipMode mode) override {
    g_calls.push_back({label, &clip, mode, false});
    if (moveOnClip) moveOnClip->SetPosition(moveTo);
    if (registerAnotherOnClip) {
      registerAnotherOnClip = false;
      auto* late = gameObject()->AddComponent<FakeTarget>();
      late->label = label + "-late";
      ClipTargetRegistry::Instance().RegisterTarget(late);
    }
  }
  void ExecuteClip_Force(IClip& clip, ClipMode mode) override { g_calls.push_back({label, &clip, mode, true}); }
};

class ClipTargetRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClipTargetRegistry::Instance().ClearTargets();
    g_calls.clear();
  }
  void TearDown() override { ClipTargetRegistry::Instance().ClearTargets(); }
  FakeTarget* MakeTarget(const std::string& label) {
    auto* go = tw::GameObject::Create(label);
    auto* t = go->AddComponent<FakeTarget>();
    t->label = label;
    return t;
  }
  /// A target with a rectangle from world (x, 0, z), `w` by `l`.
  FakeTarget* MakeBoxed(const std::string& label, float x, float z, float w, float l) {
    FakeTarget* t = MakeTarget(label);
    t->transform()->SetPosition({x, 0, z});
    t->boxed = true;
    t->size = {w, l};
    return t;
  }
  /// The labels a dig with `bounds` clips, in order.
  std::vector<std::string> Dig(ClipBounds bounds) {
    g_calls.clear();
    brush.bounds = bounds;
    ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);
    std::vector<std::string> who;
    for (const Call& c : g_calls) who.push_back(c.who);
    return who;
  }
  tw::Engine engine;
  FakeBrush brush;
};

TEST_F(ClipTargetRegistryTest, InstanceIsOneObjectAcrossClears) {
  ClipTargetRegistry* first = &ClipTargetRegistry::Instance();
  ClipTargetRegistry::Instance().ClearTargets();
  EXPECT_EQ(first, &ClipTargetRegistry::Instance());
}

TEST_F(ClipTargetRegistryTest, AppliesInRegistrationOrderWithTheSameBrushAndMode) {
  auto& reg = ClipTargetRegistry::Instance();
  reg.ApplyClip(brush, ClipMode::Sub);  // empty registry: nothing happens
  EXPECT_TRUE(g_calls.empty());

  FakeTarget* a = MakeTarget("a");
  FakeTarget* b = MakeTarget("b");
  reg.RegisterTarget(a);
  reg.RegisterTarget(b);
  reg.RegisterTarget(a);  // enabled twice: clipped twice
  reg.ApplyClip(brush, ClipMode::Sub);
  reg.ApplyClipForce(brush, ClipMode::Add);

  ASSERT_EQ(g_calls.size(), 6u);
  const char* order[] = {"a", "b", "a", "a", "b", "a"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(g_calls[i].who, order[i]);
    EXPECT_EQ(g_calls[i].clip, &brush);
    EXPECT_EQ(g_calls[i].forced, i >= 3);
    EXPECT_EQ(g_calls[i].mode, i >= 3 ? ClipMode::Add : ClipMode::Sub);
  }
}

TEST_F(ClipTargetRegistryTest, ATargetOutOfTheBrushsReachIsPassedBy) {
  auto& reg = ClipTargetRegistry::Instance();
  FakeTarget* a = MakeTarget("a");
  FakeTarget* far = MakeTarget("far");
  FakeTarget* b = MakeTarget("b");
  far->outOfReach = true;
  for (FakeTarget* t : {a, far, b}) reg.RegisterTarget(t);
  reg.ApplyClip(brush, ClipMode::Sub);
  reg.ApplyClipForce(brush, ClipMode::Sub);
  ASSERT_EQ(g_calls.size(), 4u);
  EXPECT_EQ(g_calls[0].who, "a");
  EXPECT_EQ(g_calls[1].who, "b");
  ASSERT_EQ(far->asked.size(), 2u);
  EXPECT_EQ(far->asked[0].min, brush.bounds.min) << "asked with the brush's bounds";
  EXPECT_EQ(far->asked[0].max, brush.bounds.max);
}

TEST_F(ClipTargetRegistryTest, ATargetAddedDuringTheDispatchIsReachedInTheSamePass) {
  FakeTarget* a = MakeTarget("a");
  a->registerAnotherOnClip = true;
  ClipTargetRegistry::Instance().RegisterTarget(a);
  ClipTargetRegistry::Instance().ApplyClip(brush, ClipMode::Sub);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1].who, "a-late");
}

TEST_F(ClipTargetRegistryTest, ClearedOrDestroyedTargetsAreNeverCalled) {
  auto& reg = ClipTargetRegistry::Instance();
  FakeTarget* a = MakeTarget("a");
  FakeTarget* b = MakeTarget("b");
  reg.RegisterTarget(a);
  reg.RegisterTarget(b);
  tw::DestroyImmediate(a->gameObject());
  reg.ApplyClip(brush, ClipMode::Sub);
  reg.ApplyClipForce(brush, ClipMode::Sub);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].who, "b");
  EXPECT_EQ(g_calls[1].who, "b");

  reg.ClearTargets();
  g_calls.clear();
  reg.ApplyClip(brush, ClipMode::Sub);
  EXPECT_TRUE(g_calls.empty());
  reg.RegisterTarget(b);
  reg.ApplyClip(brush, ClipMode::Sub);
  EXPECT_EQ(g_calls.size(), 1u);
}

// Every target every dig would reach by asking each one in turn is reached, in the same order,
// and no other: around, on and just off the edges of rectangles side by side, overlapping,
// reaching the other way and spanning the whole level, among targets without a rectangle, a
// destroyed one and one registered twice.
TEST_F(ClipTargetRegistryTest, ADigReachesWhatAskingEveryTargetReachesInTheSameOrder) {
  auto& reg = ClipTargetRegistry::Instance();
  std::vector<FakeTarget*> all;
  for (int row = 0; row < 12; ++row)
    for (int lane = 0; lane < 2; ++lane)
      all.push_back(MakeBoxed("t" + std::to_string(row) + "-" + std::to_string(lane), lane ? 0.5f : -3.0f, 10.0f * row,
                              2.5f, 10));
  all.push_back(MakeBoxed("long", -1, -5, 1, 200));
  all.push_back(MakeBoxed("backwards", 4, 62, -2, -7));
  all.push_back(MakeBoxed("dot", 7, 33, 0, 0));
  all.push_back(MakeTarget("plain"));
  FakeTarget* gone = MakeBoxed("gone", 0, 40, 1, 1);
  all.push_back(gone);
  all.insert(all.begin() + 5, all[20]);  // registered twice
  for (FakeTarget* t : all) reg.RegisterTarget(t);
  tw::DestroyImmediate(gone->gameObject());
  all.pop_back();

  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float justBelow40 = std::nextafter(40.0f, 0.0f), justAbove50 = std::nextafter(50.0f, 100.0f);
  const std::vector<ClipBounds> cases = {
      {{-2, 41}, {-1.5f, 42}},                    // inside one
      {{-0.6f, 20}, {0.6f, 20}},                  // a line on the edge between two rows, between lanes
      {{-5, justBelow40 - 1}, {5, justBelow40}},  // just short of a row's low edge
      {{-5, 40}, {5, 40}},                        // on it
      {{-5, 50}, {5, justAbove50}},               // on a high edge
      {{3, 90}, {3.1f, 95}},                      // on the right lane's right edge
      {{-0.5f, 5}, {0.5f, 6}},                    // between the lanes, on the long one
      {{2.5f, 56}, {3, 57}},                      // in the one reaching backwards
      {{7, 33}, {7, 33}},                         // the dot, a point on a point
      {{-100, -100}, {100, 300}},                 // everything
      {{-100, 500}, {100, 600}},                  // beyond the level
      {{10, 20}, {0, 10}},                        // turned inside out
      {{-inf, 30}, {inf, 31}},                    // without end
      {{nan, 30}, {1, 31}},                       // not a number
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    std::vector<std::string> askingEach;
    for (FakeTarget* t : all)
      if (!t->OutOfReach(cases[c])) askingEach.push_back(t->label);
    EXPECT_EQ(Dig(cases[c]), askingEach) << "case " << c;
    EXPECT_EQ(Dig(cases[c]), askingEach) << "case " << c << ", again";
  }
}

// Between digs and within one, a target placed, added or changed in reach is found where it
// now is, as if every target were asked.
TEST_F(ClipTargetRegistryTest, ATargetPlacedAddedOrChangedIsReachedWhereItNowIs) {
  auto& reg = ClipTargetRegistry::Instance();
  FakeTarget* a = MakeBoxed("a", 0, 0, 1, 1);
  FakeTarget* b = MakeBoxed("b", 0, 10, 1, 1);
  FakeTarget* c = MakeBoxed("c", 0, 20, 1, 1);
  for (FakeTarget* t : {a, b, c}) reg.RegisterTarget(t);
  const ClipBounds atTen{{0.2f, 10.2f}, {0.4f, 10.4f}}, atTwenty{{0.2f, 20.2f}, {0.4f, 20.4f}};
  EXPECT_EQ(Dig(atTen), std::vector<std::string>{"b"});

  c->transform()->SetPosition({0, 0, 10});
  EXPECT_EQ(Dig(atTen), (std::vector<std::string>{"b", "c"})) << "moved onto the brush";
  c->transform()->SetPosition({0, 0, 20});

  FakeTarget* holder = MakeTarget("holder");  // a parent moved carries its child along
  a->transform()->SetParent(holder->transform());
  holder->transform()->SetPosition({0, 0, 20});
  EXPECT_EQ(Dig(atTwenty), (std::vector<std::string>{"a", "c"}));

  FakeTarget* d = MakeBoxed("d", 0, 20, 1, 1);
  reg.RegisterTarget(d);
  EXPECT_EQ(Dig(atTwenty), (std::vector<std::string>{"a", "c", "d"})) << "registered since";

  b->size = {1, 15};  // reaches the brush now without being placed anew
  reg.ReachChanged();
  EXPECT_EQ(Dig(atTwenty), (std::vector<std::string>{"a", "b", "c", "d"}));

  a->moveOnClip = d->transform();  // clipping a moves d away, before d's turn
  a->moveTo = {50, 0, 50};
  EXPECT_EQ(Dig(atTwenty), (std::vector<std::string>{"a", "b", "c"}));
  a->moveOnClip = c->transform();  // and back, once b (which is not at the brush) was passed
  a->moveTo = {0, 0, 20};
  d->transform()->SetPosition({0, 0, 20});
  c->transform()->SetPosition({50, 0, 50});
  b->size = {1, 1};
  reg.ReachChanged();
  EXPECT_EQ(Dig(atTwenty), (std::vector<std::string>{"a", "c", "d"}));
}

}  // namespace
