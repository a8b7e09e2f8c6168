// Item counts, total score and the level check on small levels built cell by cell.
#include "KnownLevels.h"
#include "LevelStats.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace levelstats {
namespace {

// A level filled with a tile no table counts, with nothing placed.
struct TestLevel {
    // Both planes are stored row by row, cell (x, y) at y * width + x. The fields stay open so
    // that a test can change the episode, the map flag or the length of a plane after building the
    // level.
    int episode, width, height;
    std::vector<int16_t> tiles, info;
    bool mapLevel = false;

    // 143 stands in none of the rows the cases look at, so only the tiles a test places can add to
    // a count or to the score.
    TestLevel(int e, int w, int h, int16_t fill = 143)
        : episode(e), width(w), height(h), tiles(size_t(w * h), fill), info(size_t(w * h), 0) {}
    // Returns the level itself so that placements can be chained. The cell must lie inside the
    // level; setting the same cell again replaces its value, which cases below use to remove
    // things with 0.
    TestLevel& Tile(int x, int y, int16_t v) {
        tiles[size_t(y * width + x)] = v;
        return *this;
    }
    TestLevel& Info(int x, int y, int16_t v) {
        info[size_t(y * width + x)] = v;
        return *this;
    }
    LevelView View() const { return {episode, width, height, tiles, info, mapLevel}; }
};

// The count of the row that lists `value`, or -1 when no row does.
int32_t CountFor(const TestLevel& level, const Statistics& stats, bool sprite, int16_t value) {
    // Rows and counts run in parallel: counts[r] belongs to rows[r]. The sprite flag has to match
    // as well, since the same number can mean a tile in one row and an object in another.
    const auto& rows = StatRows(level.episode);
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].sprite == sprite)
            for (int16_t v : rows[r].values)
                if (v == value) return stats.counts[r];
    // -1 keeps a value that no row lists apart from a listed one that was not found in the level,
    // which gives 0.
    return -1;
}

// One value to look up, with the count of the whole row it belongs to. With 221 and 224 placed,
// asking for 222 gives 2 because the three share a row.
struct Expected {
    bool sprite;
    int16_t value;
    int32_t count;
};

struct CountCase {
    const char* name;
    TestLevel level;
    std::vector<Expected> expected;
    int32_t totalScore;
};

std::vector<CountCase> CountCases() {
    std::vector<CountCase> cases;
    {
        TestLevel l(1, 20, 12);
        // Three of 202 at 100 each, one 203 at 200 and one 205 at 5000 make the 5500 expected
        // below. The tiles 175, 224 and 221 are counted but score nothing.
        l.Tile(0, 0, 202).Tile(19, 11, 202).Tile(5, 5, 202); // border cells count too
        l.Tile(6, 5, 203).Tile(7, 5, 205);
        l.Tile(3, 3, 175).Tile(4, 3, 224).Tile(4, 4, 221);
        l.Info(2, 2, 1).Info(3, 2, 6).Info(4, 2, 7).Info(5, 2, 9).Info(6, 2, 10);
        l.Info(7, 2, 255).Info(8, 2, 11); // the start and an unknown value count for no row
        cases.push_back({"episode 1",
                         l,
                         {{false, 202, 3}, {false, 203, 1}, {false, 201, 0}, {false, 205, 1}, {false, 175, 1},
                          {false, 176, 0}, {false, 222, 2}, {false, 238, 0}, {true, 1, 1}, {true, 2, 0},
                          {true, 6, 3}, {true, 10, 1}},
                         5500});
    }
    {
        TestLevel l(2, 20, 12);
        // 306 and 201 share a row worth 500, so three of them and one 204 at 1000 give 2500.
        l.Tile(2, 2, 306).Tile(3, 2, 306).Tile(4, 2, 201).Tile(5, 2, 204).Tile(6, 2, 176);
        l.Info(2, 3, 7).Info(3, 3, 7).Info(4, 3, 5).Info(5, 3, 8);
        cases.push_back({"episode 2",
                         l,
                         {{false, 201, 3}, {false, 204, 1}, {false, 202, 0}, {false, 176, 1}, {true, 7, 2},
                          {true, 5, 1}, {true, 1, 0}},
                         2500});
    }
    {
        TestLevel l(3, 20, 12);
        // 157, 209 and 144 are one row of 100 each and 213 scores 5000, together 5300. 150 and 215
        // are counted in one row but add nothing.
        l.Tile(2, 2, 157).Tile(3, 2, 209).Tile(4, 2, 144).Tile(5, 2, 213).Tile(6, 2, 150).Tile(7, 2, 215);
        l.Tile(8, 2, 201); // here 201 belongs to the row of 214, which scores nothing
        // 1 and 11 share a row, which gives 2. Value 7 is in no row of this episode, hence the -1
        // expected for it.
        l.Info(2, 3, 1).Info(3, 3, 11).Info(4, 3, 13).Info(5, 3, 7);
        cases.push_back({"episode 3",
                         l,
                         {{false, 209, 3}, {false, 213, 1}, {false, 215, 2}, {false, 214, 1}, {true, 1, 2},
                          {true, 13, 1}, {true, 7, -1}},
                         5300});
    }
    cases.push_back({"new level", TestLevel(1, 30, 20), {{false, 202, 0}, {true, 1, 0}}, 0});
    return cases;
}

TEST(LevelStatsCount, CountsItemsSpritesAndScoreOfEachEpisode) {
    for (const CountCase& c : CountCases()) {
        SCOPED_TRACE(c.name);
        const Statistics stats = Count(c.level.View());
        // Has to stop the test on a mismatch, because CountFor indexes the counts by row number.
        ASSERT_EQ(stats.counts.size(), StatRows(c.level.episode).size());
        for (const Expected& e : c.expected)
            EXPECT_EQ(CountFor(c.level, stats, e.sprite, e.value), e.count)
                << (e.sprite ? "sprite " : "tile ") << e.value;
        EXPECT_EQ(stats.totalScore, c.totalScore);
    }
}

TEST(LevelStatsCount, TheKnownLevelsGiveTheirCounts) {
    for (const known::KnownLevel& k : known::KnownLevels()) {
        SCOPED_TRACE(k.episode);
        ASSERT_EQ(k.counts.size(), StatRows(k.episode).size());
        TestLevel l(k.episode, k.width, k.height);
        // The i-th tile and the i-th info value share a cell, so this also shows that the two
        // planes are counted independently.
        for (size_t i = 0; i < k.tiles.size(); ++i) l.Tile(k.X(i), k.Y(i), k.tiles[i]);
        for (size_t i = 0; i < k.info.size(); ++i) l.Info(k.X(i), k.Y(i), k.info[i]);
        const Statistics stats = Count(l.View());
        EXPECT_EQ(stats.counts, k.counts);
        EXPECT_EQ(stats.totalScore, k.totalScore);
    }
}

TEST(LevelStatsCount, EveryPointRowScoresItsWorth) {
    const int16_t firstTile[3][5] = {{202, 203, 201, 204, 205}, {202, 203, 306, 204, 205}, {170, 185, 197, 212, 148}};
    for (int e = 1; e <= 3; ++e) {
        TestLevel l(e, 20, 10);
        // Row i holds i + 1 copies of the i-th tile. With a different number for each worth, two
        // worths swapped by mistake would change the total of 31000.
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k <= i; ++k) l.Tile(k, i, firstTile[e - 1][i]); // 1, 2, 3, 4, 5 of each
        EXPECT_EQ(Count(l.View()).totalScore, 1 * 100 + 2 * 200 + 3 * 500 + 4 * 1000 + 5 * 5000) << "episode " << e;
    }
}

TEST(LevelStatsCount, OnlyTheCellsOfTheLevelCount) {
    TestLevel l(1, 20, 10);
    // The planes now hold 201 values for 200 cells. The last one would add 5000 points and one
    // object if the length of the plane were used instead of width * height.
    l.tiles.push_back(205); // a spare cell past width * height, as vortale keeps one
    l.info.push_back(1);
    Statistics stats = Count(l.View());
    EXPECT_EQ(stats.totalScore, 0);
    EXPECT_EQ(CountFor(l, stats, true, 1), 0);

    // Planes shorter than the size read as empty cells.
    TestLevel cut(1, 20, 10, 202);
    // Seven tiles of 202 remain for 200 cells, so the score is 7 * 100 and the lacking cells add
    // nothing.
    cut.tiles.resize(7);
    EXPECT_EQ(Count(cut.View()).totalScore, 700);
}

TEST(LevelStatsCount, AnEpisodeWithoutATableCountsNothing) {
    // Filled with 202, which scores in episodes 1 and 2, so the zero comes from the lack of a
    // table and not from an empty level.
    TestLevel l(4, 20, 10, 202);
    const Statistics stats = Count(l.View());
    EXPECT_TRUE(stats.counts.empty());
    EXPECT_EQ(stats.totalScore, 0);
}

TEST(LevelStatsRows, LabelsNameTheValuesCounted) {
    // A single value is written in the singular, neighbouring values as a range such as 221-224,
    // and values with gaps as a list such as 201, 306.
    const auto& e1 = StatRows(1);
    ASSERT_EQ(e1.size(), 18u);
    EXPECT_EQ(e1[0].Label(), "tile 202");
    EXPECT_EQ(e1[7].Label(), "tiles 221-224");
    EXPECT_TRUE(e1[7].IsMark());
    EXPECT_EQ(e1[16].Label(), "sprites 6-9");
    EXPECT_EQ(StatRows(2)[2].Label(), "tiles 201, 306");
    EXPECT_EQ(StatRows(3)[8].Label(), "sprites 1, 11");
    EXPECT_EQ(StatRows(3)[0].Label(), "tiles 144, 157, 170, 183, 196, 209");
}

TEST(ObjectNames, NamedWhereTheGameIsDescribedAndNumberedElsewhere) {
    const struct {
        int episode;
        int16_t value;
        bool map;
        const char* label;
    } cases[] = {
        {1, 1, false, "Yorp (object 1)"},
        {1, 8, false, "Ice cannon, down (object 8)"},
        {1, 10, false, "object 10"},  // chain or rope: the descriptions disagree
        {2, 1, false, "Vorticon (object 1)"},
        {2, 7, false, "Spark (object 7)"},
        {2, 8, false, "object 8"},  // past the episode's objects
        {3, 4, false, "Meep (object 4)"},
        {3, 11, false, "Vorticon, jumping (object 11)"},
        {3, 18, false, "Mangling machine, right leg (object 18)"},
        {3, -3, false, "object -3"},
        {1, 255, false, "Player start"},
        {1, 255, true, "Player start"},
        {1, 1, true, "Entrance to level 1"},  // on the map a value marks a place
        {2, 16, true, "Entrance to level 16"},
        {3, 99, true, "Entrance to level 99"},
        {1, 100, true, "object 100"},
        {1, int16_t(0x8000 + 3), true, "Block until level 3"},
        {1, int16_t(0x8000 + 3), false, "object -32765"},
        {1, int16_t(0x8000), true, "object -32768"},
        {1, 0, true, "object 0"},
        {4, 1, false, "object 1"},
    };
    // On a map, 1 to 99 are entrances and 0x8000 + n is a block for level n. The values just
    // outside, 0, 100 and 0x8000 itself, fall back to the plain number, and off the map 0x8000 + 3
    // is printed as the signed -32765.
    for (const auto& c : cases) EXPECT_EQ(c.label, ObjectLabel(c.episode, c.value, c.map)) << c.episode << " " << c.value;
}

// The short names stand for the same places as the long ones, and fit a status field.
TEST(LevelStatsObjects, ShortMarkerLabelsNameTheSamePlaces) {
    // The empty labels sit at the limits: 0 and 100 around the entrances, 0x8000 and 0x8000 + 100
    // around the blocks.
    const struct {
        int16_t value;
        const char* label;
    } cases[] = {
        {255, "Start"},
        {3, "Ent 3"},
        {99, "Ent 99"},
        {int16_t(0x8000 + 5), "Blk 5"},
        {int16_t(0x8000 + 99), "Blk 99"},
        {0, ""},
        {100, ""},
        {int16_t(0x8000), ""},
        {int16_t(0x8000 + 100), ""},
        {-3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label, MarkerShortLabel(c.value)) << c.value;
        EXPECT_LE(MarkerShortLabel(c.value).size(), kMarkerShortLabelWidth);
        // A value with a short name is one the long naming calls a place.
        const std::string label = ObjectLabel(1, c.value, true);
        // rfind from position 0 matches only at the start, so the right side is true when the long
        // label does not begin with "object". Both sides have to agree: either both namings know
        // the place or neither does.
        EXPECT_EQ(*c.label != '\0', label.rfind("object", 0) != 0) << label;
    }
}

// A row of several sprites gets one name without the part after the comma: the cannon that
// ObjectLabel calls "Ice cannon, down" is just "Ice cannon" here. Sprite 10 has no name, so its
// title is the plain label.
TEST(LevelStatsRows, TitlesNameTheObjectsOfSpriteRowsOnce) {
    EXPECT_EQ(StatRows(1)[0].Title(1), "tile 202");
    EXPECT_EQ(StatRows(1)[11].Title(1), "Yorp (sprite 1)");
    EXPECT_EQ(StatRows(1)[16].Title(1), "Ice cannon (sprites 6-9)");
    EXPECT_EQ(StatRows(1)[17].Title(1), "sprite 10");
    EXPECT_EQ(StatRows(3)[8].Title(3), "Vorticon (sprites 1, 11)");
    EXPECT_EQ(StatRows(3)[14].Title(3), "Mangling machine (sprite 12)");
}

// A clean level of episode 1: 20 x 10, one start, only known objects and tiles.
TestLevel Clean() {
    // Sits right at the limits: 20 x 10 is the smallest size without a finding, 10 the highest
    // object of episode 1 and 599 the last of 600 tiles. The check cases start from a copy and
    // break one thing at a time.
    TestLevel l(1, 20, 10);
    l.Info(3, 3, 255).Info(4, 4, 1).Info(5, 4, 10);
    l.Tile(6, 6, 599);
    return l;
}

// The expected findings are listed in the order Check returns them, each with its cells. An empty
// tileCount means that the tiles are not checked.
struct CheckCase {
    const char* name;
    TestLevel level;
    std::optional<int> tileCount;
    std::vector<std::pair<Rule, std::vector<Cell>>> expected;
};

std::vector<CheckCase> CheckCases() {
    std::vector<CheckCase> cases;
    cases.push_back({"clean", Clean(), 600, {}});
    {
        TestLevel l = Clean();
        l.Info(3, 3, 0);
        cases.push_back({"no start", l, {}, {{Rule::NoStart, {}}}});
    }
    {
        TestLevel l = Clean();
        // With the start Clean placed at (3, 3) there are three. The cells are listed row by row,
        // and only the two in the border appear under StartOutside.
        l.Info(9, 1, 255).Info(0, 8, 255);
        cases.push_back({"three starts", l, {},
                         {{Rule::SeveralStarts, {{9, 1}, {3, 3}, {0, 8}}}, {Rule::StartOutside, {{9, 1}, {0, 8}}}}});
    }
    // In a 20 x 10 level the border takes columns 0, 1, 18, 19 and rows 0, 1, 8, 9. These four
    // cells lie in its inner ring, one on each side, where being off by one would show.
    for (const Cell start : {Cell{1, 5}, Cell{5, 1}, Cell{18, 5}, Cell{5, 8}}) {
        TestLevel l = Clean();
        l.Info(3, 3, 0).Info(start.x, start.y, 255);
        cases.push_back({"a start in the border", l, {}, {{Rule::StartOutside, {start}}}});
    }
    {
        TestLevel l = Clean();
        // Findings come in ascending order of value, -1, 11, 300, and the cells of one value row
        // by row, so (1, 1) comes before (7, 7) although it was placed later.
        l.Info(7, 7, 300).Info(1, 1, 300).Info(2, 9, 11).Info(8, 8, -1);
        cases.push_back({"unknown objects, one finding per value", l, {},
                         {{Rule::UnknownInfo, {{8, 8}}}, {Rule::UnknownInfo, {{2, 9}}},
                          {Rule::UnknownInfo, {{1, 1}, {7, 7}}}}});
    }
    {
        TestLevel l = Clean();
        l.episode = 2;
        // Both of Clean's objects are replaced, 1 by the highest valid object and 10 by the first
        // value past it.
        l.Info(4, 4, 7).Info(5, 4, 8); // episode 2 has objects 1..7
        cases.push_back({"episode 2 objects", l, {}, {{Rule::UnknownInfo, {{5, 4}}}}});
    }
    {
        TestLevel l = Clean();
        l.mapLevel = true;
        // Clean's objects 1 and 10 now read as entrances. -32767 is 0x8001, the block for level 1,
        // and (5, 5) touches that entrance at (4, 4) diagonally. 300 is neither entrance nor block
        // and is let through.
        l.Info(7, 7, 300).Info(2, 9, 11).Info(5, 5, -32767); // entrances, a block beside its entrance and other values
        cases.push_back({"map values", l, {}, {}});
        // The level is copied into each case, so changing it further does not touch the cases
        // already stored. The following ones build on the state left here.
        l.Info(3, 3, 0);
        cases.push_back({"map without start", l, {}, {{Rule::NoStart, {}}}});
        l.Info(3, 3, 255).Info(9, 6, 11).Info(12, 3, BlockValue(2));
        cases.push_back({"an entrance twice, a block without its entrance", l, {},
                         {{Rule::EntranceTwice, {{9, 6}, {2, 9}}}, {Rule::BlockApart, {{12, 3}}}}});
        // The block of the case before is removed. Of the three new ones, (10, 7) and (8, 5) touch
        // the entrance at (9, 6) diagonally; only (13, 3) is beside neither entrance.
        l.Info(12, 3, 0).Info(13, 3, BlockValue(11)).Info(10, 7, BlockValue(11)).Info(8, 5, BlockValue(11));
        cases.push_back({"blocks beside one of the entrances or apart", l, {},
                         {{Rule::EntranceTwice, {{9, 6}, {2, 9}}}, {Rule::BlockApart, {{13, 3}}}}});
    }
    {
        TestLevel l = Clean();
        // 600 is the first value past tiles 0 to 599. The negative value is reported first because
        // findings go by value, not by position.
        l.Tile(0, 0, 600).Tile(19, 9, 600).Tile(1, 0, -2);
        cases.push_back({"tiles past the graphics", l, 600,
                         {{Rule::TileOutOfRange, {{1, 0}}}, {Rule::TileOutOfRange, {{0, 0}, {19, 9}}}}});
        cases.push_back({"tiles unchecked without graphics", l, {}, {}});
    }
    // Each size is one cell short of 20 x 10 in one direction, so width and height are both shown
    // to matter. The start at (5, 5) is inside the border in both.
    for (auto [w, h] : {std::pair{19, 10}, std::pair{20, 9}}) {
        TestLevel l(1, w, h);
        l.Info(5, 5, 255);
        cases.push_back({"smaller than the view", l, {}, {{Rule::SmallerThanView, {}}}});
    }
    {
        // At three columns wide, the two-cell borders from left and right overlap, so a start in
        // the middle column is still outside.
        TestLevel l(1, 3, 40); // every cell lies in the border
        l.Info(1, 20, 255);
        cases.push_back({"narrower than the border", l, {}, {{Rule::StartOutside, {{1, 20}}}, {Rule::SmallerThanView, {}}}});
    }
    {
        TestLevel large(1, 200, 125); // exactly 25000 cells
        large.Info(5, 5, 255);
        cases.push_back({"25000 cells", large, {}, {}});
        // 251 x 100 = 25100 cells is over the limit of 25000, which the level before meets exactly
        // without a finding.
        TestLevel larger(1, 251, 100);
        larger.Info(5, 5, 255);
        cases.push_back({"25100 cells", larger, {}, {{Rule::TooLarge, {}}}});
    }
    {
        TestLevel l(1, 10, 5);
        cases.push_back({"several rules in order", l, {}, {{Rule::NoStart, {}}, {Rule::SmallerThanView, {}}}});
    }
    return cases;
}

TEST(LevelStatsCheck, EachRuleIsCaughtWithItsCells) {
    for (const CheckCase& c : CheckCases()) {
        SCOPED_TRACE(c.name);
        // Only the tile count is given. With no way to ask for level files, the map cases get no
        // finding about entrances without a level.
        const std::vector<Finding> findings = Check(c.level.View(), {c.tileCount});
        // Stops here on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(findings.size(), c.expected.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(RuleName(findings[i].rule), RuleName(c.expected[i].first)) << "finding " << i;
            EXPECT_EQ(findings[i].cells, c.expected[i].second) << "finding " << i;
            EXPECT_FALSE(findings[i].message.empty());
        }
    }
}

// Each message says what is wrong, where, and what to do.
TEST(LevelStatsCheck, MessagesSayWhatIsWrongWhereAndWhatToDo) {
    TestLevel l = Clean();
    // The start of Clean is taken away as well, so the three findings show their order: start,
    // objects, tiles.
    l.Info(7, 7, 300).Info(1, 1, 300).Info(3, 3, 0);
    l.Tile(2, 2, 612);
    std::vector<Finding> f = Check(l.View(), {600});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].message, "No player start: place one (sprite 255) where the player is to begin");
    EXPECT_EQ(f[1].message, "Sprite value 300 in 2 cells, at (1, 1) and (7, 7) is no object of episode 1 "
                            "(objects are 1-10): remove it or place an object");
    EXPECT_EQ(f[2].message, "Tile 612 at (2, 2) is not among the episode's 600 tiles: paint a tile from 0 to 599 there");

    TestLevel two(1, 40, 25);
    two.Info(4, 19, 255).Info(30, 19, 255);
    f = Check(two.View());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, "Two player starts, at (4, 19) and (30, 19): remove one");
    EXPECT_TRUE(StopsPlay(f[0].rule));

    // A long list names the first ten cells and counts the rest; the finding holds them all.
    TestLevel many(1, 40, 25);
    // Twelve starts, x = 3 to 14: ten are named in the message and two are left for the rest,
    // while the finding keeps all twelve cells.
    for (int x = 3; x < 15; ++x) many.Info(x, 4, 255);
    f = Check(many.View());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, "12 player starts, at (3, 4), (4, 4), (5, 4), (6, 4), (7, 4), (8, 4), (9, 4), (10, 4), "
                            "(11, 4), (12, 4) and 2 more cells: remove all but one");
    EXPECT_EQ(f[0].cells.size(), 12u);

    TestLevel border(1, 40, 25);
    border.Info(39, 0, 255);
    f = Check(border.View());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, "Player start at (39, 0) is in the level's outer border of two cells, where the game "
                            "cannot show the player: move it inside");
    EXPECT_TRUE(StopsPlay(f[0].rule));
    TestLevel small(1, 10, 5);
    // In a level five rows high only row 2 lies inside the border, so the start is valid there and
    // the size is the only finding.
    small.Info(5, 2, 255);
    f = Check(small.View());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, "The level is 10 x 5, smaller than the full-screen editor's view of 20 x 10: make it at "
                            "least that large");
    EXPECT_FALSE(StopsPlay(f[0].rule));
}

// A map's rules, with the level's folder holding level files 1 to 3.
TEST(LevelStatsCheck, AMapsEntrancesLeadToLevelFilesOnceWithTheirBlocksBeside) {
    TestLevel map(1, 40, 30);
    map.mapLevel = true;
    map.Info(20, 20, 255);
    // Blocks to the right, below and diagonally below all count as beside the entrance, so level 2
    // gives no finding.
    map.Info(5, 5, EntranceValue(2)).Info(6, 5, BlockValue(2)).Info(5, 6, BlockValue(2)).Info(6, 6, BlockValue(2));
    // The block touches the second entrance to level 3; being next to one of them is enough, so
    // only the doubled entrance is reported.
    map.Info(10, 10, EntranceValue(3)).Info(30, 10, EntranceValue(3)).Info(31, 11, BlockValue(3));
    // The block for level 7 is two columns away, one too many. Level 9 has no entrance at all,
    // which falls under the same rule with another message.
    map.Info(15, 15, EntranceValue(7)).Info(17, 15, BlockValue(7)).Info(25, 25, BlockValue(9));
    std::vector<int> asked;
    CheckContext context;
    // Notes each question in asked, by reference, so the test can see which levels were looked up
    // and how often. Levels up to 3 are reported as existing.
    context.levelFileExists = [&](int n) {
        asked.push_back(n);
        return n <= 3;
    };
    const std::vector<Finding> f = Check(map.View(), context);
    ASSERT_EQ(f.size(), 4u);
    // Each level with an entrance is asked for once, in ascending order, even level 3 with its two
    // entrances. Level 9 has only a block and is not asked for.
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(f[0].rule, Rule::EntranceWithoutLevel);
    EXPECT_EQ(f[0].message, "Entrance to level 7 at (15, 15), but the level's folder has no LEVEL07.CK1: save level 7 "
                            "there or remove the entrance");
    EXPECT_EQ(f[1].rule, Rule::EntranceTwice);
    EXPECT_EQ(f[1].message, "Two entrances to level 3, at (10, 10) and (30, 10): keep one");
    EXPECT_EQ(f[2].rule, Rule::BlockApart);
    EXPECT_EQ(f[2].message, "Block until level 7 at (17, 15) is not next to the entrance to level 7: move it beside "
                            "the entrance");
    EXPECT_EQ(f[3].message, "Block until level 9 at (25, 25), but the map has no entrance to level 9: place the "
                            "entrance beside it or remove it");
    for (const Finding& finding : f) EXPECT_FALSE(StopsPlay(finding.rule));

    // Not a map: the same values are objects (unknown ones), and nothing asks for files.
    map.mapLevel = false;
    // The first check filled the list, so it is emptied to show that this second one asks for
    // nothing. Off the map, 2, 3 and 7 are ordinary objects of episode 1, and only the block
    // values remain unknown.
    asked.clear();
    for (const Finding& finding : Check(map.View(), context)) EXPECT_EQ(finding.rule, Rule::UnknownInfo);
    EXPECT_TRUE(asked.empty());
}

TEST(MapMarkers, EachMarkerOnceWithItsNameAndCells) {
    TestLevel map(1, 30, 20);
    map.mapLevel = true;
    // Placed out of order on purpose: the markers come back as start, entrances by level, then
    // blocks. The two blocks for level 12 become one marker with two cells, and 300 is no marker.
    map.Info(9, 9, BlockValue(12)).Info(4, 4, EntranceValue(12)).Info(3, 3, 255).Info(8, 8, EntranceValue(2));
    map.Info(10, 9, BlockValue(12)).Info(1, 1, 300);
    const std::vector<MapMarker> markers = MapMarkers(map.View());
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers[0].name, "Player start");
    EXPECT_EQ(markers[1].name, "Entrance to level 2");
    EXPECT_EQ(markers[2].name, "Entrance to level 12");
    EXPECT_EQ(markers[3].name, "Block until level 12");
    EXPECT_EQ(markers[3].value, int16_t(0x8000 + 12));
    EXPECT_EQ(markers[3].cells, (std::vector<Cell>{{9, 9}, {10, 9}}));
    map.mapLevel = false;
    EXPECT_TRUE(MapMarkers(map.View()).empty());

    const std::vector<int16_t> palette = MapPaletteValues();
    // The start comes first, then an entrance and its block for each of 16 levels: 1 + 2 * 16 =
    // 33. The last entry, 0x8010, is the block for level 16.
    ASSERT_EQ(palette.size(), 33u);
    EXPECT_EQ(palette[0], 255);
    EXPECT_EQ(palette[1], 1);
    EXPECT_EQ(palette[2], int16_t(0x8001));
    EXPECT_EQ(palette[32], int16_t(0x8010));
}

} // namespace
} // namespace levelstats
