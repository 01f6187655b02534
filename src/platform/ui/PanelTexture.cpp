#include "platform/ui/PanelTexture.h"

#include <cstdint>

#include "platform/render/gl/GpuCache.h"
#include "platform/ui/PanelSystem.h"

namespace tw {

ImTextureID PanelTextureId(const Texture* texture) {
  gl::GpuCache* cache = gl::CurrentCache();
  if (!texture || !cache || !gl::Context().alive) return nullptr;
  GLuint name = cache->Texture(texture);
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(name));
}

void DrawPanelTexture(const Rect& r, const Texture* texture) {
  if (!PanelSystem::FrameActive()) return;
  ImTextureID id = PanelTextureId(texture);
  if (!id) return;
  // Texture rows run from the bottom; the panels' y runs down, so v is flipped.
  ImGui::GetForegroundDrawList()->AddImage(id, ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ImVec2(0, 1),
                                           ImVec2(1, 0));
}

}  // namespace tw
