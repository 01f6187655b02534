#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace tw {
class Text;
}

/// The controller of one screen of a run: the intro hint, the tutorial hint (game time frozen
/// until the player acts), the complete screen (after an interstitial when one is loaded), the
/// continue offer (through a rewarded advertisement) and the failed screen. The run controller
/// makes a fresh copy of its screen template for every screen and calls one entry operation on
/// it; the screen then drives itself, hands control back to the run controller and destroys
/// itself.
///
/// Handing control back (reset, continue, next level) happens once: the screen stops its
/// routines and cancels its scheduled calls first, so nothing it started can act again in the
/// frames before its destruction takes effect.
class UI_Objs final : public tw::Component {
  TW_COMPONENT(UI_Objs)

 public:
  tw::Handle<tw::GameObject> BlackRibbon;
  tw::Handle<tw::GameObject> BlackFull;
  tw::Handle<tw::GameObject> uComplete;
  tw::Handle<tw::GameObject> uFailed;
  /// The continue offer; its countdown sits on it, so showing it starts the countdown.
  tw::Handle<tw::GameObject> uAd;
  tw::Handle<tw::GameObject> uIntro;
  tw::Handle<tw::GameObject> uIntro_t1;
  std::vector<tw::Handle<tw::Text>> lvlTexts;
  /// Child of `uIntro` that a tap hides.
  std::string tutorHint;
  /// What ends the tutorial hint: "cross" (a press) or "release" (a release).
  std::string tutorMode;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DeclareMethods(tw::MethodList& m) override;

  // Entry operations of the run controller and the countdown.
  void Intro_UI();
  void Intro_Tut(int n);
  void Completed();
  void AdOn();
  void Failed_inter();

  // Operations of the template's controls.
  void VidShow();
  void AdExpire();
  void NextLvl();
  void LvlReset();
  void AdShow2();
  void Failed2();
  void SelfOff();

  // Steps reached from this screen only.
  void AdOn2();
  void AdShow();
  void Failed();
  void Completed2();
  void AdShow_Comp();
  void AdContinue2();
  void AdContinue();
  void NextLvl_Do();

  void SetPanels(bool ribbon, bool full, bool complete, bool failed, bool ad, bool intro);

  /// True once this screen has handed control back (or is going): it then ignores every call.
  bool HandedBack() const { return handedBack_; }

 private:
  tw::Routine IntroWaitRoutine();
  tw::Routine TutorialWaitRoutine();
  tw::Routine FailedWaitRoutine();
  tw::Routine NextLevelRoutine();
  /// Stops this screen's routines and scheduled calls and marks it as done.
  void HandBack();
  /// Time scale back to 1 when this screen froze it.
  void Unfreeze();

  bool handedBack_ = false;
  bool frozeTime_ = false;
  bool failedShown_ = false;
  bool failedRequested_ = false;
  bool nextRequested_ = false;
  bool continueRequested_ = false;
};
