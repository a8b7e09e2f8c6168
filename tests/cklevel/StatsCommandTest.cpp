// cklevel stats and cklevel check: the known levels' counts, each check rule on a small
// level, exit statuses, and JSON that parses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CklevelFixture.h"
#include "KnownLevels.h"
#include "Level.h"
#include "LevelStats.h"

namespace {

using nlohmann::json;

// A new level with a start position, which the check finds nothing wrong with.
Level CleanLevel(int16_t episode, int16_t number = 1, int16_t width = 20, int16_t height = 10) {
    Level level;
    // The default of 20 x 10 is the smallest size check lets pass: the test with 19 columns gets a
    // finding for it.
    level.Create(width, height, episode, number);
    level.SetInfo(3, 3, 255);
    return level;
}

// One-digit numbers get a leading zero: LevelName(5, 2) gives "Level05.ck2". The last digit
// matters, since stats takes the episode from the file's name.
std::string LevelName(int16_t number, int16_t episode) {
    return "Level" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".ck" + std::to_string(episode);
}

class CklevelStats : public Cklevel {
protected:
    // Uses EXPECT because ASSERT would need a function returning void. A failed save is therefore
    // reported, but the path is still returned and the test goes on.
    std::string Save(const Level& level, const std::string& name) {
        const std::string path = Path(name);
        EXPECT_TRUE(level.Save(path).ok) << path;
        return path;
    }
};

TEST_F(CklevelStats, StatsGivesTheKnownLevelsCountsInTextAndJson) {
    for (const auto& k : levelstats::known::KnownLevels()) {
        SCOPED_TRACE(k.episode);
        Level level;
        level.Create(k.width, k.height, k.episode, 5);
        // The tiles lie in one flat list, and X and Y turn an index into its cell. The info values
        // below are laid out the same way.
        for (size_t i = 0; i < k.tiles.size(); ++i) level.SetTile(int16_t(k.X(i)), int16_t(k.Y(i)), k.tiles[i]);
        for (size_t i = 0; i < k.info.size(); ++i) level.SetInfo(int16_t(k.X(i)), int16_t(k.Y(i)), k.info[i]);
        const std::string path = Save(level, LevelName(5, k.episode));
        // The expected counts go by position: k.counts[r] belongs to rows[r], so a row added or
        // moved needs its count moved too.
        const auto& rows = levelstats::StatRows(k.episode);

        const Outcome text = Run({"stats", path});
        ASSERT_EQ(text.status, 0) << text.err;
        std::string expected;
        for (size_t r = 0; r < rows.size(); ++r) {
            expected += rows[r].Title(k.episode);
            // Only rows with points name them, so a row worth 100 and counted twice ends in " (100
            // points): 2", while a row worth 0 goes straight to the colon.
            if (rows[r].points) expected += " (" + std::to_string(rows[r].points) + " points)";
            expected += ": " + std::to_string(k.counts[r]) + "\n";
        }
        // The whole output is compared, so a line too many, such as a marker, fails as well as a
        // wrong count.
        EXPECT_EQ(text.out, expected + "Total Score: " + std::to_string(k.totalScore) + "\n");

        const Outcome asJson = Run({"stats", path, "--json"});
        ASSERT_EQ(asJson.status, 0) << asJson.err;
        const json doc = json::parse(asJson.out);
        EXPECT_EQ(doc["episode"], k.episode);
        EXPECT_EQ(doc["totalScore"], k.totalScore);
        // Must stop the test on a mismatch: doc is const, and indexing a const array past its end
        // is undefined.
        ASSERT_EQ(doc["rows"].size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(doc["rows"][r]["count"], k.counts[r]) << r;
            EXPECT_EQ(doc["rows"][r]["label"], rows[r].Label()) << r;
            EXPECT_EQ(doc["rows"][r]["name"], rows[r].Names(k.episode)) << r;
            EXPECT_EQ(doc["rows"][r]["points"], rows[r].points) << r;
        }
        // Tile rows open the list and sprite rows close it. The index of the last row needs a list
        // that is not empty, as size() - 1 would wrap around.
        EXPECT_EQ(doc["rows"][0]["kind"], "tile");
        EXPECT_EQ(doc["rows"][rows.size() - 1]["kind"], "sprite");
    }
}

TEST_F(CklevelStats, CheckPrintsOneLinePerFindingAndExitsOne) {
    // One column short of the 20 the editor's view needs, for the size finding.
    Level level = CleanLevel(1, 1, 19, 10);
    level.SetInfo(3, 3, 0); // no start
    // The same unknown value in two cells must give one finding that names both cells, not two
    // findings.
    level.SetInfo(5, 5, 42);
    level.SetInfo(6, 5, 42);
    const std::string path = Save(level, "Level01.ck1");
    const Outcome r = Run({"check", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // Pins the order as well as the words: the start, then the sprites, then the size, each line
    // led by the path as it was given.
    EXPECT_EQ(r.out, path + ": No player start: place one (sprite 255) where the player is to begin\n" + path +
                         ": Sprite value 42 in 2 cells, at (5, 5) and (6, 5) is no object of episode 1 (objects are "
                         "1-10): remove it or place an object\n" +
                         path + ": The level is 19 x 10, smaller than the full-screen editor's view of 20 x 10: make "
                                "it at least that large\n");
}

// Starts at (3, 3) and along row 7 from column 2, all inside the border of a 30 x 15 level.
Level Starts(int starts) {
    Level level = CleanLevel(2, 3, 30, 15);
    // Adds starts - 1 cells to the one at (3, 3). For 11 starts x runs from 2 to 11, which is ten
    // cells, and makes 11 in all. For 1 the loop adds nothing.
    for (int16_t x = 2; x < starts + 1; ++x) level.SetInfo(x, 7, 255);
    return level;
}

TEST_F(CklevelStats, CheckJsonParsesWithRulesAndCells) {
    const std::string path = Save(Starts(11), "Level03.ck2");
    const Outcome r = Run({"check", path, "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["file"], path);
    ASSERT_EQ(doc["findings"].size(), 1u);
    const json& f = doc["findings"][0];
    EXPECT_EQ(f["rule"], "several-starts");
    // Cells come row by row, so (3, 3) stands before the cells of row 7. Ten are listed and 11 -
    // 10 = 1 is left, hence the singular "cell".
    EXPECT_EQ(f["message"], "11 player starts, at (3, 3), (2, 7), (3, 7), (4, 7), (5, 7), (6, 7), (7, 7), (8, 7), "
                            "(9, 7), (10, 7) and 1 more cell: remove all but one");
    ASSERT_EQ(f["cells"].size(), 11u); // every cell, also those the message leaves out
    EXPECT_EQ(f["cells"][0], (json{{"x", 3}, {"y", 3}}));
    // The last start lies at x = 11, the loop's last column for 11 starts.
    EXPECT_EQ(f["cells"][10], (json{{"x", 11}, {"y", 7}}));
}

// The message lists up to ten cells of a finding; only an eleventh and more are counted
// instead of listed.
TEST_F(CklevelStats, CheckTextListsTenCellsWholeAndCountsOnlyWhatIsBeyond) {
    // Also covers the wording: counts up to ten are words and 12 is in digits, two starts ask to
    // "remove one" and more to "remove all but one". With 12 starts, 12 - 10 = 2 cells are only
    // counted.
    const struct {
        int starts;
        const char* cells;
    } cases[] = {
        {2, "Two player starts, at (3, 3) and (2, 7): remove one"},
        {10, "Ten player starts, at (3, 3), (2, 7), (3, 7), (4, 7), (5, 7), (6, 7), (7, 7), (8, 7), (9, 7) and (10, 7): "
             "remove all but one"},
        {12, "12 player starts, at (3, 3), (2, 7), (3, 7), (4, 7), (5, 7), (6, 7), (7, 7), (8, 7), (9, 7), (10, 7) and "
             "2 more cells: remove all but one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starts);
        // Each case saves over the same file, so the level under check is the one just made.
        const std::string path = Save(Starts(c.starts), "Level04.ck2");
        const Outcome r = Run({"check", path});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, path + ": " + c.cells + "\n");
    }
}

// A map's markers by name in stats, and the map's rules in check, which looks for the
// entrances' level files beside the map.
TEST_F(CklevelStats, AMapsMarkersAreNamedAndItsEntrancesChecked) {
    // Number 80 is the map. Its level 1 is set up correctly and its level 2 wrongly, so that each
    // finding below can come from level 2 alone.
    Level map = CleanLevel(1, 80, 30, 20);
    map.SetInfo(10, 10, 1);
    // The high bit over a level's number makes a block that stays until that level is done. It
    // stands right beside the entrance at (10, 10), as the check wants.
    map.SetInfo(11, 10, int16_t(0x8001));
    map.SetInfo(20, 5, 2);
    // Five columns and ten rows from the entrance to level 2 at (20, 5), so it counts as not next
    // to it.
    map.SetInfo(25, 15, int16_t(0x8002));
    const std::string path = Save(map, "LEVEL80.CK1");
    // Saved in lower case beside a map in upper case: the check must find it all the same, or
    // level 1 would be reported missing too.
    Save(CleanLevel(1, 1), "level01.ck1");

    const Outcome stats = Run({"stats", path, "--json"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    const json markers = json::parse(stats.out)["markers"];
    // One start, two entrances and two blocks, ordered with the start first and then each level's
    // entrance before its block.
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_EQ(markers[0]["name"], "Player start");
    EXPECT_EQ(markers[1]["name"], "Entrance to level 1");
    EXPECT_EQ(markers[2]["name"], "Block until level 1");
    // The info value is a signed 16-bit number: 0x8001 is 32769, and 32769 - 65536 = -32767.
    EXPECT_EQ(markers[2]["value"], -32767);
    EXPECT_EQ(markers[2]["cells"], json::array({{{"x", 11}, {"y", 10}}}));
    EXPECT_EQ(markers[3]["name"], "Entrance to level 2");
    EXPECT_EQ(markers[3]["count"], 1);
    EXPECT_EQ(markers[4]["name"], "Block until level 2");
    const Outcome text = Run({"stats", path});
    // The leading newline in the sought text makes sure that the marker begins a line of its own.
    EXPECT_NE(text.out.find("\nBlock until level 2: 1 at (25, 15)\n"), std::string::npos) << text.out;
    // A level that is not a map has no markers.
    EXPECT_FALSE(json::parse(Run({"stats", Path("level01.ck1"), "--json"}).out).contains("markers"));

    const Outcome check = Run({"check", path});
    EXPECT_EQ(check.status, 1);
    // The missing file is named in the map's own style, LEVEL02.CK1, because the map was saved in
    // capitals.
    EXPECT_EQ(check.out, path + ": Entrance to level 2 at (20, 5), but the level's folder has no LEVEL02.CK1: save "
                                "level 2 there or remove the entrance\n" +
                             path + ": Block until level 2 at (25, 15) is not next to the entrance to level 2: move "
                                    "it beside the entrance\n");
}

TEST_F(CklevelStats, ACleanLevelExitsZeroWithNothingOrAnEmptyList) {
    const std::string path = Save(CleanLevel(3), "Level02.ck3");
    const Outcome text = Run({"check", path});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "");
    const Outcome asJson = Run({"check", path, "--json"});
    EXPECT_EQ(asJson.status, 0) << asJson.err;
    // The list must be there and empty. Were the key left out, the lookup would give null, which
    // is not equal to an empty array.
    EXPECT_EQ(json::parse(asJson.out)["findings"], json::array());
}

TEST_F(CklevelStats, AMapLevelIsCheckedOnlyForItsStart) {
    Level map = CleanLevel(1, 80, 30, 20);
    map.SetInfo(5, 5, 0x2001); // a level entrance
    map.SetInfo(6, 5, 300);
    EXPECT_EQ(Run({"check", Save(map, "Level80.ck1")}).status, 0);
    // The same cells on an ordinary level are findings.
    const Outcome ordinary = Run({"check", Save(map, "Level08.ck1"), "--json"});
    EXPECT_EQ(ordinary.status, 1);
    // Findings are grouped by value: two different values in two cells give two findings, where
    // one value in two cells gives one.
    EXPECT_EQ(json::parse(ordinary.out)["findings"].size(), 2u);
}

TEST_F(CklevelStats, ALevelOfMoreThan25000CellsIsAFinding) {
    // 200 x 126 is 25200 cells, over the limit. The 200 x 125 below is exactly 25000 and still
    // passes.
    const Outcome big = Run({"check", Save(CleanLevel(1, 1, 200, 126), "Level01.ck1"), "--json"});
    EXPECT_EQ(big.status, 1);
    const json doc = json::parse(big.out);
    ASSERT_EQ(doc["findings"].size(), 1u);
    EXPECT_EQ(doc["findings"][0]["rule"], "too-large");
    EXPECT_EQ(Run({"check", Save(CleanLevel(1, 1, 200, 125), "Level01.ck1")}).status, 0);
}

TEST_F(CklevelStats, WrongUseAndUnreadableFiles) {
    const std::string path = Save(CleanLevel(1), "Level01.ck1");
    // Status 2 is for a wrong command line, and status 1 for a file or folder that cannot be used.
    // The err text need only occur somewhere in the output.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"stats"}, 2, "missing the level file"},
        {{"stats", path, "--zoom", "1"}, 2, "unknown option --zoom"},
        {{"stats", path, "--graphics", Path("x")}, 1, "folder " + Path("x") + " does not exist"},
        {{"check"}, 2, "missing the level file"},
        {{"check", path, "--graphics"}, 2, "--graphics needs a folder"},
        {{"check", path, "--zoom", "1"}, 2, "unknown option --zoom"},
        {{"check", path, path}, 2, "too many arguments"},
        {{"check", Path("missing.ck1")}, 1, "missing.ck1"},
        {{"stats", Path("missing.ck1")}, 1, "missing.ck1"},
    };
    for (const auto& c : cases) {
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.size() << " " << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // A failed run must not print a total that could be taken for a result.
        EXPECT_EQ(r.out.find("Total Score"), std::string::npos);
    }
    // A file whose name gives no episode cannot be counted.
    const std::string noEpisode = Save(CleanLevel(1), "level.dat");
    const Outcome r = Run({"stats", noEpisode});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("episode digit"), std::string::npos) << r.err;
}

#ifdef KEEN_DEMO_DIR
const fs::path kDemo = KEEN_DEMO_DIR;

TEST_F(CklevelStats, TheDemoLevelsAreCleanWithTheirGraphicsOfEitherKind) {
    for (const char* kind : {"k", "game"})
        for (const char* name : {"Level01.ck1", "Level01.ck2", "Level01.ck3", "Level80.ck1"}) {
            // Index 10 is the episode digit, as each name here has 11 characters: "Level01.ck2"
            // gives "2", and so the folders "k2" and "game2".
            const std::string episode(1, name[10]);
            const Outcome r =
                Run({"check", (kDemo / "levels" / name).string(), "--graphics", (kDemo / (kind + episode)).string()});
            EXPECT_EQ(r.status, 0) << kind << " " << name << ": " << r.out << r.err;
            EXPECT_EQ(r.out, "") << name;
        }
}

TEST_F(CklevelStats, TileNumbersAreCheckedAgainstTheGraphics) {
    Level level = CleanLevel(2);
    // One number past the last tile and one below zero, so both ends of the range are tried.
    level.SetTile(4, 4, 3000);
    level.SetTile(5, 4, -7);
    level.SetTile(6, 6, 274); // the demo table's exit, so the game folder's table finds nothing more
    const std::string path = Save(level, "Level04.ck2");
    EXPECT_EQ(Run({"check", path}).status, 0); // without graphics tile numbers are not checked

    const Outcome r = Run({"check", path, "--graphics", (kDemo / "k2").string(), "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const Outcome fromGame = Run({"check", path, "--graphics", (kDemo / "game2").string(), "--json"});
    EXPECT_EQ(fromGame.status, 1) << fromGame.err;
    // The path is the same in both runs, so equal output means that both kinds of graphics folder
    // lead to the same findings.
    EXPECT_EQ(fromGame.out, r.out);
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc["findings"].size(), 2u);
    EXPECT_EQ(doc["findings"][0]["rule"], "tile-out-of-range");
    // The finding for -7 comes before the one for 3000, although its cell (5, 4) lies to the right
    // of (4, 4): the order follows the tile number, not the place.
    EXPECT_EQ(doc["findings"][0]["cells"][0], (json{{"x", 5}, {"y", 4}}));
    EXPECT_EQ(doc["findings"][1]["cells"][0], (json{{"x", 4}, {"y", 4}}));

    const Outcome missing = Run({"check", path, "--graphics", Path("")});
    // Status 1 stands for findings and for unreadable graphics alike; only the text on err tells
    // them apart.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("2til0000.bmp"), std::string::npos) << missing.err;
}
#endif

}  // namespace
