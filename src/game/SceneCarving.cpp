// The carvable parts of a road piece: the trunk face the trails cut, and the ground plane
// pressed down under the characters.
#include <algorithm>
#include <cmath>

#include "carving/DestructibleTrunk.h"
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "carving/TerrainDig.h"
#include "game/CarvingOverGround.h"
#include "game/SceneParts.h"
#include "platform/math/Color.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"

using tw::GameObject;
using tw::Vector3;

namespace scene {
namespace {

struct CarvingAssets {
  tw::MaterialPtr face, walls, brush;
  CarvingAssets() {
    face = tw::Material::Create("Trailweave/TrunkFace", "TrunkFace");
    face->SetColor(tw::Color::FromHex(0xF9D3B4));
    walls = tw::Material::Create("Trailweave/TrunkWalls", "TrunkWalls");
    walls->SetColor(tw::Color::FromHex(0xC7875F));
    walls->SetFloat("_Glossiness", 0.05f);
    walls->SetColor("_HeightFogColor", {0, 0, 0, 0});
    brush = tw::Material::Create("Trailweave/TrunkFaceMask", "TrunkFaceMask");
  }
};

const CarvingAssets& Assets() {
  static CarvingAssets assets;  // made once per process, like the other shared assets
  return assets;
}

/// A trunk whose face covers x from x0 to x1 and z from 0 to len of the piece, just above the
/// road's top, its walls reaching down into the road.
void AddTrunk(GameObject* piece, const char* name, float x0, float x1, float len) {
  constexpr float kBlock = 1;
  const int resX = std::max(1, static_cast<int>(std::lround((x1 - x0) / kBlock)));
  const int resY = std::max(1, static_cast<int>(std::lround(len / kBlock)));
  GameObject* go = Obj(name, piece, {x0, 0.03f, 0});
  // Set up before it is switched on: the trunk builds itself when enabled.
  go->SetActive(false);
  auto* face = go->AddComponent<DestructibleTrunkFaceRenderer>();
  face->brushMaterial = Assets().brush;
  auto* trunk = go->AddComponent<DestructibleTrunk>();
  trunk->faceMaterial = Assets().face;
  trunk->edgeMaterial = Assets().walls;
  trunk->resolutionX = resX;
  trunk->resolutionY = resY;
  // Square blocks: the face may end a little short of the piece's exact width.
  trunk->blockSize = std::min((x1 - x0) / static_cast<float>(resX), len / static_cast<float>(resY));
  trunk->depth = 0.3f;
  go->SetActive(true);
}

tw::MeshPtr GroundPlaneMesh(float halfWidth, float len, float step) {
  auto mesh = std::make_shared<tw::Mesh>("GroundPlane");
  const int nx = static_cast<int>(std::lround(2 * halfWidth / step)) + 1;
  const int nz = static_cast<int>(std::lround(len / step)) + 1;
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<uint32_t> t;
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      v.push_back({-halfWidth + static_cast<float>(x) * step, 0, static_cast<float>(z) * step});
      n.push_back({0, 1, 0});
    }
  for (int z = 0; z + 1 < nz; ++z)
    for (int x = 0; x + 1 < nx; ++x) {
      const uint32_t a = static_cast<uint32_t>(z * nx + x), b = a + 1, c = a + static_cast<uint32_t>(nx), d = c + 1;
      t.insert(t.end(), {a, c, b, b, c, d});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

void AddCarving(GameObject* piece, float inner, float outer, float len) {
  if (outer <= inner || len <= 0) return;
  GameObject* holder = Obj("Carving", piece);
  holder->AddComponent<CarvingOverGround>()->groundLayers = tw::LayerMask::GetMask("Default", "Ground");
  if (inner <= 0) {
    AddTrunk(holder, "Trunk", -outer, outer, len);
  } else {
    AddTrunk(holder, "TrunkLeft", -outer, -inner, len);
    AddTrunk(holder, "TrunkRight", inner, outer, len);
  }
  // The ground plane lies inside the road below its collider's top, so it only ever sinks away
  // from the characters and never stands where the road has no ground.
  if (inner <= 0) {
    static const tw::MeshPtr plane = GroundPlaneMesh(3, 10, 0.5f);
    GameObject* ground = Obj("GroundPlane", holder, {0, -0.35f, 0}, tw::Quaternion::identity(), {1, 1, len / 10});
    ground->SetActive(false);
    ground->layer = kDigGroundLayer;  // not road ground: the run's ground probes pass it by
    ground->AddComponent<tw::MeshFilter>()->SetSharedMesh(plane);
    ground->AddComponent<tw::MeshCollider>(plane);
    auto* dig = ground->AddComponent<TerrainDig>();
    dig->radiusOfDeformation = 1.44f;  // a reach of 1.2 local units
    dig->powerOfDeformation = 0.04f;
    ground->SetActive(true);
  }
}

}  // namespace scene
