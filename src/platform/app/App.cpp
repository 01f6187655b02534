#include "platform/app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/PanelSystem.h"
#include "platform/ui/UISystem.h"

namespace tw {

namespace {

constexpr double kHeadlessFrame = 1.0 / 30.0;

}  // namespace

int RunApp(int argc, const char* const* argv, const GameDefinition& game) {
  AppOptions o;
  std::string error;
  if (!ParseCommandLine(argc, argv, o, error)) {
    std::fprintf(stderr, "trailweave: %s\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (o.noRender && !o.headless) {
    std::fprintf(stderr, "trailweave: --no-render goes with --headless\n");
    return 2;
  }
  if (o.noRender && !o.screenshot.empty()) {
    std::fprintf(stderr, "trailweave: --screenshot needs drawing; leave out --no-render\n");
    return 2;
  }

  // A write past a file-size limit (ulimit -f) then fails as on a full disk, and whoever wrote
  // reports it, instead of the signal ending the game in the middle of a save or a picture.
  std::signal(SIGXFSZ, SIG_IGN);

  Application::SetHeadless(o.headless);
  Application::ClearQuit();
  if (!o.dataDir.empty()) Application::SetDataPath(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(Application::DataPath(), ec);
  if (ec) Log::Error("Cannot make the data folder " + Application::DataPath() + ": " + ec.message());

  if (o.seedSet)
    Random::InitState(o.seed);
  else if (o.headless)
    Random::InitState(0);  // headless runs repeat unless a seed is given
  else
    Random::InitState(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  Screen::SetSize(o.width, o.height);
  Input::Reset();
  Engine engine;
  InputSystem input;
  if (!o.inputFile.empty()) {
    if (!input.script.Load(o.inputFile)) return 1;
    input.hasScript = true;
  }
  engine.AddSystem(&input);
  UISystem ui;  // after input: it reads the frame's pointers
  engine.AddSystem(&ui);
  PanelSystem panels;
  engine.AddSystem(&panels);

  std::unique_ptr<WindowBackend> backend = CreateWindowBackend(o);
  if (!backend && !o.headless) {
    std::fprintf(stderr, "trailweave: this build cannot open a window; use --headless\n");
    return 1;
  }
  if (!backend && !o.screenshot.empty()) {
    std::fprintf(stderr, "trailweave: --screenshot needs drawing, which this build cannot do\n");
    return 1;
  }
  if (backend && !backend->Open(o, engine, error)) {
    std::fprintf(stderr, "trailweave: %s\n", error.c_str());
    return 1;
  }

  std::string first = game.firstScene;
  if (!o.scene.empty()) {
    auto named = game.namedScenes.find(o.scene);
    if (named == game.namedScenes.end()) {
      std::string known;
      for (const auto& [name, scene] : game.namedScenes) known += (known.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "trailweave: unknown scene '%s' (known: %s)\n", o.scene.c_str(), known.c_str());
      return 2;
    }
    first = named->second;
  }
  if (game.setup) game.setup(engine, o);
  if (!engine.LoadSceneNow(first)) return 1;

  // A screenshot is tried once, at its frame or after the last: one that fails is not retried
  // with another frame, and ends the run with an error.
  bool shotTried = false;
  int code = 0;
  auto takeShot = [&] {
    shotTried = true;
    if (backend->SaveScreenshot(o.screenshot))
      Log::Info("Screenshot written to " + o.screenshot);
    else
      code = 1;
  };
  double elapsed = 0;
  double last = backend && !o.headless ? backend->Now() : 0.0;
  int64_t frames = 0;
  for (;;) {
    if (o.frames >= 0 && frames >= o.frames) break;
    if (o.seconds >= 0 && elapsed >= o.seconds - 1e-9) break;
    double dt = kHeadlessFrame;
    double frameStart = 0;
    if (backend && !o.headless) {
      frameStart = backend->Now();
      dt = frameStart - last;
      last = frameStart;
    }
    if (backend && !backend->PumpEvents()) break;
    engine.Frame(dt);
    ++frames;
    elapsed += dt;
    if (backend) {
      if (!o.screenshot.empty() && o.screenshotFrame == frames) takeShot();
      backend->Present();
      if (!o.headless) backend->WaitForFrame(frameStart, Application::TargetFrameRate());
    }
    if (Application::QuitRequested()) break;
  }
  if (!o.screenshot.empty() && !shotTried && backend) takeShot();
  engine.NotifyQuit();
  // A save the file did not take in its frame (another program held its lock, the disk was
  // full) has waited in memory: this is its last chance.
  PlayerPrefs::Close();
  return code;
}

}  // namespace tw
