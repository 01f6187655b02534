/*
 * Deactivates the first child, if there is one, then destroys the object.
 */
#include "screens/Destroy_Timer.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void Destroy_Timer::DestroyNow() {
  if (transform()->ChildCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  tw::Destroy(gameObject());
}
