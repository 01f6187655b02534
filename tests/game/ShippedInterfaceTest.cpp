// The shipped interface as a player sees it: the progress bar clear of the totals, the whole
// complete screen on windows of any shape, and pickup popups that stay readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "game/GameScene.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/math/Rect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UI_Objs.h"

namespace {

struct Scene {
  tw::test::RunEnvironment env;  // the scene's saved progress and services are not the player's
  tw::Engine engine;
  GameManager* gm = nullptr;
  explicit Scene(int w = 540, int h = 960) {
    tw::Screen::SetSize(w, h);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions options;
    options.level = 3;
    options.layoutText = "L#r1/r1;c1/r1/r1/r6f";
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
    gm = GameManager::instance.get();
    gm->SaveLoad = false;
    engine.Frame(1.0 / 30);
  }
  ~Scene() { tw::Screen::SetSize(540, 960); }
};

/// The screen rectangle (pixels) of a user-interface object.
tw::Rect ScreenRect(tw::GameObject* g) {
  EXPECT_NE(g, nullptr);
  if (!g) return {};
  g->GetComponentInParent<tw::Canvas>()->UpdateLayout();
  const auto c = g->GetComponent<tw::RectTransform>()->WorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const tw::Rect& a, const tw::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

/// The first object called `name` below `root`, at any depth.
tw::GameObject* Named(tw::GameObject* root, const std::string& name) {
  for (tw::Transform* c : root->transform()->Children()) {
    if (c->gameObject()->name == name) return c->gameObject();
    if (tw::GameObject* below = Named(c->gameObject(), name)) return below;
  }
  return nullptr;
}

}  // namespace

TEST(ShippedInterface, TheProgressMarkerNeverSlidesUnderTheTotals) {
  Scene s;
  GameManager& gm = *s.gm;
  tw::GameObject* canvas = gm.Canvas.get();
  std::vector<tw::Rect> totals;
  for (const char* name : {"CoinIcon", "Coins", "DiamondIcon", "Diamonds"}) {
    tw::GameObject* g = Named(canvas, name);
    ASSERT_NE(g, nullptr) << name;
    totals.push_back(ScreenRect(g));
  }
  // The marker at every place from the start to the finish, with the level dots beside it.
  tw::GameObject* marker = gm.progress_point.get();
  for (float x = gm.progressRange.x; x <= gm.progressRange.y; x += 20) {
    marker->GetComponent<tw::RectTransform>()->SetAnchoredPosition({x, 0});
    const tw::Rect m = ScreenRect(marker);
    for (const tw::Rect& t : totals) EXPECT_FALSE(Overlap(m, t)) << "marker at " << x;
  }
  for (const char* name : {"LevelNow", "LevelNext", "Progress"})
    for (const tw::Rect& t : totals) EXPECT_FALSE(Overlap(ScreenRect(Named(canvas, name)), t)) << name;
}

TEST(ShippedInterface, TheCompleteScreenFitsPortraitLandscapeAndResizedWindows) {
  for (const auto& [w, h] :
       {std::pair{540, 960}, std::pair{960, 540}, std::pair{1280, 720}, std::pair{500, 500}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Scene s(w, h);
    UI_Objs* screen = s.gm->MakeScreen();
    ASSERT_NE(screen, nullptr);
    tw::GameObject* complete = screen->uComplete.get();
    complete->SetActive(true);
    for (const char* name : {"Title", "LevelText", "NextButton"}) {
      const tw::Rect r = ScreenRect(Named(complete, name));
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.xMax(), w + 0.5f) << name;
      EXPECT_LE(r.yMax(), h + 0.5f) << name;
    }
    // A window resized while playing: the interface follows it.
    tw::Screen::SetSize(h, w);
    const tw::Rect r = ScreenRect(Named(complete, "Title"));
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.yMax(), w + 0.5f);
    EXPECT_LE(r.xMax(), h + 0.5f);
  }
}

// The power bar stands over the reward field's white digits at the finish.
TEST(ShippedInterface, ThePowerBarLabelHasADarkEdge) {
  Scene s;
  tw::GameObject* bar = Named(s.gm->Canvas.get(), "PowerBar");
  ASSERT_NE(bar, nullptr);
  tw::Text* label = Named(bar, "Label")->GetComponent<tw::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "SPEED");
  EXPECT_GE(label->outlineWidth, 3);
  EXPECT_LT(label->outlineColor.r + label->outlineColor.g + label->outlineColor.b, 1);
  EXPECT_GT(label->outlineColor.a, 0.5f);
}

TEST(ShippedInterface, PopupsHaveADarkEdgeAndARowOfPickupsShowsOneReadablePlusOne) {
  Scene s;
  GameManager& gm = *s.gm;
  for (tw::GameObject* popup : {gm.OneUp.get(), gm.Cool_Pref.get(), gm.pFinish[2].get()}) {
    tw::Text* label = popup->GetComponentInChildren<tw::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->outlineWidth, 3) << popup->name;
    EXPECT_LT(label->outlineColor.r + label->outlineColor.g + label->outlineColor.b, 1) << popup->name;
  }
  // The praise and the finish bonus, which can be shown together, stand apart.
  tw::GameObject* praise = tw::Instantiate(gm.Cool_Pref.get(), gm.Canvas->transform());
  tw::GameObject* bonus = tw::Instantiate(gm.pFinish[2].get(), gm.Canvas->transform());
  EXPECT_FALSE(Overlap(ScreenRect(praise), ScreenRect(bonus)));
  tw::Destroy(praise);
  tw::Destroy(bonus);

  // Five pickups a little apart in a row ahead, then one far to the side.
  const float z = gm.PlayerZ() + 12;
  std::vector<tw::GameObject*> pickups;
  for (int i = 0; i < 5; ++i) {
    tw::GameObject* coin = tw::GameObject::Create("coin");
    coin->transform()->SetPosition({0.3f * static_cast<float>(i), 0.5f, z + 0.5f * static_cast<float>(i)});
    gm.CoinCollect(coin);
  }
  tw::GameObject* side = tw::GameObject::Create("coin");
  side->transform()->SetPosition({-6, 0.5f, z});
  gm.CoinCollect(side);
  s.engine.Frame(1.0 / 30);
  std::vector<tw::GameObject*> shown;
  for (tw::Transform* t : gm.Canvas->transform()->Children())
    if (t->gameObject()->name.find("OneUp") != std::string::npos && !t->gameObject()->IsDestroyed())
      shown.push_back(t->gameObject());
  ASSERT_EQ(shown.size(), 2u) << "the newest of the row and the one at the side";
  EXPECT_FALSE(Overlap(ScreenRect(shown[0]), ScreenRect(shown[1])));
  EXPECT_EQ(gm.CoinsTotal, 6) << "every pickup still counts";
}
