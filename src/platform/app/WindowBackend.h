#pragma once
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"

namespace tw {

class Engine;

/// The window (or offscreen surface) the app runs in: events in, frames out.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  /// Opens the window or offscreen context; false with a message when it cannot.
  virtual bool Open(const AppOptions& options, Engine& engine, std::string& error) = 0;
  /// Queues the window's input events; false when the user closed the window.
  virtual bool PumpEvents() = 0;
  /// Shows the frame just drawn.
  virtual void Present() = 0;
  /// Writes the frame just drawn as PNG; false (logged) when it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  /// Wall-clock seconds, for the windowed loop.
  virtual double Now() = 0;
  /// Waits so that frames come no faster than `fps` (when > 0).
  virtual void WaitForFrame(double frameStart, int fps) = 0;
};

/// Makes the backend for the options: a real window, or an offscreen context when headless.
/// Returns nullptr when no drawing is wanted (headless with --no-render).
std::unique_ptr<WindowBackend> CreateWindowBackend(const AppOptions& options);

}  // namespace tw
