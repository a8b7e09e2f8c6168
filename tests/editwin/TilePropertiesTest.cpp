// What the edit window shows of what each tile does, once it has the game's table: the
// overlay over the level (blocking sides, the three kinds of top, the deadly tint, the marks),
// the game's animation loops frame by frame on a clock the test drives, the tile's properties
// named in the status bar and the tooltips, and the View commands greyed without a table.
//
// Flat tiles (tile i is fixtures::TileColour(i)) at zoom 0: cells of 16 x 16 pixels, side
// lines 2 pixels thick, marks 6 pixels from 2 pixels in.
#include <QHelpEvent>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolTip>

#include <vector>

#include "PickerFixture.h"
#include "TileLook.h"
#include "TileProperties.h"
#include "frmReplace.h"

using pickertest::PickerTest;

namespace {

constexpr int kTiles = 20 * 32;
constexpr int16_t kWall = 10, kDeadly = 11, kItem = 12, kSmooth = 13, kIce = 14, kDoor = 15, kPlain = 0;
constexpr int16_t kPair = 20, kQuad = 24;  // a loop of 20, 21 and one of 24 .. 27

TileProperties Table() {
    std::vector<TileProperty> entries(kTiles);
    entries[kWall] = {1, 0, 1, 1, 1, 1};
    entries[kDeadly].behaviour = tilebehaviour::kDeadly;
    entries[kItem].behaviour = tilebehaviour::kPoints500 + 1;  // 100 points
    entries[kSmooth].top = 2;
    entries[kIce].top = 3;
    entries[kDoor].behaviour = tilebehaviour::kDoor1 + 1;  // door 2
    entries[kPair].animation = 2;
    entries[kQuad].animation = 4;
    return TileProperties(1, std::move(entries), kTiles);
}

// c laid over p at alpha / 256, channel by channel.
QRgb Blend(QRgb p, QRgb c, int alpha) {
    auto mix = [alpha](int a, int b) { return (a * (256 - alpha) + b * alpha) >> 8; };
    return qRgb(mix(qRed(p), qRed(c)), mix(qGreen(p), qGreen(c)), mix(qBlue(p), qBlue(c)));
}

class TilePropertiesTest : public PickerTest {
protected:
    // A level of plain tiles with the table's tiles in row 1 at columns 1, 3, 5, ...
    void OpenWithTable(int16_t w = 40, int16_t h = 30) {
        OpenFlat(w, h, 20, 32);
        if (HasFatalFailure()) return;
        window->SetTileProperties(Table());
        // Frames come only from the test's NextFrame calls.
        Probe(window).SetFrameInterval(3600 * 1000);
        Level& level = Probe(window).LevelToSetUp();
        for (int16_t y = 0; y < h; ++y)
            for (int16_t x = 0; x < w; ++x) level.SetTile(x, y, kPlain);
        int column = 1;
        for (int16_t tile : {kWall, kDeadly, kItem, kSmooth, kIce, kDoor}) {
            level.SetTile(static_cast<int16_t>(column), 1, tile);
            column += 2;
        }
        QApplication::processEvents();
    }
    // Pixel (dx, dy) of cell (cx, cy) of the edit area as a whole redraw draws it.
    QRgb CellPixel(const QImage& area, int cx, int cy, int dx, int dy) const {
        return area.pixel(cx * 16 + dx, cy * 16 + dy);
    }
};

TEST_F(TilePropertiesTest, TheOverlayDrawsSidesTintAndMarksInEachCell) {
    OpenWithTable();
    if (HasFatalFailure()) return;
    Probe(window).mnuViewTileProperties()->trigger();
    ASSERT_TRUE(Probe(window).PropertiesShown());
    const QImage area = Probe(window).picEdit()->Render();
    using namespace tilelook;
    const QRgb black = kMarkEdgeColour;
    const struct {
        const char* what;
        int column, dx, dy;
        QRgb expected;
    } cases[] = {
        // Blocking on every side: a line inside each edge, the middle left as it is.
        {"wall top", 1, 8, 0, kBlockingColour},
        {"wall top, second row", 1, 8, 1, kBlockingColour},
        {"wall under its top line", 1, 8, 2, fixtures::TileColour(kWall)},
        {"wall right", 1, 15, 8, kBlockingColour},
        {"wall bottom", 1, 8, 14, kBlockingColour},
        {"wall left", 1, 0, 8, kBlockingColour},
        {"wall middle", 1, 8, 8, fixtures::TileColour(kWall)},
        // Deadly: the whole cell tinted, edges too, no lines.
        {"deadly middle", 3, 8, 8, Blend(fixtures::TileColour(kDeadly), kDeadlyColour, kDeadlyAlpha)},
        {"deadly corner", 3, 0, 0, Blend(fixtures::TileColour(kDeadly), kDeadlyColour, kDeadlyAlpha)},
        // An item: a black-edged mark in the top-left corner, the rest untouched.
        {"item mark edge", 5, 2, 2, black},
        {"item mark", 5, 3, 3, kItemColour},
        {"item mark far corner", 5, 6, 6, kItemColour},
        {"item past the mark", 5, 8, 8, fixtures::TileColour(kItem)},
        {"item has no lines", 5, 0, 0, fixtures::TileColour(kItem)},
        // A smooth top is dashed, 2 pixels on, 2 off.
        {"smooth dash", 5 + 2, 0, 0, kSmoothColour},
        {"smooth gap", 5 + 2, 2, 0, fixtures::TileColour(kSmooth)},
        {"smooth next dash", 5 + 2, 4, 1, kSmoothColour},
        {"smooth has no sides", 5 + 2, 0, 8, fixtures::TileColour(kSmooth)},
        // An ice top: a solid line with a white core.
        {"ice line", 9, 5, 0, kIceColour},
        {"ice core", 9, 5, 1, kIceCoreColour},
        {"ice gap", 9, 5, 2, fixtures::TileColour(kIce)},
        // A door: a hollow mark in its key's colour.
        {"door ring", 11, 3, 3, kKeyColours[1]},
        {"door hollow", 11, 4, 4, black},
        // A tile that does nothing is drawn as it is.
        {"plain", 13, 0, 0, fixtures::TileColour(kPlain)},
    };
    for (const auto& c : cases) EXPECT_EQ(CellPixel(area, c.column, 1, c.dx, c.dy), c.expected) << c.what;

    // Off again: every cell shows its tile only.
    Probe(window).mnuViewTileProperties()->trigger();
    const QImage plain = Probe(window).picEdit()->Render();
    EXPECT_EQ(CellPixel(plain, 1, 1, 8, 0), fixtures::TileColour(kWall));
    EXPECT_EQ(CellPixel(plain, 3, 1, 8, 8), fixtures::TileColour(kDeadly));
    EXPECT_EQ(CellPixel(plain, 5, 1, 3, 3), fixtures::TileColour(kItem));
}

TEST_F(TilePropertiesTest, AnimationShowsTheNextTileOfEachLoopInTheNextSlot) {
    OpenWithTable(120, 30);
    if (HasFatalFailure()) return;
    // The pair at columns 1 and 3, the quad's first and last tiles at 5 and 7.
    Level& level = Probe(window).LevelToSetUp();
    level.SetTile(1, 3, kPair);
    level.SetTile(3, 3, kPair + 1);
    level.SetTile(5, 3, kQuad);
    level.SetTile(7, 3, kQuad + 3);
    Probe(window).picEdit()->repaint();
    EXPECT_FALSE(Probe(window).AnimationTimerRunning()) << "off";

    Probe(window).mnuViewAnimateTiles()->trigger();
    ASSERT_TRUE(Probe(window).Animating());
    EXPECT_TRUE(Probe(window).AnimationTimerRunning());
    const int shown[4][4] = {
        {kPair, kPair + 1, kQuad, kQuad + 3},
        {kPair + 1, kPair, kQuad + 1, kQuad},
        {kPair, kPair + 1, kQuad + 2, kQuad + 1},
        {kPair + 1, kPair, kQuad + 3, kQuad + 2},
    };
    for (int frame = 0; frame < 6; ++frame) {
        const int slot = frame % 4;
        ASSERT_EQ(Probe(window).FrameSlot(), slot);
        const QImage area = Probe(window).picEdit()->Render();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CellPixel(area, 1 + 2 * i, 3, 8, 8), fixtures::TileColour(shown[slot][i]))
                << "slot " << slot << ", cell " << i;
        // A still tile stays what it is.
        EXPECT_EQ(CellPixel(area, 1, 1, 8, 8), fixtures::TileColour(kWall));
        Probe(window).NextFrame();
    }

    // Scrolled to where no loop is, the timer stops; a loop painted into view starts it.
    Probe(window).scrEditX()->setValue(Probe(window).scrEditX()->maximum());
    QApplication::processEvents();
    EXPECT_FALSE(Probe(window).AnimationTimerRunning());
    const int first = Probe(window).scrEditX()->value();
    PaintAt(2, 5, kQuad + 1);
    ASSERT_EQ(Probe(window).CurrentLevel().Tile(static_cast<int16_t>(first + 2), 5), kQuad + 1);
    EXPECT_TRUE(Probe(window).AnimationTimerRunning());

    // Off: stopped, and the cells show the tiles placed in them.
    Probe(window).mnuViewAnimateTiles()->trigger();
    EXPECT_FALSE(Probe(window).AnimationTimerRunning());
    EXPECT_EQ(Probe(window).FrameSlot(), 0);
    EXPECT_EQ(CellPixel(Probe(window).picEdit()->Render(), 2, 5, 8, 8), fixtures::TileColour(kQuad + 1));
}

TEST_F(TilePropertiesTest, StatusBarAndTooltipsNameWhatTheTileDoes) {
    OpenWithTable();
    if (HasFatalFailure()) return;
    EXPECT_EQ(window->PointerText({1, 1}), "1, 1   tile 10: blocking top and sides");
    EXPECT_EQ(window->PointerText({5, 1}), "5, 1   tile 12: 100 points");
    EXPECT_EQ(window->PointerText({0, 0}), "0, 0   tile 0") << "a tile that does nothing is only its number";

    // The strip names the tile under the pointer the same way.
    Probe(window).scrTiles()->setValue(kWall);
    QHelpEvent help(QEvent::ToolTip, Probe(window).picTiles()->contentsRect().topLeft() + QPoint(20, 20),
                    Probe(window).picTiles()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(Probe(window).picTiles(), &help);
    EXPECT_EQ(QToolTip::text(), "tile 10: blocking top and sides");
    QToolTip::hideText();

    // Without a table the names go, and so does the overlay.
    window->SetTileProperties(TileProperties());
    EXPECT_EQ(window->PointerText({5, 1}), "5, 1   tile 12");
}

TEST_F(TilePropertiesTest, ViewCommandsAreGreyedWithoutATableAndToggleByKey) {
    OpenWithMenuBar(40, 30);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Probe(window).mnuViewTileProperties()->isEnabled());
    EXPECT_FALSE(Probe(window).mnuViewAnimateTiles()->isEnabled());
    EXPECT_FALSE(Probe(window).mnuViewTileProperties()->toolTip().isEmpty()) << "says why";

    window->SetTileProperties(Table(), QStringLiteral("TILEINFO.CK1: a test message"));
    EXPECT_TRUE(Probe(window).mnuViewTileProperties()->isEnabled());
    EXPECT_TRUE(Probe(window).mnuViewAnimateTiles()->isEnabled());
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), "TILEINFO.CK1: a test message");
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Probe(window).PropertiesShown());
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Probe(window).Animating());
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(Probe(window).PropertiesShown());
}

TEST_F(TilePropertiesTest, ReplaceShowsBothTilesPicturesAndNames) {
    OpenWithTable();
    if (HasFatalFailure()) return;
    AddMenuBar();
    window->SetSelectedTile(0, kItem);
    window->SetSelectedTile(1, kWall);
    QString findName, replaceName, changedName;
    QImage findPicture;
    modals.Then(guitest::ModalDriver::On<frmReplace>([&](frmReplace* d) {
        findName = d->lblFindName->text();
        replaceName = d->lblReplaceName->text();
        findPicture = d->imgFind->pixmap().toImage();
        d->txtReplace->setValue(kDeadly);  // the name follows the number
        changedName = d->lblReplaceName->text();
        d->CancelButton->click();
    }));
    Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(modals.Pending(), 0u);
    EXPECT_EQ(findName, "tile 12: 100 points");
    EXPECT_EQ(replaceName, "tile 10: blocking top and sides");
    EXPECT_EQ(changedName, "tile 11: deadly");
    // The tile as the palette draws it: 32 x 32 pixels of its colour.
    ASSERT_EQ(findPicture.size(), QSize(32, 32));
    EXPECT_EQ(findPicture.pixel(16, 16), fixtures::TileColour(kItem));
}

}  // namespace
