// The forward probes: hits that crack or break the shells, pickups and the finish met ahead,
// falls that end the run with the shells whole, hits in the air that break them, the shield
// after a hit, and the landing splashes.
#include <gtest/gtest.h>

#include <string>

#include "MotionRig.h"
#include "platform/base/Log.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "screens/FadeObj.h"

using tw::GameObject;
using tw::Vector3;

namespace {

// Places one or more colliders ahead of the player, runs a single fixed step of the obstacle
// check, a jump or a landing splash, and reads back the points, shells, shield and game state. The
// usual path is Ahead to make a collider, Probe to run the step, then Whole, Broken and Cracked to
// look at the shells. RestoreShells copies HP into hpLeft, so a test that changes HP has to call
// it again before probing.
constexpr int kObstacleLayer = 8;

/// The motion rig with whole shells, broken-shell templates, a crack texture and road under
/// the whole run, the intro over and the player at z 50 of a level whose finish is at 300.
struct ProbeRig : MotionRig {
  // Stays null when the rig is built without ground.
  GameObject* road = nullptr;

  // With `ground` false nothing lies under the characters, so the first probe step finds a fall.
  explicit ProbeRig(bool ground = true) {
    GameManager& g = *gm;
    // The whole shell has to be child 0, because Whole() reads that child and no other.
    for (GameObject* shell : {g.char1Shell.get(), g.char2Shell.get()})
      GameObject::Create("Whole", shell->transform())->transform()->SetSiblingIndex(0);
    // One template per character, each with two rendered shards, so a test can check which
    // material the break gives them.
    for (int which = 1; which <= 2; ++which) {
      GameObject* broken = GameObject::Create("BrokenSphere" + std::to_string(which), templates->transform());
      for (int i = 0; i < 2; ++i) GameObject::Create("shard", broken->transform())->AddComponent<tw::MeshRenderer>();
      (which == 1 ? g.BrokenSphere1 : g.BrokenSphere2) = broken;
    }
    g.CrackTex = tw::Texture2D::Create(4, 4, tw::TextureFormat::RGBA32, "Crack");
    // A bit mask, not a layer number: 1 << 8 is 256, and it matches the layer Ahead gives its
    // objects.
    g.ObstLayers = 1 << kObstacleLayer;
    g.Moving = 2;
    g.IntroAnim = 10;
    g.finDist = 300;
    g.HP = 1;
    if (ground) {
      road = GameObject::Create("road", root->transform());
      // The box is 1 high and centred at -0.5, so its top face is at height 0. It reaches 400 to
      // either side of its centre along z, well past the finish at 300.
      road->AddComponent<tw::BoxCollider>(Vector3{40, 1, 800}, Vector3{0, -0.5f, 0});
    }
    SetZ(50);
    // Comes after HP is set, since it fills hpLeft from it.
    g.RestoreShells();
  }

  /// A collider on the probe layers, `dz` ahead of the lead character at sideways place `x`.
  GameObject* Ahead(const std::string& name, float dz = 0.5f, float x = 0) {
    GameObject* g = GameObject::Create(name, root->transform());
    g->layer = kObstacleLayer;
    // The box is 0.4 deep, so with the default `dz` its near face is 0.3 ahead of the lead.
    g->transform()->SetPosition({x, 0.55f, Z() + dz});
    g->AddComponent<tw::BoxCollider>(Vector3{0.8f, 1, 0.4f});
    return g;
  }

  // One call is one fixed step of 0.02 s, which is also the amount the shield timer loses.
  void Probe() {
    Step([&] { gm->ObstacleCheck(); });
  }

  bool Whole(int which) const {
    GameObject* shell = (which == 1 ? gm->char1Shell : gm->char2Shell).get();
    return shell->transform()->GetChild(0)->gameObject()->ActiveSelf();
  }
  // Finds the copy by the name "broken" under the shell; null means that shell is not broken.
  GameObject* Broken(int which) const {
    tw::Transform* t = (which == 1 ? gm->char1Shell : gm->char2Shell)->transform()->Find("broken");
    return t ? t->gameObject() : nullptr;
  }
  // True only when both materials carry a texture, so a crack on one character alone does not
  // count.
  bool Cracked() const { return gm->Char1bMat->GetTexture("_MainTex") && gm->Char2bMat->GetTexture("_MainTex"); }
};

// HP is 1, so the first hit takes hpLeft from 1 to 0 and cracks, and the second takes it to -1 and
// breaks.
TEST(Probes, AHitCracksTheShellsAndAHitWithNoPointLeftBreaksThemAndFails) {
  ProbeRig r;
  GameManager& gm = *r.gm;
  // Set by hand so that the step back at game over can be checked from a known z of 49.
  gm.lastGroundPos = {0, 0.55f, 49};
  GameObject* first = r.Ahead("obstacle");
  tw::LogCapture log;
  r.Probe();
  // The logged distance is the finish at 300 less the player's z of 50.
  EXPECT_TRUE(log.Has("obstHit: obstacle -fDist 250"));
  EXPECT_EQ(gm.hpLeft, 0);
  EXPECT_TRUE(r.Cracked());
  EXPECT_EQ(gm.Char1bMat->GetTexture("_MainTex"), gm.CrackTex);
  EXPECT_EQ(gm.GameOver, 0);
  EXPECT_TRUE(r.Whole(1) && r.Whole(2));
  EXPECT_FLOAT_EQ(gm.shieldTimer, gm.AfterHitShiled_Time);

  // The shield: probes are off and it counts down by the step.
  r.Probe();
  EXPECT_FLOAT_EQ(gm.shieldTimer, gm.AfterHitShiled_Time - 0.02f);
  EXPECT_EQ(gm.hpLeft, 0);

  // Once the shield is over, the same obstacle does not hit twice.
  gm.shieldTimer = 0;
  // hpLeft is already 0 here, so a repeated hit would show as -1 and a failed run.
  r.Probe();
  EXPECT_EQ(gm.hpLeft, 0);
  EXPECT_EQ(gm.GameOver, 0);

  // Another obstacle further on takes the last point: broken shells and a failed run.
  first->SetActive(false);
  r.SetZ(60);
  r.Ahead("obstacle");
  r.Probe();
  EXPECT_EQ(gm.hpLeft, -1);
  EXPECT_EQ(gm.GameOver, 2);
  EXPECT_FALSE(gm.CanControl);
  EXPECT_FLOAT_EQ(gm.lastGroundPos.z, 49 - gm.Gameover_BackOffset);
  for (int which : {1, 2}) {
    EXPECT_FALSE(r.Whole(which)) << which;
    GameObject* broken = r.Broken(which);
    ASSERT_NE(broken, nullptr) << which;
    EXPECT_TRUE(broken->ActiveSelf());
    // The shards must wear their own character's material, which shows that the two templates are
    // not mixed up.
    for (tw::Transform* c : broken->transform()->Children())
      EXPECT_EQ(c->gameObject()->GetComponent<tw::MeshRenderer>()->sharedMaterial(),
                which == 1 ? gm.Char1bMat : gm.Char2bMat);
  }
  auto* rb = r.body->GetComponent<tw::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->IsKinematic()) << "the body is thrown forward";

  // A new attempt: full points, whole shells, the broken ones gone at the end of the frame.
  tw::Handle<GameObject> broken1(r.Broken(1));
  gm.RestoreShells();
  EXPECT_EQ(gm.hpLeft, gm.HP);
  EXPECT_FALSE(r.Cracked());
  EXPECT_TRUE(r.Whole(1) && r.Whole(2));
  // The shell loses its broken child at once, while the object itself lives until the frame ends.
  // The handle taken before RestoreShells is what shows the second part.
  EXPECT_EQ(r.Broken(1), nullptr);
  r.engine.Frame(1.0 / 30);
  EXPECT_FALSE(broken1);
}

TEST(Probes, ProbesAreOffInTheIntroUnderTheShieldAndWhenForcedAndNearTheFinish) {
  struct Case {
    const char* what;
    int introAnim;
    float shield;
    bool noHit;
    float toFinish;
    bool countsDown;
  };
  const Case cases[] = {
      {"intro", 8, 0, false, 250, true},
      {"shield", 10, 0.5f, false, 250, true},
      {"forced", 10, 0, true, 250, true},
      {"obstacle within 10 of the finish", 10, 0, false, 9.5f, false},
  };
  for (const Case& c : cases) {
    ProbeRig r;
    GameManager& gm = *r.gm;
    gm.IntroAnim = c.introAnim;
    gm.shieldTimer = c.shield;
    gm.noHit_Force = c.noHit;
    // The player stands at 50, so 9.5 to go puts the finish at 59.5.
    gm.finDist = 50 + c.toFinish;
    r.Ahead("obstacle");
    r.Probe();
    EXPECT_EQ(gm.hpLeft, 1) << c.what;
    EXPECT_FALSE(r.Cracked()) << c.what;
    if (c.countsDown) {
      // The timer is not held at zero: a case that starts at 0 ends at -0.02.
      EXPECT_FLOAT_EQ(gm.shieldTimer, c.shield - 0.02f) << c.what;
    }
  }
}

TEST(Probes, WhatAProbeMeetsDecidesByName) {
  struct Case {
    std::string name;
    // The values expected after probing, starting from one point and no pickups.
    int hp, coins, diamonds;
    bool finished;
  };
  const Case cases[] = {
      {"obstacle_block", 0, 0, 0, false},
      {"wall", 0, 0, 0, false},
      {"coin", 1, 1, 0, false},
      {"diamond", 1, 0, 1, false},
      {"fin_50", 1, 50, 0, true},
      // The name tests are case-sensitive: a capital D is no pickup here but another collider.
      {"Diamond", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    ProbeRig r;
    GameManager& gm = *r.gm;
    r.Ahead(c.name);
    r.Probe();
    if (c.hp == 1 && !c.finished) r.Probe();  // met again on the next step: a pickup counts once
    EXPECT_EQ(gm.hpLeft, c.hp) << c.name;
    EXPECT_EQ(gm.CoinsTotal, c.coins) << c.name;
    EXPECT_EQ(gm.DiamondTotal, c.diamonds) << c.name;
    EXPECT_EQ(gm.CoolShow == 3, c.finished) << c.name;
    if (c.finished) {
      // The reward is read from the name: "fin_50" pays 50.
      EXPECT_EQ(gm.CoinsCurrent, 50);
      EXPECT_FLOAT_EQ(gm.shieldTimer, 100);
      EXPECT_EQ(gm.Moving, -2);
    }
  }
}

TEST(Probes, OnlyTheRightHandProbeCountsWhenTwoWouldHit) {
  ProbeRig r;
  r.Ahead("obstacle_left", 0.5f, -1);
  r.Ahead("obstacle_right", 0.5f, 1);
  r.Probe();
  ASSERT_TRUE(r.gm->probeHit.collider);
  EXPECT_EQ(r.gm->probeHit.collider->name(), "obstacle_right");
  // One step costs one point even with two obstacles in reach; counting both would give -1.
  EXPECT_EQ(r.gm->hpLeft, 0);
}

TEST(Probes, AFallEndsTheRunAtOnceWithTheShellsWholeButNotNearTheFinish) {
  for (const float toFinish : {250.0f, 14.0f}) {
    ProbeRig r(false);
    GameManager& gm = *r.gm;
    // Three points, so that a negative hpLeft cannot come from losing a single point.
    gm.HP = 3;
    gm.RestoreShells();
    gm.finDist = 50 + toFinish;
    r.Probe();
    const bool fall = toFinish > 15;
    EXPECT_EQ(gm.GameOver, fall ? 2 : 0) << toFinish;
    if (fall)
      EXPECT_LT(gm.hpLeft, 0) << "points left do not save a fall";
    else
      EXPECT_EQ(gm.hpLeft, 3);
    EXPECT_TRUE(r.Whole(1) && r.Whole(2));
    EXPECT_FALSE(r.Cracked());
    EXPECT_EQ(r.Broken(1), nullptr);
  }
}

TEST(Probes, AnObstacleTouchedInTheAirIsAHitWithNoPointLeftThatBreaksTheShells) {
  ProbeRig r;
  GameManager& gm = *r.gm;
  gm.HP = 2;
  gm.RestoreShells();
  r.SetZ(10);
  // The jump runs from z 10 to z 30, and the bar stands at its middle, z 20.
  gm.j_Pos = {10, 30};
  r.Step([&] { gm.JumpStart(); });
  GameObject* top = r.Ahead("obstacle", 10);
  top->transform()->SetPosition({0, 3.3f, 20});
  top->AddComponent<tw::BoxCollider>(Vector3{40, 1, 1});
  // The bar's top is at 3.3 + 0.5 = 3.8. The curve is constant, so the height is the same at every
  // point of the jump: 0.3 above that top, less the resting height of 0.55.
  gm.aJumpCurve = tw::AnimationCurve::Constant(0, 100, (3.8f + 0.3f - 0.55f) / gm.JumpHeight);
  r.SetZ(20);
  r.Jump();
  EXPECT_EQ(gm.GameOver, 2);
  EXPECT_EQ(gm.Jump, 0);
  // Two points less one would be 1, so -1 shows that a hit in the air does not just subtract.
  EXPECT_EQ(gm.hpLeft, -1) << "whatever points were left";
  EXPECT_FALSE(r.Whole(1) || r.Whole(2));
  EXPECT_NE(r.Broken(1), nullptr);
  EXPECT_NE(r.Broken(2), nullptr);
}

TEST(Probes, LandingSplashesLieUnderTheCharactersAndFadeOnlyWithADelay) {
  struct Case {
    float delay;
    bool lastJump;
    float y;
  };
  for (const Case c : {Case{5, false, 0.1f}, Case{0, true, 0.27f}}) {
    ProbeRig r;
    GameManager& gm = *r.gm;
    GameObject* splash = GameObject::Create("splash", r.templates->transform());
    GameObject::Create("decal", splash->transform())
        ->AddComponent<tw::MeshRenderer>()
        ->SetSharedMaterial(tw::Material::Create(tw::ShaderPtr{}, "Splash"));
    gm.pSplashLand = splash;
    gm.Char1bMat->SetColor({1, 0, 0, 1});
    gm.Char2bMat->SetColor({0, 0, 1, 1});
    gm.LastJump = c.lastJump;
    // Different sides let the checks below tell which splash belongs to which character.
    r.char1M->transform()->SetLocalPosition({-3, 0, 0});
    r.char2M->transform()->SetLocalPosition({3, 0, 0});
    gm.GroundSplashes(c.delay);
    EXPECT_FALSE(gm.tempObj);
    std::vector<GameObject*> made;
    for (tw::Transform* t : r.root->transform()->Children())
      if (t->gameObject()->name == "splash(Clone)") made.push_back(t->gameObject());
    // Stops the test here, because the loop below indexes both entries.
    ASSERT_EQ(made.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const Vector3 p = made[i]->transform()->Position();
      EXPECT_NEAR(p.x, i == 0 ? -3 : 3, 1e-4f);
      EXPECT_NEAR(p.y, c.y, 1e-4f);
      EXPECT_NEAR(p.z, 50.15f, 1e-4f);
      const Vector3 s = made[i]->transform()->LocalScale();
      EXPECT_GE(s.x, gm.gSplash_ScaleRandom.x);
      EXPECT_LE(s.x, gm.gSplash_ScaleRandom.y);
      EXPECT_FLOAT_EQ(s.x, s.y);
      GameObject* decal = made[i]->transform()->GetChild(0)->gameObject();
      auto* mr = decal->GetComponent<tw::MeshRenderer>();
      // Both splashes come from one template, so a tint on the shared material would colour them
      // alike; each needs its own.
      tw::MaterialPtr own = mr->material();
      EXPECT_NE(own,
                splash->transform()->GetChild(0)->gameObject()->GetComponent<tw::MeshRenderer>()->sharedMaterial());
      EXPECT_EQ(own->color(), (i == 0 ? gm.Char1bMat : gm.Char2bMat)->color());
      EXPECT_EQ(own->renderQueue(), 3002);
      FadeObj* fade = decal->GetComponent<FadeObj>();
      EXPECT_EQ(fade != nullptr, c.delay > 0);
      if (fade) {
        EXPECT_FLOAT_EQ(fade->FadeTime, c.delay);
      }
    }
  }
}

}  // namespace
