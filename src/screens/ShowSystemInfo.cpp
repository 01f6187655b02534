/*
 * Fills a label at start with the graphics version and operating system joined by a dash; without
 * a label it only logs a warning.
 */
#include "screens/ShowSystemInfo.h"

#include "platform/base/Log.h"
#include "platform/base/SystemInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

void ShowSystemInfo::Start() {
  auto* label = gameObject()->GetComponent<tw::Text>();
  if (!label) {
    tw::Log::Warning("ShowSystemInfo " + gameObject()->name + ": no text label on the object");
    return;
  }
  label->text = tw::SystemInfo::GraphicsDeviceVersion() + "-" + tw::SystemInfo::OperatingSystem();
}
