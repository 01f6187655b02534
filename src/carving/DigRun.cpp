#include "carving/DigRun.h"

#include <cassert>

#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

namespace {
// The run is held like a clip target: its pointer is used only while its object lives.
tw::Handle<tw::Object> g_life;
DigRun* g_run = nullptr;
}  // namespace

DigRun* DigRun::Current() { return g_life ? g_run : nullptr; }

void DigRun::SetCurrent(DigRun* run) {
  auto* obj = dynamic_cast<tw::Object*>(run);
  assert((!run || obj) && "a dig run must be a scene object or component");
  g_life = obj;
  g_run = obj ? run : nullptr;
}
