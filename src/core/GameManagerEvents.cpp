// Level analytics events: "level_start" and "level_finish", sent through MetricaSend.
#include <algorithm>
#include <cmath>

#include "ads/AdsDisplay.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/math/NumberText.h"
#include "platform/services/Services.h"

using tw::IntToText;

namespace {

// Number, name and count all come from the same value, so level 7 gives "7", "Level 7" and "7";
// the difficulty and random keys are constants.
void PutLevelKeys(tw::EventParams& map, int level) {
  const std::string n = IntToText(level);
  map.Set("level_number", n);
  map.Set("level_name", "Level " + n);
  map.Set("level_count", n);
  map.Set("level_diff", "normal");
  map.Set("level_random", "0");
}

}  // namespace

// Without an analytics service the event is dropped. Otherwise the buffer is sent before the new
// event is reported.
void GameManager::MetricaSend(const std::string& eventName, tw::EventParams& parameters) {
  tw::EventAnalytics* analytics = tw::Services::Analytics();
  if (!analytics) return;
  analytics->SendEventsBuffer();
  analytics->ReportEvent(eventName, parameters);
}

void GameManager::SendLevelStartEvent() {
  // Both events share this map, so a start event would otherwise still carry the time, progress
  // and result of an earlier finish.
  levelEventParams.Clear();
  PutLevelKeys(levelEventParams, Level);
  tw::Log::Info("level_start |LevelNumber " + IntToText(Level) + " |Times " +
                IntToText(Ads::AdsDisplay::LvlRedo_Count));
  MetricaSend("level_start", levelEventParams);
}

void GameManager::SendLevelFinishEvent(bool win) {
  float ratio = finDist != 0 ? PlayerZ() / finDist : 0.0f;
  // std::clamp passes NaN through, so it has to be caught before the clamp.
  if (!std::isfinite(ratio)) ratio = 0;
  const float p = std::clamp(ratio, 0.0f, 1.0f) * 100.0f;
  levelEventParams.Clear();
  PutLevelKeys(levelEventParams, Level);
  levelEventParams.Set("time", IntToText(Ads::AdsDisplay::LvlRedo_Count));
  // A win reports 100 wherever the player stands, while the log line below prints the measured
  // share: z 190 of 200 logs 95.
  levelEventParams.Set("progress", win ? "100" : tw::FloatToText(p));
  levelEventParams.Set("result", win ? "win" : "lose");
  tw::Log::Info(std::string(win ? "level_finish win" : "level_finish over") + " |LevelNumber " + IntToText(Level) +
                " |Times " + IntToText(Ads::AdsDisplay::LvlRedo_Count) + " |Progress " + tw::FloatToText(p));
  MetricaSend("level_finish", levelEventParams);
}
