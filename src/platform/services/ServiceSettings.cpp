#include "platform/services/ServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Log.h"
#include "platform/base/TextFile.h"
#include "platform/math/NumberText.h"

namespace tw {

namespace {

struct TextEntry {
  const char* key;
  const char* env;
  std::string ServiceSettings::*field;
  bool emptySwitchesOff = false;  ///< an address set empty switches its request off
};

const TextEntry kTexts[] = {
    {"adSdkKey", "TW_AD_SDK_KEY", &ServiceSettings::adSdkKey},
    {"attributionDevKey", "TW_ATTRIBUTION_DEV_KEY", &ServiceSettings::attributionDevKey},
    {"attributionAppId", "TW_ATTRIBUTION_APP_ID", &ServiceSettings::attributionAppId},
    {"bannerAdUnit", "TW_BANNER_AD_UNIT", &ServiceSettings::bannerAdUnit},
    {"interstitialAdUnit", "TW_INTERSTITIAL_AD_UNIT", &ServiceSettings::interstitialAdUnit},
    {"rewardedAdUnit", "TW_REWARDED_AD_UNIT", &ServiceSettings::rewardedAdUnit},
    {"adConfigUrl", "TW_AD_CONFIG_URL", &ServiceSettings::adConfigUrl, true},
    {"connectionProbeUrl", "TW_CONNECTION_PROBE_URL", &ServiceSettings::connectionProbeUrl, true},
};

struct SecondsEntry {
  const char* key;
  const char* env;
  double DesktopAdSettings::*field;
};

const SecondsEntry kSeconds[] = {
    {"initDelaySeconds", "TW_ADS_INIT_DELAY", &DesktopAdSettings::initDelaySeconds},
    {"loadDelaySeconds", "TW_ADS_LOAD_DELAY", &DesktopAdSettings::loadDelaySeconds},
    {"interstitialSeconds", "TW_ADS_INTERSTITIAL_SECONDS", &DesktopAdSettings::interstitialSeconds},
    {"rewardedSeconds", "TW_ADS_REWARDED_SECONDS", &DesktopAdSettings::rewardedSeconds},
};

struct FlagEntry {
  const char* key;
  const char* env;
  bool DesktopAdSettings::*field;
};

const FlagEntry kFlags[] = {
    {"failLoads", "TW_ADS_FAIL_LOADS", &DesktopAdSettings::failLoads},
    {"failDisplays", "TW_ADS_FAIL_DISPLAYS", &DesktopAdSettings::failDisplays},
};

void Warn(const std::string& where, const std::string& what) {
  Log::Warning("Service settings: " + where + " " + what + "; ignored");
}

/// Control characters of a key shown in the log as \xNN, so that a key cannot start a line of
/// its own or move the cursor of a terminal reading the log.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

/// An unknown key, quoted, as the log names it: only its start when it is long, since it may be
/// huge or a key or id pasted in the wrong place. The cut keeps whole UTF-8 characters.
std::string QuotedUnknownKey(const std::string& prefix, const std::string& key) {
  constexpr size_t kShown = 12;
  if (key.size() <= kShown) return "\"" + prefix + Printable(key) + "\"";
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + prefix + Printable(key.substr(0, cut)) + "...\" (" + std::to_string(key.size()) + " bytes)";
}

// Settings files are small; anything larger is no settings file.
constexpr size_t kMaxSettingsBytes = 1 << 20;

/// A time setting: NaN and negative values are refused, and huge ones (infinity too) are
/// clamped, so that every countdown stays a sane whole number of seconds.
void SetSeconds(double& field, double v, const std::string& where) {
  if (!(v >= 0)) {
    Warn(where, "is not a number of seconds");
  } else if (v > DesktopAdSettings::kMaxSeconds) {
    Log::Warning("Service settings: " + where + " is more than " + FloatToText(DesktopAdSettings::kMaxSeconds) +
                 " seconds; using " + FloatToText(DesktopAdSettings::kMaxSeconds));
    field = DesktopAdSettings::kMaxSeconds;
  } else {
    field = v;
  }
}

void ReadDesktopAds(const nlohmann::ordered_json& node, DesktopAdSettings& out, const std::string& where) {
  if (!node.is_object()) {
    Warn(where + " \"desktopAds\"", "is not an object");
    return;
  }
  for (const auto& [key, value] : node.items()) {
    bool known = false;
    for (const SecondsEntry& e : kSeconds)
      if (key == e.key) {
        known = true;
        if (value.is_number())
          SetSeconds(out.*e.field, value.get<double>(), where + " \"desktopAds." + key + "\"");
        else
          Warn(where + " \"desktopAds." + key + "\"", "is not a number of seconds");
      }
    for (const FlagEntry& e : kFlags)
      if (key == e.key) {
        known = true;
        if (value.is_boolean())
          out.*e.field = value.get<bool>();
        else
          Warn(where + " \"desktopAds." + key + "\"", "is not true or false");
      }
    if (!known) Warn(where + " " + QuotedUnknownKey("desktopAds.", key), "is not a known entry");
  }
}

void ReadFile(const std::string& path, ServiceSettings& out) {
  TextFileError error = TextFileError::None;
  std::string why;
  const std::optional<std::string> text = ReadTextFile(path, kMaxSettingsBytes, &error, &why);
  if (!text) {
    if (error != TextFileError::Missing) Log::Warning("Service settings: " + why + "; using the defaults");
    return;
  }
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's message quotes the text it stopped at, which may be a key: give the place only.
    Log::Warning("Service settings: " + path + " is not valid JSON (at byte " + std::to_string(e.byte) +
                 "); using the defaults");
    return;
  } catch (const nlohmann::json::exception&) {
    // A number beyond what a double holds (1e400) ends the parse without a place.
    Log::Warning("Service settings: " + path + " holds a number out of range; using the defaults");
    return;
  }
  if (!doc.is_object()) {
    Log::Warning("Service settings: " + path + " does not hold an object; using the defaults");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const TextEntry& e : kTexts)
      if (key == e.key) {
        known = true;
        if (value.is_string())
          out.*e.field = value.get<std::string>();
        else
          Warn(path + " \"" + key + "\"", "is not a text");
      }
    if (key == "desktopAds") {
      known = true;
      ReadDesktopAds(value, out.desktopAds, path);
    }
    if (!known) Warn(path + " " + QuotedUnknownKey("", key), "is not a known entry");
  }
}

void ReadEnvironment(ServiceSettings& out) {
  for (const TextEntry& e : kTexts)
    if (const char* v = std::getenv(e.env); v && (*v || e.emptySwitchesOff)) out.*e.field = v;
  for (const SecondsEntry& e : kSeconds)
    if (const char* v = std::getenv(e.env); v && *v) {
      if (auto seconds = ParseDoubleText(v))
        SetSeconds(out.desktopAds.*e.field, *seconds, e.env);
      else
        Warn(e.env, "is not a number of seconds");
    }
  for (const FlagEntry& e : kFlags)
    if (const char* v = std::getenv(e.env); v && *v) {
      std::string s = v;
      if (s == "1" || s == "true")
        out.desktopAds.*e.field = true;
      else if (s == "0" || s == "false")
        out.desktopAds.*e.field = false;
      else
        Warn(e.env, "is not 1, 0, true or false");
    }
}

}  // namespace

ServiceSettings ServiceSettings::Defaults() {
  ServiceSettings s;
  // Placeholders of the forms the real services use; no real service accepts them.
  s.adSdkKey = "desktop_placeholder_sdk_key-" + std::string(58, '0');
  s.attributionDevKey = "DesktopPlaceholderKey0";
  s.attributionAppId = "";
  s.bannerAdUnit = "0000000000000001";
  s.interstitialAdUnit = "0000000000000002";
  s.rewardedAdUnit = "0000000000000003";
  // No configuration server is built in: the download stays off until an address is set.
  s.adConfigUrl = "";
  s.connectionProbeUrl = "https://connectivitycheck.gstatic.com/generate_204";
  return s;
}

ServiceSettings ServiceSettings::Load(const std::string& folder) {
  ServiceSettings s = Defaults();
  ReadFile((std::filesystem::path(folder) / FileName()).string(), s);
  ReadEnvironment(s);
  return s;
}

}  // namespace tw
