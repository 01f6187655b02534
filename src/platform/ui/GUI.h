#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/Text.h"

namespace tw {

/// How immediate-mode text is drawn.
struct GUIStyle {
  float fontSize = 16;  ///< pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor = Color::white();
};

/// Immediate-mode drawing for OnGUI: rectangles are in screen pixels from the top left, y
/// down, as panels have it. Calls made outside the panel phase (or with no panel system)
/// do nothing. Full panels with automatic layout use Dear ImGui directly (imgui.h) while
/// `Active()`.
class GUI {
 public:
  static bool Active();
  /// Text placed in `r` by the style's alignment (one line per line break, not wrapped).
  static void Label(const Rect& r, const std::string& text, const GUIStyle& style = {});
  /// A filled rectangle.
  static void Box(const Rect& r, Color color);
};

}  // namespace tw
