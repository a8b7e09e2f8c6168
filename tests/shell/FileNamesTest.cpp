// File names that are not UTF-8 survive the trip through a QString and back, valid UTF-8
// names read as the text they are, and captions show the unreadable bytes as U+FFFD.
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "FileNames.h"
#include "ScratchFolder.h"

TEST(FileNames, BytesComeBackExactlyAndValidUtf8ReadsAsText) {
    struct Case {
        std::string bytes;
        bool utf8;  // valid UTF-8: the QString is its text
    } cases[] = {
        {"/levels/Level01.ck1", true},
        {"/keen/\xc3\xa9pisode/Level02.ck2", true},          // e acute
        {"/keen/\xf0\x9f\x98\x80/Level03.ck3", true},        // a character beyond U+FFFF
        {"/keen/\xf0\x90\x82\x80.ck1", true},                // U+10080: its low half is DC80
        {"/keen/Lev\xff" "el01.ck1", false},                  // a byte no UTF-8 starts with
        {"/keen/caf\xe9/Level01.ck1", false},                 // Latin-1 e acute
        {"/keen/\xc3", false},                                // cut off inside a character
        {"/keen/\xc0\xaf", false},                            // overlong slash
        {"/keen/\xed\xa0\x80\xed\xb0\x80", false},            // surrogates written as UTF-8
        {"/keen/\xf4\x90\x80\x80", false},                    // beyond U+10FFFF
        {"/keen/\xee\xb2\x80", true},                         // U+EC80, near the escapes
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) {
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(FileNameBytes(name), c.bytes) << c.bytes;
        if (c.utf8) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()))) << c.bytes;
            EXPECT_EQ(FileNameForDisplay(name), name) << c.bytes;
        } else {
            const QString shown = FileNameForDisplay(name);
            EXPECT_TRUE(shown.contains(QChar::ReplacementCharacter)) << c.bytes;
            EXPECT_TRUE(shown.isValidUtf16()) << c.bytes;
        }
    }
    // The readable parts of a mixed name stay readable.
    EXPECT_EQ(FileNameForDisplay(FileNameFromBytes("/keen/Lev\xff" "el01.ck1")),
              QStringLiteral("/keen/Lev\uFFFDel01.ck1"));
}

TEST(FileNames, AnyByteStringRoundTrips) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 24), byte(0, 255), kind(0, 3);
    for (int i = 0; i < 5000; ++i) {
        std::string bytes;
        const int n = length(random);
        for (int j = 0; j < n; ++j) {
            // Mostly high bytes, so that broken and whole sequences both turn up often.
            const int b = kind(random) == 0 ? byte(random) % 128 : 128 + byte(random) % 128;
            bytes += static_cast<char>(b);
        }
        ASSERT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << i;
    }
}

TEST(FileNames, TextFromQtGoesOutAsUtf8) {
    const QString text = QStringLiteral("/home/\u00e9/\U0001F600/Level01.ck1");
    EXPECT_EQ(FileNameBytes(text), text.toUtf8().toStdString());
    // Half a pair names nothing a file system could hold: it goes out as U+FFFD.
    QString broken = QStringLiteral("a");
    broken += QChar(0xD83D);
    EXPECT_EQ(FileNameBytes(broken), "a\xef\xbf\xbd");
}

TEST(FileNames, ARelativeNameIsMadeAbsoluteWithItsBytes) {
    const std::string folder = std::filesystem::current_path().native();
    struct Case {
        std::string given, absolute;
    } cases[] = {
        {"Lev\xff" "el05.ck1", folder + "/Lev\xff" "el05.ck1"},
        {"sub/../caf\xe9/./Level01.ck1", folder + "/caf\xe9/Level01.ck1"},
        {"/keen//Lev\xff" "el05.ck1", "/keen/Lev\xff" "el05.ck1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameBytes(AbsoluteFileName(FileNameFromBytes(c.given))), c.absolute) << c.given;
}

// ".." goes up from where a link leads, as the system takes it, not from the link's own
// folder; a name without ".." keeps its links.
TEST(FileNames, DotDotAfterALinkGoesUpFromWhereTheLinkLeads) {
    ScratchFolder scratch;
    const std::string root = scratch.Path();
    std::filesystem::create_directories(root + "/caf\xe9/dir");
    std::filesystem::create_directory_symlink("caf\xe9/dir", root + "/link");
    const std::filesystem::path keep = std::filesystem::current_path();
    std::filesystem::current_path(root);
    struct Case {
        std::string given, absolute;
    } cases[] = {
        {"link/../Level01.ck1", root + "/caf\xe9/Level01.ck1"},
        {root + "/link/../Level01.ck1", root + "/caf\xe9/Level01.ck1"},
        {"link/../new/./Level01.ck1", root + "/caf\xe9/new/Level01.ck1"},  // need not exist yet
        {"link/./../../Level01.ck1", root + "/Level01.ck1"},
        {"link/Level01.ck1", root + "/link/Level01.ck1"},
        {"missing/../Level01.ck1", root + "/Level01.ck1"},  // names no file; only cleaned
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameBytes(AbsoluteFileName(FileNameFromBytes(c.given))), c.absolute) << c.given;
    std::filesystem::current_path(keep);
}
