#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace tw {
namespace {

struct CanvasFixture : ::testing::Test {
  Engine engine;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
  void SetUp() override {
    Screen::SetSize(540, 960);
    root = GameObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
  }
  void TearDown() override { Screen::SetSize(540, 960); }
  RectTransform* Child(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root->transform());
    return RectTransform::Ensure(go);
  }
};

TEST_F(CanvasFixture, ScalesFromTheReferenceResolution) {
  const struct {
    int w, h;
    float match, scale;
  } cases[] = {
      {540, 960, 0, 0.5f}, {1080, 1920, 0, 1}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f}, {720, 1920, 0.5f, 0.8164966f},
  };
  for (const auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
    Rect r = canvas->rectTransform()->rect();
    EXPECT_NEAR(r.width, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(r.height, c.h / c.scale, 1e-2f);
  }
  // Expand keeps the whole reference rectangle on screens of any shape.
  canvas->screenMatchMode = CanvasScreenMatch::Expand;
  const struct {
    int w, h;
    float scale;
  } expand[] = {{540, 960, 0.5f}, {960, 540, 0.28125f}, {1080, 2400, 1}, {1600, 1920, 1}, {800, 400, 400 / 1920.0f}};
  for (const auto& c : expand) {
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
    Rect r = canvas->rectTransform()->rect();
    EXPECT_GE(r.width, 1080 - 1e-2f);
    EXPECT_GE(r.height, 1920 - 1e-2f);
  }
  canvas->screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
  Screen::SetSize(1080, 1920);
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2;
  EXPECT_FLOAT_EQ(canvas->Size().x, 1080 / 2.0f);
}

TEST_F(CanvasFixture, RectsFollowAnchorsPivotAndTheScreen) {
  RectTransform* corner = Child("corner");
  corner->Place({1, 1}, {200, 100}, {-20, -30}, {1, 1});  // top right, inset
  auto c = corner->WorldCorners();
  // The canvas is 1080 x 1920 units on a 540 x 960 screen: half a pixel per unit.
  EXPECT_NEAR(c[2].x, 540 - 10, 1e-3f);
  EXPECT_NEAR(c[2].y, 960 - 15, 1e-3f);
  EXPECT_NEAR(c[0].x, 540 - 10 - 100, 1e-3f);
  EXPECT_NEAR(c[0].y, 960 - 15 - 50, 1e-3f);

  Screen::SetSize(1080, 2400);  // a taller phone: still pinned to its corner
  c = corner->WorldCorners();
  EXPECT_NEAR(c[2].x, 1080 - 20, 1e-3f);
  EXPECT_NEAR(c[2].y, 2400 - 30, 1e-3f);
  EXPECT_EQ(corner->AnchoredPosition(), Vector2(-20, -30));

  RectTransform* fill = Child("fill");
  fill->Stretch(10, 20, 30, 40);
  Rect r = fill->rect();
  EXPECT_NEAR(r.width, 1080 - 40, 1e-3f);
  EXPECT_NEAR(r.height, 2400 - 60, 1e-3f);
  c = fill->WorldCorners();
  EXPECT_NEAR(c[0].x, 10, 1e-3f);
  EXPECT_NEAR(c[0].y, 20, 1e-3f);
  EXPECT_NEAR(c[2].x, 1080 - 30, 1e-3f);
  EXPECT_NEAR(c[2].y, 2400 - 40, 1e-3f);
}

TEST_F(CanvasFixture, MovingTheTransformMovesTheElement) {
  // A popup placed where an object shows on screen: local position relative to the canvas centre.
  RectTransform* popup = Child("popup");
  popup->SetSizeDelta({100, 100});
  Vector2 size = canvas->rectTransform()->rect().size();
  float u = 0.25f, v = 0.75f;
  popup->transform()->SetLocalPosition({u * size.x - size.x / 2, v * size.y - size.y / 2, 0});
  auto c = popup->WorldCorners();
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 0.25f * 540, 1e-3f);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, 0.75f * 960, 1e-3f);
  EXPECT_TRUE(popup->ContainsScreenPoint({135, 720}));
  EXPECT_FALSE(popup->ContainsScreenPoint({135 + 30, 720}));
}

TEST_F(CanvasFixture, LayoutGroupsPlaceTheirChildren) {
  RectTransform* row = Child("row");
  row->SetSizeDelta({400, 100});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding.left = 5;
  h->childForceExpandWidth = false;
  h->childForceExpandHeight = false;
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = Child("item", row->transform());
    kids[i]->SetSizeDelta({100, 50});
  }
  kids[1]->gameObject()->SetActive(false);  // inactive children take no room
  canvas->UpdateLayout();
  auto left = [&](RectTransform* r) { return r->transform()->LocalPosition().x + r->rect().x; };
  EXPECT_NEAR(left(kids[0]), -200 + 5, 1e-3f);
  EXPECT_NEAR(left(kids[2]), -200 + 5 + 110, 1e-3f);
  EXPECT_NEAR(kids[0]->transform()->LocalPosition().y + kids[0]->rect().yMax(), 50, 1e-3f) << "aligned to the top";

  h->childAlignment = TextAnchor::MiddleRight;
  canvas->UpdateLayout();
  EXPECT_NEAR(left(kids[2]) + 100, 200, 1e-3f);
  EXPECT_NEAR(kids[2]->transform()->LocalPosition().y, 0, 1e-3f);

  h->childControlWidth = true;
  h->childForceExpandWidth = true;
  canvas->UpdateLayout();
  EXPECT_NEAR(kids[0]->rect().width, (400 - 5 - 10) / 2.0f, 1e-3f) << "controlled and expanded";

  RectTransform* grid = Child("grid");
  grid->SetSizeDelta({330, 400});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 80};
  g->spacing = {10, 20};
  RectTransform* cells[5];
  for (auto& cell : cells) cell = Child("cell", grid->transform());
  canvas->UpdateLayout();
  auto corner = [&](RectTransform* r) {
    Vector3 p = r->transform()->LocalPosition();
    return Vector2{p.x + r->rect().x, p.y + r->rect().yMax()};
  };
  EXPECT_EQ(corner(cells[0]), Vector2(-165, 200));
  EXPECT_EQ(corner(cells[2]), Vector2(-165 + 220, 200));
  EXPECT_EQ(corner(cells[3]), Vector2(-165, 200 - 100)) << "three columns fit, the fourth cell starts row two";
  EXPECT_EQ(cells[4]->rect().size(), Vector2(100, 80));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The engine keeps its enabled canvases in a list: the root canvases come from it in drawing
// order (sorting order, then creation) through every way a canvas is switched on and off.
TEST_F(CanvasFixture, RootCanvasesFollowEnablingNestingAndSortingOrder) {
  auto make = [](const char* name, int order, Transform* parent = nullptr) {
    auto* c = GameObject::Create(name, parent)->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  };
  Canvas* top = make("top", 5);
  Canvas* low = make("low", -1);
  Canvas* inner = make("inner", -9, top->transform());  // part of `top`, never a root
  Canvas* late = make("late", 0);
  using List = std::vector<Canvas*>;
  EXPECT_EQ(Canvas::RootCanvases(), (List{low, canvas, late, top}));
  late->SetEnabled(false);
  top->gameObject()->SetActive(false);
  EXPECT_EQ(Canvas::RootCanvases(), (List{low, canvas}));
  late->SetEnabled(true);  // back in creation order among equal orders
  top->gameObject()->SetActive(true);
  top->SetEnabled(false);  // its child canvas is a root while it is off
  EXPECT_EQ(Canvas::RootCanvases(), (List{inner, low, canvas, late}));
  top->SetEnabled(true);
  Destroy(low->gameObject());
  EXPECT_EQ(Canvas::RootCanvases(), (List{low, canvas, late, top})) << "there until the end of the frame";
  engine.Frame(1.0 / 30);
  EXPECT_EQ(Canvas::RootCanvases(), (List{canvas, late, top}));
}

}  // namespace
}  // namespace tw
