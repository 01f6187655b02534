#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/Texture2D.h"

namespace tw {
namespace {

TEST(Texture2DTest, PixelsRoundTripInBothFormatsAndBadInputIsRefused) {
  for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::RGBAFloat}) {
    auto t = Texture2D::Create(4, 2, f);
    uint64_t v = t->Version();
    t->SetPixel(3, 1, {1, 0.5f, 0, 1});
    t->SetPixel(9, 9, Color::white());  // outside: ignored
    t->Apply();
    EXPECT_GT(t->Version(), v) << "Apply marks the GPU copy stale";
    Color c = t->GetPixel(3, 1);
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(t->GetPixels().size(), 8u);
    LogCapture log;
    t->SetPixels({Color::white()});
    EXPECT_TRUE(log.HasPart("SetPixels needs 8 pixels, got 1"));
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 0, 0)) << "a wrong count changes nothing";
  }
  auto f = Texture2D::Create(1, 1, TextureFormat::RGBAFloat);
  f->SetPixel(0, 0, {4, -2, 0.25f, 1});
  EXPECT_EQ(f->GetPixel(0, 0), Color(4, -2, 0.25f, 1)) << "float textures keep any value";
  LogCapture log;
  auto bad = Texture2D::Create(0, 5);
  EXPECT_EQ(bad->Width(), 1);
  EXPECT_TRUE(log.HasPart("is not allowed"));
}

TEST(Texture2DTest, EncodesPngAndSamplesBilinearly) {
  auto t = ProceduralTextures::VerticalGradient(2, 3, Color::black(), Color::white());
  std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
  EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.0f).r, 0.0f, 0.01f);
  auto circle = ProceduralTextures::SoftCircle(16);
  EXPECT_NEAR(circle->GetPixel(8, 8).a, 1.0f, 0.05f);
  EXPECT_EQ(circle->GetPixel(0, 0).a, 0.0f);
}

class Draw2DTest : public ::testing::Test {
 protected:
  void TearDown() override { Draw2D::Reset(); }
};

TEST_F(Draw2DTest, CallbacksRunByOrderAndBatchByTexture) {
  std::vector<int> ran;
  auto tex = Texture2D::Create(1, 1);
  Draw2D::AddCallback(10, [&] {
    ran.push_back(10);
    Draw2D::Quad({0, 0, 1, 1}, Color::white(), tex);
  });
  int removed = Draw2D::AddCallback(0, [&] { ran.push_back(-1); });
  Draw2D::AddCallback(0, [&] {
    ran.push_back(0);
    Draw2D::Quad({0, 0, 10, 10}, Color::red());
    Draw2D::Quad({5, 5, 10, 10}, Color::blue());
  });
  Draw2D::AddCallback(10, [&] { ran.push_back(11); Draw2D::Quad({2, 2, 1, 1}, Color::white(), tex); });
  Draw2D::RemoveCallback(removed);
  const Draw2D::Frame& f = Draw2D::Collect();
  EXPECT_EQ(ran, (std::vector<int>{0, 10, 11}));
  ASSERT_EQ(f.batches.size(), 2u) << "consecutive draws with one texture share a batch";
  EXPECT_EQ(f.batches[0].texture, nullptr);
  EXPECT_EQ(f.batches[0].indexCount, 12u);
  EXPECT_EQ(f.batches[1].texture.get(), tex.get());
  EXPECT_EQ(f.batches[1].firstIndex, 12u);
  ASSERT_EQ(f.vertices.size(), 16u);
  EXPECT_EQ(f.vertices[2].position, Vector2(10, 10));
  EXPECT_EQ(f.vertices[2].uv, Vector2(1, 1));
}

TEST_F(Draw2DTest, ClipsNestAndBadDrawsAreRefused) {
  Draw2D::AddCallback(0, [] {
    Draw2D::PushClipRect({0, 0, 100, 100});
    Draw2D::PushClipRect({50, 50, 100, 100});
    Draw2D::Quad({0, 0, 1, 1}, Color::white());
    Draw2D::PopClipRect();
    Draw2D::Triangles({{{0, 0}, {}, Color::white()}}, {0, 0, 5});  // index out of range
    Draw2D::Triangles({{{0, 0}, {}, Color::white()}}, {0, 0});     // not whole triangles
  });
  LogCapture log;
  const Draw2D::Frame& f = Draw2D::Collect();
  ASSERT_EQ(f.batches.size(), 1u);
  EXPECT_TRUE(f.batches[0].clipped);
  EXPECT_EQ(f.batches[0].clip, Rect(50, 50, 50, 50)) << "the inner clip is cut by the outer";
  EXPECT_TRUE(log.HasPart("index 5 out of range"));
  EXPECT_TRUE(log.HasPart("not a multiple of 3"));
  Draw2D::Quad({0, 0, 1, 1}, Color::white());
  EXPECT_TRUE(log.HasPart("outside a 2D callback"));
}

}  // namespace
}  // namespace tw
