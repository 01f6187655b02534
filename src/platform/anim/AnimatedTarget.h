#pragma once
#include <string>

#include "platform/anim/AnimationClip.h"

namespace tw {

class Transform;

/// Reading and writing the non-transform properties a clip can drive on an object: the UI
/// graphic's colour (else the renderer material's main colour), the canvas group's alpha and
/// named material floats. False when the object has nothing to drive.
namespace AnimatedTarget {
bool Read(Transform* target, AnimatedProperty property, const std::string& floatName, float& value);
bool Write(Transform* target, AnimatedProperty property, const std::string& floatName, float value);
}  // namespace AnimatedTarget

}  // namespace tw
