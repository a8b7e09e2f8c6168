// The main menu and its dialogs, driven by scripted keys: the level actions with the
// unsaved-level prompt, the new-level dialog, the tile-set choice, help and quit.
#include "AtomicFile.h"
#include "LevelFile.h"
#include "AboutScreen.h"
#include "Menu.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace vortale {
namespace {

namespace fs = std::filesystem;

class MenuTest : public edittest::EditorFixture {
public:
    // The fixture's script helpers, chaining as this fixture.
    MenuTest& Keys(std::initializer_list<std::string> keys) {
        EditorFixture::Keys(keys);
        return *this;
    }
    MenuTest& Typed(std::string_view characters) {
        EditorFixture::Typed(characters);
        return *this;
    }
    MenuTest& Repeat(const std::string& key, int times) {
        EditorFixture::Repeat(key, times);
        return *this;
    }

    void SetUp() override {
        Start();
        platform.onPresent = [this](const Screen&, double) { shadows.push_back(program->Text().Shadow()); };
    }
    // True when some presented screen held `text` at (column, row), or anywhere on row 12
    // (the message boxes' row) for a column of -1.
    bool WasShown(const std::string& text, int column = -1, int row = 12) const {
        for (const std::string& s : shadows) {
            const std::string line = s.substr(size_t(row * 40), 40);
            if (column < 0 ? line.find(text) != std::string::npos : line.compare(size_t(column), text.size(), text) == 0)
                return true;
        }
        return false;
    }
    int TimesShown(const std::string& message) const {
        int times = 0;
        bool before = false;
        for (const std::string& s : shadows) {
            const bool now = s.substr(12 * 40, 40).find(message) != std::string::npos;
            times += now && !before;
            before = now;
        }
        return times;
    }
    // Picks main menu item `index` (0..10) wherever the marker starts: its digit, or for
    // Help and Quit "1" and then Up.
    MenuTest& Item(int index) {
        if (index <= 8)
            Keys({std::to_string(index + 1), "\r"});
        else
            Keys({"1"}).Repeat(Up(), 11 - index).Keys({"\r"});
        return *this;
    }
    // The item the menu's marker stood on in the last screen presented.
    int MarkedItem() const {
        for (int i = 0; i < 11; ++i)
            if (shadows.back()[size_t((8 + i) * 40 + 10)] >= 9 && shadows.back()[size_t((8 + i) * 40 + 10)] <= 12)
                return i;
        return -1;
    }
    // Clears a name field of `length` characters and types `name`, then Enter.
    MenuTest& Name(int length, std::string_view name) {
        Repeat("\b", length).Typed(name).Keys({"\r"});
        return *this;
    }
    void MenuUntilTheScriptEnds() { EXPECT_THROW(RunMainMenu(*program), ScriptExhausted); }
    // A level of `w` x `h` stored cells that the menu can go back to.
    void HaveLevel(int16_t w = 24, int16_t h = 17) {
        NewLevel(w, h);
        State().levelPresent = true;
    }
    std::string Real(const std::string& name) const { return folder.Path() + "/" + name; }

    std::vector<std::string> shadows;
};

TEST_F(MenuTest, TheMenuScreenIsTheTitleOnRedWithTheFramedItems) {
    MenuUntilTheScriptEnds();
    const Screen& s = platform.LastScreen();
    EXPECT_EQ(4, s.Pixel(0, 0));
    EXPECT_EQ(4, s.Pixel(319, 199));
    EXPECT_EQ(contents.title.pixels[0], s.Pixel(1, 0));
    const std::string& shown = shadows.back();
    EXPECT_EQ(char(23), shown[5 * 40 + 9]);
    EXPECT_EQ(char(30), shown[19 * 40 + 29]);
    EXPECT_EQ("  THE VORTALE", shown.substr(6 * 40 + 10, 13));
    const char* const items[] = {"New Level",      "Open Level",       "Save Level",     "Save Level As",
                                 "Level Overview", "Level Statistics", "Change Tileset", "Resume Editing",
                                 "About the Editor", "Help",           "Quit"};
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(WasShown(items[i], 12, 8 + i)) << items[i];
    EXPECT_EQ(char(9), shown[8 * 40 + 10]) << "the marker starts on New Level";
}

TEST_F(MenuTest, EscBeforeAnyLevelAsksToQuitAndAfterOneGoesBackToEditing) {
    Keys({"\x1b", "n", "\x1b", "Y"});
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(2, TimesShown("Quit (Y/N?)"));
    EXPECT_TRUE(platform.ExitCells().has_value());

    HaveLevel();
    program->Text().Print("Z", 0, 24);
    const std::string before = program->Text().Shadow();
    shadows.clear();
    Keys({"\x1b"});
    RunMainMenu(*program); // returns
    EXPECT_FALSE(WasShown("Quit (Y/N?)"));
    EXPECT_EQ(before, program->Text().Shadow()) << "the editing screen's text is back";
}

TEST_F(MenuTest, ItemsThatNeedALevelSaySoAndTheMarkerStaysOnTheItemUsed) {
    const struct {
        int item;
        const char* message;
    } cases[] = {
        {2, "You must create or open a level!"}, {3, "You must create or open a level!"},
        {4, "You must create or open a level!"}, {5, "You must create or open a level!"},
        {7, "You must create or open a level!"},
    };
    for (const auto& c : cases) {
        shadows.clear();
        Item(c.item).Keys({"x"});
        MenuUntilTheScriptEnds();
        EXPECT_EQ(1, TimesShown(c.message)) << c.item;
        EXPECT_EQ(c.item, MarkedItem()) << "the menu is drawn again, the marker on the item used";
    }
    // Also after a screen of its own, and in the next menu: Help, closed, then Esc and
    // back; Down then goes on from there.
    shadows.clear();
    Item(9).Keys({"x"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(9, MarkedItem());
    shadows.clear();
    Keys({Down()});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(10, MarkedItem());
    // With a level, Resume Editing leaves, and so does the statistics screen after its key.
    HaveLevel();
    Item(7);
    RunMainMenu(*program);
    shadows.clear();
    Item(5).Keys({"x"});
    RunMainMenu(*program);
    bool statistics = false;
    for (const std::string& shown : shadows) statistics = statistics || shown.find("Total Score: ") != std::string::npos;
    EXPECT_TRUE(statistics);
}

TEST_F(MenuTest, NewLevelDialogTakesTheInnerSizeAndAddsTheBorder) {
    const struct {
        std::vector<std::string> keys;
        bool accepted;
        int16_t w, h;
    } cases[] = {
        {{"\b", "\b", "5", "\r", "\r"}, true, 9, 17},                  // a typed 5 is taken as it is
        {{Left(), "\r", Left(), "\r"}, true, 24, 17},                 // Left stops at 20 and 13
        {{Right(), Right(), "\r", Right(), "\r"}, true, 26, 18},
        {{"\b", "\b", "999", Right(), "\r", "\b", "\b", "180", Right(), "\r"}, true, 1003, 185}, // the field holds 999
        {{"\b", "\b", "99", Left(), "\r", "\r"}, true, 102, 17},
        {{"\b", "\b", "1x", "\r", "\b", "\b", "\r"}, true, 5, 4},       // leading digits; none is 0
        {{"\x1b"}, false, 20, 13},
        {{"\r", "\x1b"}, false, 20, 13},
        {{"\t", "\r", "\r"}, true, 24, 17}, // other ending keys go on editing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        shadows.clear();
        for (const std::string& k : c.keys) {
            if (k.size() > 1 && k[0] != '\0')
                Typed(k);
            else
                Keys({k});
        }
        int16_t w = 20, h = 13;
        const std::string before = program->Text().Shadow();
        EXPECT_EQ(c.accepted, NewLevelDialog(*program, w, h));
        EXPECT_EQ(c.w, w);
        EXPECT_EQ(c.h, h);
        EXPECT_EQ(before, program->Text().Shadow());
    }
    // The dialog's face.
    EXPECT_TRUE(WasShown("  NEW LEVEL", 13, 10));
    EXPECT_TRUE(WasShown(std::string("Width:  ") + char(21) + "20", 13, 12));
    EXPECT_TRUE(WasShown(std::string(1, char(17)), 25, 12));
    EXPECT_TRUE(WasShown(std::string("Height: ") + char(21) + "13", 13, 13));
}

// The dialog asks for the size inside the border, so New Level with the sizes it offers
// makes a level as large as the open one, not four cells larger each time.
TEST_F(MenuTest, NewLevelStartsFromTheOpenLevelsInsideSizeAndRefusesTooBigOnes) {
    HaveLevel(30, 21);
    MarkSaved();
    Item(0).Keys({"\r", "\r"});
    RunMainMenu(*program);
    EXPECT_TRUE(WasShown("26", 22, 12));
    EXPECT_TRUE(WasShown("17", 22, 13));
    EXPECT_EQ(30, Document().Width());
    EXPECT_EQ(21, Document().Height());
    MarkSaved();
    Item(0).Keys({"\r", "\r"});
    RunMainMenu(*program);
    EXPECT_EQ(30, Document().Width());
    EXPECT_EQ(21, Document().Height());
    EXPECT_EQ(143, State().currentTile);
    EXPECT_EQ(2, State().cursorX);

    MarkSaved();
    shadows.clear();
    Item(0).Name(2, "180").Name(2, "180").Keys({"x"});
    RunMainMenu(*program);
    EXPECT_EQ(1, TimesShown("Too big! Defaulting to 20x13"));
    EXPECT_EQ(24, Document().Width());
    EXPECT_EQ(17, Document().Height());
    EXPECT_FALSE(Saved());
}

// The size rule tessarine and cklevel keep: a new level below 24 x 17 or above 25000 cells
// is told and made 24 x 17.
TEST_F(MenuTest, NewLevelKeepsTheSizeRuleOfBothEditors) {
    const struct {
        const char *w, *h;
        const char* message; // nullptr: made as asked
        int16_t width, height;
    } cases[] = {
        {"19", "13", "Too small! Defaulting to 20x13", 24, 17},
        {"20", "12", "Too small! Defaulting to 20x13", 24, 17},
        {"171", "96", nullptr, 175, 100}, // wider than the old dialogs let it be
        {"121", "196", nullptr, 125, 200}, // 25000 cells
        {"122", "196", "Too big! Defaulting to 20x13", 24, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.w) + "x" + c.h);
        HaveLevel(24, 17);
        MarkSaved();
        shadows.clear();
        Item(0).Name(2, c.w).Name(2, c.h);
        if (c.message) Keys({"x"});
        RunMainMenu(*program);
        for (const char* told : {"Too small! Defaulting to 20x13", "Too big! Defaulting to 20x13"})
            EXPECT_EQ(c.message && std::string(c.message) == told ? 1 : 0, TimesShown(told)) << told;
        EXPECT_EQ(c.width, Document().Width());
        EXPECT_EQ(c.height, Document().Height());
    }
}

TEST_F(MenuTest, OpeningTheWorldMapTurnsMapModeOnAndAnOrdinaryLevelOff) {
    HaveLevel(30, 20);
    ASSERT_TRUE(WriteLevel(*program, "C:/level80.ck1"));
    HaveLevel(26, 18);
    ASSERT_TRUE(WriteLevel(*program, "C:/LEVEL01.CK1"));
    State().currentTile = 7;
    // C:/ holds no folder, so the field starts with the first file.
    Item(1).Name(7, "level80");
    RunMainMenu(*program);
    EXPECT_TRUE(State().mapMode);
    EXPECT_EQ("C:/level80.ck1", Document().FileName());
    EXPECT_EQ(30, Document().Width());
    EXPECT_EQ(143, State().currentTile);
    EXPECT_TRUE(Saved());

    Item(1).Name(7, "level01");
    RunMainMenu(*program);
    EXPECT_FALSE(State().mapMode);
    EXPECT_EQ("C:/LEVEL01.CK1", Document().FileName()) << "the file's real name";
    EXPECT_EQ(26, Document().Width());
}

TEST_F(MenuTest, AFileThatCannotBeOpenedLeavesTheLevelAsItWas) {
    HaveLevel(26, 18);
    MarkSaved("C:/opened.ck1");
    std::vector<uint8_t> huge(20, 0);
    huge[4] = 200; // 200 x 200 cells: more than a level file can describe
    huge[6] = 200;
    dattest::WriteFile(Real("huge.ck1"), huge);
    // A name that is not there is said in the browser, which stays for another name.
    Item(1).Typed("nothere").Keys({"\r", "x", "\x1b"}).Item(1).Typed("huge").Keys({"\r", "x"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(1, TimesShown("Not found: nothere.ck1"));
    EXPECT_EQ(1, TimesShown("Too big: 200x200!"));
    EXPECT_EQ(26, Document().Width());
    EXPECT_EQ(18, Document().Height());
    EXPECT_EQ("C:/opened.ck1", Document().FileName());
    EXPECT_TRUE(Saved());
}

TEST_F(MenuTest, SaveAsksForANameOnceAndShowsTheFileNamePart) {
    HaveLevel();
    SetTile(5, 5, 7);
    Item(2).Name(4, "level05").Keys({"x"}); // the field starts as "[C:]"
    RunMainMenu(*program);
    EXPECT_EQ(1, TimesShown("Level saved: level05.ck1"));
    EXPECT_EQ("C:/level05.ck1", Document().FileName());
    EXPECT_TRUE(Saved());
    levelfile::DecodeResult read = levelfile::DecodeFile(Real("level05.ck1"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(24, read.image.width);
    EXPECT_EQ(7, read.image.tiles[5 * 24 + 5]);

    // Save Level again goes to the same file without the browser.
    SetTile(6, 5, 8);
    shadows.clear();
    Item(2).Keys({"x"});
    RunMainMenu(*program);
    EXPECT_FALSE(WasShown("OPEN FILE:", 5, 23));
    EXPECT_EQ(1, TimesShown("Level saved: level05.ck1"));
    EXPECT_EQ(8, levelfile::DecodeFile(Real("level05.ck1")).image.tiles[5 * 24 + 6]);
}

// The browser takes names of any length; a message about such a file shows the end of its
// name inside the box instead of running off the screen.
TEST_F(MenuTest, ALongFileNameShowsItsEndInTheMessagesAboutTheFile) {
    HaveLevel();
    Item(3).Name(4, "a_rather_long_level_name_here").Keys({"x"});
    RunMainMenu(*program);
    ASSERT_TRUE(fs::exists(Real("a_rather_long_level_name_here.ck1")));
    ASSERT_EQ(::chmod(Real("a_rather_long_level_name_here.ck1").c_str(), 0444), 0);
    SetTile(3, 3, 9);
    Item(2).Keys({"x"});
    MenuUntilTheScriptEnds();
    ::chmod(Real("a_rather_long_level_name_here.ck1").c_str(), 0644);
    for (const char* message : {"Level saved: ...g_level_name_here.ck1", "..._level_name_here.ck1 is read-only!"}) {
        SCOPED_TRACE(message);
        const auto box = std::find_if(shadows.begin(), shadows.end(), [&](const std::string& s) {
            return s.compare(12 * 40 + 1, std::strlen(message), message) == 0;
        });
        ASSERT_NE(shadows.end(), box);
        EXPECT_EQ(char(23), (*box)[11 * 40]) << "the frame's top left corner";
        EXPECT_EQ(char(30), (*box)[13 * 40 + 39]) << "its bottom right corner";
    }
}

// A new level has no file yet: neither Save Level nor "y" at the unsaved-level prompt may
// write it over the level that was open before.
TEST_F(MenuTest, ANewLevelIsNamedInTheBrowserBeforeItsFirstSave) {
    HaveLevel();
    SetTile(5, 5, 7);
    Item(2).Name(4, "level05").Keys({"x"});
    RunMainMenu(*program);
    const auto before = levelfile::DecodeFile(Real("level05.ck1")).image;
    ASSERT_EQ(24, before.width);

    Item(0).Keys({"\r", "\r"}); // New Level, as large as the level before
    RunMainMenu(*program);
    EXPECT_EQ("", Document().FileName());
    shadows.clear();
    Item(2).Name(7, "level06").Keys({"x"}); // the field starts as "level05"
    RunMainMenu(*program);
    EXPECT_TRUE(WasShown("OPEN FILE:", 5, 23));
    EXPECT_EQ(1, TimesShown("Level saved: level06.ck1"));
    EXPECT_EQ(24, levelfile::DecodeFile(Real("level06.ck1")).image.width);

    // Another new level, changed, then New Level again: "y" asks for a name too, and Esc
    // in the browser cancels the New Level that asked.
    Item(0).Keys({"\r", "\r"});
    RunMainMenu(*program);
    SetTile(3, 3, 9);
    shadows.clear();
    Item(0).Keys({"y", "\x1b"});
    MenuUntilTheScriptEnds();
    EXPECT_TRUE(WasShown("OPEN FILE:", 5, 23));
    EXPECT_FALSE(WasShown("  NEW LEVEL", 13, 10));
    EXPECT_FALSE(Saved());
    EXPECT_EQ(before.tiles, levelfile::DecodeFile(Real("level05.ck1")).image.tiles);
    EXPECT_EQ(24, levelfile::DecodeFile(Real("level06.ck1")).image.width);
}

TEST_F(MenuTest, SaveAsOverwritesAnExistingFileOfAnyCaseInsteadOfMakingASecond) {
    folder.MakeFile("LEVEL05.CK1", "old");
    HaveLevel();
    Item(3).Name(7, "level05").Keys({"x"});
    RunMainMenu(*program);
    EXPECT_EQ("C:/LEVEL05.CK1", Document().FileName());
    EXPECT_EQ(1, TimesShown("Level saved: LEVEL05.CK1"));
    EXPECT_TRUE(levelfile::DecodeFile(Real("LEVEL05.CK1")).ok);
    EXPECT_FALSE(fs::exists(Real("level05.ck1")));
}

TEST_F(MenuTest, AFailedSaveSaysSoAndTheLevelStaysUnsaved) {
    HaveLevel();
    NameLevel("C:/keep.ck1");
    folder.MakeFolder("bad.ck1"); // a folder where the file would go
    Item(3).Name(8, "bad").Keys({"x"}); // the field starts as "BAD.CK1/"
    MenuUntilTheScriptEnds();
    EXPECT_EQ(1, TimesShown("Error saving level!"));
    EXPECT_FALSE(WasShown("Level saved: "));
    EXPECT_FALSE(Saved());
    EXPECT_EQ("C:/keep.ck1", Document().FileName());
    EXPECT_TRUE(fs::is_directory(Real("bad.ck1")));

    // And the unsaved-level prompt, answered y, does not go on when its save fails.
    NameLevel("C:/bad.ck1");
    shadows.clear();
    Item(0).Keys({"y", "x"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(1, TimesShown("Error saving level!"));
    EXPECT_FALSE(WasShown("  NEW LEVEL", 13, 10));
}

TEST_F(MenuTest, AReadOnlyFileIsRefusedByNameAndLeftAsItWas) {
    HaveLevel();
    NameLevel("C:/level03.ck1");
    dattest::WriteFile(Real("level03.ck1"), std::vector<uint8_t>(40, 7));
    ASSERT_EQ(::chmod(Real("level03.ck1").c_str(), 0444), 0); // no write bit: refused even for root
    Item(2).Keys({"x"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(1, TimesShown("level03.ck1 is read-only!"));
    EXPECT_FALSE(WasShown("Level saved: "));
    EXPECT_FALSE(Saved());
    std::ifstream in(Real("level03.ck1"), std::ios::binary);
    EXPECT_EQ(std::string(40, '\7'), std::string(std::istreambuf_iterator<char>(in), {}));
    ::chmod(Real("level03.ck1").c_str(), 0644);
}

// The file is whole and in place when only the folder's flush fails: saved, with a
// warning, and quitting then asks nothing more about the level.
TEST_F(MenuTest, AFolderFlushThatFailsAfterTheSaveWarnsAndCountsTheLevelSaved) {
    HaveLevel();
    SetTile(3, 3, 9);
    NameLevel("C:/level04.ck1");
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.syncFolder = [](const char*) { errno = EIO; return -1; };
    fileio::SetWriterCalls(calls);
    Item(2).Keys({"x", "x"});
    RunMainMenu(*program);
    fileio::SetWriterCalls(fileio::SystemWriterCalls());
    EXPECT_EQ(1, TimesShown("Level saved: level04.ck1"));
    EXPECT_EQ(1, TimesShown("Warning: the disk did not confirm!"));
    EXPECT_TRUE(Saved());
    EXPECT_EQ(9, levelfile::DecodeFile(Real("level04.ck1")).image.tiles[3 * 24 + 3]);

    shadows.clear();
    Item(10).Keys({"y"});
    EXPECT_ANY_THROW(RunMainMenu(*program)); // the exit ends the program
    EXPECT_EQ(0, TimesShown("Level not saved! Save (Y/N)?"));
    EXPECT_TRUE(platform.ExitCells().has_value());
}

// Only y, n and Esc answer the prompt; any other key (Enter or an arrow pressed by habit)
// is ignored, so it cannot drop the level.
TEST_F(MenuTest, TheUnsavedPromptSavesOnYCancelsOnEscGoesOnOnNAndIgnoresOtherKeys) {
    const struct {
        std::vector<std::string> keys;
        bool saved;
        bool goesOn;
    } cases[] = {
        {{"y"}, true, true},
        {{"Y"}, true, true},
        {{"\x1b"}, false, false},
        {{"n"}, false, true},
        {{"N"}, false, true},
        {{"\r", Down(), " ", "q", std::string(1, '\0') + char(59) /* F1 */, "y"}, true, true},
        {{"\r", Left(), "\t", "n"}, false, true},
        {{"\r", "\x1b"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        fs::remove(Real("keep.ck1"));
        HaveLevel();
        SetTile(3, 3, 9);
        NameLevel("C:/keep.ck1");
        shadows.clear();
        Item(0);
        for (const std::string& k : c.keys) Keys({k});
        Keys({"x"}); // "x" closes "Level saved: "; in the dialog it is typed
        MenuUntilTheScriptEnds();
        EXPECT_EQ(1, TimesShown("Level not saved! Save (Y/N)?"));
        EXPECT_EQ(c.saved, fs::exists(Real("keep.ck1")));
        EXPECT_EQ(c.saved, Saved());
        EXPECT_EQ(c.goesOn, WasShown("  NEW LEVEL", 13, 10));
    }
    // A saved level is not asked about.
    MarkSaved();
    shadows.clear();
    Item(0);
    MenuUntilTheScriptEnds();
    EXPECT_EQ(0, TimesShown("Level not saved! Save (Y/N)?"));
    EXPECT_TRUE(WasShown("  NEW LEVEL", 13, 10));
}

TEST_F(MenuTest, QuitAsksAboutAnUnsavedLevelAndEscThereGoesBackToTheMenu) {
    HaveLevel();
    SetTile(3, 3, 9);
    Item(10).Keys({"y", "\x1b", "\x1b"});
    RunMainMenu(*program); // back in the menu, then Esc leaves it
    EXPECT_EQ(1, TimesShown("Quit (Y/N?)"));
    EXPECT_EQ(1, TimesShown("Level not saved! Save (Y/N)?"));
    EXPECT_FALSE(platform.ExitCells().has_value());

    // The whole program: a new level, painted, then Quit, yes, and no to saving ends it
    // without writing anything.
    program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors);
    shadows.clear();
    Item(0).Keys({"\r", "\r", " ", "\x1b"}).Item(10).Keys({"y", "n"});
    EXPECT_EQ(0, program->Run());
    EXPECT_EQ(1, TimesShown("Level not saved! Save (Y/N)?"));
    EXPECT_TRUE(platform.ExitCells().has_value());
    EXPECT_EQ(std::vector<std::string>{"vortale.dat"}, [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.Path())) names.push_back(e.path().filename().string());
        return names;
    }());
}

// The menu opened by Esc while editing sees a saved level as saved.
TEST_F(MenuTest, QuitFromTheEditorsMenuAsksNothingAboutASavedLevel) {
    HaveLevel();
    MarkSaved();
    Keys({"\x1b"}).Item(10).Keys({"y"});
    EXPECT_ANY_THROW(RunEditingLoop(*program)); // the exit ends the program
    EXPECT_EQ(1, TimesShown("Quit (Y/N?)"));
    EXPECT_EQ(0, TimesShown("Level not saved! Save (Y/N)?"));
    EXPECT_TRUE(platform.ExitCells().has_value());
}

TEST_F(MenuTest, ChangeTilesetLoadsTheChosenEpisodeAndResetsTileAndSprite) {
    HaveLevel();
    State().currentSprite = 5;
    State().currentTile = 9;
    State().slotZ = 12;
    const std::vector<int16_t> tiles = Document().CurrentLevel().TilePlane();
    Item(6).Keys({Down(), "\r"});
    MenuUntilTheScriptEnds();
    EXPECT_TRUE(WasShown("SELECT TILE SET:", 9, 10));
    EXPECT_TRUE(WasShown("  The Earth Explodes!", 9, 13));
    EXPECT_EQ(2, State().episode);
    EXPECT_EQ(143, State().currentTile);
    EXPECT_EQ(0, State().currentSprite);
    EXPECT_EQ(12, State().slotZ);
    EXPECT_EQ(tiles, Document().CurrentLevel().TilePlane()) << "the level stays";
    EXPECT_EQ(2, Document().CurrentLevel().Episode()) << "saved as the episode shown";
    dattest::ExpectSame(contents.tiles[1][0], State().tiles[0]);
    EXPECT_TRUE(WasShown("Please Wait"));

    // The marker starts on the current episode; the same episode is loaded again, and
    // Esc changes nothing.
    State().tiles[0] = Picture{};
    State().currentSprite = 3;
    shadows.clear();
    Item(6).Keys({"\r"}).Item(6).Keys({"\x1b"});
    MenuUntilTheScriptEnds();
    EXPECT_TRUE(WasShown(std::string(1, char(9)), 9, 13));
    dattest::ExpectSame(contents.tiles[1][0], State().tiles[0]);
    EXPECT_EQ(0, State().currentSprite);
    EXPECT_EQ(2, State().episode);
}

// vortale-dat was given "-" for episode 2: choosing it says so, the other episodes do not.
TEST_F(MenuTest, ChoosingAnEpisodeLeftOutOfTheDataFileSaysSo) {
    for (auto& tiles : contents.tiles) tiles.resize(300);
    contents.tiles[1].clear();
    contents.sprites[1].clear();
    dattest::WriteFile(folder.Path() + "/vortale.dat", dattest::BuildDat(contents));
    errors.str("");
    program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors);
    ASSERT_TRUE(program->StartUp());
    HaveLevel();
    // The message stands on the menu screen (its red ground), not on the cleared screen
    // that loading leaves.
    int groundUnderMessage = -1;
    platform.onPresent = [&](const Screen& screen, double) {
        shadows.push_back(program->Text().Shadow());
        if (shadows.back().substr(12 * 40, 40).find("No graphics") != std::string::npos)
            groundUnderMessage = screen.Pixel(0, 0);
    };
    Item(6).Keys({Down(), "\r", " "});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(1, TimesShown("No graphics for this episode!"));
    EXPECT_EQ(4, groundUnderMessage);
    EXPECT_EQ(2, State().episode);
    EXPECT_EQ(0, State().tileCount);
    EXPECT_EQ(0, State().spriteCount);

    shadows.clear();
    Item(6).Keys({Down(), "\r"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ(3, State().episode);
    EXPECT_EQ(300, State().tileCount);
    EXPECT_EQ(0, TimesShown("No graphics for this episode!"));
    EXPECT_EQ("", errors.str());
}

TEST_F(MenuTest, HelpShowsEveryLineByScrollingWithTheArrows) {
    const std::vector<std::string>& lines = HelpLines();
    ASSERT_GE(lines.size(), 21u);
    Item(9).Repeat(Down(), int(lines.size())).Keys({Up(), "x"});
    MenuUntilTheScriptEnds();
    EXPECT_TRUE(WasShown(std::string(1, char(23)), 0, 4));
    EXPECT_TRUE(WasShown(std::string(1, char(30)), 39, 24));
    EXPECT_TRUE(WasShown(lines[0], 2, 5));
    EXPECT_TRUE(WasShown(std::string(1, char(19)), 38, 23)) << "more below at first";
    for (size_t i = 0; i < lines.size(); ++i) {
        bool seen = false;
        for (int row = 5; row <= 23; ++row) seen = seen || WasShown(lines[i], 2, row);
        EXPECT_TRUE(seen) << lines[i];
        EXPECT_EQ(36u, lines[i].size());
    }
    const std::string last = lines.back();
    EXPECT_TRUE(WasShown(last, 2, 23));
    EXPECT_FALSE(WasShown(last, 2, 22)) << "no scrolling past the last line";
    EXPECT_TRUE(WasShown(std::string(1, char(15)), 38, 5));
    EXPECT_EQ("VORTALE - Help", lines[0].substr(0, 14));
    EXPECT_EQ("   level of up to 25000 tiles", lines[20].substr(0, 29));
    // "x" closed the help and the menu is back.
    EXPECT_EQ(9, MarkedItem());
}

// The help keeps what it promises: each item of the menu with its digit, every key of the
// editing view, and nothing about a system the program does not run on.
TEST_F(MenuTest, HelpNamesEachItemWithItsDigitAndTheEditingKeys) {
    std::string all;
    for (const std::string& line : HelpLines()) all += line + "\n";
    const char* const items[] = {"NEW LEVEL", "OPEN LEVEL", "SAVE LEVEL", "SAVE LEVEL AS", "LEVEL OVERVIEW",
                                 "LEVEL STATISTICS", "CHANGE TILESET", "RESUME EDITING", "ABOUT THE EDITOR"};
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(std::string::npos, all.find(" " + std::to_string(i + 1) + " " + items[i])) << items[i];
    EXPECT_NE(std::string::npos, all.find(" HELP (F1)"));
    EXPECT_NE(std::string::npos, all.find(" QUIT"));
    EXPECT_NE(std::string::npos, all.find(" 5 LEVEL OVERVIEW (o)"));
    for (const char* key : {" Arrows:", " Space:", " + -:", " t:", " .:", " z x c:", " ctrl-Z ctrl-X ctrl-C:", " f:",
                            " r:", " R:", " l:", " Enter:", " Esc:", " a:", " s:", " ctrl-A ctrl-S:", " k:", " A K S:",
                            " m:", " g:", " o:", " u:", "ctrl-R", " F1:", " F5:"})
        EXPECT_NE(std::string::npos, all.find(key)) << key;
    EXPECT_EQ(std::string::npos, all.find("DOS-")) << "no DOS program";
    EXPECT_EQ(std::string::npos, all.find("listed in parentheses"));
}

TEST_F(MenuTest, AboutShowsTheVersionTheGraphicsTheDataFileAndTheKeysForHelp) {
    Item(8).Keys({"x"});
    MenuUntilTheScriptEnds();
    EXPECT_EQ("vortale " KEEN_VERSION, VersionText()) << "as --version prints it";
    // The screen as it stood before "x" closed it.
    const std::string* about = nullptr;
    for (const std::string& shown : shadows)
        if (shown.find("ABOUT THE EDITOR") != std::string::npos) about = &shown;
    ASSERT_NE(nullptr, about);
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) {
        std::string row = about->substr(size_t(r * 40 + 2), 36);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    auto has = [&](const std::string& text) { return std::find(rows.begin(), rows.end(), text) != rows.end(); };
    EXPECT_TRUE(has(VersionText()));
    EXPECT_TRUE(has("Graphics: episode 1"));
    EXPECT_TRUE(has("  Marooned on Mars!"));
    EXPECT_TRUE(has("  690 tiles, 8 sprites")) << "as many as the program holds";
    EXPECT_TRUE(has("Keys for help: F1 while editing,"));
    // The data file's path, in lines of its own after "Read from:".
    const auto from = std::find(rows.begin(), rows.end(), "Read from:");
    ASSERT_NE(rows.end(), from);
    std::string path;
    for (auto row = from + 1; row != rows.end() && row->rfind("  ", 0) == 0; ++row) path += row->substr(2);
    EXPECT_EQ(program->DataFilePath(), path);
    EXPECT_EQ(folder.Path() + "/vortale.dat", path);
    // Any key closes it; the menu is back with its marker on About.
    EXPECT_EQ(8, MarkedItem());

    // Another episode's graphics are named as such.
    State().episode = 3;
    program->LoadEpisodeGraphics();
    const std::vector<std::string> lines = AboutLines(*program);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "  Keen Must Die!"));
    for (const std::string& line : lines) EXPECT_LE(line.size(), 36u) << line;
}

// A data file deep in folders: its path in at most three lines, the end of it when longer.
TEST_F(MenuTest, AboutShowsTheEndOfAPathTooLongForItsLines) {
    const std::vector<std::string> deep = {"a_folder_with_a_rather_long_name/another_folder/games",
                                           std::string(60, 'k') + "/" + std::string(60, 'e') + "/editors"};
    for (const std::string& below : deep) {
        SCOPED_TRACE(below);
        const std::string where = folder.MakeFolder(below);
        fs::copy_file(folder.Path() + "/vortale.dat", where + "/vortale.dat");
        platform.ChangeWorkingDirectory(where);
        Program there(platform, {}, errors);
        ASSERT_TRUE(there.StartUp());
        const std::vector<std::string> lines = AboutLines(there);
        const auto from = std::find(lines.begin(), lines.end(), "Read from:");
        ASSERT_NE(lines.end(), from);
        std::string shown;
        int count = 0;
        for (auto line = from + 1; line != lines.end() && line->rfind("  ", 0) == 0; ++line, ++count) {
            EXPECT_LE(line->size(), 36u);
            shown += line->substr(2);
        }
        EXPECT_LE(count, 3);
        const std::string path = where + "/vortale.dat";
        const std::string expected = path.size() <= 3 * 34 ? path : "..." + path.substr(path.size() - (3 * 34 - 3));
        EXPECT_EQ(expected, shown);
    }
}

TEST_F(MenuTest, F1WhileEditingShowsTheHelpAndAnyKeyGoesBackToTheLevel) {
    NewLevel(24, 17);
    Keys({std::string(1, '\0') + char(59), "x"});
    EXPECT_THROW(RunEditingLoop(*program), ScriptExhausted);
    EXPECT_TRUE(WasShown(HelpLines()[0], 2, 5));
    ExpectViewShowsLevel();
}

TEST(NumericValue, LeadingNumberRoundedHalvesToEven) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"5", 5}, {"180", 180}, {"", 0}, {"x", 0}, {"12a", 12}, {"-7", -7},
                 {"2.5", 2}, {"3.5", 4}, {"1.6", 2}, {" 42", 42}, {"+3", 3}, {".", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.value, NumericValue(c.text)) << c.text;
}

} // namespace
} // namespace vortale
