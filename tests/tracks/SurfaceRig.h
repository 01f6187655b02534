#pragma once
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Object.h"
#include "tracks/Trevalon_Worker.h"

namespace tracks_test {

/// A flat grid of n x n vertices `step` apart, centred on the origin, facing up.
inline tw::MeshPtr Grid(int n, float step) {
  auto mesh = std::make_shared<tw::Mesh>("grid");
  std::vector<tw::Vector3> v;
  std::vector<uint32_t> t;
  const float half = (n - 1) * step * 0.5f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) v.push_back({j * step - half, 0, i * step - half});
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const uint32_t c = static_cast<uint32_t>(i * n + j), u = static_cast<uint32_t>(n);
      t.insert(t.end(), {c, c + u, c + u + 1, c, c + u + 1, c + 1});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  return mesh;
}

/// A CPU surface on a grid that it shares as a template would (the filter holds the grid as a
/// shared mesh), set up as the level build does.
struct Surface {
  tw::GameObject* go = nullptr;
  Trevalon_Object* surface = nullptr;
  tw::MeshPtr shared;
  TrackParamsCPUPtr rec;

  explicit Surface(bool worker = false, TrackParamsCPUPtr record = nullptr, int n = 41, float step = 0.1f,
                   tw::Transform* parent = nullptr) {
    shared = Grid(n, step);
    go = tw::GameObject::Create("surface");
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    auto* filter = go->AddComponent<tw::MeshFilter>();
    filter->SetSharedMesh(shared);
    go->AddComponent<tw::MeshRenderer>()->SetSharedMaterial(tw::Material::Create(tw::ShaderPtr{}, "surface"));
    surface = go->AddComponent<Trevalon_Object>();
    surface->tvl_UseGPUbasedType = false;
    rec = record ? record : std::make_shared<TrackParams_CPUbased>();
    rec->tvl_MultithreadingSupported = worker;
    rec->tvl_ThreadSleep = 1;
    rec->meshF = filter;
    surface->tvl_trackParamsCPUbased = rec;
    go->SetActive(true);
    surface->fCPUbased_FillVertexLists();
  }

  const std::vector<tw::Vector3>& Shown() const { return go->GetComponent<tw::MeshFilter>()->sharedMesh()->Vertices(); }

  std::vector<tw::Vector3> Stored() const {
    std::lock_guard<std::mutex> lock(rec->lock);
    return rec->storedVertices;
  }

  /// Runs frames until the worker has pressed `count` requests (or 10 s pass), then one more
  /// frame so the mesh takes them.
  bool WaitForWorker(tw::Engine& engine, uint64_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      bool done = false;
      {
        std::lock_guard<std::mutex> lock(rec->lock);
        done = rec->tvl_Thread && rec->tvl_Thread->AppliedLocked() >= count && rec->tvl_Thread->PendingLocked() == 0;
      }
      engine.Frame(1.0 / 30);
      if (done) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

}  // namespace tracks_test
