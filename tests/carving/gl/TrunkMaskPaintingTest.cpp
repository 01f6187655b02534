// A trunk face's mask drawn for real: the digs of a frame are queued, painted together before
// the frame is drawn in their order, and a mask let go of is taken again by the next trunk of
// its size, cleared.
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"

namespace tw::test {
namespace {

MeshPtr Square(float x0, float z0, float x1, float z1) { return SquareBrush(x0, z0, x1, z1); }
/// The mask's red channel at texel (x, y), 0..1.
float MaskAt(RenderTexture& rt, int x, int y) { return TexelAt(rt, x, y, TextureFormat::R8).r; }

DestructibleTrunkFaceRenderer* MakeFace(const MaterialPtr& brush) {
  auto* face = GameObject::Create("trunk")->AddComponent<DestructibleTrunkFaceRenderer>();
  face->brushMaterial = brush;
  return face;
}

}  // namespace

TEST_F(GlTest, TrunkMaskPaintsAFramesBrushesTogetherInOrderAndIsKeptForTheNextTrunk) {
  OpenWindow(32, 32);
  auto brush = Material::Create("Trailweave/TrunkFaceMask", "mask brush");
  ASSERT_TRUE(brush->shader());
  DestructibleTrunkFaceRenderer* face = MakeFace(brush);
  // A face at world (10, 20) of 4 x 8 units: 256 x 512 texels, 64 to a unit.
  RenderTexturePtr mask = face->GetRenderTexture(4, 8);
  ASSERT_EQ(mask->Width(), 256);
  ASSERT_EQ(mask->Height(), 512);
  EXPECT_NEAR(MaskAt(*mask, 32, 32), 1, 0.01) << "a new mask is all material";

  face->DrawBrushInTrunkSpace(Square(10, 20, 12, 22), 10, 20, 4, 8, ClipMode::Sub);  // texels 0..128, 0..128
  face->DrawBrushInTrunkSpace(Square(12, 26, 14, 28), 10, 20, 4, 8, ClipMode::Sub);  // 128..256, 384..512
  face->DrawBrushInTrunkSpace(Square(10, 20, 11, 21), 10, 20, 4, 8, ClipMode::Add);  // 0..64, 0..64
  face->DrawBrushInTrunkSpace(Square(30, 40, 31, 41), 10, 20, 4, 8, ClipMode::Sub);  // off the face
  EXPECT_EQ(face->QueuedBrushes(), 3u);
  EXPECT_NEAR(MaskAt(*mask, 96, 96), 1, 0.01) << "nothing painted before the frame's LateUpdate";
  engine.Frame(1.0 / 30);
  EXPECT_EQ(face->QueuedBrushes(), 0u);
  // Carved by the first or second brush, refilled by the third, untouched, off-face brush ignored.
  const struct {
    int x, y;
    float value;
  } texels[] = {{96, 96, 0}, {32, 96, 0}, {32, 32, 1}, {200, 450, 0}, {200, 200, 1}, {32, 450, 1}};
  for (const auto& t : texels) EXPECT_NEAR(MaskAt(*mask, t.x, t.y), t.value, 0.01) << t.x << ", " << t.y;

  // The next attempt's trunk of the same size takes the same mask, white again; another size
  // gets its own.
  DestroyImmediate(face->gameObject());
  EXPECT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 1u);
  DestructibleTrunkFaceRenderer* other = MakeFace(brush);
  EXPECT_NE(other->GetRenderTexture(2, 2), mask);
  DestructibleTrunkFaceRenderer* again = MakeFace(brush);
  EXPECT_EQ(again->GetRenderTexture(4, 8), mask);
  EXPECT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 0u);
  EXPECT_NEAR(MaskAt(*mask, 96, 96), 1, 0.01);
  DestroyImmediate(other->gameObject());
  DestroyImmediate(again->gameObject());
  EXPECT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 2u);
  DestructibleTrunkFaceRenderer::ReleaseKeptMasks();
  EXPECT_FALSE(mask->IsCreated());
}

}  // namespace tw::test
