// What the pickers tell about their items: the tooltip with the number (and the object's
// name) under the pointer, and the marks on the tiles the two buttons hold.
//
// 260 flat tiles; the strip's cells and the palette's are 36 pixels wide.
#include <QHelpEvent>
#include <QToolTip>

#include "PickerFixture.h"
#include "PickerMath.h"

using pickertest::PickerTest;

namespace {

constexpr int kCell = 36;

// The strip's client pixel (x, y) with the outline of cell i one pixel in from x = 3 + i * 36.
QRgb StripPixel(frmEdit& window, int x, int y) { return Probe(window).picTiles()->Render().pixel(x, y); }

}  // namespace

TEST_F(PickerTest, StripAndTilePaletteMarkTheTilesOfBothButtons) {
    OpenFlat(40, 30, 13, 20);
    Probe(window).scrTiles()->setValue(0);
    window->SetSelectedTile(0, 2);
    window->SetSelectedTile(1, 4);
    Probe(window).scrTiles()->setValue(0);
    const QRgb outline = Probe(window).picTiles()->palette().color(QPalette::ButtonText).rgb();
    // Cell i's outline is at x = 3 + 36 i, the tile from one pixel further right; the gap
    // pixel left of the outline stays background.
    const QRgb back = Probe(window).picTiles()->BackColor();
    const struct {
        int cell;
        QRgb ring, inner;
    } cases[] = {
        {1, outline, fixtures::TileColour(1)},  // tile 1: held by neither
        {2, kLeftMarkColour, kLeftMarkColour},
        {4, kRightMarkColour, kRightMarkColour},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripPixel(*window, 3 + kCell * c.cell, 12), c.ring) << c.cell;
        EXPECT_EQ(StripPixel(*window, 4 + kCell * c.cell, 12), c.inner) << c.cell;
        EXPECT_EQ(StripPixel(*window, 2 + kCell * c.cell, 12), back) << c.cell;
        EXPECT_EQ(StripPixel(*window, 4 + kCell * c.cell + 10, 12), fixtures::TileColour(c.cell)) << "the tile shows";
    }
    // Both buttons on one tile: the left's ring outside, the right's inside.
    window->SetSelectedTile(1, 2);
    Probe(window).scrTiles()->setValue(0);
    EXPECT_EQ(StripPixel(*window, 3 + kCell * 2, 12), kLeftMarkColour);
    EXPECT_EQ(StripPixel(*window, 4 + kCell * 2, 12), kRightMarkColour);
    EXPECT_EQ(StripPixel(*window, 3 + kCell * 4, 12), outline);

    // The palette marks the same way, and follows a choice made while it is open.
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    const QImage open = Probe(window).picTileSelector()->Render();
    EXPECT_EQ(open.pixel(3 + kCell * 2, 12), kLeftMarkColour);
    EXPECT_EQ(open.pixel(3 + kCell * 5, 12), ButtonShadowColour());
    MoveTo(Cell(Probe(window).picTileSelector(), 5, 0));
    ASSERT_EQ(Probe(window).SelectedTile(0), 5);
    const QImage moved = Probe(window).picTileSelector()->Render();
    EXPECT_EQ(moved.pixel(3 + kCell * 5, 12), kLeftMarkColour);
    EXPECT_EQ(moved.pixel(3 + kCell * 2, 12), kRightMarkColour);
    EXPECT_EQ(moved.pixel(4 + kCell * 2, 12), kRightMarkColour);
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picTileSelector(), 5, 0));
}

TEST_F(PickerTest, TooltipsNameTheItemUnderThePointer) {
    OpenFlat(40, 30, 13, 20);
    Probe(window).scrTiles()->setValue(10);
    // The strip: the tile of the column, as a press there would choose it.
    for (const auto& [x, tile] : std::vector<std::pair<int, int>>{{20, 10}, {3 + kCell * 3 + 5, 13}}) {
        QHelpEvent help(QEvent::ToolTip, Probe(window).picTiles()->contentsRect().topLeft() + QPoint(x, 20),
                        Probe(window).picTiles()->mapToGlobal(QPoint(x, 20)));
        QApplication::sendEvent(Probe(window).picTiles(), &help);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("tile %1").arg(tile));
    }
    // The tile palette while it is held.
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    MoveTo(Cell(Probe(window).picTileSelector(), 3, 1));
    EXPECT_EQ(QToolTip::text(), "tile 21");
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picTileSelector(), 3, 1));
    EXPECT_FALSE(QToolTip::isVisible());

    // The sprite palette names the episode's objects: slot 0 is the player.
    window->SetSelectedSprite(0);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    const int cw = Probe(window).PickerSprites().MaxRenderWidth() + 4, ch = Probe(window).PickerSprites().MaxRenderHeight() + 4;
    MoveTo(Cell(Probe(window).picSpriteSelector(), 0, 0, cw, ch));
    EXPECT_EQ(QToolTip::text(), "Player start");
    MoveTo(Cell(Probe(window).picSpriteSelector(), 1, 0, cw, ch));
    EXPECT_EQ(QToolTip::text(), "Yorp (object 1)");
    ASSERT_EQ(Probe(window).SelectedSprite(), 1);
    // The selected sprite's cell is marked.
    EXPECT_EQ(Probe(window).picSpriteSelector()->Render().pixel(3 + cw, 12), kLeftMarkColour);
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picSpriteSelector(), 1, 0, cw, ch));
}

// On a map the sprite palette offers its places by name: the start, then each of levels
// 1-16 with its entrance and its block; what is chosen is placed as that value.
TEST_F(PickerTest, OnAMapTheSpritePaletteOffersEntrancesAndBlocksByName) {
    Open(40, 30, 1, 80);
    SetHolderSize(688, 354);
    window->SetSelectedSprite(0);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    const int cw = Probe(window).PickerSprites().MaxRenderWidth() + 4, ch = Probe(window).PickerSprites().MaxRenderHeight() + 4;
    // Episode 1's demo sprites at the pickers' zoom: cells of 100 pixels, 6 columns.
    ASSERT_EQ(cw, 100);
    const int columns = 6;
    const struct {
        int item;
        const char* name;
        int16_t value;
    } items[] = {
        {0, "Player start", 0}, {1, "Entrance to level 1", 1}, {2, "Block until level 1", int16_t(0x8001)},
        {5, "Entrance to level 3", 3}, {6, "Block until level 3", int16_t(0x8003)},
    };
    for (const auto& it : items) {
        MoveTo(Cell(Probe(window).picSpriteSelector(), it.item % columns, it.item / columns, cw, ch));
        EXPECT_EQ(QToolTip::text().toStdString(), it.name);
        EXPECT_EQ(Probe(window).SelectedSprite(), it.value) << it.name;
    }
    // The entrance's and the block's pictures differ: each is a box of its own colour.
    const QImage shown = Probe(window).picSpriteSelector()->Render();
    EXPECT_NE(shown.copy(cw * 1, 0, cw, ch), shown.copy(cw * 2, 0, cw, ch));
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picSpriteSelector(), 6 % columns, 6 / columns, cw, ch));
    ASSERT_EQ(Probe(window).SelectedSprite(), int16_t(0x8003));
    // Placed in sprite mode, the block is written as it is.
    Probe(window).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 10 * 16 + 4, 10 * 16 + 4);
    Probe(window).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 10 * 16 + 4, 10 * 16 + 4);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(10, 10), int16_t(0x8003));
    // The status bar names it too.
    EXPECT_EQ(window->PointerText({10, 10}), "10, 10   tile 143   Block until level 3");
}
