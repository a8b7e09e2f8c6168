// The Level Overview: where the level lies on the screen, the tiles' blocks, the marks and
// the frame on a level of known layout, and the keys that move the frame and go back to
// editing, from the editing view ("o") and from the menu.
#include "Overview.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

namespace vortale {
namespace {

TEST(OverviewLayout, TheLargestWholeCellThatFitsCentredAndAFractionForHugeLevels) {
    const struct {
        int width, height;
        int cell, left, top;
        int lastX; // where the level's last column begins
    } cases[] = {
        {60, 40, 4, 40, 12, 40 + 59 * 4},
        {180, 180, 1, 70, 2, 70 + 179},
        {24, 17, 10, 40, 7, 40 + 230},
        {10, 5, 16, 80, 52, 80 + 144}, // never more than a tile's own size
        {184, 184, 1, 68, 0, 68 + 183},
        {1000, 30, 1, 0, 87, 319},    // 320 pixels for 1000 columns
        {20, 1638, 1, 159, 0, 159 + 2}, // 184 pixels for 1638 rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const OverviewLayout layout = LayOutOverview(c.width, c.height);
        EXPECT_EQ(c.cell, layout.cell);
        EXPECT_EQ(c.left, layout.left);
        EXPECT_EQ(c.top, layout.top);
        EXPECT_EQ(c.lastX, layout.CellX(c.width - 1));
        // The whole level lies in the area above the two text rows.
        EXPECT_GE(layout.CellX(0), 0);
        EXPECT_LE(layout.CellX(c.width - 1) + layout.cell, OverviewLayout::kAreaWidth);
        EXPECT_LE(layout.CellY(c.height - 1) + layout.cell, OverviewLayout::kAreaHeight);
    }
}

class OverviewTest : public edittest::EditorFixture {
protected:
    static constexpr uint8_t kGround = 1, kWall = 4, kInside = 2;
    static std::string Extended(uint8_t scan) { return std::string(1, '\0') + char(scan); }
    void SetUp() override {
        Start();
        ProgramState& s = State();
        // Tiles of one colour each, for the program and for the fixture's checks.
        for (const auto& [n, colour] : {std::pair{160, kGround}, {161, kWall}, {143, kInside}})
            s.tiles[size_t(n)] = contents.tiles[0][size_t(n)] = Picture::Filled(16, 16, colour);
        platform.onPresent = [this](const Screen&, double) { shownText = program->Text().Shadow(); };
        // 60 x 40: ground everywhere, a wall down column 50, the start at (10, 20), a
        // sprite at (45, 5); the view at (10, 8), the cursor on (3, 4) of it.
        NewLevel(60, 40);
        Document().BeginStep("layout");
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) SetTile(x, y, x == 50 ? 161 : 160);
        SetInfo(10, 20, 255);
        SetInfo(45, 5, 1);
        Document().EndStep();
        s.viewX = 10;
        s.viewY = 8;
        s.cursorX = 3;
        s.cursorY = 4;
        s.levelPresent = true;
    }
    // Cell x, y of the 60 x 40 level begins at pixel (40 + 4x, 12 + 4y).
    static int X(int x) { return 40 + 4 * x; }
    static int Y(int y) { return 12 + 4 * y; }

    // Text as the last screen presented showed it.
    std::string ShownText(int column, int row, int length) const {
        return shownText.substr(size_t(row * 40 + column), size_t(length));
    }
    std::string shownText;

    bool Overview() { return RunLevelOverview(*program); }
    void OverviewUntilTheScriptEnds() { EXPECT_THROW(Overview(), ScriptExhausted); }
    // The frame's light line runs around cells (left, top) .. (left + 19, top + 9).
    bool FrameAround(const Screen& screen, int left, int top) {
        const int x0 = X(left) - 1, y0 = Y(top) - 1, x1 = X(left + 20), y1 = Y(top + 10);
        for (int x = x0; x <= x1; ++x)
            if (screen.Pixel(x, y0) != kOverviewFrameColour || screen.Pixel(x, y1) != kOverviewFrameColour) return false;
        for (int y = y0; y <= y1; ++y)
            if (screen.Pixel(x0, y) != kOverviewFrameColour || screen.Pixel(x1, y) != kOverviewFrameColour) return false;
        return screen.Pixel(x0 - 1, y0 - 1) == kOverviewEdgeColour && screen.Pixel(x1 + 1, y1 + 1) == kOverviewEdgeColour;
    }
    bool BlockIs(const Screen& screen, int x, int y, uint8_t colour) {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                if (screen.Pixel(X(x) + i, Y(y) + j) != colour) return false;
        return true;
    }
};

TEST_F(OverviewTest, ShowsEveryCellTheStartTheSpritesAndAFrameWhereTheViewIs) {
    OverviewUntilTheScriptEnds();
    const Screen& s = platform.LastScreen();
    EXPECT_TRUE(BlockIs(s, 0, 0, kGround));
    EXPECT_TRUE(BlockIs(s, 59, 39, kGround));
    for (int y = 0; y < 40; ++y) EXPECT_TRUE(BlockIs(s, 50, y, kWall)) << y;
    EXPECT_TRUE(BlockIs(s, 49, 30, kGround));
    EXPECT_EQ(kOverviewBackground, s.Pixel(X(0) - 3, Y(0)));
    EXPECT_EQ(kOverviewBackground, s.Pixel(X(60) + 2, Y(39)));

    // The start: its block in the start colour, a ring two pixels out and a dark edge.
    EXPECT_TRUE(BlockIs(s, 10, 20, kOverviewStartColour));
    EXPECT_EQ(kOverviewStartColour, s.Pixel(X(10) - 2, Y(20) + 1));
    EXPECT_EQ(kOverviewStartColour, s.Pixel(X(10) + 5, Y(20) + 5));
    EXPECT_EQ(kOverviewEdgeColour, s.Pixel(X(10) - 3, Y(20) - 3));
    // The sprite: a square of the sprite colour in the middle of its block.
    EXPECT_EQ(kOverviewSpriteColour, s.Pixel(X(45) + 1, Y(5) + 1));
    EXPECT_EQ(kOverviewSpriteColour, s.Pixel(X(45) + 2, Y(5) + 2));
    EXPECT_EQ(kOverviewEdgeColour, s.Pixel(X(45), Y(5)));

    EXPECT_TRUE(FrameAround(s, 10, 8));
    EXPECT_EQ("Level Overview 60x40  Enter: edit here", ShownText(0, 23, 38));
    EXPECT_EQ("Arrows PgUp PgDn Home End  Esc: back", ShownText(0, 24, 36));
}

TEST_F(OverviewTest, TheKeysMoveTheFrameAndEnterPutsTheViewThereEscWhereItWas) {
    const struct {
        std::vector<std::string> keys;
        int left, top;
    } cases[] = {
        {{Right(), Right(), Right(), Down(), Down()}, 13, 10},
        {{Left(), Up()}, 9, 7},
        {{Extended(81)}, 10, 18},                             // PgDn: ten rows
        {{Extended(81), Extended(81), Extended(81)}, 10, 30}, // no further than the last row
        {{Extended(73)}, 10, 0},                              // PgUp
        {{Extended(79)}, 40, 8},                              // End: the right edge
        {{Extended(79), Right(), Extended(71)}, 0, 8},        // Home: the left edge
        {{Extended(71), Left()}, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        State().viewX = 10;
        State().viewY = 8;
        for (const std::string& k : c.keys) Keys({k});
        OverviewUntilTheScriptEnds();
        EXPECT_TRUE(FrameAround(platform.LastScreen(), c.left, c.top));
        // Esc: the view stays where it was.
        for (const std::string& k : c.keys) Keys({k});
        Keys({"\x1b"});
        EXPECT_FALSE(Overview());
        EXPECT_EQ(10, State().viewX);
        EXPECT_EQ(8, State().viewY);
        // Enter: the view goes there, the cursor keeps its place in it.
        for (const std::string& k : c.keys) Keys({k});
        Keys({"\r"});
        EXPECT_TRUE(Overview());
        EXPECT_EQ(c.left, State().viewX);
        EXPECT_EQ(c.top, State().viewY);
        EXPECT_EQ(3, State().cursorX);
        EXPECT_EQ(4, State().cursorY);
    }
    EXPECT_EQ(std::string(1000, ' '), program->Text().Shadow()) << "the text under it comes back";
}

TEST_F(OverviewTest, OFromEditingAndTheMenusItemOpenItAndEditingGoesOnWhereTheFrameWas) {
    // "o", the frame down a page and right by one, Enter: the view shows the level there.
    Keys({"o", Extended(81), Right(), "\r"});
    RunLoop();
    EXPECT_EQ(11, State().viewX);
    EXPECT_EQ(18, State().viewY);
    ExpectViewShowsLevel();
    EXPECT_EQ("y20", TextAt(21, 24, 3)) << "the status line under the cursor: 18 + 4 - 2";

    // "o" and Esc: nothing moves, the view is drawn again.
    Keys({"o", Right(), "\x1b"});
    RunLoop();
    EXPECT_EQ(11, State().viewX);
    ExpectViewShowsLevel();

    // Item 5 of the menu, then Enter: editing, with the view there.
    Keys({"5", "\r", Extended(73), "\r"});
    RunMainMenu(*program);
    EXPECT_EQ(8, State().viewY);
    // Esc in the overview goes back to the menu, which stays.
    Keys({"5", "\r", Extended(73), "\x1b"});
    EXPECT_THROW(RunMainMenu(*program), ScriptExhausted);
    EXPECT_EQ(8, State().viewY);
}

TEST_F(OverviewTest, BlocksAverageTheTilePixelsTheyCover) {
    Picture halves = Picture::Filled(16, 16, 0);
    halves.FillRect(8, 0, 8, 16, 15);
    State().tiles[5] = halves;
    State().tiles[6] = Picture::Filled(16, 16, kTransparent); // white where drawn opaque
    const auto& palette = program->GetScreen().Palette();
    OverviewBlocks two(State(), palette, 2);
    EXPECT_EQ(0, two.Block(5).At(0, 1));
    EXPECT_EQ(15, two.Block(5).At(1, 0));
    OverviewBlocks one(State(), palette, 1);
    const Rgb6 grey = palette[one.Block(5).At(0, 0)];
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_NEAR(32, grey.r, 4) << "half black, half white: a middle grey";
    EXPECT_EQ(Rgb6({63, 63, 63}), palette[one.Block(6).At(0, 0)]);
    EXPECT_NE(kTransparent, one.Block(6).At(0, 0));
    EXPECT_EQ(12, one.Block(State().tileCount).At(0, 0)) << "no such tile: the box the view shows";
    EXPECT_EQ(4, OverviewBlocks(State(), palette, 4).Block(160).width);
}

// The largest level there is fits whole, with the frame in its bottom right corner.
TEST_F(OverviewTest, ALevelOf180By180CellsFitsWithTheFrameInItsCorner) {
    NewLevel(180, 180);
    State().levelPresent = true;
    Keys({Extended(79)}).Repeat(Extended(81), 17);
    OverviewUntilTheScriptEnds();
    const Screen& s = platform.LastScreen();
    const OverviewLayout layout = LayOutOverview(180, 180);
    // The frame's light line just outside cells 160..179 and 170..179.
    EXPECT_EQ(kOverviewFrameColour, s.Pixel(layout.CellX(160) - 1, layout.CellY(175)));
    EXPECT_EQ(kOverviewFrameColour, s.Pixel(layout.CellX(180), layout.CellY(175)));
    EXPECT_EQ(kOverviewFrameColour, s.Pixel(layout.CellX(170), layout.CellY(170) - 1));
    EXPECT_EQ(kOverviewFrameColour, s.Pixel(layout.CellX(170), layout.CellY(180)));
    EXPECT_EQ("Level Overview 180x180  Enter: edit here", ShownText(0, 23, 40));
}

} // namespace
} // namespace vortale
