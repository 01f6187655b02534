// Pointers held back from the game: what a full-screen overlay takes never reaches the game's readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace tw {
namespace {

// What the game can read of the pointers in one frame, as text, so a failure shows the frame.
std::string GameSees() {
  std::string s;
  for (const Touch& t : Input::Touches()) s += "touch" + std::to_string(t.fingerId) + " ";
  for (int b = 0; b < 3; ++b) {
    if (Input::GetMouseButton(b)) s += "held" + std::to_string(b) + " ";
    if (Input::GetMouseButtonDown(b)) s += "down" + std::to_string(b) + " ";
    if (Input::GetMouseButtonUp(b)) s += "up" + std::to_string(b) + " ";
  }
  if (Input::GetKey(KeyCode::Mouse0) || Input::GetKeyUp(KeyCode::Mouse0)) s += "key0 ";
  if (Input::AnyKey()) s += "any ";
  return s;
}

class InputHoldBackTest : public ::testing::Test {
 protected:
  InputHoldBackTest() { Input::Reset(); }
  ~InputHoldBackTest() override {
    Input::HoldBackPointers(false);
    Input::Reset();
    Input::SetMouseAsTouch(true);
  }
  static void Queue(InputEvent::Kind kind, int id, Vector2 at = {100, 100}) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    Input::Queue(e);
  }
  // Builds one frame and says what the game sees in it.
  static std::string Frame() {
    Input::BeginFrame();
    return GameSees();
  }
};

// A press that began before the hold, one that began during it and outlived it, and one after.
TEST_F(InputHoldBackTest, PressesHeldBackStayHiddenUntilTheirRelease) {
  struct Case {
    const char* name;
    InputEvent::Kind down, up;
    int id;
    bool mouseAsTouch;
    const char* seenPressed;  // a fresh press once nothing is held back
  };
  const Case cases[] = {
      {"mouse standing for a touch", InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp, 0, true,
       "touch0 held0 down0 key0 any "},
      {"mouse on its own", InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp, 0, false, "held0 down0 key0 any "},
      {"a finger", InputEvent::Kind::TouchDown, InputEvent::Kind::TouchUp, 3, true, "touch3 held0 down0 key0 any "},
      {"right button", InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp, 1, true, "held1 down1 any "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    Input::SetMouseAsTouch(c.mouseAsTouch);

    // Held when the hold begins: gone at once, in the same frame, with no release.
    Queue(c.down, c.id);
    EXPECT_EQ(Frame(), c.seenPressed);
    Input::HoldBackPointers(true);
    EXPECT_EQ(GameSees(), "");
    EXPECT_EQ(Frame(), "");
    Queue(c.up, c.id);
    EXPECT_EQ(Frame(), "");

    // Pressed during the hold, held on after it ends, then released: none of it shows.
    Queue(c.down, c.id);
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Input::RawMouseButtonDown(c.id == 1 ? 1 : 0), true);
    Input::HoldBackPointers(false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(), "") << "frame " << i << " after the hold";
    Queue(c.up, c.id);
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "");

    // The next press is the game's again.
    Queue(c.down, c.id);
    EXPECT_EQ(Frame(), c.seenPressed);
    Queue(c.up, c.id);
    Frame();
  }
}

TEST_F(InputHoldBackTest, APressAndReleaseOfTheFrameTheHoldBeginsLeaveNoRelease) {
  Queue(InputEvent::Kind::MouseDown, 0);
  Queue(InputEvent::Kind::MouseUp, 0);  // waits a frame, so the press is seen first
  EXPECT_EQ(Frame(), "touch0 held0 down0 key0 any ");
  Input::HoldBackPointers(true);
  EXPECT_EQ(Frame(), "");
  Input::HoldBackPointers(false);
  EXPECT_EQ(Frame(), "");
}

TEST_F(InputHoldBackTest, KeysWheelAndMotionStillPassAndTheHolderSeesThePress) {
  Input::HoldBackPointers(true);
  Queue(InputEvent::Kind::MouseMove, 0, {40, 50});
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.key = KeyCode::Backspace;
  Input::Queue(key);
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.wheel = 2;
  Input::Queue(wheel);
  Queue(InputEvent::Kind::MouseDown, 0, {70, 80});
  EXPECT_EQ(Frame(), "any ");  // the key
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_EQ(Input::MouseScrollDelta().y, 2);
  EXPECT_EQ(Input::MousePosition(), Vector3(40, 50, 0));  // moved, but not to the press
  EXPECT_TRUE(Input::RawMouseButtonDown(0));
  EXPECT_EQ(Input::RawMousePosition(), Vector3(70, 80, 0));
  EXPECT_TRUE(Input::PointersHeldBack());
  Input::Reset();
  EXPECT_TRUE(Input::PointersHeldBack()) << "the hold belongs to whoever asked for it";
}

}  // namespace
}  // namespace tw
