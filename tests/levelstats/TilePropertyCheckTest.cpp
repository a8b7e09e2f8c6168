// The check's rules that need the game's tile table, and the score the table gives, on
// small levels built cell by cell with a small table.
#include "LevelStats.h"
#include "TileProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelstats {
namespace {

// The numbers index the table built below directly. They also appear in expected texts: the
// message test's "key 2 (tile 7)" is kKey2, so renumbering a tile means changing those strings
// too.
enum : int16_t {
    kAir = 0, kWall = 1, kPlatform = 2, kExitTile = 3, kDoor1 = 4, kKey1 = 5, kDoor2 = 6, kKey2 = 7,
    kRightOnly = 8, kLeftOnly = 9, kTeleporter = 10, kDeadly = 11, kItem = 202,
};

// Builds the small table. Tiles not assigned here keep a default entry with no blocking side and
// no behaviour, which is why kAir needs no line and why tile 203 scores nothing in the last test.
TileProperties Table() {
    std::vector<TileProperty> t(611);
    // In these braces the second value is the behaviour, as the door entries show, and the third
    // blocks from above: kPlatform sets it alone and closes a bottom row cell.
    t[kWall] = {1, 0, 1, 1, 1, 1};
    t[kPlatform] = {1, 0, 1, 0, 0, 0};
    t[kExitTile].behaviour = tilebehaviour::kExit;
    t[kDoor1] = {1, tilebehaviour::kDoor1, 1, 1, 1, 1};
    t[kKey1].behaviour = tilebehaviour::kKey1;
    // The second door and key use the first one's behaviour plus 1, so door and key numbers run in
    // step.
    t[kDoor2] = {1, tilebehaviour::kDoor1 + 1, 1, 1, 1, 1};
    t[kKey2].behaviour = tilebehaviour::kKey1 + 1;
    t[kRightOnly].right = 1;
    t[kLeftOnly].left = 1;
    t[kTeleporter].behaviour = tilebehaviour::kTeleporter;
    t[kDeadly].behaviour = tilebehaviour::kDeadly;
    t[kItem].behaviour = tilebehaviour::kPoints5000; // the statistics' rows say 100; the table wins
    t[300].behaviour = tilebehaviour::kPoints500;     // in no row at all
    return TileProperties(1, std::move(t), 611);
}

// A walled level with the start and an exit: clean by every rule.
struct Fixture {
    // Must stay declared before tiles and info: members are initialised in declaration order, and
    // the constructor sizes both vectors from width * height, 22 * 12 = 264 cells.
    int width = 22, height = 12;
    std::vector<int16_t> tiles, info;
    // Set for the map, where a missing exit, objects in walls and doors without keys raise no
    // finding.
    bool mapLevel = false;

    Fixture() : tiles(size_t(width * height), kAir), info(size_t(width * height), 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) Tile(x, y, kWall);
        // The default start and exit. A case that wants its own start first clears this one with
        // Info(2, 8, 0).
        Info(2, 8, kStartValue);
        Tile(19, 9, kExitTile);
    }
    // Cells are stored row by row, so (5, 5) is index 5 * 22 + 5 = 115. x must stay within
    // 0..width - 1 and y within 0..height - 1. Returning the fixture lets changes be chained.
    Fixture& Tile(int x, int y, int16_t v) {
        tiles[size_t(y * width + x)] = v;
        return *this;
    }
    Fixture& Info(int x, int y, int16_t v) {
        info[size_t(y * width + x)] = v;
        return *this;
    }
    LevelView View() const { return {1, width, height, tiles, info, mapLevel}; }
};

// Relies on the order of the Rule enum: the rules that need the table start at StartInWall and run
// to the end. A rule added after it counts as needing the table.
bool NeedsTable(Rule r) { return r >= Rule::StartInWall; }

// Runs the whole check but keeps just the rules that need the table, so findings of the other
// rules cannot disturb the expected counts. A null table means none is known.
std::vector<Finding> TableFindings(const Fixture& level, const TileProperties* table) {
    CheckContext context;
    context.properties = table;
    std::vector<Finding> found;
    for (Finding& f : Check(level.View(), context))
        if (NeedsTable(f.rule)) found.push_back(std::move(f));
    return found;
}

TEST(TileCheck, EachRuleIsCaughtWithItsCellsOnlyWhenTheTableIsKnown) {
    const TileProperties table = Table();
    struct Case {
        const char* what;
        Fixture level;
        Rule rule;
        std::vector<Cell> cells;
    };
    std::vector<Case> cases;
    // The chained calls return a reference to a temporary, which is copied into the case before
    // the statement ends.
    cases.push_back({"start in a wall", Fixture().Info(2, 8, 0).Info(5, 5, kStartValue).Tile(5, 5, kWall),
                     Rule::StartInWall, {{5, 5}}});
    // One blocked side is enough to fault a start. Objects are treated more mildly: the next test
    // puts one on the same platform tile without a finding.
    cases.push_back({"start in a tile blocking one side",
                     Fixture().Info(2, 8, 0).Info(5, 5, kStartValue).Tile(5, 5, kPlatform), Rule::StartInWall, {{5, 5}}});
    // Key 1 at (8, 8) is there for the door at (7, 4). Without it DoorWithoutKey would be raised
    // as well, and the case expects exactly one finding.
    cases.push_back({"objects in walls", Fixture().Info(6, 4, 1).Tile(6, 4, kWall).Info(7, 4, 2).Tile(7, 4, kDoor1).Tile(8, 8, kKey1),
                     Rule::SpriteInWall, {{6, 4}, {7, 4}}});
    // The finding is about a tile that is absent, so it has no cells to point at.
    cases.push_back({"no exit", Fixture().Tile(19, 9, kAir), Rule::NoExit, {}});
    // Both cells of door 1 belong to a single finding. Door 2 has its key at (3, 3) and must not
    // appear among the cells.
    cases.push_back({"a door without its key", Fixture().Tile(10, 9, kDoor1).Tile(10, 10, kDoor1).Tile(12, 10, kDoor2).Tile(3, 3, kKey2),
                     Rule::DoorWithoutKey, {{10, 9}, {10, 10}}});
    // The one-sided tiles here block a side other than the one facing the inside: kLeftOnly in the
    // left column, for example, does not stop a player coming from the right. The expected cells
    // run row by row, not in the order they were set.
    cases.push_back({"edge cells open to the inside",
                     Fixture().Tile(0, 4, kAir).Tile(0, 5, kLeftOnly).Tile(21, 11, kRightOnly).Tile(7, 0, kPlatform),
                     Rule::OpenEdge, {{7, 0}, {0, 4}, {0, 5}, {21, 11}}});
    for (const Case& c : cases) {
        const std::vector<Finding> found = TableFindings(c.level, &table);
        // Asserted, not just expected, because the next lines read found[0].
        ASSERT_EQ(found.size(), 1u) << c.what << ": " << (found.empty() ? "" : found[0].message);
        EXPECT_EQ(found[0].rule, c.rule) << c.what;
        EXPECT_EQ(found[0].cells, c.cells) << c.what;
        EXPECT_TRUE(TableFindings(c.level, nullptr).empty()) << c.what;
        // A default-constructed table holds no known properties and must act just like a null
        // pointer.
        const TileProperties unknown;
        EXPECT_TRUE(TableFindings(c.level, &unknown).empty()) << c.what;
    }
}

TEST(TileCheck, WhatIsNoFault) {
    const TileProperties table = Table();
    struct Case {
        const char* what;
        Fixture level;
    };
    std::vector<Case> cases;
    cases.push_back({"the walled level", Fixture()});
    // The platform blocks one side, which does not count as a wall for an object, and the deadly
    // tile blocks none, so a start may stand on it.
    cases.push_back({"an object on a platform tile, a start on a deadly one",
                     Fixture().Info(6, 4, 1).Tile(6, 4, kPlatform).Info(2, 8, 0).Info(4, 8, kStartValue).Tile(4, 8, kDeadly)});
    cases.push_back({"a teleporter for the exit", Fixture().Tile(19, 9, kTeleporter)});
    cases.push_back({"doors with their keys", Fixture().Tile(10, 9, kDoor1).Tile(3, 3, kKey1).Tile(11, 9, kDoor2).Tile(4, 3, kKey2)});
    // Edge cells that block the way out: the left column from the right, the bottom row from above.
    cases.push_back({"edge cells closed towards the outside", Fixture().Tile(0, 4, kRightOnly).Tile(9, 11, kPlatform)});
    Fixture map;
    map.mapLevel = true;
    // On an ordinary level these changes would raise NoExit, SpriteInWall and DoorWithoutKey.
    map.Tile(19, 9, kAir).Info(6, 4, 5).Tile(6, 4, kWall).Tile(10, 9, kDoor1);
    cases.push_back({"the map: no exit, places in walls, doors", map});
    for (const Case& c : cases) {
        const std::vector<Finding> found = TableFindings(c.level, &table);
        EXPECT_TRUE(found.empty()) << c.what << ": " << (found.empty() ? "" : found[0].message);
    }
}

TEST(TileCheck, MessagesSayWhatIsWrongAndWhatToDo) {
    const TileProperties table = Table();
    Fixture level;
    // Two blocked starts give one message that joins their positions with "and".
    level.Info(2, 8, kStartValue).Tile(2, 8, kWall).Info(9, 8, kStartValue).Tile(9, 8, kPlatform);
    level.Tile(19, 9, kAir).Tile(10, 9, kDoor2).Tile(0, 3, kAir);
    // The findings are compared in the order the check returns them, which is the order of the
    // rules and not of the edits above.
    const std::vector<Finding> found = TableFindings(level, &table);
    std::vector<std::string> messages;
    for (const Finding& f : found) messages.push_back(f.message);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Player starts inside blocking tiles, at (2, 8) and (9, 8): move them into open space",
                            "No exit tile in the level: put one where the player can reach it, or the level cannot be finished",
                            "Door 2 at (10, 9) but no key 2 in the level: put a key 2 (tile 7) where the player can reach "
                            "it, or the door cannot be opened",
                            "The level's edge is open at (0, 3): the player can walk out of the level there; put tiles "
                            "there that block the way out",
                        }));
    EXPECT_STREQ(RuleName(Rule::StartInWall), "start-in-wall");
    EXPECT_STREQ(RuleName(Rule::SpriteInWall), "sprite-in-wall");
    EXPECT_STREQ(RuleName(Rule::NoExit), "no-exit");
    EXPECT_STREQ(RuleName(Rule::DoorWithoutKey), "door-without-key");
    EXPECT_STREQ(RuleName(Rule::OpenEdge), "open-edge");
}

TEST(TileCheck, TheScoreComesFromTheTableWhenItIsKnown) {
    const TileProperties table = Table();
    Fixture level;
    // By the rows, 202 is worth 100, 203 is worth 200 and 300 nothing, giving 400. By the table,
    // 202 is worth 5000, 300 is worth 500 and 203 nothing, giving 10500.
    level.Tile(3, 3, kItem).Tile(4, 3, kItem).Tile(5, 3, 300).Tile(6, 3, 203);
    const Statistics rows = Count(level.View());
    const Statistics fromTable = Count(level.View(), &table);
    EXPECT_EQ(rows.totalScore, 2 * 100 + 200);
    EXPECT_EQ(fromTable.totalScore, 2 * 5000 + 500); // tile 203 gives nothing by this table
    // The table changes the score but not the counts.
    EXPECT_EQ(fromTable.counts, rows.counts);
    const TileProperties unknown;
    // With an unknown table the score falls back to the rows.
    EXPECT_EQ(Count(level.View(), &unknown).totalScore, rows.totalScore);
}

} // namespace
} // namespace levelstats
