#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"

namespace tw {

class Camera;
namespace gl {
struct FrameUniforms;
class GpuCache;
}  // namespace gl

/// Draws every frame: each enabled camera in depth order (opaque renderers by render queue,
/// then queues from 2500 back to front), then the screen-space 2D layer. Added to the engine by
/// the window backend once a GL context exists.
class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The system drawing now (nullptr without a context).
  static RenderSystem* Current();

  void Render() override;
  /// Draws one camera into its target.
  void RenderCamera(Camera& camera);

  struct Stats {
    int drawCalls = 0;
    int renderers = 0;
    int culled = 0;
    /// Microseconds spent finding, culling and sorting what to draw (no GL calls).
    double prepareMicros = 0;
  };
  /// Counts of the last frame.
  const Stats& LastStats() const { return stats_; }

  struct Impl;

 private:
  /// The camera's command buffers, after its own drawing.
  void RunCommandBuffers(Camera& camera, const gl::FrameUniforms& fu, gl::GpuCache& cache);
  std::unique_ptr<Impl> impl_;
  Stats stats_;
};

}  // namespace tw
