// Real window events and scripted input enter through the same queue and give the same state.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/app/SdlEvents.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace tw {
namespace {

// One frame of input as a game reads it, so that runs fed from different sources can be compared
// frame by frame.
struct Snapshot {
  std::vector<Touch> touches;
  Vector3 mouse;
  bool held = false, down = false, up = false;
  float wheel = 0;
  bool space = false;
};

// Touches are compared by position in the list, so the same fingers in another order count as
// different.
bool Same(const Snapshot& a, const Snapshot& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (size_t i = 0; i < a.touches.size(); ++i) {
    const Touch &p = a.touches[i], &q = b.touches[i];
    if (p.fingerId != q.fingerId || !(p.position == q.position) || p.phase != q.phase ||
        !(p.deltaPosition == q.deltaPosition))
      return false;
  }
  return a.mouse == b.mouse && a.held == b.held && a.down == b.down && a.up == b.up && a.wheel == b.wheel &&
         a.space == b.space;
}

Snapshot Take() {
  // The values fill Snapshot by position and must stay in the order of its fields: held, down and
  // up are all bool, so a swap would compile unnoticed.
  return {Input::Touches(),
          Input::MousePosition(),
          Input::GetMouseButton(0),
          Input::GetMouseButtonDown(0),
          Input::GetMouseButtonUp(0),
          Input::MouseScrollDelta().y,
          Input::GetKey(KeyCode::Space)};
}

std::vector<Snapshot> RunScript(const std::string& text, int frames) {
  // Input is static and outlives the engine, so a button or finger left from an earlier run would
  // show up in this one.
  Input::Reset();
  Engine engine;
  InputSystem input;
  EXPECT_GT(input.script.Parse(text), 0);
  input.hasScript = true;
  engine.AddSystem(&input);
  std::vector<Snapshot> out;
  for (int f = 0; f < frames; ++f) {
    engine.Frame(1.0 / 30);
    // Taken after the frame, so element 0 holds what script frame 1 produced.
    out.push_back(Take());
  }
  return out;
}

// SDL events by frame (from 1), through the backend's translation, into the input queue.
std::vector<Snapshot> RunSdl(const std::multimap<int, SDL_Event>& events, int frames) {
  Input::Reset();
  Engine engine;
  InputSystem input;
  engine.AddSystem(&input);
  SdlWindowMetrics hiDpi{270, 480, 540, 960};  // two pixels per window point
  std::vector<Snapshot> out;
  for (int f = 1; f <= frames; ++f) {
    // Events under one key come out in the order they were inserted, so several events of one
    // frame reach the queue in the order the test lists them.
    auto [from, to] = events.equal_range(f);
    for (auto it = from; it != to; ++it) {
      std::vector<InputEvent> translated;
      // May add nothing: the events SDL makes up from touches or from the mouse are dropped here.
      TranslateSdlEvent(it->second, hiDpi, translated);
      for (const InputEvent& e : translated) Input::Queue(e);
    }
    // Runs after the queueing, so the events of frame f show in the snapshot of frame f, as they
    // do for a script.
    engine.Frame(1.0 / 30);
    out.push_back(Take());
  }
  return out;
}

// x and y are window points counted from the top left, as SDL reports them. Passing
// SDL_TOUCH_MOUSEID as which marks the click as one SDL made from a finger.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the window from 0 to 1, with y counted from the top. The touchId only
// has to differ from SDL_MOUSE_TOUCHID, which MouseFinger sets instead.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The finger press SDL invents for a mouse click, recognisable by its touchId alone.
SDL_Event MouseFinger(float x, float y) {
  SDL_Event e = Finger(SDL_FINGERDOWN, 99, x, y);
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

void ExpectSame(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b) {
  // Both lists are indexed together below, so a difference in length has to stop the comparison
  // first.
  ASSERT_EQ(a.size(), b.size());
  // Reports f + 1 because scripts and event maps count frames from 1.
  for (size_t f = 0; f < a.size(); ++f) EXPECT_TRUE(Same(a[f], b[f])) << "frame " << f + 1;
}

TEST(InputPaths, MouseFromScriptAndFromTheWindowAgree) {
  // Window point (50, 380) of a 270 x 480 window is pixel (100, 200) from the bottom left.
  auto scripted = RunScript(
      "1 down 100 200\n"
      "2 move 150 300\n"
      "3 up 150 300\n"
      "4 key Space down\n"
      "4 wheel 1\n"
      "5 key Space up\n",
      6);
  // The move to (75, 330) becomes x = 75 * 2 = 150 and y = (480 - 330) * 2 = 300, the position the
  // script gives.
  std::multimap<int, SDL_Event> sdl{{1, Button(SDL_MOUSEBUTTONDOWN, 50, 380)},
                                    {2, Motion(75, 330)},
                                    {3, Button(SDL_MOUSEBUTTONUP, 75, 330)},
                                    {4, Key(SDL_KEYDOWN, SDLK_SPACE)},
                                    {5, Key(SDL_KEYUP, SDLK_SPACE)}};
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // Shares frame 4 with the key press, so one frame carries both, as in the script.
  sdl.insert({4, wheel});
  auto real = RunSdl(sdl, 6);
  ExpectSame(scripted, real);
  // The primary button stands for one touch on desktop.
  ASSERT_EQ(scripted[0].touches.size(), 1u);
  EXPECT_EQ(scripted[0].touches[0].phase, TouchPhase::Began);
  EXPECT_TRUE(scripted[0].down);
  EXPECT_EQ(scripted[1].touches[0].phase, TouchPhase::Moved);
  // Frame 1 pressed at (100, 200) and frame 2 moved to (150, 300), so the delta is (50, 100).
  EXPECT_EQ(scripted[1].touches[0].deltaPosition, Vector2(50, 100));
  EXPECT_EQ(scripted[2].touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(scripted[2].up);
  // An ended touch is listed for one frame: it shows as Ended in frame 3 and is gone in frame 4.
  EXPECT_TRUE(scripted[3].touches.empty());
  EXPECT_TRUE(scripted[3].space);
  EXPECT_FLOAT_EQ(scripted[3].wheel, 1);
}

TEST(InputPaths, TouchesCountOnceWhateverSdlMakesUpFromThem) {
  auto scripted = RunScript(
      "1 touch 0 down 135 240\n"
      "2 touch 1 down 405 720\n"
      "3 touch 0 move 270 480\n"
      "4 touch 0 up 270 480\n"
      "5 touch 0 down 67.5 120\n"
      "6 touch 1 up 405 720\n",
      7);
  // Finger fractions scale to the 540 x 960 pixels with y turned over: (0.25, 0.75) gives x = 0.25
  // * 540 = 135 and y = (1 - 0.75) * 960 = 240. The large SDL finger ids become the small numbers
  // the script uses, 1001 as 0 and 1002 as 1.
  std::multimap<int, SDL_Event> sdl{
      {1, Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f)},
      {1, Button(SDL_MOUSEBUTTONDOWN, 67, 360, SDL_TOUCH_MOUSEID)},  // made up by SDL: dropped
      {2, Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f)},
      {2, MouseFinger(0.5f, 0.5f)},  // made up by SDL from the mouse: dropped
      {3, Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f)},
      {3, Motion(135, 240, SDL_TOUCH_MOUSEID)},
      {4, Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f)},
      {4, Button(SDL_MOUSEBUTTONUP, 135, 240, SDL_TOUCH_MOUSEID)},
      {5, Finger(SDL_FINGERDOWN, 1003, 0.125f, 0.875f)},  // a new finger takes the free number 0
      {6, Finger(SDL_FINGERUP, 1002, 0.75f, 0.25f)},
  };
  // One frame more than the last event, so the state after the final release is compared as well.
  auto real = RunSdl(sdl, 7);
  ExpectSame(scripted, real);
  ASSERT_EQ(real[0].touches.size(), 1u);
  EXPECT_TRUE(real[0].down) << "the first finger also acts as the mouse";
  EXPECT_EQ(real[1].touches.size(), 2u);
  EXPECT_FALSE(real[1].down) << "a second finger is no second click";
  ASSERT_EQ(real[4].touches.size(), 2u);
  // The list keeps the order of arrival, not of numbers: finger 1 has been down since frame 2 and
  // stays first, and the new finger 0 follows it.
  EXPECT_EQ(real[4].touches[1].fingerId, 0);
  EXPECT_EQ(real[4].touches[1].phase, TouchPhase::Began);
}

TEST(InputPaths, PressAndReleaseInOneFrameAreBothSeen) {
  // The mouse goes down and up in frame 1, finger 3 in frame 2. Each release moves on one frame,
  // so the mouse is released in frame 2 and the finger in frame 3.
  auto frames = RunScript("1 down 10 10\n1 up 10 10\n2 touch 3 down 5 5\n2 touch 3 up 5 5\n", 4);
  EXPECT_TRUE(frames[0].down);
  EXPECT_FALSE(frames[0].up);
  EXPECT_TRUE(frames[1].up) << "the release waits one frame";
  // In frame 2 the mouse's touch is ending while finger 3 begins, so both are listed, the older
  // one first.
  ASSERT_EQ(frames[1].touches.size(), 2u);
  EXPECT_EQ(frames[1].touches[1].phase, TouchPhase::Began);
  ASSERT_EQ(frames[2].touches.size(), 1u);
  EXPECT_EQ(frames[2].touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(frames[3].touches.empty());
}

TEST(InputPaths, BadScriptLinesAreLoggedAndSkipped) {
  LogCapture log;
  ScriptedInput s;
  // Parse returns the number of commands it accepted: three lines are refused and only the fourth
  // counts. The second argument is the name that the messages put before the line number.
  EXPECT_EQ(s.Parse("1 touch x down 1 2\n2 touch 0 move\n3 wheel\n4 touch 0 down 1 2\n", "test"), 1);
  EXPECT_TRUE(log.HasPart("test:1: expected: touch ID down|move|up [X Y]"));
  EXPECT_TRUE(log.HasPart("test:2: touch move needs a position"));
  EXPECT_TRUE(log.HasPart("test:3: expected: wheel STEPS"));
}

TEST(InputPaths, MouseButtonKeyCodesFollowTheButtons) {
  Input::Reset();
  struct Case {
    int button;
    KeyCode key;
  } cases[] = {{0, KeyCode::Mouse0}, {1, KeyCode::Mouse1}, {2, KeyCode::Mouse2}};
  for (const Case& c : cases) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    e.id = c.button;
    e.position = {4, 4};
    Input::Queue(e);
    // No engine here: BeginFrame alone turns the queued events into the state that is read next.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(c.key) && Input::GetKeyDown(c.key)) << c.button;
    // The buttons pressed in earlier rounds must read as released by now, and a press must not
    // show under another button's code.
    for (KeyCode other : {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2}) {
      if (other != c.key) {
        EXPECT_FALSE(Input::GetKey(other)) << c.button;
      }
    }
    // The same event is queued again with only its kind changed, so button and position match the
    // press.
    e.kind = InputEvent::Kind::MouseUp;
    Input::Queue(e);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << c.button;
    EXPECT_FALSE(Input::GetKey(c.key)) << c.button;
  }
  // Leaves no button state behind in the static Input for the tests that follow.
  Input::Reset();
}

}  // namespace
}  // namespace tw
