#pragma once
#include <vector>

#include "platform/services/ProgressionAnalytics.h"

namespace tw {

/// The recording progression service of tests.
class TestProgressionAnalytics : public ProgressionAnalytics {
 public:
  void Initialize() override;
  bool IsInitialized() const override { return initializeCalls_ > 0; }
  void Report(const ProgressionEvent& event) override;

  /// How many times Initialize was called (the game calls it once per process).
  int InitializeCalls() const { return initializeCalls_; }
  /// Every reported event, in order (also those reported before Initialize).
  const std::vector<ProgressionEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  int initializeCalls_ = 0;
  std::vector<ProgressionEvent> events_;
};

}  // namespace tw
