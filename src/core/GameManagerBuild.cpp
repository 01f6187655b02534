// Level scene building: the level root, colours, environment panels, the merged road surface
// with its collider, the level's dig brush and the start holes.
#include <algorithm>
#include <memory>

#include "carving/MeshCombine.h"
#include "carving/RuntimeCircleClipper.h"
#include "core/GameManager.h"
#include "core/Spring_Jump.h"
#include "core/TextOps.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CombineInstance.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "tracks/Trevalon_Object.h"

using tw::GameObject;
using tw::IntToText;
using tw::Log;
using tw::Quaternion;
using tw::Transform;
using tw::Vector3;

namespace {

/// The entry at `i` clamped to the list's range; nullptr (logged) for an empty list.
tw::Material* ClampedEntry(const std::vector<tw::MaterialPtr>& list, int i, const char* listName) {
  if (list.empty()) {
    Log::Error(std::string("Level colours: ") + listName + " is empty");
    return nullptr;
  }
  return list[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))].get();
}

}  // namespace

void GameManager::BuildLevel() {
  if (!SpawnTxt) {
    FormationSpawn();  // says so and switches the controller off: nothing is built
    return;
  }
  GameObject* root = GameObject::Create("BG_Parent");
  root->transform()->SetParent(gameObject()->transform(), true);
  BG_Parent = root;
  placedRoadParts.clear();
  GameObject* env = GameObject::Create("Env_Parent");
  env->transform()->SetParent(root->transform(), true);
  Env_Parent = env;

  FormationSpawn();

  if (bg_Colors.empty()) {
    Log::Error("Level colours: bg_Colors is empty");
  } else {
    const int i = Level % static_cast<int>(bg_Colors.size());
    if (EnvirMat) EnvirMat->SetRenderQueue(0);
    ApplyLevelColors(i);
  }

  SpawnRoad();
  EnvPanelsUpdate();
  CombineRoad();
}

void GameManager::ApplyLevelColors(int i) {
  if (tw::Material* bg = ClampedEntry(bg_Colors, i, "bg_Colors")) {
    if (tw::Camera* cam = tw::Camera::Main()) cam->backgroundColor = bg->GetColor("_Tint");
  }
  if (tw::Material* sky = ClampedEntry(envirSkyB_Colors, i, "envirSkyB_Colors")) {
    if (EnvirMat_SkyBorder) EnvirMat_SkyBorder->SetColor(sky->color());
  }
  if (tw::Material* envir = ClampedEntry(envir_Colors, i, "envir_Colors")) {
    const tw::Color main = envir->color();
    const tw::Color fog = envir->GetColor("_HeightFogColor");
    if (EnvirMat) {
      EnvirMat->SetColor(main);
      EnvirMat->SetColor("_EmissionColor", main);
      EnvirMat->SetColor("_HeightFogColor", fog);
    }
    if (EnvirMat_rew) {
      EnvirMat_rew->SetColor(main);
      EnvirMat_rew->SetColor("_HeightFogColor", fog);
    }
  }
}

void GameManager::EnvPanelsUpdate() {
  if (static_cast<int>(envPanels.size()) >= EnvPanelCount && !envPanels.empty()) {
    GameObject* first = envPanels.front().get();
    GameObject* last = envPanels.back().get();
    if (!first || !last) {
      envPanels.erase(std::remove_if(envPanels.begin(), envPanels.end(), [](const auto& h) { return !h; }),
                      envPanels.end());
      return;
    }
    const float z = last->transform()->Position().z + EnvSpacing * last->transform()->LocalScale().z;
    const Vector3 p = first->transform()->Position();
    first->transform()->SetPosition({p.x, p.y, z});
    envPanels.erase(envPanels.begin());
    envPanels.emplace_back(first);
    return;
  }

  if (pEnvir_Pannels.empty()) {
    Log::Error("Environment panels: pEnvir_Pannels is empty");
    return;
  }
  const int templates = static_cast<int>(pEnvir_Pannels.size());
  while (static_cast<int>(envPanels.size()) < EnvPanelCount) {
    envTemplateCursor = envTemplateCursor >= templates - 1 ? 0 : envTemplateCursor + 1;
    GameObject* tmpl = pEnvir_Pannels[static_cast<size_t>(envTemplateCursor)].get();
    if (!tmpl) {
      Log::Error("Environment panels: template " + IntToText(envTemplateCursor) + " is missing");
      return;
    }
    float z = Env_OffsetStart + PanelOffset;
    if (!envPanels.empty()) {
      GameObject* last = envPanels.back().get();
      if (last) z = last->transform()->Position().z + EnvSpacing * last->transform()->LocalScale().z;
    }
    const Quaternion turn = Quaternion::Euler(0, 90.0f * static_cast<float>(tw::Random::Range(-4, 4)), 0);
    GameObject* panel = tw::Instantiate(tmpl, {Env_Offset.x, Env_Offset.y, z + Env_Offset.z}, turn,
                                        Env_Parent ? Env_Parent->transform() : nullptr);
    if (!panel) return;
    envPanels.emplace_back(panel);
    envSpawnCount += 1;
  }
}

void GameManager::CombineRoad() {
  // Those still active, as a walk over the active hierarchy would find them.
  std::vector<MeshCombine*> parts;
  parts.reserve(placedRoadParts.size());
  for (MeshCombine* part : placedRoadParts)
    if (part->gameObject()->ActiveInHierarchy()) parts.push_back(part);
  placedRoadParts.clear();
  GameObject* root = BG_Parent.get();
  if (!parts.empty() && root) {
    // Every part is taken before any is switched off, so a part nested in another one is
    // merged too and the merge list holds no empty entries.
    std::vector<tw::CombineInstance> entries;
    entries.reserve(parts.size());
    for (MeshCombine* part : parts) {
      auto* filter = part->gameObject()->GetComponent<tw::MeshFilter>();
      if (!filter || !filter->sharedMesh()) continue;
      tw::CombineInstance e;
      e.mesh = filter->sharedMesh();
      e.transform = part->transform()->LocalToWorldMatrix();
      entries.push_back(std::move(e));
    }
    for (MeshCombine* part : parts) part->gameObject()->SetActive(false);

    auto* filter = root->GetComponent<tw::MeshFilter>();
    if (!filter) {
      filter = root->AddComponent<tw::MeshFilter>();
      root->AddComponent<tw::MeshRenderer>();
    }
    auto merged = std::make_shared<tw::Mesh>("RoadSurface");
    filter->SetMesh(merged);
    if (auto* renderer = root->GetComponent<tw::MeshRenderer>()) renderer->SetSharedMaterial(DigSurface_Mat);

    // The surface is added while the level root's mesh is still empty: its creation builds a
    // collider from that empty mesh, and the one collider of the merged road is built once,
    // below, with its offset (building the big collider twice was the slowest part of a build).
    Trevalon_Object* surface = nullptr;
    if (Trevalon_Object* tmpl = rTrevalon.get()) {
      // The previous level's surface may still be alive until the end of the frame: it lets
      // go of the shared records before they are refilled for this level.
      Trevalon_Object::DetachRecordsFromOthers(tmpl->tvl_trackParamsCPUbased, tmpl);
      surface = root->AddComponent<Trevalon_Object>();
      surface->tvl_UseGPUbasedType = false;
      surface->tvl_trackParamsCPUbased = tmpl->tvl_trackParamsCPUbased;
      surface->tvl_trackParamsGPUbased = tmpl->tvl_trackParamsGPUbased;
    } else {
      Log::Error("Road surface: no template surface (rTrevalon); the road has no collider");
    }

    tw::CombineMeshes(*merged, entries, true, true);

    if (surface) {
      if (auto& cpu = surface->tvl_trackParamsCPUbased) {
        {
          std::lock_guard<std::mutex> lock(cpu->lock);
          cpu->meshF = filter;
        }
        // The three lists, each a copy of the merged mesh's vertices.
        surface->fCPUbased_FillVertexLists();
      }
      surface->tvl_Collider_ColliderOffset = {0, -0.35f, 0};
      surface->f_UpdateMeshCollider();
      surface->SetEnabled(true);
    }
  }

  if (root) {
    if (rClip)
      CopyComponent(rClip.get(), root);
    else
      Log::Error("Road surface: no dig brush template (rClip)");
  }
  Invoke("DigUnderObjects", 0.01f);
}

void GameManager::DigUnderObjects() {
  GameObject* root = BG_Parent.get();
  if (!root) return;
  // The coins' boxes in hierarchy order, then the pads but the arches' in hierarchy order (an
  // object once for each such component it has), active objects only. The coins are found in
  // one walk that looks at the components of coins alone. The pads are the woken ones below
  // the level, put in its order.
  std::vector<GameObject*> objects;
  std::vector<tw::BoxCollider*> boxes;
  root->ForEachInChildren(false, [&](const GameObject* g) {
    if (!TextOps::Contains(g->name, "coin")) return;
    boxes.clear();
    g->AppendComponents(boxes);
    for (tw::BoxCollider* box : boxes) objects.push_back(box->gameObject());
  });
  std::vector<std::pair<std::vector<size_t>, GameObject*>> pads;
  for (Spring_Jump* pad : Spring_Jump::Woken()) {
    if (pad->IsDestroyed()) continue;
    GameObject* g = pad->gameObject();
    if (!g->ActiveInHierarchy() || TextOps::Contains(g->name, "arch")) continue;
    std::vector<size_t> place;  // the sibling places from the level root down to the pad
    const Transform* t = g->transform();
    for (; t && t != root->transform(); t = t->Parent()) {
      if (!t->Parent()) break;
      place.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    }
    if (t != root->transform()) continue;  // not in the level
    std::reverse(place.begin(), place.end());
    pads.emplace_back(std::move(place), g);
  }
  // Hierarchy order is the order of the places, an object before those below it; an object
  // with two pads is listed twice.
  std::stable_sort(pads.begin(), pads.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, g] : pads) objects.push_back(g);
  if (RuntimeCircleClipper* brush = RuntimeCircleClipper::instance.get()) brush->DigObjs(objects);
}
