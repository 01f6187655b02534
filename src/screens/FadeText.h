#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace tw {
class Text;
}

/// Fades the text label on its object in from transparent each time it is enabled.
class FadeText final : public tw::Component {
  TW_COMPONENT(FadeText)

 public:
  /// Length of the fade-in, seconds.
  float FadeTime = 0.25f;
  /// The label whose alpha is faded (the one on this object, found when enabled).
  tw::Handle<tw::Text> text;

  void OnEnable() override;

 private:
  tw::Routine FadeInRoutine();
};
