/*
 * Queues the script's events ahead of Input::BeginFrame, so that they count towards the frame
 * being started.
 */
#include "platform/input/InputSystem.h"

#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace tw {

void InputSystem::ReadInput() {
  if (hasScript) script.QueueFrame(Time::FrameCount(), Screen::Width(), Screen::Height());
  Input::BeginFrame();
}

}  // namespace tw
