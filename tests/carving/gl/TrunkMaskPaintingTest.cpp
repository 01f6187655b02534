// A trunk face's mask drawn for real: the digs of a frame are queued, painted together before
// the frame is drawn in their order, and a mask let go of is taken again by the next trunk of
// its size, cleared; a hole dug out of a trunk's reach leaves its mask as it is.
#include "carving/CarvingRig.h"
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

/// Texels of the mask that are not white.
int CarvedTexels(RenderTexture& rt) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), TextureFormat::R8);
  RenderTexture* previous = RenderTexture::active();
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(previous);
  int carved = 0;
  for (int y = 0; y < rt.Height(); ++y)
    for (int x = 0; x < rt.Width(); ++x) carved += t->GetPixel(x, y).r < 0.99f;
  return carved;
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

// A level let go of releases the masks of its trunks' faces together, in the order they were
// made, as releasing each in turn would: the kept masks (the oldest given up beyond the limit)
// go to the next trunks of their sizes in that order; faces elsewhere keep theirs.
TEST_F(GlTest, ALevelsFacesLetGoOfTheirMasksInTheOrderTheyWereMade) {
  OpenWindow(32, 32);
  DestructibleTrunkFaceRenderer::ReleaseKeptMasks();
  GameObject* level = GameObject::Create("level");
  std::vector<DestructibleTrunkFaceRenderer*> outside;
  std::vector<RenderTexturePtr> released;
  const auto size = [](const RenderTexturePtr& m) { return m->Width() == 128 ? 2.0f : 4.0f; };
  for (int i = 0; i < 53; ++i) {
    const float side = i % 3 == 1 ? 2.0f : 4.0f;
    auto* face = GameObject::Create("trunk")->AddComponent<DestructibleTrunkFaceRenderer>();
    if (i % 20 == 7) {
      outside.push_back(face);
      face->GetRenderTexture(side, side);
      continue;
    }
    face->transform()->SetParent(i % 2              ? level->transform()
                                 : released.empty() ? level->transform()
                                                    : level->transform()->GetChild(0));
    released.push_back(face->GetRenderTexture(side, side));
  }
  ASSERT_EQ(released.size(), 50u);
  DestructibleTrunkFaceRenderer::ReleaseMasksUnder(level->transform());
  const std::vector<DestructibleTrunkFaceRenderer*> holding = DestructibleTrunkFaceRenderer::HoldingMasks();
  EXPECT_EQ(holding, outside);
  ASSERT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 48u);
  EXPECT_FALSE(released[0]->IsCreated()) << "the oldest given up";
  EXPECT_FALSE(released[1]->IsCreated());
  for (size_t i = 2; i < released.size(); ++i) {
    auto* next = GameObject::Create("next")->AddComponent<DestructibleTrunkFaceRenderer>();
    next->transform()->SetParent(level->transform());
    const float side = size(released[i]);
    EXPECT_EQ(next->GetRenderTexture(side, side), released[i]) << i;
  }
  EXPECT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 0u);
  DestroyImmediate(level);
  for (auto* face : outside) DestroyImmediate(face->gameObject());
  DestructibleTrunkFaceRenderer::ReleaseKeptMasks();
}

// The holes at level start are dug into every trunk of the level; one out of a trunk's reach
// leaves its blocks and every texel of its mask, one over its edge carves both.
TEST_F(GlTest, AHoleOutOfATrunksReachLeavesItsMaskAndOneOverItsEdgeCarvesIt) {
  OpenWindow(32, 32);
  ClipTargetRegistry::Instance().ClearTargets();
  DestructibleTrunk* trunk = carving_test::MakeTrunk({10, 0, 20}, 4);  // face 10..14 by 20..24
  auto* face = trunk->gameObject()->GetComponent<DestructibleTrunkFaceRenderer>();
  face->brushMaterial = Material::Create("Trailweave/TrunkFaceMask", "mask brush");
  ASSERT_TRUE(face->brushMaterial->shader());
  auto* brush = GameObject::Create("brush")->AddComponent<RuntimeCircleClipper>();
  GameObject* far = GameObject::Create("coin far");
  far->transform()->SetPosition({12, 0, 30});
  GameObject* edge = GameObject::Create("coin edge");
  edge->transform()->SetPosition({12, 0, 24.5f});  // a hole of radius 1: 0.5 over the far edge
  engine.Frame(1.0 / 30);                          // the brush starts and makes its mesh
  RenderTexture& mask = *face->renderTexture;
  ASSERT_EQ(CarvedTexels(mask), 0);

  const auto whole = trunk->Blocks();
  brush->DigObjs({far});
  EXPECT_EQ(face->QueuedBrushes(), 0u);
  EXPECT_FALSE(trunk->WallsStale());
  engine.Frame(1.0 / 30);
  EXPECT_EQ(CarvedTexels(mask), 0);
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(trunk->Blocks()[i].polygons, whole[i].polygons) << i;

  brush->DigObjs({edge});
  EXPECT_EQ(face->QueuedBrushes(), 1u);
  EXPECT_TRUE(trunk->WallsStale());
  engine.Frame(1.0 / 30);
  EXPECT_NEAR(MaskAt(mask, 128, 250), 0, 0.01) << "at (12, 23.9)";
  EXPECT_NEAR(MaskAt(mask, 128, 200), 1, 0.01) << "at (12, 23.1), out of the hole";
  EXPECT_NE(trunk->Blocks()[2 + 3 * 4].polygons, whole[2 + 3 * 4].polygons);
  ClipTargetRegistry::Instance().ClearTargets();
}

}  // namespace tw::test
