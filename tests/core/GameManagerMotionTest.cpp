// Forward motion: the level's starting speed, missed-arch penalties, the jump boost and its
// clamp, the forward step, the progress marker, the trail masks, the environment panels and
// the camera follow.
#include <gtest/gtest.h>

#include "MotionRig.h"

TEST(Motion, TheStartingSpeedFollowsTheLevelWithinItsLimits) {
  struct Case {
    float base;
    int level;
    float speed;
  };
  // The rows fit base + 0.001 x (level - 1), held between 0.16 and 0.25. Base 0.01 gives 0.159 at
  // level 150, which is lifted to 0.16, and 0.169 at level 160; base 0.2 meets the upper limit at
  // level 51.
  const Case cases[] = {
      {0.01f, 1, 0.16f},  {0.01f, 150, 0.16f}, {0.01f, 160, 0.169f}, {0.2f, 1, 0.2f},
      {0.2f, 50, 0.249f}, {0.2f, 51, 0.25f},   {0.2f, 400, 0.25f},   {0.01f, 0, 0.16f},
  };
  for (const Case& c : cases) {
    MotionRig r;
    r.gm->baseMoveSpeed = c.base;
    r.gm->Level = c.level;
    EXPECT_NEAR(r.gm->LevelStartSpeed(), c.speed, 1e-5f) << "base " << c.base << " level " << c.level;
  }
}

TEST(Motion, EveryTwoMissedArchesCostOneSpeedStep) {
  MotionRig r;
  GameManager& gm = *r.gm;
  gm.move_targetSpeed = 0.5f;
  gm.Moving = 2;
  // The count is overwritten before each step, so misses do not add up across steps here. A count
  // of 1 costs nothing; a count of 2 adds one penalty and is set back to 0.
  const int missedBefore[] = {1, 2, 1, 2};  // misses counted before each step
  const int penalties[] = {0, 1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    gm.ar_MissCount = missedBefore[i];
    r.Progress();
    EXPECT_EQ(gm.archPenalties, penalties[i]) << "step " << i;
  }
  // Two penalties of 0.1 each, taken from 0.5.
  EXPECT_NEAR(gm.move_targetSpeed, 0.3f, 1e-6f);
  EXPECT_EQ(gm.ar_MissCount, 0);

  // The penalty never takes the target below the lower limit.
  gm.move_targetSpeed = 0.2f;
  gm.ar_MissCount = 2;
  r.Progress();
  EXPECT_FLOAT_EQ(gm.move_targetSpeed, gm.move_Limits.x);
}

TEST(Motion, AConstantJumpBoostComesOnTopOfTheClamp) {
  MotionRig r;
  GameManager& gm = *r.gm;
  const float b = 0.3f;
  gm.jumpMoveBoost = b;
  float previous = gm.MoveSpeed;
  for (int i = 0; i < 3; ++i) {
    r.Progress();
    // The boost is added again in each step, so the speed climbs by about 0.3 a step until the
    // clamp holds. The tolerance leaves room for the easing toward the target.
    EXPECT_NEAR(gm.MoveSpeed - previous, b, 0.01f) << "step " << i;
    previous = gm.MoveSpeed;
  }
  for (int i = 0; i < 10; ++i) r.Progress();
  // The clamp acts before the boost is added, so the speed rests one boost above the upper limit.
  EXPECT_NEAR(gm.MoveSpeed, gm.move_Limits.y + b, 1e-5f);

  // Without the boost the speed falls back under the limit at once, then eases to the target.
  gm.jumpMoveBoost = 0;
  r.Progress();
  EXPECT_LE(gm.MoveSpeed, gm.move_Limits.y);
  const float atLimit = gm.MoveSpeed;
  r.Progress();
  const float eased = tw::Mathf::Lerp(atLimit, gm.move_targetSpeed, gm.move_targetLerp * 0.02f);
  EXPECT_NEAR(gm.MoveSpeed, eased, 1e-6f);
}

TEST(Motion, EachStepMovesThePlayerForwardBySpeedOverAmp) {
  MotionRig r;
  GameManager& gm = *r.gm;
  r.SetZ(3);
  r.Progress();
  EXPECT_NEAR(r.Z(), 3 + 0.16f / 10, 1e-6f);
  EXPECT_NEAR(r.pivot->transform()->Position().x, 0, 1e-6f);
  // MoveAmp divides the speed: at 10 a speed of 0.16 moves the player 0.016, at 2 it moves 0.08,
  // so z ends at 3.096.
  gm.MoveAmp = 2;
  r.Progress();
  EXPECT_NEAR(r.Z(), 3 + 0.016f + 0.08f, 1e-5f);
}

TEST(Motion, TheMarkerAndTheTrailMasksFollowTheProgress) {
  MotionRig r;
  GameManager& gm = *r.gm;
  tw::GameObject* marker = tw::GameObject::Create("progress_point");
  marker->transform()->SetLocalPosition({0, 7, 1});
  gm.progress_point = marker;
  gm.trailMask1 = r.char1M->transform()->Find("Stencil_TrailMask")->gameObject();
  gm.trailMask2 = r.char2M->transform()->Find("Stencil_TrailMask")->gameObject();

  struct Case {
    float finDist;
    float z;
    float markerX;
    bool masks;
  };
  // The marker runs from -140 to 140 as -140 + 280 x z / finDist: z 2 of 100 gives -134.4.
  // Progress beyond the finish is held at 140, and a negative finDist leaves the marker at the
  // start.
  const Case cases[] = {{100, 50, 0, false},
                        {100, 2, -134.4f, true},
                        {100, 150, 140, false},
                        {-1, 50, -140, false},
                        {100, 7.9f, -117.88f, true}};
  for (const Case& c : cases) {
    gm.finDist = c.finDist;
    r.SetZ(c.z);
    // The cases share one rig, so the speed is reset to keep one case from carrying over into the
    // next.
    gm.MoveSpeed = gm.move_targetSpeed = gm.move_Limits.x;
    r.Progress();
    EXPECT_NEAR(marker->transform()->LocalPosition().x, c.markerX, 0.01f) << "z " << c.z;
    EXPECT_FLOAT_EQ(marker->transform()->LocalPosition().y, 7);
    EXPECT_EQ(gm.trailMask1->ActiveSelf(), c.masks) << "z " << c.z;
    EXPECT_EQ(gm.trailMask2->ActiveSelf(), c.masks) << "z " << c.z;
  }
}

TEST(Motion, TheFirstEnvironmentPanelGoesBehindTheLastOnceFarEnoughBehind) {
  MotionRig r;
  GameManager& gm = *r.gm;
  std::vector<tw::GameObject*> panels;
  for (int i = 0; i < 3; ++i) {
    panels.push_back(tw::GameObject::Create("env"));
    panels.back()->transform()->SetPosition({0, -175, 50.0f * i});
    gm.envPanels.emplace_back(panels.back());
  }
  r.SetZ(69);  // 69 - 0 is not beyond 20 + 50
  r.Progress();
  EXPECT_EQ(gm.envPanels.front().get(), panels[0]);

  // Now 71 - 0 exceeds 70, while the second panel is only 21 behind and stays. The moved panel
  // lands one spacing after the last: 100 + 50 = 150.
  r.SetZ(71);
  r.Progress();
  EXPECT_EQ(gm.envPanels.front().get(), panels[1]);
  EXPECT_EQ(gm.envPanels.back().get(), panels[0]);
  EXPECT_FLOAT_EQ(panels[0]->transform()->Position().z, 150);
  EXPECT_FLOAT_EQ(panels[0]->transform()->Position().y, -175);
}

TEST(Motion, TheCameraFollowsOnlyAfterTheRunInAndEverCloser) {
  MotionRig r;
  GameManager& gm = *r.gm;
  r.rig->transform()->SetPosition({0, 0, 0});
  r.SetZ(10);

  gm.IntroAnim = 0;
  r.Progress();
  EXPECT_FLOAT_EQ(r.rig->transform()->Position().z, 0);
  EXPECT_FLOAT_EQ(gm.followGrade, 0);

  gm.IntroAnim = 10;
  r.SetZ(10);
  gm.MoveSpeed = gm.move_targetSpeed = 0;
  // A lower limit of 0 keeps the clamp from lifting the zero speed, so the player stays at z 10
  // and the rig's approach can be measured alone.
  gm.move_Limits = {0, 1};
  r.Progress();
  EXPECT_NEAR(gm.followGrade, 0.1f, 1e-6f) << "the factor starts at its lower limit";
  // A tenth of the way from 0 to 10; the height likewise takes a tenth of the body's 0.55.
  EXPECT_NEAR(r.rig->transform()->Position().z, 1.0f, 1e-5f);
  EXPECT_NEAR(r.rig->transform()->Position().y, 0.055f, 1e-5f);

  float gap = 10 - r.rig->transform()->Position().z;
  for (int i = 0; i < 40; ++i) {
    r.Progress();
    const float now = 10 - r.rig->transform()->Position().z;
    EXPECT_LE(now, gap);
    gap = now;
  }
  // The factor grows by 0.02 a step: 0.1 + 40 x 0.02 = 0.9. Ten more steps would pass 1, where it
  // is held.
  EXPECT_NEAR(gm.followGrade, 0.9f, 1e-4f);
  for (int i = 0; i < 10; ++i) r.Progress();
  EXPECT_FLOAT_EQ(gm.followGrade, 1);
  EXPECT_NEAR(r.rig->transform()->Position().z, 10, 1e-5f) << "from then on the rig sits on the body";
}
