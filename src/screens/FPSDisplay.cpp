#include "screens/FPSDisplay.h"

#include <charconv>

#include "platform/base/Screen.h"
#include "platform/math/Rect.h"
#include "platform/time/Time.h"
#include "platform/ui/GUI.h"

void FPSDisplay::Update() { smoothedFrameTime += (tw::Time::UnscaledDeltaTime() - smoothedFrameTime) * 0.1f; }

std::string FPSDisplay::LabelText(float frameTime) {
  // Before the first frame there is no rate to show.
  const double fps = frameTime > 0 ? 1.0 / frameTime : 0.0;
  // Fixed notation without the user's locale: one decimal for the time, none for the rate.
  const auto fixed = [](double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    return std::string(buf, r.ptr);
  };
  return fixed(static_cast<double>(frameTime) * 1000.0, 1) + " ms (" + fixed(fps, 0) + " fps)";
}

void FPSDisplay::OnGUI() {
  const int w = tw::Screen::Width(), h = tw::Screen::Height();
  const int s = StripHeight(h);
  tw::GUIStyle style;
  style.alignment = tw::TextAnchor::UpperRight;
  style.fontSize = static_cast<float>(s);
  style.textColor = {0, 0, 0.5f, 1};
  tw::GUI::Label(tw::Rect(0, 0, static_cast<float>(w), static_cast<float>(s)), LabelText(smoothedFrameTime), style);
}
