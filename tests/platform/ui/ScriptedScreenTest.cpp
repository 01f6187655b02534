// The program run headless with an input script presses a button on a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

// At namespace scope because the nested lambdas that build the scene capture nothing.
int g_clicks = 0;
int g_clickFrame = -1;

TEST(ScriptedScreen, InputScriptClicksAButtonHeadless) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("tw_ui_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream that writes this file is a temporary, closed at the end of its statement, so the
  // script is complete before RunApp starts.
  std::string script = (dir / "tap.txt").string();
  // 540 x 960 window: the button covers the middle of the lower half.
  std::ofstream(script) << "# tap the button, then tap beside it\n"
                           "3 down 270 300\n"
                           "4 up 270 300\n"
                           "6 touch 0 down 20 20\n"
                           "7 touch 0 up 20 20\n";
  g_clicks = 0;
  GameDefinition game;
  game.firstScene = "Screen";
  game.setup = [](Engine& engine, const AppOptions&) {
    engine.RegisterScene("Screen", [] {
      GameObject* root = GameObject::Create("Canvas");
      root->AddComponent<Canvas>();
      GameObject* go = GameObject::Create("NextLvl", root->transform());
      // The anchor falls on (270, 240) in the window: the tap at y 300 is 60 above the centre, and
      // (20, 20) lies below the button.
      RectTransform::Ensure(go)->Place({0.5f, 0.25f}, {600, 300});
      go->AddComponent<Image>();
      go->AddComponent<Button>()->onClick.AddListener([] {
        ++g_clicks;
        g_clickFrame = static_cast<int>(Time::FrameCount());
      });
      GameObject* label = GameObject::Create("Text", go->transform());
      RectTransform::Ensure(label)->Stretch();
      label->AddComponent<Text>()->text = "NEXT";
    });
  };
  // Kept in a variable because argv holds only the pointer from c_str().
  const std::string data = dir.string();
  // Nine entries, matching the count given to RunApp; ten frames leave room for the script's last
  // event at 7.
  const char* argv[] = {"trailweave", "--headless",   "--no-render", "--frames",  "10",
                        "--input",    script.c_str(), "--data-dir",  data.c_str()};
  EXPECT_EQ(RunApp(9, argv, game), 0);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_clickFrame, 4) << "the click comes with the release";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw
