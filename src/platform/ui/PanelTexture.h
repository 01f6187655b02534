#pragma once
#include <imgui.h>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace tw {

/// The id under which Dear ImGui draws an engine texture (ImGui::Image, draw lists). A CPU-side
/// texture is uploaded first when its pixels changed; a render texture is made if needed.
/// Null without a GL context or texture, which ImGui then leaves undrawn.
ImTextureID PanelTextureId(const Texture* texture);

/// Draws `texture` over the rectangle `r` (screen pixels from the top left), outside any panel's
/// layout, above the panels. Only while the panel phase is active.
void DrawPanelTexture(const Rect& r, const Texture* texture);

}  // namespace tw
