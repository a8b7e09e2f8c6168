// What a level is worth and whether it can be played: the item and sprite counts with
// the total score that vortale's statistics screen shows, and a check that lists what
// is wrong with a level. Standard library only, so that vortale, tessarine and cklevel
// all count alike.
#pragma once

#include "LevelSize.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TileProperties;

namespace levelstats {

// A level as the counting and the check see it: planes in row order, cell (x, y) at
// y * width + x. The planes may be longer than width * height; cells past their end are
// taken as 0.
struct LevelView {
    int episode = 1;
    int width = 0;
    int height = 0;
    std::span<const int16_t> tiles;
    std::span<const int16_t> info;
    bool mapLevel = false; // the episode's map (level number 80)
};

// Number of sprite slots 0 .. count - 1 of an episode (0 for an episode other than 1..3);
// info values 1 .. count - 1 are its objects.
int16_t SpriteCount(int episode);

inline constexpr int16_t kStartValue = 255; // info value of the player's start
inline constexpr int16_t kMapLevelNumber = 80;
inline constexpr int kViewWidth = 20; // the full-screen editor's view, in cells
inline constexpr int kViewHeight = 10;
inline constexpr long kMaxPlayableCells = levelsize::kMaxCells;

// The name of an episode's object (an info value 1 .. SpriteCount - 1), as public
// descriptions of the game give it ("Yorp"); empty where they give none or disagree.
std::string ObjectName(int episode, int16_t value);
// How the programs show an info value: "Yorp (object 1)", "player start", or "object N"
// for a value without a name. On an episode's map (mapLevel) the values mark places, not
// objects, so only the start has a name there.
std::string ObjectLabel(int episode, int16_t value, bool mapLevel = false);

// One row of an episode's statistics table.
struct StatRow {
    bool sprite = false;         // counts info values (else tile values)
    std::vector<int16_t> values; // the values it counts
    int16_t picture = 0;         // tile number, or sprite picture index (info value 1 is picture 0)
    int pictureX = 0, pictureY = 0;   // top-left of the picture on vortale's screen, pixels
    int countColumn = -1, countRow = -1; // text cell of the count; -1 for a row that is only a mark
    int points = 0;              // worth of one item, 0 for rows that score nothing

    // A mark shows its picture only when the level has one of its tiles, and no number.
    bool IsMark() const { return countColumn < 0; }
    // "tile 202", "tiles 221-224", "sprites 1, 11" and the like.
    std::string Label() const;
    // The objects a sprite row counts, by name ("Ice cannon"), each name once; empty for a
    // tile row and where no value of the row has a name.
    std::string Names(int episode) const;
    // The row as the programs list it: "Yorp (sprite 1)", or the label alone when no name
    // is known ("tile 202").
    std::string Title(int episode) const;
};

// The rows of an episode, tile rows first, in the order vortale draws them (empty for
// an episode other than 1..3).
const std::vector<StatRow>& StatRows(int episode);

struct Statistics {
    std::vector<int32_t> counts; // one per row of StatRows(episode)
    int32_t totalScore = 0;
};

// Visits every cell once: its tile counts for the first tile row that lists it, its info
// value for the first sprite row that lists it. With the game's tile table known, the
// total score is what the level's item tiles give by the table, whichever rows list them.
Statistics Count(const LevelView& level, const TileProperties* properties = nullptr);

// Column and row of vortale's "Total Score: " line.
inline constexpr int kTotalColumn = 2, kTotalRow = 18;
inline constexpr const char* kTotalLabel = "Total Score: ";

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

enum class Rule {
    NoStart,         // no info value 255
    SeveralStarts,   // more than one
    UnknownInfo,     // an info value that is neither 0, 255 nor an object of the episode
    TileOutOfRange,  // a tile number the episode's graphics do not have
    SmallerThanView, // narrower or lower than the full-screen editor's view
    TooLarge,        // more cells than the game copes with
    // The rules that need the game's tile table (CheckContext::properties).
    StartInWall,     // the player start in a tile blocking on any side
    SpriteInWall,    // an object in a tile blocking on every side
    NoExit,          // no exit (nor teleporter) tile in a level other than the map
    DoorWithoutKey,  // a door of a colour whose key is nowhere in the level
    OpenEdge,        // a cell of the outermost ring the player could leave the level through
};

// Short stable name of a rule for scripts ("no-start", "tile-out-of-range", ...).
const char* RuleName(Rule rule);

struct Finding {
    Rule rule;
    std::string message;
    std::vector<Cell> cells; // the cells concerned in row order; empty for rules about the whole level
};

// What the check may know beside the level itself; each part it lacks skips the rules
// that need it.
struct CheckContext {
    std::optional<int> tileCount;              // tiles of the episode's graphics
    const TileProperties* properties = nullptr; // what each tile does, when the game's table is known
    // Whether the level's folder holds the level file of a number (for a map's entrances).
    std::function<bool(int levelNumber)> levelFileExists = nullptr;
};

// The findings, in the order of the rules above; a clean level gives none. Unknown info
// values and missing tiles give one finding per value.
std::vector<Finding> Check(const LevelView& level, const CheckContext& context = {});

} // namespace levelstats
