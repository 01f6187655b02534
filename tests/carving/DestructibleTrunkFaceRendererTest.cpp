/*
 * Checks how a trunk face's mask is made, released and sized, without a GL context. The first test
 * takes one renderer through painting, release, request, release and painting again, so each step
 * relies on the state the previous one left. The second calls only the static size calculation and
 * needs no engine.
 */
#include "carving/DestructibleTrunkFaceRenderer.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

TEST(DestructibleTrunkFaceRenderer, MaskIsOneChannelSizedForItsFaceAndMadeOnceOnRequest) {
  tw::Engine engine;
  auto* face = tw::GameObject::Create("trunk")->AddComponent<DestructibleTrunkFaceRenderer>();
  // Painting makes no mask, and a release before any mask exists does nothing.
  face->DrawBrushInTrunkSpace(std::make_shared<tw::Mesh>(), 0, 0, 10, 10, ClipMode::Sub);
  EXPECT_EQ(face->renderTexture, nullptr);
  EXPECT_EQ(face->QueuedBrushes(), 0u);
  face->TexRelease();
  EXPECT_EQ(face->renderTexture, nullptr);

  const tw::RenderTexturePtr mask = face->GetRenderTexture(6, 10);
  ASSERT_NE(mask, nullptr);
  // The second request's 20 x 20 is ignored: the existing mask keeps the size of the first.
  EXPECT_EQ(face->GetRenderTexture(20, 20), mask) << "made once";
  EXPECT_EQ(mask->Width(), 6 * DestructibleTrunkFaceRenderer::kTexelsPerUnit);
  EXPECT_EQ(mask->Height(), 10 * DestructibleTrunkFaceRenderer::kTexelsPerUnit);
  EXPECT_EQ(mask->Format(), tw::TextureFormat::R8);
  EXPECT_EQ(mask->DepthBits(), 0);
  // Without a GL context the mask has no graphics memory to keep: a release just lets go.
  face->TexRelease();
  EXPECT_EQ(face->renderTexture, nullptr);
  EXPECT_EQ(DestructibleTrunkFaceRenderer::KeptMasks(), 0u);
  // Painting after the release, even with a null mesh, must be harmless.
  face->DrawBrushInTrunkSpace(nullptr, 0, 0, 10, 10, ClipMode::Add);
  tw::DestroyImmediate(face->gameObject());
}

// At 64 texels per unit, 10.01 gives 640.64, rounded up to 656; 100 gives 6400, cut to 1024. NaN,
// zero and negative sides end at the minimum of 16.
TEST(DestructibleTrunkFaceRenderer, MaskSidesAreRoundedUpTo16TexelsWithinTheLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float w, h;
    int texelsW, texelsH;
  } cases[] = {
      {6, 10, 384, 640}, {10.01f, 1, 656, 64}, {0.01f, 100, 16, 1024}, {nan, -3, 16, 16}, {1e30f, 0, 1024, 16},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    DestructibleTrunkFaceRenderer::MaskSize(c.w, c.h, w, h);
    EXPECT_EQ(w, c.texelsW) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.texelsH) << c.w << " x " << c.h;
  }
}
