#pragma once
#include <memory>

#include "platform/services/AdPresenter.h"

namespace tw {

/// The presenter the desktop ad network draws with: the renderer's 2D drawing when the
/// program draws, none otherwise.
std::unique_ptr<AdPresenter> CreateDesktopAdPresenter();

}  // namespace tw
