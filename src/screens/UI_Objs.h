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

/// The controller of one screen of a run (intro hint, tutorial hint, complete, continue offer,
/// failed). The run controller makes a fresh copy of its screen template for every screen and
/// calls one entry operation on it; the screen then hands control back and destroys itself.
///
/// Still in its least form: the intro hint closes at a tap once the intro has begun, a
/// tutorial hint closes at once without freezing time, a won run shows the complete panel and
/// goes on to the next level by itself after a moment, a lost run shows the failed panel after
/// 1.5 s and restarts the level after `FailedEnd_Duration`. No advertisement is involved yet.
class UI_Objs final : public tw::Component {
  TW_COMPONENT(UI_Objs)

 public:
  tw::Handle<tw::GameObject> BlackRibbon;
  tw::Handle<tw::GameObject> BlackFull;
  tw::Handle<tw::GameObject> uComplete;
  tw::Handle<tw::GameObject> uFailed;
  tw::Handle<tw::GameObject> uAd;
  tw::Handle<tw::GameObject> uIntro;
  tw::Handle<tw::GameObject> uIntro_t1;
  std::vector<tw::Handle<tw::Text>> lvlTexts;
  std::string tutorHint;
  std::string tutorMode;

  void OnEnable() override;
  void DeclareMethods(tw::MethodList& m) override;

  void Intro_UI();
  void Intro_Tut(int n);
  void Completed();
  void AdOn();
  void Failed_inter();

  void Completed2();
  void AdOn2();
  void Failed();
  void NextLvl();
  void NextLvl_Do();
  void LvlReset();
  void SelfOff();

  void SetPanels(bool ribbon, bool full, bool complete, bool failed, bool ad, bool intro);

 private:
  tw::Routine IntroWaitRoutine();
  tw::Routine FailedWaitRoutine();
};
