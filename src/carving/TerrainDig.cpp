#include "carving/TerrainDig.h"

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
  bool moved = false;
  for (tw::Vector3& v : vertices) {
    if ((v - q).SqrMagnitude() < threshold) {
      v = v - tw::Vector3(0, 1, 0) * powerOfDeformation;
      moved = true;
    }
  }
  if (!moved) return;
  planeMesh.value->SetVertices(vertices);
  if (tw::MeshCollider* collider = meshCollider.get()) collider->SetSharedMesh(planeMesh.value);
}
