// Mouse editing on the real edit area: the button and Shift sets, painting and picking
// in both modes, clicks beyond the level, drags, and the position label.
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "EditFixture.h"

using edittest::EditWindowTest;

TEST(MouseSets, HandlersSeeTheLeftRightAndMiddleButtonsAndShiftCtrlAndAltOnly) {
    struct Case {
        Qt::MouseButtons buttons, handled;
    } buttons[] = {{Qt::NoButton, Qt::NoButton},
                   {Qt::LeftButton, Qt::LeftButton},
                   {Qt::LeftButton | Qt::MiddleButton | Qt::RightButton, Qt::LeftButton | Qt::MiddleButton | Qt::RightButton},
                   {Qt::BackButton, Qt::NoButton},
                   {Qt::RightButton | Qt::ForwardButton, Qt::RightButton}};
    for (const Case& c : buttons) EXPECT_EQ(HandledButtons(c.buttons), c.handled) << c.buttons.toInt();
    struct Mods {
        Qt::KeyboardModifiers mods, handled;
    } mods[] = {{Qt::NoModifier, Qt::NoModifier},
                {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
                {Qt::ControlModifier | Qt::KeypadModifier, Qt::ControlModifier},
                {Qt::MetaModifier | Qt::KeypadModifier, Qt::NoModifier}};
    for (const Mods& m : mods) EXPECT_EQ(HandledModifiers(m.mods), m.handled) << m.mods.toInt();
}

TEST(PictureBoxMouse, MovesAndReleaseFollowThePressOutsideTheSurface) {
    QWidget top;
    top.resize(300, 200);
    PictureBox* box = new PictureBox(&top);
    box->SetSunkenBorder(true);
    box->setGeometry(10, 10, 100, 80);
    PictureBox* other = new PictureBox(&top);
    other->setGeometry(150, 10, 100, 80);
    struct Event {
        char kind;
        Qt::MouseButtons button;
        Qt::KeyboardModifiers shift;
        double x, y;
    };
    std::vector<Event> seen, otherSeen;
    box->onMouseDown = [&](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { seen.push_back({'D', b, s, x, y}); };
    box->onMouseMove = [&](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { seen.push_back({'M', b, s, x, y}); };
    box->onMouseUp = [&](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { seen.push_back({'U', b, s, x, y}); };
    other->onMouseMove = [&](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { otherSeen.push_back({'M', b, s, x, y}); };
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    // Through the window, as the system delivers them.
    QWindow* w = top.windowHandle();
    QTest::mousePress(w, Qt::RightButton, Qt::ControlModifier | Qt::KeypadModifier, QPoint(22, 32));
    QTest::mouseMove(w, QPoint(200, 50));  // over the other surface, button still down
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(200, 50));

    // A hover move may come before the press: look from the press on.
    while (!seen.empty() && seen.front().kind != 'D') seen.erase(seen.begin());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, 'D');
    EXPECT_EQ(seen[0].button, Qt::RightButton);
    EXPECT_EQ(seen[0].shift, Qt::ControlModifier);
    // Client pixels: the 2-pixel border is not part of them.
    EXPECT_DOUBLE_EQ(seen[0].x, 10);
    EXPECT_DOUBLE_EQ(seen[0].y, 20);
    EXPECT_EQ(seen[1].kind, 'M');
    EXPECT_EQ(seen[1].button, Qt::RightButton);
    EXPECT_DOUBLE_EQ(seen[1].x, 200 - 10 - 2);
    EXPECT_EQ(seen[2].kind, 'U');
    EXPECT_EQ(seen[2].button, Qt::RightButton);
    EXPECT_TRUE(otherSeen.empty());
}

TEST(PictureBoxPaint, OwnerDrawsOnAFreshImageOfTheClientSize) {
    PictureBox box;
    box.SetSunkenBorder(true);
    box.SetBackColor(qRgb(10, 20, 30));
    box.resize(40, 30);
    QSize given;
    QRgb firstPixel = 0;
    box.onPaint = [&](QImage& image) {
        given = image.size();
        firstPixel = image.pixel(0, 0);
        image.setPixel(1, 1, qRgb(255, 0, 0));
    };
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(given, QSize(36, 26));
    EXPECT_EQ(firstPixel, qRgb(10, 20, 30));
    EXPECT_EQ(shown.pixel(3, 3), qRgb(255, 0, 0));  // client (1, 1) inside the border
    EXPECT_EQ(shown.pixel(4, 3), qRgb(10, 20, 30));
}

// Tile mode: which tile each button paints.
TEST_F(EditWindowTest, TileModePaintsTheTileOfTheButton) {
    Open(40, 30);
    window->SetSelectedTile(0, 7);
    window->SetSelectedTile(1, 9);
    struct Case {
        Qt::MouseButton button;
        int16_t expected;
    } cases[] = {{Qt::LeftButton, 7}, {Qt::RightButton, 9}, {Qt::MiddleButton, 7}};
    int x = 3;
    for (const Case& c : cases) {
        Press(c.button, x * 16 + 5, 2 * 16 + 5);
        Release(c.button, x * 16 + 5, 2 * 16 + 5);
        EXPECT_EQ(Probe(window).CurrentLevel().Tile(x, 2), c.expected) << "button " << c.button;
        ++x;
    }
    EXPECT_TRUE(Probe(window).Changed());
    EXPECT_FALSE(Probe(window).Painting());
}

TEST_F(EditWindowTest, LeftDragPaintsEveryCellPassedAndBothButtonsPaintTheLeftTile) {
    Open(40, 30);
    window->SetSelectedTile(0, 21);
    window->SetSelectedTile(1, 33);
    Press(Qt::LeftButton, 2 * 16 + 1, 4 * 16 + 1);
    for (int cx = 3; cx <= 6; ++cx) Move(cx * 16 + 8, 4 * 16 + 8);
    Release(Qt::LeftButton, 6 * 16 + 8, 4 * 16 + 8);
    for (int cx = 2; cx <= 6; ++cx) EXPECT_EQ(Probe(window).CurrentLevel().Tile(cx, 4), 21) << cx;
    EXPECT_NE(Probe(window).CurrentLevel().Tile(7, 4), 21);

    // Right drag; a move with both buttons down uses the left button's tile.
    Press(Qt::RightButton, 2 * 16 + 1, 8 * 16 + 1);
    Move(3 * 16 + 1, 8 * 16 + 1);
    Probe(window).picEdit_MouseMove(Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 4 * 16 + 1, 8 * 16 + 1);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(4, 8), 21);
    Release(Qt::RightButton, 3 * 16 + 1, 8 * 16 + 1);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(2, 8), 33);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 8), 33);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(4, 8), 21);
}

TEST_F(EditWindowTest, SpriteModeWritesTheInfoPlane) {
    Open(40, 30);
    QTest::mouseClick(Probe(window).optMode(1), Qt::LeftButton);
    ASSERT_EQ(Probe(window).Mode(), 1);
    const int16_t blank = Probe(window).CurrentLevel().Tile(5, 5);

    window->SetSelectedSprite(0);
    Press(Qt::LeftButton, 5 * 16, 5 * 16);
    Release(Qt::LeftButton, 5 * 16, 5 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(5, 5), 255);  // sprite 0 is the player's start
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(5, 5), blank);

    window->SetSelectedSprite(4);
    Press(Qt::LeftButton, 6 * 16, 5 * 16);
    Release(Qt::LeftButton, 6 * 16, 5 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(6, 5), 4);

    Press(Qt::RightButton, 5 * 16, 5 * 16);
    Release(Qt::RightButton, 5 * 16, 5 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(5, 5), 0);

    // Middle: nothing written, so no step to undo either.
    const std::size_t steps = Probe(window).History().UndoCount();
    Press(Qt::MiddleButton, 6 * 16, 5 * 16);
    Release(Qt::MiddleButton, 6 * 16, 5 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(6, 5), 4);
    EXPECT_EQ(Probe(window).History().UndoCount(), steps);
}

TEST_F(EditWindowTest, CtrlClickPicksWithoutPaintingOrRedrawing) {
    Open(40, 30);
    Probe(window).LevelToSetUp().SetTile(3, 3, 45);
    Probe(window).LevelToSetUp().SetTile(4, 3, 46);
    Probe(window).LevelToSetUp().SetInfo(5, 3, 255);
    Probe(window).LevelToSetUp().SetInfo(6, 3, 6);
    QApplication::processEvents();
    const long paints = Probe(window).picEdit()->PaintCount();

    Press(Qt::LeftButton, 3 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    Release(Qt::LeftButton, 3 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    Press(Qt::RightButton, 4 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    EXPECT_TRUE(Probe(window).Changed());  // marked at the press, as any gesture is
    Release(Qt::RightButton, 4 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).SelectedTile(0), 45);
    EXPECT_EQ(Probe(window).SelectedTile(1), 46);
    EXPECT_EQ(Probe(window).lblSelectedTile(1)->text(), "46");
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 45);
    EXPECT_FALSE(Probe(window).Changed());  // the pick wrote nothing: the level is as it was made
    EXPECT_EQ(Probe(window).picEdit()->PaintCount(), paints);

    Probe(window).optMode(1)->click();
    window->SetSelectedSprite(3);
    Press(Qt::LeftButton, 6 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).SelectedSprite(), 6);
    Release(Qt::LeftButton, 6 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    Press(Qt::LeftButton, 5 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).SelectedSprite(), 0);  // the player's start picks sprite 0
    Release(Qt::LeftButton, 5 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    window->SetSelectedSprite(3);
    Press(Qt::LeftButton, 7 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);  // an empty cell picks nothing
    Release(Qt::LeftButton, 7 * 16 + 2, 3 * 16 + 2, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).SelectedSprite(), 3);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(7, 3), 0);
}

// Changed is set by the press and, once the release ends the gesture, follows whether
// the level still is what it was.
TEST_F(EditWindowTest, ShiftOrAltClickWritesNothingAndLeavesTheLevelUnchanged) {
    Open(40, 30);
    window->SetSelectedTile(0, 12);
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                    Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        const int16_t before = Probe(window).CurrentLevel().Tile(8, 8);
        Press(Qt::LeftButton, 8 * 16, 8 * 16, m);
        EXPECT_TRUE(Probe(window).Changed());
        Release(Qt::LeftButton, 8 * 16, 8 * 16, m);
        EXPECT_EQ(Probe(window).CurrentLevel().Tile(8, 8), before);
        EXPECT_FALSE(Probe(window).Changed());
    }
}

TEST_F(EditWindowTest, ClickBeyondTheLevelChangesNothingAndItsDragNeverPaints) {
    Open(24, 17);  // 384 x 272 pixels, smaller than the edit area
    ASSERT_GT(Probe(window).picEdit()->width(), 24 * 16 + 20);
    window->SetSelectedTile(0, 30);
    const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
    Press(Qt::LeftButton, 24 * 16 + 5, 3 * 16);
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_FALSE(Probe(window).Painting());
    Move(20 * 16, 3 * 16);  // into the level with the button still down
    Move(19 * 16, 3 * 16);
    Release(Qt::LeftButton, 19 * 16, 3 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
    EXPECT_FALSE(Probe(window).Changed());
    // Released and pressed again inside, it paints.
    Press(Qt::LeftButton, 19 * 16, 3 * 16);
    Release(Qt::LeftButton, 19 * 16, 3 * 16);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(19, 3), 30);
}

TEST_F(EditWindowTest, PositionLabelShowsTheCellUnderThePointer) {
    Open(40, 30);
    EXPECT_EQ(Probe(window).lblPosition()->text(), "0, 0");
    SetHolderSize(417, 317);
    Probe(window).scrEditX()->setValue(10);
    Probe(window).scrEditY()->setValue(5);
    ASSERT_EQ(Probe(window).scrEditX()->value(), 10);
    ASSERT_EQ(Probe(window).scrEditY()->value(), 5);
    window->SetSelectedTile(0, 77);
    Press(Qt::LeftButton, 35, 40);
    Release(Qt::LeftButton, 35, 40);
    EXPECT_EQ(Probe(window).lblPosition()->text(), " 12, 7");
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(12, 7), 77);
    Move(50, 20);
    EXPECT_EQ(Probe(window).lblPosition()->text(), " 13, 6");
    // A position pressed outside the surface can be negative.
    Probe(window).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, -200, 3);
    EXPECT_EQ(Probe(window).lblPosition()->text(), "-2, 5");  // -200 div 16 is -12, plus 10
    // Beyond the level the label is empty.
    Probe(window).scrEditX()->setValue(0);
    Probe(window).picEdit_MouseMove(Qt::NoButton, Qt::NoModifier, 40 * 16 + 3, 3);
    EXPECT_EQ(Probe(window).lblPosition()->text(), "");
}

// A pointer position exactly halfway between two pixels counts as the even one before it
// is turned into a cell: 0.5 is pixel 0, 1.5 and 2.5 are pixel 2, -0.5 is pixel 0. At the
// 1-pixel zoom every pixel is a cell of its own; at 1x a half past pixel 15 is cell 1.
TEST_F(EditWindowTest, HalfwayPointerPositionsRoundToTheEvenPixelAtEveryZoom) {
    Open(40, 30);
    SetHolderSize(417, 317);
    const struct {
        int zoomOuts; // View/Zoom Out from 1x: 4 gives cells of one pixel
        double position;
        int cell;
    } cases[] = {
        {4, 0.5, 0},  {4, 1.5, 2},  {4, 2.5, 2},   {4, -0.5, 0},  {4, 3.5, 4},   {4, 4.5, 4},
        {0, 15.5, 1}, {0, 16.5, 1}, {0, -0.5, 0},  {0, 31.5, 2},  {0, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoomOuts) + " zoom outs, position " + std::to_string(c.position));
        window->mnuView1xZoom_Click();
        for (int i = 0; i < c.zoomOuts; ++i) window->mnuViewZoomOut_Click();
        ASSERT_EQ(Probe(window).Tiles().Zoom(), -c.zoomOuts);
        Probe(window).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, c.position, c.position);
        Probe(window).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, c.position, c.position);
        const QString cell = QStringLiteral(" %1").arg(c.cell);
        EXPECT_EQ(Probe(window).lblPosition()->text(), cell + QLatin1Char(',') + cell);
        Probe(window).picEdit_MouseMove(Qt::NoButton, Qt::NoModifier, c.position, c.position);
        EXPECT_EQ(Probe(window).lblPosition()->text(), cell + QLatin1Char(',') + cell);
    }
}

TEST_F(EditWindowTest, PaintedCellShowsOnTheEditArea) {
    Open(40, 30);
    window->SetSelectedTile(0, 5);
    Press(Qt::LeftButton, 2 * 16 + 3, 1 * 16 + 3);
    Release(Qt::LeftButton, 2 * 16 + 3, 1 * 16 + 3);
    const QImage shown = Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(16, 16, QImage::Format_RGB32);
    Probe(window).Tiles().Draw(5, expected, 0, 0);
    EXPECT_EQ(shown.copy(32, 16, 16, 16), expected);
}

TEST_F(EditWindowTest, CtrlOverTheAreaShowsThePickerPointer) {
    Open(40, 30);
    auto move = [&](Qt::KeyboardModifiers m) {
        QMouseEvent e(QEvent::MouseMove, QPointF(20, 20), Probe(window).picEdit()->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                      Qt::NoButton, m);
        QApplication::sendEvent(Probe(window).picEdit(), &e);
    };
    move(Qt::ControlModifier);
    EXPECT_EQ(Probe(window).picEdit()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Probe(window).picEdit()->cursor().pixmap().size(), QSize(32, 32));
    move(Qt::ControlModifier | Qt::ShiftModifier);  // only Ctrl alone picks
    EXPECT_EQ(Probe(window).picEdit()->cursor().shape(), Qt::ArrowCursor);
    move(Qt::ControlModifier);
    move(Qt::NoModifier);
    EXPECT_EQ(Probe(window).picEdit()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditWindowTest, PositionLabelClickShowsTheVerticalBar) {
    Open(40, 100);
    SetHolderSize(417, 317);
    Probe(window).scrEditY()->setValue(12);
    QString text, title;
    modals.Then(guitest::ModalDriver::Press(QMessageBox::Ok, &text, &title));
    QTest::mouseClick(Probe(window).lblPosition(), Qt::LeftButton);
    EXPECT_EQ(text, " 82, 0, 12");  // 100 - 19 + 1, the minimum, the value
    EXPECT_EQ(title, "Tessarine");
    EXPECT_EQ(modals.Pending(), 0u);
}

TEST_F(EditWindowTest, WheelScrollsTheLevel) {
    Open(170, 170);
    SetHolderSize(400, 300);
    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers m) {
        QWheelEvent e(QPointF(10, 10), Probe(window).picEdit()->mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Probe(window).picEdit(), &e);
    };
    wheel(QPoint(0, -120), Qt::NoModifier);  // one notch down: three rows
    EXPECT_EQ(Probe(window).scrEditY()->value(), 3);
    wheel(QPoint(0, -120), Qt::ShiftModifier);  // with Shift: sideways
    EXPECT_EQ(Probe(window).scrEditX()->value(), 3);
    wheel(QPoint(0, 240), Qt::NoModifier);
    EXPECT_EQ(Probe(window).scrEditY()->value(), 0);
}

// Touchpads and fine wheels send a notch in many small steps: what is below a cell is
// kept for the next event, so eight eighths of a notch scroll as far as one notch.
TEST_F(EditWindowTest, SmallWheelStepsAddUp) {
    Open(170, 170);
    SetHolderSize(400, 300);
    auto wheel = [&](QPoint delta) {
        QWheelEvent e(QPointF(10, 10), Probe(window).picEdit()->mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
        QApplication::sendEvent(Probe(window).picEdit(), &e);
    };
    for (int i = 0; i < 8; ++i) wheel(QPoint(0, -15));
    EXPECT_EQ(Probe(window).scrEditY()->value(), 3);
    for (int i = 0; i < 24; ++i) wheel(QPoint(-5, 0));
    EXPECT_EQ(Probe(window).scrEditX()->value(), 3);
    // Back up by less than a cell, then down again: no cell is lost or gained.
    wheel(QPoint(0, 30));
    EXPECT_EQ(Probe(window).scrEditY()->value(), 3);
    wheel(QPoint(0, -30));
    EXPECT_EQ(Probe(window).scrEditY()->value(), 3);
    wheel(QPoint(0, -40));
    EXPECT_EQ(Probe(window).scrEditY()->value(), 4);
}
