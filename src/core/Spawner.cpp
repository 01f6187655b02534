/*
 * Builds a strip of background panels in one go under a root object. Each panel's z is worked out
 * from the one before it, and mirrorState alternates the facing. A missing template or a failed
 * copy ends the fill early with a shorter strip.
 */
#include "core/Spawner.h"

#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"

using tw::GameObject;

void Spawner::CreatePanelParent() {
  GameObject* root = GameObject::Create("BG_Parent");
  root->transform()->SetParent(transform(), true);
  panelParent = root;
  FillPanels();
}

void Spawner::FillPanels() {
  const int templates = static_cast<int>(pBG_Pannels.size());
  if (PanelCount > 0 && templates == 0) {
    tw::Log::Error("Spawner " + name() + ": no panel templates (pBG_Pannels)");
    return;
  }
  while (static_cast<int>(panelList.size()) < PanelCount) {
    // Advanced before use, so with three templates the order is 1, 2, 0.
    templateCursor = templateCursor >= templates - 1 ? 0 : templateCursor + 1;
    GameObject* tmpl = pBG_Pannels[static_cast<size_t>(templateCursor)].get();
    if (!tmpl) {
      tw::Log::Error("Spawner " + name() + ": panel template " + tw::IntToText(templateCursor) + " is missing");
      return;
    }
    GameObject* last = panelList.empty() ? nullptr : panelList.back().get();
    const float lastLength = last ? PanelSpacing * last->transform()->LocalScale().z : 0.0f;
    float z = last ? last->transform()->Position().z + lastLength : PanelOffset;
    // A turned panel reaches back from its pivot, so it is placed at its far end. With spacing 10,
    // scale 1 and offset -10, the pivots lie at -10, 10, 10, 30, 30.
    if (mirrorState == 1) z += PanelSpacing * tmpl->transform()->LocalScale().z;
    if (mirrorState == 2) z -= lastLength;
    const tw::Quaternion turn = mirrorState == 1 ? tw::Quaternion::Euler(0, 180, 0) : tw::Quaternion::identity();
    GameObject* panel = tw::Instantiate(tmpl, {0, 0, z}, turn, panelParent ? panelParent->transform() : nullptr);
    if (!panel) return;
    panelList.emplace_back(panel);
    panelCounter += 1;
    mirrorState = mirrorState == 1 ? 2 : 1;
  }
}
