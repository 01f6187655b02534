/*
 * Checks pixel storage in textures, the bookkeeping for partial GPU uploads, and the collection of
 * 2D draws into batches, all on the CPU side. Textures are written, applied and read back, with
 * Version() showing when a GPU copy is out of date. Draw2D works the other way round: callbacks
 * are registered first, and their draws exist only once Collect() runs them and returns the frame.
 * Refused input is checked through the log as well as through the unchanged result.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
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
    // If this were clamped instead of ignored, it would land on (3, 1) and turn the pixel just
    // written white.
    t->SetPixel(9, 9, Color::white());  // outside: ignored
    t->Apply();
    EXPECT_GT(t->Version(), v) << "Apply marks the GPU copy stale";
    Color c = t->GetPixel(3, 1);
    // One step of 1/255 is allowed because 0.5 has no exact 8-bit value.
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
  // A refused size still returns a texture, one pixel wide, so the caller does not get null.
  auto bad = Texture2D::Create(0, 5);
  EXPECT_EQ(bad->Width(), 1);
  EXPECT_TRUE(log.HasPart("is not allowed"));
}

TEST(Texture2DTest, EncodesPngAndSamplesBilinearly) {
  auto t = ProceduralTextures::VerticalGradient(2, 3, Color::black(), Color::white());
  std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  // With three rows, v = 0.5 falls on the centre of the middle one, which is mid grey. v = 0 lies
  // half a texel below the centre of the bottom row, so it is black only if sampling clamps there;
  // wrapping would mix in the white top row.
  EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
  EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.0f).r, 0.0f, 0.01f);
  auto circle = ProceduralTextures::SoftCircle(16);
  // With 16 pixels a side the centre lies between pixels 7 and 8, so (8, 8) is slightly off it,
  // hence the tolerance.
  EXPECT_NEAR(circle->GetPixel(8, 8).a, 1.0f, 0.05f);
  EXPECT_EQ(circle->GetPixel(0, 0).a, 0.0f);
}

class Draw2DTest : public ::testing::Test {
 protected:
  // Draw2D holds its callbacks outside the fixture, and they capture locals of the test by
  // reference. They must be gone before the next test collects a frame.
  void TearDown() override { Draw2D::Reset(); }
};

TEST_F(Draw2DTest, CallbacksRunByOrderAndBatchByTexture) {
  std::vector<int> ran;
  auto tex = Texture2D::Create(1, 1);
  // Added first but with order 10, so it runs after the order 0 callback. The other callback with
  // order 10 is added later and runs later: equal orders keep the order of adding.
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
  Draw2D::AddCallback(10, [&] {
    ran.push_back(11);
    Draw2D::Quad({2, 2, 1, 1}, Color::white(), tex);
  });
  Draw2D::RemoveCallback(removed);
  const Draw2D::Frame& f = Draw2D::Collect();
  EXPECT_EQ(ran, (std::vector<int>{0, 10, 11}));
  ASSERT_EQ(f.batches.size(), 2u) << "consecutive draws with one texture share a batch";
  EXPECT_EQ(f.batches[0].texture, nullptr);
  // Each quad takes 6 indices and 4 vertices. The two untextured quads fill indices 0 to 11, so
  // the textured batch starts at 12, and four quads make 16 vertices.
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
    // This quad lies wholly outside the inner clip, yet it still produces a batch: the clip is
    // recorded with the batch and does not drop geometry at this stage.
    Draw2D::Quad({0, 0, 1, 1}, Color::white());
    Draw2D::PopClipRect();
    Draw2D::Triangles({{{0, 0}, {}, Color::white()}}, {0, 0, 5});  // index out of range
    Draw2D::Triangles({{{0, 0}, {}, Color::white()}}, {0, 0});     // not whole triangles
  });
  LogCapture log;
  const Draw2D::Frame& f = Draw2D::Collect();
  ASSERT_EQ(f.batches.size(), 1u);
  EXPECT_TRUE(f.batches[0].clipped);
  // The outer clip spans 0 to 100 and the inner 50 to 150 on both axes, leaving 50 to 100, which
  // is a 50 by 50 rectangle.
  EXPECT_EQ(f.batches[0].clip, Rect(50, 50, 50, 50)) << "the inner clip is cut by the outer";
  EXPECT_TRUE(log.HasPart("index 5 out of range"));
  EXPECT_TRUE(log.HasPart("not a multiple of 3"));
  Draw2D::Quad({0, 0, 1, 1}, Color::white());
  EXPECT_TRUE(log.HasPart("outside a 2D callback"));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(Texture2DTest, OneChannelFormatsReadAsRedOrAsCoverageOverWhite) {
  struct Case {
    TextureFormat format;
    Color stored;  // what SetPixel({0.2, 0.4, 0.6, 0.8}) reads back as
  };
  // R8 keeps only red and reads back with alpha 1; Alpha8 keeps only alpha and reads back as
  // white.
  const Case cases[] = {{TextureFormat::R8, {0.2f, 0, 0, 1}}, {TextureFormat::Alpha8, {1, 1, 1, 0.8f}}};
  for (const Case& c : cases) {
    auto t = Texture2D::Create(3, 2, c.format);
    EXPECT_EQ(t->Bytes().size(), 6u) << "one byte a pixel";
    t->SetPixel(2, 1, {0.2f, 0.4f, 0.6f, 0.8f});
    const Color got = t->GetPixel(2, 1);
    EXPECT_NEAR(got.r, c.stored.r, 1.0f / 255);
    EXPECT_NEAR(got.g, c.stored.g, 1.0f / 255);
    EXPECT_NEAR(got.a, c.stored.a, 1.0f / 255);
    const std::vector<uint8_t> rgba = t->GetPixels32();
    // GetPixels32 gives four bytes a pixel whatever the format, so 3 x 2 pixels make 24 bytes
    // against 6 stored.
    ASSERT_EQ(rgba.size(), 24u);
    auto copy = Texture2D::Create(3, 2, c.format);
    copy->SetPixels32(rgba);
    EXPECT_EQ(copy->Bytes(), t->Bytes()) << "the 8-bit pixels round trip";
  }
}

TEST(Texture2DTest, RegionChangesAddUpUntilTheGpuCopyTakesThem) {
  auto t = Texture2D::Create(64, 32, TextureFormat::Alpha8);
  int x0, y0, x1, y1;
  const uint64_t made = t->Version();
  EXPECT_FALSE(t->ChangedRegionSince(made, x0, y0, x1, y1)) << "nothing to go by before the first upload";
  t->RegionUploaded(made);
  t->ApplyRegion(2, 3, 10, 8);
  t->ApplyRegion(40, 1, 70, 5);  // clamped to the texture
  ASSERT_TRUE(t->ChangedRegionSince(made, x0, y0, x1, y1));
  // The result is the box around both regions: x from 2 to 70 cut to 64, y from 1 to 8. The far
  // edges are exclusive, as 64 is the width.
  EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{2, 1, 64, 8}));
  EXPECT_FALSE(t->ChangedRegionSince(made - 1, x0, y0, x1, y1)) << "an older copy needs everything";
  const uint64_t taken = t->Version();
  // Recording the upload makes `taken` the new base, so the earlier box is dropped and the next
  // region stands alone.
  t->RegionUploaded(taken);
  t->ApplyRegion(5, 20, 6, 21);
  ASSERT_TRUE(t->ChangedRegionSince(taken, x0, y0, x1, y1));
  EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{5, 20, 6, 21})) << "starts again after an upload";
  // After Apply() the query returns false even for the version just uploaded, which tells the
  // caller to send the whole texture.
  t->Apply();
  EXPECT_FALSE(t->ChangedRegionSince(taken, x0, y0, x1, y1)) << "a whole change goes up whole";
}

}  // namespace
}  // namespace tw
