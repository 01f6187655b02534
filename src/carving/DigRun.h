#pragma once
#include "platform/math/Vector2.h"

namespace tw {
class GameObject;
}

/// What the digs read of the run they belong to: whether it is being played, the two
/// characters and the hole size of jump springs. The run controller provides it; carving
/// knows nothing else about the run.
class DigRun {
 public:
  virtual ~DigRun() = default;
  /// True while the run is played (no end reached); the trail dig stops otherwise.
  virtual bool DigPlaying() const = 0;
  /// Character 1 or 2 (`which`), or none.
  virtual tw::GameObject* DigCharacter(int which) const = 0;
  /// Diameter of the hole dug at a jump spring.
  virtual float SpringHoleDiameter() const = 0;
  /// Shift of a jump spring's hole from the spring (world x, z).
  virtual tw::Vector2 SpringHoleOffset() const = 0;

  /// The run the digs belong to, or none (also once its component is destroyed).
  static DigRun* Current();
  /// Makes `run` the current run; it must be a scene object or component. None clears it.
  static void SetCurrent(DigRun* run);
};
