/*
 * Counts what a level holds, names the objects and map markers in its info plane, and checks the
 * level against a list of rules. Everything reads the level through CellCount, CellValue and
 * CellAt, which fix the order of cells and what a short plane or an empty size means. Fixed tables
 * per episode drive the rest: the stat rows decide what Count adds up, and the object tables
 * supply the names used in titles and labels. Check scans the cells once for general problems,
 * then hands map levels to CheckMap and, when tile properties are known, all levels to
 * CheckWithProperties; each appends to the same list of findings. The functions keep no state
 * beyond constant tables built on first use.
 */
#include "LevelStats.h"

#include "TileProperties.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

namespace levelstats {

namespace {

// The false marks a tile row, so Count matches its values against the tile plane. The points only
// matter to the score when no tile properties are known.
StatRow TileRow(std::vector<int16_t> values, int16_t picture, int px, int py, int column, int row, int points = 0) {
    return {false, std::move(values), picture, px, py, column, row, points};
}

// A tile row too, but with -1 for column and row where the other helpers pass a position, and no
// points, so it is counted without adding to the row-based score.
StatRow MarkRow(std::vector<int16_t> values, int16_t picture, int px, int py) {
    return {false, std::move(values), picture, px, py, -1, -1, 0};
}

// The true makes Count look for these values in the info plane and lets Names look them up as
// objects. Sprites bring no points.
StatRow SpriteRow(std::vector<int16_t> values, int16_t picture, int px, int py, int column, int row) {
    return {true, std::move(values), picture, px, py, column, row, 0};
}

// Both ends are included: 221 and 224 give 221, 222, 223, 224. The last value must be below 32767,
// since the int16_t counter has to step past it to end the loop.
std::vector<int16_t> Range(int16_t first, int16_t last) {
    std::vector<int16_t> v;
    for (int16_t i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// Episode 3 draws each item in six tile-sheet rows of 13 tiles.
std::vector<int16_t> SixRows(int16_t first) {
    // For 144 this gives 144, 157, 170, 183, 196 and 209. Episode3 uses the last of the six as the
    // picture of each such row.
    std::vector<int16_t> v;
    for (int16_t i = 0; i < 6; ++i) v.push_back(int16_t(first + 13 * i));
    return v;
}

// A sprite row's picture is one less than its first value, as in 5 with picture 4 or 6-9 with
// picture 5. Row order matters: Count returns its counts by index into this list.
std::vector<StatRow> Episode1() {
    return {
        TileRow({202}, 202, 8, 4, 4, 1, 100),
        TileRow({203}, 203, 8, 28, 4, 4, 200),
        TileRow({201}, 201, 8, 52, 4, 7, 500),
        TileRow({204}, 204, 8, 76, 4, 10, 1000),
        TileRow({205}, 205, 8, 100, 4, 13, 5000),
        TileRow({175}, 175, 72, 4, 12, 1),
        MarkRow({176}, 176, 72, 28),
        MarkRow(Range(221, 224), 222, 72, 52),
        MarkRow(Range(237, 240), 238, 96, 52),
        MarkRow(Range(241, 244), 242, 72, 76),
        MarkRow(Range(245, 248), 246, 96, 76),
        SpriteRow({1}, 0, 140, 4, 21, 3),
        SpriteRow({2}, 1, 136, 44, 21, 7),
        SpriteRow({3}, 2, 136, 84, 21, 12),
        SpriteRow({4}, 3, 200, 12, 28, 2),
        SpriteRow({5}, 4, 200, 28, 28, 5),
        SpriteRow(Range(6, 9), 5, 200, 68, 28, 9),
        SpriteRow({10}, 9, 200, 92, 28, 12),
    };
}

// Tiles 201 and 306 share one row, so both add to the same count and both score 500 when the score
// comes from the rows.
std::vector<StatRow> Episode2() {
    return {
        TileRow({202}, 202, 8, 4, 4, 1, 100),
        TileRow({203}, 203, 8, 28, 4, 4, 200),
        TileRow({201, 306}, 201, 8, 52, 4, 7, 500),
        TileRow({204}, 204, 8, 76, 4, 10, 1000),
        TileRow({205}, 205, 8, 100, 4, 13, 5000),
        TileRow({175}, 175, 72, 4, 12, 1),
        MarkRow({176}, 176, 72, 28),
        SpriteRow({1}, 0, 136, 4, 21, 3),
        SpriteRow({2}, 1, 144, 36, 21, 7),
        SpriteRow({3}, 2, 136, 84, 21, 12),
        SpriteRow({4}, 3, 200, 12, 28, 2),
        SpriteRow({5}, 4, 200, 28, 28, 5),
        SpriteRow({6}, 5, 188, 68, 28, 9),
        SpriteRow({7}, 6, 200, 92, 28, 12),
    };
}

// Sprites 1 and 11 are counted together because both are Vorticons by name. Object values without
// a row here, such as 7 to 10, are valid in a level but are not counted.
std::vector<StatRow> Episode3() {
    return {
        TileRow(SixRows(144), 209, 8, 4, 4, 1, 100),
        TileRow(SixRows(146), 211, 8, 28, 4, 4, 200),
        TileRow(SixRows(145), 210, 8, 52, 4, 7, 500),
        TileRow(SixRows(147), 212, 8, 76, 4, 10, 1000),
        TileRow(SixRows(148), 213, 8, 100, 4, 13, 5000),
        TileRow(SixRows(149), 214, 72, 4, 12, 1),
        TileRow(SixRows(151), 216, 72, 28, 12, 4),
        TileRow(SixRows(150), 215, 72, 52, 12, 7),
        SpriteRow({1, 11}, 0, 136, 4, 21, 2),
        SpriteRow({2}, 1, 144, 28, 21, 6),
        SpriteRow({3}, 2, 136, 60, 21, 9),
        SpriteRow({4}, 3, 144, 92, 21, 13),
        SpriteRow({5}, 4, 200, 4, 28, 2),
        SpriteRow({6}, 5, 200, 44, 28, 6),
        SpriteRow({12}, 11, 200, 68, 28, 9),
        SpriteRow({13}, 12, 200, 92, 28, 12),
    };
}

// A cell past the end of a short plane reads as 0. No stat row lists 0 and Check accepts it as an
// empty info value, so missing cells add no counts and no unknown objects.
int16_t CellValue(std::span<const int16_t> plane, size_t index) { return index < plane.size() ? plane[index] : 0; }

// A side of zero or less gives 0 cells, so the loops over cells do not run and CellAt is not
// reached with a width it cannot divide by. The sides are widened before multiplying to keep the
// product out of int.
size_t CellCount(const LevelView& level) {
    if (level.width <= 0 || level.height <= 0) return 0;
    return size_t(level.width) * size_t(level.height);
}

// Cells lie in row order: with a width of 24, index 50 is column 2 of row 2. The width must be
// positive.
Cell CellAt(const LevelView& level, size_t index) {
    return {int(index % size_t(level.width)), int(index / size_t(level.width))};
}

std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// One more than the highest object value, so valid objects are 1 to the result minus 1: 1-10, 1-7
// and 1-18. An unknown episode gives 0, which leaves no valid object at all. A new object needs
// this number raised as well as a table entry.
int16_t SpriteCount(int episode) {
    switch (episode) {
    case 1: return 11;
    case 2: return 8;
    case 3: return 19;
    default: return 0;
    }
}

namespace {

// What the names come from: the objects each episode places for an info value, as the
// game's players and modders describe them. A direction or kind follows the name where
// one name covers several values. Episode 1's value 10 (what holds the stone over the
// last Vorticon) is called a chain by some and a rope by others, so it stays unnamed.
struct ObjectNameEntry {
    int16_t value;
    // StatRow::Names merges values whose names are equal, so variants of one object must be
    // spelled alike here and differ only in the detail.
    const char* name;
    const char* detail;  // null when the name says all
};

constexpr ObjectNameEntry kEpisode1Objects[] = {
    {1, "Yorp", nullptr},           {2, "Garg", nullptr},
    {3, "Vorticon", nullptr},       {4, "Butler robot", nullptr},
    {5, "Tank robot", nullptr},     {6, "Ice cannon", "up and right"},
    {7, "Ice cannon", "up"},        {8, "Ice cannon", "down"},
    {9, "Ice cannon", "up and left"},
};
constexpr ObjectNameEntry kEpisode2Objects[] = {
    {1, "Vorticon", nullptr}, {2, "Vorticon youth", nullptr}, {3, "Vorticon Elite", nullptr},
    {4, "Scrub", nullptr},    {5, "Guard robot", nullptr},    {6, "Platform", nullptr},
    {7, "Spark", nullptr},
};
constexpr ObjectNameEntry kEpisode3Objects[] = {
    {1, "Vorticon", nullptr},         {2, "Vorticon youth", nullptr},
    {3, "Vorticon mother", nullptr},  {4, "Meep", nullptr},
    {5, "Vorticon ninja", nullptr},   {6, "Foob", nullptr},
    {7, "Ball", nullptr},             {8, "Jack", nullptr},
    {9, "Platform", "horizontal"},    {10, "Platform", "vertical"},
    {11, "Vorticon", "jumping"},      {12, "Mangling machine", "spark"},
    {13, "Mangling machine", "heart"}, {14, "Ray gun", "horizontal"},
    {15, "Ray gun", "vertical"},      {16, "Mangling machine", "arm"},
    {17, "Mangling machine", "left leg"}, {18, "Mangling machine", "right leg"},
};

// Returns a pointer into the constant tables, which stays valid for the whole run, or null for an
// unknown episode or a value without a name. Callers must test for null, since a valid object can
// be unnamed.
const ObjectNameEntry* FindObject(int episode, int16_t value) {
    std::span<const ObjectNameEntry> table;
    switch (episode) {
    case 1: table = kEpisode1Objects; break;
    case 2: table = kEpisode2Objects; break;
    case 3: table = kEpisode3Objects; break;
    default: return nullptr;
    }
    for (const ObjectNameEntry& e : table)
        if (e.value == value) return &e;
    return nullptr;
}

} // namespace

// Joins name and detail, so value 7 of episode 1 gives "Ice cannon, up". An empty string means
// there is no name, and ObjectLabel then falls back to the number.
std::string ObjectName(int episode, int16_t value) {
    const ObjectNameEntry* e = FindObject(episode, value);
    if (!e) return {};
    return e->detail ? std::string(e->name) + ", " + e->detail : std::string(e->name);
}

// 0 stands for "not an entrance". Levels start at 1, so callers can use the result directly as a
// condition.
int EntranceLevel(int16_t value) { return value >= 1 && value <= kLastMarkedLevel ? value : 0; }

// The level is the value's distance above kBlockBase. Only negative values qualify, which keeps
// blocks apart from entrances, whose values are positive; 0 again means that the value is no
// block.
int BlockLevel(int16_t value) {
    const int level = int(value) - int(kBlockBase);
    return value < 0 && level >= 1 && level <= kLastMarkedLevel ? level : 0;
}

// The start comes first because it means the same on maps and in ordinary levels. On a map the
// object names are not used, as small values there are entrances: 6 reads "Entrance to level 6" on
// a map, but "Ice cannon, up and right (object 6)" in a level of episode 1.
std::string ObjectLabel(int episode, int16_t value, bool mapLevel) {
    if (value == kStartValue) return "Player start";
    if (mapLevel) {
        if (const int level = EntranceLevel(value)) return "Entrance to level " + std::to_string(level);
        if (const int level = BlockLevel(value)) return "Block until level " + std::to_string(level);
    }
    const std::string number = "object " + std::to_string(value);
    const std::string name = mapLevel ? std::string() : ObjectName(episode, value);
    return name.empty() ? number : name + " (" + number + ")";
}

// Takes no map flag, so the caller must know that the value comes from a map level; in an ordinary
// level an object value would be labelled as an entrance. Other values give an empty string.
std::string MarkerShortLabel(int16_t value) {
    if (value == kStartValue) return "Start";
    if (const int level = EntranceLevel(value)) return "Ent " + std::to_string(level);
    if (const int level = BlockLevel(value)) return "Blk " + std::to_string(level);
    return {};
}

// The list is built on the first call and then shared, so the returned reference stays valid.
// After the start come an entrance and a block for each level in turn, 1 + 2 * kPaletteLevels
// values in all.
const std::vector<int16_t>& MapPaletteValues() {
    static const std::vector<int16_t> values = [] {
        std::vector<int16_t> made{kStartValue};
        for (int level = 1; level <= kPaletteLevels; ++level) {
            made.push_back(EntranceValue(level));
            made.push_back(BlockValue(level));
        }
        return made;
    }();
    return values;
}

std::vector<MapMarker> MapMarkers(const LevelView& level) {
    if (!level.mapLevel) return {};
    // Sorted as the programs list them: the start, then level by level.
    const auto order = [](int16_t v) {
        // The start gets key 0, and level n gets 2n for its entrance and 2n + 1 for its block, so
        // level 3 uses 6 and 7. Since n is at least 1, no two markers share a key, and -1 is left
        // for values that are no marker.
        if (v == kStartValue) return 0;
        if (const int n = EntranceLevel(v)) return 2 * n;
        if (const int n = BlockLevel(v)) return 2 * n + 1;
        return -1;
    };
    // The map's ascending keys do the sorting, and one entry gathers all cells that hold the same
    // marker.
    std::map<int, MapMarker> found;
    const size_t cells = CellCount(level);
    for (size_t i = 0; i < cells; ++i) {
        const int16_t value = CellValue(level.info, i);
        const int key = order(value);
        if (key < 0) continue;
        MapMarker& marker = found[key];
        // An entry just created by found[key] has no cells yet, and each pass adds one below, so
        // value and name are filled in exactly once per marker.
        if (marker.cells.empty()) {
            marker.value = value;
            marker.name = ObjectLabel(level.episode, value, true);
        }
        marker.cells.push_back(CellAt(level, i));
    }
    std::vector<MapMarker> markers;
    // Moving the markers empties those in the map, which is discarded right after.
    for (auto& [key, marker] : found) markers.push_back(std::move(marker));
    return markers;
}

std::string CellText(Cell cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

std::string CellsText(const std::vector<Cell>& cells, std::size_t most) {
    // At least one cell is shown even when most is 0, so that the text does not consist of a
    // remainder alone. An empty list still gives an empty text.
    const std::size_t shown = std::min(cells.size(), std::max<std::size_t>(most, 1));
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        // The "and" goes before the last cell only when none are left out. Otherwise it is kept
        // for the remainder: five cells with most at 3 give three cells parted by commas, then "
        // and 2 more cells".
        if (i > 0) text += shown == cells.size() && i + 1 == shown ? " and " : ", ";
        text += CellText(cells[i]);
    }
    if (shown < cells.size()) text += " and " + Plural(cells.size() - shown, "more cell", "more cells");
    return text;
}

// Gives the plain names without details, each once, in the order of the values. Sprites 6-9 of
// episode 1 give "Ice cannon", not four entries. Tile rows and unnamed objects give an empty
// string.
std::string StatRow::Names(int episode) const {
    if (!sprite) return {};
    std::string names;
    std::vector<std::string> seen;
    for (int16_t v : values) {
        const ObjectNameEntry* e = FindObject(episode, v);
        if (!e || std::find(seen.begin(), seen.end(), e->name) != seen.end()) continue;
        seen.emplace_back(e->name);
        names += (names.empty() ? "" : ", ") + std::string(e->name);
    }
    return names;
}

// Sprites 6-9 of episode 1 become "Ice cannon (sprites 6-9)", while rows without a name, tile rows
// among them, show the label alone.
std::string StatRow::Title(int episode) const {
    const std::string names = Names(episode);
    return names.empty() ? Label() : names + " (" + Label() + ")";
}

std::string StatRow::Label() const {
    std::string text = sprite ? "sprite" : "tile";
    if (values.size() > 1) text += "s";
    // Compares only the ends with the count, so a row must list distinct values in ascending
    // order. For 221-224 the difference 3 equals 4 - 1 and a range is printed; for 144 to 209 it
    // is 65 rather than 5, so all six are listed. Two values are listed even when they are
    // neighbours.
    const bool consecutive =
        values.size() > 2 && values.back() - values.front() == int(values.size()) - 1;
    if (consecutive) return text + " " + std::to_string(values.front()) + "-" + std::to_string(values.back());
    for (size_t i = 0; i < values.size(); ++i) text += (i ? ", " : " ") + std::to_string(values[i]);
    return text;
}

// All three tables are built together on the first call and kept, so the references stay valid. An
// episode outside 1 to 3 gets an empty list, which makes Count return no counts instead of
// failing.
const std::vector<StatRow>& StatRows(int episode) {
    static const std::vector<StatRow> tables[3] = {Episode1(), Episode2(), Episode3()};
    static const std::vector<StatRow> none;
    return episode >= 1 && episode <= 3 ? tables[episode - 1] : none;
}

// Adds one count per listed value in each plane, then works out the score from the tile properties
// if they are known, else from the points of the rows.
Statistics Count(const LevelView& level, const TileProperties* properties) {
    const std::vector<StatRow>& rows = StatRows(level.episode);
    Statistics stats;
    stats.counts.assign(rows.size(), 0);

    // The row each value counts for, first listed row winning.
    std::map<int16_t, size_t> tileRow, infoRow;
    // Tiles and sprites need separate maps because the same number means different things in the
    // two planes. emplace leaves an existing entry alone, which is what lets the first row win.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int16_t v : rows[r].values) (rows[r].sprite ? infoRow : tileRow).emplace(v, r);

    const size_t cells = CellCount(level);
    for (size_t i = 0; i < cells; ++i) {
        // The two planes are looked up independently, so one cell can count for a tile row and for
        // a sprite row.
        if (auto t = tileRow.find(CellValue(level.tiles, i)); t != tileRow.end()) ++stats.counts[t->second];
        if (auto s = infoRow.find(CellValue(level.info, i)); s != infoRow.end()) ++stats.counts[s->second];
    }
    // With known properties the score takes every tile cell, including tiles that no row lists.
    // The early return keeps the points of the rows from being added on top.
    if (properties && properties->Known()) {
        for (size_t i = 0; i < cells; ++i) stats.totalScore += properties->Points(CellValue(level.tiles, i));
        return stats;
    }
    // In episode 1, three cells of tile 202 and two of tile 201 give 3 * 100 + 2 * 500 = 1300.
    for (size_t r = 0; r < rows.size(); ++r) stats.totalScore += rows[r].points * stats.counts[r];
    return stats;
}

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// rule added without a name. The last return covers values outside the enumeration.
const char* RuleName(Rule rule) {
    switch (rule) {
    case Rule::NoStart: return "no-start";
    case Rule::SeveralStarts: return "several-starts";
    case Rule::StartOutside: return "start-outside";
    case Rule::EntranceWithoutLevel: return "entrance-without-level";
    case Rule::EntranceTwice: return "entrance-twice";
    case Rule::BlockApart: return "block-apart";
    case Rule::UnknownInfo: return "unknown-info";
    case Rule::TileOutOfRange: return "tile-out-of-range";
    case Rule::SmallerThanView: return "smaller-than-view";
    case Rule::TooLarge: return "too-large";
    case Rule::StartInWall: return "start-in-wall";
    case Rule::SpriteInWall: return "sprite-in-wall";
    case Rule::NoExit: return "no-exit";
    case Rule::DoorWithoutKey: return "door-without-key";
    case Rule::OpenEdge: return "open-edge";
    }
    return "unknown";
}

// Only the three rules about the player start count as stopping play; a new rule does not unless
// it is added here.
bool StopsPlay(Rule rule) {
    return rule == Rule::NoStart || rule == Rule::SeveralStarts || rule == Rule::StartOutside;
}

namespace {

// "Two", "Three" ... "Ten", then the figure: how many of a thing, at the start of a message.
std::string CountWord(size_t n) {
    static const char* const words[] = {"No", "One", "Two", "Three", "Four", "Five",
                                        "Six", "Seven", "Eight", "Nine", "Ten"};
    // The table covers 0 to 10, so 11 is the first number written in figures.
    return n < std::size(words) ? words[n] : std::to_string(n);
}

// "at (4, 19)" or "in 3 cells, at (1, 2), (3, 4) and (5, 6)".
std::string WhereText(const std::vector<Cell>& cells) {
    return (cells.size() == 1 ? std::string() : "in " + Plural(cells.size(), "cell", "cells") + ", ") + "at " +
           CellsText(cells);
}

// A level file name as the game looks for it: "LEVEL03.CK1".
std::string LevelFileName(int episode, int level) {
    // Levels below 10 are padded to two digits. LevelFileInFolder builds a name of the same form
    // for its search, so the two must change together.
    const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
    return "LEVEL" + number + ".CK" + std::to_string(episode);
}

// True for the eight cells around a cell, diagonals included, and false for the cell itself.
bool Beside(Cell a, Cell b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a == b); }

// The rules of an episode's map: every entrance leads to a level file of the folder, each
// level has one entrance, and its blocks stand beside it.
void CheckMap(const LevelView& level, const CheckContext& context, std::vector<Finding>& findings) {
    // Entrances and blocks are all gathered before anything is judged, because a block may come
    // earlier in row order than its entrance. The maps also put the findings in order of level
    // number.
    std::map<int, std::vector<Cell>> entrances, blocks;
    const size_t cells = CellCount(level);
    for (size_t i = 0; i < cells; ++i) {
        const int16_t value = CellValue(level.info, i);
        if (const int n = EntranceLevel(value)) entrances[n].push_back(CellAt(level, i));
        else if (const int n = BlockLevel(value)) blocks[n].push_back(CellAt(level, i));
    }
    // levelFileExists may be unset, and then this rule is skipped rather than reporting every
    // entrance. An entrance numbered kMapLevelNumber is not looked up either.
    if (context.levelFileExists)
        for (const auto& [n, where] : entrances)
            if (n != kMapLevelNumber && !context.levelFileExists(n))
                findings.push_back({Rule::EntranceWithoutLevel,
                                    "Entrance to level " + std::to_string(n) + " " + WhereText(where) +
                                        ", but the level's folder has no " + LevelFileName(level.episode, n) +
                                        ": save level " + std::to_string(n) + " there or remove the entrance",
                                    where});
    for (const auto& [n, where] : entrances)
        if (where.size() > 1)
            findings.push_back({Rule::EntranceTwice,
                                CountWord(where.size()) + " entrances to level " + std::to_string(n) + ", at " +
                                    CellsText(where) + ": keep one",
                                where});
    for (const auto& [n, where] : blocks) {
        // Without an entrance every block of the level counts as apart. With several entrances,
        // standing next to one of them is enough.
        const auto entrance = entrances.find(n);
        std::vector<Cell> apart;
        for (const Cell& block : where) {
            const bool beside = entrance != entrances.end() &&
                                std::any_of(entrance->second.begin(), entrance->second.end(),
                                            [&](const Cell& e) { return Beside(block, e); });
            if (!beside) apart.push_back(block);
        }
        if (apart.empty()) continue;
        const std::string what = apart.size() == 1 ? "Block until level " + std::to_string(n) + " at "
                                                   : CountWord(apart.size()) + " blocks until level " +
                                                         std::to_string(n) + ", at ";
        // The advice depends on the cause: with no entrance on the map, moving the block would not
        // help, so the text asks for an entrance or for the block to be removed. Otherwise it asks
        // to move only the blocks listed, since those already beside the entrance were left out.
        const std::string why = entrance == entrances.end()
                                    ? ", but the map has no entrance to level " + std::to_string(n) +
                                          ": place the entrance beside " + (apart.size() == 1 ? "it" : "them") +
                                          " or remove " + (apart.size() == 1 ? "it" : "them")
                                    : (apart.size() == 1 ? " is" : " are") +
                                          std::string(" not next to the entrance to level ") + std::to_string(n) +
                                          ": move " + (apart.size() == 1 ? "it" : "them") + " beside the entrance";
        findings.push_back({Rule::BlockApart, what + CellsText(apart) + why, apart});
    }
}

// In a level 24 wide, columns 2 to 21 are inside the border. A level with a side of 4 or less has
// no inside at all.
bool InBorder(const LevelView& level, Cell c) {
    return c.x < 2 || c.y < 2 || c.x >= level.width - 2 || c.y >= level.height - 2;
}

// "(4, 19)", "(4, 19) and (30, 19)", "(1, 2), (3, 4) and (5, 6)".
std::string CellList(const std::vector<Cell>& cells) {
    // Lists every cell, with no limit such as CellsText has, so the text grows with the number of
    // cells.
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += i + 1 == cells.size() ? " and " : ", ";
        text += "(" + std::to_string(cells[i].x) + ", " + std::to_string(cells[i].y) + ")";
    }
    return text;
}

// The checks that need to know what each tile does.
void CheckWithProperties(const LevelView& level, const TileProperties& table, std::vector<Finding>& findings) {
    using namespace tilebehaviour;
    const size_t cells = CellCount(level);
    auto property = [&](size_t i) { return table.Find(CellValue(level.tiles, i)); };
    // A tile without an entry in the table counts as doing nothing, so it is never an exit, a door
    // or a key.
    auto behaviour = [&](size_t i) {
        const TileProperty* p = property(i);
        return p ? p->behaviour : kNothing;
    };

    std::vector<Cell> startsInWalls, spritesInWalls;
    bool exit = false;
    std::map<int, std::vector<Cell>> doors; // by colour 0..3
    bool keys[4] = {};
    for (size_t i = 0; i < cells; ++i) {
        const TileProperty* p = property(i);
        const int16_t info = CellValue(level.info, i);
        // A start is reported when its tile blocks on any side, an object only when its tile
        // blocks on all sides. Objects are tested in ordinary levels only, because on a map the
        // same small values are entrances.
        if (info == kStartValue && p && p->BlocksAnySide()) startsInWalls.push_back(CellAt(level, i));
        else if (!level.mapLevel && info >= 1 && info < SpriteCount(level.episode) && p && p->BlocksAllSides())
            spritesInWalls.push_back(CellAt(level, i));
        const int16_t b = behaviour(i);
        if (b == kExit || b == kTeleporter) exit = true;
        // The offset from the first door or key is a colour from 0 to 3, which ties a door to its
        // key and keeps the index within keys. Messages show it plus one, so colour 0 is door 1.
        if (b >= kDoor1 && b < kDoor1 + 4) doors[b - kDoor1].push_back(CellAt(level, i));
        if (b >= kKey1 && b < kKey1 + 4) keys[b - kKey1] = true;
    }
    if (!startsInWalls.empty()) {
        const bool one = startsInWalls.size() == 1;
        findings.push_back({Rule::StartInWall,
                            std::string(one ? "The player starts inside a blocking tile" : "Player starts inside blocking tiles") +
                                ", at " + CellList(startsInWalls) + ": move " + (one ? "it" : "them") + " into open space",
                            startsInWalls});
    }
    if (!spritesInWalls.empty()) {
        const bool one = spritesInWalls.size() == 1;
        findings.push_back({Rule::SpriteInWall,
                            std::string(one ? "An object is inside a solid tile" : "Objects are inside solid tiles") +
                                ", at " + CellList(spritesInWalls) + ": move " + (one ? "it" : "them") +
                                " into open space, or it cannot move",
                            spritesInWalls});
    }
    // One exit or teleporter anywhere satisfies this rule; whether the player can get to it is not
    // tested. Map levels are exempt.
    if (!level.mapLevel && !exit)
        findings.push_back({Rule::NoExit, "No exit tile in the level: put one where the player can reach it, or the level cannot be finished", {}});
    if (!level.mapLevel)
        for (auto& [colour, where] : doors) {
            // One key of the colour anywhere is enough for all its doors, even if it lies behind
            // one of them.
            if (keys[colour]) continue;
            const std::string n = std::to_string(colour + 1);
            // Offers the lowest-numbered tile that acts as this key. When the episode has none,
            // the example stays empty and the message still reads correctly.
            std::string example;
            for (int t = 0; t < table.EntryCount() && t < table.TileCount(); ++t)
                if (table.Find(t)->behaviour == kKey1 + colour) {
                    example = " (tile " + std::to_string(t) + ")";
                    break;
                }
            // The parts of a braced list are evaluated from left to right, so the text has read
            // the cells before the last part moves them away. The other findings that move their
            // cells rely on the same order.
            findings.push_back({Rule::DoorWithoutKey,
                                std::string(where.size() == 1 ? "Door " : "Doors ") + n + " at " + CellList(where) +
                                    " but no key " + n + " in the level: put a key " + n + example +
                                    " where the player can reach it, or the door cannot be opened",
                                std::move(where)});
        }

    // A cell of the outermost ring lets the player out when it does not stop him stepping
    // into it towards the outside: the left column must block from the right, the top row
    // from below, and so on.
    std::vector<Cell> open;
    for (size_t i = 0; i < cells; ++i) {
        const Cell c = CellAt(level, i);
        const bool left = c.x == 0, right = c.x == level.width - 1, top = c.y == 0, bottom = c.y == level.height - 1;
        if (!left && !right && !top && !bottom) continue;
        const TileProperty* p = property(i);
        // A corner must pass two tests: cell (0, 0) is closed only if its tile blocks from the
        // right and from below. In a level one cell wide, each cell is both left and right edge
        // and needs both sides blocked. A tile without an entry counts as open.
        const bool closed = p && (!left || p->right != 0) && (!right || p->left != 0) && (!top || p->bottom != 0) &&
                            (!bottom || p->top != 0);
        if (!closed) open.push_back(c);
    }
    if (!open.empty())
        findings.push_back({Rule::OpenEdge,
                            "The level's edge is open at " + CellList(open) +
                                ": the player can walk out of the level there; put tiles there that block the way out",
                            std::move(open)});
}

} // namespace

// Reports every problem found instead of stopping at the first, in a fixed order: starts, map,
// unknown values, size, then the checks based on tile properties. A level without cells gets past
// the scan and is reported for its missing start.
std::vector<Finding> Check(const LevelView& level, const CheckContext& context) {
    const std::optional<int>& tileCount = context.tileCount;
    std::vector<Finding> findings;
    const size_t cells = CellCount(level);
    // An unknown episode gives 0 here, so in an ordinary level every info value other than 0 and
    // the start is then reported as unknown.
    const int16_t spriteCount = SpriteCount(level.episode);

    std::vector<Cell> starts;
    // Keyed by value, so a wrong value used in many cells makes one finding that lists them all,
    // not one per cell.
    std::map<int16_t, std::vector<Cell>> unknownInfo, missingTiles;
    for (size_t i = 0; i < cells; ++i) {
        const int16_t info = CellValue(level.info, i);
        if (info == kStartValue)
            starts.push_back(CellAt(level, i));
        else if (!level.mapLevel && info != 0 && !(info >= 1 && info < spriteCount))
            unknownInfo[info].push_back(CellAt(level, i));
        const int16_t tile = CellValue(level.tiles, i);
        // Without a tile count no tile can be judged, so none is reported. The test for negatives
        // is needed because the planes are read as int16_t, where words from 0x8000 up are below
        // zero.
        if (tileCount && (tile < 0 || tile >= *tileCount)) missingTiles[tile].push_back(CellAt(level, i));
    }

    if (starts.empty())
        findings.push_back({Rule::NoStart, "No player start: place one (sprite 255) where the player is to begin", {}});
    if (starts.size() > 1)
        findings.push_back({Rule::SeveralStarts,
                            CountWord(starts.size()) + " player starts, at " + CellsText(starts) + ": remove " +
                                (starts.size() == 2 ? "one" : "all but one"),
                            starts});
    std::vector<Cell> outside;
    // Each start is tested, even when there are several, so a level can be reported under both
    // rules.
    for (const Cell& c : starts)
        if (InBorder(level, c)) outside.push_back(c);
    if (!outside.empty())
        findings.push_back(
            {Rule::StartOutside,
             (outside.size() == 1 ? "Player start at " + CellsText(outside) + " is"
                                  : CountWord(outside.size()) + " player starts, at " + CellsText(outside) + ", are") +
                 " in the level's outer border of two cells, where the game cannot show the player: move " +
                 (outside.size() == 1 ? "it" : "them") + " inside",
             outside});
    if (level.mapLevel) CheckMap(level, context, findings);
    // The hint needs at least one valid object: episode 1 gives "objects are 1-10", an unknown
    // episode gives no hint.
    const std::string objects = spriteCount > 1 ? " (objects are 1-" + std::to_string(spriteCount - 1) + ")" : "";
    for (auto& [value, where] : unknownInfo)
        findings.push_back({Rule::UnknownInfo,
                            "Sprite value " + std::to_string(value) + " " + WhereText(where) +
                                " is no object of episode " + std::to_string(level.episode) + objects +
                                ": remove it or place an object",
                            std::move(where)});
    // This map is filled only when a tile count was given, so tileCount can be read here without
    // testing it again.
    for (auto& [value, where] : missingTiles)
        findings.push_back({Rule::TileOutOfRange,
                            "Tile " + std::to_string(value) + " " + WhereText(where) + " is not among the episode's " +
                                std::to_string(*tileCount) + " tiles: paint a tile from 0 to " +
                                std::to_string(*tileCount - 1) + " there",
                            std::move(where)});
    if ((level.width < kViewWidth || level.height < kViewHeight))
        findings.push_back({Rule::SmallerThanView,
                            "The level is " + std::to_string(level.width) + " x " + std::to_string(level.height) +
                                ", smaller than the full-screen editor's view of " + std::to_string(kViewWidth) +
                                " x " + std::to_string(kViewHeight) + ": make it at least that large",
                            {}});
    // Judged by the number of cells alone, so one side may be long as long as the other is short.
    if (cells > size_t(kMaxPlayableCells))
        findings.push_back({Rule::TooLarge,
                            "The level has " + std::to_string(cells) + " cells, more than the " +
                                std::to_string(kMaxPlayableCells) + " the game copes with: make it smaller",
                            {}});

    // Runs last, and only with a table that is known: with an empty one, every edge cell would
    // count as open and no exit would be found.
    if (context.properties && context.properties->Known()) CheckWithProperties(level, *context.properties, findings);
    return findings;
}

} // namespace levelstats
