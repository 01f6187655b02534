#pragma once
// A paintable flat square on offscreen GL: a 2 x 2 plane at the origin facing up, whose second
// texture coordinates fill the middle quarter of its maps (texels 16 to 47 of 64), so the empty
// texels around the chart show the dilation.
#include <memory>

#include "paint/PaintTarget.h"
#include "platform/math/Ray.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"

namespace paint_test {

using namespace tw;

inline MeshPtr PaintSquare() {
  MeshPtr m = MeshPrimitives::Plane(2, 2, 2, 2);
  std::vector<Vector2> uv2;
  for (Vector2 t : m->UV()) uv2.push_back({0.25f + t.x * 0.5f, 0.25f + t.y * 0.5f});
  m->SetUV2(uv2);
  return m;
}

inline PaintTarget* MakeTarget(const char* name, Vector3 at, bool setupOnStart = true, MeshPtr mesh = PaintSquare()) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto mat = Material::Create("Paint/Lit", name);
  mat->SetColor("_SplatColor1", {1, 0, 0, 1});
  mat->SetColor("_SplatColor2", {0, 0, 1, 1});
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  go->AddComponent<MeshCollider>(mesh);
  auto* t = go->AddComponent<PaintTarget>();
  t->paintTextureSize = PaintTextureSize::Texture64x64;
  t->renderTextureSize = PaintTextureSize::Texture64x64;
  t->SetupOnStart = setupOnStart;
  return t;
}

/// A brush whose splats fill their whole box (a plain white atlas).
inline Brush SquareBrush(int channel, float scale) {
  Brush b;
  b.splatTexture = Texture2D::whiteTexture();
  b.splatChannel = channel;
  b.splatScale = scale;
  return b;
}

/// The whole of a render texture, read back.
inline Texture2DPtr ReadBack(RenderTexture& rt) {
  auto t = Texture2D::Create(rt.Width(), rt.Height(), rt.Format());
  RenderTexture* was = RenderTexture::active();
  RenderTexture::SetActive(&rt);
  t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
  RenderTexture::SetActive(was);
  return t;
}

/// The current splat map of a target.
inline RenderTexture& Current(PaintTarget& t) { return t.pingPong ? *t.splatTexAlt : *t.splatTex; }

/// A plain box collider (no paint target) standing at `at`.
inline Collider* MakeCollider(const char* name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  return go->AddComponent<BoxCollider>(Vector3{2, 0.2f, 2});
}

inline Ray Down(float x, float z) { return Ray({x, 5, z}, {0, -1, 0}); }

}  // namespace paint_test
