#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// Lays out a fixed strip of background panels along +z when it starts: copies of its
/// templates in turn, every second one turned half round about the vertical axis so that
/// panels whose pivot sits at one end tile in mirror image. Built once; it never moves.
class Spawner final : public tw::Component {
  TW_COMPONENT(Spawner)

 public:
  /// Panel templates, used in turn.
  std::vector<tw::Handle<tw::GameObject>> pBG_Pannels;
  /// Panels made, in order.
  std::vector<tw::Handle<tw::GameObject>> panelList;
  int panelCounter = 1;
  /// Panel length per unit of z-scale.
  float PanelSpacing = 10;
  /// Number of panels in the strip.
  int PanelCount = 5;
  /// z of the first panel.
  float PanelOffset = -10;
  /// Index of the last template used.
  int templateCursor = 0;
  /// The strip's root.
  tw::Handle<tw::GameObject> panelParent;
  /// 0 first panel, 1 next panel turned, 2 next panel straight.
  int mirrorState = 0;

  void Start() override { CreatePanelParent(); }
  /// Makes the strip's root under this object and fills it.
  void CreatePanelParent();
  void FillPanels();
};
