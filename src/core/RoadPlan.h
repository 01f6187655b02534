#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What a level's layout segments ask for, read from the text alone: the pieces in order, and on
/// each its gap, trampoline coins, finish and content tokens (slopes, arches, coin rows,
/// obstacles) with the log lines the reading gives. The road builder (`GameManager::SpawnRoad`)
/// walks it and places it against the scene's templates; whatever depends on a template (which
/// one matches, where a piece ends, what it holds) is decided there.
struct RoadPlan {
  /// A content token of a piece, with what each layout rule makes of it.
  struct Content {
    std::string token;
    /// Info lines logged first: the token count line, then the slope line of a slope token.
    std::vector<std::string> lines;
    /// The token waits as the slope for the next placed piece.
    bool slope = false;
    /// The `pArch` element of an arch at the middle of the last piece; -1 for none.
    int arch = -1;
    /// A coin row: the coin group's name and where along the last piece (0 start, 1 end).
    bool coinRow = false;
    std::string coinGroup;
    float along = 0.5f;
    /// A coin row whose position is no number: this warning, and no row.
    std::string coinRowWarning;
    /// An obstacle: the name of a child of its host piece to switch on.
    bool obstacle = false;
    /// "0" and "t0" mean no obstacle: a name that matches no child is not reported.
    bool reportMissingObstacle = true;
  };

  /// A segment that names a piece. One whose piece token is empty or names nothing is left out.
  struct Piece {
    /// Index of the segment in the level's list, and its text.
    size_t segment = 0;
    std::string text;
    /// The piece token as written (the trampoline line shows it).
    std::string token;
    /// The `pTrampolines` name to look for, when the token names a trampoline.
    std::optional<std::string> trampoline;
    /// The token names a road piece: `road` is its index in `GameManager::roadNames`; -1 when no
    /// name matches, and then the trampoline's index, when one matched, picks the road template.
    bool roadLookup = false;
    int road = -1;
    /// A trampoline right after a trampoline segment is pulled back by 5.
    float offset = 0;
    /// The piece's ground is hidden.
    bool gap = false;
    /// Coins on every point of the trampoline.
    bool trampolineCoins = false;
    /// The finish road piece: finish pad, reward field, no arches.
    bool finish = false;
    /// The segment holds a "t" anywhere: a slope pad that lands on this piece lands the pair
    /// `GameManager::Trampolines_LandOffset` past the piece's start.
    bool trampolineLanding = false;
    std::vector<Content> contents;
  };

  /// A slope token read when it lands: 0-based `pSlopeJump` elements of the front pad and of the
  /// back pad (turned round, at the end of the piece's ground).
  struct Slope {
    std::optional<int64_t> frontPad;
    std::optional<int64_t> backPad;
  };

  std::vector<Piece> pieces;

  /// Reads the level's segments (already split and cleaned of blanks).
  static RoadPlan Read(const std::vector<std::string>& segments);
  /// Reads a slope token ("s" + pad number [+ "," + back pad number]); numbers below 1 and texts
  /// that are no whole number give no pad.
  static Slope ReadSlope(const std::string& token);
};
