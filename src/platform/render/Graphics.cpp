/*
 * Runs blits, single mesh draws, clears and pixel reads directly on the GL context. Each operation
 * first asks Ready, then binds the framebuffer it works on; the drawing ones also fill a
 * FrameUniforms and go through the GPU cache for the mesh and the pass. ResetState is called
 * around the draws because raw GL calls are mixed with the cache's own. DrawMeshNow uses the
 * matrices last given to SetViewProjection, which stay until they are set again.
 */
#include "platform/render/Graphics.h"

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GpuCache.h"

namespace tw {

namespace {
Matrix4x4 g_view, g_proj;

bool Ready(const char* what) {
  if (gl::Context().alive && gl::CurrentCache()) return true;
  Log::Warning(std::string(what) + " needs a GL context; skipped");
  return false;
}

// Binds the target, creating it on first use, and hands back its size in pixels through w and h. A
// null target means framebuffer 0 with the screen's size. The viewport is set to match, so drawing
// spans the whole target.
void BindTarget(RenderTexture* rt, int& w, int& h) {
  if (rt && !rt->IsCreated()) rt->Create();
  glBindFramebuffer(GL_FRAMEBUFFER, rt && rt->IsCreated() ? rt->GlFramebuffer() : 0);
  w = rt ? rt->Width() : Screen::Width();
  h = rt ? rt->Height() : Screen::Height();
  glViewport(0, 0, w, h);
}

}  // namespace

bool Graphics::HasContext() { return gl::Context().alive && gl::CurrentCache(); }

void Graphics::Blit(const TexturePtr& source, RenderTexture* dest, Material* material, int pass) {
  if (!Ready("Blit")) return;
  gl::GpuCache& cache = *gl::CurrentCache();
  static MaterialPtr copy = Material::Create(Shader::Find("Hidden/BlitCopy"), "blit");
  Material* m = material ? material : copy.get();
  if (!m->shader()) return;
  // Without a source, the material keeps whatever main texture it already has.
  if (source) m->SetMainTexture(source);
  int w, h;
  BindTarget(dest, w, h);
  cache.ResetState();
  gl::FrameUniforms fu;
  // This projection maps 0..1 onto the full target, so the unit square covers it with an identity
  // object matrix.
  fu.proj = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
  fu.viewProj = fu.proj;
  // Width, height, then one plus the inverse of each: a target 800 wide and 500 high gives 800,
  // 500, 1.00125, 1.002.
  fu.screen = {static_cast<float>(w), static_cast<float>(h), 1 + 1.0f / w, 1 + 1.0f / h};
  ++cache.frame;
  gl::GpuMesh* gm = cache.Mesh(MeshPrimitives::UnitSquare());
  const Shader& sh = *m->shader();
  int first = pass < 0 ? 0 : pass, last = pass < 0 ? sh.PassCount() - 1 : pass;
  for (int p = first; p <= last; ++p)
    if (cache.BeginPass(sh, p, *m, fu, Matrix4x4::identity())) cache.DrawSubmesh(*gm, 0);
  glBindVertexArray(0);
  // BindTarget has bound dest, so the active target is selected again for whatever draws next.
  RenderTexture::SetActive(RenderTexture::active());
  cache.ResetState();
}

void Graphics::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
  g_view = view;
  g_proj = projection;
}

void Graphics::DrawMeshNow(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& objectToWorld, Material& material,
                           int pass, int submesh) {
  // Unlike Blit, the pass number goes to BeginPass as given: -1 is not expanded into every pass
  // here.
  if (!Ready("DrawMeshNow") || !mesh || !material.shader()) return;
  gl::GpuCache& cache = *gl::CurrentCache();
  int w, h;
  BindTarget(RenderTexture::active(), w, h);
  cache.ResetState();
  gl::FrameUniforms fu;
  fu.view = g_view;
  fu.proj = g_proj;
  // The view is applied first, then the projection, so the order of the factors matters.
  fu.viewProj = g_proj * g_view;
  fu.screen = {static_cast<float>(w), static_cast<float>(h), 1 + 1.0f / w, 1 + 1.0f / h};
  ++cache.frame;
  gl::GpuMesh* gm = cache.Mesh(mesh);
  if (gm && cache.BeginPass(*material.shader(), pass, material, fu, objectToWorld)) cache.DrawSubmesh(*gm, submesh);
  glBindVertexArray(0);
  cache.ResetState();
}

void Graphics::Clear(bool depth, bool color, Color background) {
  if (!Ready("Clear")) return;
  int w, h;
  BindTarget(RenderTexture::active(), w, h);
  GLbitfield bits = 0;
  if (depth) {
    // glClear obeys the write masks. If an earlier pass had turned depth writes off, the clear
    // would have no effect; the colour mask below is opened for the same reason.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  gl::CurrentCache()->ResetState();
}

// Copies pixels from the active render target, or from the screen, into this texture's arrays in
// memory; nothing is uploaded here. The source position is cut to whole pixels, and rows run from
// the bottom up, as GL delivers them.
void Texture2D::ReadPixels(const Rect& src, int destX, int destY) {
  if (!Ready("ReadPixels")) return;
  RenderTexture* rt = RenderTexture::active();
  glBindFramebuffer(GL_FRAMEBUFFER, rt && rt->IsCreated() ? rt->GlFramebuffer() : 0);
  int sx = static_cast<int>(src.x), sy = static_cast<int>(src.y);
  // The size is cut at the texture's right and top edges: reading 10 pixels at destX 60 into a
  // texture 64 wide copies 4. A negative destination is refused below, not clipped.
  int w = std::min(static_cast<int>(src.width), width_ - destX),
      h = std::min(static_cast<int>(src.height), height_ - destY);
  if (w <= 0 || h <= 0 || destX < 0 || destY < 0) {
    Log::Error("Texture " + name + ": ReadPixels rectangle lies outside the texture");
    return;
  }
  // Rows arrive without padding, matching the offsets of y * w * 4 used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!rt) glReadBuffer(GL_BACK);
  if (format_ == TextureFormat::RGBAFloat) {
    std::vector<float> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_FLOAT, px.data());
    // Copies row by row because the rows of the texture can be longer than those read. With width
    // 64, destX 3 and destY 2, the first row starts at element (2 * 64 + 3) * 4 = 524.
    for (int y = 0; y < h; ++y)
      std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4,
                  floats_.begin() + (static_cast<std::ptrdiff_t>(destY + y) * width_ + destX) * 4);
  } else if (IsSingleChannel(format_)) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Pixels are read as RGBA and one component is kept: red for R8, alpha for the other
    // single-channel formats.
    const size_t channel = format_ == TextureFormat::R8 ? 0 : 3;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        bytes_[static_cast<size_t>(destY + y) * width_ + static_cast<size_t>(destX + x)] =
            px[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4 + channel];
  } else {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < h; ++y)
      std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4,
                  bytes_.begin() + (static_cast<std::ptrdiff_t>(destY + y) * width_ + destX) * 4);
  }
  gl::CheckErrors("ReadPixels");
}

}  // namespace tw
