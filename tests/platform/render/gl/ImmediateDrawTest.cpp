// Render textures of both formats with and without depth, pixel-placed textured quads,
// blits through a material pass, read-back and PNG export.
#include <stb_image.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/render/GL.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlTestWindow.h"

namespace tw::test {
namespace {

// Clears targets, places quads by pixel and blits through materials, then checks the pixels that
// come back. A drawing test opens a window, makes its target active, draws, sets the active target
// back to null and only then calls ReadBack, while the blits are handed their target directly.
// ReadBack copies the target into a new texture through the active-target slot, which all of this
// shares, and puts back whatever was active before. Rows of a texture count from the bottom, but
// the pixel matrix used here counts them from the top, so expected rows are flipped.
std::shared_ptr<Texture2D> ReadBack(RenderTexture& rt, TextureFormat format = TextureFormat::RGBA32) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), format);
  RenderTexture* before = RenderTexture::active();
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(before);
  return t;
}

// One colour with point filtering means a sample taken anywhere in the texture gives exactly that
// colour, so expected values need no allowance for filtering. Apply comes last, once the pixels
// and the filter are set.
std::shared_ptr<Texture2D> Solid(Color c, int size = 2) {
  auto t = Texture2D::Create(size, size);
  t->Fill(c);
  t->SetFilterMode(FilterMode::Point);
  t->Apply();
  return t;
}

TEST_F(GlTest, RenderTexturesOfBothFormatsWithAndWithoutDepthKeepWhatIsDrawn) {
  OpenWindow(32, 32);
  // The float fills hold values such as 3.5, -2 and 100 that an 8-bit target would clamp to 0..1,
  // so they pass only if the target and the read-back both keep floats.
  struct Case {
    TextureFormat format;
    int depth;
    Color fill;
  } cases[] = {{TextureFormat::RGBA32, 0, {0.25f, 0.5f, 0.75f, 1}},
               {TextureFormat::RGBA32, 24, {1, 0, 0.5f, 1}},
               {TextureFormat::RGBAFloat, 0, {3.5f, -2, 0.125f, 1}},
               {TextureFormat::RGBAFloat, 32, {0.001f, 100, 0.5f, 0.25f}}};
  for (const Case& c : cases) {
    auto rt = RenderTexture::Create(16, 8, c.depth, c.format);
    ASSERT_TRUE(rt->Create());
    EXPECT_EQ(rt->DepthBits(), c.depth);
    RenderTexture::SetActive(rt.get());
    // Depth is cleared only where the target has it: the flag is false for depth 0 and true for 24
    // and 32.
    Graphics::Clear(c.depth > 0, true, c.fill);
    RenderTexture::SetActive(nullptr);
    // (15, 7) is the last pixel of a 16 x 8 target, so the clear and the copy must both reach the
    // far corner. Reading in the target's own format keeps the float values whole.
    Color got = ReadBack(*rt, c.format)->GetPixel(15, 7);
    EXPECT_TRUE(Near(got, c.fill, 0.01f)) << ToText(got);
  }
}

TEST_F(GlTest, TexturesDrawnInPixelCoordinatesLandWhereThePixelMatrixSays) {
  OpenWindow(32, 32);
  auto rt = RenderTexture::Create(64, 32, 0);
  RenderTexture::SetActive(rt.get());
  Graphics::Clear(false, true, {0, 0, 0, 1});
  Matrix4x4 before = GL::CurrentMatrix();
  GL::PushMatrix();
  // y runs down from the top edge: a 10 x 10 square at (8, 4) covers rows 18..27 from the bottom.
  GL::LoadPixelMatrix(0, 64, 32, 0);
  auto red = Solid({1, 0, 0, 1});
  GL::DrawTexture({8, 4, 10, 10}, red);
  // A texture with its top row green lands with that row at the top of the rectangle.
  auto twoRows = Texture2D::Create(1, 2);
  // Pixels are given bottom row first, so blue is row 0 and green is row 1.
  twoRows->SetPixels({{0, 0, 1, 1}, {0, 1, 0, 1}});
  twoRows->SetFilterMode(FilterMode::Point);
  twoRows->Apply();
  // The rectangle covers rows 24..31 from the bottom, four for each texture row: green on 28..31,
  // blue on 24..27.
  GL::DrawTexture({40, 0, 8, 8}, twoRows);
  GL::PopMatrix();
  EXPECT_EQ(GL::StackDepth(), 0);
  // The elements are compared exactly, since the pop must bring back the saved matrix and not one
  // worked out again.
  EXPECT_TRUE(std::equal(std::begin(before.m), std::end(before.m), std::begin(GL::CurrentMatrix().m)));
  RenderTexture::SetActive(nullptr);
  auto px = ReadBack(*rt);
  // Two opposite corners inside the square come first, then one pixel beyond each side: columns 7
  // and 18, rows 17 and 28. An offset of a single pixel fails at least one of them.
  EXPECT_TRUE(Near(px->GetPixel(8, 18), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(17, 27), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(7, 18), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(18, 27), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(8, 17), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(8, 28), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(px->GetPixel(44, 31), {0, 1, 0, 1}));  // top of the rectangle
  EXPECT_TRUE(Near(px->GetPixel(44, 24), {0, 0, 1, 1}));  // its bottom
  // Without a material the quad is blended by its alpha.
  RenderTexture::SetActive(rt.get());
  GL::PushMatrix();
  // The pop above took the pixel matrix away, so it has to be loaded again for this draw.
  GL::LoadPixelMatrix(0, 64, 32, 0);
  GL::DrawTexture({0, 0, 64, 32}, Solid({1, 1, 1, 0.5f}));
  GL::PopMatrix();
  RenderTexture::SetActive(nullptr);
  // White at alpha 0.5 over black gives 1 * 0.5 + 0 * 0.5 = 0.5. Pixel (30, 2) lies clear of both
  // earlier rectangles, so black is what was there.
  EXPECT_TRUE(Near(ReadBack(*rt)->GetPixel(30, 2), {0.5f, 0.5f, 0.5f, 1}, 0.01f));
  LogCapture log;
  GL::PopMatrix();
  EXPECT_TRUE(log.Has("GL.PopMatrix without a saved matrix; the matrix is left as it is"));
}

TEST_F(GlTest, BlitThroughAMaterialPassBindsTheSourceAsMainTex) {
  OpenWindow(32, 32);
  // Pass 0 writes blue whatever the source is, and pass 1 writes half the source colour. The
  // result therefore shows both which pass ran and whether the source reached _MainTex.
  auto sh = Shader::FromSource(
      "#shader \"Test/TwoPasses\"\n#property _MainTex texture white\n"
      "#common\n"
      "#pass\n#cull off\n#ztest always\n#vertex\nin vec3 a_Position;\nin vec2 a_TexCoord0;\nout vec2 v;\n"
      "uniform mat4 tw_MatrixVP;\nuniform mat4 tw_ObjectToWorld;\n"
      "void main() { v = a_TexCoord0; gl_Position = tw_MatrixVP * tw_ObjectToWorld * vec4(a_Position, 1.0); }\n"
      "#fragment\nin vec2 v;\nuniform sampler2D _MainTex;\nout vec4 c;\nvoid main() { c = vec4(0, 0, 1, 1); }\n"
      "#pass\n#cull off\n#ztest always\n#vertex\nin vec3 a_Position;\nin vec2 a_TexCoord0;\nout vec2 v;\n"
      "uniform mat4 tw_MatrixVP;\nuniform mat4 tw_ObjectToWorld;\n"
      "void main() { v = a_TexCoord0; gl_Position = tw_MatrixVP * tw_ObjectToWorld * vec4(a_Position, 1.0); }\n"
      "#fragment\nin vec2 v;\nuniform sampler2D _MainTex;\nout vec4 c;\n"
      "void main() { c = vec4(texture(_MainTex, v).rgb * 0.5, 1.0); }\n");
  ASSERT_TRUE(sh);
  auto m = Material::Create(sh, "halve");
  auto rt = RenderTexture::Create(8, 8, 0);
  Graphics::Blit(Solid({1, 0.5f, 0, 1}), rt.get(), m.get(), 1);
  EXPECT_TRUE(Near(ReadBack(*rt)->GetPixel(4, 4), {0.5f, 0.25f, 0, 1}, 0.01f));
  // The white source would come out grey from pass 1, so blue proves that the pass index was
  // followed.
  Graphics::Blit(Solid({1, 1, 1, 1}), rt.get(), m.get(), 0);
  EXPECT_TRUE(Near(ReadBack(*rt)->GetPixel(4, 4), {0, 0, 1, 1}, 0.01f));
  Graphics::Blit(Solid({0.2f, 0.4f, 0.6f, 1}), rt.get());  // plain copy
  EXPECT_TRUE(Near(ReadBack(*rt)->GetPixel(4, 4), {0.2f, 0.4f, 0.6f, 1}, 0.01f));
}

TEST_F(GlTest, ReadBackPixelsExportAsTheSamePng) {
  OpenWindow(32, 32);
  auto rt = RenderTexture::Create(16, 16, 0);
  RenderTexture::SetActive(rt.get());
  Graphics::Clear(false, true, {0.5f, 0.5f, 0.5f, 1});
  GL::PushMatrix();
  GL::LoadPixelMatrix(0, 16, 16, 0);
  // The square fills columns 0..3 of the top four rows, which are rows 12..15 of the texture.
  GL::DrawTexture({0, 0, 4, 4}, Solid({1, 0, 0, 1}));
  GL::PopMatrix();
  RenderTexture::SetActive(nullptr);
  auto back = ReadBack(*rt);
  std::vector<uint8_t> png = back->EncodeToPNG();
  std::string path = std::string(TW_TEST_OUT_DIR) + "/readback.png";
  ASSERT_TRUE(WritePng(path, 16, 16, back->GetPixels32()));
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, which the indexing below
  // counts on.
  unsigned char* file = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(file);
  // The sizes are asserted before the loops because the loops index the loaded buffer as 16 x 16.
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 16);
  std::vector<uint8_t> bottomUp = back->GetPixels32();
  // Image files run from the top row; the texture from the bottom one.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(file[((15 - y) * 16 + x) * 4 + c], bottomUp[(y * 16 + x) * 4 + c]) << x << "," << y;
  stbi_image_free(file);
  // Byte 15 * 16 * 4 = 960 is the red channel of column 0 in row 15.
  EXPECT_EQ(back->GetPixels32()[(15 * 16) * 4], 255);  // the red corner is the top left
  EXPECT_FALSE(png.empty());
}

TEST_F(GlTest, TheStandardShaderIsFoundByName) {
  Application::SetAssetPath(TW_ASSET_DIR);
  // Nothing is drawn in this test: it looks only at the shader's name and the properties the
  // material reports.
  auto m = Material::Create("Standard", "standard");
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name, "Standard");
  EXPECT_TRUE(m->HasProperty("_MainTex"));
  EXPECT_TRUE(m->HasProperty("_Color"));
}

}  // namespace
}  // namespace tw::test
