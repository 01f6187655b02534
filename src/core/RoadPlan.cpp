// Reading a level's layout segments into a road plan: the rules of the layout text that need no
// template.
#include "core/RoadPlan.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/TextOps.h"
#include "platform/math/NumberText.h"

using tw::IntToText;

namespace {

/// A coin row: the group's name, then where along the piece ("50" or "0.5" is the middle).
void ReadCoinRow(RoadPlan::Content& c, const std::string& segment) {
  const std::vector<std::string> parts = TextOps::Split(c.token, ',');
  float f = 0.5f;
  if (parts.size() > 1) {
    const float v = GameManager::ParseFloat(parts[1]);
    if (!std::isfinite(v)) {
      c.coinRowWarning = "Coin row position is not a number: " + c.token + " | " + segment;
      return;
    }
    f = v > 1 ? v / 100.0f : v;
    if (f < 0) f = 0.5f;
  }
  c.coinRow = true;
  c.coinGroup = parts[0];
  c.along = std::clamp(f, 0.0f, 1.0f);
}

/// The content tokens of a segment (token 1 on), each through every rule in order.
std::vector<RoadPlan::Content> ReadContents(const std::vector<std::string>& tokens, const std::string& segment) {
  std::vector<RoadPlan::Content> contents;
  const int tokenCount = static_cast<int>(tokens.size());
  const bool finishSegment = TextOps::Contains(segment, "f");
  for (int j = 1; j < tokenCount; ++j) {
    RoadPlan::Content c;
    const std::string& token = tokens[static_cast<size_t>(j)];
    c.token = token;
    c.lines.push_back("oCount: " + IntToText(j) + " / " + IntToText(tokenCount) + " -- " + token);

    if (TextOps::Contains(token, "s")) {
      c.slope = true;
      c.lines.push_back("temp: " + token);
    }

    if (TextOps::Contains(token, "arch") && !finishSegment) c.arch = TextOps::Contains(segment, "a2") ? 1 : 0;

    if ((TextOps::Contains(token, "c") && !TextOps::Contains(token, "t")) || TextOps::Contains(token, "n"))
      ReadCoinRow(c, segment);

    if (!token.empty() && !TextOps::ContainsAnyOf(token, ",cn")) {
      c.obstacle = true;
      c.reportMissingObstacle = token != "0" && token != "t0";
    }
    contents.push_back(std::move(c));
  }
  return contents;
}

}  // namespace

RoadPlan RoadPlan::Read(const std::vector<std::string>& segments) {
  const auto& names = GameManager::roadNames();
  RoadPlan plan;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& segment = segments[i];
    const std::vector<std::string> tokens = TextOps::Split(segment, ';');
    std::string t0 = tokens[0];
    if (t0.empty()) continue;

    Piece piece;
    piece.segment = i;
    piece.text = segment;
    piece.token = t0;
    if (TextOps::Contains(t0, "t")) piece.trampoline = TextOps::RemoveAll(t0, "c");
    if (TextOps::ContainsAnyOf(t0, "rgbf")) {
      t0 = TextOps::RemoveChars(t0, "raf");
      const std::string lookup = TextOps::RemoveAll(t0, "g");
      auto it = std::find(names.begin(), names.end(), lookup);
      piece.roadLookup = true;
      if (it != names.end()) piece.road = static_cast<int>(it - names.begin());
      // Without a road name only a trampoline's index can pick a road template.
      if (piece.road < 0 && !piece.trampoline) continue;
    } else if (!piece.trampoline) {
      continue;
    }

    // The first segment has no segment before it.
    const bool prevHasT = i > 0 && TextOps::Contains(segments[i - 1], "t");
    piece.offset = (TextOps::Contains(t0, "t") && prevHasT) ? -5.0f : 0.0f;
    piece.gap = TextOps::Contains(t0, "g");
    piece.trampolineCoins = TextOps::Contains(t0, "c") && TextOps::Contains(t0, "t");
    piece.finish = TextOps::Contains(segment, "f");
    piece.trampolineLanding = TextOps::Contains(segment, "t");
    piece.contents = ReadContents(tokens, segment);
    plan.pieces.push_back(std::move(piece));
  }
  return plan;
}

RoadPlan::Slope RoadPlan::ReadSlope(const std::string& token) {
  Slope slope;
  const std::vector<std::string> parts = TextOps::Split(TextOps::RemoveAll(token, "s"), ',');
  // The ranges are checked before "n - 1": the most negative number must not wrap around.
  if (!parts[0].empty())
    if (auto n = tw::ParseIntText(parts[0]); n && *n >= 1) slope.frontPad = *n - 1;
  if (parts.size() > 1)
    if (auto m = tw::ParseIntText(parts[1]); m && *m >= 1) slope.backPad = *m - 1;
  return slope;
}
