#include "carving/RuntimeCircleClipper.h"

#include <cmath>

#include "platform/scene/Transform.h"

tw::Handle<RuntimeCircleClipper> RuntimeCircleClipper::instance;

void RuntimeCircleClipper::Awake() {
  instance = this;
  if (defaultDiameter < 1) defaultDiameter = diameter;
}

void RuntimeCircleClipper::DigObjs(const std::vector<tw::GameObject*>& objects) {
  diameter = objs_diameter;
  for (tw::GameObject* obj : objects) {
    if (!obj) continue;
    tw::Vector3 p = obj->transform()->Position();
    currentPoint = {p.x + Offset.x, p.z + Offset.y};
  }
  diameter = defaultDiameter;
}

ClipBounds RuntimeCircleClipper::GetBounds() {
  const float r = radius();
  return {{currentPoint.x - r, currentPoint.y - r}, {currentPoint.x + r, currentPoint.y + r}};
}

bool RuntimeCircleClipper::CheckBlockOverlapping(tw::Vector2 c, float s) {
  return (std::fabs(currentPoint.x - c.x) - diameter * 0.5f - s * 0.5f) < 0 &&
         (std::fabs(currentPoint.y - c.y) - diameter * 0.5f - s * 0.5f) < 0;
}
