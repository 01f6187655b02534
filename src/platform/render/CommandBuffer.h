#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Handle.h"

namespace tw {

class Camera;
class Renderer;

/// Where in a camera's drawing its command buffers run.
enum class CameraEvent { AfterEverything };

/// A list of drawing commands recorded once and run when a camera draws (Camera::AddCommandBuffer):
/// choose a target, clear it, draw submeshes with a material. Draws use the camera's view and
/// projection; a target chosen here stays until the next SetRenderTarget or the end of the list.
class CommandBuffer {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string bufferName) : name(std::move(bufferName)) {}

  std::string name;

  /// Later commands draw into `target` (nullptr: the camera's own target).
  void SetRenderTarget(RenderTexturePtr target);
  /// Clears the current target's depth and/or colour.
  void ClearRenderTarget(bool clearDepth, bool clearColor, Color background);
  /// Draws one submesh of `mesh` placed by `matrix`, with one pass of `material` (-1: every pass).
  void DrawMesh(MeshPtr mesh, const Matrix4x4& matrix, MaterialPtr material, int submesh = 0, int pass = -1);
  /// Draws one submesh of what `renderer` draws, where it stands, with `material` instead of
  /// its own. A renderer gone by the time the buffer runs is skipped.
  void DrawRenderer(Renderer* renderer, MaterialPtr material, int submesh = 0, int pass = -1);
  /// Forgets every command (storage is kept for re-recording).
  void Clear() { commands_.clear(); }
  int Count() const { return static_cast<int>(commands_.size()); }

  struct Command {
    enum class Kind { SetTarget, Clear, DrawMesh, DrawRenderer };
    Kind kind = Kind::Clear;
    RenderTexturePtr target;
    bool clearDepth = false, clearColor = false;
    Color background;
    MeshPtr mesh;
    Matrix4x4 matrix;
    MaterialPtr material;
    Handle<Renderer> renderer;
    int submesh = 0, pass = -1;
  };
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

using CommandBufferPtr = std::shared_ptr<CommandBuffer>;

}  // namespace tw
