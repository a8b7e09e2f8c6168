// vortale's recovery copy, driven through the whole program on the scripted platform: the
// copy follows an unsaved level two seconds after a change and goes once the level is
// saved or given up; SIGTERM and SIGHUP write it at once and end the program; the next
// start offers the copies that a run which ended without closing its level left.
#include "InputFile.h"
#include "LevelFile.h"
#include "Recovery.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vortale {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public edittest::EditorFixture {
public:
    void SetUp() override {
        Start();
        // The whole program, with a recovery folder of the test's own.
        program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors, Folder());
        platform.onPresent = [this](const Screen&, double now) {
            shadows.push_back(program->Text().Shadow());
            if (firstCopyAt < 0 && !Copies().empty()) firstCopyAt = now;
            if (!Copies().empty()) lastCopyAt = now;
        };
    }
    // Apart from the drives, so that the browser does not list it.
    std::string Folder() const { return state.Path() + "/vortale"; }
    std::vector<std::string> Copies() const {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(Folder(), error))
            if (e.path().extension() == ".recovery") found.push_back(e.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    static recovery::RecoveryCopy Read(const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(fileio::ReadWholeFile(path, bytes, recovery::kMaxCopyBytes).ok) << path;
        const recovery::DecodedCopy decoded = recovery::DecodeCopy(bytes);
        EXPECT_TRUE(decoded.ok) << decoded.message;
        return decoded.copy;
    }
    // A copy as a killed run leaves it, with tile `tile` at (4, 4) of a 30 x 20 level.
    std::string LeaveCopy(const std::string& session, const std::string& name, int16_t episode, int64_t time,
                          uint16_t tile) {
        recovery::RecoveryCopy copy;
        copy.fileName = name;
        copy.episode = episode;
        copy.writtenAt = time;
        copy.image.width = 30;
        copy.image.height = 20;
        copy.image.tiles.assign(600, 143);
        copy.image.info.assign(600, 0);
        copy.image.tiles[4 * 30 + 4] = tile;
        const recovery::EncodedCopy encoded = recovery::EncodeCopy(copy);
        EXPECT_TRUE(encoded.ok) << encoded.message;
        fs::create_directories(Folder());
        const std::string path = Folder() + "/" + session + "-1.recovery";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()), std::streamsize(encoded.bytes.size()));
        return path;
    }
    // New Level from the menu, 20 x 13 inside: a 24 x 17 level.
    RecoveryTest& NewLevelFromTheMenu() {
        platform.At(0.5).Key("1").After(0.1).Enter().After(0.1).Enter().After(0.1).Enter();
        return *this;
    }
    bool WasShown(const std::string& text, int row) const {
        for (const std::string& s : shadows)
            if (s.substr(size_t(row * 40), 40).find(text) != std::string::npos) return true;
        return false;
    }

    ScratchFolder state;
    std::vector<std::string> shadows;
    double firstCopyAt = -1, lastCopyAt = -1;
};

TEST_F(RecoveryTest, AnEditIsCopiedTwoSecondsLaterAndTheCopyGoesWhenTheLevelIsSaved) {
    NewLevelFromTheMenu();
    platform.At(5).Key("+").After(0.1).Key(" ");  // tile 144 on (2, 2) at 5.1 s
    // At 10 s: the menu, Save Level, a name in the browser, the message closed; then Quit
    // (Up from the first item), yes.
    platform.At(10).Esc().After(0.1).Key("3").After(0.1).Enter();
    platform.After(0.1).Type("level01").After(0.1).Enter().After(0.1).Enter();
    platform.At(12).Esc().After(0.1).Key("1").After(0.1).Up().After(0.1).Enter().After(0.1).Key("y");
    std::vector<recovery::RecoveryCopy> beforeSave;
    platform.onPresent = [&, record = platform.onPresent](const Screen& s, double now) {
        record(s, now);
        if (now < 9.9) {
            beforeSave.clear();
            for (const std::string& path : Copies()) beforeSave.push_back(Read(path));
        }
    };
    EXPECT_EQ(0, program->Run());

    // The new level as New Level made it had nothing to lose; the paint is copied.
    EXPECT_GE(firstCopyAt, 5.1 + recovery::RecoveryKeeper::kDelay - 0.05);
    EXPECT_LE(firstCopyAt, 5.1 + recovery::RecoveryKeeper::kDelay + 0.3);
    ASSERT_EQ(1u, beforeSave.size());
    const recovery::RecoveryCopy& copy = beforeSave[0];
    EXPECT_EQ("", copy.fileName);
    EXPECT_EQ(1, copy.episode);
    ASSERT_EQ(24, copy.image.width);
    EXPECT_EQ(144, copy.image.tiles[2 * 24 + 2]);

    EXPECT_LT(lastCopyAt, 10.75) << "the save (at 10.8 s) removed the copy";
    EXPECT_TRUE(fs::exists(folder.Path() + "/level01.ck1"));
    program.reset();
    EXPECT_TRUE(fs::is_empty(Folder())) << "nothing is left behind, lock and all";
}

TEST_F(RecoveryTest, QuittingWithoutSavingGivesTheCopyUp) {
    NewLevelFromTheMenu();
    platform.At(5).Key("+").After(0.1).Key(" ");
    platform.At(10).Esc().After(0.1).Up().After(0.1).Enter().After(0.1).Key("y").After(0.1).Key("n");
    EXPECT_EQ(0, program->Run());
    EXPECT_GT(firstCopyAt, 0) << "there was a copy until the level was given up";
    EXPECT_TRUE(Copies().empty());
}

// The menu, the tile chooser and the sprite chooser, opened from the editing loop, change
// nothing: the level stays one with nothing to lose while they wait for keys.
TEST_F(RecoveryTest, AnUntouchedLevelKeepsNoCopyWhileAScreenOpenedFromTheEditorWaits) {
    NewLevelFromTheMenu();
    platform.At(2).Esc().At(6).Esc();        // the menu, four seconds; Esc goes back
    platform.At(7).Key("t").At(11).Esc();    // the tile chooser
    platform.At(12).Key("s").At(16).Esc();   // the sprite chooser
    platform.RunOnUntil(19);
    EXPECT_THROW(program->Run(), ScriptExhausted);
    EXPECT_TRUE(WasShown("THE VORTALE", 6));
    EXPECT_LT(firstCopyAt, 0) << "a copy was written at " << firstCopyAt << " s";
}

TEST_F(RecoveryTest, ATerminationSignalWritesTheCopyAtOnceAndEndsTheProgram) {
    const struct {
        int signal;
        int status;
    } cases[] = {{15, 143}, {1, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        fs::remove_all(Folder());
        platform = ScriptedPlatform();
        platform.SetDrive('C', folder.Path());
        platform.ChangeWorkingDirectory(folder.Path());
        program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors, Folder());
        NewLevelFromTheMenu();
        platform.At(5).Key("+").After(0.1).Key(" ");
        platform.At(5.5).Signal(c.signal);  // before the copy was due
        EXPECT_EQ(c.status, program->Run());
        EXPECT_FALSE(platform.ExitCells().has_value()) << "no exit screen, no question";
        const std::vector<std::string> copies = Copies();
        ASSERT_EQ(1u, copies.size());
        EXPECT_EQ(144, Read(copies[0]).image.tiles[2 * 24 + 2]);
    }
}

TEST_F(RecoveryTest, TheNextStartOffersACopyAndYTakesItAsAnUnsavedLevel) {
    const std::string old = LeaveCopy("11-aaaa", "C:/level07.ck2", 2, 1700000000, 300);
    // y; then the menu, Save Level (to the copy's file, no browser), the message closed.
    platform.At(1).Key("y").At(2).Esc().After(0.1).Key("3").After(0.1).Enter().After(0.1).Enter();
    std::vector<std::string> copiesBeforeSave;
    std::vector<recovery::RecoveryCopy> beforeSave;
    platform.onPresent = [&, record = platform.onPresent](const Screen& s, double now) {
        record(s, now);
        if (now > 1.05 && now < 1.9) {
            copiesBeforeSave = Copies();
            beforeSave.clear();
            for (const std::string& path : copiesBeforeSave) beforeSave.push_back(Read(path));
        }
    };
    EXPECT_THROW(program->Run(), ScriptExhausted);

    EXPECT_TRUE(WasShown("UNSAVED LEVEL FOUND", 9));
    EXPECT_TRUE(WasShown("level07.ck2", 11));
    EXPECT_TRUE(WasShown("Episode 2, " + RecoveryTimeText(1700000000), 12));
    EXPECT_TRUE(WasShown("Recover it (Y/N)?", 14));
    const std::vector<std::string> trace = platform.TraceLines();
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "recover\ty"));

    ASSERT_EQ(1u, copiesBeforeSave.size()) << "taken into this run";
    EXPECT_NE(old, copiesBeforeSave[0]);
    EXPECT_EQ(300, beforeSave[0].image.tiles[4 * 30 + 4]);

    const ProgramState& s = State();
    EXPECT_TRUE(s.levelPresent);
    EXPECT_EQ(2, s.episode);
    EXPECT_EQ("C:/level07.ck2", s.document.FileName());
    EXPECT_EQ(30, s.document.Width());
    EXPECT_EQ(300, s.document.Tile(4, 4));
    EXPECT_EQ(2, s.document.CurrentLevel().Episode());
    EXPECT_TRUE(Saved()) << "saved at once, to the file it had";
    const levelfile::DecodeResult saved = levelfile::DecodeFile(folder.Path() + "/level07.ck2");
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(300, saved.image.tiles[4 * 30 + 4]);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(RecoveryTest, NDeletesACopyAndAsksAboutTheNextAndEscLeavesTheRestForLater) {
    const std::string oldest = LeaveCopy("11-aaaa", "C:/level01.ck1", 1, 1700000100, 1);
    const std::string middle = LeaveCopy("12-bbbb", "C:/level02.ck1", 1, 1700000200, 2);
    const std::string newest = LeaveCopy("13-cccc", "", 1, 1700000300, 3);
    platform.At(1).Key("x").After(0.1).Key("n").After(0.1).Esc();  // x is no answer
    EXPECT_THROW(program->Run(), ScriptExhausted);  // in the main menu, no level taken

    EXPECT_TRUE(WasShown("(never saved)", 11)) << "the newest is offered first";
    EXPECT_TRUE(WasShown("level02.ck1", 11));
    EXPECT_FALSE(WasShown("level01.ck1", 11));
    EXPECT_FALSE(State().levelPresent);
    EXPECT_FALSE(fs::exists(newest));
    EXPECT_TRUE(fs::exists(middle));
    EXPECT_TRUE(fs::exists(oldest));
    const std::vector<std::string> trace = platform.TraceLines();
    EXPECT_EQ((std::vector<std::string>{"start", "recover\tn", "recover\tEsc"}),
              std::vector<std::string>(trace.begin(), trace.begin() + std::min<std::ptrdiff_t>(3, trace.size())));

    // A later start offers the two again.
    recovery::Store later(Folder());
    EXPECT_EQ(2u, later.FindLeftovers().size());
}

TEST_F(RecoveryTest, ADamagedCopyIsReportedAndSetAsideAndNeverLoaded) {
    const std::string damaged = LeaveCopy("11-aaaa", "C:/level01.ck1", 1, 1700000100, 1);
    fs::resize_file(damaged, fs::file_size(damaged) - 2);
    platform.At(1).Enter();  // closes the message
    EXPECT_THROW(program->Run(), ScriptExhausted);
    EXPECT_TRUE(WasShown("A damaged recovery copy was set aside", 12));
    EXPECT_FALSE(WasShown("UNSAVED LEVEL FOUND", 9));
    EXPECT_FALSE(State().levelPresent);
    EXPECT_TRUE(fs::exists(damaged + ".damaged"));
    EXPECT_NE(std::string::npos, errors.str().find(damaged)) << errors.str();
}

TEST_F(RecoveryTest, TheCopyOfAVortaleStillRunningIsNotOffered) {
    recovery::Store running(Folder());
    recovery::RecoveryCopy copy;
    copy.image.width = 24;
    copy.image.height = 17;
    copy.image.tiles.assign(408, 143);
    copy.image.info.assign(408, 0);
    ASSERT_TRUE(running.Write(running.NewSlot(), copy).ok);
    platform.At(1).Esc();  // the main menu at once: Esc asks to quit
    EXPECT_THROW(program->Run(), ScriptExhausted);
    EXPECT_FALSE(WasShown("UNSAVED LEVEL FOUND", 9));
    EXPECT_TRUE(WasShown("Quit (Y/N?)", 12));
    EXPECT_EQ(1u, Copies().size());
}

} // namespace
} // namespace vortale
