/*
 * Looks up the main camera anew on each update, so a change of camera is followed.
 */
#include "screens/LookAt_Cam.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

void LookAt_Cam::Update() {
  tw::Camera* cam = tw::Camera::Main();
  if (!cam) return;
  transform()->LookAt(cam->transform()->Position(), tw::Vector3::up());
}
