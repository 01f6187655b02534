#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"

namespace tw::test {

/// Writes down every notification of a network as "<frame> <kind> <event> <unit> <placement>".
class AdListener {
 public:
  explicit AdListener(AdNetwork& ads) {
    ads.initialized.Subscribe([this] { Add("Initialized"); });
    Listen(ads.interstitial, "Interstitial");
    Listen(ads.rewarded, "Rewarded");
  }
  std::vector<std::string> lines;
  /// The lines without their frame numbers.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(l.substr(l.find(' ') + 1));
    return out;
  }

 private:
  void Add(const std::string& text) { lines.push_back(std::to_string(Time::FrameCount()) + " " + text); }
  static std::string Of(const char* kind, const char* event, const AdInfo& info) {
    std::string s = std::string(kind) + " " + event + " " + info.adUnitId;
    if (!info.placement.empty()) s += " " + info.placement;
    return s;
  }
  void Listen(FullScreenAdEvents& ev, const char* kind) {
    ev.loaded.Subscribe([=, this](const AdInfo& i) { Add(Of(kind, "Loaded", i)); });
    ev.loadFailed.Subscribe([=, this](const AdInfo& i, const AdError&) { Add(Of(kind, "LoadFailed", i)); });
    ev.displayed.Subscribe([=, this](const AdInfo& i) { Add(Of(kind, "Displayed", i)); });
    ev.displayFailed.Subscribe([=, this](const AdInfo& i, const AdError&) { Add(Of(kind, "DisplayFailed", i)); });
    ev.clicked.Subscribe([=, this](const AdInfo& i) { Add(Of(kind, "Clicked", i)); });
    ev.hidden.Subscribe([=, this](const AdInfo& i) { Add(Of(kind, "Hidden", i)); });
    ev.rewardReceived.Subscribe([=, this](const AdInfo& i, const AdReward& r) {
      Add(Of(kind, "Reward", i) + " " + r.label + " x" + std::to_string(r.amount));
    });
  }
};

/// Builds the frame's input from queued events, as the program does at the start of a frame.
class InputFrames final : public EngineSystem {
 public:
  void ReadInput() override { Input::BeginFrame(); }
};

/// An engine with input, a phone-sized screen and the services reset after each test.
class AdFixture : public ::testing::Test {
 protected:
  AdFixture() {
    Input::Reset();
    Screen::SetSize(540, 960);
    engine.AddSystem(&input);
  }
  ~AdFixture() override { Services::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
  }
  /// Presses and releases the mouse (the first touch) at `p`; the press is seen in the next frame.
  void Click(Vector2 p) {
    InputEvent down;
    down.kind = InputEvent::Kind::MouseDown;
    down.position = p;
    Input::Queue(down);
    engine.Frame(1.0 / 30);
    InputEvent up = down;
    up.kind = InputEvent::Kind::MouseUp;
    Input::Queue(up);
  }

  Engine engine;
  InputFrames input;
};

}  // namespace tw::test
