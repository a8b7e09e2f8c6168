// cklevel play with the real DOSBox and a stand-in game that copies the level it finds to
// PLAYED.CKe: the level reaches the game as the editors write it, under the game's name,
// the user's game folder stays as it was, a second play refreshes the copy, and each way a
// play cannot happen has its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "CklevelFixture.h"
#include "GameFolder.h"
#include "Level.h"
#include "PlayTestSupport.h"

namespace {

using playtest::Names;
using playtest::ReadBytes;
using playtest::Snapshot;
using playtest::WriteText;

// A level file of episode e, number n, written with every cell a literal word (as vortale
// writes), so that what the game gets shows whether it was written again as tessarine does.
Level MakeLevel(int16_t episode, int16_t number, int16_t marker) {
    Level level;
    level.Create(26, 18, episode, number);
    level.SetTile(3, 4, marker);
    level.SetInfo(4, 4, 255);
    return level;
}
void WriteLiteral(const Level& level, const std::string& path) {
    ASSERT_TRUE(levelfile::WriteLevelFile(path, level.Image(), levelfile::PlaneCoding::Literal).ok);
}
Bytes AsSaved(const Level& level) { return levelfile::Encode(level.Image(), levelfile::PlaneCoding::RunLength).bytes; }


class CklevelPlay : public playtest::GameTest {
protected:
    Outcome Play(const std::string& level, const std::string& game, RunOptions options = {}) {
        return RunCklevel(root_.string(), {"play", level, "--game", game, "--dosbox", dosbox_}, "", options);
    }
};

TEST_F(CklevelPlay, TheGameGetsTheLevelAsTheEditorsWriteItAndTheGameFolderStaysAsItWas) {
    struct Case {
        int16_t episode, number;
        std::string program;     // the game's program as the folder spells it
        std::string inFolder;    // the game folder's own file of that level ("" none)
        std::string levelFile;   // the name the level is played from
    } cases[] = {
        {1, 1, "KEEN1.EXE", "LEVEL01.CK1", "Level01.ck1"},
        {2, 7, "keen2.exe", "level07.ck2", "LEVEL07.CK2"},
        {3, 80, "Keen3.Exe", "", "level80.ck3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelFile);
        const std::string e = std::to_string(c.episode);
        const std::string game = Folder("game" + e), levels = Folder("levels" + e);
        const std::string gameName = play::GameLevelName(c.episode, c.number);
        StandIn(game, c.program, gameName, "PLAYED.CK" + e);
        WriteText(game + "/EGAHEAD.CK" + e, "the game's graphics");
        if (!c.inFolder.empty()) WriteText(game + "/" + c.inFolder, "the game's own level");
        // Beside the game: what is not the game's and is not copied.
        WriteText(game + "/" + e + "til0000.bmp", "exported tiles");
        WriteText(game + "/LEVEL01.CK" + std::to_string(c.episode % 3 + 1), "another episode's level");
        Folder("game" + e + "/backup");
        const Level level = MakeLevel(c.episode, c.number, int16_t(100 + c.episode));
        WriteLiteral(level, levels + "/" + c.levelFile);
        const auto before = Snapshot(game);

        const Outcome played = Play(levels + "/" + c.levelFile, game);
        ASSERT_EQ(played.status, 0) << played.err;
        const std::string copy = CopyFolder(c.episode);
        EXPECT_EQ(ReadBytes(copy + "/PLAYED.CK" + e), AsSaved(level));
        EXPECT_EQ(ReadBytes(copy + "/" + gameName), AsSaved(level));
        EXPECT_EQ(Names(copy), (std::set<std::string>{"EGAHEAD.CK" + e, gameName, "KEEN" + e + ".EXE", "PLAYED.CK" + e}));
        EXPECT_EQ(Snapshot(game), before);
    }
}

TEST_F(CklevelPlay, ASecondPlayRefreshesTheCopyAndKeepsWhatTheGameWrote) {
    const std::string game = Folder("game"), levels = Folder("levels");
    WriteText(game + "/LEVEL01.CK1", "the game's level 1");
    WriteText(game + "/LEVEL02.CK1", "the game's level 2");
    WriteText(game + "/SCORES.CK1", "the game's high scores");
    // The first game writes its high scores: it copies the level it was given over them.
    StandIn(game, "KEEN1.EXE", "LEVEL02.CK1", "SCORES.CK1");
    const Level second = MakeLevel(1, 2, 150);
    WriteLiteral(second, levels + "/Level02.ck1");
    Outcome played = Play(levels + "/Level02.ck1", game);
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_EQ(ReadBytes(CopyFolder(1) + "/SCORES.CK1"), AsSaved(second));

    // A new version of the game, and another level played with it.
    StandIn(game, "KEEN1.EXE", "LEVEL01.CK1", "PLAYED.CK1");
    const auto before = Snapshot(game);
    Level first = MakeLevel(1, 1, 160);
    WriteLiteral(first, levels + "/Level01.ck1");
    played = Play(levels + "/Level01.ck1", game);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(ReadBytes(CopyFolder(1) + "/PLAYED.CK1"), AsSaved(first));
    EXPECT_EQ(ReadBytes(CopyFolder(1) + "/SCORES.CK1"), AsSaved(second));  // the game's scores stay
    EXPECT_EQ(ReadBytes(CopyFolder(1) + "/LEVEL02.CK1"), ReadBytes(game + "/LEVEL02.CK1"));

    // The same level changed: the game gets the change.
    first.SetTile(10, 10, 170);
    WriteLiteral(first, levels + "/Level01.ck1");
    played = Play(levels + "/Level01.ck1", game);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(ReadBytes(CopyFolder(1) + "/PLAYED.CK1"), AsSaved(first));
    EXPECT_EQ(Snapshot(game), before);
}

// The game starts on the copy's map one step from the played level: the dump of the map the
// game read differs from the user's map only in where the start stands.
TEST_F(CklevelPlay, TheMapTheGameReadsStartsBesideThePlayedLevelsEntrance) {
    const std::string game = Folder("game"), levels = Folder("levels");
    StandIn(game, "KEEN1.EXE", "LEVEL80.CK1", "MAPPED.CK1");
    Level map;
    map.Create(50, 30, 1, 80);
    map.SetInfo(4, 4, 255);  // far from entrance 3
    for (int16_t n = 1; n <= 4; ++n) map.SetInfo(int16_t(10 * n), 20, n);
    map.SetInfo(31, 20, int16_t(0x8003));
    map.SetInfo(30, 21, int16_t(0x8003));
    map.SetInfo(31, 21, int16_t(0x8003));
    WriteLiteral(map, game + "/LEVEL80.CK1");
    const auto before = Snapshot(game);
    WriteLiteral(MakeLevel(1, 3, 120), levels + "/Level03.ck1");
    WriteLiteral(MakeLevel(1, 9, 120), levels + "/Level09.ck1");
    const auto dump = [&](const std::string& path) {
        const Outcome r = RunCklevel(root_.string(), {"dump", path});
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out);
    };
    const nlohmann::json userMap = dump(game + "/LEVEL80.CK1");

    Outcome played = Play(levels + "/Level03.ck1", game);
    ASSERT_EQ(played.status, 0) << played.err;
    nlohmann::json expected = userMap;
    expected["info"][4 * 50 + 4] = 0;
    expected["info"][20 * 50 + 29] = 255;  // left: below and right are its blocks
    // The copy's name gives no number; all else is compared.
    nlohmann::json mapped = dump(CopyFolder(1) + "/MAPPED.CK1");
    mapped["number"] = 80;
    EXPECT_TRUE(mapped == expected) << "the map the game read differs in more than its start";
    EXPECT_EQ(Snapshot(game), before);

    // No entrance to level 9: said before anything starts; --from-start plays the map as it is.
    fs::remove(CopyFolder(1) + "/MAPPED.CK1");
    played = Play(levels + "/Level09.ck1", game);
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, "cklevel: " + levels + "/Level09.ck1: the map has no entrance to level 9; --from-start plays "
                          "from the map's own start\n");
    EXPECT_FALSE(fs::exists(CopyFolder(1) + "/MAPPED.CK1"));
    played = RunCklevel(root_.string(), {"play", levels + "/Level09.ck1", "--game", game, "--dosbox", dosbox_, "--from-start"});
    ASSERT_EQ(played.status, 0) << played.err;
    mapped = dump(CopyFolder(1) + "/MAPPED.CK1");
    mapped["number"] = 80;
    EXPECT_TRUE(mapped == userMap) << "the map the game read is not the user's map";
    EXPECT_EQ(Snapshot(game), before);
}

#ifdef KEEN_DEMO_DIR
// The demo map, its start at the first town, with the entrance to level 3 and its blocks at
// the third town, far from it: the game's map has its start beside that entrance, and every
// other cell as the user's map has it.
TEST_F(CklevelPlay, TheDemoMapStartsTheGameBesideEntranceThree) {
    const std::string game = Folder("game"), levels = Folder("levels");
    StandIn(game, "KEEN1.EXE", "LEVEL80.CK1", "MAPPED.CK1");
    Level map;
    ASSERT_TRUE(map.Load(std::string(KEEN_DEMO_DIR) + "/levels/Level80.ck1"));
    const int width = map.Width();
    int startX = -1, startY = -1;
    for (int i = 0; i < width * map.Height(); ++i)
        if (map.InfoPlane()[size_t(i)] == 255) startX = i % width, startY = i / width;
    ASSERT_GE(startX, 0);
    const int entranceX = 23, entranceY = 18;  // the third town
    ASSERT_GT(std::abs(entranceX - startX) + std::abs(entranceY - startY), 10);
    map.SetInfo(entranceX, entranceY, 3);
    map.SetInfo(entranceX + 1, entranceY, int16_t(0x8003));
    map.SetInfo(entranceX, entranceY + 1, int16_t(0x8003));
    map.SetInfo(entranceX + 1, entranceY + 1, int16_t(0x8003));
    WriteLiteral(map, game + "/LEVEL80.CK1");
    const Bytes userMap = ReadBytes(game + "/LEVEL80.CK1");
    WriteLiteral(MakeLevel(1, 3, 120), levels + "/Level03.ck1");
    const auto dump = [&](const std::string& path) {
        const Outcome r = RunCklevel(root_.string(), {"dump", path});
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out);
    };

    const Outcome played = Play(levels + "/Level03.ck1", game);
    ASSERT_EQ(played.status, 0) << played.err;
    const nlohmann::json before = dump(game + "/LEVEL80.CK1"), after = dump(CopyFolder(1) + "/MAPPED.CK1");
    EXPECT_EQ(ReadBytes(game + "/LEVEL80.CK1"), userMap);  // the user's map is untouched
    ASSERT_EQ(after["width"], before["width"]);
    ASSERT_EQ(after["height"], before["height"]);
    EXPECT_TRUE(after["tiles"] == before["tiles"]);
    // The info planes differ in the start alone: it left its cell for a free one beside the entrance.
    std::vector<int> changed;
    for (size_t i = 0; i < before["info"].size(); ++i)
        if (after["info"][i] != before["info"][i]) changed.push_back(int(i));
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], startY * width + startX);
    EXPECT_EQ(after["info"][size_t(changed[0])], 0);
    const int x = changed[1] % width, y = changed[1] / width;
    EXPECT_EQ(after["info"][size_t(changed[1])], 255);
    EXPECT_EQ(before["info"][size_t(changed[1])], 0);
    EXPECT_LE(std::abs(x - entranceX), 1);
    EXPECT_LE(std::abs(y - entranceY), 1);
}
#endif

// The messages need no DOSBox of the test's own: each one comes before DOSBox would start.
class CklevelPlayMessages : public playtest::PlayTest {};

TEST_F(CklevelPlayMessages, EachWayAPlayCannotHappenSaysWhy) {
    const std::string game = Folder("game"), other = Folder("episode2"), bin = Folder("bin");
    WriteText(game + "/KEEN1.EXE", "the game");
    WriteText(other + "/KEEN2.EXE", "another episode");
    const std::string levelFile = Path("Level01.ck1"), unnumbered = Path("mylevel.ck1");
    const Level level = MakeLevel(1, 1, 100);
    WriteLiteral(level, levelFile);
    WriteLiteral(level, unnumbered);
    const std::string cacheFile = Path("not-a-folder");
    WriteText(cacheFile, "");
    const std::string locked = Folder("locked");
    WriteText(locked + "/KEEN1.EXE", "the game");
    fs::permissions(locked, fs::perms::none);
    // Nobody must reach the level to get as far as the game folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);

    struct Case {
        std::string name;
        std::vector<std::string> args;
        RunOptions options;
        int status;
        std::string err;
    } cases[] = {
        {"no DOSBox on PATH", {"play", levelFile, "--game", game}, {{{"PATH", bin}}}, 1,
         "cklevel: DOSBox was not found: install the dosbox package, or give --dosbox\n"},
        {"no such DOSBox", {"play", levelFile, "--game", game, "--dosbox", Path("no-dosbox")}, {}, 1,
         "cklevel: the DOSBox program " + Path("no-dosbox") + " was not found\n"},
        {"DOSBox failing", {"play", levelFile, "--game", game, "--dosbox", "/bin/false"}, {}, 1,
         "cklevel: DOSBox ended with status 1; its output is in " + CopyFolder(1) + "-dosbox.log\n"},
        {"no game program", {"play", levelFile, "--game", other}, {}, 1,
         "cklevel: " + other + ": no KEEN1.EXE here, so Keen 1 cannot be played from this folder\n"},
        {"game folder unreadable", {"play", levelFile, "--game", locked}, {{}, true}, 1,
         "cklevel: " + locked + ": cannot read the folder: Permission denied\n"},
        {"copy cannot be made", {"play", levelFile, "--game", game, "--dosbox", "/bin/true"},
         {{{"XDG_CACHE_HOME", cacheFile}}}, 1,
         "cklevel: cannot make the play copy: " + cacheFile + "/tessarine/play: cannot make the folder: Not a directory\n"},
        {"no level number", {"play", unnumbered, "--game", game}, {}, 1,
         "cklevel: " + unnumbered +
             ": the level has no number from 1 to 99 (its name is not LevelNN.ck1), so the game could not load it\n"},
        {"no --game", {"play", levelFile}, {}, 2, "cklevel: --game DIR is needed: the folder of the game\n"},
    };
    const auto before = Snapshot(game);
    for (const Case& c : cases) {
        const Outcome r = RunCklevel(root_.string(), c.args, "", c.options);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.name;
    }
    EXPECT_EQ(Snapshot(game), before);
}

}  // namespace
