/*
 * Builds the layers, states, transitions and parameters that animators play from. States and
 * transitions are linked by name, and FindState turns a name into an index within its layer.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/base/Log.h"

namespace tw {

AnimatorController::AnimatorController(std::string controllerName) : name(std::move(controllerName)) {
  // Layer 0 exists from the start, which the fallbacks to layer 0 below rely on.
  layers_.push_back({"Base Layer", 1, {}, "", {}});
}

std::shared_ptr<AnimatorController> AnimatorController::Make(std::string controllerName) {
  return std::make_shared<AnimatorController>(std::move(controllerName));
}

// The reference holds until the next AddLayer, which may move the list.
AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
  layers_.push_back({std::move(layerName), defaultWeight, {}, "", {}});
  return layers_.back();
}

// The returned reference is for filling in the state at once; adding another state to the same
// layer may invalidate it.
AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, int layer) {
  if (layer < 0 || layer >= LayerCount()) {
    Log::Error("Animator controller " + name + ": no layer " + std::to_string(layer) + " for state " + stateName +
               "; added to the base layer");
    layer = 0;
  }
  AnimatorState s;
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  layers_[static_cast<size_t>(layer)].states.push_back(std::move(s));
  return layers_[static_cast<size_t>(layer)].states.back();
}

// A known name is redefined in place, so names stay unique here and the parameter keeps its index.
AnimatorParameter& AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type,
                                                    float defaultValue) {
  for (auto& p : parameters_)
    if (p.name == paramName) {
      p.type = type;
      p.defaultValue = defaultValue;
      return p;
    }
  parameters_.push_back({std::move(paramName), type, defaultValue});
  return parameters_.back();
}

// `to` isn't checked here, so states may be added after the transitions that lead to them.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, int layer) {
  if (layer < 0 || layer >= LayerCount()) layer = 0;
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  layers_[static_cast<size_t>(layer)].transitions.push_back(std::move(t));
  return layers_[static_cast<size_t>(layer)].transitions.back();
}

// Gives the first match, or -1 for an unknown name or layer.
int AnimatorController::FindState(int layer, std::string_view stateName) const {
  if (layer < 0 || layer >= LayerCount()) return -1;
  const auto& states = layers_[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace tw
