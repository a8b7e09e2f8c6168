// Settings store and its location.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "ScratchFolder.h"
#include "Utils.h"

#include <cerrno>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR and LF bytes as they are, so line ends can be compared exactly. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The folder must exist already, and a failure is not reported.
// The stream closes on return, so the text is in the file before the next call reads it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Sorted because a directory iterator promises no order. Folders inside are listed by name but not
// entered.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Writes into a file as it stands: the whole file afterwards, and what reads back from it
// before and after.
TEST(ProfileFile, AWriteChangesOnlyItsKeyAndKeepsTheFilesForm) {
    struct Entry {
        std::string section, key, value;
    };
    // The writes of a case are applied in order to one file, and after is the whole text once the
    // last is done. In the third case Left changes from 10 to 20 where it stands, Keen 2 goes
    // straight after Keen 1 and before the blank line that ends the section, and the unknown
    // section New is added at the end behind a blank line of its own.
    const struct Case {
        const char* what;
        const char* before;  // nullptr: no file yet
        std::vector<Entry> readsBefore, writes;
        std::string after;
        std::vector<Entry> readsAfter;
    } cases[] = {
        {"a new file in profile form",
         nullptr,
         {},
         {{"Paths", "Keen 1", "/home/me/k1"}, {"Paths", "Keen 2", "/home/me/my games/k2"}, {"Paths", "Keen 3", "/home/me/k3"}},
         "[Paths]\nKeen 1=/home/me/k1\nKeen 2=/home/me/my games/k2\nKeen 3=/home/me/k3\n",
         {{"Paths", "Keen 2", "/home/me/my games/k2"}}},
        {"names match without regard to case and a key is replaced in place",
         "[PATHS]\nkeen 1 = /old\nKeen 2=/two\n",
         {{"paths", "KEEN 1", "/old"}},
         {{"Paths", "Keen 1", "/new"}},
         "[PATHS]\nKeen 1=/new\nKeen 2=/two\n",
         {}},
        {"other sections, keys and comments survive",
         "; written by hand\n"
         "[Window]\n"
         "Left=10\n"
         "\n"
         "[Paths]\n"
         "# the first episode\n"
         "Keen 1=/a\n"
         "\n"
         "[Recent]\n"
         "File1=/levels/Level01.ck1\n",
         {},
         {{"Paths", "Keen 2", "/b"}, {"Window", "Left", "20"}, {"New", "Key", "v"}},
         "; written by hand\n"
         "[Window]\n"
         "Left=20\n"
         "\n"
         "[Paths]\n"
         "# the first episode\n"
         "Keen 1=/a\n"
         "Keen 2=/b\n"
         "\n"
         "[Recent]\n"
         "File1=/levels/Level01.ck1\n"
         "\n"
         "[New]\n"
         "Key=v\n",
         {{"Recent", "File1", "/levels/Level01.ck1"}, {"Paths", "# the first episode", ""}}},
        {"Windows line ends are kept",
         "[Paths]\r\nKeen 1=/a\r\n",
         {{"Paths", "Keen 1", "/a"}},
         {{"Paths", "Keen 2", "/b"}},
         "[Paths]\r\nKeen 1=/a\r\nKeen 2=/b\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string ini = dir.File("Tessarine.ini");
        if (c.before) WriteText(ini, c.before);
        // Read before the first write, so these check the parser on hand-made text rather than on
        // the writer's own output.
        for (const Entry& e : c.readsBefore) EXPECT_EQ(ReadProfileString(ini, e.section, e.key), e.value) << e.key;
        // An assertion rather than an expectation, because the checks below compare a file that
        // holds every write.
        for (const Entry& e : c.writes) ASSERT_TRUE(WriteProfileString(ini, e.section, e.key, e.value)) << e.key;
        EXPECT_EQ(ReadText(ini), c.after);
        for (const Entry& e : c.readsAfter) EXPECT_EQ(ReadProfileString(ini, e.section, e.key), e.value) << e.key;
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Tessarine.ini"});  // no temporary left behind
    }
}

TEST(ProfileFile, ValuesAreCutTo255Bytes) {
    ScratchFolder dir;
    const std::string ini = dir.File("t.ini");
    // The closing z marks byte 255: a cut one byte too early would lose it, which a run of equal
    // letters shows only by its length.
    const std::string v300(300, 'x'), v255 = std::string(254, 'y') + "z";
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Long", v300));
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Exact", v255));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Long"), v300.substr(0, 255));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Exact"), v255);
    // A two-byte character across the cut is left out rather than split.
    const std::string accented = std::string(254, 'a') + "\xc3\xa9" + "b";
    // The value is 254 + 2 + 1 = 257 bytes. A cut at 255 would fall between the two bytes of the
    // accented letter, so the default read stops at 254. With a limit of 258 the whole value
    // returns, which shows that the file holds all of it and the cut is made on reading.
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Accent", accented));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Accent"), std::string(254, 'a'));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Accent", 258), accented);
}

TEST(ProfileFile, ValuesWithBlanksAtTheEndsComeBackWhole) {
    ScratchFolder dir;
    const std::string ini = dir.File("t.ini");
    // All go to the same key, so each value must also fully replace the one before it. They cover
    // what a simple parser would lose: blanks trimmed at either end, quotes that belong to the
    // value, and a second equals sign.
    for (const std::string v : {" /lead", "/trail ", "\"quoted\"", "", "a=b"}) {
        ASSERT_TRUE(WriteProfileString(ini, "S", "K", v)) << v;
        EXPECT_EQ(ReadProfileString(ini, "S", "K"), v);
    }
}

TEST(ProfileFile, AbsentFileSectionOrKeyReadsEmpty) {
    ScratchFolder dir;
    const std::string ini = dir.File("t.ini");
    // An absent key and a key with an empty value both read as an empty string, so a caller cannot
    // tell them apart by the result.
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "");
    // Keen 1 stands before the first section and again in Other, so a search that ignored section
    // bounds would return /outside or /other.
    WriteText(ini, "Keen 1=/outside\n[Paths]\nKeen 2=/b\n[Other]\nKeen 1=/other\n");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "");
    EXPECT_EQ(ReadProfileString(ini, "Nope", "Keen 2"), "");
}

// Every name that is accepted reads back as written, and leaves the other keys alone;
// every name that could not be read back is refused and changes nothing.
TEST(ProfileFile, AcceptedNamesReadBackAndTheOthersAreRefused) {
    ScratchFolder dir;
    const std::string ini = dir.File("t.ini");
    struct Case {
        std::string section, key, value;
        bool accepted;
    } cases[] = {
        {"Paths", "Keen 1", "/a", true},
        {"Paths", "a;b", "semicolon inside", true},
        {"Paths", "x#", "hash at the end", true},
        {"Paths", "a[b]", "brackets inside", true},
        {"Paths", "  Padded  ", "blanks around", true},
        {"[Odd", "key", "a bracket opens the section name", true},
        {"Paths", "k\xC3\xA9", "UTF-8 key", true},
        {"Paths", ";comment", "x", false},
        {"Paths", "#comment", "x", false},
        {"Paths", "  ;padded", "x", false},
        {"Paths", "[Evil]", "x", false},
        {"Paths", "[x", "x", false},
        {"Paths", "Keen=1", "x", false},
        {"Paths", " ", "x", false},
        {"Paths", "", "x", false},
        {"Paths", "a\rb", "x", false},
        {"Paths", "Keen 1", "/x\n[Paths]\nKeen 1=/evil", false},
        {"Pa]ths", "Keen 1", "x", false},
        {"Pa\nths", "Keen 1", "x", false},
    };
    // Written first as a witness: every case below, accepted or refused, must leave this key
    // readable with its value.
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 2", "/two"));
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.key);
        // Taken afresh for each case, since the accepted ones change the file.
        const std::string before = ReadText(ini);
        EXPECT_EQ(WriteProfileString(ini, c.section, c.key, c.value), c.accepted);
        if (c.accepted) {
            // Read with the name exactly as it was written, so reading and writing must treat the
            // padded name alike.
            EXPECT_EQ(ReadProfileString(ini, c.section, c.key), c.value);
        } else {
            EXPECT_EQ(ReadText(ini), before);
        }
        EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), "/two");
    }
    // The value from the first case. A later case tries to pass a second Keen 1 line inside a
    // value with line breaks; had it reached the file, this key could read differently.
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "/a");
}

// A write that fails anywhere leaves the old file exactly as it was: never a rewrite in
// place, never a file of one key in place of one that could not be read.
TEST(ProfileFile, AFailedWriteLeavesTheOldFile) {
    ScratchFolder dir;
    const std::string ini = dir.File("Tessarine.ini");
    const std::string old = "; mine\n[Paths]\nKeen 1=/one\n[Other]\nx=1\n";
    struct Step {
        const char* name;
        fileio::WriterCalls calls;
    };
    // Starts from the real system calls and replaces one, so the write runs normally up to the
    // step under test.
    auto failing = [](auto change) {
        fileio::WriterCalls c = fileio::SystemWriterCalls();
        change(c);
        return c;
    };
    const Step steps[] = {
        {"write", failing([](auto& c) { c.write = [](int, const void*, std::size_t) -> ssize_t { errno = ENOSPC; return -1; }; })},
        {"fsync", failing([](auto& c) { c.fsync = [](int) { errno = EIO; return -1; }; })},
        {"rename", failing([](auto& c) { c.rename = [](const char*, const char*) { errno = EACCES; return -1; }; })},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        WriteText(ini, old);
        // The replaced calls stay in force until they are set again, so nothing that could leave
        // the test early may come between here and the restore.
        fileio::SetWriterCalls(step.calls);
        std::string why;
        const bool written = WriteProfileString(ini, "Paths", "Keen 1", "/new", &why);
        // Restored before the checks, so a failed check cannot leave later writes with a broken
        // call.
        fileio::SetWriterCalls(fileio::SystemWriterCalls());
        EXPECT_FALSE(written);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(ReadText(ini), old);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Tessarine.ini"});
    }
    // Made read-only, by the bits alone too (which bind the superuser as well): kept.
    for (const mode_t mode : {mode_t(0444), mode_t(0400)}) {
        SCOPED_TRACE(mode);
        WriteText(ini, old);
        // The mode goes back to 0644 at the end of each round; otherwise WriteText could not open
        // the file in the next round for an ordinary user.
        ASSERT_EQ(::chmod(ini.c_str(), mode), 0);
        EXPECT_FALSE(WriteProfileString(ini, "Paths", "Keen 1", "/new"));
        ::chmod(ini.c_str(), 0644);
        EXPECT_EQ(ReadText(ini), old);
    }
    // Not a regular file: neither read nor replaced.
    const std::string fifo = dir.File("fifo.ini"), folder = dir.File("folder.ini");
    // Nothing holds the other end of the pipe, so a plain blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    for (const std::string& path : {fifo, folder}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadProfileString(path, "Paths", "Keen 1"), "");
        EXPECT_FALSE(WriteProfileString(path, "Paths", "Keen 1", "/new"));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    // Far too large to be settings: not read, and so not replaced by a file of one key.
    const std::string big = dir.File("big.ini");
    // The filler is 2 << 20 = 2097152 semicolons. The key comes before it, so an empty read means
    // the file was refused as a whole, not that parsing gave up before reaching the key.
    const std::string huge = "[Paths]\nKeen 1=/one\n" + std::string(2 << 20, ';');
    WriteText(big, huge);
    EXPECT_EQ(ReadProfileString(big, "Paths", "Keen 1"), "");
    std::string why;
    EXPECT_FALSE(WriteProfileString(big, "Paths", "Keen 2", "/two", &why));
    // rfind from position 0 is a test for a prefix; the rest of the message may vary.
    EXPECT_EQ(why.rfind("it cannot be read: too large", 0), 0u) << why;
    EXPECT_EQ(ReadText(big), huge);
}

TEST(ProfileFile, CreatesMissingFoldersAndFailsWhereNothingCanBeWritten) {
    ScratchFolder dir;
    // Neither config nor tessarine exists yet, so more than one level has to be made.
    const std::string nested = dir.Path() + "/config/tessarine/Tessarine.ini";
    EXPECT_TRUE(WriteProfileString(nested, "Paths", "Keen 1", "/a"));
    EXPECT_EQ(ReadProfileString(nested, "Paths", "Keen 1"), "/a");
    // A regular file used as a folder in the path fails for every user, the superuser included,
    // where permission bits would not.
    WriteText(dir.File("plain"), "a file, not a folder");
    std::string why;
    EXPECT_FALSE(WriteProfileString(dir.File("plain") + "/Tessarine.ini", "Paths", "Keen 1", "/a", &why));
    EXPECT_FALSE(why.empty());
    // The file at nested was written just above, so only the line break in the key can cause this
    // refusal. The message must also replace the one left in why by the previous failure.
    EXPECT_FALSE(WriteProfileString(nested, "Paths", "Key\n", "/a", &why));
    EXPECT_NE(why.find("cannot be stored"), std::string::npos) << why;
}

TEST(SettingsPath, BesideTheProgramWhenTheFolderCanTakeIt) {
    ScratchFolder dir;
    // With or without a slash at the end, the folder must give a path with a single slash before
    // the file name.
    for (const std::string& folder : {dir.Path(), dir.Path() + "/"}) {
        SettingsPlace place{folder, "/xdg", "/home/me"};
        EXPECT_EQ(SettingsFilePath(place), dir.Path() + "/Tessarine.ini") << folder;
    }
}

TEST(SettingsPath, ElseInTheUsersConfigFolder) {
    ScratchFolder dir;
    // Never created, so the program's folder is ruled out in each case of the table.
    const std::string gone = dir.Path() + "/no such folder";
    const struct {
        std::string xdg, home, want;
    } cases[] = {
        {"/xdg", "/home/me", "/xdg/tessarine/Tessarine.ini"},
        {"/xdg/", "/home/me", "/xdg/tessarine/Tessarine.ini"},
        {"", "/home/me", "/home/me/.config/tessarine/Tessarine.ini"},
        {"relative/xdg", "/home/me/", "/home/me/.config/tessarine/Tessarine.ini"},
    };
    // An absolute XDG folder comes first. An empty or relative one is passed over for .config
    // under the home folder, and a slash at the end of either is not doubled.
    for (const auto& c : cases) EXPECT_EQ(SettingsFilePath(SettingsPlace{gone, c.xdg, c.home}), c.want) << c.xdg;
    // A program folder that is a file cannot hold the settings either.
    WriteText(dir.File("prog"), "");
    EXPECT_EQ(SettingsFilePath(SettingsPlace{dir.File("prog"), "/xdg", ""}), "/xdg/tessarine/Tessarine.ini");
}

TEST(SettingsPath, AnExistingFileBesideTheProgramIsUsed) {
    ScratchFolder dir;
    WriteText(dir.File("Tessarine.ini"), "[Paths]\n");
    EXPECT_EQ(SettingsFilePath(SettingsPlace{dir.Path(), "/xdg", "/home/me"}), dir.File("Tessarine.ini"));
}

TEST(SettingsPath, TheRunningProgramsFolderByDefault) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const SettingsPlace place = CurrentSettingsPlace();
    // The + 1 keeps the slash: /a/b/prog gives /a/b/.
    EXPECT_EQ(place.programFolder, exe.substr(0, exe.rfind('/') + 1));
}

TEST(Settings, ReadAndWriteGoThroughTheOverriddenFile) {
    ScratchFolder dir;
    // The folder sub does not exist, so the first WriteSetting has to create it, while the read
    // before it must simply find nothing.
    const std::string ini = dir.File("sub/Tessarine.ini");
    SetSettingsFileOverride(ini);
    EXPECT_EQ(SettingsFilePath(), ini);
    EXPECT_EQ(ReadSetting("Paths", "Keen 1"), "");
    WriteSetting("Paths", "Keen 1", "/home/me/k1");
    EXPECT_EQ(ReadSetting("Paths", "Keen 1"), "/home/me/k1");
    EXPECT_EQ(ReadText(ini), "[Paths]\nKeen 1=/home/me/k1\n");
    // The override outlasts the test unless it is set again. Only expectations stand above, and
    // they do not end the test, so this line is reached even when one fails.
    SetSettingsFileOverride("");
    EXPECT_NE(SettingsFilePath(), ini);
}
