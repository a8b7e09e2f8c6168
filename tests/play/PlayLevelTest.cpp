// A whole play with the real DOSBox and the stand-in game, started as the editors start it:
// beside the program, one play per episode at a time.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

#include "Level.h"
#include "GameFolder.h"
#include "PlayLevel.h"
#include "TileProperties.h"
#include "PlayTestSupport.h"

namespace {

using namespace playtest;

// The SetUp of GameTest fills dosbox_ or skips the test, so the tests here can count on having
// both nasm and DOSBox.
class PlayLevelTest : public GameTest {
protected:
    // Episode and number come from the level itself, so they decide which program is run and which
    // file name the level gets. The program given is the wrapper without display or sound.
    play::PlayRequest Request(const std::string& game, const Level& level) const {
        play::PlayRequest r;
        r.gameFolder = game;
        r.episode = level.Episode();
        r.number = level.Number();
        r.level = level.Image();
        r.dosbox = dosbox_;
        return r;
    }
    // The bytes the level has in its run-length form, which is what a play is expected to hand to
    // the game.
    static Bytes Saved(const Level& level) {
        const auto encoded = levelfile::Encode(level.Image(), levelfile::PlaneCoding::RunLength);
        return encoded.bytes;
    }
};

TEST_F(PlayLevelTest, APlayRunsBesideTheEditorAndASecondWaitsUntilItHasEnded) {
    const std::string game = Folder("game");
    StandIn(game, "KEEN2.EXE", "LEVEL04.CK2", "PLAYED.CK2", "RELEASE");
    Level level;
    level.Create(30, 20, 2, 4);
    level.SetTile(5, 5, 7);
    const std::string played = CopyFolder(2) + "/PLAYED.CK2";

    const play::PlayOutcome first = play::PlayLevel(Request(game, level));
    ASSERT_EQ(first.status, play::PlayOutcome::Started) << first.message;
    EXPECT_EQ(first.copyFolder, CopyFolder(2));
    // The game has the level while this process goes on.
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(played) == Saved(level); }));
    EXPECT_TRUE(play::PlayRunning(2));
    EXPECT_FALSE(play::PlayRunning(1));

    // Without this change both plays would have the same bytes, and nothing could show whether the
    // second one touched the copy.
    level.SetTile(6, 6, 8);
    const play::PlayOutcome second = play::PlayLevel(Request(game, level));
    EXPECT_EQ(second.status, play::PlayOutcome::StillRunning);
    EXPECT_EQ(second.message, "Keen 2 is still running in DOSBox from an earlier play");
    EXPECT_NE(ReadBytes(CopyFolder(2) + "/LEVEL04.CK2"), Saved(level));  // the running game's copy is left alone

    WriteText(CopyFolder(2) + "/RELEASE", "");
    ASSERT_TRUE(WaitUntil([] { return !play::PlayRunning(2); })) << "DOSBox did not end after the game";
    // RELEASE would end the third game at once if it stayed. PLAYED.CK2 goes too, so that the wait
    // below can only be met by a file the third game wrote.
    fs::remove(CopyFolder(2) + "/RELEASE");
    fs::remove(played);
    const play::PlayOutcome third = play::PlayLevel(Request(game, level));
    ASSERT_EQ(third.status, play::PlayOutcome::Started) << third.message;
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(played) == Saved(level); }));
    WriteText(CopyFolder(2) + "/RELEASE", "");
    // DOSBox has to be gone before the scratch folder it runs in is removed.
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(2); }));
}

// The first and the last number the game reads both play (0 and 100 are refused below).
TEST_F(PlayLevelTest, LevelsOneAndNinetyNinePlay) {
    const std::string game = Folder("game");
    for (const int number : {1, 99}) {
        SCOPED_TRACE(number);
        const std::string name = play::GameLevelName(1, number);
        StandIn(game, "KEEN1.EXE", name, "PLAYED.CK1");
        Level level;
        level.Create(24, 17, 1, number);
        level.SetTile(3, 3, 5);
        play::PlayRequest request = Request(game, level);
        request.waitForEnd = true;
        const play::PlayOutcome outcome = play::PlayLevel(request);
        ASSERT_EQ(outcome.status, play::PlayOutcome::Ended) << outcome.message;
        EXPECT_EQ(ReadBytes(CopyFolder(1) + "/PLAYED.CK1"), Saved(level)) << "the game read " << name;
        fs::remove(CopyFolder(1) + "/PLAYED.CK1");
    }
}

TEST_F(PlayLevelTest, WhatIsCheckedBeforeAnythingIsCopied) {
    const std::string game = Folder("game");
    // Plain text is enough here, since none of the cases gets as far as running the program.
    WriteText(game + "/KEEN1.EXE", "not run");
    Level level;
    level.Create(24, 17, 1, 1);
    struct Case {
        std::string name;
        std::function<void(play::PlayRequest&)> change;
        play::PlayOutcome::Status status;
        std::string message;
    } cases[] = {
        {"number 0", [](auto& r) { r.number = 0; }, play::PlayOutcome::BadLevel,
         "the level has no number from 1 to 99 (its name is not LevelNN.ck1), so the game could not load it"},
        {"number 100", [](auto& r) { r.number = 100; }, play::PlayOutcome::BadLevel,
         "the level has no number from 1 to 99 (its name is not LevelNN.ck1), so the game could not load it"},
        {"episode 4", [](auto& r) { r.episode = 4; }, play::PlayOutcome::BadLevel,
         "the level's episode must be 1, 2 or 3"},
        {"episode 2", [](auto& r) { r.episode = 2; }, play::PlayOutcome::NoGame,
         game + ": no KEEN2.EXE here, so Keen 2 cannot be played from this folder"},
        {"no DOSBox", [](auto& r) { r.dosbox = "no-such-dosbox"; }, play::PlayOutcome::NoDosbox,
         "the DOSBox program no-such-dosbox was not found"},
    };
    for (const Case& c : cases) {
        // Each case starts from a request that is in order and spoils one field, so the outcome
        // can be put down to that field.
        play::PlayRequest r = Request(game, level);
        c.change(r);
        const play::PlayOutcome outcome = play::PlayLevel(r);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
    }
    // No case may leave even the folder above the copies behind, so every refusal has to come
    // before the first write there.
    EXPECT_FALSE(fs::exists(Path("cache/tessarine")));
}

// A map of episode 1 whose start (3, 3) lies far from the entrance to level 3 (30, 15), with
// that level's blocks beside it and another level's entrance between.
Level DemoMap() {
    Level map;
    map.Create(40, 24, 1, 80);
    map.SetInfo(3, 3, 255);
    map.SetInfo(30, 15, 3);
    map.SetInfo(31, 15, int16_t(0x8003));
    map.SetInfo(30, 16, int16_t(0x8003));
    map.SetInfo(31, 16, int16_t(0x8003));
    map.SetInfo(15, 10, 1);
    map.SetTile(29, 15, 160);  // a tile other than the ground, left of the entrance
    return map;
}

// The game gets the map with its start beside the entrance of the level played; the game
// folder's map stays as it was; --from-start and the map itself play it as it is.
TEST_F(PlayLevelTest, TheGameStartsOnTheMapBesideTheEntranceOfThePlayedLevel) {
    const std::string game = Folder("game");
    StandIn(game, "KEEN1.EXE", "LEVEL80.CK1", "MAPPED.CK1");
    const Level map = DemoMap();
    ASSERT_TRUE(levelfile::WriteLevelFile(game + "/level80.ck1", map.Image(), levelfile::PlaneCoding::Literal).ok);
    const Bytes userMap = ReadBytes(game + "/level80.ck1");
    Level level;
    level.Create(30, 20, 1, 3);
    level.SetInfo(4, 4, 255);

    struct Case {
        const char* name;
        int number;
        bool fromMapStart;
        int startX, startY;  // -1: the map as it is
    } cases[] = {
        {"level 3", 3, false, 30, 14},  // below is a block, left not the ground, right a block
        {"from the map's start", 3, true, -1, -1},
        {"the map itself", 80, false, -1, -1},
        {"level 1 after level 3", 1, false, 15, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play::PlayRequest request = Request(game, c.number == 80 ? map : level);
        request.number = c.number;
        request.fromMapStart = c.fromMapStart;
        request.waitForEnd = true;
        const play::PlayOutcome outcome = play::PlayLevel(request);
        ASSERT_EQ(outcome.status, play::PlayOutcome::Ended) << outcome.message;
        EXPECT_EQ(outcome.startX, c.startX);
        EXPECT_EQ(outcome.startY, c.startY);
        const levelfile::DecodeResult mapped = levelfile::DecodeFile(CopyFolder(1) + "/MAPPED.CK1");
        ASSERT_TRUE(mapped.ok) << mapped.message;
        std::vector<uint16_t> info = map.Image().info;
        if (c.startX >= 0) {
            info[3 * 40 + 3] = 0;
            info[std::size_t(c.startY * 40 + c.startX)] = 255;
        }
        EXPECT_EQ(mapped.image.info, info);
        EXPECT_EQ(mapped.image.tiles, map.Image().tiles);
        EXPECT_EQ(ReadBytes(game + "/level80.ck1"), userMap);
        fs::remove(CopyFolder(1) + "/MAPPED.CK1");
    }

    // With the game's tile table in the folder it decides: here the ground blocks and the
    // tile left of the entrance does not, so the start goes there.
    std::vector<TileProperty> table(size_t(TileTableEntries(1)));
    table[143].top = table[143].right = table[143].bottom = table[143].left = 1;
    const std::vector<uint8_t> tableBytes = EncodeTileTable(table);
    WriteBytes(game + "/TILEINFO.CK1", Bytes(tableBytes.begin(), tableBytes.end()));
    {
        play::PlayRequest request = Request(game, level);
        request.number = 3;
        request.waitForEnd = true;
        const play::PlayOutcome outcome = play::PlayLevel(request);
        ASSERT_EQ(outcome.status, play::PlayOutcome::Ended) << outcome.message;
        EXPECT_EQ(outcome.startX, 29);
        EXPECT_EQ(outcome.startY, 15);
        fs::remove(game + "/TILEINFO.CK1");
        fs::remove(CopyFolder(1) + "/MAPPED.CK1");
    }

    // No entrance to level 9: nothing is copied or started, and the message says why.
    play::PlayRequest request = Request(game, level);
    request.number = 9;
    const play::PlayOutcome outcome = play::PlayLevel(request);
    EXPECT_EQ(outcome.status, play::PlayOutcome::NoEntrance);
    EXPECT_EQ(outcome.message, "the map has no entrance to level 9");
    EXPECT_FALSE(fs::exists(CopyFolder(1) + "/MAPPED.CK1"));
}

// A restart ends the DOSBox this program started, and no other process of that name.
TEST_F(PlayLevelTest, ARestartEndsOnlyTheDosboxStartedHere) {
    const std::string game = Folder("game"), bin = Folder("other");
    // An unrelated program called dosbox, as another user's game would be.
    fs::copy_file(play::FindProgram("sleep"), bin + "/dosbox");
    const play::Started other = play::StartProgram({bin + "/dosbox", "600"}, root_.string(), -1, false);
    ASSERT_TRUE(other.ok) << other.message;

    StandIn(game, "KEEN2.EXE", "LEVEL04.CK2", "PLAYED.CK2", "RELEASE");
    Level level;
    level.Create(30, 20, 2, 4);
    level.SetTile(5, 5, 7);
    const std::string played = CopyFolder(2) + "/PLAYED.CK2";
    EXPECT_FALSE(play::StartedHereRunning(2));
    std::string why;
    EXPECT_FALSE(play::EndStartedHere(2, why));
    EXPECT_EQ(why, "this program started no game of Keen 2 that still runs");

    ASSERT_EQ(play::PlayLevel(Request(game, level)).status, play::PlayOutcome::Started);
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(played) == Saved(level); }));
    EXPECT_TRUE(play::StartedHereRunning(2));
    EXPECT_FALSE(play::StartedHereRunning(1));
    ASSERT_TRUE(play::EndStartedHere(2, why)) << why;
    EXPECT_FALSE(play::PlayRunning(2));  // the copy is free at once
    EXPECT_FALSE(play::StartedHereRunning(2));
    EXPECT_EQ(::waitpid(other.pid, nullptr, WNOHANG), 0) << "the other dosbox was ended too";

    fs::remove(played);
    level.SetTile(6, 6, 8);
    ASSERT_EQ(play::PlayLevel(Request(game, level)).status, play::PlayOutcome::Started);
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(played) == Saved(level); }));
    WriteText(CopyFolder(2) + "/RELEASE", "");
    EXPECT_TRUE(WaitUntil([] { return !play::StartedHereRunning(2); }));
    EXPECT_EQ(::waitpid(other.pid, nullptr, WNOHANG), 0);
    ::kill(other.pid, SIGKILL);
    ::waitpid(other.pid, nullptr, 0);
}

// DOSBox's own messages go to a file beside the play copy, which a failure names; the
// editor's output gets none of them. A script stands in for DOSBox here.
class DosboxLogTest : public PlayTest {};

TEST_F(DosboxLogTest, DosboxWritesItsOutputBesideThePlayCopyAndAFailureNamesIt) {
    const std::string game = Folder("game");
    WriteText(game + "/KEEN1.EXE", "not run");
    const std::string dosbox = Path("failing-dosbox");
    WriteText(dosbox, "#!/bin/sh\necho 'Unknown option -noautoexec?'\necho 'Exit to error: no display' >&2\nexit 3\n");
    ::chmod(dosbox.c_str(), 0755);
    Level level;
    level.Create(24, 17, 1, 1);
    play::PlayRequest r;
    r.gameFolder = game;
    r.episode = 1;
    r.number = 1;
    r.level = level.Image();
    r.dosbox = dosbox;
    r.waitForEnd = true;
    const play::PlayOutcome outcome = play::PlayLevel(r);
    const std::string log = CopyFolder(1) + "-dosbox.log";
    ASSERT_EQ(outcome.status, play::PlayOutcome::DosboxFailed) << outcome.message;
    EXPECT_EQ(outcome.message, "DOSBox ended with status 3; its output is in " + log);
    EXPECT_EQ(outcome.dosboxLog, log);
    const Bytes written = ReadBytes(log);
    EXPECT_EQ(std::string(written.begin(), written.end()), "Unknown option -noautoexec?\nExit to error: no display\n");

    // A second play starts the log afresh.
    WriteText(dosbox, "#!/bin/sh\necho again\n");
    EXPECT_EQ(play::PlayLevel(r).status, play::PlayOutcome::Ended);
    const Bytes again = ReadBytes(log);
    EXPECT_EQ(std::string(again.begin(), again.end()), "again\n");
}

}  // namespace
