#pragma once
#include <string>
#include <vector>

#include "platform/services/AttributionService.h"

namespace tw {

/// One call made to the test attribution service.
struct AttributionCall {
  std::string name;  ///< "Init" or "Start"
  std::string devKey;
  std::string appId;
  bool operator==(const AttributionCall&) const = default;
};

/// The recording attribution service of tests.
class TestAttribution : public AttributionService {
 public:
  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;

  const std::vector<AttributionCall>& Calls() const { return calls_; }

 private:
  std::vector<AttributionCall> calls_;
};

}  // namespace tw
