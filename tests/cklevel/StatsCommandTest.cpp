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
    level.Create(width, height, episode, number);
    level.SetInfo(3, 3, 255);
    return level;
}

std::string LevelName(int16_t number, int16_t episode) {
    return "Level" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".ck" + std::to_string(episode);
}

class CklevelStats : public Cklevel {
protected:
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
        for (size_t i = 0; i < k.tiles.size(); ++i) level.SetTile(int16_t(k.X(i)), int16_t(k.Y(i)), k.tiles[i]);
        for (size_t i = 0; i < k.info.size(); ++i) level.SetInfo(int16_t(k.X(i)), int16_t(k.Y(i)), k.info[i]);
        const std::string path = Save(level, LevelName(5, k.episode));
        const auto& rows = levelstats::StatRows(k.episode);

        const Outcome text = Run({"stats", path});
        ASSERT_EQ(text.status, 0) << text.err;
        std::string expected;
        for (size_t r = 0; r < rows.size(); ++r) {
            expected += rows[r].Title(k.episode);
            if (rows[r].points) expected += " (" + std::to_string(rows[r].points) + " points)";
            expected += ": " + std::to_string(k.counts[r]) + "\n";
        }
        EXPECT_EQ(text.out, expected + "Total Score: " + std::to_string(k.totalScore) + "\n");

        const Outcome asJson = Run({"stats", path, "--json"});
        ASSERT_EQ(asJson.status, 0) << asJson.err;
        const json doc = json::parse(asJson.out);
        EXPECT_EQ(doc["episode"], k.episode);
        EXPECT_EQ(doc["totalScore"], k.totalScore);
        ASSERT_EQ(doc["rows"].size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(doc["rows"][r]["count"], k.counts[r]) << r;
            EXPECT_EQ(doc["rows"][r]["label"], rows[r].Label()) << r;
            EXPECT_EQ(doc["rows"][r]["name"], rows[r].Names(k.episode)) << r;
            EXPECT_EQ(doc["rows"][r]["points"], rows[r].points) << r;
        }
        EXPECT_EQ(doc["rows"][0]["kind"], "tile");
        EXPECT_EQ(doc["rows"][rows.size() - 1]["kind"], "sprite");
    }
}

TEST_F(CklevelStats, CheckPrintsOneLinePerFindingAndExitsOne) {
    Level level = CleanLevel(1, 1, 19, 10);
    level.SetInfo(3, 3, 0); // no start
    level.SetInfo(5, 5, 42);
    level.SetInfo(6, 5, 42);
    const std::string path = Save(level, "Level01.ck1");
    const Outcome r = Run({"check", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, path + ": no start position (info value 255)\n" + path +
                         ": info value 42 is no object of episode 1 (objects are 1-10) in 2 cells at (5,5) (6,5)\n" +
                         path + ": the level is 19 x 10, smaller than the full-screen editor's view of 20 x 10\n");
}

TEST_F(CklevelStats, CheckJsonParsesWithRulesAndCells) {
    Level level = CleanLevel(2);
    for (int16_t x = 0; x < 10; ++x) level.SetInfo(x, 8, 255); // eleven starts in all
    const std::string path = Save(level, "Level03.ck2");

    const Outcome r = Run({"check", path, "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["file"], path);
    ASSERT_EQ(doc["findings"].size(), 1u);
    const json& f = doc["findings"][0];
    EXPECT_EQ(f["rule"], "several-starts");
    EXPECT_EQ(f["message"], "11 start positions (info value 255)");
    ASSERT_EQ(f["cells"].size(), 11u);
    EXPECT_EQ(f["cells"][0], (json{{"x", 3}, {"y", 3}}));
    EXPECT_EQ(f["cells"][10], (json{{"x", 9}, {"y", 8}}));

    // The text form lists the first eight cells and how many more there are.
    const Outcome text = Run({"check", path});
    EXPECT_EQ(text.out, path + ": 11 start positions (info value 255) at (3,3) (0,8) (1,8) (2,8) (3,8) (4,8) (5,8) "
                               "(6,8) and 3 more\n");
}

// The text form lists up to eight cells of a finding; only a ninth and more are counted
// instead of listed.
TEST_F(CklevelStats, CheckTextListsEightCellsWholeAndCountsOnlyWhatIsBeyond) {
    const struct {
        int starts;
        const char* cells;
    } cases[] = {
        {7, " at (3,3) (0,8) (1,8) (2,8) (3,8) (4,8) (5,8)"},
        {8, " at (3,3) (0,8) (1,8) (2,8) (3,8) (4,8) (5,8) (6,8)"},
        {9, " at (3,3) (0,8) (1,8) (2,8) (3,8) (4,8) (5,8) (6,8) and 1 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starts);
        Level level = CleanLevel(1);
        for (int16_t x = 0; x < c.starts - 1; ++x) level.SetInfo(x, 8, 255);
        const std::string path = Save(level, "Level04.ck1");
        const Outcome r = Run({"check", path});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, path + ": " + std::to_string(c.starts) + " start positions (info value 255)" + c.cells + "\n");
    }
}

TEST_F(CklevelStats, ACleanLevelExitsZeroWithNothingOrAnEmptyList) {
    const std::string path = Save(CleanLevel(3), "Level02.ck3");
    const Outcome text = Run({"check", path});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "");
    const Outcome asJson = Run({"check", path, "--json"});
    EXPECT_EQ(asJson.status, 0) << asJson.err;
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
    EXPECT_EQ(json::parse(ordinary.out)["findings"].size(), 2u);
}

TEST_F(CklevelStats, ALevelOfMoreThan25000CellsIsAFinding) {
    const Outcome big = Run({"check", Save(CleanLevel(1, 1, 200, 126), "Level01.ck1"), "--json"});
    EXPECT_EQ(big.status, 1);
    const json doc = json::parse(big.out);
    ASSERT_EQ(doc["findings"].size(), 1u);
    EXPECT_EQ(doc["findings"][0]["rule"], "too-large");
    EXPECT_EQ(Run({"check", Save(CleanLevel(1, 1, 200, 125), "Level01.ck1")}).status, 0);
}

TEST_F(CklevelStats, WrongUseAndUnreadableFiles) {
    const std::string path = Save(CleanLevel(1), "Level01.ck1");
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
            const std::string episode(1, name[10]);
            const Outcome r =
                Run({"check", (kDemo / "levels" / name).string(), "--graphics", (kDemo / (kind + episode)).string()});
            EXPECT_EQ(r.status, 0) << kind << " " << name << ": " << r.out << r.err;
            EXPECT_EQ(r.out, "") << name;
        }
}

TEST_F(CklevelStats, TileNumbersAreCheckedAgainstTheGraphics) {
    Level level = CleanLevel(2);
    level.SetTile(4, 4, 3000);
    level.SetTile(5, 4, -7);
    level.SetTile(6, 6, 274); // the demo table's exit, so the game folder's table finds nothing more
    const std::string path = Save(level, "Level04.ck2");
    EXPECT_EQ(Run({"check", path}).status, 0); // without graphics tile numbers are not checked

    const Outcome r = Run({"check", path, "--graphics", (kDemo / "k2").string(), "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const Outcome fromGame = Run({"check", path, "--graphics", (kDemo / "game2").string(), "--json"});
    EXPECT_EQ(fromGame.status, 1) << fromGame.err;
    EXPECT_EQ(fromGame.out, r.out);
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc["findings"].size(), 2u);
    EXPECT_EQ(doc["findings"][0]["rule"], "tile-out-of-range");
    EXPECT_EQ(doc["findings"][0]["cells"][0], (json{{"x", 5}, {"y", 4}}));
    EXPECT_EQ(doc["findings"][1]["cells"][0], (json{{"x", 4}, {"y", 4}}));

    const Outcome missing = Run({"check", path, "--graphics", Path("")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("2til0000.bmp"), std::string::npos) << missing.err;
}
#endif

}  // namespace
