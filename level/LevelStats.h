// What a level is worth and whether it can be played: the item and sprite counts with
// the total score that vortale's statistics screen shows, and a check that lists what
// is wrong with a level. Standard library only, so that vortale, tessarine and cklevel
// all count alike.
#pragma once

#include "LevelSize.h"

#include <cstddef>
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

// On an episode's map the info plane marks places: n is the entrance to level n, and
// kBlockBase + n (0x8000 + n) a cell that blocks the way until level n is done. Blocks
// stand with their entrance in a 2 x 2 group.
inline constexpr int16_t kBlockBase = INT16_MIN; // 0x8000 as the plane's signed word
inline constexpr int kLastMarkedLevel = 99;       // the highest number a level file can have
inline constexpr int kPaletteLevels = 16;         // entrances the palettes offer on a map
// The level an entrance (or a block) leads to, or 0 for another value.
int EntranceLevel(int16_t value);
int BlockLevel(int16_t value);
inline constexpr int16_t EntranceValue(int level) { return int16_t(level); }
inline constexpr int16_t BlockValue(int level) { return int16_t(kBlockBase + level); }

// The name of an episode's object (an info value 1 .. SpriteCount - 1), as public
// descriptions of the game give it ("Yorp"); empty where they give none or disagree.
std::string ObjectName(int episode, int16_t value);
// How the programs show an info value: "Yorp (object 1)", "Player start", or "object N"
// for a value without a name. On an episode's map (mapLevel) the values mark places, not
// objects: "Entrance to level 3", "Block until level 3", "Player start".
std::string ObjectLabel(int episode, int16_t value, bool mapLevel = false);
// A place on a map named in at most six characters, for a field of vortale's status rows:
// "Start", "Ent 3" (the entrance to level 3), "Blk 3" (the block until level 3); empty for
// a value that marks no place.
std::string MarkerShortLabel(int16_t value);
inline constexpr std::size_t kMarkerShortLabelWidth = 6;

// The info values the sprite palettes offer on a map, in the order they show them: the
// start, then each of the first kPaletteLevels entrances followed by its block. Made once:
// the palettes ask for it for every item they draw.
const std::vector<int16_t>& MapPaletteValues();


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

// The places marked on a map, one entry per value present (start first, then by level,
// each entrance before its block), with every cell holding it in row order.
struct MapMarker {
    int16_t value = 0;
    std::string name; // as ObjectLabel gives it
    std::vector<Cell> cells;
};
// The markers of a map level; empty for a level that is not a map.
std::vector<MapMarker> MapMarkers(const LevelView& level);

// "(4, 19)", and "(4, 19) and (30, 19)", "(1, 2), (3, 4) and (5, 6)": every cell when there
// are at most `most`, else the first `most` and how many more.
std::string CellText(Cell cell);
std::string CellsText(const std::vector<Cell>& cells, std::size_t most = 10);

enum class Rule {
    NoStart,         // no info value 255
    SeveralStarts,   // more than one
    StartOutside,    // a start in the outer border, where the game cannot show the player
    EntranceWithoutLevel, // on a map: an entrance whose level file the level's folder lacks
    EntranceTwice,   // on a map: two entrances to one level
    BlockApart,      // on a map: a block that is not next to its level's entrance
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
// True for a rule that keeps the level from starting in the game (no start, several, a
// start outside the level): the editors stop a play for these.
bool StopsPlay(Rule rule);

struct Finding {
    Rule rule;
    // What is wrong and what to do, naming the cells ("Two player starts, at (4, 19) and
    // (30, 19): remove one"); a long list of cells is cut short, `cells` holds them all.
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
// values and missing tiles give one finding per value, the map rules one per level.
std::vector<Finding> Check(const LevelView& level, const CheckContext& context = {});

} // namespace levelstats
