/*
 * Drives pointer input through the UI the way a running program would: an event goes into the
 * static input queue, a whole engine frame consumes it, and the test then reads hits, clicks,
 * tints or slider values. The fixture owns the engine and its two systems and lays out boxes in
 * pixel coordinates, so expected hits can be worked out by hand. Input and Screen are static and
 * outlive a test, which is why they are reset around each one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

namespace tw {
namespace {

class Screenish final : public Component {
  TW_COMPONENT(Screenish)

 public:
  // Counts per instance. DeclareMethods binds the name to this, so a copied component has to
  // register itself for its own counter to move.
  int next = 0;
  void NextLvl() { ++next; }
  void DeclareMethods(MethodList& m) override { m.Add("NextLvl", &Screenish::NextLvl, this); }
};

// Canvas at scale 1 (a 1080 x 1920 screen): canvas units are pixels, and the centre is (540, 960).
struct PointerFixture : ::testing::Test {
  // Members are destroyed in reverse order, so both systems are gone before the engine they were
  // registered with.
  Engine engine;
  InputSystem input;
  UISystem ui;
  GameObject* root = nullptr;
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Input::Reset();
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
  }
  void TearDown() override {
    Input::Reset();
    // The size is static, so it is put back for tests that run later in the same process.
    Screen::SetSize(540, 960);
  }
  // The anchor is the parent's lower left corner, so under the root the centre is a screen pixel;
  // under another parent it is an offset from that parent's corner.
  GameObject* Box(const char* name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root->transform());
    RectTransform::Ensure(go)->Place({0, 0}, size, centre);
    go->AddComponent<Image>();
    return go;
  }
  // Runs one frame per event, so a press and its release never share a frame.
  void Send(InputEvent::Kind kind, Vector2 at, int id = 0) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    Input::Queue(e);
    engine.Frame(1.0 / 30);
  }
};

TEST_F(PointerFixture, PointerOverUiForMouseAndTouch) {
  GameObject* button = Box("palette", {200, 200}, {100, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "no pointer yet";
  // The palette spans 150 to 250 on both axes, so (210, 190) is inside and (400, 400) is not.
  Send(InputEvent::Kind::MouseMove, {210, 190});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
  Send(InputEvent::Kind::MouseMove, {400, 400});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

  Send(InputEvent::Kind::TouchDown, {800, 800}, 0);
  Send(InputEvent::Kind::TouchDown, {180, 220}, 1);  // the second finger is on the palette
  // The mouse still rests at (400, 400) and finger 0 is off the palette, so only finger 1 can make
  // the call without an id true.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));

  // What stops hits: no raycast target, a group that blocks none, an inactive or disabled element.
  auto* img = button->GetComponent<Image>();
  const std::function<void(bool)> toggles[] = {
      [&](bool on) { img->raycastTarget = on; },
      [&](bool on) {
        // The first call adds the group and the second finds it again, so the palette never
        // carries two.
        auto* g = button->GetComponent<CanvasGroup>() ? button->GetComponent<CanvasGroup>()
                                                      : button->AddComponent<CanvasGroup>();
        g->blocksRaycasts = on;
      },
      [&](bool on) { button->SetActive(on); },
      [&](bool on) { img->SetEnabled(on); },
  };
  // No frame runs between a switch and its query, so the answer has to come from the present state
  // of the element, not from a result kept since the last frame. Finger 1 stays down on the
  // palette throughout.
  for (const auto& set : toggles) {
    set(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    set(true);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  }
  EXPECT_EQ(EventSystem::current(), &ui.events);
}

TEST_F(PointerFixture, ButtonClicksOnceForPressAndReleaseOverIt) {
  struct Case {
    const char* what;
    Vector2 press, release;
    bool touch;
    int clicks;
  };
  // The button spans x 340 to 740 and y 860 to 1060: (600, 1000) is still on it, (540, 1300) is
  // 240 above its top edge.
  const Vector2 in{540, 960}, in2{600, 1000}, out{540, 1300};
  const Case cases[] = {
      {"mouse press and release inside", in, in2, false, 1},
      {"touch press and release inside", in, in2, true, 1},
      {"release outside", in, out, false, 0},
      {"press outside, release inside", out, in, true, 0},
  };
  for (const Case& c : cases) {
    GameObject* go = Box("next", {540, 960}, {400, 200});
    auto* b = go->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Send(c.touch ? InputEvent::Kind::TouchDown : InputEvent::Kind::MouseDown, c.press, 0);
    Send(c.touch ? InputEvent::Kind::TouchMove : InputEvent::Kind::MouseMove, c.release, 0);
    Send(c.touch ? InputEvent::Kind::TouchUp : InputEvent::Kind::MouseUp, c.release, 0);
    // One more frame gives a repeated click the chance to show up in the count.
    engine.Frame(1.0 / 30);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // Removed at once, so the next case's button does not share the spot with this one, and the
    // listener goes before the counter it refers to.
    DestroyImmediate(go);
  }
}

TEST_F(PointerFixture, ClicksNeedAnInteractableUncoveredButton) {
  GameObject* go = Box("next", {540, 960}, {400, 200});
  auto* b = go->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  auto tap = [&] {
    Send(InputEvent::Kind::TouchDown, {540, 960}, 2);
    Send(InputEvent::Kind::TouchUp, {540, 960}, 2);
  };
  b->interactable = false;
  tap();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->CurrentState(), SelectionState::Disabled);
  b->interactable = true;
  // The group sits on the button's own object; switching it off blocks the click although the
  // button itself is interactable again.
  auto* group = go->AddComponent<CanvasGroup>();
  group->interactable = false;
  tap();
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  GameObject* cover = Box("backdrop", {540, 960}, {1080, 1920});  // drawn later, so on top
  tap();
  EXPECT_EQ(clicks, 0) << "the backdrop takes the hit";
  cover->GetComponent<Image>()->raycastTarget = false;
  tap();
  EXPECT_EQ(clicks, 1);
  // A label on the button passes its hits to the button.
  Box("label", {200, 100}, {100, 50}, go->transform());
  // The label's centre in pixels: the button's lower left corner (340, 860) plus (200, 100) gives
  // (540, 960).
  Send(InputEvent::Kind::TouchDown, {540 - 200 + 200, 960 - 100 + 100}, 2);
  Send(InputEvent::Kind::TouchUp, {540, 960}, 2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerFixture, ButtonsCallOperationsByNameAlsoInCopies) {
  GameObject* screen = GameObject::Create("UI_gOver", root->transform());
  RectTransform::Ensure(screen)->Stretch();
  auto* logic = screen->AddComponent<Screenish>();
  GameObject* go = Box("next", {540, 960}, {400, 200}, screen->transform());
  go->AddComponent<Button>()->onClick.AddListener(logic, "NextLvl");
  // Template and copy fill the same area, so the template must be inactive or both buttons would
  // compete for the press.
  screen->SetActive(false);  // a template
  GameObject* copy = Instantiate(screen, root->transform());
  // The copy takes over the inactive state and has to be switched on.
  copy->SetActive(true);
  Send(InputEvent::Kind::MouseDown, {540, 960});
  Send(InputEvent::Kind::MouseUp, {540, 960});
  EXPECT_EQ(copy->GetComponent<Screenish>()->next, 1);
  EXPECT_EQ(logic->next, 0) << "the copy's button calls the copy's screen";

  // Capturing starts before the bad listener is added, so the message is caught whether adding or
  // pressing raises it.
  LogCapture log;
  copy->transform()->Find("next")->gameObject()->GetComponent<Button>()->onClick.AddListener(logic, "Missing");
  // Press runs the listeners without a pointer. The valid one still counts, from 1 to 2, beside
  // the one that cannot be resolved.
  copy->transform()->Find("next")->gameObject()->GetComponent<Button>()->Press();
  EXPECT_TRUE(log.HasPart("has no operation Missing"));
  EXPECT_EQ(copy->GetComponent<Screenish>()->next, 2);
}

TEST_F(PointerFixture, ButtonTintFollowsPressAndHover) {
  GameObject* go = Box("next", {540, 960}, {400, 200});
  auto* b = go->AddComponent<Button>();
  // Without a fade the tint jumps to its target, so one further frame is enough to compare exact
  // colours.
  b->colors.fadeDuration = 0;
  auto* img = go->GetComponent<Image>();
  Send(InputEvent::Kind::MouseMove, {540, 960});
  EXPECT_EQ(b->CurrentState(), SelectionState::Highlighted);
  Send(InputEvent::Kind::MouseDown, {540, 960});
  EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
  engine.Frame(1.0 / 30);
  EXPECT_EQ(img->stateTint, b->colors.pressedColor);
  EXPECT_NEAR(img->DrawColor().r, b->colors.pressedColor.r, 1e-6f);
  // The pointer is still over the button after the release, so it returns to the highlighted
  // colour.
  Send(InputEvent::Kind::MouseUp, {540, 960});
  engine.Frame(1.0 / 30);
  EXPECT_EQ(img->stateTint, b->colors.highlightedColor);
}

TEST_F(PointerFixture, SliderFollowsPressAndDrag) {
  GameObject* go = Box("size", {540, 500}, {800, 60});
  auto* s = go->AddComponent<Slider>();
  s->minValue = 0.1f;
  s->maxValue = 5;
  GameObject* area = GameObject::Create("Fill Area", go->transform());
  RectTransform::Ensure(area)->Stretch();
  GameObject* fill = Box("Fill", {0, 0}, {0, 0}, area->transform());
  fill->GetComponent<RectTransform>()->Stretch();
  s->fillRect = fill->GetComponent<RectTransform>();
  // Lies outside the range 0.1 to 5, so it cannot pass for a reported value.
  float seen = -1;
  s->onValueChanged.AddListener([&](float v) { seen = v; });
  // The slider spans x 140 to 940, so x 340 is 200 of 800 along: 0.1 + 4.9 * 0.25 = 1.325.
  Send(InputEvent::Kind::TouchDown, {540 - 400 + 200, 500}, 0);  // a quarter along
  EXPECT_NEAR(s->value(), 0.1f + 4.9f * 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(seen, s->value());
  EXPECT_NEAR(s->fillRect->AnchorMax().x, 0.25f, 1e-5f);
  // The finger is far off the slider, yet the drag goes on and the value is clamped to the
  // maximum.
  Send(InputEvent::Kind::TouchMove, {2000, 510}, 0);  // dragged past the end
  EXPECT_FLOAT_EQ(s->value(), 5);
  Send(InputEvent::Kind::TouchUp, {2000, 510}, 0);
  // The middle would give 2.55 if the drag were still active.
  Send(InputEvent::Kind::TouchMove, {540, 500}, 0);
  EXPECT_FLOAT_EQ(s->value(), 5) << "moving after the release changes nothing";
  s->wholeNumbers = true;
  s->SetValue(2.6f);
  EXPECT_FLOAT_EQ(s->value(), 3);
}

}  // namespace
}  // namespace tw
