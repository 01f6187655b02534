#pragma once
#include <string>

#include "platform/services/AttributionService.h"

namespace tw {

/// Attribution of the desktop game: each call appended as a JSON line ({"call": "init" or
/// "start", "time": unix seconds}) to "attribution.jsonl" in `folder`. The key and the id are
/// never written out: a fixed label says whether they were given.
class DesktopAttribution : public AttributionService {
 public:
  explicit DesktopAttribution(std::string folder);

  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;

  const std::string& FilePath() const { return path_; }
  static const char* FileName() { return "attribution.jsonl"; }

 private:
  std::string path_;
  bool initialized_ = false;
  bool started_ = false;
};

}  // namespace tw
