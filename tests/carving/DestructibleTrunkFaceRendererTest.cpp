#include "carving/DestructibleTrunkFaceRenderer.h"

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

TEST(DestructibleTrunkFaceRenderer, MaskIsMadeOnceOnRequestAndReleaseKeepsTheTextureObject) {
  tw::Engine engine;
  auto* face = tw::GameObject::Create("trunk")->AddComponent<DestructibleTrunkFaceRenderer>();
  // Painting makes no mask, and a release before any mask exists does nothing.
  face->DrawBrushInTrunkSpace(std::make_shared<tw::Mesh>(), 0, 0, 10, 10, ClipMode::Sub);
  EXPECT_EQ(face->renderTexture, nullptr);
  face->TexRelease();
  EXPECT_EQ(face->renderTexture, nullptr);

  const tw::RenderTexturePtr mask = face->GetRenderTexture();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(face->GetRenderTexture(), mask);
  EXPECT_EQ(mask->Width(), 1024);
  EXPECT_EQ(mask->Height(), 1024);
  EXPECT_EQ(mask->DepthBits(), 0);
  face->TexRelease();
  face->TexRelease();
  EXPECT_FALSE(mask->IsCreated());
  EXPECT_EQ(face->GetRenderTexture(), mask) << "a released mask is still the mask";
  // A mesh without a brush material is skipped, and a destroyed renderer releases its mask.
  face->DrawBrushInTrunkSpace(nullptr, 0, 0, 10, 10, ClipMode::Add);
  tw::DestroyImmediate(face->gameObject());
  EXPECT_FALSE(mask->IsCreated());
}
