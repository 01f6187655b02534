/*
 * Builds a flat grid mesh around the object's origin and hands it to the object's mesh filter.
 * Awake only looks up an existing filter and, if asked, adds a collider; the geometry comes from
 * GenerateMesh, which Update calls while per-frame rebuilding is on. While no filter is known,
 * GenerateMesh just sets up the components and returns, so the first vertices need a second call.
 */
#include "tracks/Trevalon_ProceduralPlane.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

void Trevalon_ProceduralPlane::Awake() {
  tw::GameObject* go = gameObject();
  if (!meshFilter.get())
    if (auto* filter = go->GetComponent<tw::MeshFilter>()) meshFilter = filter;
  if (GenerateMeshColliderAfterStart && !go->GetComponent<tw::MeshCollider>()) {
    // Takes whatever mesh the object has now, as a newly added mesh collider does.
    auto* collider = go->AddComponent<tw::MeshCollider>();
    if (auto* filter = meshFilter.get()) collider->SetSharedMesh(filter->sharedMesh());
  }
}

void Trevalon_ProceduralPlane::Update() {
  if (UpdateMeshEveryFrame) GenerateMesh();
}

void Trevalon_ProceduralPlane::AssignStandardMaterial(tw::GameObject* object) {
  if (!object) return;
  auto* renderer = object->GetComponent<tw::MeshRenderer>();
  if (!renderer) return;
  // The engine's standard lit shader.
  renderer->SetSharedMaterial(tw::Material::Create("Standard", "ProceduralPlane"));
}

void Trevalon_ProceduralPlane::GenerateMesh() {
  tw::GameObject* go = gameObject();
  tw::MeshFilter* filter = meshFilter.get();
  if (!filter) {
    filter = go->GetComponent<tw::MeshFilter>();
    if (!filter) filter = go->AddComponent<tw::MeshFilter>();
    // An existing renderer is kept, but the material step below replaces its shared material all
    // the same.
    if (!go->GetComponent<tw::MeshRenderer>()) go->AddComponent<tw::MeshRenderer>();
    meshFilter = filter;
    AssignStandardMaterial(go);
    return;
  }

  const float L = std::max(Plane_length, 1.0f);
  const float W = std::max(Plane_width, 1.0f);
  const int n = Plane_resX;
  auto mesh = std::make_shared<tw::Mesh>("ProceduralPlane");
  if (n < 2) {
    // One vertex per side has no extent to divide (0 / 0): the plane is left empty.
    if (!warnedResolution) {
      tw::Log::Warning("Trevalon ProceduralPlane - resolution " + std::to_string(n) +
                       " is below 2 vertices per side; the plane has no triangles");
      // With per-frame rebuilding the same message would otherwise be logged on every frame.
      warnedResolution = true;
    }
  } else {
    warnedResolution = false;
    // Widened before multiplying, so a large resolution does not overflow int.
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
    std::vector<tw::Vector3> vertices(count);
    std::vector<tw::Vector3> normals(count, tw::Vector3{0, 1, 0});
    std::vector<tw::Vector2> uv(count);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // Row by row: i steps along z and j along x. With n = 3, i = 1 and j = 2 give k = 5, u = 1
        // and v = 0.5, which is the point x = W / 2, z = 0.
        const size_t k = static_cast<size_t>(i) * n + j;
        const float u = static_cast<float>(j) / static_cast<float>(n - 1);
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices[k] = {W * (u - 0.5f), 0, L * (v - 0.5f)};
        uv[k] = {u, v};
      }
    const size_t quads = static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1);
    std::vector<uint32_t> triangles;
    triangles.reserve(quads * 6);
    const uint32_t un = static_cast<uint32_t>(n);
    for (size_t q = 0; q < quads; ++q) {
      // Turns a quad number into the vertex at its low x, low z corner. A row has n - 1 quads but
      // n vertices, so with n = 3 quad 2 starts the second row at vertex 3, not 2. The index order
      // below makes both triangles face +y; swapping two indices would flip one.
      const uint32_t c = static_cast<uint32_t>(q % (n - 1) + (q / (n - 1)) * n);
      triangles.insert(triangles.end(), {c + un, c + 1, c, c + un, c + un + 1, c + 1});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
  }
  mesh->RecalculateBounds();
  // The replaced mesh is released with the last reference to it.
  filter->SetMesh(std::move(mesh));
}
