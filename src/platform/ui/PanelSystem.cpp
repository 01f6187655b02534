/*
 * Runs one Dear ImGui context through the engine's frame and draws its output with OpenGL. Panels
 * feeds screen size, time and mouse state into ImGui and opens a frame; EndFrame closes it and
 * passes the finished draw lists to Gpu, which holds the shader, buffers and font texture. Those
 * GL objects belong to one context generation, so Panels makes them anew when the generation
 * changes, and without them the frame still opens and closes but nothing is drawn. Panels must run
 * before EndFrame, which does nothing when no frame is open.
 */
#include "platform/ui/PanelSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/gl/GlState.h"
#include "platform/render/gl/ShaderCompiler.h"
#include "platform/time/Time.h"

namespace tw {

namespace {

// The system whose constructor or Panels ran last; FrameActive answers for this one.
PanelSystem* g_active = nullptr;

// The attribute locations 0, 1 and 2 must match the pointers set up in Make.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

}  // namespace

/// GL objects of the panel renderer, made for one context.
struct PanelSystem::Gpu {
  // The context generation the names below were made in; in another generation the same numbers
  // may name other objects.
  uint64_t generation = 0;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, font = 0;
  GLint proj = -1, tex = -1;
  // Set at the end of a complete Make; EndFrame draws only when it is true.
  bool ok = false;

  // A Gpu whose Make stopped early can be destroyed too, since GL ignores the name 0 on deletion.
  ~Gpu() {
    if (!gl::Context().alive || gl::Context().generation != generation) return;  // the context is gone
    glDeleteProgram(program);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &font);
  }

  // The generation is stored before the shader is built, so after a failed build Panels finds it
  // current and does not try again every frame.
  bool Make() {
    generation = gl::Context().generation;
    program = gl::ShaderCompiler::Build(kVertex, kFragment, "panel shader");
    if (!program) {
      Log::Error("Panels are not drawn");
      return false;
    }
    proj = glGetUniformLocation(program, "uProj");
    tex = glGetUniformLocation(program, "uTex");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the index buffer binding and the attribute pointers set while it is
    // bound.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalised so that 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The pixels stay owned by the font atlas and must not be freed here.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &font);
    glBindTexture(GL_TEXTURE_2D, font);
    // There are no mipmaps, and the default minifying filter would need them, leaving the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font)));
    ok = true;
    return true;
  }

  void Draw(const ImDrawData* data) {
    int fbW = Screen::Width(), fbH = Screen::Height();
    if (fbW <= 0 || fbH <= 0 || data->CmdListsCount == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbW, fbH);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program);
    // The height is passed as the bottom and 0 as the top, because panel coordinates count y
    // downwards.
    Matrix4x4 p = Matrix4x4::Ortho(0, static_cast<float>(fbW), static_cast<float>(fbH), 0, -1, 1);
    glUniformMatrix4fv(proj, 1, GL_FALSE, p.m);
    glUniform1i(tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);  // the texture's own filtering, not a sampler the renderer left bound
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
      const ImDrawList* list = data->CmdLists[n];
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                   list->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                   list->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) {
          // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must not be
          // called.
          if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
          continue;
        }
        // ClipRect holds two corners, not a size. Clamping them to the window and skipping empty
        // results keeps negative sizes, which GL rejects, out of glScissor.
        float x0 = std::max(cmd.ClipRect.x, 0.0f), y0 = std::max(cmd.ClipRect.y, 0.0f);
        float x1 = std::min(cmd.ClipRect.z, static_cast<float>(fbW)),
              y1 = std::min(cmd.ClipRect.w, static_cast<float>(fbH));
        if (x1 <= x0 || y1 <= y0) continue;
        // GL counts the scissor's y from the bottom: in a window 600 high, a clip from y 100 to
        // 150 starts at 450 with height 50.
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbH - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
        // IdxOffset counts indices, so it is scaled to bytes; VtxOffset is added to each index.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                 reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                 static_cast<GLint>(cmd.VtxOffset));
      }
    }
    // Leave the state the renderer expects at the start of a frame.
    glDisable(GL_SCISSOR_TEST);
    // Clearing depth obeys this mask, so leaving it off would make a later depth clear do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    gl::CheckErrors("the panels");
  }
};

PanelSystem::PanelSystem() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // panels keep no settings file
  io.LogFilename = nullptr;
  std::string font = Application::AssetPath() + "/fonts/DejaVuSans.ttf";
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  // When the font file yields no font, ImGui's built-in one takes its place.
  if (!io.Fonts->AddFontFromFileTTF(font.c_str(), 18.0f, &cfg)) io.Fonts->AddFontDefault();
  io.Fonts->Build();
  g_active = this;
}

PanelSystem::~PanelSystem() {
  // Another system may have become the active one since, and its pointer must stay.
  if (g_active == this) g_active = nullptr;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  gpu_.reset();
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

bool PanelSystem::FrameActive() { return g_active && g_active->inFrame_; }

void PanelSystem::Panels() {
  g_active = this;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  ImGuiIO& io = ImGui::GetIO();
  // At least one pixel each way, even when the screen reports zero.
  int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  // ImGui requires a positive time step, so a zero one becomes 0.0001 s. Unscaled time keeps
  // panels responsive whatever the time scale.
  io.DeltaTime = std::max(1e-4f, Time::UnscaledDeltaTime());
  if (Input::MousePresent()) {
    Vector3 m = Input::MousePosition();
    io.MousePos = ImVec2(m.x, static_cast<float>(h) - m.y);  // panels count y from the top
  } else {
    // ImGui takes this position as no mouse, so nothing is hovered.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  // A press that began this frame counts even if the button is no longer held.
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b) || Input::GetMouseButtonDown(b);
  io.MouseWheel = Input::MouseScrollDelta().y;
  // The font texture must exist before the frame's draw commands name it.
  if (gl::Context().alive && (!gpu_ || gpu_->generation != gl::Context().generation)) {
    gpu_.reset();
    gpu_ = std::make_unique<Gpu>();
    gpu_->Make();
  }
  ImGui::NewFrame();
  inFrame_ = true;
}

void PanelSystem::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  // Runs even when nothing can be drawn, because ImGui needs this frame closed before the next
  // NewFrame.
  ImGui::Render();
  // Checked again here because the context may have been lost or replaced since Panels.
  if (gpu_ && gpu_->ok && gl::Context().alive && gpu_->generation == gl::Context().generation)
    gpu_->Draw(ImGui::GetDrawData());
}

}  // namespace tw
