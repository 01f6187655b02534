#pragma once
// A small level set-up for the run controller's tests: templates like the shipped ones, but
// bare (no meshes unless asked), under an inactive holder so they never run.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Spring_Jump.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace levelkit {

inline tw::GameObject* Child(tw::GameObject* parent, const std::string& name, tw::Vector3 localPos = {}) {
  tw::GameObject* g = tw::GameObject::Create(name, parent->transform());
  g->transform()->SetLocalPosition(localPos);
  return g;
}

/// A road piece template: root named `name` with its under-road mesh child of the same name
/// (z-scale `zScale`), unless `withMesh` is false.
inline tw::GameObject* RoadTemplate(tw::GameObject* holder, const std::string& name, float zScale = 1,
                                    bool withMesh = true) {
  tw::GameObject* root = Child(holder, name);
  if (withMesh) {
    tw::GameObject* mesh = Child(root, name);
    mesh->transform()->SetLocalScale({1, 1, zScale});
  }
  return root;
}

/// A pad template: root with a first child carrying a Spring_Jump.
inline tw::GameObject* PadTemplate(tw::GameObject* holder, const std::string& name) {
  tw::GameObject* root = Child(holder, name);
  Child(root, name + "_pad")->AddComponent<Spring_Jump>();
  return root;
}

struct Kit {
  tw::GameObject* holder = nullptr;
  tw::GameObject* controllerObject = nullptr;
  GameManager* gm = nullptr;

  /// Makes the holder, every road template, a reward field, one trampoline, two slope pads, the
  /// finish pad, both arches and the coin groups `c5` (and, when `trampolineCoins`, element 52).
  explicit Kit(bool trampolineCoins = true) {
    holder = tw::GameObject::Create("Templates");
    holder->SetActive(false);
    controllerObject = tw::GameObject::Create("GameManager");
    controllerObject->SetActive(false);  // set up before its creation runs
    gm = controllerObject->AddComponent<GameManager>();
    gm->SaveLoad = false;
    for (const std::string& n : GameManager::roadNames()) {
      const bool half = n.ends_with("0.5"), longer = n.ends_with("1.5");
      gm->pBG_Pannels.emplace_back(RoadTemplate(holder, n, half ? 0.5f : (longer ? 1.5f : 1.0f)));
    }
    tw::GameObject* tramp = RoadTemplate(holder, "t1");
    tw::GameObject* points = Child(tramp, "Points");
    points->transform()->SetSiblingIndex(0);  // the coin points are the piece's first child
    Child(points, "p1", {-2, 2, 4});
    Child(points, "p2", {2, 2, 4});
    gm->pTrampolines.emplace_back(tramp);
    gm->pSlopeJump.emplace_back(PadTemplate(holder, "spring_slope1"));
    gm->pSlopeJump.emplace_back(PadTemplate(holder, "spring_slope2"));
    gm->pFinish.emplace_back(PadTemplate(holder, "fin_pad"));
    gm->pArch.emplace_back(Child(holder, "arch"));
    gm->pArch.emplace_back(Child(holder, "arch_a2"));
    for (int i = 0; i < 53; ++i) {
      std::string name = i == 0 ? "c5" : (i == 1 ? "diamond1" : "c" + std::to_string(100 + i));
      if (i == 52) {
        if (!trampolineCoins) break;
        name = "coins_tramp";
      }
      gm->pCoins.emplace_back(Child(holder, name));
    }
    controllerObject->SetActive(true);
    gm->SetEnabled(true);
    gm->BG_Parent = tw::GameObject::Create("BG_Parent");
  }

  /// Interprets `layout` as the level: entry 1 of "name#layout".
  void Spawn(const std::string& layout, int level = 1) {
    gm->SpawnTxt = "Level#" + layout;
    gm->Level = level;
    gm->pieceCounter = -3;
    gm->FormationSpawn();
    gm->SpawnRoad();
  }

  /// Copies placed under the level root whose name starts with `prefix`, in order.
  std::vector<tw::GameObject*> Placed(const std::string& prefix) const {
    std::vector<tw::GameObject*> out;
    for (tw::Transform* t : gm->BG_Parent->transform()->Children())
      if (t->gameObject()->name.rfind(prefix, 0) == 0) out.push_back(t->gameObject());
    return out;
  }
};

inline float Z(const tw::GameObject* g) { return g->transform()->Position().z; }

}  // namespace levelkit
