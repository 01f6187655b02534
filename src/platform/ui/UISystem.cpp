/*
 * Connects the interface to the frame: the input step runs the event system, and a 2D layer
 * callback, registered for this object's lifetime, submits the canvases' meshes.
 */
#include "platform/ui/UISystem.h"

#include <vector>

#include "platform/render/Draw2D.h"
#include "platform/ui/Canvas.h"

namespace tw {

UISystem::UISystem() {
  drawCallback_ = Draw2D::AddCallback(0, [] { DrawCanvases(); });
}

UISystem::~UISystem() { Draw2D::RemoveCallback(drawCallback_); }

void UISystem::ReadInput() { events.Process(); }

void UISystem::DrawCanvases() {
  std::vector<Vertex2D> vertices;
  for (Canvas* canvas : Canvas::RootCanvases()) {
    for (const UIMesh& m : canvas->BuildMeshes()) {
      // Emptied per mesh because indices count from that mesh's first vertex.
      vertices.clear();
      for (const UIVertex& v : m.vertices) vertices.push_back({v.position, v.uv, v.color});
      Draw2D::Triangles(vertices, m.indices, m.texture);
    }
  }
}

}  // namespace tw
