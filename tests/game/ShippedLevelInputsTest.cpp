// The shipped levels make a difficulty curve: from level 3 on, neither a touch held all the way
// nor one never held wins, and a scripted input that steers wins every level. The scripts
// (winning_inputs.txt beside this file) switch the touch at road distances, so that they hold
// whatever the frame timing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunEnvironment.h"
#include "core/GameManager.h"
#include "core/TextOps.h"
#include "game/GameScene.h"
#include "game/LevelFiles.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"

namespace {

/// A touch switched at road distances: held from `z` on when `hold`, else released.
struct Switch {
  float z;
  bool hold;
};
using Script = std::vector<Switch>;

/// Lines "LEVEL: h0 r35.5 h60 ...": hold (h) or release (r) from the player's z on.
std::map<int, Script> ReadScripts() {
  std::map<int, Script> out;
  std::ifstream in(std::string(TW_TEST_DIR) + "/game/winning_inputs.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int level = 0;
    char colon = 0;
    if (!(words >> level >> colon) || colon != ':') continue;
    Script script;
    for (std::string w; words >> w;)
      if (w.size() >= 2 && (w[0] == 'h' || w[0] == 'r')) script.push_back({std::stof(w.substr(1)), w[0] == 'h'});
    out[level] = script;
  }
  return out;
}

enum class Outcome { Won, Lost, Unfinished };

const char* Name(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "unfinished"; }

struct RunResult {
  Outcome outcome = Outcome::Unfinished;
  float z = 0;  ///< where it ended
};

/// Plays `level` once, headless without drawing, with the touch as `held` says for the
/// player's z (and whether the intro is over), up to the win or the first failure.
template <class Held>
RunResult Play(int level, Held held) {
  tw::test::RunEnvironment env;
  RunResult run;
  {
    tw::Engine engine;
    tw::InputSystem input;
    engine.AddSystem(&input);
    tw::Time::SetFixedDeltaTime(kGameFixedStep);
    GameSceneOptions options;
    options.level = level;
    engine.RegisterScene("Game", [options] { BuildGameScene(options); });
    engine.LoadSceneNow("Game");
    GameManager* gm = GameManager::instance.get();
    gm->SaveLoad = false;
    bool down = false;
    for (int f = 0; f < 4000; ++f) {
      const bool want = held(gm->PlayerZ(), gm->IntroAnim >= 10);
      if (want != down) {
        tw::InputEvent e;
        e.kind = want ? tw::InputEvent::Kind::TouchDown : tw::InputEvent::Kind::TouchUp;
        e.position = {270, 480};
        tw::Input::Queue(e);
        down = want;
      }
      engine.Frame(1.0 / 30);
      run.z = gm->PlayerZ();
      if (gm->CoolShow == 3) {
        run.outcome = Outcome::Won;
        break;
      }
      if (gm->GameOver >= 2) {
        run.outcome = Outcome::Lost;
        break;
      }
    }
  }
  return run;
}

class ShippedLevelInputs : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ShippedLevelInputs, TheScriptedInputWinsWhileATouchHeldAllTheWayOrNeverHeldLoses) {
  const int level = GetParam();
  const auto scripts = ReadScripts();
  ASSERT_TRUE(scripts.count(level)) << "no winning input for level " << level;
  const Script& script = scripts.at(level);
  ASSERT_FALSE(script.empty());

  const RunResult steered = Play(level, [&](float z, bool) {
    bool hold = true;  // the intro needs the touch
    for (const Switch& s : script)
      if (z >= s.z) hold = s.hold;
    return hold;
  });
  EXPECT_EQ(steered.outcome, Outcome::Won) << "the scripted input " << Name(steered.outcome) << " at z " << steered.z;

  const RunResult always = Play(level, [](float, bool) { return true; });
  EXPECT_EQ(always.outcome, Outcome::Lost)
      << "a touch held all the way " << Name(always.outcome) << " at z " << always.z;
  const RunResult never = Play(level, [](float, bool introOver) { return !introOver; });
  EXPECT_EQ(never.outcome, Outcome::Lost) << "a touch never held " << Name(never.outcome) << " at z " << never.z;
}

TEST(ShippedLevelInputsFile, EveryLevelFromThreeOnHasAScriptAndThereAreNoOthers) {
  auto text = LevelFiles::Read(LevelFiles::LayoutPath());
  ASSERT_TRUE(text);
  const int count = static_cast<int>(TextOps::Split(*text, '#').size() / 2);
  const auto scripts = ReadScripts();
  for (int level = 3; level <= count; ++level) EXPECT_TRUE(scripts.count(level)) << level;
  EXPECT_EQ(scripts.size(), static_cast<size_t>(count - 2));
}

INSTANTIATE_TEST_SUITE_P(FromLevelThree, ShippedLevelInputs, ::testing::Range(3, 23),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });
