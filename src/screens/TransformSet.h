#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

/// Places its object at `Pos` relative to its parent, at once or `delay` seconds after it
/// starts (a copy put under a new parent settles itself there).
class TransformSet final : public tw::Component {
  TW_COMPONENT(TransformSet)

 public:
  /// Local position to apply.
  tw::Vector3 Pos;
  /// Seconds before the position is applied; 0 or less applies it at once.
  float delay = 0;

  void Start() override;
  void ApplyLocalPosition();
  void DeclareMethods(tw::MethodList& m) override {
    m.Add("ApplyLocalPosition", &TransformSet::ApplyLocalPosition, this);
  }
};
