#include "tracks/Trevalon_Object.h"

#include <memory>

#include "platform/app/Engine.h"
#include "platform/app/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

void Trevalon_Object::Awake() {
  auto* renderer = gameObject()->GetComponent<tw::MeshRenderer>();
  if (!renderer) {
    tw::Log::Error("Trevalon Object - there is no mesh renderer.");
    SetEnabled(false);
    return;
  }
  if (!renderer->sharedMaterial()) {
    tw::Log::Error("Trevalon Object - there is no material.");
    SetEnabled(false);
    return;
  }
  if (tvl_Collider_GenerateMeshCollider) f_UpdateMeshCollider();
}

void Trevalon_Object::f_UpdateMeshCollider() {
  tw::GameObject* go = gameObject();
  auto* collider = go->GetComponent<tw::MeshCollider>();
  if (!collider) collider = go->AddComponent<tw::MeshCollider>();
  collider->SetConvex(tvl_Collider_Convex);

  tw::MeshPtr source;
  if (auto* filter = go->GetComponent<tw::MeshFilter>())
    source = filter->sharedMesh();
  else
    source = std::make_shared<tw::Mesh>();

  // The collider lets go of its old shape and takes the source mesh moved by the offset. The
  // shape is built once, from the moved copy (building it from the source first, only to
  // replace it at once, would double the cost of every rebuild).
  collider->SetSharedMesh(nullptr);
  if (!source) return;

  auto copy = std::make_shared<tw::Mesh>(*source);
  std::vector<tw::Vector3> vertices = copy->Vertices();
  for (auto& v : vertices) v += tvl_Collider_ColliderOffset;
  copy->SetVertices(std::move(vertices));
  copy->RecalculateBounds();
  collider->SetSharedMesh(copy);
}

void Trevalon_Object::ReleaseRecords() {
  tvl_trackParamsCPUbased.reset();
  tvl_trackParamsGPUbased.reset();
  SetEnabled(false);
}

void Trevalon_Object::DetachRecordsFromOthers(const TrackParamsCPUPtr& record, const Trevalon_Object* keep) {
  if (!record) return;
  for (tw::Component* c : tw::Engine::Current().GetWorld().Components()) {
    auto* surface = dynamic_cast<Trevalon_Object*>(c);
    if (!surface || surface == keep || surface->IsDestroyed()) continue;
    if (surface->tvl_trackParamsCPUbased == record) surface->ReleaseRecords();
  }
}
