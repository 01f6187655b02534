// The shipped scene's pads and arches carry their behaviour, and a scripted run over a short
// level weaves, jumps a gap on a slope pad and lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "core/Spring_Jump.h"
#include "game/GameScene.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace {

struct ShippedScene {
  tw::test::RunEnvironment env;  // the scene's saved progress and services are not the player's
  tw::Engine engine;
  tw::InputSystem input;
  GameManager* gm = nullptr;

  explicit ShippedScene(const std::string& layout) {
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions options;
    options.level = 1;
    options.layoutText = layout;
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
    gm = GameManager::instance.get();
    gm->SaveLoad = false;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
  void Touch(bool down) {
    tw::InputEvent e;
    e.kind = down ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
    e.position = {270, 480};
    tw::Input::Queue(e);
  }
};

/// The pad object of a template: the template itself or its first child.
Spring_Jump* PadOf(tw::GameObject* tmpl) {
  if (auto* sj = tmpl->GetComponent<Spring_Jump>()) return sj;
  return tmpl->transform()->ChildCount() > 0 ? tmpl->transform()->GetChild(0)->gameObject()->GetComponent<Spring_Jump>()
                                             : nullptr;
}

}  // namespace

TEST(ShippedMotion, EveryPadAndArchTemplateCarriesItsBehaviour) {
  ShippedScene s("L#r1/r1f");
  GameManager& gm = *s.gm;

  ASSERT_FALSE(gm.pTrampolines.empty());
  for (const auto& t : gm.pTrampolines) {
    const auto pads = t->GetComponentsInChildren<Spring_Jump>(true);
    ASSERT_GE(pads.size(), 2u) << t->name << ": trampolines come in rows";
    for (Spring_Jump* pad : pads) {
      EXPECT_NE(pad->name().find("tramp"), std::string::npos);
      auto* animator = pad->gameObject()->GetComponent<tw::Animator>();
      ASSERT_NE(animator, nullptr);
      EXPECT_TRUE(animator->HasState(0, "wave"));
      EXPECT_FLOAT_EQ(pad->transform()->Position().z, pads[0]->transform()->Position().z) << "one row";
    }
  }
  for (const auto& slope : gm.pSlopeJump) {
    Spring_Jump* pad = PadOf(slope.get());
    ASSERT_NE(pad, nullptr) << slope->name;
    EXPECT_NE(pad->name().find("spring"), std::string::npos);
  }
  ASSERT_FALSE(gm.pFinish.empty());
  ASSERT_NE(PadOf(gm.pFinish[0].get()), nullptr);

  ASSERT_EQ(gm.pArch.size(), 2u);
  ASSERT_TRUE(gm.Arch_Def && gm.Arch_Pass);
  for (const auto& a : gm.pArch) {
    Spring_Jump* arch = PadOf(a.get());
    ASSERT_NE(arch, nullptr) << a->name;
    EXPECT_TRUE(arch->ArchPoint);
    EXPECT_GT(arch->ArchFx.Length(), 0);
    auto* renderer = arch->gameObject()->GetComponent<tw::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterials().size(), 2u) << "glow and frame";
    EXPECT_GE(arch->transform()->ChildCount(), 1) << "the pass effect";
    auto* animator = arch->gameObject()->GetComponent<tw::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasState(0, "bounce"));

    // The bounce keeps the arch's own size.
    const tw::Vector3 size = arch->transform()->LocalScale();
    animator->Play("bounce");
    float biggest = 0;
    for (int i = 0; i < 20; ++i) {
      animator->Advance(0.03f);
      biggest = std::max(biggest, arch->transform()->LocalScale().x);
    }
    EXPECT_GT(biggest, size.x * 1.05f) << a->name;
    EXPECT_LT(biggest, size.x * 1.2f) << a->name;
  }
}

TEST(ShippedMotion, AHeldRunWeavesJumpsAGapOnASlopePadAndLands) {
  ShippedScene s("L#r1/r1/r1;s1/g1/r1/r1/r1/r1f");
  GameManager& gm = *s.gm;
  tw::LogCapture log;
  s.Touch(true);
  float lo = 0, hi = 0, peak = 0;
  int jumps = 0;
  for (int f = 0; f < 300 && gm.PlayerZ() < 55; ++f) {
    s.Frames(1);
    if (gm.PlayerZ() > 5 && gm.Jump == 0) {
      lo = std::min(lo, gm.Char1M->transform()->LocalPosition().x);
      hi = std::max(hi, gm.Char1M->transform()->LocalPosition().x);
    }
    peak = std::max(peak, gm.jumpBody->transform()->LocalPosition().y);
    if (gm.Jump == 2 && jumps == 0) jumps = 1;
  }
  EXPECT_EQ(gm.IntroAnim, 10);
  EXPECT_EQ(gm.Moving, 2);
  EXPECT_EQ(gm.GameOver, 0) << "no fall: the jump cleared the gap";
  EXPECT_GE(gm.PlayerZ(), 55);
  EXPECT_EQ(jumps, 1);
  EXPECT_TRUE(log.Has("jumpDist: 11 -start 20 -end 31"));
  EXPECT_GT(peak, 5);
  EXPECT_EQ(gm.Jump, 0) << "landed and settled";
  EXPECT_NEAR(hi, 5, 0.8f);
  EXPECT_NEAR(lo, -5, 0.8f);

  // Released: out to the rest places.
  s.Touch(false);
  s.Frames(45);
  EXPECT_NEAR(std::fabs(gm.Char1M->transform()->LocalPosition().x), 7, 0.2f);
  EXPECT_NEAR(gm.Char2M->transform()->LocalPosition().x, -gm.Char1M->transform()->LocalPosition().x, 1e-3f);
}

TEST(ShippedMotion, AReleaseAfterAHoldTiesAKnotAndATapDoesNot) {
  // A level past the tutorial, so that only the weave reads the touch. From the rest places, a
  // hold of more than a fifth of a second that ends within the first loop ties a knot: the
  // weave swings on with the touch up before the pair moves out. A tap ties none.
  struct Case {
    int holdFrames;
    bool knot;
    int minKnotFrames;  // frames the weave goes on by itself
  };
  for (const Case& c : {Case{3, false, 0}, Case{8, true, 10}, Case{12, true, 8}, Case{20, true, 3}}) {
    SCOPED_TRACE(c.holdFrames);
    ShippedScene s("L#r1/r1/r1/r1/r1/r1/r1/r1/r1/r1f");
    GameManager& gm = *s.gm;
    gm.Level = 3;
    s.Touch(true);
    s.Frames(90);  // intro and weave
    s.Touch(false);
    s.Frames(40);  // out at the rest places
    ASSERT_EQ(gm.OndulateStep, -2);
    s.Touch(true);
    s.Frames(c.holdFrames);
    s.Touch(false);
    bool tied = false;
    int knotFrames = 0;
    float leadMoved = 0;
    float last = gm.Char1M->transform()->LocalPosition().x;
    for (int f = 0; f < 40; ++f) {
      s.Frames(1);
      tied = tied || gm.knotDone == 1;
      const float x = gm.Char1M->transform()->LocalPosition().x;
      if (gm.btnPress == 1) {
        ++knotFrames;
        leadMoved += std::fabs(x - last);
      }
      last = x;
    }
    ASSERT_EQ(gm.GameOver, 0);
    EXPECT_EQ(tied, c.knot);
    EXPECT_GE(knotFrames, c.minKnotFrames);
    if (c.knot) {
      EXPECT_GT(leadMoved, 1) << "the weave swings on by itself";
      EXPECT_EQ(gm.btnPress, 5) << "and then ends";
    }
    EXPECT_NEAR(std::fabs(gm.Char1M->transform()->LocalPosition().x), 7, 0.3f) << "out at a rest place";
  }
}

TEST(ShippedMotion, APairThatFallsIntoAPitIsSeenToFall) {
  // Road 2 has a pit in its middle; the weave crosses it.
  ShippedScene s("L#r1/r1/r1-2/r2/r2/r2/r2/r2/r2/r2/r2-1/r1f");
  GameManager& gm = *s.gm;
  gm.Level = 3;
  s.Touch(true);
  int f = 0;
  for (; f < 400 && gm.GameOver == 0; ++f) s.Frames(1);
  ASSERT_TRUE(gm.GameOver == 2 || gm.GameOver == 20) << "the lead fell into the pit";
  EXPECT_EQ(gm.hpLeft, -2) << "a fall (a last hit leaves -1)";
  const float roadY = gm.restY;
  EXPECT_GT(gm.PlayerZ(), 10) << "where the pit opens";
  s.Frames(30);  // a second after the fall
  const float y = gm.jumpBody->transform()->Position().y;
  EXPECT_LT(y, roadY - 3) << "the pair drops into the pit instead of resting on its sides";
}
