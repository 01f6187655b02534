#pragma once
// A GL context for drawing tests: offscreen (SDL_VIDEODRIVER=offscreen) unless
// TW_TEST_WINDOW=1 asks for a real window (e.g. under xvfb-run). A test that cannot get a
// context fails: drawing tests never pass without drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace tw::test {

/// A square brush mesh from world (x0, z0) to (x1, z1) in the x/y plane, as the trunk masks take it.
inline MeshPtr SquareBrush(float x0, float z0, float x1, float z1) {
  auto m = std::make_shared<Mesh>("brush");
  m->SetVertices({{x0, z0, 0}, {x0, z1, 0}, {x1, z1, 0}, {x1, z0, 0}});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

/// The texel (x, y) of a render texture, read back in `format`; the active target is kept.
inline Color TexelAt(RenderTexture& rt, int x, int y, TextureFormat format = TextureFormat::RGBA32) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), format);
  RenderTexture* previous = RenderTexture::active();
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(previous);
  return t->GetPixel(x, y);
}

class GlTest : public ::testing::Test {
 protected:
  void OpenWindow(int width, int height) {
    Application::SetAssetPath(TW_ASSET_DIR);
    AppOptions o;
    const char* win = std::getenv("TW_TEST_WINDOW");
    o.headless = !(win && std::string(win) == "1");
    o.width = width;
    o.height = height;
    backend = CreateWindowBackend(o);
    ASSERT_TRUE(backend) << "no window backend in this build";
    std::string error;
    ASSERT_TRUE(backend->Open(o, engine, error)) << "cannot open a GL context: " << error;
  }

  /// The frame just drawn, 8-bit RGBA from the bottom row up.
  std::vector<uint8_t> ReadScreen() {
    auto t = Texture2D::Create(Screen::Width(), Screen::Height());
    t->ReadPixels({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, 0, 0);
    return t->GetPixels32();
  }

  Color PixelAt(const std::vector<uint8_t>& px, int x, int y) {
    size_t i = (static_cast<size_t>(y) * Screen::Width() + x) * 4;
    return Color::FromBytes(px[i], px[i + 1], px[i + 2], px[i + 3]);
  }

  void TearDown() override {
    backend.reset();  // the context goes before the engine
  }

  Engine engine;
  std::unique_ptr<WindowBackend> backend;
};

/// True when two colours differ by at most `tol` in every channel (0..1 units).
inline bool Near(Color a, Color b, float tol = 2.0f / 255) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

inline std::string ToText(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace tw::test
