/*
 * Keeps a drawable texture's GL objects (colour texture, framebuffer, optional depth buffer) and
 * the process-wide choice of which target is active. Construction records only settings; `Create`
 * makes the storage, and `SetActive` calls it on demand before binding. The ids are stamped with
 * the context generation they came from, so `IsCreated` and `Release` can tell live ids from ones
 * that belonged to an earlier context.
 */
#include "platform/render/RenderTexture.h"

#include "platform/base/Log.h"
#include "platform/render/gl/GlState.h"

namespace tw {

namespace {
// Not an owner: the destructor clears it so that it cannot outlive the target it points to.
RenderTexture* g_active = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format) : depthBits_(depthBits) {
  if (width < 1 || height < 1) {
    Log::Error("RenderTexture size " + std::to_string(width) + " x " + std::to_string(height) +
               " is not allowed; using 1 x 1");
    width = height = 1;
  }
  width_ = width;
  height_ = height;
  format_ = format;
  wrap_ = TextureWrapMode::Clamp;
}

// The GL ids are left at 0 on purpose. Sharing them would make both destructors delete the same
// objects.
RenderTexture::RenderTexture(const RenderTexture& o) : Texture(o), depthBits_(o.depthBits_) {}

RenderTexture::~RenderTexture() {
  if (g_active == this) g_active = nullptr;
  Release();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits, TextureFormat format) {
  return std::make_shared<RenderTexture>(width, height, depthBits, format);
}

// Ids made in generation 1 count as not created once the context is at generation 2, even though
// `fbo_` is non-zero.
bool RenderTexture::IsCreated() const {
  return fbo_ != 0 && context_ == gl::Context().generation && gl::Context().alive;
}

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  if (!gl::Context().alive) {
    Log::Error("RenderTexture: cannot be created without a GL context");
    return false;
  }
  // Ids left from an earlier context are forgotten, not deleted: in this context the same numbers
  // may name other objects.
  fbo_ = tex_ = depth_ = 0;
  context_ = gl::Context().generation;
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  if (format_ == TextureFormat::RGBAFloat)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width_, height_, 0, GL_RGBA, GL_FLOAT, nullptr);
  else if (IsSingleChannel(format_))
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Trilinear also becomes GL_LINEAR, since only mip level 0 is allocated and a mipmap filter
  // would leave the texture incomplete.
  GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  GLint w = wrap_ == TextureWrapMode::Repeat   ? GL_REPEAT
            : wrap_ == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                               : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  // Alpha8 is stored in the red channel, so sampling is rewired to (1, 1, 1, red): a stored 0.4
  // reads as white with alpha 0.4.
  if (format_ == TextureFormat::Alpha8) {
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
  }
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
  if (depthBits_ > 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The count acts as a switch: 16 and 24 both give 24-bit depth with 8-bit stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // A new target starts transparent black, not with whatever memory held.
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    // glClear obeys the write masks, so a mask left off by an earlier draw would keep old contents
    // in the new target.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Gives the binding back to the active target. When called from `SetActive`, `g_active` is
  // already this object, so 0 is bound here and `SetActive` binds the new framebuffer afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, g_active && g_active != this && g_active->IsCreated() ? g_active->fbo_ : 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture " + name + ": the framebuffer is incomplete (" + std::to_string(status) + ")");
    Release();
    return false;
  }
  // New storage has a new texture id, so a sampler version remembered from before no longer
  // matches.
  ++samplerVersion_;
  return true;
}

void RenderTexture::Release() {
  if (fbo_ || tex_ || depth_) {
    if (gl::Context().alive && context_ == gl::Context().generation) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteTextures(1, &tex_);
      if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
  }
  fbo_ = tex_ = depth_ = 0;
}

RenderTexture* RenderTexture::active() { return g_active; }

void RenderTexture::SetActive(RenderTexture* rt) {
  g_active = rt;
  // Without a context the choice is still remembered, but nothing is bound.
  if (!gl::Context().alive) return;
  if (rt && !rt->IsCreated() && !rt->Create()) {
    g_active = nullptr;
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, rt ? rt->fbo_ : 0);
}

}  // namespace tw
