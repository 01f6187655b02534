#pragma once
// A trunk, a dig brush and (when asked) a run controller holding just the two characters:
// enough to drive the digs frame by frame.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "carving/ClipCoords.h"
#include "carving/ClipTargetRegistry.h"
#include "carving/DestructibleTrunk.h"
#include "carving/DestructibleTrunkFaceRenderer.h"
#include "carving/RuntimeCircleClipper.h"
#include "core/GameManager.h"
#include "platform/clip/PolygonClip.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tw {
inline void PrintTo(const ClipPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace tw

namespace carving_test {

/// True when `polys` is one polygon with the points of `square` (any start and direction).
inline bool IsExactly(const IntPolygons& polys, const IntPolygon& square) {
  if (polys.size() != 1 || polys[0].size() != square.size()) return false;
  for (const IntPoint& p : square)
    if (std::find(polys[0].begin(), polys[0].end(), p) == polys[0].end()) return false;
  return true;
}

inline double NetArea(const IntPolygons& polys) {
  double a = 0;
  for (const auto& p : polys) a += tw::PolygonClip::Area(p);
  return std::fabs(a) / (double(ClipCoords::Scale) * double(ClipCoords::Scale));  // world units^2
}

/// A trunk of 10 x 10 blocks of edge 1 at world (10, 0, 20), set up the way the scene does it:
/// settings first, then the object is switched on.
inline DestructibleTrunk* MakeTrunk(tw::Vector3 at = {10, 0, 20}, int res = 10, float blockSize = 1, float depth = 1) {
  tw::GameObject* go = tw::GameObject::Create("Trunk");
  go->SetActive(false);
  go->transform()->SetPosition(at);
  go->AddComponent<DestructibleTrunkFaceRenderer>();
  auto* trunk = go->AddComponent<DestructibleTrunk>();
  trunk->resolutionX = trunk->resolutionY = res;
  trunk->blockSize = blockSize;
  trunk->depth = depth;
  trunk->faceMaterial = tw::Material::Create(tw::ShaderPtr{}, "face");
  trunk->edgeMaterial = tw::Material::Create(tw::ShaderPtr{}, "edge");
  go->SetActive(true);
  return trunk;
}

/// A run controller that only holds the two characters (its own start-up and frame loop off).
struct CharactersRig {
  GameManager* gm = nullptr;
  tw::GameObject* char1 = nullptr;
  tw::GameObject* char2 = nullptr;
  CharactersRig() {
    char1 = tw::GameObject::Create("Char1M");
    char2 = tw::GameObject::Create("Char2M");
    char1->transform()->SetPosition({1, 0, 0});
    char2->transform()->SetPosition({-1, 0, 0});
    tw::GameObject* host = tw::GameObject::Create("GameManager");
    host->SetActive(false);
    gm = host->AddComponent<GameManager>();
    gm->SaveLoad = false;
    gm->Char1M = char1;
    gm->Char2M = char2;
    host->SetActive(true);
    gm->SetEnabled(false);
  }
  void Move(tw::Vector3 d) {
    char1->transform()->SetPosition(char1->transform()->Position() + d);
    char2->transform()->SetPosition(char2->transform()->Position() + tw::Vector3{-d.x, d.y, d.z});
  }
};

}  // namespace carving_test
