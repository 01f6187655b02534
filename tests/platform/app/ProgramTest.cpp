#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/OutputTraps.h"
#include "platform/ScratchFolder.h"

#include "platform/app/App.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/RawStore.h"

namespace tw {
namespace {

/// Notes what the game sees each frame of a run.
class Probe : public Component {
  TW_COMPONENT(Probe)

 public:
  static inline std::vector<std::string> frames;
  static inline float firstRandom = -1;
  /// Called with each frame's number, for a test that changes the world outside as the run goes.
  static inline std::function<void(int64_t)> onFrame;
  void Awake() override { firstRandom = Random::Value(); }
  void Update() override {
    if (onFrame) onFrame(Time::FrameCount());
    std::string line = std::to_string(Time::FrameCount());
    if (Input::GetMouseButtonDown(0)) line += " down";
    if (Input::GetMouseButtonUp(0)) line += " up";
    if (Input::TouchCount() > 0) {
      Vector2 p = Input::GetTouch(0).position;
      line += " at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    if (Time::DeltaTime() != 1.0f / 30) line += " odd frame time";
    frames.push_back(line);
  }
};

struct ProgramTest : testing::Test {
  std::filesystem::path dir;
  ProgramTest() {
    dir = std::filesystem::temp_directory_path() /
          ("tw-program-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Probe::frames.clear();
    Probe::onFrame = nullptr;
  }
  ~ProgramTest() override { std::filesystem::remove_all(dir); }

  int Run(std::vector<std::string> args) {
    std::vector<const char*> argv{"trailweave"};
    for (auto& a : args) argv.push_back(a.c_str());
    GameDefinition game;
    game.firstScene = "Test";
    game.namedScenes = {{"test", "Test"}, {"other", "Other"}};
    game.setup = [](Engine& engine, const AppOptions&) {
      engine.RegisterScene("Test", [] { GameObject::Create("probe")->AddComponent<Probe>(); });
      engine.RegisterScene("Other", [] { GameObject::Create("other"); });
    };
    return RunApp(static_cast<int>(argv.size()), argv.data(), game);
  }
  std::string File(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }
};

TEST_F(ProgramTest, HeadlessRunsTheFramesAskedForWithScriptedInput) {
  std::string input = File("input.txt", "2 down\n2 up\n4 down 10 20\n5 up 10 20\n");
  std::string data = (dir / "data").string();
  EXPECT_EQ(Run({"--headless", "--frames", "6", "--seed", "5", "--data-dir", data, "--input", input}), 0);
  EXPECT_EQ(Probe::frames, (std::vector<std::string>{"1", "2 down at 270,480", "3 up at 270,480", "4 down at 10,20",
                                                     "5 up at 10,20", "6"}));
  EXPECT_TRUE(Application::IsHeadless());
  EXPECT_EQ(Application::DataPath(), data);
  EXPECT_TRUE(std::filesystem::is_directory(data));  // made when missing

  // The same seed gives the same numbers; another seed others.
  float first = Probe::firstRandom;
  Run({"--headless", "--frames", "1", "--seed", "5", "--data-dir", data});
  EXPECT_EQ(Probe::firstRandom, first);
  Run({"--headless", "--frames", "1", "--seed", "6", "--data-dir", data});
  EXPECT_NE(Probe::firstRandom, first);

  // A named scene starts instead of the first one.
  Probe::frames.clear();
  EXPECT_EQ(Run({"--headless", "--frames", "3", "--data-dir", data, "--scene", "other"}), 0);
  EXPECT_TRUE(Probe::frames.empty());

  EXPECT_EQ(Run({"--headless", "--seconds", "1", "--data-dir", data}), 0);
  EXPECT_EQ(Probe::frames.size(), 30u);
  EXPECT_EQ(Probe::frames.back(), "30");
}

TEST_F(ProgramTest, RefusesWhatItCannotDo) {
  std::string data = (dir / "data").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"--frames", "x"}), 2);
  EXPECT_EQ(Run({"--no-render"}), 2);
  EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data, "--scene", "nowhere"}), 2);
  EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data, "--input", (dir / "missing.txt").string()}), 1);
  // Asked for a picture without drawing, it says so rather than end as if it had written one.
  EXPECT_EQ(Run({"--headless", "--no-render", "--frames", "1", "--data-dir", data, "--screenshot",
                 (dir / "shot.png").string()}),
            2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("trailweave: --screenshot needs drawing; leave out --no-render"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
  EXPECT_NE(err.find("trailweave: --frames needs a whole number of at least 0, not 'x'"), std::string::npos) << err;
  EXPECT_NE(err.find("trailweave: --no-render goes with --headless"), std::string::npos) << err;
  EXPECT_NE(err.find("Cannot read the input script"), std::string::npos) << err;
  EXPECT_NE(err.find("trailweave: unknown scene 'nowhere' (known: other, test)"), std::string::npos) << err;
  EXPECT_TRUE(Probe::frames.empty());

  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), HelpText());
}

// What a screenshot may find at its path: each is refused at once with the reason, and the run
// ends with an error instead of "Screenshot written".
TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenEndsTheRunWithAnError) {
  std::string data = (dir / "data").string();
  std::filesystem::create_directories(dir / "folder.png");
  test::GuardedFifo fifo((dir / "fifo.png").string());
  ASSERT_TRUE(fifo.Made());
  const std::string device = test::FullDevice((dir / "full").string());
  struct Case {
    std::string path, why;
  };
  const Case cases[] = {
      {fifo.Path(), "is not a regular file (a device or a pipe)"},
      {(dir / "folder.png").string(), "is a folder, not a file"},
      {device, "is not a regular file (a device or a pipe)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--data-dir", data, "--screenshot", c.path}), 1);
    EXPECT_TRUE(log.Has("Cannot write the PNG file " + c.path + ": it " + c.why));
    EXPECT_FALSE(log.HasPart("Screenshot written"));
  }
  EXPECT_FALSE(fifo.Unblocked());

  // A screenshot that fails at its frame is not taken again after the last one.
  const std::string later = (dir / "later.png").string();
  std::filesystem::create_directories(later);
  Probe::onFrame = [&](int64_t frame) {
    if (frame == 3) std::filesystem::remove_all(later);
  };
  EXPECT_EQ(Run({"--headless", "--frames", "4", "--data-dir", data, "--screenshot", later, "--screenshot-frame", "2"}),
            1);
  EXPECT_FALSE(std::filesystem::exists(later));

  // One that can be written is a PNG file.
  Probe::onFrame = nullptr;
  LogCapture log;
  EXPECT_EQ(Run({"--headless", "--frames", "4", "--data-dir", data, "--screenshot", later, "--screenshot-frame", "2"}),
            0);
  EXPECT_EQ(test::ScratchFolder::Read(later).rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  EXPECT_TRUE(log.Has("Screenshot written to " + later));
}

/// Saves in the first frame while another program holds the store's lock, which it lets go of
/// in the second.
class LockedSave : public Component {
  TW_COMPONENT(LockedSave)

 public:
  static inline std::unique_ptr<test::HeldLock> other;
  void Update() override {
    if (Time::FrameCount() == 1) {
      other = std::make_unique<test::HeldLock>(PlayerPrefs::FilePath());
      PlayerPrefs::SetInt("won", 8);
    }
    if (Time::FrameCount() == 2) other.reset();
  }
};

TEST_F(ProgramTest, ASaveTheLockedStoreDidNotTakeIsWrittenAtQuit) {
  const std::string data = (dir / "data").string();
  const char* argv[] = {"trailweave", "--headless", "--no-render", "--frames", "3", "--data-dir", data.c_str()};
  GameDefinition game;
  game.firstScene = "Save";
  game.setup = [](Engine& engine, const AppOptions&) {
    engine.RegisterScene("Save", [] { GameObject::Create("saver")->AddComponent<LockedSave>(); });
  };
  LogCapture log;
  EXPECT_EQ(RunApp(7, argv, game), 0);
  EXPECT_TRUE(log.HasPart("Cannot save \"won\""));
  EXPECT_EQ(test::QueryInt(data + "/prefs.db", "SELECT value FROM prefs WHERE key = 'won'"), 8);
}

/// Saves a value far larger than the file-size limit its child run is given, in the first frame.
class LargeSave : public Component {
  TW_COMPONENT(LargeSave)

 public:
  void Update() override {
    if (Time::FrameCount() == 1) PlayerPrefs::SetString("large", std::string(256 * 1024, 'x'));
  }
};

// Under a file-size limit (ulimit -f) a write past it fails as on a full disk: the save is reported
// and the run goes on to its end, instead of the system's signal stopping it in the middle.
TEST_F(ProgramTest, AWritePastTheFileSizeLimitFailsWithoutEndingTheRun) {
  const std::string data = (dir / "data").string();
  PlayerPrefs::UseFolder(data);
  PlayerPrefs::SetInt("won", 7);
  PlayerPrefs::Close();
  PlayerPrefs::UseFolder("");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);  // as a fresh process has it, whatever this one did before
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const char* argv[] = {"trailweave", "--headless", "--no-render", "--frames", "3", "--data-dir", data.c_str()};
    GameDefinition game;
    game.firstScene = "Save";
    game.setup = [](Engine& engine, const AppOptions&) {
      engine.RegisterScene("Save", [] { GameObject::Create("saver")->AddComponent<LargeSave>(); });
    };
    ::_exit(RunApp(7, argv, game));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::QueryInt(data + "/prefs.db", "SELECT value FROM prefs WHERE key = 'won'"), 7);
  EXPECT_EQ(test::QueryInt(data + "/prefs.db", "SELECT count(*) FROM prefs WHERE key = 'large'"), 0);
}

TEST(Application, Settings) {
  EXPECT_EQ(Application::ProductName(), "Trailweave");
  EXPECT_FALSE(Application::Version().empty());
  EXPECT_EQ(Application::Platform(), "Linux");
  EXPECT_FALSE(Application::IsMobilePlatform());
  int before = Application::TargetFrameRate();
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  Application::SetTargetFrameRate(before);

  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/tmp/xdg-test/trailweave");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(Application::DefaultDataPath(), std::string(home ? home : ".") + "/.local/share/trailweave");
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);

  EXPECT_FALSE(Application::AssetPath().empty());
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuit();
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_GT(Screen::Width(), 0);
  EXPECT_GT(Screen::Height(), 0);
}

}  // namespace
}  // namespace tw
