// The desktop advertisements as they appear on screen, closed with a scripted click.
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/Services.h"

namespace tw::test {
namespace {

class InputFrames final : public EngineSystem {
 public:
  void ReadInput() override { Input::BeginFrame(); }
};

class AdOverlayDrawingTest : public GlTest {
 protected:
  void TearDown() override {
    Services::Reset();
    GlTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
  // Share of the pixels inside `r` that are close to `c`.
  float Share(const std::vector<uint8_t>& px, const Rect& r, Color c, float tol = 4.0f / 255) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++all) hits += Near(PixelAt(px, x, y), c, tol);
    return all ? static_cast<float>(hits) / all : 0;
  }
  void Save(const std::vector<uint8_t>& px, const std::string& name) {
    std::vector<uint8_t> opaque = px;
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    WritePng(std::string(TW_TEST_OUT_DIR) + "/" + name, Screen::Width(), Screen::Height(), opaque);
  }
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
  Services::SetSettings(settings);
  AdNetwork& ads = Services::Ads();  // the desktop network with its drawing
  auto* desktop = dynamic_cast<DesktopAdNetwork*>(&ads);
  ASSERT_NE(desktop, nullptr);
  ads.Initialize();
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
  const AdScreenView before = desktop->View();
  EXPECT_GT(Share(px, {0, 0, 270, 2}, bannerColor), 0.9f);  // the bar along the bottom
  EXPECT_GT(Share(px, {0, 240, 270, 10}, game), 0.99f);     // the game above it

  ads.ShowRewardedAd("rew", "ad_on_replay");
  Frames(2);
  px = ReadScreen();
  Save(px, "ads_rewarded_overlay.png");
  const AdScreenView shown = desktop->View();
  ASSERT_TRUE(shown.overlayVisible);
  EXPECT_EQ(Share(px, {0, 0, 270, 480}, game), 0.0f);  // nothing of the game shows through
  const Rect& b = shown.closeButton;
  EXPECT_GT(Share(px, {b.x + 1, b.y + 1, b.width * 0.2f, b.height * 0.2f}, {0.92f, 0.92f, 0.94f, 1}), 0.9f);
  // The title and the countdown are drawn in light and in the kind's colour.
  EXPECT_GT(Share(px, {0, 240, 270, 120}, {0.96f, 0.96f, 0.97f, 1}, 0.1f), 0.002f);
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

}  // namespace
}  // namespace tw::test
