#pragma once

namespace tw {

/// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< as Physics::QueriesHitTriggers says (true unless changed)
  Ignore,     ///< triggers are passed over
  Collide,    ///< triggers are hit
};

}  // namespace tw
