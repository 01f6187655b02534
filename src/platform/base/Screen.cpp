/*
 * Keeps the drawable size and pixel density, ignoring non-positive values.
 */
#include "platform/base/Screen.h"

namespace tw {

namespace {
int s_w = 540, s_h = 960;
float s_dpi = 160.0f;
}  // namespace

int Screen::Width() { return s_w; }
int Screen::Height() { return s_h; }
void Screen::SetSize(int w, int h) {
  // Each side is checked alone: SetSize(0, 800) changes only the height.
  if (w > 0) s_w = w;
  if (h > 0) s_h = h;
}
float Screen::Dpi() { return s_dpi; }
void Screen::SetDpi(float dpi) {
  if (dpi > 0) s_dpi = dpi;
}

}  // namespace tw
