// The file browser: its list as data, name matching, and the browser on the screen
// driven by scripted keys over real folders.
#include "FileBrowser.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

namespace vortale {
namespace {

std::vector<std::string> Shown(const BrowserList& list) {
    std::vector<std::string> out;
    for (const BrowserEntry& e : list.entries) out.push_back(e.shown);
    return out;
}

TEST(BrowserList, ParentFoldersFilesThenDrivesEachSortedInItsOwnCase) {
    const BrowserList list =
        BuildBrowserList(false, {"maps", "Zeta", "alpha", "Levels.old"},
                         {"LEVEL01.CK1", "level02.ck1", "b.Ck1", "notes.txt", "level03.ck2", ".ck1", "ck1"}, "ck1",
                         "CDE");
    EXPECT_EQ((std::vector<std::string>{"..", "ALPHA", "LEVELS.OLD", "MAPS", "ZETA", "b", "level01", "level02",
                                        "[C:]", "[D:]", "[E:]"}),
              Shown(list));
    EXPECT_EQ(5, list.directories);
    EXPECT_EQ(3, list.files);
    // The real names stay for opening.
    EXPECT_EQ("maps", list.entries[3].real);
    EXPECT_EQ(BrowserEntry::Folder, list.entries[3].kind);
    EXPECT_EQ("LEVEL01.CK1", list.entries[6].real);
    EXPECT_EQ(BrowserEntry::File, list.entries[6].kind);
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
    for (int i = 0; i < 600; ++i) files.push_back("f" + std::to_string(1000 + i) + ".ck2");
    const BrowserList list = BuildBrowserList(false, folders, files, "ck2", "ABCDEFGHIJ");
    EXPECT_EQ(50, list.directories); // ".." and the first 49 folders
    EXPECT_EQ("D148", list.entries[49].shown);
    EXPECT_EQ(462, list.files);
    EXPECT_EQ("f1461", list.entries[511].shown);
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

TEST(BrowserMatching, LongNamesAreCutWithAMarkInTheirPlaceAndGoWholeIntoTheField) {
    EXPECT_EQ("level01", PlaceText("level01"));
    EXPECT_EQ("abcdefgh", PlaceText("abcdefgh"));
    EXPECT_EQ("abcdefg~", PlaceText("abcdefghi"));
    EXPECT_EQ("MAPS/", NameFieldText({BrowserEntry::Folder, "MAPS", "maps"}));
    EXPECT_EQ("../", NameFieldText({BrowserEntry::Parent, "..", ".."}));
    EXPECT_EQ("[D:]", NameFieldText({BrowserEntry::Drive, "[D:]", "D"}));
    EXPECT_EQ("a_rather_long_file_name", NameFieldText({BrowserEntry::File, "a_rather_long_file_name", "x"}));
    EXPECT_EQ("A_RATHER_LONG_FOLDE/", NameFieldText({BrowserEntry::Folder, "A_RATHER_LONG_FOLDE", "x"}));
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
    void BrowseUntilTheScriptEnds() { EXPECT_THROW(Browse(*program, "ck1", ""), ScriptExhausted); }

    std::vector<std::string> shadows;
};

TEST_F(FileBrowserTest, RootListsFoldersFilesAndDrivesAndTheFieldStartsWithTheFirstFolder) {
    folder.MakeFolder("maps");
    folder.MakeFolder("Games");
    folder.MakeFile("LEVEL01.CK1");
    folder.MakeFile("level02.ck1");
    folder.MakeFile("level03.ck2");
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
    EXPECT_EQ("GAMES/_", Field().substr(0, 7));
    // The frame around it all.
    EXPECT_EQ(char(23), Presented(4, 0, 1)[0]);
    EXPECT_EQ(char(30), Presented(35, 24, 1)[0]);
}

TEST_F(FileBrowserTest, MovementKeysWalkTheListAndFillTheField) {
    folder.MakeFolder("maps");
    folder.MakeFile("LEVEL01.CK1");
    folder.MakeFile("level02.ck1");
    folder.MakeFile("level03.ck1");
    folder.MakeFile("level04.ck1");
    // 0 MAPS, 1 level01, 2 level02, 3 level03, 4 level04, 5 [C:]
    const struct {
        std::vector<std::string> keys;
        int highlight;
        const char* field;
    } cases[] = {
        {{Right()}, 1, "level01"},
        {{Right(), Right(), Left()}, 1, "level01"},
        {{Down()}, 3, "level03"},
        {{Down(), Down()}, 3, "level03"}, // not below n - 3
        {{Down(), Up()}, 0, "MAPS/"},
        {{Up(), Left()}, 0, "MAPS/"},
        {{Extended(79)}, 5, "[C:]"},           // End
        {{Extended(79), Extended(71)}, 0, "MAPS/"}, // Home
        {{Right(), Extended(81)}, 0, "MAPS/"},       // PgDn with fewer than 60 entries
        {{Right(), Extended(73)}, 0, "MAPS/"},       // PgUp
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        shadows.clear();
        for (const std::string& k : c.keys) Keys({k});
        BrowseUntilTheScriptEnds();
        for (int k = 0; k < 6; ++k) EXPECT_EQ(k == c.highlight, Place(k)[0] == 9) << k;
        std::string field = c.field;
        EXPECT_EQ(field, Field().substr(0, field.size()));
    }
}

TEST_F(FileBrowserTest, OtherEndingKeysRemoveTheHighlightAndTypingKeepsIt) {
    folder.MakeFile("level01.ck1");
    Keys({Right(), "x"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(9, Place(1)[0]) << "typing does not move the highlight";
    EXPECT_EQ("[C:]x_", Field().substr(0, 6));
    shadows.clear();
    Keys({Right(), "\t"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(' ', Place(1)[0]);
    EXPECT_EQ(' ', Place(0)[0]);
}

TEST_F(FileBrowserTest, AHundredFilesScrollByPagesAndEndReachesTheLastDrive) {
    for (int i = 0; i < 100; ++i) folder.MakeFile("level" + std::to_string(100 + i) + ".ck1");
    platform.SetDrive('D', folder.MakeFolder("d"));
    // n = 1 folder + 100 files + 2 drives = 103 entries, rows 0..34.
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 D       "), Place(0));
    EXPECT_EQ("  level158", Place(59));
    EXPECT_EQ(' ', Presented(34, 1, 1)[0]);
    EXPECT_EQ(char(19), Presented(34, 23, 1)[0]) << "more below";

    shadows.clear();
    Keys({Extended(81)}); // PgDn: f = min(19, 103 / 3 - 19) = 15
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 level144"), Place(0)); // entry 45
    EXPECT_EQ("level144", Field().substr(0, 8));
    EXPECT_EQ(char(15), Presented(34, 1, 1)[0]) << "more above";
    EXPECT_EQ(' ', Presented(34, 23, 1)[0]);

    shadows.clear();
    Keys({Extended(79)}); // End: the last drive, f = 34 - 19 = 15
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 [D:]    "), Place(102 - 45));
    EXPECT_EQ("[D:]", Field().substr(0, 4));

    shadows.clear();
    Keys({Extended(79), Extended(73)}); // PgUp from 15: first row 0, cursor 0
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(std::string("\x09 D       "), Place(0));

    // Walking down past the last row shown scrolls by one row.
    shadows.clear();
    for (int i = 0; i < 20; ++i) Keys({Down()});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("  level102", Place(0)) << "row 1 is the first shown";
    EXPECT_EQ(std::string("\x09 level159"), Place(57));
}

TEST_F(FileBrowserTest, ATypedNameGivesTheFullPathAndMatchesAnExistingFileInAnyCase) {
    const std::string keen = folder.MakeFolder("keen");
    folder.MakeFile("keen/LEVEL05.CK1");
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/keen"));
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"new", "C:/keen/new.ck1"},
        {"level05", "C:/keen/LEVEL05.CK1"},
        {"Level05", "C:/keen/LEVEL05.CK1"},
    };
    for (const auto& c : cases) {
        // The field starts as "../": clear it, then type.
        Keys({"\b", "\b", "\b"}).Typed(c.typed).Keys({"\r"});
        EXPECT_EQ(c.expected, Browse(*program, "ck1", "")) << c.typed;
    }
    // An entry chosen with the cursor gives its real name.
    Keys({Right(), "\r"});
    EXPECT_EQ("C:/keen/LEVEL05.CK1", Browse(*program, "ck1", ""));
    // Esc gives nothing; an empty name is no file.
    Keys({"\b", "\b", "\b", "\r", "\x1b"});
    EXPECT_EQ("", Browse(*program, "ck1", ""));
    // The screen under the browser comes back.
    EXPECT_EQ(std::string(1000, ' '), program->Text().Shadow());
}

TEST_F(FileBrowserTest, EnteringFoldersAndDrivesRebuildsTheListAndKeepsTheField) {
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
    EXPECT_EQ("MAPS/", Field().substr(0, 5)) << "the field keeps its text";
    EXPECT_EQ("C:/maps", program->Dirs().CurrentDirectory());

    // A typed path with "\" goes into its folder part; the name after it is not used.
    shadows.clear();
    Keys({"\b", "\b", "\b", "\b", "\b"}).Typed("DEEP\\ignored").Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("C:/maps/deep", program->Dirs().CurrentDirectory());
    EXPECT_EQ("  level09 ", Place(1));
    EXPECT_EQ("DEEP/ignored", Field().substr(0, 12));

    // A folder that is not there leaves the current one.
    shadows.clear();
    Keys({"\b", "\b", "\b", "\b", "\b", "\b", "\b", "\b", "\b", "\b", "\b", "\b"}).Typed("nowhere/").Keys({"\r"});
    BrowseUntilTheScriptEnds();
    EXPECT_EQ("C:/maps/deep", program->Dirs().CurrentDirectory());

    // The last entry is drive D: Enter on it goes to its root, where a file is chosen.
    Keys({Extended(79), "\r", Extended(71), "\r"});
    EXPECT_EQ("D:/level42.ck1", Browse(*program, "ck1", ""));
    EXPECT_EQ("D:/", program->Dirs().CurrentDirectory());

    // A drive typed as its letter and ":" (no entry highlighted) is selected as well.
    Keys({"\t", "\b", "\b", "\b", "\b", "\b", "\b", "\b"}).Typed("c:").Keys({"\r", "\x1b"});
    EXPECT_EQ("", Browse(*program, "ck1", ""));
    EXPECT_EQ("C:/maps/deep", program->Dirs().CurrentDirectory()) << "drive C as it was left";
}

// The name field keeps the whole of a long typed path and shows its end: the level goes
// where the user said, not into a folder named by the first 19 characters.
TEST_F(FileBrowserTest, ALongTypedPathIsKeptWholeAndTheFieldShowsItsEnd) {
    const std::string d = folder.MakeFolder("home/me");
    platform.SetDrive('D', d);
    folder.MakeFolder("home/me/games/keen/levels");
    folder.MakeFolder("home/me/games/keen/lev"); // where a cut path would lead
    const std::string typed = "D:/games/keen/levels/level01";
    Keys({"\b", "\b", "\b", "\b", "\b"}).Typed(typed); // the field starts as "HOME/"
    BrowseUntilTheScriptEnds();
    EXPECT_EQ(typed.substr(typed.size() - 18) + "_", Field()) << "the end of the text and the cursor";

    // Enter goes into the whole folder part typed, and the name typed there is saved in it.
    Keys({"\b", "\b", "\b", "\b", "\b"}).Typed(typed).Keys({"\r"});
    Repeat("\b", int(typed.size())).Typed("level01").Keys({"\r"});
    EXPECT_EQ("D:/games/keen/levels/level01.ck1", Browse(*program, "ck1", ""));
    EXPECT_EQ("D:/games/keen/levels", program->Dirs().CurrentDirectory());
    ASSERT_TRUE(program->Dirs().ChangeDirectory("C:/"));

    // Backspace brings the text before the field's start back into view.
    shadows.clear();
    Keys({"\b", "\b", "\b", "\b", "\b"}).Typed("abcdefghijklmnopqrstuvwxyz").Repeat("\b", 10);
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
