// Draws a canvas (images, a half-filled radial image, text, a faded group) and an immediate-mode
// panel on offscreen GL.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/ProceduralTextures.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace tw::test {
namespace {

// Builds UI from scene objects, renders it into a small window and judges the pixels read back.
// The first test checks a few points against computed colours, then the whole picture against a
// stored PNG within tolerances; the second probes immediate-mode drawing and the canvas beneath
// it. Rows in the read-back data count from the bottom while panel rectangles count from the top,
// so the panel probes subtract from kH. Both tests take their systems off the engine right after
// reading the screen.
constexpr int kW = 180, kH = 320;

GameObject* Element(const char* name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform::Ensure(go);
  return go;
}

// A white disc with a soft one-pixel rim on a transparent square.
Texture2DPtr Disc(int size) {
  auto t = Texture2D::Create(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured between centres, hence the half-pixel offsets. With size 128, r is 64: pixel
      // (127, 64) has d about 63.5 and gets alpha 0.5, while corner (0, 0) has d about 89.8 and
      // clamps to 0.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      t->SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
    }
  t->Apply();
  return t;
}

void BuildCanvas() {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();

  GameObject* bg = Element("backdrop", root->transform());
  bg->GetComponent<RectTransform>()->Stretch();
  bg->AddComponent<Image>()->color = Color(0.12f, 0.16f, 0.3f, 1);

  GameObject* pic = Element("picture", root->transform());
  // Sizes here are canvas units, not pixels: 600 is wider than the whole window, so the layout
  // relies on the canvas scaling it down.
  pic->GetComponent<RectTransform>()->Place({0.5f, 1}, {600, 300}, {0, -60}, {0.5f, 1});
  auto* img = pic->AddComponent<Image>();
  img->sprite = Sprite::Create(ProceduralTextures::Checker(64, 4, Color::white(), Color(0.2f, 0.7f, 0.9f, 1)));

  GameObject* timer = Element("timer", root->transform());
  timer->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {540, 540}, {0, 60});
  auto* radial = timer->AddComponent<Image>();
  radial->sprite = Sprite::Create(Disc(128));
  radial->color = Color(1, 0.55f, 0.1f, 1);
  radial->type = ImageType::Filled;
  radial->fillMethod = FillMethod::Radial360;
  radial->fillOrigin = FillOrigin::RadialTop;
  radial->fillAmount = 0.5f;

  GameObject* label = Element("level", root->transform());
  label->GetComponent<RectTransform>()->Place({0.5f, 0}, {1000, 240}, {0, 380}, {0.5f, 0});
  auto* text = label->AddComponent<Text>();
  text->text = "Level 7";
  text->fontSize = 150;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;

  GameObject* group = Element("faded", root->transform());
  group->GetComponent<RectTransform>()->Place({0.5f, 0}, {900, 150}, {0, 120}, {0.5f, 0});
  // The alpha sits on the parent while the bar's own colour is opaque, so a half-blended bar shows
  // that the group reaches its children.
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* bar = Element("bar", group->transform());
  bar->GetComponent<RectTransform>()->Stretch();
  bar->AddComponent<Image>()->color = Color(1, 0.1f, 0.1f, 1);
}

// Reads a PNG as RGBA and turns it over, because stb_image puts the top row first and the screen
// data starts at the bottom: with h 320, output row 0 comes from file row 319. On failure it
// returns false and leaves bottomUp as it was.
bool LoadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& bottomUp) {
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  bottomUp.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                bottomUp.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  stbi_image_free(data);
  return true;
}

TEST_F(GlTest, CanvasMatchesReferencePicture) {
  OpenWindow(kW, kH);
  UISystem ui;
  engine.AddSystem(&ui);
  BuildCanvas();
  engine.Frame(1.0 / 30);
  engine.Frame(1.0 / 30);
  std::vector<uint8_t> px = ReadScreen();
  // The system is a local and the engine belongs to the fixture, so it must come off before an
  // ASSERT below can return early and destroy it while still registered.
  engine.RemoveSystem(&ui);

  // Spot checks that hold whatever the reference: the radial half is on the right (top,
  // clockwise), the group halves the red bar, the text is white on the backdrop.
  Color backdrop(0.12f, 0.16f, 0.3f, 1);
  EXPECT_TRUE(Near(PixelAt(px, kW / 2 + 30, kH / 2 + 10), Color(1, 0.55f, 0.1f, 1), 0.02f))
      << ToText(PixelAt(px, kW / 2 + 30, kH / 2 + 10));
  EXPECT_TRUE(Near(PixelAt(px, kW / 2 - 30, kH / 2 + 10), backdrop, 0.02f));
  Color bar = PixelAt(px, kW / 2, 30);
  // Half red over the backdrop: red is (1 + 0.12) / 2 = 0.56 and green (0.1 + 0.16) / 2 = 0.13.
  // The tolerance is about 5 steps of 255.
  EXPECT_NEAR(bar.r, (1 + 0.12f) * 0.5f, 0.02f) << ToText(bar);
  EXPECT_NEAR(bar.g, (0.1f + 0.16f) * 0.5f, 0.02f) << ToText(bar);

  // Makes the saved picture opaque; the comparison below skips alpha anyway.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  // Written before the comparison so that a mismatch leaves a picture to look at.
  std::string out = std::string(TW_TEST_OUT_DIR) + "/canvas_actual.png";
  ASSERT_TRUE(WritePng(out, kW, kH, px));
  std::string ref = std::string(TW_TEST_DIR) + "/platform/ui/gl/canvas_reference.png";
  const char* update = std::getenv("TW_UPDATE_REFERENCES");
  // Only the exact value 1 replaces the reference. The test then skips, since comparing a picture
  // with itself would prove nothing.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(ref, kW, kH, px));
    GTEST_SKIP() << "reference written to " << ref << "; look at it before committing";
  }
  int rw = 0, rh = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(LoadPng(ref, rw, rh, expected)) << "no reference picture " << ref << " (this run drew " << out << ")";
  // The loop below uses offsets from px to index expected, so a different size must stop the test
  // here.
  ASSERT_EQ(rw, kW);
  ASSERT_EQ(rh, kH);
  int off = 0;
  double sum = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(px[i + c]) - int(expected[i + c]));
      worst = std::max(worst, d);
      sum += d;
    }
    // Counts a pixel once, by its worst colour channel, however many channels differ.
    if (worst > 12) ++off;
  }
  // 57600 / 500 cuts down to 115, so at most 114 pixels may stand out.
  EXPECT_LT(off, kW * kH / 500) << "pixels off the reference; see " << out;
  // Catches a faint shift over the whole picture that the count misses: every channel off by 2
  // gives no bad pixel but a mean of 2.
  EXPECT_LT(sum / (px.size() / 4 * 3), 1.0) << "mean difference from the reference; see " << out;
}

class PanelDrawer final : public Component {
  TW_COMPONENT(PanelDrawer)

 public:
  void OnGUI() override {
    // Covers rows 10 to 40 from the top, which are 280 to 310 from the bottom; the probe at kH -
    // 25 = 295 falls in the middle.
    GUI::Box({10, 10, 60, 30}, Color(0, 1, 0, 1));
    GUIStyle style;
    style.fontSize = 20;
    style.alignment = TextAnchor::UpperRight;
    style.textColor = Color(1, 1, 0, 1);
    GUI::Label({0, 100, static_cast<float>(kW), 30}, "16.7 ms (60 fps)", style);
  }
};

TEST_F(GlTest, PanelsDrawOverTheCanvas) {
  OpenWindow(kW, kH);
  UISystem ui;
  PanelSystem panels;
  engine.AddSystem(&ui);
  engine.AddSystem(&panels);
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  GameObject* bg = Element("backdrop", root->transform());
  bg->GetComponent<RectTransform>()->Stretch();
  bg->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 1);
  GameObject::Create("panel")->AddComponent<PanelDrawer>();
  engine.Frame(1.0 / 30);
  std::vector<uint8_t> px = ReadScreen();
  engine.RemoveSystem(&panels);
  engine.RemoveSystem(&ui);
  EXPECT_TRUE(Near(PixelAt(px, 40, kH - 25), Color(0, 1, 0, 1))) << ToText(PixelAt(px, 40, kH - 25));
  EXPECT_TRUE(Near(PixelAt(px, 120, 40), Color(0.2f, 0.2f, 0.2f, 1))) << "the canvas is still there";
  // Some yellow text pixels in the label's strip, right-aligned.
  int yellow = 0, leftYellow = 0, rightYellow = 0;
  // The label's rows 100 to 130 from the top, seen from the bottom: 190 up to 219.
  for (int y = kH - 130; y < kH - 100; ++y)
    for (int x = 0; x < kW; ++x) {
      Color c = PixelAt(px, x, y);
      // The loose limits also accept glyph edges that are mostly covered, so the count does not
      // hang on exact antialiasing.
      if (c.r > 0.8f && c.g > 0.8f && c.b < 0.3f) {
        ++yellow;
        if (x < 15) ++leftYellow;
        if (x > kW - 15) ++rightYellow;
      }
    }
  EXPECT_GT(yellow, 30);
  EXPECT_EQ(leftYellow, 0);
  EXPECT_GT(rightYellow, 0) << "aligned to the right edge";
  EXPECT_FALSE(PanelSystem::FrameActive()) << "outside the panel phase";
}

}  // namespace
}  // namespace tw::test
