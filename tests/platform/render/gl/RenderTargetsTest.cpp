// Drawing into render textures and the screen, read back pixel by pixel.
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/scene/GameObject.h"

namespace tw::test {
namespace {

// Puts a camera and a few quads into the world, runs frames through the engine and compares chosen
// pixels; other tests blit directly or look into the program cache. MakeCamera places an
// orthographic camera at z -5 that sees two units from top to bottom, so a unit quad at the origin
// covers the middle half of a square target: pixels 8..23 of 32. Without a target texture the
// picture goes to the screen, otherwise it is read while that texture is active. Objects stay in
// the world between frames, so tests that make new ones for each case destroy the old ones first.
Camera* MakeCamera(Color background, RenderTexturePtr target = nullptr) {
  GameObject* go = GameObject::Create("cam");
  go->tag = "MainCamera";
  auto* c = go->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = background;
  c->orthographic = true;
  c->orthographicSize = 1;
  c->targetTexture = std::move(target);
  go->transform()->SetPosition({0, 0, -5});
  return c;
}

// Each call makes its own material, so a colour set here reaches no other quad, and materials are
// made in the order of the calls, which the test of surfaces at one depth builds on. A smaller z
// is nearer to the camera.
GameObject* MakeQuad(const char* shader, Color color, Vector3 pos, float size = 1) {
  auto m = Material::Create(shader, "quad");
  m->SetColor(color);
  GameObject* q = CreatePrimitive(PrimitiveType::Quad, "quad", m);
  q->transform()->SetPosition(pos);
  q->transform()->SetLocalScale({size, size, 1});
  return q;
}

// Gives pixel (16, 16) of a 32 x 32 target. It leaves no target active afterwards instead of
// restoring the earlier one, so a caller that needs a target must set it again.
Color ReadCentre(RenderTexture& rt, TextureFormat format) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), format);
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(nullptr);
  return t->GetPixel(rt.Width() / 2, rt.Height() / 2);
}

TEST_F(GlTest, CameraDrawsIntoRenderTexturesOfBothFormats) {
  OpenWindow(64, 64);
  struct Case {
    TextureFormat format;
    Color colour;
  } cases[] = {{TextureFormat::RGBA32, {0.25f, 0.5f, 1.0f, 1}},
               {TextureFormat::RGBAFloat, {2.5f, -1.0f, 0.125f, 1}}};  // float targets keep any value
  for (const Case& c : cases) {
    auto rt = RenderTexture::Create(32, 32, 24, c.format);
    Camera* cam = MakeCamera({0, 0, 0, 1}, rt);
    GameObject* q = MakeQuad("Trailweave/Unlit", c.colour, {0, 0, 0});
    engine.Frame(1.0 / 30);
    Color got = ReadCentre(*rt, c.format);
    EXPECT_TRUE(Near(got, c.colour, 0.01f)) << ToText(got);
    auto corner = Texture2D::Create(32, 32, c.format);
    // ReadCentre has just reset the active target, so it is set again for this second read.
    RenderTexture::SetActive(rt.get());
    corner->ReadPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(corner->GetPixel(0, 0), {0, 0, 0, 1})) << "outside the quad is the background";
    // Both go at once, the camera with its whole object, so that the next case does not also draw
    // this quad or this camera.
    DestroyImmediate(q);
    DestroyImmediate(cam->gameObject());
  }
}

TEST_F(GlTest, TransparentQueuesBlendBackToFrontWhateverTheOrderMade) {
  OpenWindow(32, 32);
  MakeCamera({0, 0, 0, 1});
  // The same two quads are made in both orders and must give the same picture, so the order has to
  // come from their depth.
  for (bool nearFirst : {true, false}) {
    GameObject *nearQ, *farQ;
    if (nearFirst) {
      nearQ = MakeQuad("Trailweave/Unlit Transparent", {1, 0, 0, 0.5f}, {0, 0, 0});
      farQ = MakeQuad("Trailweave/Unlit Transparent", {0, 0, 1, 0.5f}, {0, 0, 1});
    } else {
      farQ = MakeQuad("Trailweave/Unlit Transparent", {0, 0, 1, 0.5f}, {0, 0, 1});
      nearQ = MakeQuad("Trailweave/Unlit Transparent", {1, 0, 0, 0.5f}, {0, 0, 0});
    }
    engine.Frame(1.0 / 30);
    // Blue first gives (0, 0, 0.5), then red gives (0.5, 0, 0.25). Blended the other way round it
    // would be (0.25, 0, 0.5), well outside the tolerance. The screen's alpha is passed back in as
    // the expected one, so only the colour is tested.
    Color got = PixelAt(ReadScreen(), 16, 16);
    // Blue over black, then red over that.
    EXPECT_TRUE(Near(got, {0.5f, 0, 0.25f, got.a}, 3.0f / 255))
        << (nearFirst ? "near made first " : "far made first ") << ToText(got);
    DestroyImmediate(nearQ);
    DestroyImmediate(farQ);
  }
}

TEST_F(GlTest, OpaqueDrawsBeforeTransparentAndDepthHidesWhatIsBehind) {
  OpenWindow(32, 32);
  MakeCamera({0, 0, 0, 1});
  // The transparent quad is behind the opaque one: depth must hide it even though it is drawn later.
  MakeQuad("Trailweave/Unlit Transparent", {1, 0, 0, 0.5f}, {0, 0, 1});
  // At half size it covers pixels 12..19, while the red quad covers 8..23. Pixel 16 therefore has
  // both quads, and pixel 10 has only red at half strength over black.
  MakeQuad("Trailweave/Unlit", {0, 1, 0, 1}, {0, 0, 0}, 0.5f);
  engine.Frame(1.0 / 30);
  auto px = ReadScreen();
  EXPECT_TRUE(Near(PixelAt(px, 16, 16), {0, 1, 0, 1})) << ToText(PixelAt(px, 16, 16));
  EXPECT_TRUE(Near(PixelAt(px, 10, 16), {0.5f, 0, 0, PixelAt(px, 10, 16).a}, 3.0f / 255))
      << ToText(PixelAt(px, 10, 16));
}

// Opaque surfaces at the same depth: the later draw wins, and which one is later must not
// depend on where the memory of their materials happens to lie, or a run would not repeat.
TEST_F(GlTest, OpaqueSurfacesAtOneDepthAreDrawnInTheOrderTheirMaterialsWereMade) {
  OpenWindow(32, 32);
  MakeCamera({0, 0, 0, 1});
  // The last material made takes the memory of one let go before it, below the others.
  auto spare = Material::Create("Trailweave/Unlit", "spare");
  std::vector<GameObject*> quads;
  // All the quads have the same place and size, so their depths tie at every pixel and only the
  // draw order decides what the centre shows.
  for (int i = 0; i < 8; ++i) quads.push_back(MakeQuad("Trailweave/Unlit", {0, 0, 1, 1}, {0, 0, 0}));
  // This has to come right before the green quad is made, so that the freed memory is there for
  // its material to take. Sorted by address, green could be drawn first and end up under the blue
  // quads.
  spare.reset();
  quads.push_back(MakeQuad("Trailweave/Unlit", {0, 1, 0, 1}, {0, 0, 0}));
  engine.Frame(1.0 / 30);
  Color got = PixelAt(ReadScreen(), 16, 16);
  EXPECT_TRUE(Near(got, {0, 1, 0, 1})) << ToText(got);
}

TEST_F(GlTest, CullingMaskLeavesOutOtherLayers) {
  OpenWindow(32, 32);
  Camera* cam = MakeCamera({0, 0, 0, 1});
  GameObject* q = MakeQuad("Trailweave/Unlit", {1, 1, 1, 1}, {0, 0, 0});
  q->layer = 5;
  // The quad is on layer 5, which is bit 5 of the mask. -1 has every bit set, ~(1 << 5) has all
  // but that one, and 1 << 5 has that one alone.
  struct Case {
    int mask;
    Color expected;
  } cases[] = {{-1, {1, 1, 1, 1}}, {~(1 << 5), {0, 0, 0, 1}}, {1 << 5, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    // The camera and the quad stay the same through all cases, so a new mask must take effect in
    // the very next frame.
    cam->cullingMask = c.mask;
    engine.Frame(1.0 / 30);
    EXPECT_TRUE(Near(PixelAt(ReadScreen(), 16, 16), c.expected)) << "mask " << c.mask;
  }
}

TEST_F(GlTest, Draw2DQuadsDrawOverTheSceneInPixelsAndClip) {
  OpenWindow(64, 64);
  MakeCamera({0, 0, 0, 1});
  int id = Draw2D::AddCallback(0, [] {
    Draw2D::Quad({10, 10, 20, 20}, {0, 1, 0, 0.5f});
    // The white quad spans 36..55 but the clip covers only 40..43, so just that 4 x 4 block may
    // appear. Points 38 and 45 are inside the quad and outside the clip.
    Draw2D::PushClipRect({40, 40, 4, 4});
    Draw2D::Quad({36, 36, 20, 20}, {1, 1, 1, 1});
    Draw2D::PopClipRect();
  });
  engine.Frame(1.0 / 30);
  // The callback is registered through a static function, not on an object of this test, so it is
  // taken out again by its id.
  Draw2D::RemoveCallback(id);
  auto px = ReadScreen();
  // The green quad starts at 10 and is 20 wide, so 29 is its last pixel and 30 is already outside.
  // Half-transparent green over black gives 0.5.
  struct Case {
    int x, y;
    Color expected;
  } cases[] = {{15, 15, {0, 0.5f, 0, 0}}, {5, 5, {0, 0, 0, 0}},   {29, 29, {0, 0.5f, 0, 0}}, {30, 30, {0, 0, 0, 0}},
               {41, 41, {1, 1, 1, 0}},    {38, 38, {0, 0, 0, 0}}, {45, 45, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    Color got = PixelAt(px, c.x, c.y);
    // Alpha is set to 0 to match the table, which leaves only the colour to compare.
    got.a = 0;
    EXPECT_TRUE(Near(got, c.expected, 3.0f / 255)) << c.x << "," << c.y << " " << ToText(got);
  }
}

TEST_F(GlTest, BlitCopiesATextureIntoARenderTexture) {
  OpenWindow(32, 32);
  auto src = Texture2D::Create(2, 2);
  src->SetFilterMode(FilterMode::Point);
  Color c[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  // The order is left to right from the bottom row: red and green below, blue and white above.
  src->SetPixels({c[0], c[1], c[2], c[3]});
  src->Apply();
  auto rt = RenderTexture::Create(8, 8, 0);
  // Going from 2 x 2 to 8 x 8, each source pixel becomes a 4 x 4 block, and the four points read
  // below lie in one block each. Point filtering keeps neighbouring colours out of them.
  Graphics::Blit(src, rt.get());
  auto back = Texture2D::Create(8, 8);
  RenderTexture::SetActive(rt.get());
  back->ReadPixels({0, 0, 8, 8}, 0, 0);
  RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(Near(back->GetPixel(1, 1), c[0]));
  EXPECT_TRUE(Near(back->GetPixel(6, 1), c[1]));
  EXPECT_TRUE(Near(back->GetPixel(1, 6), c[2]));
  EXPECT_TRUE(Near(back->GetPixel(6, 6), c[3]));
}

TEST_F(GlTest, ABrokenShaderIsLoggedAndDrawsNothing) {
  OpenWindow(32, 32);
  LogCapture log;
  auto sh = Shader::FromSource(
      "#shader \"Test/Broken\"\n#pass\n#vertex\nvoid main() { gl_Position = vec4(0); }\n#fragment\n"
      "out vec4 c;\nvoid main() { c = undefinedThing; }\n");
  // The shader object exists although its fragment source cannot compile; the failure shows up in
  // the log checked below.
  ASSERT_TRUE(sh);
  MakeCamera({0, 0, 0, 1});
  auto m = Material::Create(sh, "broken");
  CreatePrimitive(PrimitiveType::Quad, "q", m);
  engine.Frame(1.0 / 30);
  // The second frame meets the same broken shader again and must still leave the background
  // untouched.
  engine.Frame(1.0 / 30);
  EXPECT_TRUE(log.HasPart("Cannot compile shader \"Test/Broken\" pass 0 fragment"));
  EXPECT_TRUE(Near(PixelAt(ReadScreen(), 16, 16), {0, 0, 0, 1}));
}

}  // namespace
}  // namespace tw::test

namespace tw::test {

// A one-channel texture changed in a rectangle after its first upload: the draw sees the new
// pixels there and the old ones elsewhere, read as coverage over white.
TEST_F(GlTest, ARegionChangeReachesTheGpuCopyOfAOneChannelTexture) {
  OpenWindow(32, 32);
  auto src = Texture2D::Create(8, 8, TextureFormat::Alpha8);
  src->SetFilterMode(FilterMode::Point);
  src->Fill({1, 1, 1, 0.5f});
  src->Apply();
  auto rt = RenderTexture::Create(8, 8, 0);
  auto blend = Material::Create("Hidden/BlitCopy", "copy");
  Graphics::Blit(src, rt.get(), blend.get());  // the first, whole upload
  // The texture has one byte per pixel, so pixel (x, y) is byte y * 8 + x; the first one written
  // is 4 * 8 + 2 = 34. Columns 2..4 of rows 4..5 change.
  for (int y = 4; y < 6; ++y)
    for (int x = 2; x < 5; ++x) src->MutableBytes()[static_cast<size_t>(y * 8 + x)] = 255;
  // The bounds are those of the loops above: from (2, 4) up to but not including (5, 6).
  src->ApplyRegion(2, 4, 5, 6);
  Graphics::Blit(src, rt.get(), blend.get());
  auto back = Texture2D::Create(8, 8);
  RenderTexture::SetActive(rt.get());
  back->ReadPixels({0, 0, 8, 8}, 0, 0);
  RenderTexture::SetActive(nullptr);
  // (3, 5) is inside the changed rectangle, (6, 5) is in the same row to its right, and (3, 1) is
  // in the same column below it. The last two must still hold the first upload.
  EXPECT_TRUE(Near(back->GetPixel(3, 5), {1, 1, 1, 1})) << ToText(back->GetPixel(3, 5));
  EXPECT_TRUE(Near(back->GetPixel(6, 5), {1, 1, 1, 0.5f})) << ToText(back->GetPixel(6, 5));
  EXPECT_TRUE(Near(back->GetPixel(3, 1), {1, 1, 1, 0.5f})) << ToText(back->GetPixel(3, 1));
}

}  // namespace tw::test

namespace tw::test {

// The game's shaders are compiled and linked when the context opens, before anything is drawn.
TEST_F(GlTest, EveryShaderOfTheGameIsReadyBeforeTheFirstDraw) {
  OpenWindow(32, 32);
  gl::GpuCache* cache = gl::CurrentCache();
  ASSERT_NE(cache, nullptr);
  const auto shaders = Shader::All();
  ASSERT_GE(shaders.size(), 8u);
  // Counts the passes of shaders whose names start with one of the two prefixes. For any other
  // shader the loop condition fails at pass 0, so it adds nothing.
  int passes = 0;
  for (const ShaderPtr& s : shaders)
    for (int p = 0; p < s->PassCount() && (s->name.rfind("Trailweave/", 0) == 0 || s->name.rfind("Hidden/", 0) == 0);
         ++p, ++passes)
      EXPECT_TRUE(cache->HasProgram(*s, p)) << s->name << " pass " << p;
  // More passes than shaders means that some shaders have several. It also fails if the prefixes
  // match nothing, when the loop would have checked no program at all.
  EXPECT_GT(passes, static_cast<int>(shaders.size()));
  EXPECT_NE(Shader::Find("Trailweave/TrunkFaceMask"), nullptr);
}

}  // namespace tw::test
