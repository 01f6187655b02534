// Command buffers on an off-screen camera, matrix arrays reaching shaders, and engine textures
// drawn in immediate-mode panels; all read back from offscreen GL.
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PanelSystem.h"
#include "platform/ui/PanelTexture.h"

namespace tw::test {
namespace {

Color ReadAt(RenderTexture& rt, int x, int y) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), rt.Format());
  RenderTexture* was = RenderTexture::active();
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(was);
  return t->GetPixel(x, y);
}

TEST_F(GlTest, OffscreenCameraRunsItsCommandBuffersAndLeavesTheWindowAlone) {
  OpenWindow(64, 64);
  // Something on every layer that the camera could draw if its mask let it.
  auto unlit = Material::Create("Trailweave/Unlit", "scene");
  unlit->SetColor({1, 1, 0, 1});
  GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "scene quad", unlit);
  quad->transform()->SetLocalScale({10, 10, 1});
  quad->transform()->SetPosition({0, 0, 0.5f});

  GameObject* go = GameObject::Create("off");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 1;
  cam->nearClipPlane = 0;
  cam->farClipPlane = 1;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {1, 0, 1, 1};
  cam->cullingMask = LayerMask::MaskOfLayer(LayerMask::NameToLayer("Nothing"));
  cam->offscreen = true;
  cam->SetEnabled(false);

  auto a = RenderTexture::Create(16, 16, 0), b = RenderTexture::Create(16, 16, 0);
  auto green = Material::Create("Trailweave/Unlit", "green");
  green->SetColor({0, 1, 0, 1});
  auto buffer = std::make_shared<CommandBuffer>("test");
  buffer->SetRenderTarget(a);
  buffer->ClearRenderTarget(true, true, {1, 0, 0, 1});
  // A quad in the camera's view covering the right half of the target.
  buffer->DrawMesh(MeshPrimitives::Quad(1, 2), Matrix4x4::TRS({0.5f, 0, 0.5f}, Quaternion::identity(), Vector3::one()),
                   green);
  buffer->SetRenderTarget(b);
  buffer->ClearRenderTarget(true, true, {0, 0, 1, 1});
  buffer->DrawRenderer(quad->GetComponent<Renderer>(), green, 0);
  EXPECT_EQ(buffer->Count(), 6);

  // The window holds a known picture; the camera draws in the middle of the frame's work.
  RenderTexture::SetActive(nullptr);
  Graphics::Clear(true, true, {0.25f, 0.5f, 0.75f, 1});
  cam->AddCommandBuffer(CameraEvent::AfterEverything, buffer);
  cam->Render();
  cam->RemoveAllCommandBuffers();
  EXPECT_EQ(cam->commandBufferCount(), 0);

  EXPECT_TRUE(Near(ReadAt(*a, 2, 8), {1, 0, 0, 1})) << ToText(ReadAt(*a, 2, 8));
  EXPECT_TRUE(Near(ReadAt(*a, 13, 8), {0, 1, 0, 1})) << ToText(ReadAt(*a, 13, 8));
  EXPECT_TRUE(Near(ReadAt(*b, 8, 8), {0, 1, 0, 1})) << "a renderer drawn with another material";
  std::vector<uint8_t> screen = ReadScreen();
  for (auto [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}})
    EXPECT_TRUE(Near(PixelAt(screen, x, y), {0.25f, 0.5f, 0.75f, 1}))
        << "window pixel " << x << "," << y << " " << ToText(PixelAt(screen, x, y));
  // Nothing was left bound: a later screen draw still goes to the window.
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(GlTest, EveryMatrixOfAnArrayReachesTheShader) {
  OpenWindow(32, 32);
  auto shader = Shader::FromSource(R"(#shader "Test/MatrixArray"
#pass
#cull off
#ztest always
#zwrite off
#vertex
in vec3 a_Position;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_MatrixVP;
void main() { gl_Position = tw_MatrixVP * (tw_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
uniform mat4 _Ms[4];
uniform int _Which;
out vec4 fragColor;
void main() { fragColor = vec4(_Ms[_Which][3].xyz, 1.0); }
)");
  ASSERT_TRUE(shader);
  auto m = Material::Create(shader, "arrays");
  std::vector<Matrix4x4> ms = {Matrix4x4::Translate({0.1f, 0, 0}), Matrix4x4::Translate({0, 0.2f, 0}),
                               Matrix4x4::Translate({0, 0, 0.3f})};
  m->SetMatrixArray("_Ms", ms);
  auto rt = RenderTexture::Create(4, 4, 0);
  struct Case {
    int which;
    Color expected;
  } cases[] = {{0, {0.1f, 0, 0, 1}},
               {1, {0, 0.2f, 0, 1}},
               {2, {0, 0, 0.3f, 1}},
               {3, {0, 0, 0, 1}}};  // the unfilled slot is zero
  for (const Case& c : cases) {
    m->SetInt("_Which", c.which);
    Graphics::Blit(nullptr, rt.get(), m.get(), 0);
    EXPECT_TRUE(Near(ReadAt(*rt, 1, 1), c.expected, 0.01f))
        << "matrix " << c.which << ": " << ToText(ReadAt(*rt, 1, 1));
  }
  // Re-setting from a span keeps the array's storage and changes the values.
  std::array<Matrix4x4, 2> two = {Matrix4x4::Translate({0.5f, 0.5f, 0.5f}), Matrix4x4::Translate({0.7f, 0, 0})};
  m->SetMatrixArray("_Ms", std::span<const Matrix4x4>(two));
  m->SetInt("_Which", 1);
  Graphics::Blit(nullptr, rt.get(), m.get(), 0);
  EXPECT_TRUE(Near(ReadAt(*rt, 1, 1), {0.7f, 0, 0, 1}, 0.01f)) << ToText(ReadAt(*rt, 1, 1));
  m->SetInt("_Which", 2);
  Graphics::Blit(nullptr, rt.get(), m.get(), 0);
  EXPECT_TRUE(Near(ReadAt(*rt, 1, 1), {0, 0, 0, 1}, 0.01f)) << "slots past a shorter array are zero again";
}

/// Draws a texture at a fixed place in the panel phase.
class TextureDrawer final : public Component {
  TW_COMPONENT(TextureDrawer)
 public:
  Texture2DPtr texture;
  void OnGUI() override { DrawPanelTexture({4, 4, 16, 16}, texture.get()); }
};

TEST_F(GlTest, AnEngineTextureShowsInAPanel) {
  OpenWindow(64, 64);
  PanelSystem panels;
  engine.AddSystem(&panels);
  auto tex = Texture2D::Create(2, 2);
  tex->SetFilterMode(FilterMode::Point);
  tex->Fill({1, 0, 0, 1});
  tex->SetPixel(0, 1, {0, 0, 1, 1});  // the top-left texel (row 1 is the top row)
  tex->Apply();
  EXPECT_EQ(PanelTextureId(nullptr), nullptr);
  GameObject::Create("drawer")->AddComponent<TextureDrawer>()->texture = tex;
  engine.Frame(1.0 / 30);
  std::vector<uint8_t> px = ReadScreen();
  // Panel rectangles count y from the top; the read-back from the bottom.
  EXPECT_TRUE(Near(PixelAt(px, 6, 64 - 6), {0, 0, 1, 1})) << "top left " << ToText(PixelAt(px, 6, 64 - 6));
  EXPECT_TRUE(Near(PixelAt(px, 17, 64 - 17), {1, 0, 0, 1})) << "bottom right " << ToText(PixelAt(px, 17, 64 - 17));
  EXPECT_FALSE(Near(PixelAt(px, 40, 40), {1, 0, 0, 1})) << "only inside the rectangle";
  // A changed texture is uploaded again before the next panel frame.
  tex->Fill({0, 1, 0, 1});
  tex->Apply();
  engine.Frame(1.0 / 30);
  px = ReadScreen();
  EXPECT_TRUE(Near(PixelAt(px, 10, 64 - 10), {0, 1, 0, 1})) << ToText(PixelAt(px, 10, 64 - 10));
  engine.RemoveSystem(&panels);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

TEST_F(GlTest, TexturesFirstUsedInOnePassKeepTheirOwnUnits) {
  OpenWindow(32, 32);
  // Three fresh textures, each uploaded (and given its sampling) during the draw that first
  // uses it: every sampler must still see its own texture.
  auto shader = Shader::FromSource(R"(#shader "Test/ThreeSamplers"
#pass
#cull off
#ztest always
#zwrite off
#vertex
in vec3 a_Position;
uniform mat4 tw_ObjectToWorld;
uniform mat4 tw_MatrixVP;
void main() { gl_Position = tw_MatrixVP * (tw_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
uniform sampler2D _A;
uniform sampler2D _B;
uniform sampler2D _C;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(_A, vec2(0.5)).r, texture(_B, vec2(0.5)).g, texture(_C, vec2(0.5)).b, 1.0);
}
)");
  ASSERT_TRUE(shader);
  auto m = Material::Create(shader, "samplers");
  const char* names[] = {"_A", "_B", "_C"};
  for (int i = 0; i < 3; ++i) {
    auto t = Texture2D::Create(1, 1);
    t->Fill({i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, 1});
    t->SetFilterMode(FilterMode::Point);
    t->Apply();
    m->SetTexture(names[i], t);
  }
  auto rt = RenderTexture::Create(4, 4, 0);
  Graphics::Blit(nullptr, rt.get(), m.get(), 0);
  EXPECT_TRUE(Near(ReadAt(*rt, 1, 1), {1, 1, 1, 1})) << ToText(ReadAt(*rt, 1, 1));
}

}  // namespace
}  // namespace tw::test
