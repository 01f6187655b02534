#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace tw {

/// A texture drawn into on the GPU (a camera's target, a blit's destination). Its pixels live
/// only on the GPU; read them back with Texture2D::ReadPixels while it is RenderTexture::active.
class RenderTexture final : public Texture {
 public:
  /// `depthBits` 0 for none, else a 24-bit depth buffer is attached.
  RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::RGBA32);
  /// A copy is a new, separate render texture of the same size and format.
  RenderTexture(const RenderTexture& o);
  ~RenderTexture() override;

  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                               TextureFormat format = TextureFormat::RGBA32);

  int DepthBits() const { return depthBits_; }
  /// Frees the GPU storage; it is made again on next use.
  void Release();
  /// True once GPU storage exists.
  bool IsCreated() const;
  /// Makes the GPU storage now (it is made on first use otherwise).
  bool Create();

  /// The target that ReadPixels reads and immediate draws go to; nullptr is the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* rt);

  /// GPU-side identifiers, used by the renderer (0 until created).
  uint32_t GlFramebuffer() const { return fbo_; }
  uint32_t GlTexture() const { return tex_; }

 private:
  int depthBits_ = 24;
  uint32_t fbo_ = 0, tex_ = 0, depth_ = 0;
  uint64_t context_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace tw
