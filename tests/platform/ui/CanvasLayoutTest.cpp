#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
      {540, 960, 0, 0.5f},           {1080, 1920, 0, 1}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f},
      {720, 1920, 0.5f, 0.8164966f},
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

namespace tw {
namespace {

/// Every rect transform below a canvas, inactive ones too, as a layout leaves it: its settings,
/// its anchored and local position and its rectangle.
struct Placed {
  std::string name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Vector3 local;
  Rect rect;
  bool operator==(const Placed& o) const {
    const auto same = [](float a, float b) { return a == b; };
    return name == o.name && same(anchorMin.x, o.anchorMin.x) && same(anchorMin.y, o.anchorMin.y) &&
           same(anchorMax.x, o.anchorMax.x) && same(anchorMax.y, o.anchorMax.y) && same(pivot.x, o.pivot.x) &&
           same(pivot.y, o.pivot.y) && same(sizeDelta.x, o.sizeDelta.x) && same(sizeDelta.y, o.sizeDelta.y) &&
           same(anchored.x, o.anchored.x) && same(anchored.y, o.anchored.y) && same(local.x, o.local.x) &&
           same(local.y, o.local.y) && same(local.z, o.local.z) && same(rect.x, o.rect.x) && same(rect.y, o.rect.y) &&
           same(rect.width, o.rect.width) && same(rect.height, o.rect.height);
  }
};

void PrintTo(const Placed& p, std::ostream* os) {
  *os << p.name << " local (" << p.local.x << ", " << p.local.y << ") size " << p.rect.width << " x " << p.rect.height
      << " anchored (" << p.anchored.x << ", " << p.anchored.y << ")";
}

std::vector<Placed> Placements(Transform* t, std::vector<Placed> out = {}) {
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
    out.push_back({t->gameObject()->name, rt->AnchorMin(), rt->AnchorMax(), rt->Pivot(), rt->SizeDelta(),
                   rt->AnchoredPosition(), t->LocalPosition(), rt->rect()});
  for (Transform* c : t->Children()) out = Placements(c, std::move(out));
  return out;
}

/// A screen's worth of interface: a stretched panel with a corner badge, a row whose layout sizes
/// its labels by their text, a grid, a group of its own in a plain object, and a popup placed
/// through its transform.
class LayoutScene : public CanvasFixture {
 protected:
  RectTransform *panel = nullptr, *badge = nullptr, *row = nullptr, *grid = nullptr, *popup = nullptr, *spare = nullptr;
  std::vector<Text*> labels;
  HorizontalLayoutGroup* rowLayout = nullptr;
  void SetUp() override {
    CanvasFixture::SetUp();
    panel = Child("panel");
    panel->Stretch(20, 40, 20, 40);
    badge = Child("badge", panel->transform());
    badge->Place({1, 1}, {80, 80}, {-10, -10}, {1, 1});
    Child("mark", badge->transform())->Place({0, 0}, {10, 10});
    row = Child("row", panel->transform());
    row->Place({0.5f, 1}, {900, 120}, {0, -200}, {0.5f, 1});
    rowLayout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    rowLayout->childControlWidth = true;
    rowLayout->childForceExpandWidth = false;
    rowLayout->spacing = 12;
    for (const char* word : {"Level", "22", "Coins", "SPEED"}) {
      RectTransform* item = Child(word, row->transform());
      labels.push_back(item->gameObject()->AddComponent<Text>());
      labels.back()->text = word;
      labels.back()->fontSize = 40;
    }
    grid = Child("grid", panel->transform());
    grid->Place({0, 0}, {500, 400}, {30, 30}, {0, 0});
    grid->gameObject()->AddComponent<GridLayoutGroup>()->cellSize = {150, 90};
    for (int i = 0; i < 5; ++i) Child("cell", grid->transform());
    GameObject* plain = GameObject::Create("plain", panel->transform());
    spare = Child("spare", plain->transform());
    spare->Place({0.5f, 0.5f}, {60, 60}, {5, 5});
    popup = Child("popup");
    popup->SetSizeDelta({120, 60});
    ASSERT_TRUE(labels[0]->ActiveFont()) << "the shipped font is missing";
  }
  struct Change {
    const char* name;
    std::function<void()> make;
    bool laidOutByItself = false;  ///< leaves nothing for a layout to do
  };
  /// The changes a layout has to follow.
  std::vector<Change> Changes() {
    return {
        {"a label's text", [this] { labels[1]->text = "2222222"; }},
        {"a group's spacing", [this] { rowLayout->spacing = 30; }},
        {"a group's alignment", [this] { rowLayout->childAlignment = TextAnchor::MiddleRight; }},
        {"the panel's size", [this] { panel->Stretch(60, 10, 60, 200); }},
        {"the row's pivot",
         [this] {
           row->SetPivot({0, 1});
         }},
        {"the badge's pivot",
         [this] {
           badge->SetPivot({0.5f, 0.5f});
         }},
        {"the last label switched off", [this] { labels[3]->gameObject()->SetActive(false); }},
        {"the label switched on again", [this] { labels[3]->gameObject()->SetActive(true); }},
        {"a label moved to the grid", [this] { labels[2]->transform()->SetParent(grid->transform(), false); }},
        {"a label put first", [this] { labels[3]->transform()->SetSiblingIndex(0); }},
        {"a label made", [this] { Child("new", row->transform())->gameObject()->AddComponent<Text>()->text = "NEW"; }},
        {"a cell destroyed", [this] { DestroyImmediate(grid->transform()->GetChild(0)->gameObject()); }},
        {"the window's size", [] { Screen::SetSize(960, 540); }},
        {"the canvas's match", [this] { canvas->matchWidthOrHeight = 1; }},
        {"the popup moved through its transform",
         [this] {
           popup->transform()->SetLocalPosition({100, 200, 0});
         },
         true},
        {"a label moved through its transform",
         [this] {
           labels[1]->transform()->SetLocalPosition({7, 8, 0});
         }},
        {"a group switched off", [this] { rowLayout->SetEnabled(false); }, true},
        {"a stretched element in a plain object", [this] { spare->Stretch(1, 2, 3, 4); }, true},
    };
  }
};

// Layout goes over only what changed; after any change it leaves every element where a layout
// of the whole canvas puts it, and a frame with no change leaves everything as it is.
TEST_F(LayoutScene, OnlyWhatChangedIsLaidOutAndTheResultIsAWholeLayouts) {
  canvas->UpdateLayoutFully();
  canvas->UpdateLayout();
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.name);
    c.make();
    canvas->UpdateLayout();
    const auto laidOut = Placements(root->transform());
    canvas->UpdateLayoutFully();
    EXPECT_EQ(laidOut, Placements(root->transform()));
    canvas->UpdateLayout();
    const uint64_t placements = Transform::ChangeCount(), epoch = RectTransform::LayoutEpoch();
    canvas->UpdateLayout();  // nothing changed since
    EXPECT_EQ(Transform::ChangeCount(), placements);
    EXPECT_EQ(RectTransform::LayoutEpoch(), epoch);
  }
}

// The comparison above fails for a layout that misses a change: every change of the list leaves
// the interface other than a whole layout does until it is laid out.
TEST_F(LayoutScene, EachChangeLeftUnlaidDiffersFromAWholeLayout) {
  canvas->UpdateLayoutFully();
  for (const Change& c : Changes()) {
    SCOPED_TRACE(c.name);
    c.make();
    const auto missed = Placements(root->transform());
    canvas->UpdateLayoutFully();
    if (c.laidOutByItself)
      EXPECT_EQ(missed, Placements(root->transform()));
    else
      EXPECT_NE(missed, Placements(root->transform()));
  }
}

}  // namespace
}  // namespace tw
