// The tile strip under the edit area and the two selected-tile previews: which tile a
// press chooses, how SetSelectedTile moves the strip, what the previews and numbers
// show, and ranges that a small tile set or a narrow strip would break.
//
// Flat tiles (260 unless a test says otherwise) in a window 688 pixels wide: the strip's client area is 684 pixels,
// its scroll bar 684 - 50 = 634 pixels wide.
#include <QLabel>

#include "PickerFixture.h"

using pickertest::PickerTest;

namespace {

constexpr int kCell = 36;

}  // namespace

TEST_F(PickerTest, StripPressChoosesTheColumnsTileForTheButtonsSlot) {
    OpenFlat(40, 30, 13, 20);
    Probe(window).scrTiles()->setValue(10);
    const QImage shown = Probe(window).picTiles()->Render();
    const QRgb outline = Probe(window).picTiles()->palette().color(QPalette::ButtonText).rgb();
    const QRgb back = Probe(window).picTiles()->BackColor();
    // Cell 1's outline spans x = 39 .. 72; 37 and 38 lie between it and cell 0's.
    ASSERT_EQ(shown.pixel(36, 10), outline);
    ASSERT_EQ(shown.pixel(37, 10), back);
    ASSERT_EQ(shown.pixel(38, 10), back);
    ASSERT_EQ(shown.pixel(39, 10), outline);
    EXPECT_EQ(shown.pixel(40, 10), fixtures::TileColour(11));
    const struct {
        Qt::MouseButton button;
        int x, y;
        int slot, tile;
    } cases[] = {
        {Qt::LeftButton, 37, 10, 0, 10},   // the left gap pixel belongs to the left cell
        {Qt::LeftButton, 38, 10, 0, 11},   // the right one to the right cell
        {Qt::RightButton, 0, 36, 1, 10},   // the strip's left edge; the height does not matter
        {Qt::MiddleButton, 4 + 3 * kCell, 20, 0, 13},
        {Qt::RightButton, 2 + 5 * kCell - 1, 3, 1, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        window->SetSelectedTile(0, 100);
        window->SetSelectedTile(1, 101);
        Probe(window).scrTiles()->setValue(10);
        QTest::mouseClick(Probe(window).picTiles(), c.button, Qt::NoModifier,
                          Probe(window).picTiles()->contentsRect().topLeft() + QPoint(c.x, c.y));
        EXPECT_EQ(Probe(window).SelectedTile(c.slot), c.tile);
        EXPECT_EQ(Probe(window).SelectedTile(1 - c.slot), c.slot == 0 ? 101 : 100);
        EXPECT_EQ(Probe(window).lblSelectedTile(c.slot)->text(), QString::number(c.tile));
    }
}

TEST_F(PickerTest, StripPressPastTheLastTileChoosesTheLastTile) {
    OpenFlat(40, 30, 13, 1);  // 13 tiles: cells 13 and on show fillers
    const int x = 4 + 13 * kCell + 20;
    EXPECT_EQ(Probe(window).picTiles()->Render().pixel(x, 10), ButtonShadowColour());
    EXPECT_EQ(Probe(window).picTiles()->Render().pixel(x - kCell, 10), fixtures::TileColour(12));
    for (int px : {x, x + 3 * kCell}) {
        window->SetSelectedTile(0, 0);
        QTest::mouseClick(Probe(window).picTiles(), Qt::LeftButton, Qt::NoModifier,
                          Probe(window).picTiles()->contentsRect().topLeft() + QPoint(px, 10));
        EXPECT_EQ(Probe(window).SelectedTile(0), 12);
    }
}

TEST_F(PickerTest, SetSelectedTileRecentresTheStripWithinItsRange) {
    OpenFlat(40, 30, 13, 20);
    // The tiles were set on a strip 684 pixels wide inside: 19 cells, so the maximum is
    // 260 - 19 + 1 = 242. Half the bar's width in 32-pixel tiles: 634 div 32 = 19, 9.
    ASSERT_EQ(Probe(window).scrTiles()->width(), 634);
    ASSERT_EQ(Probe(window).scrTiles()->maximum(), 242);
    const struct {
        int16_t tile;
        int value;
    } cases[] = {{100, 91}, {0, 0}, {5, 0}, {9, 0}, {10, 1}, {259, 242}, {250, 241}, {251, 242}, {-1, 0}, {32767, 242}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        window->SetSelectedTile(0, c.tile);
        EXPECT_EQ(Probe(window).scrTiles()->value(), c.value);
        const QImage strip = Probe(window).picTiles()->Render();
        const int cell = c.tile - c.value;
        if (c.tile >= 0 && c.tile < 260 && cell * kCell < strip.width()) {
            EXPECT_EQ(strip.pixel(4 + cell * kCell + 16, 18), fixtures::TileColour(c.tile));
        }
    }
}

TEST_F(PickerTest, PreviewAndNumberShowTheTileAndTheFillerForTheWord65535) {
    OpenFlat(40, 30, 13, 20);
    window->SetSelectedTile(1, 42);
    QImage preview = Probe(window).picSelectedTile(1)->Render();
    ASSERT_EQ(preview.size(), QSize(32, 32));
    EXPECT_EQ(preview.pixel(0, 0), fixtures::TileColour(42));
    EXPECT_EQ(preview.pixel(31, 31), fixtures::TileColour(42));
    EXPECT_EQ(Probe(window).lblSelectedTile(1)->text(), "42");

    window->SetSelectedTile(1, static_cast<int16_t>(0xFFFF));
    EXPECT_EQ(Probe(window).SelectedTile(1), -1);
    EXPECT_EQ(Probe(window).lblSelectedTile(1)->text(), "-1");
    preview = Probe(window).picSelectedTile(1)->Render();
    for (QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(15, 16), QPoint(31, 31)})
        EXPECT_EQ(preview.pixel(p), ButtonShadowColour());
    EXPECT_EQ(Probe(window).scrTiles()->value(), 0);
    // The other preview is untouched.
    EXPECT_EQ(Probe(window).picSelectedTile(0)->Render().pixel(5, 5), fixtures::TileColour(0));
}

TEST_F(PickerTest, StripRangeStaysValidForFewTilesAndANarrowStrip) {
    OpenFlat(40, 30, 5, 1);  // 5 tiles, fewer than the 19 cells of the strip
    EXPECT_EQ(Probe(window).scrTiles()->minimum(), 0);
    EXPECT_EQ(Probe(window).scrTiles()->maximum(), 0);
    EXPECT_EQ(Probe(window).scrTiles()->pageStep(), 9);
    window->SetSelectedTile(0, 4);
    EXPECT_EQ(Probe(window).scrTiles()->value(), 0);
    QTest::mouseClick(Probe(window).picTiles(), Qt::LeftButton, Qt::NoModifier,
                      Probe(window).picTiles()->contentsRect().topLeft() + QPoint(4 + 10 * kCell, 10));
    EXPECT_EQ(Probe(window).SelectedTile(0), 4);

    // A strip narrower than two cells when the tiles are set.
    Probe(window).picTiles()->resize(40, Probe(window).picTiles()->height());
    window->SetTiles(LoadFlatTiles(13, 20));
    EXPECT_EQ(Probe(window).scrTiles()->minimum(), 0);
    EXPECT_EQ(Probe(window).scrTiles()->maximum(), 260);
    EXPECT_GE(Probe(window).scrTiles()->pageStep(), 1);
}
