/*
 * Downloads the advertisement settings, parses them and hands them to subscribers. LoadConfig
 * starts a routine that polls one HTTP request per try and waits between tries until a text has
 * been accepted. ParseConfig lays the text over currentConfig, so settings that the text leaves
 * out keep their earlier values. Requests under way are held in requests_, through which disabling
 * or destroying the component cancels them. The subscriber list has its own mutex, which is not
 * held while subscribers run.
 */
#include "ads/AdsConfigProvider.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/net/Http.h"
#include "platform/services/ServiceSettings.h"
#include "platform/time/Time.h"

namespace Ads {

namespace {

// Also strips the \r that Lines leaves at the end of a line when the text uses \r\n, so
// "AdsTime\r" still matches its key. Text made only of blanks becomes empty.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

// Keeps empty lines: "a\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

bool IsAscii(const std::string& s) {
  // The bytes are read as unsigned char because a signed char holds values from 0x80 up as
  // negative numbers, which the comparison would miss.
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// The advertisement time is a number of seconds between two advertisements.
constexpr float kMaxAdsTime = 3600;

}  // namespace

// ---- Subscribers ---------------------------------------------------------------------

AdsConfigProvider::SubscriberId AdsConfigProvider::ConfigEvent::Subscribe(Subscriber s) {
  std::lock_guard lock(mutex_);
  list_.push_back({++lastId_, std::move(s)});
  return lastId_;
}

void AdsConfigProvider::ConfigEvent::Unsubscribe(SubscriberId id) {
  std::lock_guard lock(mutex_);
  for (auto it = list_.begin(); it != list_.end(); ++it)
    if (it->first == id) {
      list_.erase(it);
      return;
    }
}

bool AdsConfigProvider::ConfigEvent::Empty() const {
  std::lock_guard lock(mutex_);
  return list_.empty();
}

// Calls the subscribers from a copy, so that mutex_ is free while they run and a change to the
// list cannot disturb the loop. A subscriber removed after the copy was taken is still called this
// time.
void AdsConfigProvider::ConfigEvent::Deliver(const AdConfig& config) const {
  std::vector<std::pair<SubscriberId, Subscriber>> copy;
  {
    std::lock_guard lock(mutex_);
    copy = list_;
  }
  for (auto& [id, s] : copy)
    if (s) s(config);
}

// ---- Provider ------------------------------------------------------------------------

AdsConfigProvider::AdsConfigProvider() : configUrl(tw::ServiceSettings::Defaults().adConfigUrl) {}

// Leaves out requests_, so a copy starts with no downloads and cannot cancel those of its source.
// A new field that should be copied has to be added here by hand.
AdsConfigProvider::AdsConfigProvider(const AdsConfigProvider& o)
    : Component(o),
      configUrl(o.configUrl),
      OnConfigReceived(o.OnConfigReceived),
      currentConfig(o.currentConfig),
      platform(o.platform),
      requestTimeoutSeconds(o.requestTimeoutSeconds),
      maxBodyBytes(o.maxBodyBytes),
      retrySeconds(o.retrySeconds) {}

AdsConfigProvider::Platform AdsConfigProvider::RunningPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
  return Platform::IOS;
#else
  // No entry of the id table in ParseConfig has this platform, so the ids stay as they were in the
  // base settings.
  return Platform::Other;
#endif
}

void AdsConfigProvider::LoadConfig() { StartRoutine(ConfigDownloadRoutine()); }

// The routines end with the object; their requests must not answer into nothing.
void AdsConfigProvider::OnDisable() { CancelRequests(); }
void AdsConfigProvider::OnDestroy() { CancelRequests(); }

void AdsConfigProvider::CancelRequests() {
  for (auto& r : requests_)
    if (r) r->Cancel();
  requests_.clear();
}

tw::Routine AdsConfigProvider::ConfigDownloadRoutine() {
  bool received = false;
  bool fallbackSent = false;
  if (configUrl.empty()) {
    tw::Log::Info("Ad config: no address is set; not downloading");
    co_return;
  }
  for (;;) {
    if (!IsAscii(configUrl)) {
      tw::Log::Error("Ad config: the address is not ASCII text; not downloading");
      co_return;
    }
    tw::HttpOptions options;
    options.timeoutSeconds = requestTimeoutSeconds;
    options.maxBodyBytes = maxBodyBytes;
    std::shared_ptr<tw::HttpAsyncGet> request = tw::Http::GetAsync(configUrl, {}, options);
    requests_.push_back(request);
    while (!request->IsDone() && !request->IsCancelled()) co_await tw::NextFrame{};
    // If CancelRequests has already emptied the list, this removes nothing; the local shared
    // pointer keeps the request alive for the checks below.
    std::erase(requests_, request);
    if (request->IsCancelled()) co_return;

    const tw::HttpResponse& r = request->Response();
    if (r.IsSuccess()) {
      if (OnConfigReceived.Empty()) {
        received = true;  // nobody listens: nothing to parse
      } else {
        AdConfig parsed;
        std::string error;
        if (ParseConfig(r.body, currentConfig, platform, parsed, error)) {
          received = true;
          currentConfig = parsed;
          OnConfigReceived.Deliver(currentConfig);
        } else {
          tw::Log::Error("Ad config: the downloaded text was not used: " + error);
        }
      }
    } else if (r.IsHttpError()) {
      tw::Log::Warning("Ad config: the server answered " + tw::IntToText(r.status) + "; trying again in " +
                       tw::FloatToText(retrySeconds) + " s");
      // The first HTTP error hands out the settings held so far, so that subscribers need not wait
      // for a good answer. The flag limits this to once per routine, however many tries follow.
      if (!fallbackSent) {
        fallbackSent = true;
        OnConfigReceived.Deliver(currentConfig);
      }
    } else {
      tw::Log::Warning("Ad config: download failed (" + r.error + "); trying again in " +
                       tw::FloatToText(retrySeconds) + " s");
    }
    co_await tw::WaitForSeconds{retrySeconds};
    if (received) co_return;
  }
}

bool AdsConfigProvider::IsValidAdUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Expects a key on one line and its value on the next: "AdsTime", then "30", sets 30 seconds.
// Changes gather in a copy of `base`, and `out` is written only when the whole text has passed, so
// one bad value rejects everything. A key given twice takes its later value.
bool AdsConfigProvider::ParseConfig(const std::string& text, const AdConfig& base, Platform platform, AdConfig& out,
                                    std::string& error) {
  struct IdKey {
    const char* key;
    Platform platform;
    std::optional<std::string> AdConfig::*field;
  };
  static const IdKey kIds[] = {
      {"Banner", Platform::Android, &AdConfig::BannerId},
      {"Interstitial", Platform::Android, &AdConfig::InterstitialId},
      {"Rewarded Video", Platform::Android, &AdConfig::RewardedId},
      {"Banner (iOS)", Platform::IOS, &AdConfig::BannerId},
      {"Interstitial (iOS)", Platform::IOS, &AdConfig::InterstitialId},
      {"Rewarded Video (iOS)", Platform::IOS, &AdConfig::RewardedId},
  };
  AdConfig c = base;
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string key = Trim(lines[i]);
    const IdKey* id = nullptr;
    for (const IdKey& k : kIds)
      if (key == k.key) id = &k;
    // Unknown lines are skipped one at a time, so blank lines between pairs do no harm; a blank
    // line right after a key is taken as its value.
    if (key != "Ads enabled" && key != "AdsTime" && !id) continue;
    if (i + 1 >= lines.size()) {
      error = "the key \"" + key + "\" on the last line has no value";
      return false;
    }
    // Moving `i` on here keeps the value from being read as a key in the next turn.
    const std::string value = Trim(lines[++i]);
    if (key == "Ads enabled") {
      auto n = tw::ParseIntText(value);
      if (!n || *n < INT32_MIN || *n > INT32_MAX) {
        error = "\"Ads enabled\" is not a whole number";
        return false;
      }
      // Only 1 turns advertisements on; 0, 2 and -1 all turn them off without an error.
      c.AdsEnabled = *n == 1;
    } else if (key == "AdsTime") {
      auto t = tw::ParseFloatText(value);
      // NaN compares false with both limits and would pass the range tests, hence the separate
      // isfinite check.
      if (!t || !std::isfinite(*t) || *t < 0 || *t > kMaxAdsTime) {
        error = "\"AdsTime\" is not a number of seconds from 0 to " + tw::FloatToText(kMaxAdsTime);
        return false;
      }
      c.AdsTime = *t;
    } else if (id->platform == platform) {
      if (!IsValidAdUnitId(value)) {
        error = "\"" + key + "\" is not an ad unit id (16 lowercase hexadecimal digits)";
        return false;
      }
      c.*(id->field) = value;
    }
  }
  out = c;
  return true;
}

// Gives each ad unit id only as "set" or "none", which keeps the ids themselves out of the text.
std::string AdsConfigProvider::Describe(const AdConfig& config) {
  const auto id = [](const std::optional<std::string>& v) { return v ? "set" : "none"; };
  return std::string("AdsEnabled ") + (config.AdsEnabled ? "true" : "false") + ", AdsTime " +
         tw::FloatToText(config.AdsTime) + ", BannerId " + id(config.BannerId) + ", InterstitialId " +
         id(config.InterstitialId) + ", RewardedId " + id(config.RewardedId);
}

}  // namespace Ads
