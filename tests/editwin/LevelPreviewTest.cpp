// The level preview held open on cmdLevelPreview: its size and place, what it shows,
// how a drag over it scrolls the edit area (one redraw a move), and how it and the
// palettes close when a message box takes their release.
#include <QScreen>

#include "PickerFixture.h"

using pickertest::PickerTest;

TEST_F(PickerTest, PreviewIsTheLevelAtTwoPixelsACellCentredOnTheButtonCornerKeptInsideRightAndBottom) {
    const struct {
        int16_t levelW, levelH;
        int holderW, holderH;
        QPoint topLeft;
    } cases[] = {
        // Button at (671, 337): 671 - 170 and 337 - 170 would reach past 688 x 472.
        {170, 170, 688, 354, {688 - 340, 472 - 340}},
        // A small level stays centred on the corner: 671 - 12, 337 - 8.
        {12, 8, 688, 354, {659, 329}},
        // The smallest window (363 x 323): cut off above the window's top edge.
        {170, 170, 363, 205, {363 - 340, 323 - 340}},
        {60, 100, 500, 354, {500 - 120, 337 - 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelW * 1000 + c.holderW);
        Open(c.levelW, c.levelH);
        SetHolderSize(c.holderW, c.holderH);
        Probe(window).scrEditX()->setValue(3);
        PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
        EXPECT_TRUE(Probe(window).PreviewActive());
        EXPECT_TRUE(Probe(window).picLevelPreview()->isVisible());
        EXPECT_EQ(Probe(window).picLevelPreview()->ClientWidth(), c.levelW * 2);
        EXPECT_EQ(Probe(window).picLevelPreview()->ClientHeight(), c.levelH * 2);
        EXPECT_EQ(Probe(window).picLevelPreview()->pos(), c.topLeft);
        // In front of the edit area.
        const QPoint inside(std::max(c.topLeft.x(), 0) + 5, std::max(c.topLeft.y(), 0) + 5);
        EXPECT_EQ(window->childAt(inside), Probe(window).picLevelPreview());
        // Pressed and released without moving: the view stays where it was.
        ReleaseAt(Qt::LeftButton, Centre(Probe(window).cmdLevelPreview()));
        EXPECT_FALSE(Probe(window).PreviewActive());
        EXPECT_FALSE(Probe(window).picLevelPreview()->isVisible());
        EXPECT_EQ(Probe(window).scrEditX()->value(), std::min(3, Probe(window).scrEditX()->maximum()));
        EXPECT_EQ(Probe(window).scrEditY()->value(), 0);
    }
}

TEST_F(PickerTest, PreviewShowsTheWholeLevel) {
    OpenFlat(40, 30, 13, 20);
    Probe(window).LevelToSetUp().SetTile(0, 0, 3);
    Probe(window).LevelToSetUp().SetTile(5, 3, 7);
    Probe(window).LevelToSetUp().SetTile(39, 29, 200);
    PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
    const QImage shown = Probe(window).picLevelPreview()->Render();
    ASSERT_EQ(shown.size(), QSize(80, 60));
    for (QPoint p : {QPoint(10, 6), QPoint(11, 7)}) EXPECT_EQ(shown.pixel(p), fixtures::TileColour(7));
    EXPECT_EQ(shown.pixel(79, 59), fixtures::TileColour(200));
    EXPECT_EQ(shown.pixel(1, 1), fixtures::TileColour(3));
    ReleaseAt(Qt::LeftButton, Centre(Probe(window).cmdLevelPreview()));
}

TEST_F(PickerTest, DragOverThePreviewCentresThePointedCellWithOneRedrawAMove) {
    // Zoom 0 in a holder 417 pixels wide: ceil(417 / 16) = 27 columns, 13 each side, and
    // ceil(354 / 16) = 23 rows, 11 above. The 170 x 170 level lets the bars go to
    // 170 - 25 + 1 = 146 and 170 - 22 + 1 = 149.
    Open(170, 170);
    SetHolderSize(417, 354);
    ASSERT_EQ(Probe(window).scrEditX()->maximum(), 146);
    ASSERT_EQ(Probe(window).scrEditY()->maximum(), 149);
    PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
    const QPoint inner = Probe(window).picLevelPreview()->pos() + Probe(window).picLevelPreview()->contentsRect().topLeft();
    const struct {
        const char* what;
        QPoint p;  // window pixels
        int x, y;
    } moves[] = {
        {"column 100, row 25", inner + QPoint(200, 51), 87, 14},
        {"column 100 at its right pixel", inner + QPoint(201, 51), 87, 14},
        {"top-left cell", inner + QPoint(1, 0), 0, 0},
        {"far beyond the bottom-right", inner + QPoint(2000, 2000), 146, 149},
        {"left of the preview and above it", inner + QPoint(-60, -40), 0, 0},
        {"column 150, row 160", inner + QPoint(300, 320), 137, 149},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        const long paints = Probe(window).picEdit()->PaintCount();
        MoveTo(m.p);
        EXPECT_EQ(Probe(window).scrEditX()->value(), m.x);
        EXPECT_EQ(Probe(window).scrEditY()->value(), m.y);
        EXPECT_EQ(Probe(window).picEdit()->PaintCount() - paints, 1);
        EXPECT_TRUE(Probe(window).picLevelPreview()->isVisible());
    }
    ReleaseAt(Qt::LeftButton, inner + QPoint(300, 320));
    EXPECT_FALSE(Probe(window).picLevelPreview()->isVisible());
    EXPECT_EQ(Probe(window).scrEditX()->value(), 137);
    EXPECT_EQ(Probe(window).scrEditY()->value(), 149);
    // Once released, moves scroll nothing.
    MoveTo(inner + QPoint(10, 10));
    EXPECT_EQ(Probe(window).scrEditX()->value(), 137);
}

TEST_F(PickerTest, PreviewOfALevelThatFitsKeepsTheViewAtTheOrigin) {
    Open(24, 17);
    SetHolderSize(688, 354);
    ASSERT_FALSE(Probe(window).scrEditX()->isEnabled());
    ASSERT_FALSE(Probe(window).scrEditY()->isEnabled());
    PressOn(Probe(window).cmdLevelPreview(), Qt::RightButton);
    const QPoint inner = Probe(window).picLevelPreview()->pos() + Probe(window).picLevelPreview()->contentsRect().topLeft();
    for (QPoint p : {QPoint(47, 33), QPoint(20, 10), QPoint(500, 500)}) {
        MoveTo(inner + p);
        EXPECT_EQ(Probe(window).scrEditX()->value(), 0);
        EXPECT_EQ(Probe(window).scrEditY()->value(), 0);
    }
    ReleaseAt(Qt::RightButton, inner);
}

TEST_F(PickerTest, PreviewOutlinesThePartOfTheLevelTheEditAreaShows) {
    // Zoom 0, edit area 400 x 337: 25 columns and 22 rows on view, at 2 pixels a cell.
    OpenFlat(170, 170, 13, 20);
    SetHolderSize(417, 354);
    Probe(window).scrEditX()->setValue(30);
    Probe(window).scrEditY()->setValue(10);
    PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
    auto expectOutline = [&](int left, int top, int columns, int rows) {
        const QImage shown = Probe(window).picLevelPreview()->Render();
        const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
        const int x0 = left * 2, y0 = top * 2, x1 = (left + columns) * 2 - 1, y1 = (top + rows) * 2 - 1;
        for (QPoint p : {QPoint(x0, y0 + 5), QPoint(x1, y0 + 5), QPoint(x0 + 5, y0), QPoint(x0 + 5, y1)})
            EXPECT_EQ(shown.pixel(p), white) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(x0 - 1, y0 + 5), black);
        EXPECT_EQ(shown.pixel(x0 + 1, y0 + 5), fixtures::TileColour(Probe(window).CurrentLevel().Tile(int16_t(left), int16_t(top + 2))));
    };
    expectOutline(30, 10, 25, 22);
    // Dragged elsewhere, the outline goes with the view.
    const QPoint inner = Probe(window).picLevelPreview()->pos() + Probe(window).picLevelPreview()->contentsRect().topLeft();
    MoveTo(inner + QPoint(200, 200));
    expectOutline(Probe(window).scrEditX()->value(), Probe(window).scrEditY()->value(), 25, 22);
    EXPECT_EQ(Probe(window).scrEditX()->value(), 100 - 13);
    ReleaseAt(Qt::LeftButton, inner + QPoint(200, 200));
}

TEST_F(PickerTest, PreviewDrawsOnlyTheOldAndNewOutlineAndShowsWhatAWholePaintDraws) {
    // The smallest window: most of the preview lies beyond the edit area, whose redraw at
    // each move would repaint whatever of the preview is over it.
    OpenFlat(170, 170, 13, 20);
    SetHolderSize(363, 205);
    for (int16_t i = 0; i < 170; ++i) Probe(window).LevelToSetUp().SetInfo(i, int16_t(169 - i), int16_t(1 + i % 5));
    PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
    PictureBox* preview = Probe(window).picLevelPreview();
    const QPoint inner = preview->pos() + preview->contentsRect().topLeft();
    QApplication::processEvents();
    (void)preview->grab();

    struct PaintRegions : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } paints;
    preview->installEventFilter(&paints);
    const QPoint moves[] = {{200, 250}, {203, 249}, {40, 300}, {320, 200}, {2000, 2000}, {60, 330}, {170, 271}};
    for (QPoint m : moves) {
        MoveTo(inner + m);
        QApplication::processEvents();
    }
    preview->removeEventFilter(&paints);
    ASSERT_FALSE(paints.regions.empty());
    // Each paint covers the old and the new outline with their insides, never the whole.
    const QRect whole = preview->contentsRect();
    for (const QRegion& r : paints.regions) {
        long area = 0;
        for (const QRect& part : r) area += long(part.width()) * part.height();
        EXPECT_LT(area, long(whole.width()) * whole.height());
    }
    // What the window shows, as its paints left it (a grab of the preview would paint it anew).
    // The part inside the window: the preview of a level this large is cut off above it.
    const QRect client(preview->mapTo(window.get(), preview->contentsRect().topLeft()), preview->contentsRect().size());
    const QRect visible = client.intersected(window->rect());
    ASSERT_GT(visible.height(), 200);
    const QImage onScreen = window->screen()
                                ->grabWindow(window->winId(), visible.x(), visible.y(), visible.width(), visible.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, preview->Render().copy(visible.translated(-client.topLeft())));
    ReleaseAt(Qt::LeftButton, inner + moves[6]);
}

// Steps taken while the preview is held (Delete, undo, redo from the keyboard) repaint the
// cells they changed there, with the objects among them, not the whole preview.
TEST_F(PickerTest, AStepWhileThePreviewIsHeldRepaintsItsCellsThere) {
    OpenFlat(170, 170, 13, 20);
    SetHolderSize(363, 205);
    for (int16_t i = 0; i < 170; ++i) Probe(window).LevelToSetUp().SetInfo(i, int16_t(169 - i), int16_t(1 + i % 5));
    Probe(window).EditCell(30, 20, 7);
    PressOn(Probe(window).cmdLevelPreview(), Qt::LeftButton);
    PictureBox* preview = Probe(window).picLevelPreview();
    QApplication::processEvents();
    (void)preview->grab();

    struct PaintRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } paints;
    preview->installEventFilter(&paints);
    const QRect whole = preview->contentsRect();
    auto step = [&](const char* what, auto act) {
        SCOPED_TRACE(what);
        paints.painted = QRegion();
        act();
        QApplication::processEvents();
        long area = 0;
        for (const QRect& part : paints.painted) area += long(part.width()) * part.height();
        EXPECT_GT(area, 0);
        EXPECT_LT(area, long(whole.width()) * whole.height() / 10);
        // What the window shows of the preview, as its paints left it, is a whole paint.
        const QRect client(preview->mapTo(window.get(), whole.topLeft()), whole.size());
        const QRect visible = client.intersected(window->rect());
        const QImage onScreen = window->screen()
                                    ->grabWindow(window->winId(), visible.x(), visible.y(), visible.width(), visible.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(onScreen, preview->Render().copy(visible.translated(-client.topLeft())));
    };
    // Cells with objects on the diagonal, near the bottom-left where the preview shows.
    window->SetSelectedTile(1, 3);
    Probe(window).SetSelection({10, 150, 12, 10});
    step("delete", [&] { Probe(window).mnuEditDelete()->trigger(); });
    step("undo", [&] { Probe(window).mnuEditUndo()->trigger(); });
    step("undo", [&] { Probe(window).mnuEditUndo()->trigger(); });
    step("redo", [&] { Probe(window).mnuEditRedo()->trigger(); });
    preview->removeEventFilter(&paints);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(30, 20), 7);
    EXPECT_TRUE(preview->isVisible());
    ReleaseAt(Qt::LeftButton, preview->pos());
}

// A message box that appears by itself while a palette or the preview is held (the warning
// that no recovery copy could be written) takes the release: what was held open closes all
// the same and the button shows released.
TEST_F(PickerTest, AMessageThatTakesTheReleaseClosesThePaletteOrPreviewHeldOpen) {
    const struct {
        const char* what;
        PressButton* (EditWindowProbe::*button)() const;
        PictureBox* (EditWindowProbe::*surface)() const;
    } cases[] = {
        {"tile palette", &EditWindowProbe::cmdTiles, &EditWindowProbe::picTileSelector},
        {"sprite palette", &EditWindowProbe::cmdSprites, &EditWindowProbe::picSpriteSelector},
        {"level preview", &EditWindowProbe::cmdLevelPreview, &EditWindowProbe::picLevelPreview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFlat(40, 30, 13, 20);
        PressButton* button = (Probe(window).*c.button)();
        PictureBox* surface = (Probe(window).*c.surface)();
        PressOn(button, Qt::LeftButton);
        ASSERT_TRUE(surface->isVisible());
        modals.Then(guitest::ModalDriver::Press(QMessageBox::Ok));
        QMessageBox::warning(window.get(), QStringLiteral("Notice"), QStringLiteral("A message of its own"));
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_FALSE(surface->isVisible());
        EXPECT_FALSE(button->isDown());
        EXPECT_FALSE(Probe(window).PreviewActive());
        TearDown();
    }
}
