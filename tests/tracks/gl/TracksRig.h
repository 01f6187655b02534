#pragma once
// Surfaces on both paths, emitters and canvases for the track tests, on an offscreen GL
// context.
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlTestWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Object.h"

namespace tw::test {

/// A flat square of `size` with `n` x `n` vertices, facing up, texture coordinates over it.
inline MeshPtr Grid(float size, int n) {
  auto m = std::make_shared<Mesh>("grid");
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float u = static_cast<float>(j) / (n - 1), w = static_cast<float>(i) / (n - 1);
      v.push_back({size * (u - 0.5f), 0, size * (w - 0.5f)});
      uv.push_back({u, w});
    }
  std::vector<uint32_t> tris;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      uint32_t c = static_cast<uint32_t>(i * n + j), un = static_cast<uint32_t>(n);
      tris.insert(tris.end(), {c, c + un, c + 1, c + 1, c + un, c + un + 1});
    }
  m->SetVertices(v);
  m->SetUV(uv);
  m->SetTriangles(tris);
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

inline Texture2DPtr SolidTexture(Color c, int size = 2) {
  auto t = Texture2D::Create(size, size);
  t->Fill(c);
  t->SetFilterMode(FilterMode::Point);
  t->Apply();
  return t;
}

class TracksTest : public GlTest {
 protected:
  void SetUp() override { OpenWindow(32, 32); }

  /// A GPU surface over a grid of `worldSize`, with an 8-bit canvas of w x h filled with `tone`.
  Trevalon_Object* CanvasSurface(const std::string& name, Vector3 pos, int w, int h, float tone = 0.5f,
                                 float worldSize = 4) {
    GameObject* go = Plane(name, pos, worldSize, 3, Material::Create("Trailweave/TrackSurface", name));
    auto rec = std::make_shared<TrackParams_GPUbased>();
    rec->tvl_RenderTex = RenderTexture::Create(w, h, 0);
    rec->tvl_Canvas = SolidTexture({tone, tone, tone, 1});
    rec->tvl_TrackMaterial = go->GetComponent<MeshRenderer>()->sharedMaterial();
    Fill(*rec->tvl_RenderTex, {tone, tone, tone, 1});
    Trevalon_Object::fGPUbased_CreateCanvas(*rec);
    auto* s = go->AddComponent<Trevalon_Object>();
    s->tvl_UseGPUbasedType = true;
    s->tvl_trackParamsGPUbased = rec;
    return s;
  }

  /// A CPU surface over a grid with its three vertex lists filled.
  Trevalon_Object* VertexSurface(const std::string& name, Vector3 pos, float worldSize = 4, int n = 9) {
    GameObject* go = Plane(name, pos, worldSize, n, Material::Create("Standard", name));
    auto rec = std::make_shared<TrackParams_CPUbased>();
    auto* filter = go->GetComponent<MeshFilter>();
    rec->meshF = filter;
    auto* s = go->AddComponent<Trevalon_Object>();
    s->tvl_UseGPUbasedType = false;
    s->tvl_trackParamsCPUbased = rec;
    s->fCPUbased_FillVertexLists();
    return s;
  }

  GameObject* Plane(const std::string& name, Vector3 pos, float size, int n, MaterialPtr material) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    MeshPtr mesh = Grid(size, n);
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    return go;
  }

  static void Fill(RenderTexture& rt, Color c) {
    RenderTexture* before = RenderTexture::active();
    RenderTexture::SetActive(&rt);
    Graphics::Clear(false, true, c);
    RenderTexture::SetActive(before);
  }

  /// The canvas, read back: pixel (x, y) counted from the top-left corner, as the canvas
  /// coordinates of the stamps run.
  struct Readback {
    Texture2DPtr t;
    float At(int x, int yFromTop) const { return t->GetPixel(x, t->Height() - 1 - yFromTop).r; }
  };
  static Readback Read(RenderTexture& rt) {
    auto t = Texture2D::Create(rt.Width(), rt.Height());
    RenderTexture* before = RenderTexture::active();
    RenderTexture::SetActive(&rt);
    t->ReadPixels({0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())}, 0, 0);
    RenderTexture::SetActive(before);
    return {t};
  }
  static Readback Read(Trevalon_Object* s) { return Read(*s->tvl_trackParamsGPUbased->tvl_RenderTex); }
};

}  // namespace tw::test
