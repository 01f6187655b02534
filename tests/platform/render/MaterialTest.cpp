/*
 * Checks that materials are shared or copied per renderer as intended, and that shader text is
 * parsed into passes or refused. The renderer tests build cubes, then compare materials by raw
 * pointer for identity and by property for content. sharedMaterial() hands out whatever the slot
 * holds, while material() first puts a private copy there, so the order of these calls decides
 * what a test sees. The shader tests open a LogCapture before the call that fails, since the
 * logged reason is part of what they check.
 */
#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"

namespace tw {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  // Runs after `engine` is constructed and before the test body, so the asset path is set by the
  // time a material is created from a shader name.
  void SetUp() override { Application::SetAssetPath(TW_ASSET_DIR); }
  Engine engine;
};

TEST_F(MaterialTest, SharedMaterialChangesReachEveryRendererUsingIt) {
  auto shared = Material::Create("Trailweave/Lit", "env");
  GameObject* a = CreatePrimitive(PrimitiveType::Cube, "a", shared);
  GameObject* b = CreatePrimitive(PrimitiveType::Cube, "b", shared);
  // The colour is set after both cubes exist, so a renderer that had copied the material at
  // creation would still show the old one.
  shared->SetColor({1, 0, 0, 1});
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial().get(), shared.get());
}

TEST_F(MaterialTest, OwnMaterialIsACopyMadeOnceOnFirstAccess) {
  auto shared = Material::Create("Trailweave/Lit", "glow");
  // All three values differ from the shader defaults (white, 0.5 and 2000), so a copy that started
  // from the defaults instead of from `shared` would fail below.
  shared->SetColor({0, 1, 0, 1});
  shared->SetFloat("_Glossiness", 0.25f);
  shared->SetRenderQueue(3002);
  GameObject* a = CreatePrimitive(PrimitiveType::Cube, "a", shared);
  GameObject* b = CreatePrimitive(PrimitiveType::Cube, "b", shared);
  auto* ra = a->GetComponent<MeshRenderer>();

  // The first call does two things: it creates the copy and puts it in the renderer's slot. Read
  // before this line, sharedMaterial() would still return `shared`.
  MaterialPtr own = ra->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own.get(), shared.get());
  EXPECT_EQ(ra->material().get(), own.get()) << "the second access returns the same copy";
  EXPECT_EQ(ra->sharedMaterial().get(), own.get()) << "the copy is what the renderer now draws";
  EXPECT_EQ(own->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(own->GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(own->renderQueue(), 3002);

  own->SetColor({0, 0, 1, 1});
  EXPECT_EQ(shared->color(), Color(0, 1, 0, 1)) << "the shared material is untouched";
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0, 1, 0, 1));
  shared->SetColor({1, 1, 0, 1});
  EXPECT_EQ(own->color(), Color(0, 0, 1, 1)) << "nor does the copy follow the shared one any more";
}

TEST_F(MaterialTest, ACopiedRendererMakesItsOwnCopyAgain) {
  auto shared = Material::Create("Trailweave/Lit", "shell");
  GameObject* a = CreatePrimitive(PrimitiveType::Cube, "a", shared);
  // The template already owns a private copy when it is cloned. The clone takes over the pointer
  // but must not take over the ownership: otherwise rc->material() would return `first`, and
  // recolouring the clone would recolour the template too.
  MaterialPtr first = a->GetComponent<MeshRenderer>()->material();
  GameObject* clone = Instantiate(a);
  auto* rc = clone->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->sharedMaterial().get(), first.get()) << "the clone starts with the template's material";
  MaterialPtr second = rc->material();
  EXPECT_NE(second.get(), first.get());
  second->SetColor({0.5f, 0.5f, 0.5f, 1});
  // Nothing ever coloured `first`, so it must still have the default white.
  EXPECT_EQ(first->color(), Color::white());
}

TEST_F(MaterialTest, OneMaterialPerSubmeshSlot) {
  auto m0 = Material::Create("Trailweave/Lit", "glow"), m1 = Material::Create("Trailweave/Lit", "frame");
  GameObject* arch = CreatePrimitive(PrimitiveType::Cube, "arch");
  auto* r = arch->GetComponent<MeshRenderer>();
  r->SetSharedMaterials({m0, m1});
  // Every slot is copied, not just the first. MaterialAt(1) below returns the same pointer as
  // own[1], which shows that the copies also replaced the shared materials in the slots.
  std::vector<MaterialPtr> own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0].get(), m0.get());
  EXPECT_NE(own[1].get(), m1.get());
  EXPECT_EQ(r->MaterialAt(1).get(), own[1].get());
  // Two slots make 0 and 1 the valid indices; one past the end gives null.
  EXPECT_EQ(r->MaterialAt(2), nullptr);
}

TEST_F(MaterialTest, PropertiesFallBackToShaderDefaults) {
  // No property is set before these reads, so the values can't come from the material itself.
  auto m = Material::Create("Trailweave/Lit");
  EXPECT_EQ(m->color(), Color::white());
  EXPECT_EQ(m->GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(m->mainTextureScale(), Vector2(1, 1));
  EXPECT_EQ(m->renderQueue(), 2000);
  EXPECT_TRUE(m->HasProperty("_HeightFogColor"));
  EXPECT_TRUE(m->HasProperty("_EmissionColor"));
  EXPECT_FALSE(m->HasProperty("_NoSuchThing"));
  EXPECT_TRUE(Material::Create("Trailweave/Unlit Transparent")->HasProperty("_ZWrite2"));

  m->SetMainTextureOffset({0, 0.75f});
  m->SetMainTextureScale({2, 3});
  // Scale and offset live in one vector, scale in x and y, offset in z and w: scale (2, 3) and
  // offset (0, 0.75) give (2, 3, 0, 0.75). The offset is set first, so setting the scale must
  // leave z and w alone.
  EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(2, 3, 0, 0.75f));
  m->SetInt("_Count", 3);
  // An integer property reads back through the float getter.
  EXPECT_EQ(m->GetFloat("_Count"), 3.0f);
  m->SetVectorArray("_Points", {{1, 2, 3, 4}});
  EXPECT_EQ(m->GetVectorArray("_Points").size(), 1u);
  auto tex = Texture2D::Create(2, 2);
  m->SetTexture("_MaskTex", tex);
  EXPECT_EQ(m->GetTexture("_MaskTex").get(), tex.get());
}

TEST_F(MaterialTest, ShadersAreFoundByNameWithNumberedPasses) {
  LogCapture log;
  auto lit = Shader::Find("Trailweave/Lit");
  ASSERT_TRUE(lit);
  EXPECT_EQ(lit->PassCount(), 1);
  EXPECT_EQ(Shader::Find("Trailweave/Lit").get(), lit.get()) << "loaded once";
  EXPECT_EQ(Shader::Find("Trailweave/Unlit Additive")->Pass(0).blend, BlendMode::Additive);
  EXPECT_EQ(Shader::Find("Trailweave/Unlit Transparent")->Pass(0).zWriteProperty, "_ZWrite2");
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_TRUE(log.Has("Shader not found: No/Such"));

  auto two = Shader::FromSource(
      "#shader \"Test/Two\"\n#common\nuniform vec4 _Shared;\n#pass\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n"
      "#pass\n#blend alpha\n#zwrite off\n#cull off\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n");
  ASSERT_TRUE(two);
  ASSERT_EQ(two->PassCount(), 2);
  EXPECT_EQ(two->Pass(1).blend, BlendMode::Alpha);
  EXPECT_FALSE(two->Pass(1).zWrite);
  EXPECT_EQ(two->Pass(1).cull, CullMode::Off);
  // `_Shared` is declared only in the #common block, so finding it in the second pass's source
  // shows that the block was put into that pass.
  EXPECT_NE(two->Pass(1).fragmentSource.find("_Shared"), std::string::npos) << "common code reaches every pass";
  EXPECT_TRUE(two->HasProperty("_Shared"));
}

TEST_F(MaterialTest, MalformedShaderTextIsRejectedWithAReason) {
  // `reason` is only a fragment of the expected message, matched with HasPart, so the rest of the
  // wording may change freely.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"#pass\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n", "no #shader name"},
      {"#shader \"A\"\n", "no #pass"},
      {"#shader \"A\"\n#pass\n#vertex\nvoid main(){}\n", "lacks its #vertex or #fragment"},
      {"#shader \"A\"\n#pass\n#blend sideways\n", "unknown blend sideways"},
      {"#shader \"A\"\n#include \"../secret\"\n", "#include outside the shader folder"},
      {"#shader \"A\"\n#vertex\n", "#vertex before any #pass"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a message logged for an earlier text from satisfying a
    // later one.
    LogCapture log;
    EXPECT_EQ(Shader::FromSource(c.text), nullptr) << c.text;
    EXPECT_TRUE(log.HasPart(c.reason)) << c.reason;
  }
}

}  // namespace
}  // namespace tw
