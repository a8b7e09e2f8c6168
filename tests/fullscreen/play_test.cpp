// F5 in the editing loop with the real DOSBox and a stand-in game in the folder vortale was
// started in: the game gets the level as it stands, the level and its file stay as they
// were, a level that cannot start asks first, the game started here is restarted when asked,
// and a message box says why when there is no play.
#include "editor_fixture.h"

#include "Dialogs.h"

#include "LevelFile.h"
#include "PlayCopy.h"
#include "PlayLevel.h"
#include "PlayTestSupport.h"

namespace vortale {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using playtest::ReadBytes;
using playtest::WaitUntil;

class PlayKeyTest : public edittest::EditorFixture {
protected:
    void SetUp() override {
        if (const std::string missing = tools.Prepare(scratch); !missing.empty()) GTEST_SKIP() << missing;
        Start();
        errors.str("");  // what the data file lacks is not this test's
        State().dosboxProgram = tools.Dosbox();
        platform.onPresent = [this](const Screen&, double) { shownText = program->Text().Shadow(); };
    }
    static std::string F5() { return ExtendedKey(kScanF5); }
    // The level in memory as vortale writes its files.
    Bytes AsWritten() {
        return levelfile::Encode(Document().CurrentLevel().Image(), kLevelCoding).bytes;
    }
    std::string Played() const { return scratch.CopyFolder(1) + "/PLAYED.CK1"; }
    // The text of the message box's line, row 12, as last shown (a box the script ends
    // in puts the screen back as it goes).
    std::string BoxLine() { return shownText.substr(12 * 40, 40); }
    // A new level with its start at (21, 12), outside the view, as the check wants it.
    void NewPlayableLevel(int16_t w, int16_t h) {
        NewLevel(w, h);
        SetInfo(21, 12, 255);
    }
    // The whole screen's text as last shown, row by row.
    std::string ScreenText() {
        std::string all;
        for (int row = 0; row < 25; ++row) all += shownText.substr(size_t(row) * 40, 40) + "\n";
        return all;
    }
    std::string shownText = std::string(1000, ' ');

    playtest::PlayScratch scratch;
    playtest::GameTools tools;
};

TEST_F(PlayKeyTest, TheGameGetsTheLevelAsItStandsAndTheLevelStaysUnsaved) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "keen1.exe", "LEVEL05.CK1", "PLAYED.CK1"));
    // An opened level, edited since.
    NewPlayableLevel(30, 20);
    ASSERT_TRUE(WriteLevel(*program, "C:/level05.ck1"));
    ASSERT_EQ(LoadLevel(*program, "C:/level05.ck1").outcome, LevelLoad::Loaded);
    const Bytes onDisk = ReadBytes(folder.Path() + "/level05.ck1");
    Keys({"+", " ", F5()});
    RunLoop();

    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Played()) && ReadBytes(Played()) == AsWritten(); }));
    EXPECT_NE(AsWritten(), onDisk);  // the painted cell is in what the game got
    EXPECT_EQ(ReadBytes(folder.Path() + "/level05.ck1"), onDisk);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(Document().FileName(), "C:/level05.ck1");
    EXPECT_EQ(BoxLine().find("No game"), std::string::npos);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(1); }));
}

TEST_F(PlayKeyTest, ALevelNeverSavedPlaysAsTheFirstLevel) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "KEEN1.EXE", "LEVEL01.CK1", "PLAYED.CK1"));
    NewPlayableLevel(24, 17);
    Keys({F5()});
    RunLoop();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Played()) && ReadBytes(Played()) == AsWritten(); }));
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(1); }));
}

TEST_F(PlayKeyTest, AMessageBoxSaysWhyThereIsNoPlay) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string box;
        std::string error;  // the whole reason, on stderr
    } cases[] = {
        {"no game program", [&] { folder.MakeFile("KEEN2.EXE", "another episode"); }, "No game here",
         folder.Path() + ": no KEEN1.EXE here, so Keen 1 cannot be played from this folder"},
        {"no DOSBox",
         [&] {
             folder.MakeFile("KEEN1.EXE", "the game");
             State().dosboxProgram = "no-such-dosbox";
         },
         "DOSBox was not found!", "the DOSBox program no-such-dosbox was not found"},
        {"no level number",
         [&] {
             folder.MakeFile("KEEN1.EXE", "the game");
             NameLevel("C:/mylevel.ck1");
         },
         "Name it LEVELnn to play it!",
         "the level has no number from 1 to 99 (its name is not LevelNN.ck1), so the game could not load it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlayableLevel(24, 17);
        c.arrange();
        errors.str("");
        Keys({F5()});
        RunLoop();  // the script ends while the box waits for its key
        EXPECT_NE(BoxLine().find(c.box), std::string::npos) << BoxLine();
        EXPECT_EQ(errors.str(), "vortale: " + c.error + "\n");
        EXPECT_FALSE(fs::exists(scratch.CopyFolder(1)));
        std::error_code ec;
        fs::remove(folder.Path() + "/KEEN1.EXE", ec);
        fs::remove(folder.Path() + "/KEEN2.EXE", ec);
        State().dosboxProgram = tools.Dosbox();
    }
}

TEST_F(PlayKeyTest, ALevelThatCannotStartAsksBeforeDosboxAndPlaysAnywayOnP) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "KEEN1.EXE", "LEVEL01.CK1", "PLAYED.CK1"));
    NewLevel(24, 17);
    Level twoStarts = Document().CurrentLevel();  // as a file may hold them
    twoStarts.SetInfo(21, 12, 255);
    twoStarts.SetInfo(20, 11, 255);
    Document().Recover(twoStarts, "");
    Keys({F5()});
    RunLoop();  // the script ends while the box waits for its key
    const std::string shown = ScreenText();
    EXPECT_NE(shown.find("THE LEVEL CANNOT START"), std::string::npos) << shown;
    EXPECT_NE(shown.find("2 player starts: keep one"), std::string::npos) << shown;
    EXPECT_NE(shown.find("P: Play anyway"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Esc: Cancel"), std::string::npos) << shown;
    EXPECT_EQ(errors.str(), "vortale: Two player starts, at (20, 11) and (21, 12): remove one\n");
    Keys({F5(), std::string(1, kKeyEsc)});  // the box again, and Esc that cancels
    RunLoop();
    ExpectViewShowsLevel();
    EXPECT_FALSE(fs::exists(scratch.CopyFolder(1)));  // nothing copied, no DOSBox

    Keys({F5(), "p"});
    RunLoop();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Played()) && ReadBytes(Played()) == AsWritten(); }));
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(1); }));
}

TEST_F(PlayKeyTest, F5WhileItsGameRunsAsksToRestartItWithTheLevel) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "KEEN1.EXE", "LEVEL01.CK1", "PLAYED.CK1", "RELEASE"));
    NewPlayableLevel(24, 17);
    Keys({F5()});
    RunLoop();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Played()) && ReadBytes(Played()) == AsWritten(); }));
    const Bytes first = AsWritten();

    SetTile(7, 7, 42);
    Keys({F5()});
    RunLoop();  // the script ends while the box waits for its key
    EXPECT_NE(BoxLine().find("Restart the game with this level?"), std::string::npos) << BoxLine();
    Keys({F5(), "n"});  // the question again, answered No
    RunLoop();
    ExpectViewShowsLevel();
    EXPECT_TRUE(play::StartedHereRunning(1));
    EXPECT_EQ(ReadBytes(Played()), first);

    Keys({F5(), "y"});
    RunLoop();
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(Played()) == AsWritten(); }));
    EXPECT_NE(AsWritten(), first);
    playtest::WriteText(scratch.CopyFolder(1) + "/RELEASE", "");
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(1); }));
}

// The map in the folder has no entrance to level 1: asked, y plays from the map's own start.
TEST_F(PlayKeyTest, AMapWithoutTheLevelsEntranceAsksToPlayFromItsStart) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "KEEN1.EXE", "LEVEL80.CK1", "MAPPED.CK1"));
    Level map;
    map.Create(30, 20, 1, 80);
    map.SetInfo(4, 4, 255);
    map.SetInfo(10, 10, 2);
    ASSERT_TRUE(map.Save(folder.Path() + "/LEVEL80.CK1").ok);
    NewPlayableLevel(24, 17);
    Keys({F5()});
    RunLoop();  // the script ends while the box waits for its key
    EXPECT_NE(BoxLine().find("No entrance! Play from map start?"), std::string::npos) << BoxLine();
    EXPECT_EQ(errors.str(), "vortale: the map has no entrance to level 1\n");
    EXPECT_FALSE(fs::exists(scratch.CopyFolder(1)));
    Keys({F5(), "y"});
    RunLoop();
    const std::string mapped = scratch.CopyFolder(1) + "/MAPPED.CK1";
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(mapped) == ReadBytes(folder.Path() + "/LEVEL80.CK1"); }));
    EXPECT_TRUE(WaitUntil([] { return !play::PlayRunning(1); }));
}

TEST_F(PlayKeyTest, F5WhileAnotherProgramsPlayRunsSaysSoAndTheViewComesBack) {
    ASSERT_TRUE(tools.StandIn(folder.Path(), "KEEN1.EXE", "LEVEL01.CK1", "PLAYED.CK1"));
    NewPlayableLevel(24, 17);
    // Another program's play holds the copy.
    std::string why;
    play::PlayCopy elsewhere(scratch.Path("cache"), 1);
    ASSERT_EQ(elsewhere.Lock(why), play::PlayCopy::LockOutcome::Locked) << why;

    Keys({F5()});
    RunLoop();  // the script ends while the box waits for its key
    EXPECT_NE(BoxLine().find("The game is still running!"), std::string::npos) << BoxLine();
    EXPECT_EQ(errors.str(), "vortale: Keen 1 is still running in DOSBox from an earlier play\n");
    Keys({F5(), "x"});  // the box again, and a key that closes it
    RunLoop();
    ExpectViewShowsLevel();
}

} // namespace
} // namespace vortale
