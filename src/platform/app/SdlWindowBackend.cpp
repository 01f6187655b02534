#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/app/SdlEvents.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/base/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlState.h"

namespace tw {

namespace {

/// An SDL window with a GL context, or SDL's offscreen surface when headless.
class SdlWindowBackend final : public WindowBackend {
 public:
  ~SdlWindowBackend() override { Close(); }

  bool Open(const AppOptions& o, Engine& engine, std::string& error) override {
    headless_ = o.headless;
    // Headless runs draw into an offscreen EGL surface unless the caller chose a driver.
    if (headless_ && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL video stays up for the rest of the process: the GL driver then stays loaded between
    // windows (tests open many) and its lifetime allocations stay attributable at exit.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    // Destroying the last GL window would unload the GL library; one extra load keeps the driver
    // in memory for the process, so a later window does not load it again.
    static bool glLibraryKept = false;
    if (!glLibraryKept && SDL_GL_LoadLibrary(nullptr) == 0) glLibraryKept = true;
    int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    bool es = false;
    if (!MakeWindow(w, h, flags, false)) {
      // Some drivers give only OpenGL ES: the shaders are written for its feature set too.
      Close();
      if (!MakeWindow(w, h, flags, true)) {
        error = std::string("cannot create a GL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        return false;
      }
      es = true;
    }
    int version = epoxy_gl_version();
    if ((!es && version < 33) || (es && version < 30)) {
      error = "the GL context is version " + std::to_string(version) + ", below what the renderer needs";
      return false;
    }
    SDL_GL_SetSwapInterval(headless_ ? 0 : 1);
    auto& ctx = gl::Context();
    ctx.alive = true;
    ctx.es = es;
    ++ctx.generation;
    UpdateScreenSize();
    float ddpi = 0;
    if (!headless_ && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    SystemInfo::SetGraphicsDeviceVersion(std::string(es ? "OpenGL ES " : "OpenGL ") +
                                         reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(Screen::Width()) + " x " +
              std::to_string(Screen::Height()));
    engine_ = &engine;
    render_ = std::make_unique<RenderSystem>();
    engine.AddSystem(render_.get());
    start_ = std::chrono::steady_clock::now();
    return true;
  }

  bool PumpEvents() override {
    SDL_Event e;
    bool open = true;
    std::vector<InputEvent> events;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        UpdateScreenSize();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      events.clear();
      TranslateSdlEvent(e, metrics_, events);
      for (const InputEvent& ev : events) Input::Queue(ev);
    }
    return open;
  }

  void Present() override {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // At most one frame queued behind the one being drawn: without a display to wait for (an
    // offscreen context, or no vertical sync) a driver may take frames faster than it draws
    // them, and every buffer and texture refreshed meanwhile keeps its old copy alive, so memory
    // grows with the queue (gigabytes on a software renderer).
    if (inFlight_) {
      glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
      glDeleteSync(inFlight_);
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  bool SaveScreenshot(const std::string& path) override {
    if (!window_) return false;
    int w = Screen::Width(), h = Screen::Height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The picture is what the screen shows: opaque, whatever alpha the frame left behind.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return WritePng(path, w, h, px);
  }

  double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

  void WaitForFrame(double frameStart, int fps) override {
    if (fps <= 0) return;
    double until = frameStart + 1.0 / fps;
    double left = until - Now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }

 private:
  bool MakeWindow(int w, int h, Uint32 flags, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window_ = SDL_CreateWindow(Application::ProductName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
  }

  void UpdateScreenSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &metrics_.windowWidth, &metrics_.windowHeight);
    SDL_GL_GetDrawableSize(window_, &metrics_.drawableWidth, &metrics_.drawableHeight);
    Screen::SetSize(metrics_.drawableWidth, metrics_.drawableHeight);
  }

  void Close() {
    if (render_) {
      if (engine_) engine_->RemoveSystem(render_.get());
      render_.reset();  // frees GL objects while the context still exists
    }
    if (context_) {
      if (inFlight_) glDeleteSync(inFlight_);
      inFlight_ = nullptr;
      gl::Context().alive = false;
      SDL_GL_DeleteContext(context_);
      context_ = nullptr;
    }
    if (window_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }

  bool headless_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SdlWindowMetrics metrics_;
  Engine* engine_ = nullptr;
  std::unique_ptr<RenderSystem> render_;
  GLsync inFlight_ = nullptr;  ///< the last presented frame, waited for at the next
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend(const AppOptions& options) {
  if (options.headless && options.noRender) return nullptr;
  return std::make_unique<SdlWindowBackend>();
}

}  // namespace tw
