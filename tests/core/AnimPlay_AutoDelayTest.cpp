// Coin groups: the row-by-row idle ripple, pick-up by distance with whole cross rows, the
// 20-unit gate, the praise once per parent, trampoline groups and the one count per pickup
// whichever of the group and the forward probes meets it first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MotionRig.h"
#include "core/AnimPlay_AutoDelay.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

using tw::GameObject;
using tw::Vector3;

namespace {

constexpr int kPickupLayer = 8;

tw::AnimatorControllerPtr PickupAnimator() {
  static tw::AnimatorControllerPtr c = [] {
    auto m = tw::AnimatorController::Make("Pickup");
    for (const char* s : {"Still", "Coin_idle", "Coin_collect", "Diamond_idle", "Diamond_collect"})
      m->AddState(s, tw::AnimationClip::Make(s));
    return m;
  }();
  return c;
}

/// The motion rig with the pair resting (lead at x `leadX`), a canvas and a praise template.
struct CoinRig : MotionRig {
  GameObject* canvas = nullptr;

  explicit CoinRig(float leadX = -7) {
    char1M->transform()->SetLocalPosition({leadX, 0, 0});
    char2M->transform()->SetLocalPosition({-leadX, 0, 0});
    canvas = GameObject::Create("Canvas");
    gm->Canvas = canvas;
    GameObject* praise = GameObject::Create("CoolText", templates->transform());
    GameObject::Create("Label", praise->transform())->AddComponent<tw::Text>();
    gm->Cool_Pref = praise;
    SetZ(0);
  }

  /// A group named `name` at z `z` under `parent` (the level root by default) holding coins at
  /// the given local places (x, z); each coin has an animated first child.
  GameObject* Group(const std::string& name, float z, const std::vector<tw::Vector2>& spots,
                    GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, (parent ? parent : root)->transform());
    g->transform()->SetPosition({0, 0, z});
    g->AddComponent<AnimPlay_AutoDelay>();
    const bool diamond = name.find("iamond") != std::string::npos;
    for (const tw::Vector2& s : spots) {
      GameObject* pick = GameObject::Create(diamond ? "diamond" : "coin", g->transform());
      pick->transform()->SetLocalPosition({s.x, 0.55f, s.y});
      pick->layer = kPickupLayer;
      pick->AddComponent<tw::BoxCollider>(Vector3(0.9f, 0.9f, 0.4f))->SetIsTrigger(true);
      GameObject::Create(diamond ? "diamond_mesh" : "coin_mesh", pick->transform())
          ->AddComponent<tw::Animator>(PickupAnimator());
    }
    return g;
  }

  void Frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  int Praises() const {
    int n = 0;
    for (tw::Transform* t : canvas->transform()->Children()) n += t->gameObject()->name == "CoolText(Clone)";
    return n;
  }
  static std::string State(GameObject* coin) {
    auto* a = coin->transform()->GetChild(0)->gameObject()->GetComponent<tw::Animator>();
    for (const char* s : {"Coin_idle", "Coin_collect", "Diamond_idle", "Diamond_collect"})
      if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
    return "Still";
  }
};

GameObject* CoinAt(GameObject* group, int i) { return group->transform()->GetChild(i)->gameObject(); }

TEST(CoinGroups, PickUpByDistanceTakesWholeCrossRowsWithinTheGate) {
  struct Case {
    const char* what;
    float groupZ, coinX, coinZ, rangeAdd;
    int coins;                // counted after one frame (the coin and its mirror at -coinX)
    bool trampoline = false;  // prepared as a trampoline's group instead of given rangeAdd
  };
  // The lead rests at x -7, z 0: the pick-up point is (-7, y, 0.5), the reach 1.5.
  const Case cases[] = {
      {"within reach: the coin and its mirror across the row", 0, -7, 0.5f, 0, 2},
      {"just out of reach", 0, -7, 2.1f, 0, 0},
      {"out of reach but within the group's extra range", 0, -7, 2.1f, 1, 2},
      {"a trampoline's group reaches 1 further", 0, -7, 2.9f, 0, 2, true},
      {"but no further", 0, -7, 3.1f, 0, 0, true},
      {"a coin the lead never meets", 0, -3, 0.5f, 0, 0},
      {"the group 20 away is not checked even with a coin in reach", 20, -7, -19.5f, 0, 0},
      {"the group just inside 20 is", 19.9f, -7, -19.4f, 0, 2},
  };
  for (const Case& c : cases) {
    CoinRig r;
    GameObject* g = r.Group("c9(Clone)", c.groupZ, {{c.coinX, c.coinZ}, {-c.coinX, c.coinZ}, {c.coinX, c.coinZ + 6}});
    if (c.trampoline) {
      g->GetComponent<AnimPlay_AutoDelay>()->TrampCoins();
    } else {
      g->GetComponent<AnimPlay_AutoDelay>()->LocalRangeAdd = c.rangeAdd;
    }
    r.Frames(1);
    EXPECT_EQ(r.gm->CoinsTotal, c.coins) << c.what;
    EXPECT_EQ(g->GetComponent<AnimPlay_AutoDelay>()->coinList.size(), 3u - c.coins) << c.what;
    if (c.coins) {
      EXPECT_EQ(CoinRig::State(CoinAt(g, 1)), "Coin_collect") << c.what << ": the mirrored coin plays its collect";
    }
  }
}

TEST(CoinGroups, AClearedGroupPraisesOnceAndGroupsUnderOneParentPraiseOnceBetweenThem) {
  CoinRig r;
  GameObject* parent = GameObject::Create("piece", r.root->transform());
  GameObject* a = r.Group("c9(Clone)", 0, {{-7, 0.5f}, {7, 0.5f}}, parent);
  GameObject* b = r.Group("c10(Clone)", 0, {{-7, 0.8f}, {7, 0.8f}}, parent);
  tw::LogCapture log;
  r.Frames(3);
  EXPECT_EQ(r.gm->CoinsTotal, 4);
  EXPECT_TRUE(log.HasPart("Collected c9(Clone) ,collectInfo0"));
  EXPECT_EQ(parent->name, "piece-coinsCollected-");
  EXPECT_EQ(a->GetComponent<AnimPlay_AutoDelay>()->collectInfo, 1);
  EXPECT_EQ(b->GetComponent<AnimPlay_AutoDelay>()->collectInfo, 0);
  ASSERT_EQ(r.Praises(), 1);
  const tw::Text* label = r.canvas->transform()->GetChild(0)->gameObject()->GetComponentInChildren<tw::Text>(true);
  ASSERT_NE(label, nullptr) << "the praise carries its text";
  EXPECT_NE(std::find(r.gm->coolT_AllCoins.begin(), r.gm->coolT_AllCoins.end(), label->text),
            r.gm->coolT_AllCoins.end());
}

TEST(CoinGroups, DiamondsUseTheirIdleAndNeverPraiseAndEmptyOrSilentGroupsNeverPraise) {
  struct Case {
    const char* name;
    bool silent;
    bool empty;
    const char* idle;
    int praises;
  };
  const Case cases[] = {{"diamond2(Clone)", false, false, "Diamond_idle", 0},
                        {"Diamond2(Clone)", false, false, "Diamond_idle", 1},  // the praise test keeps case
                        {"c9(Clone)", true, false, "Coin_idle", 0},
                        {"c9(Clone)", false, true, "", 0}};
  for (const Case& c : cases) {
    CoinRig r;
    r.SetZ(-30);  // far away: the ripple runs, nothing is taken
    GameObject* g =
        r.Group(c.name, 0, c.empty ? std::vector<tw::Vector2>{} : std::vector<tw::Vector2>{{-7, 0.5f}, {7, 0.5f}});
    auto* group = g->GetComponent<AnimPlay_AutoDelay>();
    group->No_AllCollectText = c.silent;
    r.Frames(1);
    if (!c.empty) {
      EXPECT_EQ(group->idleAnim, c.idle) << c.name;
      EXPECT_EQ(CoinRig::State(CoinAt(g, 0)), c.idle) << c.name;
    }
    r.SetZ(0);
    r.Frames(2);
    EXPECT_EQ(r.Praises(), c.praises) << c.name;
  }
}

TEST(CoinGroups, TheIdleRippleStartsRowByRowAndACrossRowTogether) {
  CoinRig r;
  r.SetZ(-100);
  // Rows at z 0 (two coins), 1.4 and 2.8, given out of order.
  GameObject* g = r.Group("c9(Clone)", 0, {{0, 2.8f}, {-7, 0}, {0, 1.4f}, {7, 0}});
  auto* group = g->GetComponent<AnimPlay_AutoDelay>();
  r.Frames(1);  // the start sorts the coins and starts the first row
  ASSERT_EQ(group->coinList.size(), 4u);
  EXPECT_EQ(group->coinList[0].get(), CoinAt(g, 1)) << "ties keep child order";
  EXPECT_EQ(group->coinList[1].get(), CoinAt(g, 3));
  EXPECT_EQ(group->coinList[3].get(), CoinAt(g, 0));
  EXPECT_EQ(CoinRig::State(CoinAt(g, 1)), "Coin_idle");
  EXPECT_EQ(CoinRig::State(CoinAt(g, 3)), "Coin_idle") << "the cross row starts in the same frame";
  EXPECT_EQ(CoinRig::State(CoinAt(g, 2)), "Still");
  r.Frames(6, 0.05f);  // 0.2 s between rows
  EXPECT_EQ(CoinRig::State(CoinAt(g, 2)), "Coin_idle");
  EXPECT_EQ(CoinRig::State(CoinAt(g, 0)), "Still");
  // Coins taken while the ripple runs shorten the list under it: the ripple just ends.
  r.SetZ(0);
  r.char1M->transform()->SetLocalPosition({0, 0, 0});
  r.gm->coin_PickUp_Range = 10;
  r.Frames(20, 0.05f);
  EXPECT_TRUE(group->coinList.empty());
  EXPECT_EQ(r.gm->CoinsTotal, 4);
}

TEST(CoinGroups, TrampolineGroupsListingAllTheirSiblingsCountEachCoinOnce) {
  CoinRig r(0);
  GameObject* holder = GameObject::Create("TrampCoins", r.root->transform());
  std::vector<AnimPlay_AutoDelay*> groups;
  for (int k = 0; k < 12; ++k) {
    GameObject* g = r.Group("coins_tramp(Clone)", 0.5f + 0.3f * (k % 3), {{0, 0}}, holder);
    g->transform()->SetPosition({-1.2f + 0.8f * (k / 3), 0, g->transform()->Position().z});
    groups.push_back(g->GetComponent<AnimPlay_AutoDelay>());
    groups.back()->TrampCoins();
  }
  r.SetZ(-40);
  r.Frames(20);  // past the 0.5 s rebuild, out of the gate
  for (auto* g : groups) ASSERT_EQ(g->coinList.size(), 12u);
  r.SetZ(0);
  r.Frames(3);
  EXPECT_EQ(r.gm->CoinsTotal, 12);
  EXPECT_EQ(r.Praises(), 1);
  EXPECT_EQ(holder->name, "TrampCoins-coinsCollected-");
}

TEST(CoinGroups, AProbeAndAGroupMeetingOneCoinInOneStepCountItOnceAndThePraiseStillFires) {
  CoinRig r;
  GameManager& gm = *r.gm;
  gm.ObstLayers = 1 << kPickupLayer;
  gm.IntroAnim = 10;
  gm.finDist = 300;
  gm.Obst_SideDist = 1;
  // The road under the pair, so the probes see no fall.
  r.root->AddComponent<tw::BoxCollider>(Vector3{40, 1, 800}, Vector3{0, -1.2f, 0});
  GameObject* g = r.Group("c9(Clone)", 0, {{-7, 0.55f}, {7, 0.55f}});
  r.Frames(1);  // the group's start, out of reach of nothing yet: both coins are in reach now
  EXPECT_EQ(gm.CoinsTotal, 2);
  // A probe meeting the taken coin counts nothing more.
  r.Step([&] { gm.ObstacleCheck(); });
  EXPECT_EQ(gm.CoinsTotal, 2);

  // The probe first: the group drops the taken coin and its mirror goes with it.
  CoinRig s;
  GameManager& gm2 = *s.gm;
  gm2.ObstLayers = 1 << kPickupLayer;
  gm2.IntroAnim = 10;
  gm2.finDist = 300;
  s.root->AddComponent<tw::BoxCollider>(Vector3{40, 1, 800}, Vector3{0, -1.2f, 0});
  GameObject* h = s.Group("c9(Clone)", 0, {{-7, 0.3f}, {7, 0.3f}});
  h->GetComponent<AnimPlay_AutoDelay>()->Check_FrowardOffset = -5;  // the group's reach lies behind
  s.Step([&] { gm2.ObstacleCheck(); });
  ASSERT_EQ(gm2.CoinsTotal, 1) << "the probe took the lead's coin";
  s.Frames(1);
  EXPECT_EQ(gm2.CoinsTotal, 2) << "the group counted only the mirrored coin";
  EXPECT_TRUE(h->GetComponent<AnimPlay_AutoDelay>()->coinList.empty());
  EXPECT_EQ(s.Praises(), 1);
  (void)g;
}

}  // namespace
