// The two demonstration scenes, run as a player starts them: the shipped program, headless, with
// a scripted mouse. The paint scene paints where the left button was dragged; the tracks scene
// stamps the drawn track into its canvas, shows it on the upper plane, and E exports the canvas
// into the data folder. Each scene runs twice with the same seed, without the drag and with it,
// so that what the drag did is told from what the scene does by itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ScratchFolder.h"
#include "platform/render/gl/ReferencePicture.h"

extern char** environ;

namespace {

using tw::test::ScratchFolder;

/// Runs the shipped program with `args`, its output and log into `logFile`; its exit code.
int RunProgram(const std::vector<std::string>& args, const std::string& logFile) {
  std::vector<std::string> words{TW_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// A picture read from a PNG, rows from the bottom up, as the input script counts pixels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;

  bool Load(const std::string& path) { return tw::test::LoadPng(path, w, h, rgba); }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  /// The largest difference of the colour channels of (x, y) from (ox, oy) of `other`.
  int Diff(int x, int y, const Picture& other, int ox, int oy) const {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(At(x, y)[c]) - int(other.At(ox, oy)[c])));
    return d;
  }
};

/// A box of pixels, bounds included.
struct Box {
  int x0, y0, x1, y1;
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// The pixels of `area`, but not of `except`, where `b` differs from `a` by more than `by` (by
/// default clearly).
int Changed(const Picture& b, const Picture& a, const Box& area, const Box& except = {0, 0, -1, -1}, int by = 40) {
  int n = 0;
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x) n += !except.Holds(x, y) && b.Diff(x, y, a, x, y) > by;
  return n;
}

/// The lines of a log that report a fault.
std::vector<std::string> Faults(const std::string& log) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    if (line.rfind("warning", 0) == 0 || line.rfind("error", 0) == 0) out.push_back(line);
    start = end + 1;
  }
  return out;
}

/// One run of a scene, 540 x 960: its data folder, screenshot and log in a folder of its own.
struct SceneRun {
  ScratchFolder dir;
  int exitCode = -1;
  std::string log;
  Picture shot;

  SceneRun(const std::string& scene, int frames, const std::string& input) {
    const std::string script = dir.File("input.txt");
    ScratchFolder::Write(script, input);
    const std::string logFile = dir.File("log.txt");
    exitCode = RunProgram({"--headless", "--scene", scene, "--frames", std::to_string(frames), "--seed", "1", "--size",
                           "540x960", "--data-dir", Data(), "--input", script, "--screenshot", Shot()},
                          logFile);
    log = ScratchFolder::Read(logFile);
    shot.Load(Shot());
  }
  std::string Data() const { return dir.File("data"); }
  std::string Shot() const { return dir.File("shot.png"); }
  /// Ended well, said nothing amiss, and drew its last frame.
  void ExpectWell() const {
    EXPECT_EQ(exitCode, 0) << log;
    EXPECT_EQ(Faults(log), std::vector<std::string>{}) << log;
    EXPECT_NE(log.find("Screenshot written to " + Shot()), std::string::npos) << log;
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);
  }
};

// The left button held from (150, 250) to (350, 250), pixels from the bottom left: across the
// near part of the floor.
constexpr const char* kPaintDrag =
    "20 move 150 250\n21 down 150 250\n25 move 200 250\n30 move 250 250\n35 move 300 250\n40 move 350 250\n"
    "45 up 350 250\n";

TEST(DemoScenes, ThePaintScenePaintsAlongTheDragAndNowhereElse) {
  SceneRun still("paint", 60, "");
  SceneRun dragged("paint", 60, kPaintDrag);
  ASSERT_NO_FATAL_FAILURE(still.ExpectWell());
  ASSERT_NO_FATAL_FAILURE(dragged.ExpectWell());
  const Picture& a = still.shot;
  const Picture& b = dragged.shot;

  // Painted: the colour differs clearly from the same pixel of the run without the drag.
  EXPECT_GT(Changed(b, a, {160, 250, 340, 250}), 170) << "of the 181 pixels under the drag";
  // In these frames the ball lands once, straight below where it starts (its next jump aims at a
  // random point, and the drag's splats draw random numbers too), and the fountain's drops fall
  // on the far half: the floor nearer than the ball's first landing takes paint from the drag
  // only (the circling pen paints the same in both runs).
  EXPECT_EQ(Changed(b, a, {0, 80, 539, 350}, {100, 200, 400, 300}), 0) << "pixels painted away from the drag";
  // The swatch in the bottom left corner shows the colour under the cursor: black over clean
  // floor, the drag's paint where the drag ended.
  EXPECT_LT(*std::max_element(a.At(10, 10), a.At(10, 10) + 3), 8) << "no paint under the cursor";
  EXPECT_LT(b.Diff(10, 10, b, 340, 250), 30) << "the paint under the cursor";
}

// The left button dragged over the left of the upper plane, from (150, 620) to (250, 620), then E.
constexpr const char* kTracksDrag =
    "30 move 150 620\n31 down 150 620\n35 move 175 620\n40 move 200 620\n45 move 225 620\n50 move 250 620\n"
    "51 up 250 620\n60 key E down\n61 key E up\n";
constexpr const char* kTracksExport = "60 key E down\n61 key E up\n";

TEST(DemoScenes, TheTracksSceneStampsTheDrawnTrackIntoItsCanvasAndExportsIt) {
  SceneRun still("tracks", 90, kTracksExport);
  SceneRun drawn("tracks", 90, kTracksDrag);
  ASSERT_NO_FATAL_FAILURE(still.ExpectWell());
  ASSERT_NO_FATAL_FAILURE(drawn.ExpectWell());
  EXPECT_NE(drawn.log.find("Tracks: the canvas was saved as track_canvas.png"), std::string::npos) << drawn.log;

  // The export, 1024 x 1024: the canvas as the roller and the drops left it, and the five drawn
  // stamps in a row on its left, pressed down (darker) from the flat grey.
  Picture a, b;
  ASSERT_TRUE(a.Load(still.Data() + "/track_canvas.png")) << "no export in the data folder";
  ASSERT_TRUE(b.Load(drawn.Data() + "/track_canvas.png")) << "no export in the data folder";
  ASSERT_EQ(a.w, 1024);
  ASSERT_EQ(a.h, 1024);
  ASSERT_EQ(b.w, a.w);
  ASSERT_EQ(b.h, a.h);
  const Box stamps{100, 380, 520, 550};
  EXPECT_GT(Changed(b, a, stamps), 5000) << "the drawn stamps";
  EXPECT_EQ(Changed(b, a, {0, 0, 1023, 1023}, stamps), 0) << "pixels of the canvas changed away from the stamps";
  for (const Box& stamp : {Box{130, 420, 180, 510}, Box{430, 420, 480, 510}}) {
    int pressed = 0;
    for (int y = stamp.y0; y <= stamp.y1; ++y)
      for (int x = stamp.x0; x <= stamp.x1; ++x) pressed += b.At(x, y)[0] + 40 < a.At(x, y)[0];
    EXPECT_GT(pressed, 500) << "the first and the last stamp press the canvas down";
  }

  // On screen: the stamps show on the upper plane where the drag went, and the plane's left
  // half, away from the roller, shows nothing else new.
  EXPECT_GT(Changed(drawn.shot, still.shot, {145, 600, 255, 640}), 400) << "stamps along the drag";
  EXPECT_EQ(Changed(drawn.shot, still.shot, {90, 520, 330, 725}, {130, 590, 270, 650}), 0)
      << "pixels of the plane changed away from the drag";
}

// A headless run repeats for its seed and input: the surface displaced by the canvas, read by
// its vertex stage while the roller's stamps go in, draws the same picture every time.
TEST(DemoScenes, ARunOfTheTracksSceneDrawsTheSamePictureEveryTime) {
  SceneRun first("tracks", 90, kTracksDrag);
  ASSERT_NO_FATAL_FAILURE(first.ExpectWell());
  for (int again = 0; again < 2; ++again) {
    SceneRun run("tracks", 90, kTracksDrag);
    ASSERT_NO_FATAL_FAILURE(run.ExpectWell());
    EXPECT_EQ(Changed(run.shot, first.shot, {0, 0, 539, 959}, {0, 0, -1, -1}, 0), 0) << "run " << again + 2;
  }
}

}  // namespace
