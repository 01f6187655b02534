#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace tw {
class Image;
}

/// The countdown of the continue offer. It sits on the offer's radial timer image inside the
/// offer panel: each time the panel is shown it starts from full, drains over `AdShow_Timer`
/// seconds of game time, shows the skip control after `Skip_Timer` seconds and, when the time
/// is up (or the run is no longer over), hands the lost run back to the current screen's
/// `Failed_inter`. Hiding the panel stops it.
class AdTimer final : public tw::Component {
  TW_COMPONENT(AdTimer)

 public:
  /// Length of the offer in seconds of game time.
  float AdShow_Timer = 5;
  /// Seconds after which the skip control is shown.
  float Skip_Timer = 2;
  /// Skip control, hidden when the offer is shown; may be unset.
  tw::Handle<tw::GameObject> SkipBtn;
  /// The countdown display: the image on this component's own object.
  tw::Handle<tw::Image> TimerImg;

  void OnEnable() override;

 private:
  tw::Routine CountdownRoutine();
  void SetFill(float amount);
};
