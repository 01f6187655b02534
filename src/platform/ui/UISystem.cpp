#include "platform/ui/UISystem.h"

namespace tw {

void UISystem::ReadInput() { events.Process(); }

void UISystem::Render() {}

}  // namespace tw
