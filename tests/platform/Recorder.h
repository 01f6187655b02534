#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tw::test {

/// The callbacks seen, in order, as "label.Callback" lines.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Takes the events seen so far, leaving the list empty.
inline std::vector<std::string> TakeEvents() {
  std::vector<std::string> out;
  out.swap(Events());
  return out;
}

/// Writes every callback it gets to Events(); the frame callbacks only when asked to.
class Recorder : public Component {
  TW_COMPONENT(Recorder)

 public:
  explicit Recorder(std::string l = "r", bool frames = false) : label(std::move(l)), recordFrames(frames) {}
  std::string label;
  bool recordFrames;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* what) { Events().push_back(label + "." + what); }
};

}  // namespace tw::test
