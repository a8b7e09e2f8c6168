// Layout of the real edit window: where the strips and the edit area go, the scroll
// ranges for the sizes users meet, the zoom steps and the smallest window.
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>

#include "EditFixture.h"
#include "PressButton.h"

using edittest::EditWindowTest;

TEST_F(EditWindowTest, StripsStackUnderTheEditAreaAtFullWidth) {
    Open(40, 30);
    const int sw = window->width(), sh = window->height();
    EXPECT_EQ(Probe(window).picEditHolder()->geometry(), QRect(0, 0, sw, sh - 61 - 57));
    EXPECT_EQ(Probe(window).picTiles()->geometry(), QRect(0, sh - 61 - 57, sw, 61));
    EXPECT_EQ(Probe(window).picTools()->geometry(), QRect(0, sh - 57, sw, 57));
    EXPECT_EQ(Probe(window).picTileSelector()->geometry(), Probe(window).picEditHolder()->geometry());
    EXPECT_EQ(Probe(window).picSpriteSelector()->geometry(), Probe(window).picEditHolder()->geometry());
    EXPECT_TRUE(Probe(window).picTileSelector()->isHidden());
    EXPECT_TRUE(Probe(window).picLevelPreview()->isHidden());

    // Inside the holder: the bars along the right and bottom, the preview button between.
    const int w = Probe(window).picEditHolder()->width(), h = Probe(window).picEditHolder()->height();
    EXPECT_EQ(Probe(window).picEdit()->geometry(), QRect(0, 0, w - 17, h - 17));
    EXPECT_EQ(Probe(window).scrEditX()->geometry(), QRect(0, h - 17, w - 17, 17));
    EXPECT_EQ(Probe(window).scrEditY()->geometry(), QRect(w - 17, 0, 17, h - 17));
    EXPECT_EQ(Probe(window).cmdLevelPreview()->geometry(), QRect(w - 17, h - 17, 17, 17));

    // Inside the tile strip's 2-pixel border: the bar below, the two buttons at the right.
    const QRect client = Probe(window).picTiles()->contentsRect();
    EXPECT_EQ(client.size(), QSize(sw - 4, 57));
    EXPECT_EQ(Probe(window).cmdSprites()->geometry(), QRect(2 + client.width() - 25, 2, 25, 57));
    EXPECT_EQ(Probe(window).cmdTiles()->geometry(), QRect(2 + client.width() - 50, 2, 25, 57));
    EXPECT_EQ(Probe(window).scrTiles()->geometry(), QRect(2, 2 + 57 - 17, client.width() - 50, 17));

    // The tool strip's controls at their design places.
    EXPECT_EQ(Probe(window).picSelectedTile(0)->geometry(), QRect(6, 6, 36, 36));
    EXPECT_EQ(Probe(window).picSelectedTile(1)->geometry(), QRect(46, 6, 36, 36));
    EXPECT_EQ(Probe(window).picSelectedSprite()->geometry(), QRect(88, 6, 36, 36));
    EXPECT_EQ(Probe(window).lblSelectedSprite()->geometry(), QRect(90, 40, 33, 17));
    EXPECT_EQ(Probe(window).optMode(0)->geometry(), QRect(144, 8, 41, 41));
    EXPECT_EQ(Probe(window).optMode(1)->geometry(), QRect(192, 8, 41, 41));
    EXPECT_EQ(Probe(window).lblPosition()->geometry(), QRect(584, 0, 81, 17));
}

TEST_F(EditWindowTest, ScrollRangesFollowTheLevelAndTheEditAreaSize) {
    struct Case {
        int16_t levelW, levelH;
        int holderW, holderH;
        int maxX, pageX, maxY, pageY;
        bool enabledX, enabledY;
    } cases[] = {
        // 400 x 300 edit area: 25 x 19 cells visible, more than the level has.
        {24, 17, 417, 317, 0, 13, 0, 10, false, false},
        // 383 pixels show 24 columns: 170 - 24 + 1; half of ceil(400 / 16).
        {170, 17, 400, 317, 147, 12, 0, 10, true, false},
        {170, 170, 400, 300, 147, 12, 170 - 18 + 1, 9, true, true},
    };
    for (const Case& c : cases) {
        Open(c.levelW, c.levelH);
        SetHolderSize(c.holderW, c.holderH);
        EXPECT_EQ(Probe(window).scrEditX()->maximum(), c.maxX) << c.levelW;
        EXPECT_EQ(Probe(window).scrEditX()->pageStep(), c.pageX) << c.levelW;
        EXPECT_EQ(Probe(window).scrEditX()->isEnabled(), c.enabledX) << c.levelW;
        EXPECT_EQ(Probe(window).scrEditY()->maximum(), c.maxY) << c.levelH;
        EXPECT_EQ(Probe(window).scrEditY()->pageStep(), c.pageY) << c.levelH;
        EXPECT_EQ(Probe(window).scrEditY()->isEnabled(), c.enabledY) << c.levelH;
        EXPECT_EQ(Probe(window).scrEditX()->minimum(), 0);
    }
}

TEST_F(EditWindowTest, SmallLevelLeavesTheRestOfTheEditAreaOutsideTheLevel) {
    Open(24, 17);
    SetHolderSize(417, 317);
    const QImage shown = Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage filler(16, 16, QImage::Format_RGB32);
    Probe(window).Tiles().Draw(-1, filler, 0, 0);
    EXPECT_EQ(shown.copy(24 * 16, 0, 16, 16), filler);
    EXPECT_EQ(shown.copy(0, 17 * 16, 16, 16), filler);
    EXPECT_NE(shown.copy(23 * 16, 16 * 16, 16, 16), filler);
}

TEST_F(EditWindowTest, ZoomStepsStopAtOnePixelAndAt256PixelCells) {
    Open(100, 80);
    const int widths[] = {8, 4, 2, 1, 1};
    for (int expected : widths) {
        Probe(window).mnuViewZoomOut()->trigger();
        EXPECT_EQ(Probe(window).Tiles().RenderWidth(), expected);
        EXPECT_EQ(Probe(window).Sprites().Zoom(), Probe(window).Tiles().Zoom());
    }
    EXPECT_EQ(Probe(window).Tiles().Zoom(), -4);
    Probe(window).mnuView1xZoom()->trigger();
    EXPECT_EQ(Probe(window).Tiles().Zoom(), 0);
    for (int i = 0; i < 6; ++i) Probe(window).mnuViewZoomIn()->trigger();
    EXPECT_EQ(Probe(window).Tiles().RenderWidth(), 256);
    EXPECT_EQ(Probe(window).Sprites().Zoom(), 4);
    // At 256-pixel cells the edit area is still drawn cell by cell.
    window->SetSelectedTile(0, 3);
    Press(Qt::LeftButton, 300, 10);
    Release(Qt::LeftButton, 300, 10);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(1, 0), 3);
}

// A cell larger than the edit area would give a page step of 0 cells, and page clicks
// on the bars would do nothing: they move at least one cell.
TEST_F(EditWindowTest, PageClicksMoveAtLeastOneCellWhenACellIsLargerThanTheArea) {
    Open(100, 80);
    SetHolderSize(400, 220);
    for (int i = 0; i < 4; ++i) Probe(window).mnuViewZoomIn()->trigger();
    ASSERT_EQ(Probe(window).Tiles().RenderHeight(), 256);  // higher than the area
    for (QScrollBar* bar : {Probe(window).scrEditX(), Probe(window).scrEditY()}) {
        EXPECT_GE(bar->pageStep(), 1);
        bar->setValue(5);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(bar->value(), 6) << bar->orientation();
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(bar->value(), 5) << bar->orientation();
    }
}

TEST_F(EditWindowTest, ZoomKeepsTheTopLeftCellUnlessTheRangeShrinks) {
    Open(170, 170);
    SetHolderSize(400, 300);
    Probe(window).scrEditX()->setValue(Probe(window).scrEditX()->maximum());
    Probe(window).scrEditY()->setValue(Probe(window).scrEditY()->maximum());
    const int x = Probe(window).scrEditX()->value(), y = Probe(window).scrEditY()->value();
    Probe(window).mnuViewZoomIn()->trigger();
    EXPECT_EQ(Probe(window).scrEditX()->value(), x);
    EXPECT_EQ(Probe(window).scrEditY()->value(), y);
    Probe(window).mnuView1xZoom()->trigger();
    Probe(window).mnuViewZoomOut()->trigger();  // 8-pixel cells: 48 columns, 36 rows on view
    EXPECT_EQ(Probe(window).scrEditX()->maximum(), 170 - 48 + 1);
    EXPECT_EQ(Probe(window).scrEditX()->value(), 170 - 48 + 1);
    EXPECT_EQ(Probe(window).scrEditY()->value(), 170 - 36 + 1);
}

TEST_F(EditWindowTest, WindowSnapsBackToItsSmallestSize) {
    Open(40, 30);
    window->resize(200, 400);
    QApplication::processEvents();
    EXPECT_EQ(window->frameGeometry().width(), 363);
    window->resize(500, 100);
    QApplication::processEvents();
    EXPECT_EQ(window->frameGeometry().height(), 323);
    EXPECT_EQ(window->width(), 500);
}

TEST_F(EditWindowTest, TileStripRangeComesFromTheStripWidthWhenTheTilesAreSet) {
    Open(40, 30);
    // SetTiles ran before the first layout, on the strip's design width of 552 pixels
    // (548 inside its border): 16 cells of 36 pixels reach into it.
    const int count = Probe(window).Tiles().Count();
    EXPECT_EQ(Probe(window).scrTiles()->maximum(), count - 16 + 1);
    EXPECT_EQ(Probe(window).scrTiles()->pageStep(), 8);
    EXPECT_TRUE(Probe(window).scrTiles()->isEnabled());
    window->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(Probe(window).scrTiles()->maximum(), count - 16 + 1);  // not recomputed on resize
    window->SetTiles(host.TileSets(0));
    EXPECT_EQ(Probe(window).scrTiles()->maximum(), count - (996 + 35) / 36 + 1);
}

TEST_F(EditWindowTest, ScrollBarsRedrawTheAreaUnlessThePreviewIsHeld) {
    Open(170, 170);
    SetHolderSize(400, 300);
    long paints = Probe(window).picEdit()->PaintCount();
    Probe(window).scrEditX()->setValue(7);
    EXPECT_GT(Probe(window).picEdit()->PaintCount(), paints);
    paints = Probe(window).picEdit()->PaintCount();
    Probe(window).scrEditY()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(Probe(window).picEdit()->PaintCount(), paints);
    // The view now starts at cell (7, 9): the drawn top-left tile is that cell's.
    const QImage shown = Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(16, 16, QImage::Format_RGB32);
    Probe(window).Tiles().Draw(Probe(window).CurrentLevel().Tile(7, 9), expected, 0, 0);
    EXPECT_EQ(Probe(window).scrEditY()->value(), 9);
    EXPECT_EQ(shown.copy(0, 0, 16, 16), expected);

    Probe(window).cmdLevelPreview_MouseDown(Qt::LeftButton, 5, 5);
    ASSERT_TRUE(Probe(window).PreviewActive());
    paints = Probe(window).picEdit()->PaintCount();
    Probe(window).scrEditX()->setValue(20);
    Probe(window).scrEditY()->setValue(20);
    EXPECT_EQ(Probe(window).picEdit()->PaintCount(), paints);
    Probe(window).cmdLevelPreview_MouseUp(Qt::LeftButton, 5, 5);
}

TEST_F(EditWindowTest, ZoomKeysStepWithinTheZoomRangeAndBackToOne) {
    OpenWithMenuBar(170, 170);
    const struct {
        int key;
        int zoom;
    } steps[] = {{Qt::Key_Plus, 1}, {Qt::Key_Equal, 2}, {Qt::Key_0, 0}, {Qt::Key_Minus, -1}, {Qt::Key_Minus, -2},
                 {Qt::Key_Minus, -3}, {Qt::Key_Minus, -4}, {Qt::Key_Minus, -4}, {Qt::Key_0, 0}};
    for (const auto& s : steps) {
        Key(s.key, Qt::ControlModifier);
        EXPECT_EQ(Probe(window).Tiles().Zoom(), s.zoom) << s.key;
        EXPECT_EQ(Probe(window).Sprites().Zoom(), s.zoom);
    }
}

TEST_F(EditWindowTest, CtrlWheelZoomsAboutTheCellUnderThePointer) {
    Open(170, 170);
    SetHolderSize(688, 354);
    Probe(window).scrEditX()->setValue(40);
    Probe(window).scrEditY()->setValue(30);
    auto wheel = [&](QPointF at, int angle) {
        QWheelEvent e(at, Probe(window).picEdit()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Probe(window).picEdit(), &e);
    };
    auto cellAt = [&](QPointF at) {
        const int side = Probe(window).Tiles().RenderWidth();
        return QPoint(int(at.x()) / side + Probe(window).scrEditX()->value(), int(at.y()) / side + Probe(window).scrEditY()->value());
    };
    const QPointF at(330, 170);
    const QPoint cell = cellAt(at);  // (60, 40) at 16 pixels a cell
    ASSERT_EQ(cell, QPoint(60, 40));
    // Down to 8-pixel cells; at 4 pixels the level nearly fits and the bars could not follow.
    for (int angle : {120, 120, -120, -120, -120}) {
        wheel(at, angle);
        EXPECT_EQ(cellAt(at), cell) << "zoom " << Probe(window).Tiles().Zoom();
    }
    EXPECT_EQ(Probe(window).Tiles().Zoom(), -1);
    // A touchpad's small steps add up to one notch before the zoom moves.
    wheel(at, 60);
    EXPECT_EQ(Probe(window).Tiles().Zoom(), -1);
    wheel(at, 60);
    EXPECT_EQ(Probe(window).Tiles().Zoom(), 0);
    EXPECT_EQ(cellAt(at), cell);
}
