// Moving obstacles: the move and scale timings at the run's speed, without a "Pos" child, at
// speed 0, and the end of the digging once in place; the background strip's layout.
#include <gtest/gtest.h>

#include <vector>

#include "MotionRig.h"
#include "RunEnvironment.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/IClipTarget.h"
#include "carving/RuntimeCircleClipper.h"
#include "core/ObstacleAnim.h"
#include "core/Spawner.h"
#include "platform/base/Log.h"
#include "platform/math/MathTestSupport.h"
#include "platform/math/Quaternion.h"

using tw::GameObject;
using tw::Vector3;

namespace {

/// A dig brush that counts the digs asked of it.
struct CountingRig : MotionRig {
  RuntimeCircleClipper* brush = nullptr;
  CountingRig() {
    brush = root->AddComponent<RuntimeCircleClipper>();
    RuntimeCircleClipper::instance = brush;
    gm->MoveSpeed = 0.05f;
    SetZ(0);
  }
  /// An obstacle at (x, 0, z), its body scaled (1, 2, 1), with a "Pos" child `offset` away.
  ObstacleAnim* Obstacle(float z, bool withTarget, Vector3 offset = {-5, 0, 0}) {
    GameObject* o = GameObject::Create("obstacle", root->transform());
    o->transform()->SetPosition({5, 0, z});
    GameObject* body = GameObject::Create("Mesh", o->transform());
    body->transform()->SetLocalScale({1, 2, 1});
    if (withTarget) GameObject::Create("Pos", o->transform())->transform()->SetLocalPosition(offset);
    auto* a = o->AddComponent<ObstacleAnim>();
    a->aMoveIntro = tw::AnimationCurve::Linear(0, 0, 1, 1);
    a->aScaleIntro = tw::AnimationCurve::Linear(0, 0, 1, 1);
    a->EndScale = {1, 2, 1};
    return a;
  }
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST(ObstacleMoveIn, TheMoveAndTheScaleTakeTheirTimesAtTheRunSpeedAndTwiceAsFastAtTwiceTheSpeed) {
  struct Case {
    float speed;
    int moveFrames, scaleStart, scaleFrames;  // frames of 0.05 s
  };
  // Defaults at speed 0.05: the move takes 0.5 s and the scale 0.25 s, starting 0.45 s in.
  for (const Case c : {Case{0.05f, 10, 10, 5}, Case{0.1f, 5, 5, 3}}) {
    CountingRig r;
    r.gm->MoveSpeed = c.speed;
    ObstacleAnim* a = r.Obstacle(5, true);
    GameObject* body = a->transform()->GetChild(0)->gameObject();
    r.Frames(1);  // the start records it: flat, not moved yet (the first step comes in this frame)
    EXPECT_EQ(body->transform()->LocalScale().x, 0);
    r.Frames(c.moveFrames - 2);
    EXPECT_GT(a->transform()->Position().x, 0.1f) << c.speed << ": still moving";
    r.Frames(1);
    EXPECT_NEAR(a->moveT, 1, 0.02f);
    EXPECT_TRUE(a->scalingOn);
    r.Frames(c.scaleFrames);
    EXPECT_FALSE(a->scalingOn) << c.speed;
    EXPECT_GE(a->scaleT, 1);
    // Near the target: the last step below 1 (0.9, or 0.8 at twice the speed) leaves it there.
    EXPECT_LE(a->transform()->Position().x, 1.001f);
    EXPECT_GT(body->transform()->LocalScale().x, 0.7f) << "grown (the last step below 1 stays)";
    EXPECT_EQ(body->transform()->LocalScale().y, 2);
  }
}

TEST(ObstacleMoveIn, WithoutPosItGrowsInPlaceAtSpeedZeroItFreezesAndOnceDoneItDigsNoMore) {
  {
    CountingRig r;
    ObstacleAnim* a = r.Obstacle(5, false);
    r.Frames(30);
    EXPECT_EQ(a->transform()->Position(), Vector3(5, 0, 5)) << "nothing to move to";
    EXPECT_GE(a->scaleT, 1);
    const float x = a->transform()->GetChild(0)->LocalScale().x;
    EXPECT_GT(x, 0.7f);
    // In place and grown: the component stops working and digging, though the player is near.
    const float moveT = a->moveT;
    r.Frames(10);
    EXPECT_EQ(a->moveT, moveT);
    EXPECT_TRUE(a->Finished());
  }
  {
    CountingRig r;
    r.gm->MoveSpeed = 0;
    ObstacleAnim* a = r.Obstacle(5, true);
    r.Frames(20);
    EXPECT_EQ(a->moveT, 0);
    EXPECT_EQ(a->transform()->Position(), Vector3(5, 0, 5));
    EXPECT_FALSE(a->Finished()) << "frozen, still digging in place";
  }
  {  // Out of reach nothing starts; the z-gap test starts it from further sideways.
    CountingRig r;
    ObstacleAnim* far = r.Obstacle(40, true);
    ObstacleAnim* gap = r.Obstacle(9, true, {-20, 0, 0});
    gap->transform()->SetPosition({30, 0, 9});
    gap->ForwardDistanceCheck = true;
    r.Frames(2);
    EXPECT_EQ(far->moveT, 0);
    EXPECT_GT(gap->moveT, 0);
  }
}

/// A carvable target that notes where each plain dig reached it (the centre of the brush's box).
class DigRecorder final : public tw::Component, public IClipTarget {
  TW_COMPONENT(DigRecorder)
 public:
  std::vector<tw::Vector2> digs;
  void ExecuteClip(IClip& clip, ClipMode) override {
    const ClipBounds b = clip.GetBounds();
    digs.push_back((b.min + b.max) * 0.5f);
  }
  void ExecuteClip_Force(IClip&, ClipMode) override {}
};

TEST(ObstacleMoveIn, WhileItMovesInTheObstacleDigsWhereItIsEveryFrame) {
  struct Case {
    const char* what;
    bool withTarget;
    float speed;
    int frames;  // of 0.05 s, all of them within the move
  };
  const Case cases[] = {{"sliding in", true, 0.05f, 9},
                        {"without a Pos child, in place", false, 0.05f, 9},
                        {"at run speed 0, frozen in place", true, 0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw::test::RunEnvironment env;  // the registry starts and ends empty
    CountingRig r;
    r.gm->MoveSpeed = c.speed;
    r.gm->GameOver = 1;  // no trail digs: every dig is the obstacle's
    auto* trunk = GameObject::Create("trunk", r.root->transform())->AddComponent<DigRecorder>();
    ClipTargetRegistry::Instance().RegisterTarget(trunk);
    ObstacleAnim* a = r.Obstacle(5, c.withTarget);
    for (int f = 0; f < c.frames; ++f) {
      trunk->digs.clear();
      r.Frames(1);
      const Vector3 at = a->transform()->Position();
      ASSERT_EQ(trunk->digs.size(), 1u) << "frame " << f;
      EXPECT_TRUE(tw::test::Near(trunk->digs[0], tw::Vector2(at.x, at.z), 0.01f)) << "frame " << f;
    }
    if (c.withTarget && c.speed > 0) {
      EXPECT_LT(a->transform()->Position().x, 1) << "it came most of the way";
    }
  }
}

TEST(StartStrip, PanelsTileInMirrorImageFromTheOffset) {
  struct Case {
    int templates, count;
    std::vector<float> zs;
    std::vector<bool> turned;
    std::vector<int> templateUsed;
  };
  const Case cases[] = {
      {2, 5, {-10, 10, 10, 30, 30}, {false, true, false, true, false}, {1, 0, 1, 0, 1}},
      {1, 3, {-10, 10, 10}, {false, true, false}, {0, 0, 0}},
      {2, 0, {}, {}, {}},
      {2, -2, {}, {}, {}},
  };
  for (const Case& c : cases) {
    tw::Engine engine;
    GameObject* holder = GameObject::Create("templates");
    holder->SetActive(false);
    std::vector<GameObject*> tmpls;
    for (int i = 0; i < c.templates; ++i)
      tmpls.push_back(GameObject::Create("panel" + std::to_string(i), holder->transform()));
    GameObject* host = GameObject::Create("strip");
    host->SetActive(false);
    auto* s = host->AddComponent<Spawner>();
    for (GameObject* t : tmpls) s->pBG_Pannels.emplace_back(t);
    s->PanelCount = c.count;
    host->SetActive(true);
    engine.Frame(1.0 / 30);
    ASSERT_TRUE(s->panelParent);
    EXPECT_EQ(s->panelParent->transform()->Parent(), host->transform());
    ASSERT_EQ(s->panelList.size(), c.zs.size()) << c.count;
    for (size_t i = 0; i < c.zs.size(); ++i) {
      GameObject* p = s->panelList[i].get();
      EXPECT_NEAR(p->transform()->Position().z, c.zs[i], 1e-4f) << i;
      EXPECT_EQ(tw::Quaternion::Angle(p->transform()->Rotation(), tw::Quaternion::identity()) > 90, c.turned[i]) << i;
      EXPECT_EQ(p->name, "panel" + std::to_string(c.templateUsed[i]) + "(Clone)") << i;
    }
  }
}

}  // namespace
