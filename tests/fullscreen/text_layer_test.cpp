/*
 * Checks that printed text lands both in the screen's pixels and in a shadow string of 1000
 * characters, 25 rows of 40, where a cell's index is row * 40 + column. The fixture installs a
 * font whose glyphs GlyphAt can tell apart and fills the screen with 200, so a cell that still
 * reads 200 was not drawn. Some tests then let pixels and shadow drift apart, to show which of the
 * two a call changes.
 */
#include "TestFont.h"
#include "TextLayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vortale {
namespace {

using testing::GlyphAt;

class TextLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InstallSolidFont(text);
        screen.Fill(0, 0, 319, 199, 200); // a colour no glyph has
    }
    // Declared before the text layer, which is constructed from it: members are initialised in
    // this order.
    Screen screen;
    TextLayer text{screen};
};

TEST_F(TextLayerTest, PrintDrawsGlyphsAndKeepsThemInTheShadow) {
    text.Print("Hi!", 3, 4);
    EXPECT_EQ(GlyphAt(screen, 3, 4), 'H');
    EXPECT_EQ(GlyphAt(screen, 5, 4), '!');
    EXPECT_EQ(text.Cell(4, 4), 'i');
    EXPECT_EQ(text.Shadow()[4 * 40 + 5], '!');
    // The cell just after the string keeps the fill, so nothing is drawn past its end.
    EXPECT_EQ(GlyphAt(screen, 6, 4), 200);
}

TEST_F(TextLayerTest, WrapsAtColumnFortyIntoTheNextRow) {
    text.Print("ABC", 38, 3);
    EXPECT_EQ(GlyphAt(screen, 38, 3), 'A');
    EXPECT_EQ(GlyphAt(screen, 39, 3), 'B');
    EXPECT_EQ(GlyphAt(screen, 0, 4), 'C');
    EXPECT_EQ(text.Cell(0, 4), 'C');
}

// A start at or past column 40 carries on in the rows below, drawn where it is stored.
TEST_F(TextLayerTest, AStartPastTheLastColumnWrapsBeforePrinting) {
    struct Case {
        int column, row;
        // Column 85 is two rows of 40 and 5 over, so row 0 becomes row 2, column 5. Column 39 is
        // the last that stays in its row.
        int drawnColumn, drawnRow;
    } cases[] = {{40, 3, 0, 4}, {41, 3, 1, 4}, {85, 0, 5, 2}, {39, 3, 39, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        text.ClearScreen();
        text.Print("Q", c.column, c.row);
        EXPECT_EQ(GlyphAt(screen, c.drawnColumn, c.drawnRow), 'Q');
        EXPECT_EQ(text.Cell(c.drawnColumn, c.drawnRow), 'Q');
    }
}

TEST_F(TextLayerTest, FortyFiveCharactersOnTheLastRowPrintFortyAndDropFive) {
    const std::string line = std::string(40, 'x') + "12345";
    text.Print(line, 0, 24);
    for (int c = 0; c < 40; ++c) EXPECT_EQ(GlyphAt(screen, c, 24), 'x') << c;
    // The 960 spaces are the 24 rows above; the shadow stays 1000 long, with the five extra
    // characters in neither place.
    EXPECT_EQ(text.Shadow(), std::string(960, ' ') + std::string(40, 'x'));
    for (int c = 0; c < 40; ++c) EXPECT_EQ(GlyphAt(screen, c, 0), 200); // nothing wrapped round to the top
}

TEST_F(TextLayerTest, CodesOfOneHundredTwentyEightAndAboveBecomeSpaces) {
    // Where char is signed, char(200) is negative, so a plain comparison with 128 would miss it.
    // Reading a space rather than 200 also shows that the cell was drawn, not skipped.
    text.Print(std::string{char(200), char(128), char(127)}, 0, 0);
    EXPECT_EQ(GlyphAt(screen, 0, 0), ' ');
    EXPECT_EQ(GlyphAt(screen, 1, 0), ' ');
    EXPECT_EQ(GlyphAt(screen, 2, 0), 127);
    EXPECT_EQ(text.Cell(0, 0), ' ');
    EXPECT_EQ(text.Cell(1, 0), ' ');
}

TEST(TextLayerWithoutFont, GlyphsWithoutPicturesDrawNothingButFillTheShadow) {
    Screen screen;
    TextLayer text(screen);
    text.Print("Hi", 0, 0);
    EXPECT_EQ(text.Cell(0, 0), 'H');
    EXPECT_EQ(text.Cell(1, 0), 'i');
    EXPECT_TRUE(screen.Pixels() == Screen().Pixels());
}

TEST_F(TextLayerTest, RedrawAllRepaintsEveryCellFromTheShadow) {
    // Index 41 is row 1, column 1; index 999 is row 24, column 39, the last cell.
    std::string shadow(1000, ' ');
    shadow[41] = 'Z';
    shadow[999] = 'q';
    text.SetShadow(shadow);
    EXPECT_EQ(GlyphAt(screen, 1, 1), 200); // setting the shadow alone draws nothing
    text.RedrawAll();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c) {
            const int expected = r == 1 && c == 1 ? 'Z' : r == 24 && c == 39 ? 'q' : ' ';
            ASSERT_EQ(GlyphAt(screen, c, r), expected) << c << "," << r;
        }
}

// What a dialog keeps is the screen as shown: text, and pictures and fills over cells
// whose shadow still holds older text. Going, nested or by an exception, it puts that back.
TEST_F(TextLayerTest, KeptTextPutsBackTheScreenAsShown) {
    text.Print("status row", 0, 24);
    // Rows 180 to 199 cover text row 24, at 192 to 199, but the shadow keeps its words. Redrawing
    // from the shadow would bring the glyphs back over the fill, so the pixels must be restored
    // too.
    screen.Fill(0, 180, 319, 199, 4); // over the status row's text
    text.Print("title", 10, 2);
    const auto shown = screen.Pixels();
    const std::string shadow = text.Shadow();
    try {
        const KeptText outer(text);
        text.DrawFrame(5, 5, 20, 10);
        screen.Fill(0, 0, 40, 40, 9);
        {
            // Ends at its closing brace, before the throw; the outer one then goes as the stack
            // unwinds, last made first undone.
            const KeptText inner(text);
            text.Print("inner", 7, 7);
        }
        throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(screen.Pixels() == shown);
    EXPECT_EQ(text.Shadow(), shadow);
    EXPECT_EQ(screen.Pixel(0, 199), 4) << "the fill, not the status row's glyphs";
}

TEST_F(TextLayerTest, FrameUsesTheCornerAndEdgeGlyphs) {
    text.DrawFrame(2, 3, 4, 3);
    // The spaces inside count as well: a frame that left its interior alone would read 200 there.
    const int rows[3][4] = {{23, 24, 24, 25}, {26, ' ', ' ', 27}, {28, 29, 29, 30}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(GlyphAt(screen, 2 + c, 3 + r), rows[r][c]) << c << "," << r;
}

TEST_F(TextLayerTest, ClearScreenFillsWhiteAndBlanksTheShadow) {
    text.Print("junk", 0, 0);
    text.ClearScreen();
    // Steps of 7 against cells of 8 pixels reach every offset within a cell without testing every
    // pixel.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 7) ASSERT_EQ(screen.Pixel(x, y), 15);
    EXPECT_EQ(text.Shadow(), std::string(1000, ' '));
}

} // namespace
} // namespace vortale
