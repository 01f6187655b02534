// The desktop advertisements as they appear on screen, closed with a scripted click.
#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/Services.h"

namespace tw::test {
namespace {

// Begins an input frame within each engine frame. The scripted clicks depend on it, so a test adds
// it to the engine before it queues a press.
class InputFrames final : public EngineSystem {
 public:
  void ReadInput() override { Input::BeginFrame(); }
};

class AdOverlayDrawingTest : public GlTest {
 protected:
  // Services goes first, so that the desktop network and its drawing are let go before the base
  // class takes down its own parts.
  void TearDown() override {
    Services::Reset();
    GlTest::TearDown();
  }
  // A frame lasts 1/30 of a second, so Frames(6) is 0.2 seconds, twice the load delay of 0.1 that
  // the tests set.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
  // Share of the pixels inside `r` that are close to `c`.
  float Share(const std::vector<uint8_t>& px, const Rect& r, Color c, float tol = 4.0f / 255) {
    // The edges are cut to whole pixels and the far edge is left out: {0, 0, 270, 2} covers 540
    // pixels, so a share above 0.9 needs at least 487 hits.
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++all)
        hits += Near(PixelAt(px, x, y), c, tol);
    // A rectangle without pixels gives 0, so a check for a large share fails on it instead of
    // dividing by zero.
    return all ? static_cast<float>(hits) / all : 0;
  }
  void Save(const std::vector<uint8_t>& px, const std::string& name) {
    std::vector<uint8_t> opaque = px;
    // Pixels are four bytes with alpha last. Only the copy is made opaque, so later checks still
    // see the alpha that was read.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    WritePng(std::string(TW_TEST_OUT_DIR) + "/" + name, Screen::Width(), Screen::Height(), opaque);
  }
  void Close(const DesktopAdNetwork& ads) {
    InputEvent press;
    press.kind = InputEvent::Kind::MouseDown;
    press.position = ads.View().closeButton.center();
    Input::Queue(press);
    Frames(1);
    // The same event is used again, so the release lands where the press did. Each of the two gets
    // a frame of its own.
    press.kind = InputEvent::Kind::MouseUp;
    Input::Queue(press);
    Frames(1);
  }
  // The engine is given a pointer to this, so it is a member and not a local variable of a test.
  InputFrames input;
};

TEST_F(AdOverlayDrawingTest, OverlayCoversTheGameUntilItsCloseButtonIsClicked) {
  OpenWindow(270, 480);
  engine.AddSystem(&input);
  Input::Reset();
  GameObject* cam = GameObject::Create("cam");
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  const Color game{0.1f, 0.8f, 0.2f, 1};
  camera->backgroundColor = game;

  ServiceSettings settings = ServiceSettings::Defaults();
  settings.desktopAds.initDelaySeconds = 0;
  settings.desktopAds.loadDelaySeconds = 0.1;
  // Set before the first Services::Ads() call, so the network obtained there works with the short
  // delays.
  Services::SetSettings(settings);
  AdNetwork& ads = Services::Ads();  // the desktop network with its drawing
  auto* desktop = dynamic_cast<DesktopAdNetwork*>(&ads);
  ASSERT_NE(desktop, nullptr);
  ads.Initialize();
  // The banner is asked to show before it exists; the pixels checked below prove that the wish
  // holds once it is created.
  ads.ShowBanner("ban");
  Frames(1);
  ads.CreateBanner("ban", BannerPosition::BottomCenter);
  const Color bannerColor{0.8f, 0.1f, 0.1f, 1};
  ads.SetBannerBackgroundColor("ban", bannerColor);
  ads.LoadRewardedAd("rew");
  Frames(6);
  ASSERT_TRUE(ads.IsRewardedAdReady("rew"));

  std::vector<uint8_t> px = ReadScreen();
  Save(px, "ads_banner.png");
  // Kept to compare with the view under the overlay: showing a full-screen advertisement must
  // leave the banner's own state alone.
  const AdScreenView before = desktop->View();
  EXPECT_GT(Share(px, {0, 0, 270, 2}, bannerColor), 0.9f);  // the bar along the bottom
  EXPECT_GT(Share(px, {0, 240, 270, 10}, game), 0.99f);     // the game above it

  ads.ShowRewardedAd("rew", "ad_on_replay");
  Frames(2);
  px = ReadScreen();
  Save(px, "ads_rewarded_overlay.png");
  const AdScreenView shown = desktop->View();
  ASSERT_TRUE(shown.overlayVisible);
  // Exactly zero over the whole window, so even one pixel in the game's colour fails.
  EXPECT_EQ(Share(px, {0, 0, 270, 480}, game), 0.0f);  // nothing of the game shows through
  const Rect& b = shown.closeButton;
  EXPECT_GT(Share(px, {b.x + 1, b.y + 1, b.width * 0.2f, b.height * 0.2f}, {0.92f, 0.92f, 0.94f, 1}), 0.9f);
  // The title and the countdown are drawn in light and in the kind's colour.
  EXPECT_GT(Share(px, {0, 240, 270, 120}, {0.96f, 0.96f, 0.97f, 1}, 0.1f), 0.002f);
  // Text and thin bars fill little of the area, so the share is low: 0.01 of 270 x 100 pixels is
  // 270. The tolerance of 0.1 is wider than the usual 4/255 to take in blended edges.
  EXPECT_GT(Share(px, {0, 200, 270, 100}, {0.98f, 0.74f, 0.18f, 1}, 0.1f), 0.01f);

  InputEvent press;
  press.kind = InputEvent::Kind::MouseDown;
  press.position = b.center();
  Input::Queue(press);
  Frames(1);
  press.kind = InputEvent::Kind::MouseUp;
  Input::Queue(press);
  Frames(1);
  EXPECT_FALSE(desktop->OverlayVisible());
  px = ReadScreen();
  EXPECT_GT(Share(px, {0, 240, 270, 10}, game), 0.99f);
  EXPECT_GT(Share(px, {0, 0, 270, 2}, bannerColor), 0.9f);
  EXPECT_EQ(before.banner, shown.banner);
}

// The smallest rectangle holding every pixel of `px` inside `area` close to `c`; empty when none.
Rect BoxOf(const std::vector<uint8_t>& px, int width, const Rect& area, Color c, float tol) {
  // The start values are turned inside out, so the first match replaces all four. When nothing
  // matches, x1 stays at -1, which marks the empty result.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
      // The row step is the width of the whole image, not of the area, and each pixel takes four
      // bytes.
      size_t i = (static_cast<size_t>(y) * width + x) * 4;
      if (!Near(Color::FromBytes(px[i], px[i + 1], px[i + 2], px[i + 3]), c, tol)) continue;
      // The far edges are one past the pixel, so a single match at (5, 7) gives a box at 5, 7 of
      // size 1 x 1 and not of size 0.
      x0 = std::min(x0, float(x)), y0 = std::min(y0, float(y)), x1 = std::max(x1, float(x + 1)),
      y1 = std::max(y1, float(y + 1));
    }
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

// Shared edges count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

std::string Text(const Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + "}";
}

struct WindowSize {
  int width, height;
  // GoogleTest finds this by argument lookup and uses it to print the parameter in its messages.
  friend void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AdCardLayoutTest : public AdOverlayDrawingTest, public ::testing::WithParamInterface<WindowSize> {};

// On a window of any shape the card lies within the window, and its three lines stay in boxes of
// their own, one below the other, each drawn inside its box.
TEST_P(AdCardLayoutTest, TitleCountdownAndHintNeverMeet) {
  const WindowSize size = GetParam();
  OpenWindow(size.width, size.height);
  engine.AddSystem(&input);
  Input::Reset();
  ServiceSettings settings = ServiceSettings::Defaults();
  settings.desktopAds.initDelaySeconds = 0;
  settings.desktopAds.loadDelaySeconds = 0.1;
  settings.desktopAds.interstitialSeconds = 12;  // two digits on the countdown
  Services::SetSettings(settings);
  auto* ads = dynamic_cast<DesktopAdNetwork*>(&Services::Ads());
  ASSERT_NE(ads, nullptr);
  ads->Initialize();
  Frames(1);
  ads->LoadInterstitial("inter");
  ads->LoadRewardedAd("rew");
  Frames(6);

  struct Line {
    const char* name;
    // A pointer to member, so the table can name a box and the loop can read it from the current
    // view with v.*line.box.
    Rect AdScreenView::*box;
    Color color;
    float tol;
  };
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    const bool rewarded = kind == AdKind::Rewarded;
    SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
    if (rewarded)
      ads->ShowRewardedAd("rew");
    else
      ads->ShowInterstitial("inter");
    Frames(2);
    const AdScreenView v = ads->View();
    ASSERT_TRUE(v.overlayVisible);
    const std::vector<uint8_t> px = ReadScreen();
    Save(px, "ads_card_" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                 (rewarded ? "_rewarded.png" : "_interstitial.png"));

    const Line lines[] = {
        {"title", &AdScreenView::titleBox, {0.96f, 0.96f, 0.97f, 1}, 0.02f},
        {"countdown", &AdScreenView::countdownBox,
         rewarded ? Color{0.98f, 0.74f, 0.18f, 1} : Color{0.20f, 0.55f, 0.95f, 1}, 0.02f},
        {"hint", &AdScreenView::subtitleBox, {0.70f, 0.72f, 0.76f, 1}, 0.012f},
    };
    // The whole card, its head and its track within the window, whatever its shape.
    const Rect window{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    EXPECT_TRUE(Inside(v.card, window)) << "card " << Text(v.card);
    EXPECT_TRUE(Inside(v.cardHead, v.card)) << "head " << Text(v.cardHead);
    EXPECT_TRUE(Inside(v.progressTrack, v.card)) << "track " << Text(v.progressTrack);
    // Between the card's coloured head and its progress track, which share the countdown's colour.
    const Rect face{v.card.x, v.progressTrack.yMax(), v.card.width, v.cardHead.y - v.progressTrack.yMax()};
    // Starts as a strip of no height at the top of the face. As y grows upwards, a line lies below
    // the one before when its yMax() is at most that one's y.
    Rect above = {face.x, face.yMax(), face.width, 0};
    for (const Line& line : lines) {
      SCOPED_TRACE(line.name);
      const Rect& box = v.*line.box;
      EXPECT_TRUE(Inside(box, face)) << Text(box) << " on " << Text(face);
      EXPECT_LE(box.yMax(), above.y) << "meets the line above it";
      // Searches the whole face and not just the line's box, so a pixel of this colour elsewhere
      // stretches the result and fails the check below.
      const Rect drawn = BoxOf(px, size.width, face, line.color, line.tol);
      // Also catches a line that was not drawn: BoxOf then gives height 0.
      EXPECT_GT(drawn.height, box.height * 0.4f) << "drawn " << Text(drawn);
      // One pixel of room on each side, as the drawn box is in whole pixels: x moves by -1, so the
      // width grows by 2.
      const Rect slack{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
      EXPECT_TRUE(Inside(drawn, slack)) << "drawn " << Text(drawn) << " outside its box " << Text(box);
      above = box;
    }
    // The overlay must be gone before the other kind is shown in the next round.
    Close(*ads);
    ASSERT_FALSE(ads->OverlayVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, AdCardLayoutTest,
                         ::testing::Values(WindowSize{960, 540}, WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const ::testing::TestParamInfo<WindowSize>& i) {
                           // Test names may hold only letters, digits and underscores, which a
                           // name such as 960x540 respects.
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace tw::test
