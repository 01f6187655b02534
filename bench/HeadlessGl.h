#pragma once
// What the drawing benchmarks share: an offscreen GL context for an engine, and a scratch folder
// of saved progress with the services' test doubles for benchmarks that build the game's scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

/// A headless window back end with its context open on `engine` (width x height offscreen), or
/// null once the benchmark has been told why it is skipped.
inline std::unique_ptr<tw::WindowBackend> OpenHeadlessGl(tw::Engine& engine, int width, int height,
                                                        benchmark::State& state) {
  tw::Application::SetAssetPath(TW_ASSET_DIR);
  tw::AppOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  auto backend = tw::CreateWindowBackend(o);
  std::string error;
  if (!backend || !backend->Open(o, engine, error)) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return nullptr;
  }
  return backend;
}

/// Saved progress in a scratch folder, the services' test doubles and a quiet log while it lives.
struct BenchGameData {
  std::filesystem::path dir;
  explicit BenchGameData(const char* name) : dir(std::filesystem::temp_directory_path() / name) {
    tw::Application::SetAssetPath(TW_ASSET_DIR);
    tw::Log::SetEchoToStderr(false);
    tw::PlayerPrefs::UseFolder(dir.string());
    tw::Services::InstallTestDoubles();
  }
  ~BenchGameData() {
    tw::Services::Reset();
    tw::PlayerPrefs::Close();
    tw::PlayerPrefs::UseFolder("");
    std::filesystem::remove_all(dir);
    tw::Log::SetEchoToStderr(true);
  }
};
