// Settings store, its location, picture size conversions and the file lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Utils.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "utils-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ProfileFile, WritesThePathsSectionInProfileForm) {
    TempDir dir;
    const std::string ini = dir.File("Tessarine.ini");
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 1", "/home/me/k1"));
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 2", "/home/me/my games/k2"));
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 3", "/home/me/k3"));
    EXPECT_EQ(ReadText(ini), "[Paths]\nKeen 1=/home/me/k1\nKeen 2=/home/me/my games/k2\nKeen 3=/home/me/k3\n");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), "/home/me/my games/k2");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Tessarine.ini"});  // no temporary left behind
}

TEST(ProfileFile, NamesMatchWithoutRegardToCaseAndAKeyIsReplacedInPlace) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    WriteText(ini, "[PATHS]\nkeen 1 = /old\nKeen 2=/two\n");
    EXPECT_EQ(ReadProfileString(ini, "paths", "KEEN 1"), "/old");
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 1", "/new"));
    EXPECT_EQ(ReadText(ini), "[PATHS]\nKeen 1=/new\nKeen 2=/two\n");
}

TEST(ProfileFile, OtherSectionsKeysAndCommentsSurviveAWrite) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    const std::string before =
        "; written by hand\n"
        "[Window]\n"
        "Left=10\n"
        "\n"
        "[Paths]\n"
        "# the first episode\n"
        "Keen 1=/a\n"
        "\n"
        "[Recent]\n"
        "File1=/levels/Level01.ck1\n";
    WriteText(ini, before);
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 2", "/b"));
    ASSERT_TRUE(WriteProfileString(ini, "Window", "Left", "20"));
    ASSERT_TRUE(WriteProfileString(ini, "New", "Key", "v"));
    EXPECT_EQ(ReadText(ini),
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
              "Key=v\n");
    EXPECT_EQ(ReadProfileString(ini, "Recent", "File1"), "/levels/Level01.ck1");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "# the first episode"), "");
}

TEST(ProfileFile, KeepsWindowsLineEnds) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    WriteText(ini, "[Paths]\r\nKeen 1=/a\r\n");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "/a");
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 2", "/b"));
    EXPECT_EQ(ReadText(ini), "[Paths]\r\nKeen 1=/a\r\nKeen 2=/b\r\n");
}

TEST(ProfileFile, ValuesAreCutTo255Bytes) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    const std::string v300(300, 'x'), v255 = std::string(254, 'y') + "z";
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Long", v300));
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Exact", v255));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Long"), v300.substr(0, 255));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Exact"), v255);
    // A two-byte character across the cut is left out rather than split.
    const std::string accented = std::string(254, 'a') + "\xc3\xa9" + "b";
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Accent", accented));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Accent"), std::string(254, 'a'));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Accent", 258), accented);
}

TEST(ProfileFile, ValuesWithBlanksAtTheEndsComeBackWhole) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    for (const std::string v : {" /lead", "/trail ", "\"quoted\"", "", "a=b"}) {
        ASSERT_TRUE(WriteProfileString(ini, "S", "K", v)) << v;
        EXPECT_EQ(ReadProfileString(ini, "S", "K"), v);
    }
}

TEST(ProfileFile, AbsentFileSectionOrKeyReadsEmpty) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "");
    WriteText(ini, "Keen 1=/outside\n[Paths]\nKeen 2=/b\n[Other]\nKeen 1=/other\n");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), "");
    EXPECT_EQ(ReadProfileString(ini, "Nope", "Keen 2"), "");
}

TEST(ProfileFile, RefusesTextThatWouldBreakTheLines) {
    TempDir dir;
    const std::string ini = dir.File("t.ini");
    ASSERT_TRUE(WriteProfileString(ini, "Paths", "Keen 1", "/a"));
    const std::string before = ReadText(ini);
    EXPECT_FALSE(WriteProfileString(ini, "Paths", "Keen 1", "/x\n[Paths]\nKeen 1=/evil"));
    EXPECT_FALSE(WriteProfileString(ini, "Paths", "Keen=1", "/x"));
    EXPECT_FALSE(WriteProfileString(ini, "Pa]ths", "Keen 1", "/x"));
    EXPECT_FALSE(WriteProfileString(ini, "Paths", " ", "/x"));
    EXPECT_EQ(ReadText(ini), before);
}

TEST(ProfileFile, CreatesMissingFoldersAndFailsQuietlyWhereNothingCanBeWritten) {
    TempDir dir;
    const std::string nested = dir.Path() + "/config/tessarine/Tessarine.ini";
    EXPECT_TRUE(WriteProfileString(nested, "Paths", "Keen 1", "/a"));
    EXPECT_EQ(ReadProfileString(nested, "Paths", "Keen 1"), "/a");
    WriteText(dir.File("plain"), "a file, not a folder");
    EXPECT_FALSE(WriteProfileString(dir.File("plain") + "/Tessarine.ini", "Paths", "Keen 1", "/a"));
}

TEST(SettingsPath, BesideTheProgramWhenTheFolderCanTakeIt) {
    TempDir dir;
    for (const std::string& folder : {dir.Path(), dir.Path() + "/"}) {
        SettingsPlace place{folder, "/xdg", "/home/me"};
        EXPECT_EQ(SettingsFilePath(place), dir.Path() + "/Tessarine.ini") << folder;
    }
}

TEST(SettingsPath, ElseInTheUsersConfigFolder) {
    TempDir dir;
    const std::string gone = dir.Path() + "/no such folder";
    const struct {
        std::string xdg, home, want;
    } cases[] = {
        {"/xdg", "/home/me", "/xdg/tessarine/Tessarine.ini"},
        {"/xdg/", "/home/me", "/xdg/tessarine/Tessarine.ini"},
        {"", "/home/me", "/home/me/.config/tessarine/Tessarine.ini"},
        {"relative/xdg", "/home/me/", "/home/me/.config/tessarine/Tessarine.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFilePath(SettingsPlace{gone, c.xdg, c.home}), c.want) << c.xdg;
    // A program folder that is a file cannot hold the settings either.
    WriteText(dir.File("prog"), "");
    EXPECT_EQ(SettingsFilePath(SettingsPlace{dir.File("prog"), "/xdg", ""}), "/xdg/tessarine/Tessarine.ini");
}

TEST(SettingsPath, AnExistingFileBesideTheProgramIsUsed) {
    TempDir dir;
    WriteText(dir.File("Tessarine.ini"), "[Paths]\n");
    EXPECT_EQ(SettingsFilePath(SettingsPlace{dir.Path(), "/xdg", "/home/me"}), dir.File("Tessarine.ini"));
}

TEST(SettingsPath, TheRunningProgramsFolderByDefault) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const SettingsPlace place = CurrentSettingsPlace();
    EXPECT_EQ(place.programFolder, exe.substr(0, exe.rfind('/') + 1));
}

TEST(Settings, ReadAndWriteGoThroughTheOverriddenFile) {
    TempDir dir;
    const std::string ini = dir.File("sub/Tessarine.ini");
    SetSettingsFileOverride(ini);
    EXPECT_EQ(SettingsFilePath(), ini);
    EXPECT_EQ(ReadSetting("Paths", "Keen 1"), "");
    WriteSetting("Paths", "Keen 1", "/home/me/k1");
    EXPECT_EQ(ReadSetting("Paths", "Keen 1"), "/home/me/k1");
    EXPECT_EQ(ReadText(ini), "[Paths]\nKeen 1=/home/me/k1\n");
    SetSettingsFileOverride("");
    EXPECT_NE(SettingsFilePath(), ini);
}

TEST(Himetric, ConvertsAtFifteenTwipsPerPixel) {
    const struct {
        int32_t himetric, pixels;
    } cases[] = {{2646, 100}, {2117, 80}, {0, 0}, {423, 16}, {-2646, -100}, {14, 1}, {13, 0},
                 {2147483647, 81160565}, {-2147483647 - 1, -81160565}};
    for (const auto& c : cases) {
        EXPECT_EQ(HimetricToPixelsX(c.himetric), c.pixels) << c.himetric;
        EXPECT_EQ(HimetricToPixelsY(c.himetric), c.pixels) << c.himetric;
    }
}

TEST(Himetric, HalvesGoToTheEvenNeighbour) {
    // 10000 * 5669 / 2 / 10000 = 2834.5; 30000 * 5669 / 2 / 10000 = 8503.5.
    EXPECT_EQ(HimetricToPixels(10000, 2), 2834);
    EXPECT_EQ(HimetricToPixels(30000, 2), 8504);
    EXPECT_EQ(HimetricToPixels(-10000, 2), -2834);
}

