#pragma once
// Internal to the window backend: SDL events into the engine's input events.
#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"

namespace tw {

/// Sizes needed to turn window points into drawable pixels from the bottom left.
struct SdlWindowMetrics {
  int windowWidth = 1, windowHeight = 1;      ///< points
  int drawableWidth = 1, drawableHeight = 1;  ///< pixels
};

/// Translates one SDL event into zero or more input events. Mouse events that SDL makes up
/// from touches are dropped (the touch itself arrives as a finger event), so a touch does not
/// count twice. Finger ids are numbered from 0 in the order fingers go down.
void TranslateSdlEvent(const SDL_Event& e, const SdlWindowMetrics& m, std::vector<InputEvent>& out);

/// SDL key to the engine's key; KeyCode::None for keys the game does not use.
KeyCode TranslateSdlKey(SDL_Keycode k);

}  // namespace tw
