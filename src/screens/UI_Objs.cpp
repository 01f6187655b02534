/*
 * Runs one screen from its entry call to its destruction. An entry call shows a set of panels or
 * an advertisement, and routines, delayed calls and ad callbacks then lead to the next step. A won
 * run ends in NextLvl_Do; a lost one goes through the continue offer or straight to Failed, and
 * ends in AdContinue or LvlReset. These three exits call HandBack, then the game manager, then
 * SelfOff, and the request flags make repeated calls do nothing.
 */
#include "screens/UI_Objs.h"

#include "ads/AdsDisplay.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/math/NumberText.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

using Ads::AdsDisplay;

namespace {

// An empty handle is skipped, so a template may leave a panel unset.
void Show(const tw::Handle<tw::GameObject>& panel, bool on) {
  if (tw::GameObject* g = panel.get()) g->SetActive(on);
}

void ShowChild(const tw::Handle<tw::GameObject>& parent, const std::string& name, bool on) {
  tw::GameObject* g = parent.get();
  if (!g || name.empty()) return;
  if (tw::Transform* t = g->transform()->Find(name)) t->gameObject()->SetActive(on);
}

void ShowChildAt(const tw::Handle<tw::GameObject>& parent, int index, bool on) {
  tw::GameObject* g = parent.get();
  if (!g || index < 0 || index >= g->transform()->ChildCount()) return;
  g->transform()->GetChild(index)->gameObject()->SetActive(on);
}

/// A close callback for the ad manager that reaches this screen only while it is still there
/// and has not handed control back.
template <class F>
AdsDisplay::Callback OnScreen(UI_Objs* screen, F step) {
  // The callback holds a handle rather than the raw pointer, because the advertisement may close
  // after the screen is destroyed.
  return [h = tw::Handle<UI_Objs>(screen), step] {
    UI_Objs* s = h.get();
    if (s && !s->HandedBack()) step(*s);
  };
}

}  // namespace

// Invoke finds its target by these names, so a method scheduled by Invoke must be listed here
// under the same string.
void UI_Objs::DeclareMethods(tw::MethodList& m) {
  m.Add("Intro_UI", &UI_Objs::Intro_UI, this);
  m.Add("Completed", &UI_Objs::Completed, this);
  m.Add("Completed2", &UI_Objs::Completed2, this);
  m.Add("AdOn", &UI_Objs::AdOn, this);
  m.Add("AdOn2", &UI_Objs::AdOn2, this);
  m.Add("AdShow", &UI_Objs::AdShow, this);
  m.Add("AdShow2", &UI_Objs::AdShow2, this);
  m.Add("AdShow_Comp", &UI_Objs::AdShow_Comp, this);
  m.Add("AdExpire", &UI_Objs::AdExpire, this);
  m.Add("AdContinue", &UI_Objs::AdContinue, this);
  m.Add("AdContinue2", &UI_Objs::AdContinue2, this);
  m.Add("VidShow", &UI_Objs::VidShow, this);
  m.Add("Failed", &UI_Objs::Failed, this);
  m.Add("Failed2", &UI_Objs::Failed2, this);
  m.Add("Failed_inter", &UI_Objs::Failed_inter, this);
  m.Add("NextLvl", &UI_Objs::NextLvl, this);
  m.Add("NextLvl_Do", &UI_Objs::NextLvl_Do, this);
  m.Add("LvlReset", &UI_Objs::LvlReset, this);
  m.Add("SelfOff", &UI_Objs::SelfOff, this);
}

void UI_Objs::OnEnable() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  for (const auto& label : lvlTexts)
    if (tw::Text* t = label.get()) t->text = "Level " + tw::IntToText(gm->Level);
}

// A frozen game must not outlive the screen that froze it, however the screen goes.
void UI_Objs::OnDisable() { Unfreeze(); }
void UI_Objs::OnDestroy() { Unfreeze(); }

void UI_Objs::Unfreeze() {
  // Only a freeze made by this screen is undone, and only once, so a later OnDisable or OnDestroy
  // leaves a time scale set elsewhere alone.
  if (!frozeTime_) return;
  frozeTime_ = false;
  tw::Time::SetTimeScale(1);
}

void UI_Objs::HandBack() {
  handedBack_ = true;
  StopAllRoutines();
  CancelInvoke();
}

// Sets all seven objects on each call, so the caller need not know what was shown before.
// uIntro_t1 follows `intro`.
void UI_Objs::SetPanels(bool ribbon, bool full, bool complete, bool failed, bool ad, bool intro) {
  Show(BlackRibbon, ribbon);
  Show(BlackFull, full);
  Show(uComplete, complete);
  Show(uFailed, failed);
  Show(uAd, ad);
  Show(uIntro, intro);
  Show(uIntro_t1, intro);
}

// ---- Intro and tutorial hints --------------------------------------------------------

void UI_Objs::Intro_UI() {
  tw::Log::Info("UI_Intro");
  if (uIntro) {
    // IntroWaitRoutine hides the child named here on the first tap.
    tutorHint = "Tutor_c_start";
    ShowChild(uIntro, "Tutor_c_start", true);
    ShowChild(uIntro, "Tutor_c_start_t", true);
  }
  SetPanels(false, false, false, false, false, true);
  StartRoutine(IntroWaitRoutine());
}

tw::Routine UI_Objs::IntroWaitRoutine() {
  // The tap is remembered because IntroAnim may rise above 0 some frames later; the screen closes
  // once both have happened.
  bool tapped = false;
  for (;;) {
    if (tw::Input::GetMouseButtonDown(0) || tw::Input::TouchCount() > 0) {
      ShowChild(uIntro, tutorHint, false);
      tapped = true;
    }
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->IntroAnim > 0 && tapped) {
      SelfOff();
      co_return;
    }
    co_await tw::NextFrame{};
  }
}

// `n` picks both the mode and the child: 2 means "cross", child 2 and "Tutor_c"; another value
// means "release", child `n` and "Tutor_r". If uIntro has too few children, the hint stays as it
// was but the wait still runs.
void UI_Objs::Intro_Tut(int n) {
  tutorMode = n == 2 ? "cross" : "release";
  if (tw::GameObject* intro = uIntro.get(); intro && intro->transform()->ChildCount() > n) {
    tutorHint = n == 2 ? "Tutor_c" : "Tutor_r";
    ShowChildAt(uIntro, 0, false);
    ShowChildAt(uIntro, n, true);
    ShowChild(uIntro, tutorHint, true);
  }
  SetPanels(false, false, false, false, false, true);
  // Must follow SetPanels, which has just switched this object on along with uIntro.
  Show(uIntro_t1, false);
  StartRoutine(TutorialWaitRoutine());
}

tw::Routine UI_Objs::TutorialWaitRoutine() {
  // The run stands still while the hint shows: no fixed steps, scheduled calls or game-time
  // waits until the player does what it asks.
  tw::Time::SetTimeScale(0);
  frozeTime_ = true;
  // The loop polls input frame by frame, since a delayed call would not come while game time
  // stands still.
  for (;;) {
    const bool acted = tutorMode == "cross" ? tw::Input::GetMouseButtonDown(0) : tw::Input::GetMouseButtonUp(0);
    if (acted) {
      Unfreeze();
      SelfOff();
      co_return;
    }
    co_await tw::NextFrame{};
  }
}

// ---- Won run -------------------------------------------------------------------------

void UI_Objs::Completed() {
  if (AdsDisplay::InterstitialReady()) {
    tw::Log::Info("Interstitial completed");
    AdsDisplay::ShowInterstitial(OnScreen(this, [](UI_Objs& s) { s.AdShow_Comp(); }), "Completed");
  } else {
    Completed2();
  }
}

// Reached when the interstitial closes; without an interstitial, Completed goes to Completed2
// directly.
void UI_Objs::AdShow_Comp() { Invoke("Completed2", 0.1f); }

void UI_Objs::Completed2() { SetPanels(true, false, true, false, false, false); }

void UI_Objs::NextLvl() {
  if (handedBack_ || nextRequested_) return;
  // Set before the routine starts, so a second press during the wait for lifted fingers starts no
  // second one.
  nextRequested_ = true;
  StartRoutine(NextLevelRoutine());
}

tw::Routine UI_Objs::NextLevelRoutine() {
  // The finger that pressed NEXT, or any other, must be lifted first: a touch carried into the
  // next level would skip its intro.
  while (tw::Input::TouchCount() > 0) co_await tw::NextFrame{};
  Invoke("NextLvl_Do", 0);
  co_await tw::NextFrame{};
}

// HandBack comes before the manager's call, so nothing this screen scheduled can act on the new
// level. SelfOff runs even when there is no manager.
void UI_Objs::NextLvl_Do() {
  if (handedBack_) return;
  HandBack();
  if (GameManager* gm = GameManager::instance.get()) gm->NextLevel();
  SelfOff();
}

// ---- Lost run ------------------------------------------------------------------------

void UI_Objs::AdOn() { Invoke("AdOn2", 1.5f); }

// The offer is made only while rewardCount is below 1, and a missing ad manager counts as 0. At 1
// or more the failed screen follows directly.
void UI_Objs::AdOn2() {
  AdsDisplay* ads = AdsDisplay::instance.get();
  const float rewards = ads ? ads->rewardCount : 0.0f;
  if (rewards < 1)
    AdShow();
  else
    Failed();
}

void UI_Objs::AdShow2() { Invoke("AdShow", 0.1f); }

// Readiness is checked at the moment of the offer; with no rewarded advertisement loaded the run
// goes to Failed instead.
void UI_Objs::AdShow() {
  if (handedBack_) return;
  if (AdsDisplay::RewardedAdReady())
    SetPanels(false, true, false, false, true, false);
  else
    Failed();
}

void UI_Objs::VidShow() {
  if (handedBack_ || continueRequested_) return;
  // From here on Failed_inter returns early, so a countdown running out or a skip cannot turn the
  // continue into a loss.
  continueRequested_ = true;
  AdsDisplay::Callback onClosed = OnScreen(this, [](UI_Objs& s) { s.AdContinue2(); });
  AdsDisplay::closedCallback_Vid = onClosed;
  AdsDisplay::ShowRewarded(onClosed);
  SetPanels(false, false, false, false, false, false);  // also stops the countdown
}

void UI_Objs::AdContinue2() {
  // The reward and the close of one advertisement both come here: the later replaces the
  // pending continue, so the run continues once.
  StopAllRoutines();
  CancelInvoke();
  // Must come after CancelInvoke, which would otherwise cancel this call too.
  Invoke("AdContinue", 0.01f);
}

void UI_Objs::AdContinue() {
  if (handedBack_) return;
  HandBack();
  if (GameManager* gm = GameManager::instance.get()) gm->LvlContinue();
  SelfOff();
}

void UI_Objs::AdExpire() { Failed_inter(); }

void UI_Objs::Failed_inter() {
  // The countdown's time-out and the skip control may both ask; the offer ends once.
  if (handedBack_ || failedRequested_ || continueRequested_) return;
  // Kept apart from failedShown_: this flag ends the offer, the other marks the failed panel as
  // shown. With one flag for both, the call to Failed below would return at once.
  failedRequested_ = true;
  SetPanels(false, false, false, false, false, false);
  if (AdsDisplay::InterstitialReady()) {
    tw::Log::Info("Interstitial failed");
    AdsDisplay::ShowInterstitial(OnScreen(this, [](UI_Objs& s) { s.Failed(); }), "Gameover");
  } else {
    Failed();
  }
}

void UI_Objs::Failed2() { Invoke("Failed", 0.1f); }

// Several paths lead here, among them AdOn2, AdShow and the interstitial's callback; failedShown_
// keeps a second call from starting a second wait for the reset.
void UI_Objs::Failed() {
  if (handedBack_ || failedShown_) return;
  failedShown_ = true;
  SetPanels(true, false, false, true, false, false);
  StartRoutine(FailedWaitRoutine());
}

// Counts FailedEnd_Duration down while GameOver stays above 0, then resets. If the manager is gone
// or GameOver falls to 0, the reset comes without further waiting. With 2 s and frames of 0.5 s,
// the routine waits four frames and resets on the fifth check.
tw::Routine UI_Objs::FailedWaitRoutine() {
  GameManager* gm = GameManager::instance.get();
  float wait = gm ? gm->FailedEnd_Duration : 0.0f;
  for (;;) {
    gm = GameManager::instance.get();
    if (wait > 0 && gm && gm->GameOver > 0) {
      wait -= tw::Time::DeltaTime();
      co_await tw::NextFrame{};
      continue;
    }
    LvlReset();
    co_return;
  }
}

// A control and FailedWaitRoutine can both ask for the reset; the first one wins, as HandBack
// stops the routine and sets the flag that turns a later call away.
void UI_Objs::LvlReset() {
  if (handedBack_) return;
  HandBack();
  if (GameManager* gm = GameManager::instance.get()) gm->LvlReset();
  SelfOff();
}

void UI_Objs::SelfOff() {
  // Set here as well because the intro and tutorial routines come without HandBack; ad callbacks
  // arriving before the destruction takes effect are then ignored.
  handedBack_ = true;
  tw::Destroy(gameObject());
}
