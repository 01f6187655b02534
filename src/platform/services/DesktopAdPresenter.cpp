/*
 * Makes a Draw2DAdPresenter, which the caller owns through the returned pointer.
 */
#include "platform/services/DesktopAdPresenter.h"

#include "platform/services/Draw2DAdPresenter.h"

namespace tw {

std::unique_ptr<AdPresenter> CreateDesktopAdPresenter() { return std::make_unique<Draw2DAdPresenter>(); }

}  // namespace tw
