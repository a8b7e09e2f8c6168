// The case-insensitive file lookup and path splitting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileLookup.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using fileio::FindFileIgnoringCase;
using fileio::SplitPath;

namespace {

// The stream closes on return, so the file is on disk before the lookup runs; empty text still
// creates an empty file.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

TEST(FindFile, MatchesNamesWithoutRegardToCase) {
    ScratchFolder dir;
    WriteText(dir.File("1TIL0000.BMP"), "");
    WriteText(dir.File("1spr0000.bmp"), "");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "1til0000.bmp"), dir.File("1TIL0000.BMP"));
    // The folder's own trailing slash must not be doubled in the result.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path() + "/", "1SPR0000.BMP"), dir.File("1spr0000.bmp"));
    // No match and a missing folder both give an empty string.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "2til0000.bmp"), "");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path() + "/missing", "1til0000.bmp"), "");
    // Needs a case-sensitive file system: elsewhere this would reopen 1TIL0000.BMP instead of
    // adding a second file.
    WriteText(dir.File("1til0000.bmp"), "");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "1til0000.bmp"), dir.File("1til0000.bmp"));  // exact first
    // No name now equals 1tiL0000.bmp exactly; 'T' (0x54) sorts before 't' (0x74) and 'I' (0x49)
    // before 'i' (0x69), so 1TIL0000.BMP wins.
    WriteText(dir.File("1Til0000.bmp"), "");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "1tiL0000.bmp"), dir.File("1TIL0000.BMP"));  // then byte order
}

TEST(FindFile, SplitPathKeepsTheSlashWithTheFolder) {
    std::string folder, name;
    SplitPath("/home/me/k1/1spr0000.bmp", folder, name);
    EXPECT_EQ(folder, "/home/me/k1/");
    EXPECT_EQ(name, "1spr0000.bmp");
    SplitPath("1spr0000.bmp", folder, name);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "1spr0000.bmp");
    // The only slash comes first, so the folder is the root, not empty as for a bare name.
    SplitPath("/1spr0000.bmp", folder, name);
    EXPECT_EQ(folder, "/");
}

TEST(FindFile, OnlyTheAsciiLettersFoldAndBothEndsOfTheAlphabetDo) {
    // '@' and '`', '[' and '{', and the last bytes 0x84 and 0xA4 differ by 0x20 just as 'A' and
    // 'a' do, so folding by that bit alone would wrongly match them.
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {{"Z", "z", true},   {"A", "a", true},   {"zAz", "ZaZ", true}, {"@", "`", false},
                 {"[", "{", false},  {"Y", "y", true},   {"\xC3\x84", "\xC3\xA4", false},
                 {"ab", "abc", false}, {"", "", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(fileio::EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(fileio::EqualIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
    ScratchFolder dir;
    WriteText(dir.File("ZTIL0000.BMP"), "");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "ztil0000.bmp"), dir.File("ZTIL0000.BMP"));
}
