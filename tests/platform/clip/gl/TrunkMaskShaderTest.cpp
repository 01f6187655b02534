// The trunk face mask shader: a brush mesh in world x/z placed by "_ScaleOffset", passes 0 and
// 1 mark carved (black), 2 and 3 material present (white); the trunk face shader hides carved
// texels.
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlTestWindow.h"

namespace tw::test {
namespace {

MeshPtr Square(float x0, float z0, float x1, float z1) { return SquareBrush(x0, z0, x1, z1); }
Color At(RenderTexture& rt, int x, int y) { return TexelAt(rt, x, y); }

}  // namespace

TEST_F(GlTest, TrunkMaskPassesCarveAndRefillTheBrushAreaAtItsPlaceOnTheFace) {
  OpenWindow(32, 32);
  auto mask = RenderTexture::Create(64, 64, 0);
  RenderTexture::SetActive(mask.get());
  Graphics::Clear(false, true, {1, 1, 1, 1});
  RenderTexture::SetActive(nullptr);
  auto brush = Material::Create("Trailweave/TrunkFaceMask", "mask brush");
  ASSERT_TRUE(brush->shader());
  ASSERT_EQ(brush->passCount(), 4);
  // A face at world (10, 20) of size 8 x 16: the brush over world x 10..14, z 20..28 is the
  // mask's lower-left quarter.
  brush->SetVector("_ScaleOffset", {10, 20, 8, 16});
  auto carve = Square(10, 20, 14, 28);
  RenderTexture::SetActive(mask.get());
  for (int pass : {0, 1}) Graphics::DrawMeshNow(carve, Matrix4x4::identity(), *brush, pass);
  RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(Near(At(*mask, 16, 16), {0, 0, 0, 0})) << ToText(At(*mask, 16, 16));
  EXPECT_TRUE(Near(At(*mask, 48, 16), {1, 1, 1, 1})) << ToText(At(*mask, 48, 16));
  EXPECT_TRUE(Near(At(*mask, 16, 48), {1, 1, 1, 1}));
  // Refill part of the carved area.
  auto refill = Square(10, 20, 12, 24);
  RenderTexture::SetActive(mask.get());
  for (int pass : {2, 3}) Graphics::DrawMeshNow(refill, Matrix4x4::identity(), *brush, pass);
  RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(Near(At(*mask, 8, 8), {1, 1, 1, 1})) << ToText(At(*mask, 8, 8));
  EXPECT_TRUE(Near(At(*mask, 24, 24), {0, 0, 0, 0}));
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace tw::test
