// The layout rules of the road plan, read from layout segments alone (no scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RoadPlan.h"
#include "core/TextOps.h"
#include "platform/math/NumberText.h"

namespace {

/// One line per planned piece: its segment, template choice, flags and content tokens, e.g.
/// "2 road0 gap {0: obstacle quiet}" ("tland": a slope pad landing there takes a trampoline's
/// landing).
std::vector<std::string> Describe(const RoadPlan& plan) {
  std::vector<std::string> out;
  for (const RoadPlan::Piece& p : plan.pieces) {
    std::string d = std::to_string(p.segment);
    if (p.trampoline) d += " tramp " + *p.trampoline;
    if (p.roadLookup) d += " road" + std::to_string(p.road);
    if (p.offset != 0) d += " offset" + tw::FloatToText(p.offset);
    if (p.gap) d += " gap";
    if (p.trampolineCoins) d += " coins";
    if (p.finish) d += " finish";
    if (p.trampolineLanding) d += " tland";
    for (const RoadPlan::Content& c : p.contents) {
      d += " {" + c.token + ":";
      if (c.slope) d += " slope";
      if (c.arch >= 0) d += " arch" + std::to_string(c.arch);
      if (c.coinRow) d += " row " + c.coinGroup + " " + tw::FloatToText(c.along);
      if (!c.coinRowWarning.empty()) d += " badrow";
      if (c.obstacle) d += c.reportMissingObstacle ? " obstacle" : " obstacle quiet";
      d += "}";
    }
    out.push_back(d);
  }
  return out;
}

/// Every line the plan gives, in order: each token's info lines, then its coin row warning.
std::vector<std::string> Lines(const RoadPlan& plan) {
  std::vector<std::string> out;
  for (const RoadPlan::Piece& p : plan.pieces)
    for (const RoadPlan::Content& c : p.contents) {
      out.insert(out.end(), c.lines.begin(), c.lines.end());
      if (!c.coinRowWarning.empty()) out.push_back(c.coinRowWarning);
    }
  return out;
}

struct PlanCase {
  const char* layout;  // segments separated by "/"
  std::vector<std::string> pieces;
};

TEST(RoadPlan, LayoutRules) {
  const PlanCase cases[] = {
      {"r1;c5,50/r2-1;s1,1;arch/g1;0/r3f",
       {"0 road0 {c5,50: row c5 0.5}", "1 road15 {s1,1: slope} {arch: arch0 row arch 0.5}",
        "2 road0 gap {0: obstacle quiet}", "3 road21 finish"}},
      // Segments that name nothing are left out: an empty piece token, no road or trampoline
      // letter, a name that is no road (the reward field only comes from the finish rule).
      {"/;c5/1/q1/rreward_field/r1", {"5 road0"}},
      // Trampolines: coins with "c"; pulled back after a segment with a "t" (not the first). A "t"
      // anywhere in a segment gives a slope pad landing on it a trampoline's landing.
      {"t1/ct1/t1/r1", {"0 tramp t1 tland", "1 tramp t1 offset-5 coins tland", "2 tramp t1 offset-5 tland", "3 road0"}},
      {"r1;t0/t1", {"0 road0 tland {t0: obstacle quiet}", "1 tramp t1 offset-5 tland"}},
      // A trampoline token that also reads as no road name: the trampoline's index stands.
      {"tr1/gr1-2f;o1;s1/rb1/b1.5",
       {"0 tramp tr1 road-1 tland", "1 road3 gap finish {o1: obstacle} {s1: slope obstacle}", "2 road43", "3 road49"}},
      // Arches: "a2" in the segment picks the other arch; none in a finish segment. An arch token
      // also reads as a coin row ("c" without "t"), whose group name rarely exists.
      {"r1;archa2/r1f;arch/b1.5;arch,x",
       {"0 road0 {archa2: arch1 row archa2 0.5}", "1 road0 finish {arch: row arch 0.5}",
        "2 road49 {arch,x: arch0 row arch 0.5}"}},
      // Coin rows: a percentage above 1, a fraction up to 1, the middle for negatives, clamped.
      {"r1;c5;c5,25;c5,0.75;c5,-3;c5,150;diamond1,0;n5;c5,0,5",
       {"0 road0 {c5: row c5 0.5} {c5,25: row c5 0.25} {c5,0.75: row c5 0.75} {c5,-3: row c5 0.5} "
        "{c5,150: row c5 1} {diamond1,0: row diamond1 0} {n5: row n5 0.5} {c5,0,5: row c5 0}"}},
      // A position that is no number gives no row; empty tokens and "0"/"t0" ask for nothing loud.
      // The finish test is on the raw segment: the "f" of "inf" makes a finish segment.
      {"r1;c5,nan;c5,inf/r1;o9;0;;c5",
       {"0 road0 finish {c5,nan: badrow} {c5,inf: badrow}",
        "1 road0 {o9: obstacle} {0: obstacle quiet} {:} {c5: row c5 0.5}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(Describe(RoadPlan::Read(TextOps::Split(c.layout, '/'))), c.pieces);
  }
}

TEST(RoadPlan, LinesInOrder) {
  const RoadPlan example = RoadPlan::Read({"r1;c5,50", "r2-1;s1,1;arch", "g1;0", "r3f"});
  EXPECT_EQ(Lines(example), (std::vector<std::string>{"oCount: 1 / 2 -- c5,50", "oCount: 1 / 3 -- s1,1", "temp: s1,1",
                                                      "oCount: 2 / 3 -- arch", "oCount: 1 / 2 -- 0"}));
  const RoadPlan bad = RoadPlan::Read({"r1;c5,nan;s2", "q1;c5,inf"});
  EXPECT_EQ(Lines(bad), (std::vector<std::string>{"oCount: 1 / 3 -- c5,nan",
                                                  "Coin row position is not a number: c5,nan | r1;c5,nan;s2",
                                                  "oCount: 2 / 3 -- s2", "temp: s2"}));
}

TEST(RoadPlan, SlopeNumbers) {
  struct Case {
    const char* token;
    std::optional<int64_t> front, back;
  } cases[] = {
      {"s1,1", 0, 0},
      {"s2,0", 1, std::nullopt},  // pads count from 1
      {"s5", 4, std::nullopt},
      {"s0,2", std::nullopt, 1},
      {"s1,2,3", 0, 1},
      {"ss3", 2, std::nullopt},  // every "s" goes
      {"s", std::nullopt, std::nullopt},
      {"s,", std::nullopt, std::nullopt},
      {"sx,y", std::nullopt, std::nullopt},
      {"s1.5,2", std::nullopt, 1},
      // The range is checked before "n - 1": the most negative number does not wrap to a pad.
      {"s-9223372036854775808,-9223372036854775808", std::nullopt, std::nullopt},
      {"s9223372036854775807", 9223372036854775806, std::nullopt},
  };
  for (const auto& c : cases) {
    const RoadPlan::Slope s = RoadPlan::ReadSlope(c.token);
    EXPECT_EQ(s.frontPad, c.front) << c.token;
    EXPECT_EQ(s.backPad, c.back) << c.token;
  }
}

}  // namespace
