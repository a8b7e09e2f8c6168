// The sizes a level may be given by the editors and `cklevel new`: one rule, so that a level
// one program makes the others take. Standard library only.
//
// Smallest: the game's view is 20 x 13 cells (320 x 200 pixels, the last row in part) and it
// never scrolls onto the two-cell border, so a level needs 20 x 13 cells inside the border,
// 24 x 17 in all. Largest: 25 000 cells, where the game stops playing a level well (the level
// check warns above it); the file itself could describe up to 32 760 (its plane size is a
// 16-bit byte count). Either side may be as long as the cell count allows beside the other
// side's minimum. A level read from a file keeps whatever size it has: the rule applies
// only when a size is chosen.
#pragma once

#include <string>

namespace levelsize {

inline constexpr int kMinWidth = 24;
inline constexpr int kMinHeight = 17;
inline constexpr long kMaxCells = 25000;
inline constexpr int kMaxWidth = int(kMaxCells / kMinHeight);   // 1470
inline constexpr int kMaxHeight = int(kMaxCells / kMinWidth);   // 1041

// Empty when width x height keeps the rule, else a one-line reason for a message box:
// "Width should be between 24 and 1470", "Height should be between 17 and 1041", or
// "A level of 200 x 200 has 40000 cells; the game plays levels of at most 25000". The
// width is looked at first. Wide arguments, so that any typed number can be checked.
std::string SizeProblem(long long width, long long height);

}  // namespace levelsize
