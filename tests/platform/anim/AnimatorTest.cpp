/*
 * Moves an Animator forward in chosen time steps and checks what it did to the object, its state
 * info, its callbacks and its events. The fixture supplies an engine, one object and an empty
 * controller; a test first adds states to the controller and then calls Use, which puts the
 * Animator on the object. Many clips write only the local x position, so the number read back by
 * X() shows which states took part and with what weight. Most steps go through Advance directly,
 * while the test with a child object lets engine frames do it.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace tw {
namespace {

// The empty path means the animated object itself. The value never changes, but the length still
// matters, because fades and exit times are measured in parts of it.
AnimationClipPtr HoldX(const char* name, float x, float length = 1) {
  auto c = AnimationClip::Make(name);
  c->Curve("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, length, x));
  return c;
}

AnimationClipPtr MoveX(const char* name, float from, float to, float length = 1, bool loop = false) {
  auto c = AnimationClip::Make(name, loop);
  c->LocalPosition("", {{0, {from, 0, 0}}, {length, {to, 0, 0}}});
  return c;
}

// Writes every state callback into a shared log.
class Recorder final : public StateMachineBehaviour {
  TW_STATE_BEHAVIOUR(Recorder)

 public:
  // The animator runs copies of the behaviour, and the copies share this pointer, so they all
  // write to one list, which the test must keep alive.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { log_->push_back("enter " + i.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { log_->push_back("update " + i.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override { log_->push_back("exit " + i.name); }

 private:
  std::vector<std::string>* log_;
};

// Sets a float parameter on entering its state.
class SetOnEnter final : public StateMachineBehaviour {
  TW_STATE_BEHAVIOUR(SetOnEnter)

 public:
  std::string Name = "Offset";
  float Value = 0;
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetFloat(Name, Value); }
};

class Receiver final : public Component {
  TW_COMPONENT(Receiver)

 public:
  int pings = 0;
  void Ping() { ++pings; }
  // Animation events call by name, so Ping can be reached only because it is registered here.
  void DeclareMethods(MethodList& m) override { m.Add("Ping", &Receiver::Ping, this); }
};

// Members are built in this order: the engine exists before the object is created, and `anim`
// stays null until Use.
struct AnimatorFixture : ::testing::Test {
  Engine engine;
  GameObject* go = GameObject::Create("animated");
  std::shared_ptr<AnimatorController> ctrl = AnimatorController::Make("test");
  Animator* anim = nullptr;
  void Use() { anim = go->AddComponent<Animator>(ctrl); }
  float X() const { return go->transform()->LocalPosition().x; }
};

TEST_F(AnimatorFixture, PlaySwitchesStatesAndRestoresUndrivenProperties) {
  go->transform()->SetLocalPosition({3, 0, 0});
  ctrl->AddState("Idle", nullptr);
  ctrl->AddState("Move", MoveX("move", 0, 10));
  Use();
  anim->Advance(0.1f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle") << "the first state is the default";
  EXPECT_FLOAT_EQ(X(), 3);

  anim->Play("Move");
  anim->Advance(0.5f);
  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Move"));
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(info.length, 1);
  EXPECT_NEAR(X(), 5, 1e-4f);
  // The normalised time keeps counting past the end, 0.5 + 2 = 2.5, while the position stays at
  // the clip's last value.
  anim->Advance(2);
  EXPECT_NEAR(X(), 10, 1e-4f) << "a clip that does not loop holds its end";
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4f);

  anim->Play("Idle");
  // Idle has no clip and so drives nothing, which is why the 3 set before the first step comes
  // back.
  anim->Advance(0.1f);
  EXPECT_FLOAT_EQ(X(), 3) << "back to the value from before the animator ran";

  LogCapture log;
  anim->Play("Missing");
  EXPECT_TRUE(log.HasPart("no state Missing"));
  // Asking for an unknown state is logged and leaves the current one playing.
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimatorFixture, CrossFadeBlendsOverTheSourceStatesLength) {
  ctrl->AddState("A", HoldX("a", 2, 2));
  ctrl->AddState("B", HoldX("b", 6));
  Use();
  anim->Play("A");
  anim->Advance(0.1f);
  EXPECT_FLOAT_EQ(X(), 2);
  anim->CrossFade("B", 0.25f);  // a quarter of A's 2 s
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "B");
  // The fade lasts 0.25 x 2 = 0.5 seconds. Halfway through, the position is the mean of 2 and 6,
  // and A remains the current state until the fade is complete.
  anim->Advance(0.25f);
  EXPECT_NEAR(X(), 4, 1e-4f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "A");
  anim->Advance(0.25f);
  EXPECT_NEAR(X(), 6, 1e-4f);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "B");
}

TEST_F(AnimatorFixture, LayersOverrideByWeight) {
  ctrl->AddState("Base", HoldX("base", 2));
  ctrl->AddLayer("Blink", 0.5f);
  // The last argument puts the state on layer 1, above the base layer.
  ctrl->AddState("Up", HoldX("up", 10), 1);
  Use();
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
  anim->Advance(0.1f);
  // The upper layer is mixed in by its weight: 2 + (10 - 2) x 0.5 = 6. Weight 0 leaves the base
  // value and weight 1 replaces it.
  EXPECT_NEAR(X(), 6, 1e-4f);
  anim->SetLayerWeight(1, 0);
  anim->Advance(0.1f);
  EXPECT_NEAR(X(), 2, 1e-4f);
  anim->SetLayerWeight(1, 1);
  anim->Advance(0.1f);
  EXPECT_NEAR(X(), 10, 1e-4f);
  EXPECT_EQ(anim->GetLayerIndex("Blink"), 1);
}

TEST_F(AnimatorFixture, BehavioursSeeEnterUpdateAndExitInOrder) {
  std::vector<std::string> log;
  ctrl->AddState("A", HoldX("a", 1)).AddBehaviour<Recorder>(&log);
  ctrl->AddState("B", HoldX("b", 2)).AddBehaviour<Recorder>(&log);
  Use();
  anim->Advance(0.1f);
  anim->CrossFade("B", 0.5f);
  anim->Advance(0.25f);
  anim->Advance(0.3f);
  anim->Advance(0.1f);
  // The fade takes half of A's 1 second. The step of 0.25 lies inside it, so B is entered and both
  // states update. The step of 0.3 passes its end, so A gets its exit and no further update, and
  // from then on B updates alone.
  std::vector<std::string> want{"enter A",  "update A", "enter B",  "update A",
                                "update B", "exit A",   "update B", "update B"};
  EXPECT_EQ(log, want);
}

TEST_F(AnimatorFixture, EachAnimatorPlaysItsOwnBehaviourCopies) {
  auto* set = ctrl->AddState("Idle", nullptr).AddBehaviour<SetOnEnter>();
  set->Value = 0.75f;
  ctrl->AddParameter("Offset", AnimatorParameterType::Float);
  Use();
  set->Value = 9;  // the controller's behaviour is a template; the animator has its copy
  anim->Advance(0.1f);
  EXPECT_FLOAT_EQ(anim->GetFloat("Offset"), 9) << "copies are made when the animator first runs";
  GameObject* copy = Instantiate(go);
  auto* other = copy->GetComponent<Animator>();
  set->Value = 1;
  // The second animator takes its copy on this first step, when the template holds 1. The first
  // one made its copy earlier and keeps 9.
  other->Advance(0.1f);
  EXPECT_FLOAT_EQ(other->GetFloat("Offset"), 1);
  EXPECT_FLOAT_EQ(anim->GetFloat("Offset"), 9);
}

TEST_F(AnimatorFixture, TransitionsByExitTimeAndTrigger) {
  ctrl->AddParameter("Hit", AnimatorParameterType::Trigger);
  ctrl->AddState("Bounce", HoldX("bounce", 1));
  ctrl->AddState("Idle", HoldX("idle", 2));
  ctrl->AddState("Collect", HoldX("collect", 3));
  ctrl->AddTransition("Bounce", "Idle").ExitTime(1);
  ctrl->AddAnyStateTransition("Collect").When(ConditionMode::If, "Hit");
  Use();
  anim->Advance(0.6f);
  // This step begins at 0.6, before the exit time, and ends at 1.2. Only the next step begins past
  // 1 and takes the transition.
  anim->Advance(0.6f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Bounce") << "the exit time is checked before moving on";
  anim->Advance(0.1f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
  anim->SetTrigger("Hit");
  anim->Advance(0.1f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Collect");
  EXPECT_NEAR(X(), 3, 1e-4f);
  anim->Advance(0.1f);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Collect") << "the trigger was used up";
}

TEST_F(AnimatorFixture, EventsCallOperationsWhenPlaybackPassesThem) {
  auto* rx = go->AddComponent<Receiver>();
  auto clip = AnimationClip::Make("spin", true);
  clip->Curve("", AnimatedProperty::RotationY, AnimationCurve::Linear(0, 0, 1, 360)).Event(0.5f, "Ping");
  auto once = AnimationClip::Make("start");
  once->Curve("", AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 1, 2)).Event(0, "Ping").Event(0.2f, "Nobody");
  ctrl->AddState("Spin", clip);
  ctrl->AddState("Start", once);
  Use();
  anim->Advance(0.4f);
  EXPECT_EQ(rx->pings, 0);
  // Events fire when playback crosses their time. The running times are 0.4, 0.6, 1.6 and 3.6; the
  // event falls at 0.5, 1.5, 2.5 and 3.5, so the counts are 0, 1, 2 and 4, with two events inside
  // the last step of 2 seconds.
  anim->Advance(0.2f);
  EXPECT_EQ(rx->pings, 1);
  anim->Advance(1.0f);
  EXPECT_EQ(rx->pings, 2) << "a looping clip fires every cycle";
  anim->Advance(2.0f);
  EXPECT_EQ(rx->pings, 4);
  LogCapture log;
  anim->Play("Start");
  anim->Advance(0.3f);
  EXPECT_EQ(rx->pings, 5) << "an event at 0 fires as the state starts";
  // The event at 0.2 also lies within this step, but no component offers an operation of that
  // name, so it is logged instead.
  EXPECT_TRUE(log.HasPart("Animation event Nobody of start on animated has no receiver"));
}

TEST_F(AnimatorFixture, DrivesChildrenGraphicsAndFollowsTheEnabledFlag) {
  GameObject* child = GameObject::Create("Mesh", go->transform());
  auto* img = child->AddComponent<Image>();
  auto clip = AnimationClip::Make("fade");
  // The path names the child, so both curves act on it and not on the object that holds the
  // animator.
  clip->Colour("Mesh", {{0, {1, 0, 0, 1}}, {1, {1, 0, 0, 0}}}).LocalScale("Mesh", {{0, {1, 1, 1}}, {1, {3, 3, 3}}});
  ctrl->AddState("Fade", clip);
  Use();
  engine.Frame(0.25);
  engine.Frame(0.25);
  // Two frames of 0.25 bring the clip to its middle: alpha 0.5 and scale 1 + 2 x 0.5 = 2. The
  // tolerances leave room for small differences in frame timing.
  EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(child->transform()->LocalScale().x, 2, 0.1f);
  anim->SetEnabled(false);
  float a = img->color.a;
  engine.Frame(0.2);
  EXPECT_FLOAT_EQ(img->color.a, a) << "a disabled animator moves nothing";
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(AnimatorFixture, DrivesTheRenderersOwnMaterial) {
  auto shared = Material::Create("Trailweave/Lit", "shell");
  shared->SetColor({1, 1, 1, 1});
  shared->SetFloat("_Glossiness", 0.2f);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
  auto clip = AnimationClip::Make("blink");
  clip->Colour("", {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}).Float("", "_Glossiness", AnimationCurve::Linear(0, 0, 1, 1));
  ctrl->AddState("Blink", clip);
  Use();
  anim->Advance(0.25f);
  MeshRenderer* r = go->GetComponent<MeshRenderer>();
  // The animator writes to the renderer's own material, not to the shared one. After a quarter of
  // the clip alpha has gone from 1 to 0.75 and the glossiness from 0 to 0.25.
  EXPECT_NEAR(r->material()->color().a, 0.75f, 1e-4f);
  EXPECT_NEAR(r->material()->GetFloat("_Glossiness"), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(shared->color().a, 1) << "objects sharing the material stay as they are";
  EXPECT_FLOAT_EQ(shared->GetFloat("_Glossiness"), 0.2f);
}

}  // namespace
}  // namespace tw
