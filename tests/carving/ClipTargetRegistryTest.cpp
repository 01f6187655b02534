#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carving/ClipTargetRegistry.h"
#include "carving/IClip.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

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
  std::vector<ClipBounds> asked;  ///< the bounds OutOfReach was asked about
  bool OutOfReach(const ClipBounds& b) override {
    asked.push_back(b);
    return outOfReach;
  }
  void ExecuteClip(IClip& clip, ClipMode mode) override {
    g_calls.push_back({label, &clip, mode, false});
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

}  // namespace
