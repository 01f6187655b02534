// The small scene behaviours and the debug displays: their timings, what they touch, and the
// frame time label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/base/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "screens/Destroy_Timer.h"
#include "screens/FPSDisplay.h"
#include "screens/FadeObj.h"
#include "screens/FadeText.h"
#include "screens/LookAt_Cam.h"
#include "screens/RandomRotate.h"
#include "screens/Set_Float.h"
#include "screens/ShowSystemInfo.h"
#include "screens/TransformSet.h"

using tw::GameObject;
using tw::Quaternion;
using tw::Vector3;

namespace {

// Runs small components on bare objects and checks what they did to their transform, material,
// text or animator. An engine is made first, then the objects, and time moves only when Frames is
// called. With the default step of 0.1 s, ten frames make a second, so the expected values follow
// from counting frames. Loops over cases build a new Scene each round, which keeps objects and
// clocks apart.
struct Scene {
  tw::Engine engine;
  // Passes dt to the engine as the length of each frame, so n frames cover n times dt seconds.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST(SmallBehaviours, TransformSetPlacesAtOnceOrAfterItsDelay) {
  for (float delay : {0.0f, 0.5f}) {
    Scene s;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* g = GameObject::Create("g", parent->transform());
    g->transform()->SetLocalPosition({1, 1, 1});
    auto* t = g->AddComponent<TransformSet>();
    t->Pos = {0, 2, 3};
    t->delay = delay;
    s.Frames(1);
    EXPECT_EQ(g->transform()->LocalPosition(), delay > 0 ? Vector3(1, 1, 1) : Vector3(0, 2, 3)) << delay;
    // Five frames have run, but the delay counts from the first, so 0.4 s of the 0.5 have passed.
    // The two frames after this reach 0.6 s.
    s.Frames(4);
    EXPECT_EQ(g->transform()->LocalPosition(), delay > 0 ? Vector3(1, 1, 1) : Vector3(0, 2, 3)) << "0.4 s in";
    s.Frames(2);
    EXPECT_EQ(g->transform()->LocalPosition(), Vector3(0, 2, 3)) << delay;
    EXPECT_EQ(g->transform()->Position(), Vector3(10, 2, 3)) << "relative to the parent";
  }
}

TEST(SmallBehaviours, DestroyTimerDeactivatesOnlyTheFirstChildThenDestroys) {
  // With no children there is no first child to switch off, and the object must still be destroyed
  // on time.
  for (int children : {0, 3}) {
    Scene s;
    GameObject* g = GameObject::Create("g");
    std::vector<tw::Handle<GameObject>> kids;
    for (int i = 0; i < children; ++i) kids.emplace_back(GameObject::Create("k", g->transform()));
    g->AddComponent<Destroy_Timer>()->Timer = 0.25f;
    // The handle turns empty once the object is destroyed, so it can be tested where a plain
    // pointer could not.
    const tw::Handle<GameObject> h = g;
    s.Frames(2);
    ASSERT_TRUE(h);
    if (children) {
      // Watch the children's state in the frame the destroy is asked for.
      struct Probe : tw::Component {
        TW_COMPONENT(Probe)
       public:
        std::vector<tw::Handle<GameObject>>* kids = nullptr;
        std::vector<bool> seen;
        void LateUpdate() override {
          // Records the children once, in the first frame that finds the first one inactive.
          // Looking from LateUpdate catches them before the destroy empties the handles.
          if (seen.empty() && kids && (*kids)[0] && !(*kids)[0]->ActiveSelf())
            for (auto& k : *kids) seen.push_back(k->ActiveSelf());
        }
      };
      // A separate object, so the probe does not go down with the one it watches.
      GameObject* watcher = GameObject::Create("watcher");
      auto* p = watcher->AddComponent<Probe>();
      p->kids = &kids;
      s.Frames(2);
      EXPECT_EQ(p->seen, (std::vector<bool>{false, true, true}));
    } else {
      s.Frames(2);
    }
    EXPECT_FALSE(h) << children;
  }
}

TEST(SmallBehaviours, FadeObjWaitsFadesItsOwnMaterialAndTakesItsGroupWithIt) {
  for (bool grouped : {false, true}) {
    Scene s;
    GameObject* group = GameObject::Create("group");
    GameObject* g = GameObject::Create("g", grouped ? group->transform() : nullptr);
    auto shared = tw::Material::Create(tw::ShaderPtr{}, "shared");
    shared->SetColor({1, 0.5f, 0.25f, 1});
    auto* r = g->AddComponent<tw::MeshRenderer>();
    // The renderer starts on the shared material, so a fade written straight to it would show in
    // the alpha checked below.
    r->SetSharedMaterial(shared);
    g->AddComponent<FadeObj>();
    const tw::Handle<GameObject> hg = g, hgroup = group;
    s.Frames(10);  // 1 s: the fade starts
    s.Frames(6);   // 0.6 s into the fade of 1.25 s
    ASSERT_TRUE(hg);
    const tw::Color c = r->material()->color();
    // At 0.6 s alpha should be 0.65 / 1.25 = 0.52. The tolerance of 0.1 covers one frame, which is
    // worth 0.08.
    EXPECT_NEAR(c.a, (1.25f - 0.6f) / 1.25f, 0.1f);
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(shared->color().a, 1) << "others sharing the material keep it";
    // Brings the fade to 1.4 s, past its end at 1.25 s.
    s.Frames(8);
    EXPECT_FALSE(hg);
    EXPECT_EQ(static_cast<bool>(hgroup), !grouped) << "a grouped object takes its group with it";
  }
}

TEST(SmallBehaviours, FadeTextFadesInFromZeroEachTimeItIsEnabled) {
  Scene s;
  GameObject* g = GameObject::Create("label");
  // Kept inactive while the components are added, so that the activation below is the first time
  // the fade is enabled.
  g->SetActive(false);
  auto* text = g->AddComponent<tw::Text>();
  g->AddComponent<FadeText>();
  // Enabling takes a step at once, outside any frame, so the frame time it reads has to be set by
  // hand. Alpha grows by 4 per second: 0.1 s gives 0.4.
  s.engine.GetTime().deltaTime = 0.1f;
  g->SetActive(true);  // the first step: t 0.1
  EXPECT_NEAR(text->color.a, 0.4f, 1e-4f);
  s.Frames(1);
  EXPECT_NEAR(text->color.a, 0.8f, 1e-4f);
  s.Frames(1);
  EXPECT_EQ(text->color.a, 1) << "1.2 clamped";
  s.Frames(3);
  EXPECT_EQ(text->color.a, 1);
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_NEAR(text->color.a, 0.4f, 1e-4f) << "restarted from 0";
}

TEST(SmallBehaviours, SetFloatWritesItsValueWhenItsStateIsEntered) {
  Scene s;
  auto c = tw::AnimatorController::Make("c");
  c->AddParameter("Offset", tw::AnimatorParameterType::Float);
  c->AddState("Still", tw::AnimationClip::Make("Still"));
  // Only the second state carries the behaviour, so Offset must stay 0 until Spin is entered.
  c->AddState("Spin", tw::AnimationClip::Make("Spin")).AddBehaviour<Set_Float>()->Value = 0.25f;
  GameObject* g = GameObject::Create("g");
  auto* a = g->AddComponent<tw::Animator>(tw::AnimatorControllerPtr(c));
  s.Frames(1);
  EXPECT_EQ(a->GetFloat("Offset"), 0);
  a->Play("Spin");
  s.Frames(1);
  EXPECT_EQ(a->GetFloat("Offset"), 0.25f);
}

TEST(SmallBehaviours, RandomRotateWobblesWithinItsRangeAndLookAtCamFacesTheCamera) {
  Scene s;
  GameObject* still = GameObject::Create("still");
  still->AddComponent<RandomRotate>()->range = 0;
  GameObject* wobbly = GameObject::Create("wobbly");
  wobbly->AddComponent<RandomRotate>()->range = 2;
  GameObject* face = GameObject::Create("face");
  face->transform()->SetPosition({0, 0, 10});
  face->AddComponent<LookAt_Cam>();
  s.Frames(1);
  EXPECT_EQ(face->transform()->Rotation(), Quaternion::identity()) << "no main camera: nothing happens";
  GameObject* cam = GameObject::Create("cam");
  // The tag makes this the main camera that the facing object looks for.
  cam->tag = "MainCamera";
  cam->AddComponent<tw::Camera>();
  cam->transform()->SetPosition({0, 10, 0});
  // Taken after the first frame, so the angle below is the change made by a single frame.
  Quaternion before = wobbly->transform()->Rotation();
  s.Frames(1);
  EXPECT_EQ(still->transform()->Rotation(), Quaternion::identity());
  const float turned = Quaternion::Angle(before, wobbly->transform()->Rotation());
  EXPECT_LE(turned, 2.9f);
  EXPECT_GT(turned, 0);
  const Vector3 f = face->transform()->Forward();
  // From (0, 0, 10) to the camera at (0, 10, 0) is (0, 10, -10), which has length 1 as (0, 0.707,
  // -0.707).
  EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(f.z, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(face->transform()->Right().y, 0, 1e-4f) << "world up kept up";
}

TEST(DebugDisplays, TheFrameTimeLabelSmoothsAndSizesItsStrip) {
  EXPECT_EQ(FPSDisplay::StripHeight(1080), 21);
  // Both heights fit a fiftieth of the screen, cut down to a whole number: 19.2 becomes 19 and
  // 21.6 becomes 21.
  EXPECT_EQ(FPSDisplay::StripHeight(960), 19);
  EXPECT_EQ(FPSDisplay::LabelText(0.002f), "2.0 ms (500 fps)");
  EXPECT_EQ(FPSDisplay::LabelText(1.0f / 60), "16.7 ms (60 fps)");
  // A frame time of zero must give 0 fps and not a division by zero.
  EXPECT_EQ(FPSDisplay::LabelText(0), "0.0 ms (0 fps)");
  Scene s;
  GameObject* g = GameObject::Create("fps");
  auto* fps = g->AddComponent<FPSDisplay>();
  s.engine.GetTime().timeScale = 0;  // the label follows real time, not game time
  s.Frames(1, 0.02f);
  // Smoothing starts from 0 and moves a tenth of the way each frame: 0.02 * 0.1 = 0.002.
  EXPECT_NEAR(fps->SmoothedFrameTime(), 0.002f, 1e-6f);
  // After 200 such steps the share left from the start is 0.9 to the power 200, far too small to
  // show in the label.
  s.Frames(200, 1.0f / 60);
  EXPECT_EQ(FPSDisplay::LabelText(fps->SmoothedFrameTime()), "16.7 ms (60 fps)");
}

TEST(DebugDisplays, SystemInfoWritesTheGraphicsInterfaceAndTheSystemOnce) {
  Scene s;
  tw::SystemInfo::SetGraphicsDeviceVersion("OpenGL 3.3 test");
  GameObject* g = GameObject::Create("info");
  auto* label = g->AddComponent<tw::Text>();
  g->AddComponent<ShowSystemInfo>();
  s.Frames(1);
  EXPECT_EQ(label->text, "OpenGL 3.3 test-" + tw::SystemInfo::OperatingSystem());
  EXPECT_FALSE(tw::SystemInfo::OperatingSystem().empty());
  // Overwrites the label to show that a later frame does not write it again.
  label->text = "x";
  s.Frames(1);
  EXPECT_EQ(label->text, "x");
  // The version is held outside the scene, so it is set back for whatever test runs next.
  tw::SystemInfo::SetGraphicsDeviceVersion("None");
}

}  // namespace
