#include "platform/services/DesktopAdPresenter.h"

namespace tw {

std::unique_ptr<AdPresenter> CreateDesktopAdPresenter() { return nullptr; }

}  // namespace tw
