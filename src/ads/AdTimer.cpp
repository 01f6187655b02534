/*
 * Runs the continue offer's countdown as a routine started afresh by OnEnable, which looks at the
 * game state each frame and keeps the time left in a local variable.
 */
#include "ads/AdTimer.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "screens/UI_Objs.h"

void AdTimer::OnEnable() {
  if (tw::GameObject* skip = SkipBtn.get()) skip->SetActive(false);
  TimerImg = gameObject()->GetComponent<tw::Image>();
  SetFill(1);
  StartRoutine(CountdownRoutine());
}

void AdTimer::SetFill(float amount) {
  if (tw::Image* img = TimerImg.get()) img->fillAmount = amount;
}

tw::Routine AdTimer::CountdownRoutine() {
  float remaining = AdShow_Timer;
  bool skipShown = false;
  for (;;) {
    if (remaining <= -1) co_return;
    GameManager* gm = GameManager::instance.get();
    if (remaining > 0 && gm && gm->GameOver >= 1) {
      remaining -= tw::Time::DeltaTime();
      SetFill(std::clamp(remaining / AdShow_Timer, 0.0f, 1.0f));
      // With the defaults of 5 and 2 the control appears once less than 3 seconds remain.
      if (!skipShown && AdShow_Timer - remaining > Skip_Timer) {
        skipShown = true;
        if (tw::GameObject* skip = SkipBtn.get()) skip->SetActive(true);
      }
    } else {
      SetFill(0);
      // Lets the check at the top of the loop end the routine next frame, before Failed_inter
      // could be called again.
      remaining = -2;
      tw::GameObject* screenObj = gm ? gm->UI_canvas.get() : nullptr;
      if (UI_Objs* screen = screenObj ? screenObj->GetComponent<UI_Objs>() : nullptr) screen->Failed_inter();
    }
    co_await tw::NextFrame{};
  }
}
