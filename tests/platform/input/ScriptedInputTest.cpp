/*
 * Feeds pointer, touch and key events to the input layer, from text scripts and by hand, and
 * checks what a game would read frame by frame. A ScriptedInput parses its text once, QueueFrame
 * hands over the events of one frame number, and Input::BeginFrame turns the queue into the state
 * that the getters report. Events queued after BeginFrame would show a frame late. Input is static
 * state shared by the tests, so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace tw {
namespace {

// Clears the static input state on both sides of a test, so a key left held cannot leak into the
// next. Mouse-as-touch is switched on after the reset, because the touch counts of the first test
// come from mouse events.
struct InputTest : testing::Test {
  InputTest() {
    Input::Reset();
    Input::SetMouseAsTouch(true);
  }
  ~InputTest() override { Input::Reset(); }
};

/// What the game can read of the pointer in one frame.
struct Seen {
  bool held, down, up;
  int touches;
  TouchPhase phase;
  Vector2 position;
  // The phase counts only while there is a touch: with none, Look reads it from an empty touch and
  // it means nothing. Positions are compared exactly, which works because the coordinates used are
  // small whole numbers.
  bool operator==(const Seen& o) const {
    return held == o.held && down == o.down && up == o.up && touches == o.touches &&
           (touches == 0 || phase == o.phase) && position == o.position;
  }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "held " << s.held << " down " << s.down << " up " << s.up << " touches " << s.touches << " phase "
            << static_cast<int>(s.phase) << " at " << s.position.x << "," << s.position.y;
}
// Reads the current frame without advancing it, so it belongs after BeginFrame.
Seen Look() {
  Touch t = Input::GetTouch(0);
  Vector3 m = Input::MousePosition();
  return {Input::GetMouseButton(0),
          Input::GetMouseButtonDown(0),
          Input::GetMouseButtonUp(0),
          Input::TouchCount(),
          t.phase,
          {m.x, m.y}};
}

TEST_F(InputTest, ScriptedLinesArriveAsRealEvents) {
  const char* script =
      "# a comment\n"
      "\n"
      "2 down\n"
      "4 move 100 200\n"
      "5 up 100 210\n"
      "7 down 10 20\n"
      "7 up 10 20\n"
      "9 key Space down\n"
      "9 key Space up\n"
      "10 key A down\n";
  ScriptedInput scripted;
  EXPECT_EQ(scripted.Parse(script), 8);
  EXPECT_EQ(scripted.LastFrame(), 10);

  // The same events queued by hand, as a window would.
  auto ev = [](InputEvent::Kind k, float x, float y) {
    InputEvent e;
    e.kind = k;
    e.position = {x, y};
    return e;
  };
  auto key = [](InputEvent::Kind k, KeyCode c) {
    InputEvent e;
    e.kind = k;
    e.key = c;
    return e;
  };
  // Indexed directly by frame number, 1 to 10, so slot 0 stays empty.
  std::vector<std::vector<InputEvent>> real(11);
  real[2] = {ev(InputEvent::Kind::MouseDown, 270, 480)};  // the screen centre
  real[4] = {ev(InputEvent::Kind::MouseMove, 100, 200)};
  real[5] = {ev(InputEvent::Kind::MouseUp, 100, 210)};
  real[7] = {ev(InputEvent::Kind::MouseDown, 10, 20), ev(InputEvent::Kind::MouseUp, 10, 20)};
  real[9] = {key(InputEvent::Kind::KeyDown, KeyCode::Space), key(InputEvent::Kind::KeyUp, KeyCode::Space)};
  real[10] = {key(InputEvent::Kind::KeyDown, KeyCode::A)};

  std::vector<Seen> fromScript, fromReal;
  std::vector<std::array<bool, 3>> spaceScript, spaceReal;
  for (int64_t f = 1; f <= 10; ++f) {
    // The size given here places a press that has no position: 540 by 960 puts the script's "2
    // down" at 270, 480, as in the hand-made list.
    scripted.QueueFrame(f, 540, 960);
    Input::BeginFrame();
    fromScript.push_back(Look());
    spaceScript.push_back(
        {Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)});
  }
  // Must be read before the reset below, which lets go of A; while held, it pulls the horizontal
  // axis to -1.
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // The second run has to start from the same blank state; otherwise frame 1 would still see the
  // pointer at 10, 20 and A held. Mouse-as-touch is not switched on again, so the comparison also
  // relies on it being on after a reset.
  Input::Reset();
  for (int64_t f = 1; f <= 10; ++f) {
    for (const auto& e : real[static_cast<size_t>(f)]) Input::Queue(e);
    Input::BeginFrame();
    fromReal.push_back(Look());
    spaceReal.push_back(
        {Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)});
  }
  EXPECT_EQ(fromScript, fromReal);
  EXPECT_EQ(spaceScript, spaceReal);

  // And what the game reads, frame by frame.
  using P = TouchPhase;
  const Seen want[] = {
      {false, false, false, 0, P::Began, {0, 0}},          // 1
      {true, true, false, 1, P::Began, {270, 480}},        // 2 press at the centre
      {true, false, false, 1, P::Stationary, {270, 480}},  // 3 held
      {true, false, false, 1, P::Moved, {100, 200}},       // 4 moved
      {false, false, true, 1, P::Ended, {100, 210}},       // 5 released
      {false, false, false, 0, P::Began, {100, 210}},      // 6
      {true, true, false, 1, P::Began, {10, 20}},          // 7 press and release in one frame: the press
      {false, false, true, 1, P::Ended, {10, 20}},         // 8 ... and the release a frame later
      {false, false, false, 0, P::Began, {10, 20}},        // 9
      {false, false, false, 0, P::Began, {10, 20}},        // 10
  };
  for (size_t i = 0; i < fromScript.size(); ++i) EXPECT_EQ(fromScript[i], want[i]) << "frame " << i + 1;
  // Index 8 is frame 9: Space goes down and up there, so the press shows first and the release
  // moves to frame 10. That does not hold back A, whose press also lands in frame 10.
  EXPECT_EQ(spaceScript[8], (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(spaceScript[9], (std::array<bool, 3>{false, false, true}));
}

TEST_F(InputTest, TouchesPressedAndReleasedInOneFrameAreSeen) {
  InputEvent down;
  down.kind = InputEvent::Kind::TouchDown;
  down.id = 3;
  down.position = {5, 6};
  InputEvent up = down;
  up.kind = InputEvent::Kind::TouchUp;
  Input::Queue(down);
  Input::Queue(up);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger acts as the mouse
  // Nothing new is queued: this frame delivers the release held over from the one before, and the
  // touch is gone one frame later.
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: an empty touch
}

TEST_F(InputTest, BadScriptLinesAreLoggedAndSkipped) {
  LogCapture log;
  ScriptedInput s;
  // Of 14 lines the first 12 are wrong and the last two are good, so 2 are read. The second
  // argument is the name that leads the messages.
  int read = s.Parse(
      "0 down\n"
      "x down\n"
      "3 jump\n"
      "3 move\n"
      "3 down 5\n"
      "3 down 5 six\n"
      "3 key Banana down\n"
      "3 key Space sideways\n"
      "3\n"
      "4 up 1 2 3\n"
      "4 touch 2147483648 down 1 2\n"
      "4 touch -1 down\n"
      "5 down 1.5 2.5\n"
      "5 touch 2147483647 down 1 2\n",
      "moves.txt");
  EXPECT_EQ(read, 2);
  EXPECT_EQ(s.Count(), 2u);
  const char* want[] = {
      "moves.txt:1: expected a frame number from 1 and an action, line skipped: 0 down",
      "moves.txt:2: expected a frame number from 1 and an action, line skipped: x down",
      "moves.txt:3: unknown action jump, line skipped: 3 jump",
      "moves.txt:4: move needs a position, line skipped: 3 move",
      "moves.txt:5: expected two numbers for the position, line skipped: 3 down 5",
      "moves.txt:6: expected two numbers for the position, line skipped: 3 down 5 six",
      "moves.txt:7: unknown key Banana, line skipped: 3 key Banana down",
      "moves.txt:8: expected: key NAME down|up, line skipped: 3 key Space sideways",
      "moves.txt:9: expected a frame number from 1 and an action, line skipped: 3",
      "moves.txt:10: expected two numbers for the position, line skipped: 4 up 1 2 3",
      "moves.txt:11: a touch ID is a whole number from 0 to 2147483647, line skipped: 4 touch 2147483648 down 1 2",
      "moves.txt:12: a touch ID is a whole number from 0 to 2147483647, line skipped: 4 touch -1 down",
  };
  for (const char* w : want) EXPECT_TRUE(log.Has(w)) << w;
  // Together with the loop above, the exact count shows one warning per bad line and none for the
  // good ones.
  EXPECT_EQ(log.Count(LogLevel::Warning), 12);
  // The largest id is kept as it is.
  for (int64_t f = 1; f <= 5; ++f) {
    s.QueueFrame(f, 540, 960);
    Input::BeginFrame();
  }
  // Searches the whole list, since the mouse press of frame 5 may take a place in it beside the
  // finger.
  bool seen = false;
  for (int i = 0; i < Input::TouchCount(); ++i) seen = seen || Input::GetTouch(i).fingerId == 2147483647;
  EXPECT_TRUE(seen);

  EXPECT_FALSE(s.Load("/nonexistent/input.txt"));
  EXPECT_TRUE(log.Has("Cannot read the input script: /nonexistent/input.txt does not exist"));
  EXPECT_FALSE(s.Load("/tmp"));  // a folder
  EXPECT_TRUE(log.Has("Cannot read the input script: /tmp is a folder, not a file"));
  EXPECT_EQ(KeyCodeFromName("Alpha3"), KeyCode::Alpha3);
  EXPECT_EQ(KeyCodeFromName("Z"), KeyCode::Z);
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
  // Key names are matched with their case: Z is a key, z is none.
  EXPECT_EQ(KeyCodeFromName("z"), KeyCode::None);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(InputTest, ScriptedRightAndMiddleButtonsMouseAxesAndWheel) {
  ScriptedInput script;
  ASSERT_EQ(script.Parse("1 right down 100 100\n"
                         "2 move 110 95\n"
                         "2 middle down 110 95\n"
                         "3 right up 110 95\n"
                         "3 wheel 2\n"
                         "4 middle up\n"),
            6);
  // One row per frame. Frame 2 moves from 100, 100 to 110, 95, so the axes read 10 * 0.1 = 1 and
  // -5 * 0.1 = -0.5; the wheel's 2 reads 0.2 in frame 3 and drops back to 0. The first press at
  // 100, 100 counts as no movement.
  struct Frame {
    bool right, rightDown, middle, left;
    float mouseX, mouseY, wheel;
  } expected[] = {
      {true, true, false, false, 0, 0, 0},
      {true, false, true, false, 1.0f, -0.5f, 0},  // axes: a tenth of the pixels moved
      {false, false, true, false, 0, 0, 0.2f},
      {false, false, false, false, 0, 0, 0},
  };
  for (int f = 1; f <= 4; ++f) {
    script.QueueFrame(f, 200, 200);
    Input::BeginFrame();
    const Frame& e = expected[f - 1];
    EXPECT_EQ(Input::GetMouseButton(1), e.right) << "frame " << f;
    EXPECT_EQ(Input::GetMouseButtonDown(1), e.rightDown) << "frame " << f;
    EXPECT_EQ(Input::GetMouseButton(2), e.middle) << "frame " << f;
    EXPECT_EQ(Input::GetMouseButton(0), e.left) << "the other buttons are no touch, frame " << f;
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), e.mouseX) << "frame " << f;
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), e.mouseY) << "frame " << f;
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), e.wheel) << "frame " << f;
  }
  LogCapture log;
  // One line lacks down or up, the other has a word that is neither. The result covers this text
  // alone, not the 6 lines parsed before.
  EXPECT_EQ(script.Parse("5 right\n6 middle press 1 2\n"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace tw
