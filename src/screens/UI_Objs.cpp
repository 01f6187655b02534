#include "screens/UI_Objs.h"

#include "core/GameManager.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/math/NumberText.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace {
void Show(const tw::Handle<tw::GameObject>& panel, bool on) {
  if (tw::GameObject* g = panel.get()) g->SetActive(on);
}
}  // namespace

void UI_Objs::DeclareMethods(tw::MethodList& m) {
  m.Add("Intro_UI", &UI_Objs::Intro_UI, this);
  m.Add("Completed", &UI_Objs::Completed, this);
  m.Add("Completed2", &UI_Objs::Completed2, this);
  m.Add("AdOn", &UI_Objs::AdOn, this);
  m.Add("AdOn2", &UI_Objs::AdOn2, this);
  m.Add("Failed", &UI_Objs::Failed, this);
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

void UI_Objs::SetPanels(bool ribbon, bool full, bool complete, bool failed, bool ad, bool intro) {
  Show(BlackRibbon, ribbon);
  Show(BlackFull, full);
  Show(uComplete, complete);
  Show(uFailed, failed);
  Show(uAd, ad);
  Show(uIntro, intro);
  Show(uIntro_t1, intro);
}

void UI_Objs::Intro_UI() {
  tw::Log::Info("UI_Intro");
  if (tw::GameObject* intro = uIntro.get()) {
    tutorHint = "Tutor_c_start";
    for (const char* n : {"Tutor_c_start", "Tutor_c_start_t"})
      if (tw::Transform* t = intro->transform()->Find(n)) t->gameObject()->SetActive(true);
  }
  SetPanels(false, false, false, false, false, true);
  StartRoutine(IntroWaitRoutine());
}

tw::Routine UI_Objs::IntroWaitRoutine() {
  bool tapped = false;
  for (;;) {
    if (tw::Input::GetMouseButtonDown(0) || tw::Input::TouchCount() > 0) {
      if (!tutorHint.empty() && uIntro)
        if (tw::Transform* t = uIntro->transform()->Find(tutorHint)) t->gameObject()->SetActive(false);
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

void UI_Objs::Intro_Tut(int n) {
  tutorMode = n == 2 ? "cross" : "release";
  SelfOff();
}

void UI_Objs::Completed() { Completed2(); }

void UI_Objs::Completed2() {
  SetPanels(true, false, true, false, false, false);
  Invoke("NextLvl_Do", 1.5f);
}

void UI_Objs::NextLvl() { Invoke("NextLvl_Do", 0); }

void UI_Objs::NextLvl_Do() {
  if (GameManager* gm = GameManager::instance.get()) gm->NextLevel();
  SelfOff();
}

void UI_Objs::AdOn() { Invoke("AdOn2", 1.5f); }

void UI_Objs::AdOn2() { Failed(); }

void UI_Objs::Failed_inter() { Failed(); }

void UI_Objs::Failed() {
  SetPanels(true, false, false, true, false, false);
  StartRoutine(FailedWaitRoutine());
}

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

void UI_Objs::LvlReset() {
  if (GameManager* gm = GameManager::instance.get()) gm->LvlReset();
  SelfOff();
}

void UI_Objs::SelfOff() { tw::Destroy(gameObject()); }
