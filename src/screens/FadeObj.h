#pragma once
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

/// Waits `FadeTime` seconds after it starts, fades its renderer's own material to transparent,
/// then removes itself together with its parent group (or alone when it has no parent).
class FadeObj final : public tw::Component {
  TW_COMPONENT(FadeObj)

 public:
  /// Seconds before the fade starts.
  float FadeTime = 1;

  void Start() override { Invoke("StartFade", FadeTime); }
  void StartFade();
  void DeclareMethods(tw::MethodList& m) override { m.Add("StartFade", &FadeObj::StartFade, this); }

 private:
  tw::Routine FadeOutRoutine();
  /// Length of the fade, seconds.
  float fadeDuration = 1.25f;
};
