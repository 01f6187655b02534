#pragma once

namespace tw {

/// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
  Force,           ///< a force (mass x length / s^2) acting over the next fixed step
  Acceleration,    ///< an acceleration acting over the next fixed step, whatever the mass
  Impulse,         ///< an impulse (mass x length / s), at once
  VelocityChange,  ///< a change of velocity, at once, whatever the mass
};

}  // namespace tw
