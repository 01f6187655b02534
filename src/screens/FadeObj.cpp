/*
 * Runs the fade as a routine that lowers the alpha once per frame and ends by destroying the
 * group. Without a renderer or a material the routine ends early and nothing is destroyed.
 */
#include "screens/FadeObj.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

void FadeObj::StartFade() { StartRoutine(FadeOutRoutine()); }

tw::Routine FadeObj::FadeOutRoutine() {
  auto* renderer = gameObject()->GetComponent<tw::MeshRenderer>();
  if (!renderer) co_return;
  // The renderer's own copy, so that others sharing the material keep their colour.
  tw::MaterialPtr m = renderer->material();
  if (!m) co_return;
  float remaining = fadeDuration;
  while (true) {
    remaining -= tw::Time::DeltaTime();
    tw::Color c = m->color();
    if (remaining > 0) {
      // With a fade of 1.25 s and 0.5 s remaining, the alpha is 0.4.
      c.a = remaining / fadeDuration;
      m->SetColor(c);
      co_await tw::NextFrame{};
      continue;
    }
    c.a = 0;
    m->SetColor(c);
    tw::Transform* parent = transform()->Parent();
    tw::Destroy(parent ? parent->gameObject() : gameObject());
    co_return;
  }
}
