/*
 * Records drawing requests without drawing: each method fills a fresh Command with its kind and
 * the fields that kind needs, then appends it to commands_, so the list keeps the order of the
 * calls.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/render/Renderer.h"

namespace tw {

void CommandBuffer::SetRenderTarget(RenderTexturePtr target) {
  Command c;
  c.kind = Command::Kind::SetTarget;
  c.target = std::move(target);
  commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color background) {
  Command c;
  c.kind = Command::Kind::Clear;
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.background = background;
  commands_.push_back(std::move(c));
}

void CommandBuffer::DrawMesh(MeshPtr mesh, const Matrix4x4& matrix, MaterialPtr material, int submesh, int pass) {
  Command c;
  c.kind = Command::Kind::DrawMesh;
  c.mesh = std::move(mesh);
  c.matrix = matrix;
  c.material = std::move(material);
  c.submesh = submesh;
  c.pass = pass;
  commands_.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(Renderer* renderer, MaterialPtr material, int submesh, int pass) {
  Command c;
  c.kind = Command::Kind::DrawRenderer;
  // Kept as a Handle, not a raw pointer, because the renderer may be destroyed between recording
  // and running.
  c.renderer = Handle<Renderer>(renderer);
  c.material = std::move(material);
  c.submesh = submesh;
  c.pass = pass;
  commands_.push_back(std::move(c));
}

}  // namespace tw
