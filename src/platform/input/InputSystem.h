#pragma once
#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace tw {

/// Builds each frame's input at the start of the frame: first the script's events for this
/// frame (when a script is set), then everything queued since the last frame.
class InputSystem final : public EngineSystem {
 public:
  ScriptedInput script;
  bool hasScript = false;
  void ReadInput() override;
};

}  // namespace tw
