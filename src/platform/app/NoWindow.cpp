#include "platform/app/WindowBackend.h"

namespace tw {

// Until the renderer exists the program runs headless only.
std::unique_ptr<WindowBackend> CreateWindowBackend(const AppOptions&) { return nullptr; }

}  // namespace tw
