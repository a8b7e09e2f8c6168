// The pop-up sprite palette held open on cmdSprites, and the selected-sprite preview.
//
// Episode 1's demo sprites: 11 of them, the widest 48 and the highest 32 pixels, so at
// zoom 1 the cells are 100 x 68 pixels. A palette client area of 684 x 350 then has
// 667 usable pixels: 6 columns, 5 rows.
#include <QCursor>
#include <QLabel>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "PickerFixture.h"
#include "Utils.h"

using pickertest::PickerTest;

namespace {

constexpr int kCW = 100, kCH = 68, kColumns = 6;

}  // namespace

class SpritePaletteTest : public PickerTest {
protected:
    void OpenSprites(int holderH = 354) {
        Open(40, 30);
        if (HasFatalFailure()) return;
        SetHolderSize(688, holderH);
        ASSERT_EQ(Probe(window).PickerSprites().Count(), 11);
        ASSERT_EQ(Probe(window).PickerSprites().MaxRenderWidth(), kCW - 4);
        ASSERT_EQ(Probe(window).PickerSprites().MaxRenderHeight(), kCH - 4);
    }
    QPoint SpriteCell(int column, int row) { return Cell(Probe(window).picSpriteSelector(), column, row, kCW, kCH); }
};

TEST_F(SpritePaletteTest, AnyButtonOpensSpriteModeOnTheSelectedSpriteAndChangesIt) {
    OpenSprites();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        window->SetSelectedSprite(7);
        Probe(window).optMode(0)->setChecked(true);
        PressOn(Probe(window).cmdSprites(), b);
        EXPECT_EQ(Probe(window).Mode(), 1);
        EXPECT_TRUE(Probe(window).optMode(1)->isChecked());
        EXPECT_TRUE(Probe(window).picSpriteSelector()->isVisible());
        EXPECT_FALSE(Probe(window).scrSpriteSelector()->isEnabled());  // 2 rows needed, 5 on show
        // Sprite 7: column 1 of row 1.
        EXPECT_EQ(QCursor::pos(), Probe(window).picSpriteSelector()->mapToGlobal(QPoint(kCW / 2 + kCW, kCH / 2 + kCH)));
        MoveTo(SpriteCell(1, 0));
        EXPECT_EQ(Probe(window).SelectedSprite(), 1);
        EXPECT_EQ(Probe(window).lblSelectedSprite()->text(), "1");
        MoveTo(SpriteCell(4, 2));  // past the last sprite: the last one
        EXPECT_EQ(Probe(window).SelectedSprite(), 10);
        MoveTo(SpriteCell(3, 0));
        ReleaseAt(b, QPoint(-20, 50));  // outside: keeps sprite 3
        EXPECT_EQ(Probe(window).SelectedSprite(), 3);
        EXPECT_FALSE(Probe(window).picSpriteSelector()->isVisible());
        EXPECT_EQ(Probe(window).SelectedTile(0), 0);
        EXPECT_EQ(Probe(window).SelectedTile(1), 0);
    }
    // And the tile palette takes the window back to tile mode.
    PressOn(Probe(window).cmdTiles(), Qt::LeftButton);
    EXPECT_EQ(Probe(window).Mode(), 0);
    ReleaseAt(Qt::LeftButton, QPoint(-20, 50));
}

TEST_F(SpritePaletteTest, PressAndReleaseWithoutMovingKeepsTheSprite) {
    OpenSprites();
    window->SetSelectedSprite(4);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    ReleaseAt(Qt::LeftButton, Probe(window).picSpriteSelector()->mapTo(window.get(), QPoint(kCW / 2 + 4 * kCW, kCH / 2)));
    EXPECT_EQ(Probe(window).SelectedSprite(), 4);
}

// The first empty cell right after the last sprite chooses the last sprite: sprite 10 is
// column 4 of row 1, the empty cell beside it column 5.
TEST_F(SpritePaletteTest, TheFirstEmptyCellAfterTheLastSpriteChoosesTheLastSprite) {
    OpenSprites();
    window->SetSelectedSprite(2);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    MoveTo(SpriteCell(3, 1));
    EXPECT_EQ(Probe(window).SelectedSprite(), 9);
    MoveTo(SpriteCell(5, 1));
    EXPECT_EQ(Probe(window).SelectedSprite(), 10);
    ReleaseAt(Qt::LeftButton, SpriteCell(5, 1));
    EXPECT_EQ(Probe(window).SelectedSprite(), 10);
    EXPECT_EQ(Probe(window).lblSelectedSprite()->text(), "10");
}

TEST_F(SpritePaletteTest, CellsPastTheLastSpriteShowOnlyTheirOutlinesAfterScrolling) {
    // The smallest window: the palette's client area is 201 pixels high, 2 rows; the 11
    // sprites need 2, so the first row on show goes up to 1.
    OpenSprites(205);
    window->SetSelectedSprite(0);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    ASSERT_EQ(Probe(window).scrSpriteSelector()->maximum(), 1);
    ASSERT_TRUE(Probe(window).scrSpriteSelector()->isEnabled());
    const QRgb back = Probe(window).picSpriteSelector()->BackColor(), outline = ButtonShadowColour();
    auto cellIsEmpty = [&](const QImage& shown, int column, int row) {
        const int x0 = 4 + column * kCW, y0 = 4 + row * kCH;
        for (int y = y0; y < y0 + kCH - 4; ++y)
            for (int x = x0; x < x0 + kCW - 4; ++x)
                if (shown.pixel(x, y) != back) return false;
        return shown.pixel(x0 - 1, y0 + 5) == outline && shown.pixel(x0 + 5, y0 + kCH - 4) == outline;
    };
    QImage shown = Probe(window).picSpriteSelector()->Render();
    for (int column = 0; column < 5; ++column) EXPECT_FALSE(cellIsEmpty(shown, column, 1)) << column;  // 6 .. 10
    EXPECT_TRUE(cellIsEmpty(shown, 5, 1));

    MoveTo(QPoint(100, Probe(window).picSpriteSelector()->height() + 10));  // below: one row down
    ASSERT_EQ(Probe(window).scrSpriteSelector()->value(), 1);
    shown = Probe(window).picSpriteSelector()->Render();
    for (int column = 0; column < 5; ++column) EXPECT_FALSE(cellIsEmpty(shown, column, 0)) << column;  // moved up
    EXPECT_TRUE(cellIsEmpty(shown, 5, 0));
    // Where sprites 6 .. 10 stood before, nothing is left.
    for (int column = 0; column < kColumns; ++column) EXPECT_TRUE(cellIsEmpty(shown, column, 1)) << column;
    ReleaseAt(Qt::LeftButton, QPoint(-20, 50));
}

TEST_F(SpritePaletteTest, PreviewShowsTheTopLeftOfALargeSpriteAndStaysWhiteForNone) {
    OpenSprites();
    const SpriteSet& sprites = Probe(window).PickerSprites();
    int16_t large = -2;
    for (int16_t s = 0; s < sprites.Count(); ++s)
        if (sprites.Width(s) > 16 && sprites.Height(s) > 16) large = s;
    ASSERT_GE(large, 0);
    // The sprite's own bitmap: sprite panel, then mask panel, each a third wide.
    QImage bitmap;
    const std::string file = SpriteSet::SpriteFiles(1)[static_cast<std::size_t>(large + 1)];
    ASSERT_TRUE(bitmap.load(QString::fromStdString(FindFileIgnoringCase(guitest::DemoFolder(1), file))));
    const int panel = bitmap.width() / 3;

    window->SetSelectedSprite(large);
    EXPECT_EQ(Probe(window).lblSelectedSprite()->text(), QString::number(large));
    const QImage preview = Probe(window).picSelectedSprite()->Render();
    ASSERT_EQ(preview.size(), QSize(32, 32));
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Opaque: the mask copied, the sprite ORed on, at twice the size.
            const QRgb expected = bitmap.pixel(panel + x / 2, y / 2) | bitmap.pixel(x / 2, y / 2);
            if (preview.pixel(x, y) != (expected | 0xff000000u)) ++differing;
        }
    EXPECT_EQ(differing, 0);

    for (int16_t none : {int16_t(11), int16_t(-2), int16_t(300)}) {
        window->SetSelectedSprite(none);
        EXPECT_EQ(Probe(window).lblSelectedSprite()->text(), QString::number(none));
        const QImage blank = Probe(window).picSelectedSprite()->Render();
        for (QPoint p : {QPoint(0, 0), QPoint(16, 16), QPoint(31, 31)}) EXPECT_EQ(blank.pixel(p), qRgb(255, 255, 255));
    }
}

TEST_F(PickerTest, EmptySpriteSetPicksMinusOne) {
    Open(40, 30);
    window->SetSprites(SpriteSet());
    SetHolderSize(688, 354);
    window->SetSelectedSprite(5);
    PressOn(Probe(window).cmdSprites(), Qt::LeftButton);
    // Cells of the empty set are only their 4-pixel margins: a dense grid, still sound.
    EXPECT_GE(Probe(window).scrSpriteSelector()->pageStep(), 1);
    (void)Probe(window).picSpriteSelector()->Render();
    ReleaseAt(Qt::LeftButton, Cell(Probe(window).picSpriteSelector(), 10, 10, 4, 4));
    EXPECT_EQ(Probe(window).SelectedSprite(), -1);
    EXPECT_EQ(Probe(window).lblSelectedSprite()->text(), "-1");
    EXPECT_EQ(Probe(window).picSelectedSprite()->Render().pixel(10, 10), qRgb(255, 255, 255));
}
