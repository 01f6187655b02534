/*
 * Keeps one drawing matrix with a stack of saved copies, and draws textured quads through it
 * straight away. DrawTexture picks the active render target or the screen, scales the unit quad to
 * the rectangle and runs the material's passes with the current matrix as projection. The matrix
 * state is static, so a change stays in force for later callers until it is popped or replaced.
 */
#include "platform/render/GL.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GpuCache.h"

namespace tw {

namespace {

struct MatrixState {
  Matrix4x4 current;
  std::vector<Matrix4x4> saved;
};

MatrixState& M() {
  static MatrixState s;
  return s;
}

}  // namespace

void GL::PushMatrix() { M().saved.push_back(M().current); }

void GL::PopMatrix() {
  MatrixState& s = M();
  if (s.saved.empty()) {
    Log::Error("GL.PopMatrix without a saved matrix; the matrix is left as it is");
    return;
  }
  s.current = s.saved.back();
  s.saved.pop_back();
}

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
  M().current = Matrix4x4::Ortho(left, right, bottom, top, -1, 1);
}

void GL::LoadIdentity() { M().current = Matrix4x4::identity(); }

const Matrix4x4& GL::CurrentMatrix() { return M().current; }

int GL::StackDepth() { return static_cast<int>(M().saved.size()); }

void GL::DrawTexture(const Rect& rect, const TexturePtr& texture, Material* material, int pass) {
  if (!gl::Context().alive || !gl::CurrentCache()) {
    Log::Warning("GL.DrawTexture needs a GL context; skipped");
    return;
  }
  // Made on the first call that gets past the context check, then shared by later calls that bring
  // no material.
  static MaterialPtr plain = Material::Create(Shader::Find("Hidden/DrawTexture"), "draw texture");
  Material* m = material ? material : plain.get();
  if (!m->shader()) return;
  // This changes the caller's material for good: the texture stays set after the draw.
  m->SetMainTexture(texture);
  gl::GpuCache& cache = *gl::CurrentCache();
  RenderTexture* rt = RenderTexture::active();
  if (rt && !rt->IsCreated() && !rt->Create()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, rt ? rt->GlFramebuffer() : 0);
  int w = rt ? rt->Width() : Screen::Width(), h = rt ? rt->Height() : Screen::Height();
  glViewport(0, 0, w, h);
  cache.ResetState();
  const Matrix4x4& proj = M().current;
  // The unit quad's v runs up the target: flip it when the matrix puts rect.y higher up.
  bool yDown = proj.MultiplyPoint({rect.x, rect.y, 0}).y > proj.MultiplyPoint({rect.x, rect.y + rect.height, 0}).y;
  // Example: after LoadPixelMatrix(0, 800, 600, 0), a rect with y 100 and height 50 has its y edge
  // higher on the target. The quad is then moved to y 150 and scaled by -50, so v = 0 lands at 150
  // and v = 1 at 100.
  Matrix4x4 place =
      yDown ? Matrix4x4::Translate({rect.x, rect.y + rect.height, 0}) * Matrix4x4::Scale({rect.width, -rect.height, 1})
            : Matrix4x4::Translate({rect.x, rect.y, 0}) * Matrix4x4::Scale({rect.width, rect.height, 1});
  gl::FrameUniforms fu;
  fu.proj = proj;
  fu.viewProj = proj;
  fu.screen = {static_cast<float>(w), static_cast<float>(h), 1 + 1.0f / w, 1 + 1.0f / h};
  ++cache.frame;
  gl::GpuMesh* gm = cache.Mesh(MeshPrimitives::UnitSquare());
  const Shader& sh = *m->shader();
  // A negative pass selects the range from 0 to the last pass; the loop's own bound makes a pass
  // number past the end draw nothing.
  int first = pass < 0 ? 0 : pass, last = pass < 0 ? sh.PassCount() - 1 : pass;
  for (int p = first; p <= last && p < sh.PassCount(); ++p)
    if (gm && cache.BeginPass(sh, p, *m, fu, place)) cache.DrawSubmesh(*gm, 0);
  glBindVertexArray(0);
  cache.ResetState();
}

}  // namespace tw
