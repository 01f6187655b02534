#pragma once
#include "platform/scene/Component.h"

/// Destroys its object `Timer` seconds after it starts (deactivating its first child first).
class Destroy_Timer final : public tw::Component {
  TW_COMPONENT(Destroy_Timer)

 public:
  float Timer = 2.5f;

  void Start() override { Invoke("DestroyNow", Timer); }
  void DestroyNow();
  void DeclareMethods(tw::MethodList& m) override { m.Add("DestroyNow", &Destroy_Timer::DestroyNow, this); }
};
