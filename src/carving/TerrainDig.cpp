#include "carving/TerrainDig.h"

#include <algorithm>

#include "carving/DigRun.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void TerrainDig::Awake() {
  meshFilter = gameObject()->GetComponent<tw::MeshFilter>();
  meshCollider = gameObject()->GetComponent<tw::MeshCollider>();
  if (!meshFilter) {
    tw::Log::Error("TerrainDig " + gameObject()->name + ": no mesh on the object; switched off");
    SetEnabled(false);
    return;
  }
  planeMesh.value = meshFilter->mesh();  // the object's own copy: a shared mesh asset stays untouched
  planeMesh.value->MarkDynamic();
  vertices = planeMesh.value->Vertices();
}

void TerrainDig::Update() {
  DigRun* run = DigRun::Current();
  if (!run) return;
  if (tw::GameObject* c1 = run->DigCharacter(1)) deformThePlane(c1->transform()->Position());
  if (tw::GameObject* c2 = run->DigCharacter(2)) deformThePlane(c2->transform()->Position());
}

void TerrainDig::puthole(tw::Vector3 point, float threshold) {
  if (!planeMesh.value) return;
  const tw::Vector3 q = transform()->InverseTransformPoint(point);
  // No vertex is nearer than the nearest point of their box: a point out of reach of the box
  // moves none (every plane of the road is asked each frame, for both characters).
  const tw::Bounds& box = planeMesh.value->GetBounds();
  const tw::Vector3 lo = box.Min(), hi = box.Max();
  const tw::Vector3 nearest{std::clamp(q.x, lo.x, hi.x), std::clamp(q.y, lo.y, hi.y), std::clamp(q.z, lo.z, hi.z)};
  if ((nearest - q).SqrMagnitude() >= threshold) return;
  tw::IndexRange moved;
  for (size_t i = 0; i < vertices.size(); ++i) {
    tw::Vector3& v = vertices[i];
    if ((v - q).SqrMagnitude() < threshold) {
      v = v - tw::Vector3(0, 1, 0) * powerOfDeformation;
      moved.Add(i);
    }
  }
  if (moved.Empty()) return;
  // Only the sunk vertices are taken again, and the collider's tree is refitted where they were
  // and are (the plane is dug under the runners every frame).
  tw::Bounds region;
  const bool sameCount = static_cast<size_t>(planeMesh.value->VertexCount()) == vertices.size();
  if (sameCount)
    planeMesh.value->MoveVertices(vertices, false, &region, moved);
  else
    planeMesh.value->SetVertices(vertices);
  tw::MeshCollider* collider = meshCollider.get();
  if (!collider) return;
  if (sameCount && collider->SharedMesh() == planeMesh.value)
    collider->RefitMoved(region, moved);
  else
    collider->SetSharedMesh(planeMesh.value);
}
