#pragma once
// What the drawing benchmarks share: an offscreen GL context for an engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/app/WindowBackend.h"
#include "platform/base/Application.h"
#include "platform/engine/Engine.h"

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
