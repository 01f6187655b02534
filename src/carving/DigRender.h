#pragma once
#include "platform/scene/Component.h"

/// A component kept for scene compatibility; it carries no data and does nothing.
class DigRender final : public tw::Component {
  TW_COMPONENT(DigRender)
 public:
  enum class DigType { Add, Sub };
};
