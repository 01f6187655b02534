// Pickups, the finish with its bonus, the saved progress in a real store, the reward landing,
// the win after its delay and the confetti.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>

#include "MotionRig.h"
#include "platform/KilledWriter.h"
#include "platform/ScratchFolder.h"
#include "platform/anim/Animator.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/RawStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using tw::GameObject;
using tw::Vector3;

namespace {

constexpr int kObstacleLayer = 8;
const std::string kProduct = tw::Application::ProductName();

/// The motion rig with the finish templates, the totals' labels, a canvas with a main camera,
/// and the store in a scratch folder of its own.
struct FinishRig : MotionRig {
  tw::test::ScratchFolder scratch;
  std::filesystem::path dir;
  GameObject* canvas = nullptr;
  GameObject* uiCam = nullptr;

  FinishRig() {
    dir = scratch.Path();  // a folder of its own: the same test may run in other builds at once
    tw::PlayerPrefs::UseFolder(dir.string());
    GameManager& g = *gm;
    g.SaveLoad = true;
    g.ObstLayers = 1 << kObstacleLayer;
    g.Level = 4;
    canvas = GameObject::Create("Canvas");
    tw::RectTransform::Ensure(canvas)->SetSizeDelta({1000, 2000});
    g.Canvas = canvas;
    uiCam = GameObject::Create("UI_Cam");
    g.UI_Cam = uiCam;
    GameObject* cam = rig->transform()->GetChild(0)->gameObject();
    cam->tag = "MainCamera";
    cam->AddComponent<tw::Camera>();
    g.pFinish.emplace_back(GameObject::Create("fin_pad", templates->transform()));
    g.pFinish.emplace_back(GameObject::Create("finish_fx", templates->transform()));
    GameObject* bonus = GameObject::Create("BonusPopup", templates->transform());
    GameObject::Create("Label", bonus->transform())->AddComponent<tw::Text>();
    g.pFinish.emplace_back(bonus);
    g.OneUp = GameObject::Create("OneUp", templates->transform());
    g.pConfettiCam = GameObject::Create("confetti", templates->transform());
    g.coins_Text = GameObject::Create("Coins", canvas->transform())->AddComponent<tw::Text>();
    g.diamonds_Text = GameObject::Create("Diamonds", canvas->transform())->AddComponent<tw::Text>();
    SetZ(400);
  }
  ~FinishRig() {
    tw::PlayerPrefs::Close();
    tw::PlayerPrefs::UseFolder("");
    std::filesystem::remove_all(dir);
  }

  /// A piece of the reward field on the probe layers, under the player from z `from` to `to`.
  GameObject* Piece(const std::string& name, float from, float to) {
    GameObject* g = GameObject::Create(name, root->transform());
    g->layer = kObstacleLayer;
    g->transform()->SetPosition({0, -0.1f, (from + to) / 2});
    g->AddComponent<tw::BoxCollider>(Vector3{20, 0.2f, to - from});
    return g;
  }
  GameObject* CanvasChild(const std::string& name) const {
    for (tw::Transform* t : canvas->transform()->Children())
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 30) engine.Frame(1.0 / 30);
  }
  /// The next level's controller, made as a scene reload makes it: its creation reads the store.
  static GameManager* NextController() {
    GameObject* host = GameObject::Create("Next");
    host->SetActive(false);
    GameManager* next = host->AddComponent<GameManager>();
    host->SetActive(true);
    next->SetEnabled(false);
    return next;
  }
};

TEST(Finish, TheBonusIsAddedAndProgressSavedOnceThenTheWinFollows) {
  struct Case {
    std::string bonus;
    bool saveLoad;
    int coins;
  };
  const Case cases[] = {{"25", true, 32}, {"x", true, 7}, {"25", false, 32}};
  for (const Case& c : cases) {
    FinishRig r;
    GameManager& gm = *r.gm;
    gm.SaveLoad = c.saveLoad;
    gm.CoinsTotal = 7;
    gm.DiamondTotal = 3;
    gm.Moving = 2;
    gm.LevelFinish(c.bonus);
    const std::string what = c.bonus + (c.saveLoad ? " saved" : " unsaved");
    EXPECT_EQ(gm.CoinsTotal, c.coins) << what;
    EXPECT_EQ(gm.coins_Text->text, std::to_string(c.coins)) << what;
    EXPECT_EQ(gm.CoolShow, 3);
    EXPECT_TRUE(gm.noHit_Force);
    EXPECT_EQ(gm.Moving, -2);
    EXPECT_FALSE(gm.CanControl);
    EXPECT_EQ(tw::PlayerPrefs::HasKey(kProduct + "_Coins"), c.saveLoad) << what;
    if (c.saveLoad) {
      EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Coins"), c.coins);
      EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Doamonds"), 3);
      EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Level"), 5);
    }
    GameObject* popup = r.CanvasChild("BonusPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponentInChildren<tw::Text>()->text, "+" + std::to_string(c.coins - 7));
    bool fx = false;
    for (tw::Transform* t : r.root->transform()->Children())
      if (t->gameObject()->name == "finish_fx(Clone)") fx = t->Position() == Vector3(0, 0.6f, 400);
    EXPECT_TRUE(fx);

    // A later finish in the same level adds nothing.
    gm.LevelFinish("50");
    EXPECT_EQ(gm.CoinsTotal, c.coins);

    r.Frames(gm.HappyEnd_Delay - 0.2f);
    EXPECT_EQ(gm.GameOver, 0);
    r.Frames(0.4f);
    EXPECT_EQ(gm.GameOver, 1);
  }
}

TEST(Finish, SavedProgressSurvivesARestartOfTheStore) {
  FinishRig r;
  GameManager& gm = *r.gm;
  gm.CoinsTotal = 10;
  gm.DiamondTotal = 2;
  gm.LevelFinish("40");
  tw::PlayerPrefs::Close();  // as a new process sees it

  GameManager* next = FinishRig::NextController();
  EXPECT_EQ(next->CoinsTotal, 50);
  EXPECT_EQ(next->DiamondTotal, 2);
  EXPECT_EQ(next->Level, 5);
}

TEST(Finish, ALevelWonAtTheCapIsSavedSoThatItLoadsAgain) {
  for (int level : {GameManager::kMaxSavedLevel - 1, GameManager::kMaxSavedLevel, INT_MAX}) {
    SCOPED_TRACE(level);
    FinishRig r;
    r.gm->Level = level;
    r.gm->LevelFinish("1");
    tw::PlayerPrefs::Close();
    EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Level"), GameManager::kMaxSavedLevel);

    tw::LogCapture log;
    GameManager* next = FinishRig::NextController();
    EXPECT_EQ(next->Level, GameManager::kMaxSavedLevel);
    EXPECT_EQ(log.Count(tw::LogLevel::Warning), 0);
  }
}

// A child wins one level after another and is killed without warning, at a different moment of
// its save each round: the saved coins always belong to the saved level, so a replay cannot
// bank a level's coins twice.
TEST(Finish, AKillWhileSavingAWinNeverSavesTheCoinsWithoutTheLevel) {
  FinishRig r;
  GameManager& gm = *r.gm;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    tw::PlayerPrefs::Close();
    const tw::test::KilledWriter run = tw::test::KillWhileWriting(round, [&gm](int level) {
      tw::Log::SetEchoToStderr(false);
      gm.CoolShow = 0;
      gm.Level = level;
      gm.CoinsTotal = 0;
      gm.LevelFinish(std::to_string(level * 10));  // saves coins level*10 with level + 1
      return true;
    });
    ASSERT_TRUE(run.killed);
    ASSERT_GE(run.done, 3);
    const int won = run.done;

    const int level = tw::PlayerPrefs::GetInt(kProduct + "_Level", -1);
    EXPECT_GE(level, won + 1);
    EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Coins", -1), (level - 1) * 10) << "level " << level;
  }
}

// Another program holds the store's write lock when the level is won: the win's frame waits once,
// briefly, and the run goes on with the win kept in memory, where the next level's controller
// reads it; the file takes it at quit, once the lock is free.
TEST(Finish, AWinWhileAnotherProgramLocksTheStoreIsWrittenLater) {
  FinishRig r;
  GameManager& gm = *r.gm;
  gm.Level = 7;
  gm.CoinsTotal = 500;
  gm.DiamondTotal = 3;
  tw::PlayerPrefs::SetInt(kProduct + "_Coins", 500);
  tw::PlayerPrefs::SetInt(kProduct + "_Level", 7);
  const std::string file = tw::PlayerPrefs::FilePath();
  auto inFile = [&file](const std::string& key) {
    return tw::test::QueryInt(file, "SELECT value FROM prefs WHERE key = '" + kProduct + key + "'");
  };
  tw::test::HeldLock other(file);
  ASSERT_TRUE(other.Held());

  tw::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  gm.LevelFinish("25");
  // A bound far above the store's one short wait, far below the seconds of a wait per statement.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(
      log.HasPart("(another program holds the file's lock): none of them is written, so the file keeps its "
                  "earlier values; they are kept in memory and written at the next save or at quit"));
  EXPECT_EQ(inFile("_Level"), 7);
  EXPECT_EQ(inFile("_Coins"), 500);

  GameManager* next = FinishRig::NextController();
  EXPECT_EQ(next->Level, 8);
  EXPECT_EQ(next->CoinsTotal, 525);
  EXPECT_EQ(next->DiamondTotal, 3);

  other.Release();
  tw::PlayerPrefs::Close();  // as at quit
  EXPECT_EQ(inFile("_Level"), 8);
  EXPECT_EQ(inFile("_Coins"), 525);
  EXPECT_EQ(inFile("_Doamonds"), 3);
  r.Frames(gm.HappyEnd_Delay + 0.1f);
  EXPECT_EQ(gm.GameOver, 1);
}

TEST(Finish, AHugeBonusCannotWrapTheSavedTotal) {
  FinishRig r;
  GameManager& gm = *r.gm;
  gm.CoinsTotal = 2000000000;
  gm.LevelFinish("99999999999");
  EXPECT_EQ(gm.CoinsTotal, INT_MAX);
  EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Coins"), INT_MAX);
}

TEST(Finish, APickupIsCountedByItsAnimatedObjectsName) {
  struct Case {
    std::string top, child;  // the picked object and, when it has no animator, its child 0
    int coins, diamonds;
  };
  const Case cases[] = {{"coin", "", 1, 0},
                        {"diamond", "", 0, 1},
                        {"Diamond", "", 1, 0},
                        {"group", "diamond_mesh", 0, 1},
                        {"diamond", "coin_mesh", 1, 0}};
  for (const Case& c : cases) {
    FinishRig r;
    GameManager& gm = *r.gm;
    GameObject* pick = GameObject::Create(c.top, r.root->transform());
    pick->transform()->SetPosition({0, 0.75f, 410});
    GameObject* animated = pick;
    if (!c.child.empty()) animated = GameObject::Create(c.child, pick->transform());
    animated->AddComponent<tw::Animator>();
    gm.CoinCollect(pick);
    gm.CoinCollect(nullptr);
    EXPECT_EQ(gm.CoinsTotal, c.coins) << c.top << "/" << c.child;
    EXPECT_EQ(gm.DiamondTotal, c.diamonds) << c.top << "/" << c.child;
    EXPECT_EQ(gm.coins_Text->text, std::to_string(c.coins));
    EXPECT_EQ(gm.diamonds_Text->text, std::to_string(c.diamonds));
    GameObject* popup = r.CanvasChild("OneUp(Clone)");
    ASSERT_NE(popup, nullptr);
    // Placed where the camera sees the pickup, relative to the canvas centre.
    const Vector3 v = tw::Camera::Main()->WorldToViewportPoint(animated->transform()->Position());
    EXPECT_NEAR(popup->transform()->LocalPosition().x, v.x * 1000 - 500, 1e-2f);
    EXPECT_NEAR(popup->transform()->LocalPosition().y, v.y * 2000 - 1000, 1e-2f);
  }
}

TEST(Finish, TheRewardLandingWaitsThenFindsThePieceUnderThePairSkippingTheBall) {
  FinishRig r;
  GameManager& gm = *r.gm;
  gm.CoinsTotal = 1;
  GameObject* ball = r.Piece("ball", 395, 405);  // a ball lying on the field is skipped
  ball->transform()->SetPosition({0, 0.5f, 402});
  r.Piece("fin_10", 390, 410);
  gm.Moving = -2;
  tw::LogCapture log;
  gm.StartRoutine(gm.RewardLandRoutine());
  r.Frames(gm.HappyEnd_Delay - 0.2f);
  EXPECT_EQ(gm.CoolShow, 0) << "nothing is probed before the delay";
  r.Frames(0.3f);
  EXPECT_TRUE(log.Has("rewardCol: BUG ball"));
  EXPECT_EQ(gm.CoolShow, 0);
  ball->SetActive(false);
  r.Frames(0.1f);
  EXPECT_TRUE(log.Has("rewardCol: fin_10"));
  EXPECT_EQ(gm.CoolShow, 3);
  EXPECT_EQ(gm.CoinsTotal, 11);
  EXPECT_EQ(tw::PlayerPrefs::GetInt(kProduct + "_Level"), 5);
  EXPECT_EQ(r.uiCam->transform()->ChildCount(), 0);
  r.Frames(gm.Confetti_Delay + 0.1f);
  ASSERT_EQ(r.uiCam->transform()->ChildCount(), 1);
  EXPECT_EQ(r.uiCam->transform()->GetChild(0)->LocalPosition(), Vector3());
  r.Frames(gm.HappyEnd_Delay);
  EXPECT_EQ(gm.GameOver, 1);
}

}  // namespace
