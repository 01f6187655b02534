#include "ads/AdsDisplay.h"

#include "platform/scene/GameObject.h"

namespace Ads {

tw::Handle<AdsDisplay> AdsDisplay::instance;
int AdsDisplay::LvlRedo_Count = 0;
int AdsDisplay::DeleteSave = -1;
tw::EventParams AdsDisplay::EventParams;
std::string AdsDisplay::interPlace;
std::string AdsDisplay::rewPlace = "ad_on_replay";
AdsDisplay::Callback AdsDisplay::closedCallback_Interst;
AdsDisplay::Callback AdsDisplay::closedCallback_Vid;

void AdsDisplay::Awake() {
  AdsCountDown = AdsTimer;
  if (instance && instance.get() != this) {
    tw::Destroy(gameObject());  // the copy a reloaded first scene brings
    return;
  }
  instance = this;
  gameObject()->DontDestroyOnLoad();
}

bool AdsDisplay::InterstitialReady() { return false; }

bool AdsDisplay::RewardedAdReady() { return false; }

void AdsDisplay::ShowInterstitial(Callback onClosed, const std::string& placement) {
  interPlace = placement;
  if (instance) instance->AdsCountDown = instance->AdsTimer;
  closedCallback_Interst = onClosed;
  if (onClosed) onClosed();  // nothing is loaded: the requester goes on at once
}

void AdsDisplay::ShowRewarded(Callback onClosed) {
  closedCallback_Vid = onClosed;
  if (onClosed) onClosed();
}

void AdsDisplay::AdsOff() {
  if (instance) instance->gameObject()->SetActive(false);
}

}  // namespace Ads
