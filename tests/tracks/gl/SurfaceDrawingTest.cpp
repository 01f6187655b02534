// The surface drawing tool: drawing with the mouse, a key and touches, the palette and its
// buttons, the random pick, the index correction, and what it must not draw on or through.
#include <set>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "tracks/Trevalon_SurfaceDrawing.h"
#include "tracks/gl/TracksRig.h"

namespace tw::test {
namespace {

// Each test gets a camera looking straight down on one 64 x 64 canvas surface and a drawing tool
// with three graphics: black, dark grey and white. Tests queue input with Send, run a frame so
// that the tool acts on it, and read the canvas back. A value of 0 means the black graphic was
// stamped; 128/255 means the blank grey is untouched.
class DrawingTest : public TracksTest {
 protected:
  // The base set-up runs first because the objects made here need its engine. Input is static
  // state, so it is reset here and again in TearDown, or a key held at the end of one test would
  // still draw in the next.
  void SetUp() override {
    TracksTest::SetUp();
    Input::Reset();
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    GameObject* camObj = GameObject::Create("cam");
    camObj->tag = "MainCamera";
    cam = camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 10, 0});
    // The camera looks along -y, so the usual up vector +y would be parallel to the view and fix
    // no turn; +z is given as the top of the screen instead.
    camObj->transform()->LookAt({0, 0, 0}, {0, 0, 1});
    surface = CanvasSurface("canvas", {0, 0, 0}, 64, 64);
    GameObject* holder = GameObject::Create("tool");
    // The holder stays inactive until the graphics and the size are set, so the tool wakes with
    // its settings in place.
    holder->SetActive(false);
    tool = holder->AddComponent<Trevalon_SurfaceDrawing>();
    for (float g : {0.0f, 0.25f, 1.0f}) tool->tvl_TrackGraphics.push_back(SolidTexture({g, g, g, 1}));
    tool->tvl_TrackSize = 8;
    holder->SetActive(true);
  }
  void TearDown() override {
    Input::Reset();
    TracksTest::TearDown();
  }
  // This only queues the event. Nothing changes until the next engine.Frame, so a check placed
  // directly after Send would still see the old state.
  void Send(InputEvent::Kind kind, Vector2 at, int id = 0, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    e.key = key;
    Input::Queue(e);
  }
  /// Canvas value under screen pixel (16, 16): the plane's centre, canvas pixel (32, 32).
  float Centre() { return Read(surface).At(32, 32); }

  // The engine is given pointers to these two systems, so they have to stay alive for as long as
  // it runs frames.
  InputSystem input;
  UISystem ui;
  Camera* cam = nullptr;
  Trevalon_Object* surface = nullptr;
  Trevalon_SurfaceDrawing* tool = nullptr;
};

TEST_F(DrawingTest, TheMouseDrawsWhileItsKeyIsHeldAndTouchesDrawInTouchMode) {
  Send(InputEvent::Kind::MouseMove, {16, 16});
  engine.Frame(1.0 / 30);
  EXPECT_FALSE(tool->drawHit.collider) << "no key held: no cast at all";
  EXPECT_NEAR(Centre(), 128.0f / 255, 0.01f);
  Send(InputEvent::Kind::MouseDown, {16, 16});
  engine.Frame(1.0 / 30);
  EXPECT_FLOAT_EQ(Centre(), 0);
  EXPECT_EQ(tool->tvl_SelectedTrackGraphic, tool->tvl_TrackGraphics[0]);
  EXPECT_FLOAT_EQ(tool->drawBrush->GetFloat("_Opacity"), 1);
  EXPECT_FLOAT_EQ(tool->drawBrush->GetFloat("_Height"), 0.5f);
  Send(InputEvent::Kind::MouseUp, {16, 16});
  // The release needs a frame of its own; otherwise the mouse button would still count as held in
  // the keyboard part below.
  engine.Frame(1.0 / 30);

  // A keyboard key as the input key.
  surface->fGPUbased_ClearCanvas();
  tool->tvl_InputKey = KeyCode::D;
  Send(InputEvent::Kind::KeyDown, {}, 0, KeyCode::D);
  engine.Frame(1.0 / 30);
  EXPECT_FLOAT_EQ(Centre(), 0);
  Send(InputEvent::Kind::KeyUp, {}, 0, KeyCode::D);
  engine.Frame(1.0 / 30);

  // Touch mode: with two fingers only the second draws.
  surface->fGPUbased_ClearCanvas();
  tool->tvl_MobilePlatform = true;
  Send(InputEvent::Kind::TouchDown, {0, 0}, 5);    // off the plane
  Send(InputEvent::Kind::TouchDown, {16, 16}, 6);  // its centre
  engine.Frame(1.0 / 30);
  // The ray tells which finger was used: one cast from the first finger at (0, 0) would have
  // another direction and miss the plane. The ids 5 and 6 also show that a touch's id need not be
  // its place in the list.
  Ray second = cam->ScreenPointToRay({16, 16, 0});
  EXPECT_EQ(tool->drawRay.direction, second.direction);
  EXPECT_FLOAT_EQ(Centre(), 0);
}

TEST_F(DrawingTest, ThePointerOverTheInterfaceNeverPaintsThroughIt) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  GameObject* panel = GameObject::Create("panel", canvasObj->transform());
  RectTransform::Ensure(panel)->Place({0, 0}, {12, 12}, {16, 16});  // over the plane's centre
  panel->AddComponent<Image>();
  tool->tvl_MobilePlatform = true;
  Send(InputEvent::Kind::TouchDown, {16, 16}, 3);
  engine.Frame(1.0 / 30);
  // The second frame covers a finger that is resting on the panel, not just the one that has
  // landed on it.
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(Centre(), 128.0f / 255, 0.01f) << "a finger on the panel";
  Send(InputEvent::Kind::TouchUp, {16, 16}, 3);
  engine.Frame(1.0 / 30);
  tool->tvl_MobilePlatform = false;
  Send(InputEvent::Kind::MouseDown, {16, 16});
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(Centre(), 128.0f / 255, 0.01f) << "the mouse on the panel";
  Send(InputEvent::Kind::MouseUp, {16, 16});
  engine.Frame(1.0 / 30);
  // This is the counter-check: the same press at the same pixel draws once the panel is gone, so
  // it was the panel that held the earlier strokes back.
  panel->SetActive(false);
  Send(InputEvent::Kind::MouseDown, {16, 16});
  engine.Frame(1.0 / 30);
  EXPECT_FLOAT_EQ(Centre(), 0) << "nothing over it any more";
}

TEST_F(DrawingTest, IndexIsCorrectedAndTheRandomPickStaysInItsRange) {
  // The button is not released in this test, so the tool tries to draw in each frame that follows.
  Send(InputEvent::Kind::MouseDown, {16, 16});
  engine.Frame(1.0 / 30);
  tool->PUBLIC_ChangeTrackGraphic(7);
  EXPECT_EQ(tool->tvl_SelectedTrackGraphicIndex, 7) << "no range check when set";
  engine.Frame(1.0 / 30);
  EXPECT_EQ(tool->tvl_SelectedTrackGraphicIndex, 0);
  EXPECT_EQ(tool->tvl_SelectedTrackGraphic, tool->tvl_TrackGraphics[0]);

  // Five graphics; ranges (2, 4) and (2.9, 4.9) both pick 2, 3 and 4.
  for (float g : {0.5f, 0.75f}) tool->tvl_TrackGraphics.push_back(SolidTexture({g, g, g, 1}));
  tool->tvl_RandomizeTrackDrawing = true;
  Random::InitState(7);
  // The ends are cut to whole numbers and both count: 2.9 becomes 2 and 4.9 becomes 4, the last
  // index of the five graphics.
  for (Vector2 range : {Vector2{2, 4}, Vector2{2.9f, 4.9f}}) {
    tool->tvl_RandomizeIndex = range;
    std::set<int> seen;
    // Forty picks from three values make it very unlikely that one is missed, and the fixed seed
    // makes the run repeatable. Comparing whole sets catches a missing index as well as a stray
    // one.
    for (int i = 0; i < 40; ++i) {
      engine.Frame(1.0 / 30);
      seen.insert(tool->tvl_SelectedTrackGraphicIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << range.x;
  }
  // An empty palette stamps nothing and leaves the index at 0.
  tool->tvl_RandomizeTrackDrawing = false;
  tool->tvl_TrackGraphics.clear();
  // A stale index is set on purpose, so that the 0 expected below has to come from the correction.
  tool->tvl_SelectedTrackGraphicIndex = 2;
  surface->fGPUbased_ClearCanvas();
  engine.Frame(1.0 / 30);
  EXPECT_EQ(tool->tvl_SelectedTrackGraphicIndex, 0);
  EXPECT_NEAR(Centre(), 128.0f / 255, 0.01f);
}

TEST_F(DrawingTest, OnlyCanvasSurfacesOnTheHitObjectItselfAreDrawnOn) {
  surface->tvl_UseGPUbasedType = false;  // now a CPU surface
  Send(InputEvent::Kind::MouseDown, {16, 16});
  engine.Frame(1.0 / 30);
  // The cast still hits the collider; the surface is turned down only afterwards, by its type.
  EXPECT_TRUE(tool->drawHit.collider);
  EXPECT_NEAR(Centre(), 128.0f / 255, 0.01f);
  // A collider whose surface sits on its parent.
  surface->tvl_UseGPUbasedType = true;
  GameObject* parent = GameObject::Create("parent");
  surface->gameObject()->transform()->SetParent(parent->transform());
  auto* onParent = parent->AddComponent<Trevalon_Object>();
  onParent->tvl_trackParamsGPUbased = surface->tvl_trackParamsGPUbased;
  // From here the collider's own object has no surface component, only its parent has. A lookup
  // that climbed to the parent would stamp and turn the centre black.
  Destroy(surface);
  engine.Frame(1.0 / 30);  // gone at the end of this frame
  // The old surface was still present during the frame above with the mouse held, so its canvas
  // may have been stamped; it is cleared before the frame that counts.
  onParent->fGPUbased_ClearCanvas();
  engine.Frame(1.0 / 30);
  // Centre() is not used here because it reads through the surface component that was just
  // destroyed.
  EXPECT_NEAR(Read(*onParent->tvl_trackParamsGPUbased->tvl_RenderTex).At(32, 32), 128.0f / 255, 0.01f);
}

TEST_F(DrawingTest, ThePaletteBuildsOneButtonPerGraphicThatSelectsIt) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<Canvas>();
  GameObject* row = GameObject::Create("row", canvasObj->transform());
  RectTransform::Ensure(row)->Place({0.5f, 0.5f}, {1000, 200});
  row->AddComponent<HorizontalLayoutGroup>();
  int clicks = 0;
  tool->tvl_AdditionalOnClickEvent.AddListener([&clicks] { ++clicks; });
  tool->tvl_LayoutGroupParent = row->GetComponent<RectTransform>();
  struct Case {
    float size, built;
  } cases[] = {{5, 20}, {5.5f, 5.5f}, {50, 50}};
  // A size of 5 is replaced by 20 and written back to the tool, while 5.5 and 50 are kept. The row
  // is emptied with DestroyImmediate because the loop waits for the child count to fall; a removal
  // put off to the end of the frame would never let it finish.
  for (const Case& c : cases) {
    while (row->transform()->ChildCount() > 0) DestroyImmediate(row->transform()->GetChild(0)->gameObject());
    engine.Frame(1.0 / 30);
    tool->tvl_ImageSize = c.size;
    tool->BuildPalette();
    EXPECT_FLOAT_EQ(tool->tvl_ImageSize, c.built);
    ASSERT_EQ(row->transform()->ChildCount(), 3);
    for (int k = 0; k < 3; ++k) {
      GameObject* b = row->transform()->GetChild(k)->gameObject();
      EXPECT_EQ(b->name, std::to_string(k));
      EXPECT_EQ(b->GetComponent<RectTransform>()->SizeDelta(), Vector2(c.built, c.built));
      auto* button = b->GetComponent<Button>();
      EXPECT_EQ(button->colors.highlightedColor, Color(0, 0, 0, 0));
      auto* image = b->GetComponent<Image>();
      ASSERT_TRUE(image->sprite);
      EXPECT_EQ(image->sprite->texture(), tool->tvl_TrackGraphics[static_cast<size_t>(k)]);
      EXPECT_EQ(image->sprite->rect(), Rect(0, 0, 2, 2));
      EXPECT_EQ(button->targetGraphic.get(), image);
    }
  }
  row->transform()->GetChild(2)->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(tool->tvl_SelectedTrackGraphicIndex, 2);
  // One press gives one call, although the palette has been built three times with the same
  // listener.
  EXPECT_EQ(clicks, 1);
  auto* shown = GameObject::Create("shown")->AddComponent<Image>();
  tool->PUBLIC_SetImageToSelectedTrack(*shown);
  EXPECT_EQ(shown->sprite->texture(), tool->tvl_TrackGraphics[2]);
  // The setter takes 9 unchecked, and no frame runs before the next call, so the image function
  // has to cope with the bad index itself.
  tool->PUBLIC_ChangeTrackGraphic(9);
  auto before = shown->sprite;
  tool->PUBLIC_SetImageToSelectedTrack(*shown);
  EXPECT_EQ(shown->sprite, before) << "an index outside the palette leaves the image";
  // The slider forms take the slider's value.
  auto* slider = GameObject::Create("slider")->AddComponent<Slider>();
  // The upper limit is raised before the value is set, so that 120 lies within the slider's range.
  slider->maxValue = 300;
  slider->SetValue(120);
  tool->PUBLIC_ChangeTrackSize(*slider);
  slider->maxValue = 1;
  slider->SetValue(0.3f);
  tool->PUBLIC_ChangeTrackStrength(*slider);
  slider->SetValue(0.8f);
  tool->PUBLIC_ChangeTrackHeight(*slider);
  // The slider has moved on to 0.8 by now, so a size of 120 shows that the tool took the value at
  // the call and does not follow the slider.
  EXPECT_FLOAT_EQ(tool->tvl_TrackSize, 120);
  EXPECT_FLOAT_EQ(tool->tvl_TrackStrength, 0.3f);
  EXPECT_FLOAT_EQ(tool->tvl_TrackHeight, 0.8f);
}

TEST_F(DrawingTest, WithoutACameraTheToolSaysSoAndStops) {
  Destroy(cam->gameObject());
  // Destroy takes effect at the end of a frame, so without this one the new tool could still find
  // the camera.
  engine.Frame(1.0 / 30);
  LogCapture log;
  GameObject* holder = GameObject::Create("tool2");
  // This holder is active, so the component wakes inside AddComponent; the log capture has to be
  // in place before it.
  auto* t = holder->AddComponent<Trevalon_SurfaceDrawing>();
  EXPECT_TRUE(log.Has("Trevalon Surface Drawing - Camera Target is required"));
  EXPECT_FALSE(t->Enabled());
  // The brush is made even when the camera is missing, so code that uses it finds a material on a
  // switched-off tool too.
  ASSERT_TRUE(t->drawBrush);
  EXPECT_EQ(t->drawBrush->shader()->name, "Trailweave/TrackBrush");
}

}  // namespace
}  // namespace tw::test
