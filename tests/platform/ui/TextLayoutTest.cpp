/*
 * Tests text from measuring to mesh on a single label, without running a frame: a test sets public
 * fields and calls preferredWidth, Layout or PopulateMesh, which must reflect them immediately.
 * Expected positions come from the font's own metrics where possible, so few numbers depend on the
 * typeface. Later tests cover glyph quads, outlines and the sharing of atlases between sizes.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

// The initializers build on each other in declaration order: object, then Text, then the
// RectTransform that is present by then. A failed ASSERT in SetUp keeps the test body from running
// without a font.
struct TextFixture : ::testing::Test {
  Engine engine;
  GameObject* go = GameObject::Create("label");
  Text* text = go->AddComponent<Text>();
  RectTransform* rt = go->GetComponent<RectTransform>();
  void SetUp() override {
    ASSERT_TRUE(text->ActiveFont()) << "the shipped font is missing";
    rt->SetSizeDelta({400, 100});
    text->fontSize = 40;
  }
};

TEST_F(TextFixture, WidthGrowsWithTheTextAndTheSize) {
  text->text = "Level 7";
  float w = text->preferredWidth();
  EXPECT_GT(w, 40 * 2);
  EXPECT_NEAR(w, text->ActiveFont()->LineWidth("Level 7", 40), 1e-3f);
  text->fontSize = 80;
  EXPECT_NEAR(text->preferredWidth(), 2 * w, 1e-2f);
  text->text = "Level 77";
  EXPECT_GT(text->preferredWidth(), 2 * w);
  float regular = text->preferredWidth();
  text->fontStyle = FontStyle::Bold;
  EXPECT_GT(text->preferredWidth(), regular) << "the bold face is wider";
}

TEST_F(TextFixture, AlignmentPlacesTheLineInTheRectangle) {
  text->text = "PERFECT!";
  Font* f = text->ActiveFont();
  float w = f->LineWidth("PERFECT!", 40), asc = f->Ascent(40), desc = f->Descent(40);
  // The rectangle runs from -200 to 200 and -50 to 50 around its pivot. Descent is negative, so
  // -50 - desc lies above the lower edge. In the middle rows the line's box is centred: with asc
  // 37 and desc -9 the baseline would be 23 - 37 = -14, and the line would reach from -23 to 23.
  const struct {
    TextAnchor anchor;
    float x, baseline;
  } cases[] = {
      {TextAnchor::UpperLeft, -200, 50 - asc},
      {TextAnchor::UpperCenter, -w / 2, 50 - asc},
      {TextAnchor::UpperRight, 200 - w, 50 - asc},
      {TextAnchor::MiddleLeft, -200, (asc - desc) / 2 - asc},
      {TextAnchor::MiddleCenter, -w / 2, (asc - desc) / 2 - asc},
      {TextAnchor::LowerRight, 200 - w, -50 - desc},
  };
  for (const auto& c : cases) {
    text->alignment = c.anchor;
    TextLayout l = text->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.lines[0].x, c.x, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(l.lines[0].baseline, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(l.glyphs.front().pen.x, c.x, 1e-3f);
  }
}

TEST_F(TextFixture, WrapsAtBlanksTruncatesAndFitsBest) {
  text->text = "one two three four five six";
  rt->SetSizeDelta({200, 400});
  TextLayout wrapped = text->Layout();
  // Stops here if there are too few lines, since lines[1] is read below.
  ASSERT_GE(wrapped.lines.size(), 3u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 200.001f);
  // A line's first is an index into the glyphs of the whole layout. Either "two" or "three" may
  // open the second line, but not the blank at the break.
  EXPECT_EQ(wrapped.glyphs[static_cast<size_t>(wrapped.lines[1].first)].codepoint, static_cast<uint32_t>('t'))
      << "a wrapped line starts at its word";

  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(text->Layout().lines.size(), 1u);

  text->horizontalOverflow = HorizontalWrapMode::Wrap;
  rt->SetSizeDelta({200, 60});  // room for one line of size 40
  EXPECT_EQ(text->Layout().lines.size(), 1u);
  // The height no longer cuts lines off, so all the wrapped ones come back.
  text->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(text->Layout().lines.size(), wrapped.lines.size());

  text->verticalOverflow = VerticalWrapMode::Truncate;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 4;
  text->resizeTextMaxSize = 100;
  TextLayout fit = text->Layout();
  EXPECT_GT(fit.size, 4);
  // Size 40 has room for one line only, so a fit that shows all the words must be smaller.
  EXPECT_LT(fit.size, 40);
  size_t glyphs = 0;
  for (const auto& line : fit.lines) glyphs += static_cast<size_t>(line.count);
  // Blanks inside a line count as glyphs, and each line break drops one. The text has 27
  // characters, so three lines would hold 25.
  EXPECT_EQ(glyphs, DecodeUtf8(text->text).size() - (fit.lines.size() - 1)) << "every word is shown";
}

TEST_F(TextFixture, GlyphQuadsSampleTheAtlas) {
  text->text = "Ab c\xC3\x9C";  // includes a blank and a two-byte character
  UIMesh m;
  text->PopulateMesh(m, 1.0f);
  EXPECT_EQ(m.vertices.size(), 4u * 4u) << "four visible characters, the blank draws nothing";
  ASSERT_TRUE(m.texture);
  EXPECT_EQ(m.texture->Width(), FontAtlas::kSize);
  for (const UIVertex& v : m.vertices) {
    EXPECT_GE(v.uv.x, 0);
    EXPECT_LE(v.uv.y, 1);
  }
  // C3 9C joins to 0xDC; FF can never occur in UTF-8 and becomes one replacement character instead
  // of being dropped.
  EXPECT_EQ(DecodeUtf8("\xC3\x9C\xFF"), (std::vector<uint32_t>{0xDC, 0xFFFD}));
}

TEST_F(TextFixture, AnOutlineDrawsDarkCopiesAroundEveryGlyphBeneathTheText) {
  text->text = "+1";
  text->color = {1, 0.9f, 0.2f, 0.5f};
  UIMesh plain;
  // Built before the outline is switched on, as the reference for all that follows.
  text->PopulateMesh(plain, 1.0f);
  text->outlineWidth = 3;
  text->outlineColor = {0, 0, 0, 0.8f};
  UIMesh m;
  text->PopulateMesh(m, 1.0f);
  ASSERT_EQ(m.vertices.size(), 9 * plain.vertices.size()) << "eight copies and the text";
  ASSERT_EQ(m.indices.size(), 9 * plain.indices.size());
  const size_t n = plain.vertices.size();
  // The text itself comes last, so it draws over its edge, unchanged.
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(m.vertices[8 * n + i].position, plain.vertices[i].position);
    EXPECT_EQ(m.vertices[8 * n + i].color, plain.vertices[i].color);
  }
  // The copies lie 3 units around it in the outline colour, fading with the text.
  float reach = 0;
  // Each copy keeps the vertex order of the text, so i % n finds the vertex it was moved from.
  for (size_t i = 0; i < 8 * n; ++i) {
    const UIVertex& v = m.vertices[i];
    // The outline's alpha times the text's: 0.8 * 0.5 = 0.4.
    EXPECT_EQ(v.color, (Color{0, 0, 0, 0.4f}));
    const Vector2 d = v.position - plain.vertices[i % n].position;
    // Diagonal copies keep the same distance, so they move about 2.12 along each axis, not 3.
    EXPECT_NEAR(d.Magnitude(), 3, 1e-4);
    reach = std::max(reach, d.x);
  }
  // Shows that one copy lies straight to the right; diagonal ones alone would reach only 2.12.
  EXPECT_NEAR(reach, 3, 1e-4);
  for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
}

TEST(Font, MissingFileIsLogged) {
  LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(log.Has("Cannot read the font /nonexistent/font.ttf"));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A text animated through every size draws from a few atlas sizes, scaled to its own size.
TEST_F(TextFixture, AnAnimatedTextUsesAFewScaledAtlases) {
  text->text = "H";
  // Tall enough for a line of size 200, which the fixture's height of 100 would not hold.
  rt->SetSizeDelta({1000, 1000});
  Font* font = text->ActiveFont();
  // The font may already hold atlases, so only the increase is judged.
  const size_t before = font->AtlasCount();
  std::map<int, float> heights;
  for (int size = 10; size <= 200; ++size) {
    text->fontSize = size;
    UIMesh m;
    text->PopulateMesh(m, 1.0f);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.texture->Format(), TextureFormat::Alpha8);
    // With a single letter, vertices 0 and 1 are the lower and upper end of one side of its quad.
    heights[size] = m.vertices[1].position.y - m.vertices[0].position.y;
  }
  EXPECT_LE(font->AtlasCount() - before, 10u) << "191 sizes, at most one atlas per kept size";
  // The largest pair is 100 and 200, so each size looked up was measured in the loop.
  for (int size : {20, 40, 60, 100}) EXPECT_NEAR(heights[2 * size] / heights[size], 2.0f, 0.06f) << size;
  EXPECT_NEAR(heights[40] / 40, 0.729f, 0.03f) << "DejaVu Sans's capital height, 0.729 em";
}

}  // namespace
}  // namespace tw
