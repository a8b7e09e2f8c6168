// The pop-up tile palette, held open by a press on cmdTiles: where it opens and puts
// the pointer, what a drag and the release choose, scrolling past its edges, its
// column and row rules, and the guards for tiny palettes and empty tile sets.
//
// Unless a test says otherwise: 260 flat tiles, an edit holder of 688 x 354 pixels, so
// the palette's client area is 684 x 350 and 667 pixels are left beside its scroll
// bar. Cells are 36 pixels: 18 columns, 9 rows; the set needs 15 rows, so the first
// row on show goes up to 15 - 8 = 7, and the page step is 4.
#include <QCursor>
#include <QLabel>
#include <QToolButton>

#include "PickerFixture.h"

using pickertest::PickerTest;

namespace {

constexpr int kColumns = 18, kRows = 9, kMaxFirstRow = 7;

}  // namespace

TEST_F(PickerTest, PressOpensOnThePressedButtonsTileInTileModeAndPutsThePointerOnIt) {
    OpenFlat(40, 30, 13, 20);
    struct Case {
        Qt::MouseButton button;
        int slot;
        int firstRow;
        QPoint pointer;  // from the palette's outer corner
    } cases[] = {
        // Tile 30 is in row 1, column 12: 1 - 9 div 2 is below 0.
        {Qt::LeftButton, 0, 0, {18 + 36 * 12, 18 + 36 * 1}},
        // Tile 200 is in row 11, column 2: 11 - 4 = 7, the largest first row.
        {Qt::RightButton, 1, 7, {18 + 36 * 2, 18 + 36 * (11 - 7)}},
        {Qt::MiddleButton, 0, 0, {18 + 36 * 12, 18 + 36 * 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        window->SetSelectedTile(0, 30);
        window->SetSelectedTile(1, 200);
        Probe(window).optMode(1)->setChecked(true);
        ASSERT_EQ(Probe(window).Mode(), 1);

        PressOn(Probe(window).cmdTiles(), c.button);
        EXPECT_EQ(Probe(window).Mode(), 0);
        EXPECT_TRUE(Probe(window).optMode(0)->isChecked());
        EXPECT_TRUE(Probe(window).picTileSelector()->isVisible());
        EXPECT_EQ(Probe(window).scrTileSelector()->value(), c.firstRow);
        EXPECT_EQ(QCursor::pos(), Probe(window).picTileSelector()->mapToGlobal(c.pointer));

        // Released where it opened: the same tile again.
        ReleaseAt(c.button, Probe(window).picTileSelector()->mapTo(window.get(), c.pointer));
        EXPECT_FALSE(Probe(window).picTileSelector()->isVisible());
        EXPECT_EQ(Probe(window).SelectedTile(0), 30);
        EXPECT_EQ(Probe(window).SelectedTile(1), 200);
        EXPECT_EQ(QCursor::pos(), Probe(window).cmdTiles()->mapToGlobal(QPoint(25 / 2, 57 / 2)));
    }
}

TEST_F(PickerTest, DragChoosesAtOnceForTheSlotOfTheButtonOnly) {
    OpenFlat(40, 30, 13, 20);
    window->SetSelectedTile(0, 7);
    window->SetSelectedTile(1, 9);
    PressOn(Probe(window).cmdTiles(), Qt::RightButton);  // tile 9: first row 0
    MoveTo(Cell(Probe(window).picTileSelector(), 3, 1));
    EXPECT_EQ(Probe(window).SelectedTile(1), 18 + 3);
    EXPECT_EQ(Probe(window).lblSelectedTile(1)->text(), "21");
    MoveTo(Cell(Probe(window).picTileSelector(), 0, 4));
    EXPECT_EQ(Probe(window).SelectedTile(1), 4 * kColumns);
    EXPECT_EQ(Probe(window).SelectedTile(0), 7);
    EXPECT_EQ(Probe(window).lblSelectedTile(0)->text(), "7");
    // The preview follows every choice.
    EXPECT_EQ(Probe(window).picSelectedTile(1)->Render().pixel(16, 16), fixtures::TileColour(4 * kColumns));
    ReleaseAt(Qt::RightButton, Cell(Probe(window).picTileSelector(), 5, 2));
    EXPECT_EQ(Probe(window).SelectedTile(1), 2 * kColumns + 5);
    EXPECT_EQ(Probe(window).SelectedTile(0), 7);
}

TEST_F(PickerTest, ReleaseOutsideThePaletteKeepsTheTileChosenLast) {
    OpenFlat(40, 30, 13, 20);
    const int holderH = Probe(window).picEditHolder()->height();
    const struct {
        const char* where;
        QPoint p;
    } outside[] = {
        {"right of the window", {window->width() + 20, 100}},
        {"left of the window", {-15, 100}},
        {"above", {100, -10}},
        {"below, over the strip", {100, holderH + 20}},
    };
    for (const auto& o : outside) {
        SCOPED_TRACE(o.where);
        window->SetSelectedTile(0, 0);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        MoveTo(Cell(Probe(window).picTileSelector(), 5, 2));
        ASSERT_EQ(Probe(window).SelectedTile(0), 2 * kColumns + 5);
        MoveTo(o.p);
        ReleaseAt(Qt::LeftButton, o.p);
        EXPECT_EQ(Probe(window).SelectedTile(0), 2 * kColumns + 5);
        EXPECT_FALSE(Probe(window).picTileSelector()->isVisible());
    }
}

TEST_F(PickerTest, ReleaseOverTheScrollBarOrBelowTheLastRowClampsToTheLastColumnAndRow) {
    OpenFlat(40, 30, 13, 20);
    PictureBox* palette = Probe(window).picTileSelector();
    const QPoint client = palette->contentsRect().topLeft();
    const struct {
        const char* where;
        QPoint p;  // palette client pixels
        int tile;
    } cases[] = {
        {"scroll bar, row 2", {palette->ClientWidth() - 8, 4 + 2 * 36 + 10}, 2 * kColumns + kColumns - 1},
        {"gap right of the last column, row 0", {3 + kColumns * 36 + 2, 10}, kColumns - 1},
        {"below the last row, column 4", {4 + 4 * 36 + 10, palette->ClientHeight() - 2}, (kRows - 1) * kColumns + 4},
        {"top-left corner", {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window->SetSelectedTile(0, 100);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        const int first = Probe(window).scrTileSelector()->value();
        ReleaseAt(Qt::LeftButton, InWindow(palette, client + c.p));
        EXPECT_EQ(Probe(window).SelectedTile(0), first * kColumns + c.tile);
    }
}

// The first empty cell right after the last tile (a filler) chooses the last tile, while
// dragging and on release. 260 tiles in 18 columns: tile 259 is column 7 of row 14.
TEST_F(PickerTest, TheFirstEmptyCellAfterTheLastTileChoosesTheLastTile) {
    OpenFlat(40, 30, 13, 20);
    ASSERT_EQ(Probe(window).PickerTiles().Count(), 260);
    window->SetSelectedTile(0, 0);
    window->SetSelectedTile(1, 250);  // opens at the largest first row
    PressOn(Probe(window).cmdTiles(), Qt::RightButton);
    ASSERT_EQ(Probe(window).scrTileSelector()->value(), kMaxFirstRow);
    const QPoint firstEmpty = Cell(Probe(window).picTileSelector(), 8, 14 - kMaxFirstRow);
    MoveTo(Cell(Probe(window).picTileSelector(), 6, 14 - kMaxFirstRow));
    EXPECT_EQ(Probe(window).SelectedTile(1), 258);
    MoveTo(firstEmpty);
    EXPECT_EQ(Probe(window).SelectedTile(1), 259);
    ReleaseAt(Qt::RightButton, firstEmpty);
    EXPECT_EQ(Probe(window).SelectedTile(1), 259);
    EXPECT_EQ(Probe(window).lblSelectedTile(1)->text(), "259");
}

TEST_F(PickerTest, PointerAboveOrBelowScrollsOneRowAMoveBetweenZeroAndTheMaximum) {
    OpenFlat(40, 30, 13, 20);
    window->SetSelectedTile(0, 0);
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    QScrollBar* bar = Probe(window).scrTileSelector();
    ASSERT_EQ(bar->value(), 0);
    ASSERT_EQ(bar->maximum(), kMaxFirstRow);
    const QPoint above(200, -5), below(200, Probe(window).picTileSelector()->height() + 5);
    for (int i = 0; i < 3; ++i) {
        MoveTo(above);
        EXPECT_EQ(bar->value(), 0);
    }
    for (int i = 1; i <= kMaxFirstRow + 3; ++i) {
        MoveTo(below);
        EXPECT_EQ(bar->value(), std::min(i, kMaxFirstRow));
    }
    // The grid follows the scroll bar: its first cell is now row 7's first tile.
    EXPECT_EQ(Probe(window).picTileSelector()->Render().pixel(4 + 10, 4 + 10), fixtures::TileColour(kMaxFirstRow * kColumns));
    MoveTo(above);
    EXPECT_EQ(bar->value(), kMaxFirstRow - 1);
    EXPECT_EQ(Probe(window).SelectedTile(0), 0);  // scrolling chooses nothing
    ReleaseAt(Qt::LeftButton, above);
    EXPECT_EQ(Probe(window).SelectedTile(0), 0);
}

TEST_F(PickerTest, ColumnsAreTheCellsCoveringTheUsableWidthLessOne) {
    // Usable width = holder width - 4 (border) - 17 (scroll bar). 360 pixels are exactly
    // ten cells, which gives nine columns; 361 pixels reach into an eleventh, ten columns.
    const struct {
        int holderW, columns;
    } cases[] = {{360 + 21, 9}, {361 + 21, 10}, {395 + 21, 10}, {396 + 21, 10}, {397 + 21, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holderW);
        OpenFlat(40, 30, 13, 20, c.holderW, 354);
        window->SetSelectedTile(0, 0);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        // The second row begins with tile C.
        MoveTo(Cell(Probe(window).picTileSelector(), 0, 1));
        EXPECT_EQ(Probe(window).SelectedTile(0), c.columns);
        EXPECT_EQ(Probe(window).scrTileSelector()->maximum(), (260 + c.columns - 1) / c.columns - (kRows - 1));
        ReleaseAt(Qt::LeftButton, Cell(Probe(window).picTileSelector(), 0, 1));
        // Painting: C outlined cells in the first row, then background to the scroll bar.
        const QImage shown = Probe(window).picTileSelector()->Render();
        const QRgb outline = ButtonShadowColour();
        EXPECT_EQ(shown.pixel(3 + (c.columns - 1) * 36, 3), outline);
        EXPECT_NE(shown.pixel(3 + c.columns * 36, 3), outline);
    }
}

TEST_F(PickerTest, PaintingDrawsEachTileInsideItsOutlineWithTwoPixelGaps) {
    OpenFlat(40, 30, 13, 20);
    window->SetSelectedTile(0, 200);
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    const QImage shown = Probe(window).picTileSelector()->Render();
    ReleaseAt(Qt::LeftButton, QPoint(-50, 100));
    const int first = Probe(window).scrTileSelector()->value();  // 7
    const QRgb outline = ButtonShadowColour(), back = Probe(window).picTileSelector()->BackColor();
    for (int row : {0, 4, kRows - 1})
        for (int col : {0, 1, kColumns - 1}) {
            SCOPED_TRACE(row * 100 + col);
            const int x0 = 4 + col * 36, y0 = 4 + row * 36;
            const int tile = (first + row) * kColumns + col;
            const QRgb inside = tile < 260 ? fixtures::TileColour(tile) : ButtonShadowColour();
            EXPECT_EQ(shown.pixel(x0, y0), inside);
            EXPECT_EQ(shown.pixel(x0 + 31, y0 + 31), inside);
            EXPECT_EQ(shown.pixel(x0 - 1, y0 + 10), outline);
            EXPECT_EQ(shown.pixel(x0 + 32, y0 + 10), outline);
            EXPECT_EQ(shown.pixel(x0 + 10, y0 - 1), outline);
            EXPECT_EQ(shown.pixel(x0 + 10, y0 + 32), outline);
            EXPECT_EQ(shown.pixel(x0 + 33, y0 + 10), back);
            EXPECT_EQ(shown.pixel(x0 + 34, y0 + 10), back);
            EXPECT_EQ(shown.pixel(x0 + 10, y0 + 34), back);
        }
    // At the maximum the last row on show holds only fillers.
    EXPECT_EQ(shown.pixel(4 + 5, 4 + (kRows - 1) * 36 + 5), ButtonShadowColour());
}

TEST_F(PickerTest, EmptyTileSetPicksMinusOneEverywhere) {
    Open(40, 30);
    window->SetTiles(TileSet());
    SetHolderSize(688, 354);
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    EXPECT_FALSE(Probe(window).scrTileSelector()->isEnabled());
    EXPECT_EQ(Probe(window).scrTileSelector()->maximum(), 0);
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picTileSelector(), 2, 2));
    EXPECT_EQ(Probe(window).SelectedTile(0), -1);
    EXPECT_EQ(Probe(window).lblSelectedTile(0)->text(), "-1");
    // The strip the same.
    QTest::mouseClick(Probe(window).picTiles(), Qt::RightButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(Probe(window).SelectedTile(1), -1);
}

TEST_F(PickerTest, RangeOfTheScrollBarFollowsTheRowsTheSetNeeds) {
    // 18 columns, 9 rows: at least two rows more on show than needed disables the bar;
    // exactly one more keeps it enabled at maximum 0.
    const struct {
        int perRow, rows;  // tile sheet
        int maximum;
        bool enabled;
    } cases[] = {{18, 7, 0, false}, {18, 8, 0, true}, {18, 9, 1, true}, {13, 20, kMaxFirstRow, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        OpenFlat(40, 30, c.perRow, c.rows);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        EXPECT_EQ(Probe(window).scrTileSelector()->maximum(), c.maximum);
        EXPECT_EQ(Probe(window).scrTileSelector()->isEnabled(), c.enabled);
        EXPECT_EQ(Probe(window).scrTileSelector()->pageStep(), kRows / 2);
        ReleaseAt(Qt::LeftButton, QPoint(-10, -10));
    }
}

TEST_F(PickerTest, TinyPaletteStillHasOneColumnAndARangeTheBarAccepts) {
    OpenFlat(40, 30, 13, 20);
    const QSize sizes[] = {{20, 20}, {38, 30}, {60, 39}, {25, 300}, {300, 41}};
    for (QSize s : sizes) {
        SCOPED_TRACE(s.width() * 1000 + s.height());
        Probe(window).picTileSelector()->resize(s);
        window->SetSelectedTile(0, 77);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        QScrollBar* bar = Probe(window).scrTileSelector();
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_GE(bar->maximum(), 0);
        EXPECT_GE(bar->pageStep(), 1);
        EXPECT_LE(bar->value(), bar->maximum());
        const QPoint corner = InWindow(Probe(window).picTileSelector(), Probe(window).picTileSelector()->contentsRect().topLeft());
        MoveTo(corner + QPoint(6, 6));
        ReleaseAt(Qt::LeftButton, corner + QPoint(6, 6));
        EXPECT_GE(Probe(window).SelectedTile(0), 0);
        EXPECT_LT(Probe(window).SelectedTile(0), 260);
        (void)Probe(window).picTileSelector()->Render();  // painting divides by nothing either
    }
}

TEST_F(PickerTest, TileFromOutsideTheSetOpensAsFarAsTheRangeGoesAndStaysUntilOneIsChosen) {
    OpenFlat(40, 30, 13, 20);
    const struct {
        int16_t tile;
        int firstRow;
        QPoint pointer;  // from the palette's outer corner, off the palette
    } cases[] = {
        {5000, kMaxFirstRow, {18 + 36 * (5000 % kColumns), 18 + 36 * (5000 / kColumns - kMaxFirstRow)}},
        {-1, 0, {18 - 36, 18}},  // the level word 65535
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        window->SetSelectedTile(0, c.tile);
        PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
        EXPECT_EQ(Probe(window).scrTileSelector()->value(), c.firstRow);
        EXPECT_EQ(QCursor::pos(), Probe(window).picTileSelector()->mapToGlobal(c.pointer));
        ReleaseAt(Qt::LeftButton, Probe(window).picTileSelector()->mapTo(window.get(), c.pointer));
        EXPECT_EQ(Probe(window).SelectedTile(0), c.tile);
    }
}
