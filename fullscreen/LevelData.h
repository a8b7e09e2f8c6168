// vortale's level in memory: making a new level, reading a level file and writing one,
// and the one place through which every change of a plane goes.
//
// Paths are drive paths as the file browser gives them ("D:/keen/level05.ck1"); the
// real file is found through the directory helpers, names matched without regard to case.
#pragma once

#include <cstdint>
#include <string>

#include "AtomicFile.h"
#include "EditHistory.h"
#include "LevelFile.h"

namespace vortale {

class Program;
struct ProgramState;

// Border tile of an episode's new levels: 144 in episodes 1 and 2, 245 in episode 3.
int16_t BorderTile(int16_t episode);
inline constexpr int16_t kInteriorTile = 143;
// The tile New Level puts in cell (x, y) of a level of the state's size and episode: the
// border tile on the two outer rings, kInteriorTile inside them.
int16_t NewLevelTile(const ProgramState& state, int x, int y);

// Makes a new level of `width` x `height` cells (the two-cell border included): border
// tiles around an interior of tile 143, no objects. A level of more cells than a level
// file can hold is refused with the message box "Too big! Defaulting to 20x13" (closed by
// a key) and made 24 x 17 instead. Sizes below 1 are taken as 1. The level is not saved.
void CreateLevel(Program& program, int16_t width, int16_t height);

struct LevelLoad {
    enum Outcome {
        Loaded,  // size and planes replaced, level saved
        Missing, // no ordinary file of that name; nothing changed
        Refused, // the file cannot be used as a level; nothing changed, `message` says why
    } outcome = Missing;
    std::string message; // short enough for a message box
};

// Reads a level file. A short or damaged file is read as far as it goes, the cells it
// does not reach staying 0; a file that declares more cells than the format can describe,
// or no usable size at all, is refused.
LevelLoad LoadLevel(Program& program, const std::string& drivePath);

// Writes the level with every cell as a literal word, replacing the file in one step, so
// a failed write leaves the file on disk as it was; a read-only file is refused. Not ok
// when nothing was written; ok with a warning when the file is in place but the disk did
// not confirm its folder. The caller keeps the file name and the saved flag.
fileio::FileResult WriteLevel(Program& program, const std::string& drivePath);
inline constexpr levelfile::PlaneCoding kLevelCoding = levelfile::PlaneCoding::Literal;

// The level in memory as a level file holds it; false when there is none to write.
bool LevelImageOf(const ProgramState& state, levelfile::LevelImage& image);
// The reverse: size and planes from an image (with the spare cell after them). The saved
// flag and the history are the caller's.
void TakeLevelImage(ProgramState& state, const levelfile::LevelImage& image);

// Cells of the level: reading outside it gives 0, writing outside it is ignored. A write
// that changes a value marks the level as not saved.
bool InLevel(const ProgramState& state, int x, int y);
int16_t TileAt(const ProgramState& state, int x, int y);
int16_t InfoAt(const ProgramState& state, int x, int y);
void SetTileValue(ProgramState& state, int x, int y, int16_t value);
void SetInfoValue(ProgramState& state, int x, int y, int16_t value);

// The level as the edit history reads and writes it.
PlanesTarget HistoryTarget(ProgramState& state);

} // namespace vortale
