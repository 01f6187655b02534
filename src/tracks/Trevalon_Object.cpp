#include "tracks/Trevalon_Object.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tracks/Trevalon_Worker.h"

namespace {

float EaseStep(float rate) { return std::clamp(rate * tw::Time::DeltaTime(), 0.0f, 1.0f); }

/// The world's list of awoken surfaces.
const char kSurfaceKind = 0;

}  // namespace

void Trevalon_Object::Awake() {
  tw::Engine::Current().GetWorld().AddToKind(&kSurfaceKind, this);
  // A copy of a surface starts with nothing of its template's collider copy or mesh hand-over.
  colliderMesh.reset();
  colliderBehind = meshBehind = false;
  colliderChanged.Clear();
  shownApplied = 0;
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

void Trevalon_Object::Start() {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (tvl_UseGPUbasedType || !rec || !rec->tvl_MultithreadingSupported) return;
  tw::Transform* t = transform();
  cachedRotation = t->Rotation();
  cachedPosition = t->Position();
  cachedScale = t->LossyScale();
  // One worker per record: one started earlier on it (another surface's, or this one's) is
  // stopped and joined first, so no thread is left sweeping lists it no longer owns.
  rec->tvl_Thread.reset();
  rec->tvl_Thread = std::make_unique<Trevalon_Worker>(*rec, this);
  {
    std::lock_guard<std::mutex> lock(rec->lock);
    shownApplied = rec->tvl_Thread->AppliedLocked();
  }
}

void Trevalon_Object::StopWorker() {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (rec && rec->tvl_Thread && rec->tvl_Thread->Owner() == this) rec->tvl_Thread.reset();
}

void Trevalon_Object::OnDestroy() {
  StopWorker();
  tw::Engine::Current().GetWorld().RemoveFromKind(&kSurfaceKind, this);
}

void Trevalon_Object::OnApplicationQuit() { StopWorker(); }

TrackPress Trevalon_Object::MakePress(tw::Vector3 point, float radius, tw::Vector3 direction) {
  const TrackParams_CPUbased& rec = *tvl_trackParamsCPUbased;
  tw::Transform* t = transform();
  cachedPosition = t->Position();
  cachedRotation = t->Rotation();
  cachedScale = t->LossyScale();
  TrackPress press;
  press.point = point;
  press.radius = radius;
  press.direction = direction;
  // Both paths measure with the world placement (position, rotation, world scale) sampled here.
  press.localToWorld = tw::Matrix4x4::TRS(cachedPosition, cachedRotation, cachedScale);
  press.exponential = rec.tvl_ExponentialDeformation;
  press.instantRadius = rec.tvl_InstantRadius;
  press.keepLower = rec.tvl_Direction.y < 0;
  return press;
}

void Trevalon_Object::fCPUbased_CreateTrack(tw::Vector3 point, float size, tw::Vector3 direction) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec) return;
  PressTrack(point, rec->tvl_AdjustTrackSizeToInputSize ? size : rec->tvl_Radius, direction);
}

void Trevalon_Object::PressTrack(tw::Vector3 point, float radius, tw::Vector3 direction) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  const TrackPress press = MakePress(point, radius, direction);
  smoothingPending = true;
  repairPending = true;

  Trevalon_Worker* worker = rec->tvl_Thread.get();
  if (rec->tvl_MultithreadingSupported && worker && worker->Owner() == this && worker->Running()) {
    requestPoint = point;
    requestRadius = radius;
    requestDirection = direction;
    // Queued, none lost; the mesh takes the result once the worker has pressed it (LateUpdate).
    worker->Queue(press);
    return;
  }

  {
    std::lock_guard<std::mutex> lock(rec->lock);
    if (!rec->pressBounds.Valid(rec->storedVertices.size()))
      rec->pressBounds.Rebuild(rec->storedVertices, rec->startingVertices);
    ApplyTrackPress(press, rec->originalVertices, rec->storedVertices, &rec->pressBounds, &rec->pressed);
  }
  // The mesh takes the stored vertices once after the frame's callbacks (LateUpdate), however
  // many tracks the frame made, before it is drawn: the same picture as a rewrite per track.
  if (!rec->tvl_CustomInteractionSpeed) meshBehind = true;
}

void Trevalon_Object::FlushTracks() {
  if (!meshBehind) return;
  meshBehind = false;
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec) return;
  std::lock_guard<std::mutex> lock(rec->lock);
  ShowVertices(rec->storedVertices, rec->pressed);
  rec->pressed.Clear();
}

void Trevalon_Object::fCPUbased_ResetSurface() {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec) return;
  std::lock_guard<std::mutex> lock(rec->lock);
  // Requests made before the reset are dropped with it, so none presses the surface afterwards.
  if (rec->tvl_Thread) rec->tvl_Thread->DropPendingLocked();
  const size_t n = std::min(rec->storedVertices.size(), rec->startingVertices.size());
  std::copy_n(rec->startingVertices.begin(), n, rec->storedVertices.begin());
  rec->pressed = tw::IndexRange::All();
}

void Trevalon_Object::fCPUbased_FillVertexLists() {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec) return;
  tw::MeshFilter* filter = rec->meshF.get();
  if (!filter || !filter->sharedMesh()) {
    tw::Log::Error("Trevalon Object - no mesh to take tracks (meshF)");
    return;
  }
  // The filter's own copy: a mesh shared with a template or another object is never pressed.
  tw::MeshPtr mesh = filter->mesh();
  mesh->MarkDynamic();
  std::lock_guard<std::mutex> lock(rec->lock);
  if (rec->tvl_Thread) rec->tvl_Thread->DropPendingLocked();
  rec->originalVertices = mesh->Vertices();
  rec->storedVertices = mesh->Vertices();
  rec->startingVertices = mesh->Vertices();
  rec->pressBounds.Rebuild(rec->storedVertices, rec->startingVertices);
  rec->pressed = tw::IndexRange::All();
}

void Trevalon_Object::ShowVertices(const std::vector<tw::Vector3>& vertices, tw::IndexRange changed) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  tw::MeshFilter* filter = rec ? rec->meshF.get() : nullptr;
  if (!filter || !filter->sharedMesh()) return;
  tw::MeshPtr mesh = filter->mesh();
  if (static_cast<int>(vertices.size()) != mesh->VertexCount()) {
    if (!warnedMismatch) {
      tw::Log::Error("Trevalon Object - the vertex lists (" + std::to_string(vertices.size()) +
                     ") do not match the mesh (" + std::to_string(mesh->VertexCount()) + "); tracks are not shown");
      warnedMismatch = true;
    }
    return;
  }
  // Only the pressed places move: their normals are worked out again, not the whole surface's.
  if (mesh->MoveVertices(vertices, true, nullptr, changed)) {
    colliderBehind = true;
    colliderChanged.Add(changed);
  }
}

void Trevalon_Object::LateUpdate() {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (tvl_UseGPUbasedType || !rec) return;
  if (rec->tvl_MultithreadingSupported) {
    // The worker's presses are handed to the mesh in the frame they are done.
    Trevalon_Worker* worker = rec->tvl_Thread.get();
    if (worker && worker->Owner() == this) {
      std::lock_guard<std::mutex> lock(rec->lock);
      if (worker->AppliedLocked() != shownApplied) {
        shownApplied = worker->AppliedLocked();
        ShowVertices(rec->storedVertices, rec->pressed);
        rec->pressed.Clear();
      }
    }
  } else {
    SmoothingPass(tw::Time::DeltaTime());
    RepairPass(tw::Time::DeltaTime());
    FlushTracks();
  }
  if (colliderBehind) FollowCollider();
}

void Trevalon_Object::SmoothingPass(float) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec->tvl_CustomInteractionSpeed || !smoothingPending) return;
  tw::MeshFilter* filter = rec->meshF.get();
  if (!filter || !filter->sharedMesh()) return;
  const float t = EaseStep(rec->tvl_InteractionSpeed);
  size_t count = 0;
  std::vector<tw::Vector3> next;
  {
    std::lock_guard<std::mutex> lock(rec->lock);
    const auto& stored = rec->storedVertices;
    if (rec->tvl_ContinuousEffect) {
      auto& base = rec->originalVertices;
      const size_t n = std::min(base.size(), stored.size());
      for (size_t i = 0; i < n; ++i) {
        if (base[i] == stored[i]) ++count;
        base[i] = base[i] + (stored[i] - base[i]) * t;
      }
      if (count == base.size()) smoothingPending = false;
      next = base;  // the run boxes cover stored and starting positions only: still valid
    } else {
      next = filter->sharedMesh()->Vertices();
      const size_t n = std::min(next.size(), stored.size());
      for (size_t i = 0; i < n; ++i) {
        if (next[i] == stored[i]) ++count;
        next[i] = next[i] + (stored[i] - next[i]) * t;
      }
      if (count == next.size()) smoothingPending = false;
    }
  }
  ShowVertices(next, tw::IndexRange::All());
}

void Trevalon_Object::RepairPass(float) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (!rec->tvl_RepairSurface || !repairPending) return;
  const float t = EaseStep(rec->tvl_RepairSpeed);
  size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(rec->lock);
    auto& stored = rec->storedVertices;
    const auto& base = rec->originalVertices;
    const auto& start = rec->startingVertices;
    const size_t n = std::min({stored.size(), base.size(), start.size()});
    for (size_t i = 0; i < n; ++i) {
      if (base[i] == stored[i]) ++count;
      stored[i] = stored[i] + (start[i] - stored[i]) * t;
    }
    rec->pressed = tw::IndexRange::All();
    if (count == stored.size()) repairPending = false;
  }
  // Without eased tracks the mesh takes the repaired vertices (in this frame's one write).
  if (!rec->tvl_CustomInteractionSpeed) meshBehind = true;
}

void Trevalon_Object::OnCollisionEnter(const tw::Collision& collision) { ContactTracks(collision); }

void Trevalon_Object::OnCollisionStay(const tw::Collision& collision) { ContactTracks(collision); }

void Trevalon_Object::ContactTracks(const tw::Collision& collision) {
  TrackParams_CPUbased* rec = tvl_trackParamsCPUbased.get();
  if (tvl_UseGPUbasedType || !rec || !rec->tvl_RigidbodiesAllowed || collision.contacts.empty()) return;
  if (rec->tvl_MinimumForceDetection != 0) {
    if (tw::Rigidbody* body = collision.rigidbody.get())
      if (body->Velocity().Magnitude() < rec->tvl_MinimumForceDetection) return;
  }
  // The contact's own radius: the shared record's `tvl_Radius` stays as set, for every surface.
  float radius = rec->tvl_Radius;
  if (rec->tvl_AdjustTrackSizeToInputSize) {
    tw::Transform* other = collision.transform();
    radius = 0.25f * (other ? other->LocalScale().Magnitude() : 0.0f);
  }
  for (const tw::ContactPoint& contact : collision.contacts) PressTrack(contact.point, radius, rec->tvl_Direction);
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

  // The collider lets go of its old shape (and the old moved copy is released with it) and
  // takes the source mesh moved by the offset. The shape is built once, from the moved copy.
  collider->SetSharedMesh(nullptr);
  colliderMesh.reset();
  colliderBehind = false;
  colliderChanged.Clear();
  if (!source) return;

  auto copy = std::make_shared<tw::Mesh>(*source);
  std::vector<tw::Vector3> vertices = copy->Vertices();
  for (auto& v : vertices) v += tvl_Collider_ColliderOffset;
  copy->SetVertices(std::move(vertices));
  collider->SetCookingOptions(tvl_Collider_CookingOptions);
  collider->SetSharedMesh(copy);
  colliderMesh = copy;
}

void Trevalon_Object::FollowCollider() {
  colliderBehind = false;
  tw::GameObject* go = gameObject();
  auto* collider = go->GetComponent<tw::MeshCollider>();
  auto* filter = go->GetComponent<tw::MeshFilter>();
  if (!collider || !filter || !filter->sharedMesh()) return;
  const tw::MeshPtr& shown = filter->sharedMesh();
  if (!colliderMesh || collider->SharedMesh() != colliderMesh || colliderMesh->VertexCount() != shown->VertexCount()) {
    f_UpdateMeshCollider();
    return;
  }
  // Same triangles, moved vertices: the physics layer refits the existing tree where they moved.
  const auto& to = shown->Vertices();
  // Only the vertices the shown mesh changed since the collider last followed are moved.
  const tw::IndexRange changed = colliderChanged;
  colliderChanged.Clear();
  colliderScratch.resize(to.size());
  const size_t end = std::min(changed.end, to.size());
  for (size_t i = changed.first; i < end; ++i) colliderScratch[i] = to[i] + tvl_Collider_ColliderOffset;
  tw::Bounds region;
  if (colliderMesh->MoveVertices(colliderScratch, false, &region, changed)) collider->RefitMoved(region, changed);
}

void Trevalon_Object::ReleaseRecords() {
  StopWorker();
  tvl_trackParamsCPUbased.reset();
  tvl_trackParamsGPUbased.reset();
  SetEnabled(false);
}

void Trevalon_Object::DetachRecordsFromOthers(const TrackParamsCPUPtr& record, const Trevalon_Object* keep) {
  if (!record) return;
  // Released surfaces leave the list only when destroyed: the loop walks a copy of it.
  const std::vector<tw::Component*> surfaces = tw::Engine::Current().GetWorld().OfKind(&kSurfaceKind);
  for (tw::Component* c : surfaces) {
    auto* surface = static_cast<Trevalon_Object*>(c);
    if (surface == keep || surface->IsDestroyed()) continue;
    if (surface->tvl_trackParamsCPUbased == record) surface->ReleaseRecords();
  }
}
