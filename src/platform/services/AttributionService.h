#pragma once
#include <string>

namespace tw {

/// The attribution service: initialised with a dev key and an app id, then started.
/// Main thread only. Reach the current one through `Services::Attribution()`.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  /// Starts tracking; ignored (logged) before Init.
  virtual void Start() = 0;
};

}  // namespace tw
