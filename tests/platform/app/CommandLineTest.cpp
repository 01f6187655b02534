/*
 * Runs ParseCommandLine over two tables of argument lists and compares HelpText with a list of
 * expected pieces. Each list goes through Parse, which puts a program name in front, into a new
 * AppOptions and error text. Accepted lists are judged by a predicate on the filled options,
 * refused ones by the exact error message. No state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/app/AppOptions.h"

namespace tw {
namespace {

// Takes args by value, so inserting the program name leaves the caller's table untouched.
// {"--frames", "300"} reaches the parser as three words, with the options starting at index 1.
// Unlike the argv of main, the array has no null pointer after its last word, so the parser must
// stop by the count alone.
bool Parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
  args.insert(args.begin(), "trailweave");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CommandLine, ReadsEveryOption) {
  struct Case {
    std::vector<const char*> args;
    // Looks only at the fields its case names; a change to some other field goes unnoticed here.
    std::function<bool(const AppOptions&)> check;
  };
  const Case cases[] = {
      {{},
       [](const AppOptions& o) {
         // With no arguments the defaults must remain. --frames, --seconds and --level all refuse
         // -1, so it can mark them as not given, while a typed --frames 0 stays a real value. The
         // seed has a separate flag for this.
         return !o.headless && o.frames == -1 && o.seconds == -1 && !o.seedSet && o.level == -1 && o.width == 540 &&
                o.height == 960;
       }},
      {{"--help"}, [](const AppOptions& o) { return o.help; }},
      {{"-h"}, [](const AppOptions& o) { return o.help; }},
      {{"--headless"}, [](const AppOptions& o) { return o.headless; }},
      {{"--headless", "--no-render"}, [](const AppOptions& o) { return o.headless && o.noRender; }},
      {{"--frames", "300"}, [](const AppOptions& o) { return o.frames == 300; }},
      {{"--frames", "0"}, [](const AppOptions& o) { return o.frames == 0; }},
      {{"--seconds", "2.5"}, [](const AppOptions& o) { return o.seconds == 2.5; }},
      // No time limit, however it is written.
      {{"--seconds", "inf"}, [](const AppOptions& o) { return std::isinf(o.seconds) && o.seconds > 0; }},
      {{"--seconds", "1e20"}, [](const AppOptions& o) { return o.seconds == 1e20; }},
      {{"--seed", "42"}, [](const AppOptions& o) { return o.seedSet && o.seed == 42; }},
      {{"--data-dir", "/tmp/tw data"}, [](const AppOptions& o) { return o.dataDir == "/tmp/tw data"; }},
      {{"--level", "7"}, [](const AppOptions& o) { return o.level == 7; }},
      {{"--layout", "my.txt"}, [](const AppOptions& o) { return o.layoutFile == "my.txt"; }},
      {{"--input", "touches.txt"}, [](const AppOptions& o) { return o.inputFile == "touches.txt"; }},
      {{"--scene", "tracks"}, [](const AppOptions& o) { return o.scene == "tracks"; }},
      {{"--screenshot", "shot.png"}, [](const AppOptions& o) { return o.screenshot == "shot.png"; }},
      {{"--screenshot-frame", "12"}, [](const AppOptions& o) { return o.screenshotFrame == 12; }},
      {{"--frames", "12", "--screenshot-frame", "12"}, [](const AppOptions& o) { return o.screenshotFrame == 12; }},
      {{"--size", "800x600"}, [](const AppOptions& o) { return o.width == 800 && o.height == 600; }},
      {{"--headless", "--frames", "3", "--seed", "9", "--level", "2"},
       [](const AppOptions& o) { return o.headless && o.frames == 3 && o.seed == 9 && o.level == 2; }},
  };
  for (const auto& c : cases) {
    // New for each case: a reused object would carry headless or a frame count over into later
    // cases.
    AppOptions o;
    std::string error;
    std::string joined;
    for (const char* a : c.args) joined += std::string(a) + " ";
    // EXPECT rather than ASSERT lets the rest of the table run after a failure. The predicate
    // below then still runs, so one refused case may report twice.
    EXPECT_TRUE(Parse(c.args, o, error)) << joined << ": " << error;
    EXPECT_TRUE(c.check(o)) << joined;
  }
}

TEST(CommandLine, RejectsBadOptionsWithAMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // Many cases sit just past a limit: level 100001 against 100000, or screenshot frame 11 of 10,
  // where 12 of 12 is accepted above. That pair is tried in both orders, so the check cannot
  // depend on which option comes first. "2,5" and "1.5" begin with a valid number, so the whole
  // word must be read. "nan" compares false with everything, so a plain test for below zero would
  // let it through.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly' (see --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
      {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not 'ten'"},
      {{"--frames", "1.5"}, "--frames needs a whole number of at least 0, not '1.5'"},
      {{"--seconds", "-2"}, "--seconds needs a number of at least 0, not '-2'"},
      {{"--seconds", "2,5"}, "--seconds needs a number of at least 0, not '2,5'"},
      {{"--seconds", "nan"}, "--seconds needs a number of at least 0, not 'nan'"},
      {{"--seconds", "-nan"}, "--seconds needs a number of at least 0, not '-nan'"},
      {{"--seconds", "-inf"}, "--seconds needs a number of at least 0, not '-inf'"},
      {{"--data-dir", ""}, "--data-dir needs a folder, not an empty text"},
      {{"--frames", "10", "--screenshot-frame", "11"}, "--screenshot-frame 11 is past the last frame (--frames 10)"},
      {{"--screenshot-frame", "5", "--frames", "4"}, "--screenshot-frame 5 is past the last frame (--frames 4)"},
      {{"--seed", "x"}, "--seed needs a whole number of at least 0, not 'x'"},
      {{"--level", "0"}, "--level needs a whole number of at least 1, not '0'"},
      {{"--level", "100001"}, "--level is at most 100000"},
      {{"--screenshot-frame", "0"}, "--screenshot-frame needs a whole number of at least 1, not '0'"},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '800'"},
      {{"--size", "8x8"}, "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '8x8'"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--input"}, "--input needs a value"},
  };
  for (const auto& c : cases) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.message;
    // The parser's text carries no program name; ProgramTest finds such messages on standard error
    // behind "trailweave: ".
    EXPECT_EQ(error, c.message);
  }
}

TEST(CommandLine, HelpListsEveryOption) {
  std::string help = HelpText();
  // Kept by hand, so a new option needs a line here too. The placeholder matters in the search: a
  // bare "--screenshot" would also be found inside "--screenshot-frame N".
  for (const char* option : {"--help",
                             "--headless",
                             "--no-render",
                             "--frames N",
                             "--seconds S",
                             "--seed N",
                             "--data-dir DIR",
                             "--level N",
                             "--layout FILE",
                             "--scene NAME",
                             "--input FILE",
                             "--screenshot FILE",
                             "--screenshot-frame N",
                             "--size WxH",
                             "FRAME down [X Y]",
                             "FRAME up [X Y]",
                             "FRAME move X Y",
                             "FRAME right down|up [X Y]",
                             "FRAME middle down|up [X Y]",
                             "FRAME key NAME down|up",
                             "FRAME touch ID down|move|up [X Y]",
                             "FRAME wheel STEPS",
                             "~/.local/share/trailweave"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tw
