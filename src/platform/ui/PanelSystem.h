#pragma once
#include <memory>

#include "platform/engine/Engine.h"

namespace tw {

/// The immediate-mode debug panels (Dear ImGui) on the window and the engine's input. Each
/// frame it starts a panel frame in the panel phase, components draw in their OnGUI, and the
/// panels are drawn over the scene and the canvases at the end of the frame. Without a GL
/// context the panels are built but not drawn.
class PanelSystem final : public EngineSystem {
 public:
  PanelSystem();
  ~PanelSystem() override;
  PanelSystem(const PanelSystem&) = delete;
  PanelSystem& operator=(const PanelSystem&) = delete;

  /// True between the start of the panel phase and the end of the frame: immediate-mode calls
  /// (ImGui::..., GUI::...) are taken only then.
  static bool FrameActive();

  void Panels() override;
  void EndFrame() override;

  struct Gpu;

 private:
  std::unique_ptr<Gpu> gpu_;
  void* context_ = nullptr;  // this system's ImGui context
  bool inFrame_ = false;
};

}  // namespace tw
