// The exit screen as terminal text: code page 437 glyphs, colours from the attribute,
// plain text when the output is not a terminal.
#include "ExitScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vortale {
namespace {

// AppendUtf8 adds to the string it is given, so a fresh one per call leaves just the bytes of c to
// compare.
std::string Utf8(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

std::vector<uint8_t> BlankScreen(uint8_t attribute = 0x07) {
    // 23 rows of 80 cells at two bytes each, 23 * 80 * 2 = 3680: the character code comes first,
    // its attribute second.
    std::vector<uint8_t> cells(3680);
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = attribute;
    }
    return cells;
}

// Nothing is clipped: codes that run past column 79 land on the next row, and the caller must keep
// the last one inside the vector. Row 22, column 79 is byte (22 * 80 + 79) * 2 = 3678, the last
// cell of a full screen.
void PutText(std::vector<uint8_t>& cells, int row, int column, const std::vector<uint8_t>& codes, uint8_t attribute) {
    for (size_t i = 0; i < codes.size(); ++i) {
        const size_t at = (size_t(row) * 80 + size_t(column) + i) * 2;
        cells[at] = codes[i];
        cells[at + 1] = attribute;
    }
}

TEST(Cp437, GlyphsMapToTheirUnicodeCharacters) {
    const struct {
        uint8_t code;
        char32_t unicode;
    } cases[] = {
        {0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},  {16, U'\u25BA'}, {24, U'\u2191'},
        {'A', U'A'},     {'~', U'~'},     {127, U'\u2302'}, {128, U'\u00C7'}, {156, U'\u00A3'},
        {176, U'\u2591'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {196, U'\u2500'},
        {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'}, {219, U'\u2588'}, {223, U'\u2580'},
        {225, U'\u00DF'}, {227, U'\u03C0'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(uint32_t(c.unicode), uint32_t(Cp437ToUnicode(c.code))) << int(c.code);
}

TEST(Cp437, EveryByteHasAPrintableCharacterAndNoControlCodeReachesTheTerminal) {
    for (int code = 0; code < 256; ++code) {
        const char32_t u = Cp437ToUnicode(uint8_t(code));
        EXPECT_GE(uint32_t(u), 0x20u) << code;
        // DEL and the control range 0x80 to 0x9F lie above the 0x20 bound, so they need a check of
        // their own.
        EXPECT_FALSE(u >= 0x7F && u < 0xA0) << code;
    }
}

TEST(Utf8, EncodesOneToThreeBytes) {
    EXPECT_EQ("A", Utf8(U'A'));
    EXPECT_EQ("\xC3\x87", Utf8(U'\u00C7'));
    EXPECT_EQ("\xE2\x95\x94", Utf8(U'\u2554'));
}

TEST(ExitScreenText, PlainTextHasOneLinePerRowWithBlanksTrimmed) {
    auto cells = BlankScreen();
    // The attributes differ from the blank cells' here to show that plain output drops them.
    PutText(cells, 0, 0, {201, 205, 187}, 0x1F);
    PutText(cells, 1, 2, {'H', 'i', '!'}, 0x4E);
    PutText(cells, 22, 79, {'z'}, 0x07);
    const std::string text = ExitScreenText(cells, false);

    EXPECT_EQ(std::string::npos, text.find('\x1b'));
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) lines.push_back(text.substr(from, nl - from));
    ASSERT_EQ(23u, lines.size());
    // The loop leaves from just past the last newline, so equality means no text follows it.
    EXPECT_EQ(from, text.size()); // ends with a newline: the cursor is left on the next row
    EXPECT_EQ("\u2554\u2550\u2557", lines[0]);
    EXPECT_EQ("  Hi!", lines[1]);
    EXPECT_EQ("", lines[2]);
    // The last cell is not blank, so the 79 spaces before it must survive the trimming.
    EXPECT_EQ(std::string(79, ' ') + "z", lines[22]);
}

// The low four bits give the foreground and bits 4 to 6 the background. Blue is bit 0 in an
// attribute but bit 2 in an SGR colour, and red the reverse: 0x4E has background 4, which becomes
// 41, and foreground 14, bright 6, which becomes 93.
TEST(ExitScreenText, AnsiColoursFollowTheAttribute) {
    const struct {
        uint8_t attribute;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"}, // light grey on black
        {0x1F, "\x1b[0;97;44m"}, // white on blue
        {0x4E, "\x1b[0;93;41m"}, // yellow on red
        {0x06, "\x1b[0;33;40m"}, // brown
        {0x31, "\x1b[0;34;46m"}, // blue on cyan
        {0x08, "\x1b[0;90;40m"}, // dark grey
        {0xCB, "\x1b[0;96;41m"}, // blink bit ignored: light cyan on red
        {0x75, "\x1b[0;35;47m"}, // magenta on light grey
    };
    for (const auto& c : cases) {
        auto cells = BlankScreen(c.attribute);
        const std::string text = ExitScreenText(cells, true);
        const std::string firstRow = text.substr(0, text.find('\n'));
        // Coloured rows keep their trailing blanks, since these carry the background, and reset
        // the colour before the newline.
        EXPECT_EQ(std::string(c.sgr) + std::string(80, ' ') + "\x1b[0m", firstRow) << int(c.attribute);
    }
}

TEST(ExitScreenText, AnsiChangesColourOnlyWhereTheAttributeChanges) {
    auto cells = BlankScreen(0x07);
    PutText(cells, 0, 0, {'a', 'b'}, 0x1E);
    // A separate write with the same attribute must not start a new colour sequence.
    PutText(cells, 0, 2, {196}, 0x1E);
    const std::string text = ExitScreenText(cells, true);
    const std::string firstRow = text.substr(0, text.find('\n'));
    EXPECT_EQ("\x1b[0;93;44mab\u2500\x1b[0;37;40m" + std::string(77, ' ') + "\x1b[0m", firstRow);
}

TEST(ExitScreenText, AnEmptyOrCutScreenGivesOnlyItsWholeRows) {
    EXPECT_EQ("", ExitScreenText({}, true));
    std::vector<uint8_t> cells = BlankScreen();
    // Two whole rows and 15 cells of a third, which must not appear.
    cells.resize(160 * 2 + 30);
    // Byte 160 is the first cell of row 1, so row 0 comes out as an empty line.
    cells[160] = 'Q';
    EXPECT_EQ("\nQ\n", ExitScreenText(cells, false));
}

} // namespace
} // namespace vortale
