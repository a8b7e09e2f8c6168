// vortale's start-up, "Please Wait" loading and exit, driven through the scripted
// platform with data files built byte by byte.
#include "Dialogs.h"
#include "Program.h"
#include "RecoveryStore.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"
#include "vortale_dat_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

namespace vortale {
namespace {

using dattest::BuildDat;
using dattest::CellShows;
using dattest::DatContents;
using dattest::DatLayout;
using dattest::ExpectSame;
using dattest::MakePicture;
using dattest::WriteFile;

// A platform whose close button is the key "\xff" in the script.
class ClosablePlatform : public ScriptedPlatform {
public:
    std::string PollKey() override {
        std::string key = ScriptedPlatform::PollKey();
        if (key == "\xff") throw CloseRequested{};
        return key;
    }
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.SetDrive('C', folder.Path());
        platform.ChangeWorkingDirectory(folder.Path());
    }
    void WriteDat(const std::vector<uint8_t>& bytes, const std::string& where = {}) {
        const std::string dir = where.empty() ? folder.Path() : folder.MakeFolder(where);
        WriteFile(dir + "/vortale.dat", bytes);
    }
    std::unique_ptr<Program> MakeProgram(std::vector<std::string> installs = {}) {
        return std::make_unique<Program>(platform, std::move(installs), errors);
    }

    ScratchFolder folder;
    ClosablePlatform platform;
    std::ostringstream errors;
    DatContents contents = DatContents::Small();
};

TEST_F(ProgramTest, TheProgramFolderIsTheStartingFolderAsADrivePath) {
    const struct {
        const char* folder; // below the temporary folder; drive C is its root, D its "home"
        const char* expected;
    } cases[] = {
        {"", "C:/"},
        {"Games/Edit", "C:/Games/Edit/"},
        {"home", "D:/"},
        {"home/keen", "D:/keen/"},
    };
    folder.MakeFolder("home");
    platform.SetDrive('D', folder.Path() + "/home");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        WriteDat(BuildDat(contents), c.folder);
        ASSERT_TRUE(platform.ChangeWorkingDirectory(folder.Path() + "/" + c.folder));
        auto program = MakeProgram();
        ASSERT_TRUE(program->StartUp());
        EXPECT_EQ(c.expected, program->State().programFolder);
    }
}

TEST_F(ProgramTest, StartUpReadsTheFontAndTheGraphicsOfEpisodeOne) {
    WriteDat(BuildDat(contents));
    auto program = MakeProgram();
    ASSERT_TRUE(program->StartUp());
    const ProgramState& s = program->State();

    for (size_t g = 0; g < 128; ++g) ExpectSame(contents.font[g], program->Text().Font()[g]);
    ASSERT_EQ(3, s.tileCount);
    for (size_t i = 0; i < 3; ++i) ExpectSame(contents.tiles[0][i], s.tiles[i]);
    EXPECT_TRUE(s.tiles[3].Empty());
    ASSERT_EQ(2, s.spriteCount);
    for (size_t i = 0; i < 2; ++i) ExpectSame(contents.sprites[0][i], s.sprites[i]);
    ExpectSame(contents.startMarker, s.startMarker);
    ExpectSame(contents.title, s.titlePicture);

    EXPECT_EQ(1, s.episode);
    EXPECT_EQ(0, s.document.Width()) << "no level yet";
    EXPECT_FALSE(s.document.IsModified());
    EXPECT_FALSE(s.levelPresent);
    EXPECT_EQ(std::string(1000, ' '), program->Text().Shadow());
    EXPECT_EQ("", errors.str());
}

TEST_F(ProgramTest, PaletteKeepsTheStandardColoursAndMakes255White) {
    WriteDat(BuildDat(contents));
    auto program = MakeProgram();
    ASSERT_TRUE(program->StartUp());
    Screen& screen = program->GetScreen();
    const auto& palette = screen.Palette();
    EXPECT_EQ((Rgb6{63, 63, 63}), palette[255]);
    EXPECT_EQ((Rgb6{0, 0, 42}), palette[1]);
    EXPECT_EQ((Rgb6{42, 21, 0}), palette[6]);
    EXPECT_EQ((Rgb6{63, 63, 63}), palette[15]);

    // A transparent pixel drawn opaque shows white.
    screen.DrawOpaque(100, 100, MakePicture(1, 1, 255));
    EXPECT_EQ((Rgb6{63, 63, 63}), palette[screen.Pixel(100, 100)]);
}

TEST_F(ProgramTest, PleaseWaitIsShownWhileLoadingAndTheTextUnderItComesBack) {
    WriteDat(BuildDat(contents));
    auto program = MakeProgram();
    ASSERT_TRUE(program->StartUp());
    TextLayer& text = program->Text();
    const std::string under = "Z under the box 0123456789 ABCDEFGH";
    text.Print(under, 2, 12);
    const std::string before = text.Shadow();

    std::vector<std::string> shadows;
    std::vector<bool> boxShown;
    platform.onPresent = [&](const Screen& screen, double) {
        shadows.push_back(text.Shadow());
        boxShown.push_back(CellShows(screen, contents, 15, 12, 'P') && CellShows(screen, contents, 14, 11, 23) &&
                           CellShows(screen, contents, 26, 13, 30));
    };
    program->State().episode = 2;
    program->LoadEpisodeGraphics();

    ASSERT_FALSE(shadows.empty());
    const std::string box = shadows.front();
    EXPECT_TRUE(boxShown.front());
    EXPECT_EQ("Please Wait", box.substr(12 * 40 + 15, 11));
    EXPECT_EQ(char(23), box[11 * 40 + 14]);
    EXPECT_EQ(char(25), box[11 * 40 + 26]);
    EXPECT_EQ(before, text.Shadow());
    for (size_t i = 0; i < under.size(); ++i)
        EXPECT_TRUE(CellShows(text.screen(), contents, int(2 + i), 12, static_cast<unsigned char>(under[i]))) << i;
    EXPECT_EQ(4, program->State().tileCount);
}

TEST_F(ProgramTest, ChangingTheEpisodeReplacesTheGraphicsAsAWhole) {
    WriteDat(BuildDat(contents));
    auto program = MakeProgram();
    ASSERT_TRUE(program->StartUp());
    ProgramState& s = program->State();
    s.episode = 3;
    program->LoadEpisodeGraphics();
    ASSERT_EQ(5, s.tileCount);
    ExpectSame(contents.tiles[2][4], s.tiles[4]);
    ASSERT_EQ(4, s.spriteCount);
    ExpectSame(contents.sprites[2][3], s.sprites[3]);
    s.episode = 1;
    program->LoadEpisodeGraphics();
    EXPECT_EQ(3, s.tileCount);
    EXPECT_TRUE(s.tiles[3].Empty());
    EXPECT_TRUE(s.tiles[4].Empty());
    EXPECT_TRUE(s.sprites[2].Empty());
    ExpectSame(contents.tiles[0][2], s.tiles[2]);
}

// A data file built without the episodes the user does not have ("-" to vortale-dat)
// starts on the first one it has.
TEST_F(ProgramTest, StartUpTakesTheFirstEpisodeTheDataFileHas) {
    for (const int missing : {1, 2}) {
        SCOPED_TRACE(missing);
        for (int e = 0; e < missing; ++e) {
            contents.tiles[size_t(e)].clear();
            contents.sprites[size_t(e)].clear();
        }
        WriteDat(BuildDat(contents));
        auto program = MakeProgram();
        ASSERT_TRUE(program->StartUp());
        const ProgramState& s = program->State();
        EXPECT_EQ(missing + 1, s.episode);
        ASSERT_EQ(int32_t(contents.tiles[size_t(missing)].size()), s.tileCount);
        ExpectSame(contents.tiles[size_t(missing)][0], s.tiles[0]);
        ExpectSame(contents.startMarker, s.startMarker);
    }
    EXPECT_EQ("", errors.str());
}

TEST_F(ProgramTest, LongBlocksLoadTheFirst690TilesAnd18Sprites) {
    contents.tiles[0].clear();
    for (int i = 0; i < 695; ++i) contents.tiles[0].push_back(MakePicture(16, 16, uint8_t(i * 3)));
    contents.sprites[0].clear();
    for (int i = 0; i < 20; ++i) contents.sprites[0].push_back(MakePicture(3, uint8_t(2 + i), uint8_t(i)));
    WriteDat(BuildDat(contents));
    auto program = MakeProgram();
    ASSERT_TRUE(program->StartUp());
    const ProgramState& s = program->State();
    EXPECT_EQ(690, s.tileCount);
    ExpectSame(contents.tiles[0][689], s.tiles[689]);
    EXPECT_EQ(18, s.spriteCount);
    ExpectSame(contents.sprites[0][17], s.sprites[17]);
    ExpectSame(contents.title, s.titlePicture);
}

TEST_F(ProgramTest, WithoutADataFileRunSaysHowToBuildOneAndReturnsOne) {
    auto program = MakeProgram({folder.MakeFolder("not-installed")});
    EXPECT_EQ(1, program->Run());
    EXPECT_NE(std::string::npos, errors.str().find("vortale-dat"));
    EXPECT_EQ(0, platform.Presents());
    EXPECT_FALSE(platform.ExitCells().has_value());
}

TEST_F(ProgramTest, TheInstalledCopyIsUsedWhenTheStartingFolderHasNone) {
    const std::string installed = folder.MakeFolder("usr/share/vortale");
    WriteFile(installed + "/vortale.dat", BuildDat(contents));
    platform.ChangeWorkingDirectory(folder.MakeFolder("work"));
    platform.Esc().Key("y"); // Esc in the menu before any level asks "Quit (Y/N?)"
    auto program = MakeProgram({folder.MakeFolder("usr/bin"), installed});
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(contents.exitScreen, platform.ExitCells());
    EXPECT_EQ("C:/work/", program->State().programFolder);
}

TEST_F(ProgramTest, StartUpEndsInTheMenuAndQuitShowsTheStoredExitScreen) {
    WriteDat(BuildDat(contents));
    const std::string elsewhere = folder.MakeFolder("elsewhere");
    const std::string start = folder.MakeFolder("start");
    WriteDat(BuildDat(contents), "start");
    platform.ChangeWorkingDirectory(start);
    platform.At(2.0).Esc().After(0.5).Key("y");
    // The user's wandering through folders must not keep the exit from finding home.
    platform.onPresent = [&](const Screen&, double) { platform.ChangeWorkingDirectory(elsewhere); };

    auto program = MakeProgram();
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(contents.exitScreen, platform.ExitCells());
    EXPECT_EQ(start, platform.WorkingDirectory());

    // The title picture on red is the menu's backdrop, under the quit prompt.
    const Screen& shown = platform.LastScreen();
    EXPECT_EQ(4, shown.Pixel(0, 0));
    EXPECT_EQ(contents.title.pixels[0], shown.Pixel(1, 0));
    EXPECT_EQ(contents.title.pixels.back(), shown.Pixel(contents.title.width, contents.title.height - 1));
    EXPECT_EQ(4, shown.Pixel(1 + contents.title.width, 0));
    EXPECT_EQ(0u, platform.KeysLeft());
}

TEST_F(ProgramTest, ClosingTheWindowAsksAsQuitDoes) {
    WriteDat(BuildDat(contents));
    platform.At(1.0).Key("\xff").After(0.5).Key("y");
    auto program = MakeProgram();
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(contents.exitScreen, platform.ExitCells());
}

TEST_F(ProgramTest, ClosingTheWindowProtectsAnUnsavedLevelAndNoGoesBackWhereItWas) {
    WriteDat(BuildDat(contents));
    std::vector<std::string> messages; // row 12 of every screen shown
    auto program = MakeProgram();
    platform.onPresent = [&](const Screen&, double) { messages.push_back(program->Text().Shadow().substr(480, 40)); };
    auto count = [&](const std::string& text) {
        int times = 0;
        for (size_t i = 0; i < messages.size(); ++i)
            times += messages[i].find(text) != std::string::npos &&
                     (i == 0 || messages[i - 1].find(text) == std::string::npos);
        return times;
    };
    auto key = [&](const std::string& k) { platform.After(0.1).Key(k); };
    key("\xff"); // in the menu before any level: the quit prompt, and "n" goes back to it
    key("n");
    for (const char* k : {"\r", "\r", "\r", " "}) key(k); // New Level, the dialog's sizes, a tile
    key("\xff"); // while editing: Quit? yes; the level is not saved: Esc goes back to editing
    key("y");
    key("\x1b");
    key(std::string(1, '\0') + char(77)); // editing goes on: the cursor moves right
    key("\xff");
    key("y");
    key("n"); // not saved, and the program ends
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(3, count("Quit (Y/N?)"));
    EXPECT_EQ(2, count("Level not saved! Save (Y/N)?"));
    EXPECT_EQ(3, program->State().cursorX);
    EXPECT_EQ(contents.exitScreen, platform.ExitCells());
    EXPECT_EQ(0u, platform.KeysLeft());
}

// The close button while a copy left by an earlier run is offered is Quit as well: yes
// ends the program, no goes on to the main menu; the copy waits for a later start either
// way, and a later start may take it at once.
TEST_F(ProgramTest, ClosingTheWindowAtTheRecoveryPromptAsksAsQuitDoesAndKeepsTheCopy) {
    WriteDat(BuildDat(contents));
    const std::string store = folder.MakeFolder("state");
    const struct {
        const char* answer;
        bool ends;
    } cases[] = {{"y", true}, {"n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            recovery::Store crashed(store);
            recovery::RecoveryCopy copy;
            copy.fileName = "C:/level04.ck1";
            copy.image.width = 24;
            copy.image.height = 17;
            copy.image.tiles.assign(24 * 17, 200);
            copy.image.info.assign(24 * 17, 0);
            ASSERT_TRUE(crashed.Write(crashed.NewSlot(), copy).ok);
        } // its run ends, its copy stays
        platform = ClosablePlatform();
        platform.SetDrive('C', folder.Path());
        platform.ChangeWorkingDirectory(folder.Path());
        std::vector<std::string> shown; // every text screen presented
        Program program(platform, {}, errors, store);
        platform.onPresent = [&](const Screen&, double) { shown.push_back(program.Text().Shadow()); };
        platform.At(1).Key("\xff").After(0.1).Key(c.answer);
        auto ever = [&](const std::string& text) {
            return std::any_of(shown.begin(), shown.end(),
                               [&](const std::string& s) { return s.find(text) != std::string::npos; });
        };
        if (c.ends) {
            EXPECT_EQ(0, program.Run());
            EXPECT_EQ(contents.exitScreen, platform.ExitCells());
        } else {
            EXPECT_THROW(program.Run(), ScriptExhausted); // waiting in the main menu
            EXPECT_TRUE(ever("THE VORTALE"));
            EXPECT_FALSE(program.State().levelPresent);
        }
        EXPECT_TRUE(ever("UNSAVED LEVEL FOUND"));
        EXPECT_TRUE(ever("Quit (Y/N?)"));
        recovery::Store later(store);
        const std::vector<recovery::Leftover> left = later.FindLeftovers();
        ASSERT_EQ(1u, left.size()) << "offered to the next start";
        EXPECT_EQ("C:/level04.ck1", left[0].copy.fileName);
        later.Discard(left[0]);
    }
}

// The trace gets a line once a command is done and the program is ready for the next
// key: an editing key after the keys pressed meanwhile were dropped, a menu item after its
// action, so the Esc that opened the menu is traced after what was chosen there.
TEST_F(ProgramTest, TheTraceHasALinePerFinishedCommandOnceTheNextKeyWillBeTaken) {
    WriteDat(BuildDat(contents));
    auto key = [&](const std::string& k) { platform.After(0.1).Key(k); };
    for (const char* k : {"\r", "\r", "\r"}) key(k); // New Level, the dialog's sizes
    const std::string right = std::string(1, '\0') + char(77);
    key(right);
    platform.Key(right); // pressed while the first Right is carried out: dropped
    key("\x1b");
    key("8"); // Resume Editing
    key("\r");
    key("\xff"); // the close button, and "n" to its quit prompt
    key("n");
    key("\x1b");
    key("1");                              // the marker stood on Resume Editing
    key(std::string(1, '\0') + char(72)); // Up from the first item: Quit
    key("\r");
    key("y");
    key("n"); // not saved, and the program ends
    auto program = MakeProgram();
    EXPECT_EQ(0, program->Run());
    const std::vector<std::string> expected = {"start", "menu\tNew Level", "edit\tRight", "menu\tResume Editing",
                                               "edit\tEsc", "close", "exit"};
    EXPECT_EQ(expected, platform.TraceLines());
    EXPECT_EQ(3, program->State().cursorX);
    EXPECT_EQ(0u, platform.KeysLeft());
}

// A damaged file never stops the program: it starts with what it could read, says what
// was missing in one line, runs and exits (with no exit screen from a cut file).
TEST_F(ProgramTest, ShortDataFilesStillStartRunAndExit) {
    DatLayout layout;
    const auto full = BuildDat(contents, &layout);
    const size_t cuts[] = {0, 3, 40, layout.tileBlock[0] + 4 + 258 + 10, layout.fontBlock + 4 + 66 * 64};
    for (const size_t cut : cuts) {
        SCOPED_TRACE(cut);
        WriteDat(std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(cut)));
        ScriptedPlatform local;
        local.SetDrive('C', folder.Path());
        local.ChangeWorkingDirectory(folder.Path());
        local.Esc().Key("y");
        Program program(local, {}, errors);
        EXPECT_EQ(0, program.Run());
        const ProgramState& s = program.State();
        const size_t tileData = layout.tileBlock[0] + 4;
        const size_t wholeTiles = cut < tileData ? 0 : std::min<size_t>(3, (cut - tileData) / 258);
        EXPECT_EQ(int32_t(wholeTiles), s.tileCount) << "only the tiles that were there";
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(i < wholeTiles, !s.tiles[i].Empty()) << i;
        const auto& font = program.Text().Font();
        EXPECT_EQ(cut > layout.fontBlock + 4 + 66 * 63, !font[63].Empty());
        EXPECT_TRUE(font[64].Empty());
        // The tail of a cut file is the middle of some block, never an exit screen.
        ASSERT_TRUE(local.ExitCells().has_value());
        EXPECT_TRUE(local.ExitCells()->empty());
    }
    // One warning line a run, naming the first thing missing.
    const std::string told = errors.str();
    EXPECT_EQ(told.substr(0, told.find('\n', told.find('\n') + 1) + 1),
              "vortale.dat: header past the end of the file (0 bytes)\n"
              "vortale.dat: header past the end of the file (3 bytes)\n");
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 5);
    EXPECT_NE(told.find("\nvortale.dat: font past the end of the file (" +
                                std::to_string(layout.fontBlock + 4 + 66 * 64) + " bytes)\n"),
              std::string::npos)
        << told;
}

} // namespace
} // namespace vortale
