/*
 * Draws a frame with OpenGL: it clears the window, renders the cameras one by one, then lays the
 * 2D batches on top. For a camera, it culls the renderers against the view volume, turns the
 * survivors into one draw item per submesh, sorts these, draws them and then runs the camera's
 * command buffers. GPU objects and tracked GL state live in one GpuCache shared by these steps,
 * and ResetState is called around direct GL state changes. The cache's frame counter is raised
 * whenever uniform values must be sent anew.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw {

namespace {
// Both point into the most recently constructed RenderSystem and are null once it is destroyed;
// neither owns anything.
RenderSystem* g_current = nullptr;
gl::GpuCache* g_cache = nullptr;

// One submesh to draw for the current camera. The mesh is held by shared pointer, while `renderer`
// and `material` are plain pointers that are meant for use within the same camera pass. `distance`
// is squared, which is enough for ordering.
struct DrawItem {
  Renderer* renderer;
  std::shared_ptr<Mesh> mesh;
  Matrix4x4 objectToWorld;
  Material* material;
  int submesh;
  int queue;
  float distance;
};

/// Planes of the view volume from a view-projection matrix (normals point inward).
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](Vector4 a, Vector4 b, float s) {
      return Vector4(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s);
    };
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left plane
    // x + w >= 0 is therefore row 3 plus row 0, and the right one row 3 minus row 0. The planes
    // are not normalised, which is harmless as Visible uses just the sign.
    planes[0] = add(r3, r0, 1);
    planes[1] = add(r3, r0, -1);
    planes[2] = add(r3, r1, 1);
    planes[3] = add(r3, r1, -1);
    planes[4] = add(r3, r2, 1);
    planes[5] = add(r3, r2, -1);
  }
  bool Visible(const Bounds& b) const {
    for (const Vector4& p : planes) {
      float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      // The box's reach along the plane normal. For the plane x + 5 >= 0 and a half width of 2, a
      // centre at x = -6 gives d = -1, r = 2 and stays; at x = -8 it gives d = -3 and is culled. A
      // box near a frustum corner can pass although it lies outside.
      float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
      if (d + r < 0) return false;
    }
    return true;
  }
};
}  // namespace

namespace gl {
GpuCache* CurrentCache() { return g_cache; }
}  // namespace gl

struct RenderSystem::Impl {
  gl::GpuCache cache;
  std::vector<DrawItem> items;
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {
  g_current = this;
  g_cache = &impl_->cache;
  // Made with the context, before the scene loads: every shader of the game compiles now rather
  // than at its first draw, which would make the first frame many times longer than the rest.
  if (gl::Context().alive)
    for (const ShaderPtr& shader : Shader::All()) impl_->cache.Prepare(shader);
}

RenderSystem::~RenderSystem() {
  // An older system destroyed after a newer one was made must not clear the newer one's pointers.
  // The body runs before impl_ is destroyed, so g_cache is null before its cache goes away.
  if (g_current == this) {
    g_current = nullptr;
    g_cache = nullptr;
  }
}

RenderSystem* RenderSystem::Current() { return g_current; }

namespace {

// Draws the collected 2D batches over the finished window picture, in pixel units with the origin
// at the bottom left.
void Draw2DLayer(gl::GpuCache& cache) {
  const Draw2D::Frame& f = Draw2D::Collect();
  if (f.batches.empty()) return;
  static ShaderPtr shader = Shader::Find("Hidden/Draw2D");
  if (!shader) return;
  static MaterialPtr material = Material::Create(shader, "Draw2D");
  int w = Screen::Width(), h = Screen::Height();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  gl::FrameUniforms fu;
  fu.proj = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
  fu.viewProj = fu.proj;
  fu.screen = {static_cast<float>(w), static_cast<float>(h), 1 + 1.0f / w, 1 + 1.0f / h};
  // The vertex array is bound first because it records the index buffer binding and the attribute
  // layout set below.
  glBindVertexArray(cache.vao2d);
  glBindBuffer(GL_ARRAY_BUFFER, cache.vbo2d);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.vertices.size() * sizeof(Vertex2D)), f.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cache.ibo2d);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.indices.size() * 4), f.indices.data(),
               GL_STREAM_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(gl::kTexCoord0);
  glVertexAttribPointer(gl::kTexCoord0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
  // Batches are drawn in the order given, so later ones cover earlier ones. One material serves
  // them all and gets each batch's texture before its pass begins.
  for (const Draw2D::Batch& b : f.batches) {
    material->SetMainTexture(b.texture);
    if (!cache.BeginPass(*shader, 0, *material, fu, Matrix4x4::identity())) return;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor also counts window pixels from the bottom left, so the clip rectangle needs no
      // flipping.
      glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
    }
    glBindVertexArray(cache.vao2d);
    // The offset is in bytes with 4 per index: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
    ++cache.drawCalls;
    // Left on, the scissor would also cut the next batch, which may have no clip.
    if (b.clipped) glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);
}

}  // namespace

void RenderSystem::Render() {
  if (!gl::Context().alive) return;
  gl::GpuCache& cache = impl_->cache;
  cache.ResetState();
  ++cache.frame;
  cache.drawCalls = 0;
  // Reset once per frame, because RenderCamera adds its counts and times to these totals.
  stats_ = {};
  // The screen starts black each frame; cameras then clear their own part as they say.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  // glClear obeys the write masks, so a mask left off by an earlier draw would keep the old
  // contents.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  cache.ResetState();
  for (Camera* cam : Camera::AllCameras()) RenderCamera(*cam);
  Draw2DLayer(cache);
  stats_.drawCalls = cache.drawCalls;
  // The counter also rises per camera and per command buffer draw, so it does not count screen
  // frames: a single camera without buffer draws raises it by 2 a frame, and Collect then runs
  // every 60th frame.
  if (cache.frame % 120 == 0) cache.Collect();
  gl::CheckErrors("the end of a frame");
}

// Renders one camera into its target texture, or into the window when it has none. A target not
// yet created is created here, and the camera is skipped if that fails.
void RenderSystem::RenderCamera(Camera& cam) {
  if (!gl::Context().alive) return;
  gl::GpuCache& cache = impl_->cache;
  ++cache.frame;  // per-camera values are sent again
  cache.ResetState();
  RenderTexture* target = cam.targetTexture.get();
  if (target && !target->IsCreated() && !target->Create()) return;
  // An off-screen camera without a target draws only its command buffers, never the window.
  const bool ownPicture = !(cam.offscreen && !target);
  Rect pr = cam.pixelRect();
  auto x = static_cast<GLint>(std::lround(pr.x)), y = static_cast<GLint>(std::lround(pr.y));
  auto w = static_cast<GLsizei>(std::lround(pr.width)), h = static_cast<GLsizei>(std::lround(pr.height));
  // A rectangle that rounds to nothing is skipped, which also keeps the divisions by w and h below
  // valid.
  if (w <= 0 || h <= 0) return;
  if (ownPicture) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->GlFramebuffer() : 0);
    glViewport(x, y, w, h);
  }
  if (ownPicture && cam.clearFlags != CameraClearFlags::Nothing) {
    // glClear ignores the viewport but obeys the scissor, which keeps the clear inside this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    // Skybox clears to the background colour just as SolidColor does; the other clearing modes
    // reset depth alone and keep the picture.
    if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
      Color c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    cache.ResetState();
  }

  gl::FrameUniforms fu;
  fu.view = cam.worldToCameraMatrix();
  fu.proj = cam.projectionMatrix();
  fu.viewProj = fu.proj * fu.view;
  fu.cameraPos = cam.Position();
  if (Light* l = Light::Main()) {
    // Negated, so the vector points from the surface towards the light. Without a main light the
    // uniforms keep their default light values.
    fu.lightDir = (l->transform()->Forward() * -1.0f).Normalized();
    fu.lightColor = l->color * l->intensity;
    fu.lightColor.a = 1;
  }
  fu.ambient = RenderSettings::ambientLight();
  auto t = static_cast<float>(Time::GameTime());
  // Ready-made time scales for shaders: at t = 10 these are 0.5, 10, 20 and 30.
  fu.time = {t / 20, t, t * 2, t * 3};
  // Size in pixels, then 1 plus the size of one pixel: a width of 800 gives 1.00125 in z.
  fu.screen = {static_cast<float>(w), static_cast<float>(h), 1 + 1.0f / w, 1 + 1.0f / h};

  if (!ownPicture) {
    RunCommandBuffers(cam, fu, cache);
    return;
  }
  auto prepareStart = std::chrono::steady_clock::now();
  Frustum frustum(fu.viewProj);
  Vector3 camPos = fu.cameraPos;
  auto& items = impl_->items;
  items.clear();
  int renderers = 0, culled = 0;
  // MeshForCamera may create renderers' meshes; walk a snapshot of the list.
  std::vector<Renderer*> all = Renderer::All();
  for (Renderer* r : all) {
    if (r->IsDestroyed() || r->forceRenderingOff || !r->gameObject() || !r->IsActiveAndEnabled()) continue;
    // Each layer is one bit of the mask, so layer 5 needs bit value 32. The & 31 keeps the shift
    // within the mask's 32 bits.
    if (!(cam.cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
    const auto& mats = r->sharedMaterials();
    if (mats.empty()) continue;
    Bounds b = r->bounds();
    // Tested before MeshForCamera, so renderers out of view cost no mesh work.
    if (!frustum.Visible(b)) {
      ++culled;
      continue;
    }
    Matrix4x4 m;
    std::shared_ptr<Mesh> mesh = r->MeshForCamera(cam, m);
    if (!mesh || mesh->VertexCount() == 0) continue;
    ++renderers;
    float dist = (b.center - camPos).SqrMagnitude();
    int subs = mesh->SubMeshCount();
    for (int s = 0; s < subs; ++s) {
      // Submeshes beyond the material list reuse the last material: 3 submeshes with 2 materials
      // use 0, 1, 1.
      Material* mat = mats[static_cast<size_t>(std::min<int>(s, static_cast<int>(mats.size()) - 1))].get();
      if (!mat || !mat->shader()) continue;
      items.push_back({r, mesh, m, mat, s, mat->renderQueue(), dist});
    }
  }
  // The sort is stable, so items that compare equal, such as transparent submeshes of one
  // renderer, keep the order in which they were collected. Past the first test both queues are
  // equal, so checking a.queue covers both items.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= RenderQueue::FirstTransparent) return a.distance > b.distance;  // back to front
    // Opaque draws are grouped by shader, material and mesh to save state changes; by their
    // ids, not their addresses, so that surfaces at equal depth are drawn in the same order in
    // every run of the same scene.
    const uint64_t shaderA = a.material->shader()->InstanceId(), shaderB = b.material->shader()->InstanceId();
    if (shaderA != shaderB) return shaderA < shaderB;
    if (a.material != b.material) return a.material->InstanceId() < b.material->InstanceId();
    return a.mesh->InstanceId() < b.mesh->InstanceId();
  });
  stats_.prepareMicros +=
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - prepareStart).count();
  for (const DrawItem& it : items) {
    gl::GpuMesh* gm = cache.Mesh(it.mesh);
    if (!gm) continue;
    const Shader& shader = *it.material->shader();
    // A mirrored object turns its triangles inside out.
    const Matrix4x4& o = it.objectToWorld;
    // The determinant of the upper 3x3 part is negative when an odd number of axes is mirrored:
    // scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and needs no flip.
    float det = o(0, 0) * (o(1, 1) * o(2, 2) - o(1, 2) * o(2, 1)) - o(0, 1) * (o(1, 0) * o(2, 2) - o(1, 2) * o(2, 0)) +
                o(0, 2) * (o(1, 0) * o(2, 1) - o(1, 1) * o(2, 0));
    for (int p = 0; p < shader.PassCount(); ++p) {
      if (!cache.BeginPass(shader, p, *it.material, fu, it.objectToWorld, det < 0)) continue;
      cache.DrawSubmesh(*gm, it.submesh);
    }
  }
  glBindVertexArray(0);
  stats_.renderers += renderers;
  stats_.culled += culled;
  // Run after the sorted items, so buffers draw over the camera's finished picture.
  if (!cam.CommandBuffers().empty()) RunCommandBuffers(cam, fu, cache);
  if (target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Plays back the camera's command buffers in order. Each buffer starts at the camera's own target,
// whatever target the one before it chose.
void RenderSystem::RunCommandBuffers(Camera& cam, const gl::FrameUniforms& camUniforms, gl::GpuCache& cache) {
  // The buffers are walked by index: a draw may not change the list, but keep it safe anyway.
  const RenderTexture* camTarget = cam.targetTexture.get();
  for (size_t b = 0; b < cam.CommandBuffers().size(); ++b) {
    // The copied pointer keeps the buffer alive while its commands are walked.
    CommandBufferPtr buffer = cam.CommandBuffers()[b];
    // A fresh copy per buffer, since bind overwrites the screen size in it.
    gl::FrameUniforms fu = camUniforms;
    // Covers the whole target, not the camera's pixel rectangle; null means the window.
    auto bind = [&](RenderTexture* rt) {
      int tw = rt ? rt->Width() : Screen::Width(), th = rt ? rt->Height() : Screen::Height();
      glBindFramebuffer(GL_FRAMEBUFFER, rt ? rt->GlFramebuffer() : 0);
      glViewport(0, 0, tw, th);
      fu.screen = {static_cast<float>(tw), static_cast<float>(th), 1 + 1.0f / tw, 1 + 1.0f / th};
      cache.ResetState();
    };
    // Until a target is chosen the camera's own target is drawn into; an off-screen camera
    // without one draws nothing at all until a command names a target.
    bool haveTarget = !(cam.offscreen && !camTarget);
    if (haveTarget) bind(const_cast<RenderTexture*>(camTarget));
    for (const CommandBuffer::Command& c : buffer->Commands()) {
      switch (c.kind) {
        case CommandBuffer::Command::Kind::SetTarget:
          // When the target cannot be created, later clears and draws are skipped until another
          // SetTarget succeeds, so they do not land in the previous target.
          if (c.target && !c.target->IsCreated() && !c.target->Create()) {
            haveTarget = false;
            break;
          }
          // A null target goes back to the camera's own, or to drawing nothing for an off-screen
          // camera without one.
          haveTarget = c.target || !(cam.offscreen && !camTarget);
          if (haveTarget) bind(c.target ? c.target.get() : const_cast<RenderTexture*>(camTarget));
          break;
        case CommandBuffer::Command::Kind::Clear: {
          if (!haveTarget) break;
          GLbitfield bits = 0;
          if (c.clearDepth) {
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            bits |= GL_DEPTH_BUFFER_BIT;
          }
          if (c.clearColor) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(c.background.r, c.background.g, c.background.b, c.background.a);
            bits |= GL_COLOR_BUFFER_BIT;
          }
          if (bits) glClear(bits);
          cache.ResetState();
          break;
        }
        case CommandBuffer::Command::Kind::DrawMesh:
        case CommandBuffer::Command::Kind::DrawRenderer: {
          if (!haveTarget || !c.material || !c.material->shader()) break;
          MeshPtr mesh = c.mesh;
          Matrix4x4 objectToWorld = c.matrix;
          // Mesh and matrix are asked from the renderer at playback, so they are current for this
          // camera. Neither culling nor the layer mask applies here.
          if (c.kind == CommandBuffer::Command::Kind::DrawRenderer) {
            Renderer* r = c.renderer.get();
            if (!r) break;
            mesh = r->MeshForCamera(cam, objectToWorld);
          }
          gl::GpuMesh* gm = mesh ? cache.Mesh(mesh) : nullptr;
          if (!gm) break;
          const Shader& shader = *c.material->shader();
          // A negative pass means the whole shader: with 3 passes, -1 runs 0 to 2, while 1 runs
          // just pass 1.
          int first = c.pass < 0 ? 0 : c.pass, last = c.pass < 0 ? shader.PassCount() - 1 : c.pass;
          ++cache.frame;  // each draw sends its own values
          for (int p = first; p <= last; ++p)
            if (cache.BeginPass(shader, p, *c.material, fu, objectToWorld)) cache.DrawSubmesh(*gm, c.submesh);
          break;
        }
      }
    }
  }
  glBindVertexArray(0);
  RenderTexture* active = RenderTexture::active();
  // Buffers may leave any target bound, so the framebuffer returns to the active render texture,
  // or to the window if there is none.
  glBindFramebuffer(GL_FRAMEBUFFER, active && active->IsCreated() ? active->GlFramebuffer() : 0);
  cache.ResetState();
}

}  // namespace tw
