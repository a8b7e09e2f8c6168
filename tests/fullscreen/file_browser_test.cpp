// The file browser: its list as data, name matching, and the browser on the screen
// driven by scripted keys over real folders.
#include "FileBrowser.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace vortale {
namespace {

std::string Lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Shown(const BrowserList& list) {
    std::vector<std::string> out;
    for (const BrowserEntry& e : list.entries) out.push_back(e.shown);
    return out;
}

TEST(BrowserList, ParentFoldersFilesThenDrivesEachSortedInItsOwnCase) {
    const BrowserList list =
        BuildBrowserList(false, {"maps", "Zeta", "alpha", "Levels.old"},
                         {"LEVEL01.CK1", "level02.ck1", "Level80.Ck1", "b.Ck1", "notes.txt", "level03.ck2", ".ck1",
                          "ck1", "EGAHEAD.CK1", "egalatch.ck1", "EGASPRIT.CK1", "level1.ck1", "level100.ck1",
                          "levelab.ck1", "level01.ck1.bak"},
                         "ck1", "CDE");
    EXPECT_EQ((std::vector<std::string>{"..", "ALPHA", "LEVELS.OLD", "MAPS", "ZETA", "level01", "level02", "level80",
                                        "[C:]", "[D:]", "[E:]"}),
              Shown(list));
    EXPECT_EQ(5, list.directories);
    EXPECT_EQ(3, list.files) << "only the names the game gives levels";
    // The real names stay for opening.
    EXPECT_EQ("maps", list.entries[3].real);
    EXPECT_EQ(BrowserEntry::Folder, list.entries[3].kind);
    EXPECT_EQ("LEVEL01.CK1", list.entries[5].real);
    EXPECT_EQ(BrowserEntry::File, list.entries[5].kind);
    EXPECT_EQ("D", list.entries[9].real);
    EXPECT_EQ(BrowserEntry::Drive, list.entries[9].kind);

    // At a drive's root there is no "..".
    const BrowserList root = BuildBrowserList(true, {"maps"}, {}, "ck1", "C");
    EXPECT_EQ((std::vector<std::string>{"MAPS", "[C:]"}), Shown(root));
    EXPECT_EQ(1, root.directories);
}

TEST(BrowserList, NamesThatDifferOnlyInCaseAreBothListedInOneOrder) {
    const BrowserList list = BuildBrowserList(true, {"maps", "MAPS"}, {"level01.ck1", "LEVEL01.CK1"}, "ck1", "");
    ASSERT_EQ(4u, list.entries.size());
    EXPECT_EQ("MAPS", list.entries[0].real);
    EXPECT_EQ("maps", list.entries[1].real);
    EXPECT_EQ("LEVEL01.CK1", list.entries[2].real);
    EXPECT_EQ("level01.ck1", list.entries[3].real);
}

TEST(BrowserList, LimitsOfFiftyDirectoriesAndFiveHundredTwelveNamedEntries) {
    std::vector<std::string> folders, files;
    for (int i = 0; i < 70; ++i) folders.push_back("d" + std::to_string(100 + i));
    // The 100 level numbers, each in six spellings of "level": 600 names.
    const char* const spellings[] = {"level", "LEVEL", "Level", "lEVEL", "leVel", "levEL"};
    for (int i = 0; i < 100; ++i)
        for (const char* spelling : spellings)
            files.push_back(spelling + std::string(1, char('0' + i / 10)) + char('0' + i % 10) + ".ck2");
    const BrowserList list = BuildBrowserList(false, folders, files, "ck2", "ABCDEFGHIJ");
    EXPECT_EQ(50, list.directories); // ".." and the first 49 folders
    EXPECT_EQ("D148", list.entries[49].shown);
    EXPECT_EQ(462, list.files); // 77 numbers of six names
    EXPECT_EQ("level76", list.entries[511].shown);
    EXPECT_EQ("level76", list.entries[506].shown);
    EXPECT_EQ("level75", list.entries[505].shown);
    ASSERT_EQ(522u, list.entries.size());
    EXPECT_EQ("[A:]", list.entries[512].shown);
    EXPECT_EQ("[J:]", list.entries[521].shown);
}

TEST(BrowserMatching, ExactNameFirstThenTheFirstEqualIgnoringCase) {
    const std::vector<std::string> names = {"level05.ck1", "LEVEL05.CK1", "Level06.Ck1", "other.ck1"};
    const struct {
        const char* wanted;
        const char* expected;
    } cases[] = {
        {"LEVEL05.CK1", "LEVEL05.CK1"}, {"level05.ck1", "level05.ck1"}, {"Level05.ck1", "LEVEL05.CK1"},
        {"level06.ck1", "Level06.Ck1"}, {"level07.ck1", ""},            {"", ""},
        {"other.ck", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, MatchName(names, c.wanted)) << c.wanted;
}

TEST(BrowserMatching, LongNamesAreCutWithAMarkInTheirPlace) {
    EXPECT_EQ("level01", PlaceText("level01"));
    EXPECT_EQ("abcdefgh", PlaceText("abcdefgh"));
    EXPECT_EQ("abcdefg~", PlaceText("abcdefghi"));
}

// The browser on the screen over a folder tree: drive C is the temporary folder, D a
// second folder.
class FileBrowserTest : public edittest::EditorFixture {
protected:
    void SetUp() override {
        Start();
        platform.onPresent = [this](const Screen&, double) { shadows.push_back(program->Text().Shadow()); };
    }
    // What the last presented screen showed in a text cell range.
    std::string Presented(int column, int row, int length) const {
        if (shadows.empty()) return {};
        return shadows.back().substr(size_t(row * 40 + column), size_t(length));
    }
    // The 10-character place k of the list as last presented.
    std::string Place(int k) const { return Presented((k % 3) * 10 + 5, k / 3 + 2, 10); }
    std::string Field() const { return Presented(15, 23, 19); }
    static std::string Extended(uint8_t scan) { return std::string(1, '\0') + char(scan); }
    // Runs the browser until the script runs out; the screen is then still the browser's.
    void BrowseUntilTheScriptEnds(BrowseFor purpose = BrowseFor::Opening) {
        EXPECT_THROW(Browse(*program, "ck1", "", purpose), ScriptExhausted);
    }
    std::string Open() { return Browse(*program, "ck1", "", BrowseFor::Opening); }
    std::string Save() { return Browse(*program, "ck1", "", BrowseFor::Saving); }
    // True when some presented screen held the text on row 12, the message boxes' row.
    bool MessageShown(const std::string& text) const {
        for (const std::string& shadow : shadows)
            if (shadow.substr(12 * 40, 40).find(text) != std::string::npos) return true;
        return false;
    }
    static constexpr const char* kEmptyField = "_                  ";

    std::vector<std::string> shadows;
};

TEST_F(FileBrowserTest, RootListsFoldersLevelsAndDrivesWithTheFirstHighlightedAndTheFieldEmpty) {
    folder.MakeFolder("maps");
    folder.MakeFolder("Games");
    folder.MakeFile("LEVEL01.CK1");
    folder.MakeFile("level02.ck1");
    folder.MakeFile("level03.ck2");
    // The game's other files of the episode are no levels.
    folder.MakeFile("egahead.ck1");
    folder.MakeFile("EGALATCH.CK1");
    folder.MakeFile("EgaSprit.ck1");
    const std::string d = folder.MakeFolder("home");
    platform.SetDrive('D', d);
    BrowseUntilTheScriptEnds();

    EXPECT_EQ(std::string("C:/") + std::string(26, ' '), Presented(5, 1, 29));
    const char* const expected[] = {"GAMES", "HOME", "MAPS", "level01", "level02", "[C:]", "[D:]"};
    EXPECT_EQ(std::string("\x09 GAMES   "), Place(0)); // the highlight on the first entry
    for (int k = 1; k < 7; ++k) {
        std::string place = std::string("  ") + expected[k];
        place.resize(10, ' ');
        EXPECT_EQ(place, Place(k)) << k;
    }
    EXPECT_EQ(std::string(10, ' '), Place(7));
    EXPECT_EQ("OPEN FILE:", Presented(5, 23, 10));
    EXPECT_EQ(kEmptyField, Field()) << "the highlighted entry is not copied into the field";
    for (const std::string& shadow : shadows) EXPECT_EQ(std::string::npos, Lowered(shadow).find("ega"));
    // The frame around it all.
    EXPECT_EQ(char(23), Presented(4, 0, 1)[0]);
    EXPECT_EQ(char(30), Presented(35, 24, 1)[0]);
}

TEST_F(FileBrowserTest, MovementKeysWalkTheListLeavingTheFieldEmptyAndEnterTakesTheEntry) {
    folder.MakeFolder("maps");
    folder.MakeFile("LEVEL01.CK1");
    folder.MakeFile("level02.ck1");
    folder.MakeFile("level03.ck1");
    folder.MakeFile("level04.ck1");
    // 0 MAPS, 1 level01, 2 level02, 3 level03, 4 level04, 5 [C:]
    const struct {
        std::vector<std::string> keys;
        int highlight;
        const char* chosen; // what Enter then gives, "" for a folder or drive entered
    } cases[] = {
        {{Right()}, 1, "C:/LEVEL01.CK1"},
        {{Right(), Right(), Left()}, 1, "C:/LEVEL01.CK1"},
        {{Down()}, 3, "C:/level03.ck1"},
        {{Down(), Down()}, 3, "C:/level03.ck1"}, // not below n - 3
        {{Down(), Up()}, 0, ""},
        {{Up(), Left()}, 0, ""},
        {{Extended(79)}, 5, ""},               // End
        {{Extended(79), Extended(71)}, 0, ""}, // Home
        {{Right(), Extended(81)}, 0, ""},      // PgDn with fewer than 60 entries
        {{Right(), Extended(73)}, 0, ""},      // PgUp
        {{"x", Right()}, 1, "C:/LEVEL01.CK1"}, // what was typed goes once the list is walked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        shadows.clear();
        for (const std::string& k : c.keys) Keys({k});
        BrowseUntilTheScriptEnds();
        for (int k = 0; k < 6; ++k) EXPECT_EQ(k == c.highlight, Place(k)[0] == 9) << k;
        EXPECT_EQ(kEmptyField, Field());
        if (*c.chosen == 0) continue;
        for (const std::string& k : c.keys) Keys({k});
        Keys({"\r"});
        EXPECT_EQ(c.chosen, Open());
    }
}

TEST_F(FileBrowserTest, TypingKeepsTheHighlightAndOtherEndingKeysRemoveIt) {
    folder.MakeFile("level01.ck1");
    Keys({Right(), "x"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(9, Place(1)[0]) << "typing does not move the highlight";
    EXPECT_EQ("x_", Field().substr(0, 2));
    shadows.clear();
    Keys({Right(), "\t"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(' ', Place(1)[0]);
    EXPECT_EQ(' ', Place(0)[0]);
    // Without a highlight and with nothing typed, Enter does nothing.
    Keys({"\t", "\r", "\x1b"});
    EXPECT_EQ("", Open());
    EXPECT_EQ("C:/", program->Dirs().CurrentDirectory());
}

TEST_F(FileBrowserTest, AHundredLevelsScrollByPagesAndEndReachesTheLastDrive) {
    for (int i = 0; i < 100; ++i) folder.MakeFile("level" + std::string(1, char('0' + i / 10)) + char('0' + i % 10) + ".ck1");
    platform.SetDrive('D', folder.MakeFolder("d"));
    // n = 1 folder + 100 files + 2 drives = 103 entries, rows 0..34.
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 D       "), Place(0));
    EXPECT_EQ("  level58 ", Place(59));
    EXPECT_EQ(' ', Presented(34, 1, 1)[0]);
    EXPECT_EQ(char(19), Presented(34, 23, 1)[0]) << "more below";

    shadows.clear();
    Keys({Extended(81)}); // PgDn: f = min(19, 103 / 3 - 19) = 15
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 level44 "), Place(0)); // entry 45
    EXPECT_EQ(char(15), Presented(34, 1, 1)[0]) << "more above";
    EXPECT_EQ(' ', Presented(34, 23, 1)[0]);

    shadows.clear();
    Keys({Extended(79)}); // End: the last drive, f = 34 - 19 = 15
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 [D:]    "), Place(102 - 45));

    shadows.clear();
    Keys({Extended(79), Extended(73)}); // PgUp from 15: first row 0, cursor 0
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 D       "), Place(0));

    // Walking down past the last row shown scrolls by one row.
    shadows.clear();
    for (int i = 0; i < 20; ++i) Keys({Down()});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("  level02 ", Place(0)) << "row 1 is the first shown";
    EXPECT_EQ(std::string("\x09 level59 "), Place(57));
}

// Typed names and paths, from C:/keen, each typed into a fresh browser and ended with
// Enter: the file they name, in its real case, with or without the extension.
TEST_F(FileBrowserTest, ATypedNameOrPathOpensTheLevelItNamesInAnyCase) {
    folder.MakeFile("keen/LEVEL05.CK1");
    folder.MakeFile("keen/sub/level02.ck1");
    folder.MakeFile("x/Level05.ck1");
    folder.MakeFile("keen/sub/deeper/level09.ck1");
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/keen"));
    const struct {
        const char* typed;
        const char* expected;
        const char* folderAfter; // the folder the browser leaves behind
    } cases[] = {
        {"level05", "C:/keen/LEVEL05.CK1", "C:/keen"},
        {"Level05.Ck1", "C:/keen/LEVEL05.CK1", "C:/keen"},
        {"sub/level02.ck1", "C:/keen/sub/level02.ck1", "C:/keen/sub"},
        {"SUB\\LEVEL02", "C:/keen/sub/level02.ck1", "C:/keen/sub"},
        {"../x/level05", "C:/x/Level05.ck1", "C:/x"},
        {"sub/deeper/level09", "C:/keen/sub/deeper/level09.ck1", "C:/keen/sub/deeper"},
        {"C:/keen/level05", "C:/keen/LEVEL05.CK1", "C:/keen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/keen"));
        Typed(c.typed).Keys({"\r"});
        EXPECT_EQ(c.expected, Open());
        EXPECT_EQ(c.folderAfter, program->Dirs().CurrentDirectory());
    }
    // Saving: a name that is not there yet is a new file in the folder named.
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/keen"));
    Typed("new").Keys({"\r"});
    EXPECT_EQ("C:/keen/new.ck1", Save());
    Typed("sub/level03").Keys({"\r"});
    EXPECT_EQ("C:/keen/sub/level03.ck1", Save());
    // Esc gives nothing, and the screen under the browser comes back.
    Keys({"\x1b"});
    EXPECT_EQ("", Open());
    EXPECT_EQ(std::string(1000, ' '), program->Text().Shadow());
}

TEST_F(FileBrowserTest, AFolderTypedWithASlashOrByNameIsEnteredAndTheFieldEmpties) {
    folder.MakeFile("sub/level02.ck1");
    folder.MakeFile("sub/inner/level07.ck1");
    Typed("sub/").Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("C:/sub", program->Dirs().CurrentDirectory());
    EXPECT_EQ(std::string("C:/sub") + std::string(23, ' '), Presented(5, 1, 29));
    EXPECT_EQ(std::string("\x09 ..      "), Place(0));
    EXPECT_EQ("  INNER   ", Place(1));
    EXPECT_EQ("  level02 ", Place(2));
    EXPECT_EQ(kEmptyField, Field()) << "a second Enter does not go there again";

    // A folder's name without the slash, when no level has that name.
    shadows.clear();
    Typed("inner").Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("C:/sub/inner", program->Dirs().CurrentDirectory());
    EXPECT_EQ("  level07 ", Place(1));

    // Enter on the highlighted ".." goes up again; typed "../" as well.
    Keys({"\r"}).Typed("../").Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("C:/", program->Dirs().CurrentDirectory());
}

TEST_F(FileBrowserTest, WhatATypedNameLacksIsSaidAndTheFieldKeepsItForMending) {
    folder.MakeFile("sub/level02.ck1");
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/sub"));
    const struct {
        const char* typed;
        BrowseFor purpose;
        const char* message;
    } cases[] = {
        {"nothere", BrowseFor::Opening, "Not found: nothere.ck1"},
        {"game1/level02", BrowseFor::Opening, "Not found: game1/"},
        {"game1/level02", BrowseFor::Saving, "Not found: game1/"},
        {"../nowhere/deeper/", BrowseFor::Opening, "Not found: ../nowhere/"},
        {"level02/", BrowseFor::Opening, "Not found: level02/"},
        {"Q:", BrowseFor::Opening, "Not found: Q:"},
        {"a_long_folder_name_that_is_not_here/level01", BrowseFor::Opening,
         "Not found: ..._name_that_is_not_here/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        shadows.clear();
        Typed(c.typed).Keys({"\r", "x"});
        BrowseUntilTheScriptEnds(c.purpose);
        EXPECT_TRUE(MessageShown(c.message));
        EXPECT_EQ("C:/sub", program->Dirs().CurrentDirectory());
        const std::string typed = c.typed;
        EXPECT_EQ(typed.substr(typed.size() > 18 ? typed.size() - 18 : 0), Field().substr(0, std::min<size_t>(18, typed.size())))
            << "the browser stays, with the name as typed";
    }
    // Mended, the same browser opens the level.
    Typed("nothere").Keys({"\r", "x"}).Repeat("\b", 7).Typed("level02").Keys({"\r"});
    EXPECT_EQ("C:/sub/level02.ck1", Open());
}

TEST_F(FileBrowserTest, EnteringFoldersAndDrivesRebuildsTheList) {
    folder.MakeFolder("maps/deep");
    folder.MakeFile("maps/LEVEL80.CK1");
    folder.MakeFile("maps/deep/level09.ck1");
    const std::string d = folder.MakeFolder("other");
    folder.MakeFile("other/level42.ck1");
    platform.SetDrive('D', d);

    // Enter on the highlighted folder, then on its first entry (".."), back at the root.
    Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("C:/maps") + std::string(22, ' '), Presented(5, 1, 29));
    EXPECT_EQ(std::string("\x09 ..      "), Place(0));
    EXPECT_EQ("  DEEP    ", Place(1));
    EXPECT_EQ("  level80 ", Place(2));
    EXPECT_EQ("C:/maps", program->Dirs().CurrentDirectory());

    // The last entry is drive D: Enter on it goes to its root, where a file is chosen.
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/maps/deep"));
    Keys({Extended(79), "\r", Extended(71), "\r"});
    EXPECT_EQ("D:/level42.ck1", Open());
    EXPECT_EQ("D:/", program->Dirs().CurrentDirectory());

    // A drive typed as its letter and ":", or as the list shows it, is selected as well.
    Typed("c:").Keys({"\r", "\x1b"});
    EXPECT_EQ("", Open());
    EXPECT_EQ("C:/maps/deep", program->Dirs().CurrentDirectory()) << "drive C as it was left";
    Typed("[D:]").Keys({"\r", "\x1b"});
    EXPECT_EQ("", Open());
    EXPECT_EQ("D:/", program->Dirs().CurrentDirectory());
}

// The name field keeps the whole of a long typed path and shows its end: the level goes
// where the user said, not into a folder named by the first 19 characters.
TEST_F(FileBrowserTest, ALongTypedPathIsKeptWholeAndTheFieldShowsItsEnd) {
    const std::string d = folder.MakeFolder("home/me");
    platform.SetDrive('D', d);
    folder.MakeFolder("home/me/games/keen/levels");
    folder.MakeFolder("home/me/games/keen/lev"); // where a cut path would lead
    const std::string typed = "D:/games/keen/levels/level01";
    Typed(typed);
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(typed.substr(typed.size() - 18) + "_", Field()) << "the end of the text and the cursor";

    // Enter saves in the whole folder part typed.
    Typed(typed).Keys({"\r"});
    EXPECT_EQ("D:/games/keen/levels/level01.ck1", Save());
    EXPECT_EQ("D:/games/keen/levels", program->Dirs().CurrentDirectory());
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/"));

    // Backspace brings the text before the field's start back into view.
    shadows.clear();
    Typed("abcdefghijklmnopqrstuvwxyz").Repeat("\b", 10);
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("abcdefghijklmnop_  ", Field());
}

TEST_F(FileBrowserTest, ALongPathShowsItsEnd) {
    const std::string deep = "a_long_folder_name/another_long_one/and_more";
    folder.MakeFolder(deep);
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/" + deep));
    BrowseUntilTheScriptEnds();
    const std::string path = "C:/" + deep;
    EXPECT_EQ("..." + path.substr(path.size() - 26), Presented(5, 1, 29));
}

} // namespace
} // namespace vortale
