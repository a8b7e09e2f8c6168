// vortale's level files: making a new level, reading a level file and writing one, with
// vortale's own rules and messages around the level document (ProgramState::document),
// through which every change of the level goes.
//
// Paths are drive paths as the file browser gives them ("D:/keen/level05.ck1"); the
// real file is found through the directory helpers, names matched without regard to case.
// The document knows the file by its drive path.
#pragma once

#include <cstdint>
#include <string>

#include "Level.h"
#include "LevelFile.h"

namespace vortale {

class Program;

inline constexpr int16_t kInteriorTile = 143;

// Makes a new level of `width` x `height` cells (the two-cell border included): border
// tiles around an interior of tile 143, no objects, level number 1 (F5 plays it as the
// first level). A level of more cells than a level file can hold is refused with the
// message box "Too big! Defaulting to 20x13" (closed by a key) and made 24 x 17 instead.
// Sizes below 1 are taken as 1. The level has no file and counts as unchanged.
void CreateLevel(Program& program, int16_t width, int16_t height);

struct LevelLoad {
    enum Outcome {
        Loaded,  // the level replaced, unchanged since its file
        Missing, // no ordinary file of that name; nothing changed
        Refused, // the file cannot be used as a level; nothing changed, `message` says why
    } outcome = Missing;
    std::string message; // short enough for a message box
};

// Reads a level file into the document, shown with the current episode's graphics. A
// short or damaged file is read as far as it goes, the cells it does not reach staying
// 0; a file that declares more cells than the format can describe, or no usable size at
// all, is refused.
LevelLoad LoadLevel(Program& program, const std::string& drivePath);

// Writes the level with every cell as a literal word, replacing the file in one step, so
// a failed write leaves the file on disk as it was; a read-only file is refused. Not ok
// when nothing was written (the document is then as it was); ok with a warning when the
// file is in place but the disk did not confirm its folder. Once written, the file is the
// document's and the level counts as saved.
LevelResult WriteLevel(Program& program, const std::string& drivePath);
inline constexpr levelfile::PlaneCoding kLevelCoding = levelfile::PlaneCoding::Literal;

} // namespace vortale
