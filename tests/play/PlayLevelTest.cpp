// A whole play with the real DOSBox and the stand-in game, started as the editors start it:
// beside the program, one play per episode at a time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Level.h"
#include "GameFolder.h"
#include "PlayLevel.h"
#include "PlayTestSupport.h"

namespace {

using namespace playtest;

class PlayLevelTest : public GameTest {
protected:
    play::PlayRequest Request(const std::string& game, const Level& level) const {
        play::PlayRequest r;
        r.gameFolder = game;
        r.episode = level.Episode();
        r.number = level.Number();
        r.level = level.Image();
        r.dosbox = dosbox_;
        return r;
    }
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

    level.SetTile(6, 6, 8);
    const play::PlayOutcome second = play::PlayLevel(Request(game, level));
    EXPECT_EQ(second.status, play::PlayOutcome::StillRunning);
    EXPECT_EQ(second.message, "Keen 2 is still running in DOSBox from an earlier play");
    EXPECT_NE(ReadBytes(CopyFolder(2) + "/LEVEL04.CK2"), Saved(level));  // the running game's copy is left alone

    WriteText(CopyFolder(2) + "/RELEASE", "");
    ASSERT_TRUE(WaitUntil([] { return !play::PlayRunning(2); })) << "DOSBox did not end after the game";
    fs::remove(CopyFolder(2) + "/RELEASE");
    fs::remove(played);
    const play::PlayOutcome third = play::PlayLevel(Request(game, level));
    ASSERT_EQ(third.status, play::PlayOutcome::Started) << third.message;
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(played) == Saved(level); }));
    WriteText(CopyFolder(2) + "/RELEASE", "");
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
        play::PlayRequest r = Request(game, level);
        c.change(r);
        const play::PlayOutcome outcome = play::PlayLevel(r);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
    }
    EXPECT_FALSE(fs::exists(Path("cache/tessarine")));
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
