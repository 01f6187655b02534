/*
 * Draws immediate-mode text and boxes into ImGui's foreground list, on top of its windows. Each
 * call first checks Active, since the draw list may only be touched during a panel frame.
 */
#include "platform/ui/GUI.h"

#include <imgui.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/ui/PanelSystem.h"

namespace tw {

namespace {
ImU32 Pack(Color c) {
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
}  // namespace

bool GUI::Active() { return PanelSystem::FrameActive(); }

void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (!Active() || text.empty()) return;
  ImFont* font = ImGui::GetFont();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  float size = style.fontSize > 0 ? style.fontSize : font->FontSize;
  std::vector<std::string> lines;
  std::stringstream ss(text);
  // Empty lines inside the text keep their height, while a final line break adds no line.
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  float lineHeight = size;
  float block = lineHeight * static_cast<float>(lines.size());
  // Alignment values run in rows of three: 5 gives column 2 and row 1, right and middle.
  int col = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
  // Text taller than `r` starts above it when centred, and the clip rectangle cuts it.
  float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - block) * 0.5f : r.yMax() - block;
  ImVec4 clip(r.x, r.y, r.xMax(), r.yMax());
  for (const std::string& l : lines) {
    float w = font->CalcTextSizeA(size, 1e9f, 0, l.c_str()).x;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    dl->AddText(font, size, ImVec2(x, y), Pack(style.textColor), l.c_str(), nullptr, 0, &clip);
    y += lineHeight;
  }
}

void GUI::Box(const Rect& r, Color color) {
  if (!Active()) return;
  ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), Pack(color));
}

}  // namespace tw
