// The jump states: take-off, flight, landing, squash, settle and done; the far-jump boost; the
// fall and fly-hit checks; landings at or behind z 0; the final jump and its bounce.
#include <gtest/gtest.h>

#include <cmath>

#include "MotionRig.h"
#include "core/Spring_Jump.h"
#include "platform/base/Log.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/NumberText.h"
#include "platform/physics/BoxCollider.h"

namespace {

constexpr int kObstacleLayer = 8;

/// A jump rig with road under the whole level unless told otherwise.
struct JumpRig : MotionRig {
  explicit JumpRig(bool ground = true) {
    GameManager& g = *gm;
    g.Moving = 2;
    g.IntroAnim = 10;
    g.finDist = 300;
    g.finRoadDist = 280;
    g.ObstLayers = 1 << kObstacleLayer;
    g.aTrailJump = tw::AnimationCurve::Linear(0, 0, 1, 1);
    g.aTrailJumpFin = tw::AnimationCurve::Linear(0, 1, 1, 1);
    g.aSquishCurve = tw::AnimationCurve{tw::Keyframe(0, 0), tw::Keyframe(0.1f, 1), tw::Keyframe(0.3f, 0)};
    if (ground) {
      tw::GameObject* road = tw::GameObject::Create("road", root->transform());
      road->AddComponent<tw::BoxCollider>(tw::Vector3{40, 1, 800}, tw::Vector3{0, -0.5f, 0});
    }
  }

  /// Starts a pad's jump from `from` to `to` at the player's z `from`.
  void Launch(float from, float to) {
    SetZ(from);
    gm->Jump = 0;
    gm->j_Pos = {from, to};
    Step([&] { gm->JumpStart(); });
  }

  /// Advances the player by `dz` and runs one jump step.
  void Fly(float dz) {
    SetZ(Z() + dz);
    Jump();
  }

  float BodyY() const { return body->transform()->LocalPosition().y; }
};

}  // namespace

TEST(Jump, ANormalJumpPassesEveryStateInOrder) {
  JumpRig r;
  GameManager& gm = *r.gm;
  tw::LogCapture log;
  r.Launch(10, 21);
  EXPECT_EQ(gm.Jump, 2);
  EXPECT_TRUE(log.Has("Jump_1"));
  EXPECT_TRUE(log.Has("jumpDist: 11 -start 10 -end 21"));
  ASSERT_EQ(gm.aJumpCurve.Length(), 3);
  EXPECT_FLOAT_EQ(gm.aJumpCurve[1].time, 15.5f);

  r.Fly(5.5f);
  EXPECT_EQ(gm.Jump, 2);
  EXPECT_NEAR(r.BodyY(), gm.JumpHeight, 1e-4f) << "the peak halfway";
  EXPECT_NEAR(gm.jumpAdd, 0.5f, 1e-5f);
  EXPECT_NEAR(gm.Char1Mat->color().a, 0.5f, 1e-5f) << "trail opacity follows the progress";

  r.Fly(5.4f);
  EXPECT_EQ(gm.Jump, 2) << "not yet past the landing z";
  r.Fly(0.2f);
  EXPECT_EQ(gm.Jump, 4) << "landed: state 3 passes in the same step";
  EXPECT_FLOAT_EQ(gm.jumpMoveBoost, 0);

  // Squash: the meshes flatten and recover; state 5 after the squash time and the timer.
  bool squashed = false;
  int steps = 0;
  while (gm.Jump == 4 && steps < 1000) {
    r.Jump();
    squashed = squashed || r.char1M->transform()->Find("Mesh")->LocalScale().y < 0.9f;
    ++steps;
  }
  EXPECT_TRUE(squashed);
  EXPECT_EQ(gm.Jump, 5);
  EXPECT_NEAR(steps * 0.02f * gm.SquishSpeed, 10, 0.1f);

  steps = 0;
  while (gm.Jump == 5 && steps < 1000) {
    r.Jump();
    ++steps;
  }
  EXPECT_EQ(gm.Jump, 0) << "6 turns into 0 in the same call";
  EXPECT_NEAR(steps, 46, 1);
  EXPECT_FLOAT_EQ(r.BodyY(), 0);
  EXPECT_EQ(r.char1M->transform()->Find("Mesh")->LocalScale(), tw::Vector3::one());
  EXPECT_FLOAT_EQ(gm.JumpHeightAdd, 0);
}

TEST(Jump, OnlyAJumpLongerThanThirtyBoostsTheSpeed) {
  for (float to : {140.0f, 120.0f, 130.0f}) {
    JumpRig r;
    r.gm->jumpMoveBoost = 0.05f;
    r.Launch(100, to);
    EXPECT_FLOAT_EQ(r.gm->jumpMoveBoost, to - 100 > 30 ? r.gm->FarJump_MoveBoost : 0.05f) << "to " << to;
  }
}

TEST(Jump, JumpStartInTheAirDoesNothing) {
  JumpRig r;
  r.Launch(10, 21);
  r.Fly(2);
  const tw::Vector2 before = r.gm->j_Pos;
  r.gm->j_Pos = {50, 60};
  r.Step([&] { r.gm->JumpStart(); });
  EXPECT_EQ(r.gm->Jump, 2);
  EXPECT_EQ(r.gm->aJumpCurve[0].time, before.x);
}

TEST(Jump, AJumpLandingAtOrBehindZeroLandsAtItsLandingZ) {
  struct Case {
    float from, to;
  };
  for (const Case c : {Case{-10, -2}, Case{-6, 0}, Case{-4, 0.5f}}) {
    JumpRig r;
    GameManager& gm = *r.gm;
    r.Launch(c.from, c.to);
    for (float z = c.from + 0.25f; z <= c.to; z += 0.25f) {
      r.SetZ(z);
      r.Jump();
      ASSERT_EQ(gm.Jump, 2) << "jump " << c.from << ".." << c.to << " landed early at z " << z;
      ASSERT_TRUE(std::isfinite(r.BodyY()));
    }
    r.SetZ(c.to + 0.01f);
    r.Jump();
    EXPECT_EQ(gm.Jump, 4) << "jump " << c.from << ".." << c.to;
  }
}

TEST(Jump, ALandingOverAGapIsAFatalFallButNotNearTheFinish) {
  struct Case {
    float finDist;
    bool fall;
  };
  for (const Case c : {Case{300, true}, Case{30, false}}) {
    JumpRig r(false);
    GameManager& gm = *r.gm;
    gm.finDist = c.finDist;
    gm.noHit_Force = true;
    gm.shieldTimer = 1;
    r.Launch(10, 20);
    r.SetZ(20.5f);
    r.Jump();
    EXPECT_FALSE(gm.noHit_Force) << "a landing lets the probes act again";
    if (c.fall) {
      EXPECT_EQ(gm.Jump, 0);
      EXPECT_LE(gm.hpLeft, 0);
      EXPECT_EQ(gm.GameOver, 2);
      EXPECT_FLOAT_EQ(gm.shieldTimer, gm.AfterHitShiled_Time);  // the fall's own shield
    } else {
      EXPECT_EQ(gm.Jump, 4);
      EXPECT_FLOAT_EQ(gm.shieldTimer, 0);
    }
  }
}

TEST(Jump, TouchingAnObstacleTopInTheAirIsFatal) {
  struct Case {
    float z;     // where the obstacle top is met
    float topY;  // height of the obstacle top
    bool hit;
  };
  // The jump runs from 10 to 30; the check is armed past half the landing z (15).
  const Case cases[] = {{20, 3.8f, true}, {14, 3.8f, false}, {20, 0.1f, false}};
  for (const Case& c : cases) {
    JumpRig r;
    GameManager& gm = *r.gm;
    gm.hpLeft = 1;
    r.Launch(10, 30);
    tw::GameObject* whole = tw::GameObject::Create("Whole", gm.char1Shell->transform());
    whole->transform()->SetSiblingIndex(0);
    tw::GameObject* obstacle = tw::GameObject::Create("obstacle_block", r.root->transform());
    obstacle->layer = kObstacleLayer;
    obstacle->transform()->SetPosition({0, c.topY - 0.5f, c.z});
    obstacle->AddComponent<tw::BoxCollider>(tw::Vector3{40, 1, 1});
    // A low flight: the lead's feet 0.3 above the obstacle top.
    gm.aJumpCurve = tw::AnimationCurve::Constant(0, 100, (c.topY + 0.3f - 0.55f) / gm.JumpHeight);
    tw::LogCapture log;
    r.SetZ(c.z);
    r.Jump();
    EXPECT_EQ(gm.Jump == 0, c.hit) << "obstacle at z " << c.z << " top " << c.topY;
    EXPECT_EQ(log.HasPart("Fly HIt: obstacle_block"), c.hit);
    if (c.hit) {
      EXPECT_EQ(gm.hpLeft, -1);
      EXPECT_FALSE(whole->ActiveSelf()) << "a hit with no point left breaks the shells";
      EXPECT_EQ(gm.GameOver, 2);
    }
  }
}

TEST(Jump, TheFinalJumpAimsBehindTheRewardFieldAndEndsInABounce) {
  JumpRig r;
  GameManager& gm = *r.gm;
  tw::GameObject* reward = tw::GameObject::Create("reward_field(Clone)", r.root->transform());
  reward->transform()->SetPosition({0, 0.3f, 43});
  gm.finDist = 40;
  gm.finRoadDist = 30;
  gm.move_targetSpeed = 0.36f;  // two speed levels
  gm.LastJump = true;
  gm.aTrailJump = tw::AnimationCurve::Linear(0.1f, 0, 1, 1);
  tw::LogCapture log;
  r.Launch(39.5f, 0);
  EXPECT_TRUE(log.Has("Jump_Last 1"));
  EXPECT_TRUE(gm.noHit_Force);
  EXPECT_NEAR(gm.speedLevel, 2, 1e-4f);
  EXPECT_FLOAT_EQ(gm.j_Pos.x, 39.5f);
  EXPECT_NEAR(gm.j_Pos.y, 10 + 43 + 20 * 2, 1e-3f);
  EXPECT_FLOAT_EQ(gm.aTrailJump.Evaluate(0), 1);

  // Flight: the boost approaches the final jump's speed.
  r.Fly(20);
  EXPECT_GT(gm.jumpMoveBoost, 0);
  EXPECT_EQ(gm.Jump, 2);

  r.SetZ(gm.j_Pos.y + 0.1f);
  r.Jump();
  ASSERT_EQ(gm.Jump, 4) << "landed, now bouncing";
  const float bounceFrom = gm.j_Pos.x;
  EXPECT_GE(gm.j_Pos.y - bounceFrom, gm.LastBounce_Distance.x);
  EXPECT_LE(gm.j_Pos.y - bounceFrom, gm.LastBounce_Distance.y);

  r.SetZ(bounceFrom + (gm.j_Pos.y - bounceFrom) * 0.5f);
  r.Jump();
  EXPECT_NEAR(r.BodyY(), gm.LastBounce_Height * 1, 1e-3f);
  EXPECT_LT(gm.jumpMoveBoost, 0) << "the bounce brakes the run";

  r.SetZ(gm.j_Pos.y + 0.1f);
  r.Jump();
  EXPECT_EQ(gm.Jump, 0) << "states 4, 5 and 6 pass in the bounce's landing step";
  EXPECT_EQ(gm.Moving, -2);
  EXPECT_FALSE(gm.noHit_Force);
}

TEST(Jump, TheFinalLandingStaysBetweenZeroAndBeyondTheFinish) {
  struct Case {
    float rewardZ, targetSpeed, finDist, landing;
  };
  const Case cases[] = {
      {43, 1.0f, 40, 10 + 43 + 20 * 8.4f},  // 8.4 speed levels
      {43, 2.0f, 40, 10 + 43 + 20 * 14},    // at most 14 speed levels
      {43, 2.0f, 10, 10 + 305},             // never beyond the finish pad + 305
      {-300, 0.16f, 40, 0},                 // never behind z 0
  };
  for (const Case& c : cases) {
    JumpRig r;
    GameManager& gm = *r.gm;
    tw::GameObject* reward = tw::GameObject::Create("reward_field(Clone)", r.root->transform());
    reward->transform()->SetPosition({0, 0.3f, c.rewardZ});
    gm.finDist = c.finDist;
    gm.move_targetSpeed = c.targetSpeed;
    gm.LastJump = true;
    tw::LogCapture log;
    r.Launch(39.5f, 0);
    // Read from the log: a landing behind the player is reached at once and the bounce
    // rewrites the jump's z values in the same step.
    EXPECT_TRUE(log.HasPart("Jpos:39.5 - " + tw::FloatToText(c.landing) + " -- "))
        << "reward at " << c.rewardZ << " speed " << c.targetSpeed;
  }
}

TEST(Jump, AContinueAfterADeathInTheAirStartsOnTheGroundAndPadsFireAgain) {
  JumpRig r;
  GameManager& gm = *r.gm;
  gm.lastGroundPos = {0, 0.55f, 30};
  r.Launch(30, 45);
  r.Fly(6);
  // An obstacle met in the air ends the run with the jump still running.
  gm.GameOver = 2;
  gm.Moving = -2;
  ASSERT_EQ(gm.Jump, 2);

  gm.LvlContinue();
  EXPECT_EQ(gm.Jump, 0);
  EXPECT_FLOAT_EQ(r.BodyY(), 0);
  EXPECT_NEAR(r.Z(), 25, 1e-5f);

  auto* pad = tw::GameObject::Create("spring_pad", r.root->transform())->AddComponent<Spring_Jump>();
  pad->transform()->SetPosition({0, 0, 27});
  pad->Jump_Pos = {27, 38};
  pad->LineChk = true;
  r.SetZ(27);
  pad->Update();
  EXPECT_EQ(gm.Jump, 2) << "the pad fires";
  EXPECT_EQ(gm.j_Pos, tw::Vector2(27, 38));
}
