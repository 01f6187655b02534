/*
 * Drives a label's alpha from 0 to 1 with a routine started on enable, which reads the label
 * through its handle again after each wait.
 */
#include "screens/FadeText.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

void FadeText::OnEnable() {
  text = gameObject()->GetComponent<tw::Text>();
  if (tw::Text* t = text.get()) t->SetAlpha(0);
  StartRoutine(FadeInRoutine());
}

tw::Routine FadeText::FadeInRoutine() {
  float t = 0;
  while (t < FadeTime) {
    t += tw::Time::DeltaTime();
    // The last step can overshoot FadeTime; the clamp holds it at 1.
    if (tw::Text* label = text.get()) label->SetAlpha(tw::Mathf::Clamp01(FadeTime > 0 ? t / FadeTime : 1.0f));
    co_await tw::NextFrame{};
  }
  if (tw::Text* label = text.get()) label->SetAlpha(1);
  co_await tw::NextFrame{};
}
