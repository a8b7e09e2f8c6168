// The main window as a workbench: the Tiles, Sprites and Minimap docks following the
// active edit window, their places kept, the Window and Help menus, and the levels of the
// last session opened again.
#include <QDockWidget>
#include <QSet>
#include <QScrollBar>
#include <QToolButton>

#include "LevelStats.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "MainWindowFixture.h"
#include "StateFile.h"
#include "WorkbenchDocks.h"

namespace {

using guitest::ModalDriver;

class WorkbenchTest : public MainWindowTest {
protected:
    // A click of the button in the middle of an item of a dock's grid.
    static void ClickItem(ItemGrid* grid, int item, Qt::MouseButton button = Qt::LeftButton) {
        grid->ShowItem(item);
        QTest::mouseClick(grid->viewport(), button, {}, grid->ItemRect(item).center());
    }
    frmEdit* Open(const std::string& name, int16_t w = 30, int16_t h = 20) {
        EXPECT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel(name, w, h))));
        return main->Docks().Followed();
    }
    // Restarts the main window, as a new run of the program would.
    void Restart() {
        ASSERT_TRUE(main->close());
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->MDIForm_Load());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
};

TEST_F(WorkbenchTest, TheTilesDockSetsBothButtonsAndMarksTheirTiles) {
    Start();
    frmEdit* first = Open("Level01.ck1");
    ASSERT_NE(first, nullptr);
    ItemGrid* tiles = main->Docks().tiles;
    EXPECT_EQ(tiles->itemCount(), main->TileSets(0).Count());
    Probe(first).optMode(1)->click();  // a pick in the dock goes back to tile mode

    ClickItem(tiles, 37);
    ClickItem(tiles, 52, Qt::RightButton);
    EXPECT_EQ(Probe(first).SelectedTile(0), 37);
    EXPECT_EQ(Probe(first).SelectedTile(1), 52);
    EXPECT_EQ(Probe(first).Mode(), 0);
    EXPECT_EQ(tiles->marks(37), 1);
    EXPECT_EQ(tiles->marks(52), 2);
    EXPECT_EQ(tiles->marks(36), 0);
    EXPECT_EQ(tiles->describe(37), "tile 37: blocking top");  // named from the demo's table
    // The marks as drawn: the left button's colour around the item's cell.
    const QImage shown = tiles->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(tiles->ItemRect(37).topLeft() + QPoint(2, 2)), kLeftMarkColour);
    EXPECT_EQ(shown.pixel(tiles->ItemRect(52).topLeft() + QPoint(2, 2)), kRightMarkColour);
    // A choice made elsewhere (the strip) moves the marks.
    first->SetSelectedTile(0, 40);
    EXPECT_EQ(tiles->marks(40), 1);
    EXPECT_EQ(tiles->marks(37), 0);

    // The dock follows the active window: another window, another episode, its own choices.
    const std::string episode3 = dir.File("Level02.ck3");
    Level level;
    level.Create(20, 15, 3, 2);
    ASSERT_TRUE(level.Save(episode3).ok);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(episode3)));
    frmEdit* second = main->Docks().Followed();
    ASSERT_NE(second, first);
    EXPECT_EQ(tiles->itemCount(), main->TileSets(2).Count());
    ClickItem(tiles, 5);
    EXPECT_EQ(Probe(second).SelectedTile(0), 5);
    EXPECT_EQ(Probe(first).SelectedTile(0), 40);
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(0));
    EXPECT_EQ(main->Docks().Followed(), first);
    EXPECT_EQ(tiles->marks(40), 1);

    // Zoomed: larger cells, the same picks.
    const int before = tiles->ItemRect(1).width();
    QWheelEvent wheel(QPointF(10, 10), tiles->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tiles->viewport(), &wheel);
    EXPECT_GT(tiles->ItemRect(1).width(), before);
    ClickItem(tiles, 70);
    EXPECT_EQ(Probe(first).SelectedTile(0), 70);
}

TEST_F(WorkbenchTest, TheSpritesDockChoosesTheSpriteAndOnAMapListsItsMarks) {
    Start();
    frmEdit* edit = Open("Level01.ck1");
    ItemGrid* sprites = main->Docks().sprites;
    EXPECT_EQ(sprites->itemCount(), main->SpriteSets(0).Count());
    ClickItem(sprites, 0);  // the player, placed as the start
    EXPECT_EQ(Probe(edit).SelectedSprite(), 0);
    EXPECT_EQ(Probe(edit).Mode(), 1);
    EXPECT_EQ(sprites->marks(0), 1);
    EXPECT_EQ(sprites->describe(0).toStdString(), levelstats::ObjectLabel(1, levelstats::kStartValue));
    EXPECT_EQ(sprites->describe(1).toStdString(), levelstats::ObjectLabel(1, 1));
    // Two gestures place the start: the pick in the dock, the click in the level.
    QTest::mouseClick(Probe(edit).picEdit(), Qt::LeftButton, {}, QPoint(5 * 16 + 4, 6 * 16 + 4));
    EXPECT_EQ(Probe(edit).CurrentLevel().Info(5, 6), levelstats::kStartValue);
    ClickItem(sprites, 3);
    EXPECT_EQ(Probe(edit).SelectedSprite(), 3);
    EXPECT_EQ(sprites->marks(3), 1);
    EXPECT_EQ(sprites->marks(0), 0);

    // A map level: the start, the entrances 1-16 each with its block as the palette offers
    // them, then the other values placed on it.
    const std::string mapFile = dir.File("Level80.ck1");
    Level map;
    map.Create(30, 20, 1, levelstats::kMapLevelNumber);
    map.SetInfo(4, 4, 300);
    map.SetInfo(6, 4, -7);
    map.SetInfo(8, 4, 2);
    ASSERT_TRUE(map.Save(mapFile).ok);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(mapFile)));
    frmEdit* onMap = main->Docks().Followed();
    const std::vector<int16_t> offered = levelstats::MapPaletteValues();
    const int count = static_cast<int>(offered.size());
    ASSERT_EQ(sprites->itemCount(), count + 2);
    EXPECT_EQ(main->Docks().SpriteValues().at(0), 0);
    EXPECT_EQ(std::vector<int16_t>(main->Docks().SpriteValues().begin() + 1, main->Docks().SpriteValues().begin() + count),
              std::vector<int16_t>(offered.begin() + 1, offered.end()));
    EXPECT_EQ(sprites->describe(1).toStdString(), "Entrance to level 1");
    EXPECT_EQ(sprites->describe(4).toStdString(), "Block until level 2");
    EXPECT_EQ(sprites->itemText(1), "");  // the box carries its number
    ClickItem(sprites, 4);
    EXPECT_EQ(Probe(onMap).SelectedSprite(), static_cast<int16_t>(0x8002));
    EXPECT_EQ(main->Docks().SpriteValues().at(count), -7);
    EXPECT_EQ(main->Docks().SpriteValues().at(count + 1), 300);
    EXPECT_EQ(sprites->itemText(count + 1), "300");
    EXPECT_EQ(sprites->describe(count + 1).toStdString(), levelstats::ObjectLabel(1, 300, true));
    ClickItem(sprites, count + 1);
    EXPECT_EQ(Probe(onMap).SelectedSprite(), 300);
    // A mark placed on the map by a gesture is listed once the gesture is done.
    Probe(onMap).LevelToSetUp().SetInfo(10, 10, 500);
    Probe(onMap).EditCell(1, 2, 9);
    QApplication::processEvents();
    EXPECT_EQ(main->Docks().SpriteValues().back(), 500);
}

TEST_F(WorkbenchTest, AMinimapClickMovesTheViewAndItsOutlineFollowsAScroll) {
    Start();
    frmEdit* edit = Open("Level01.ck1", 170, 120);
    Minimap* minimap = main->Docks().minimap;
    QApplication::processEvents();
    const QRectF area = minimap->LevelRect();
    ASSERT_FALSE(area.isEmpty());
    // The level keeps its shape.
    EXPECT_NEAR(area.width() / area.height(), 170.0 / 120.0, 0.02);

    // A click on cell (120, 70) brings it to about the middle of the view.
    const auto pointOf = [&](double x, double y) {
        return QPoint(int(area.left() + (x + 0.5) * area.width() / 170), int(area.top() + (y + 0.5) * area.height() / 120));
    };
    QTest::mouseClick(minimap, Qt::LeftButton, {}, pointOf(120, 70));
    // (Within two cells: the minimap has little more than a pixel a cell.)
    QRect view = edit->CellsOnView();
    ASSERT_GT(view.width(), 8);
    ASSERT_GT(view.height(), 8);
    EXPECT_NEAR(view.center().x(), 120, 2);
    EXPECT_NEAR(view.center().y(), 70, 2);
    QRectF outline = minimap->OutlineRect();
    EXPECT_NEAR(outline.left(), area.left() + view.left() * area.width() / 170, 0.01);
    EXPECT_NEAR(outline.width(), view.width() * area.width() / 170, 0.01);

    // A scroll of the edit window moves the outline along, by the cells scrolled.
    const double before = minimap->OutlineRect().left();
    Probe(edit).scrEditX()->setValue(Probe(edit).scrEditX()->value() - 10);
    EXPECT_NEAR(minimap->OutlineRect().left(), before - 10 * area.width() / 170, 0.01);
    // A drag moves the view with it.
    QTest::mousePress(minimap, Qt::LeftButton, {}, pointOf(40, 30));
    QMouseEvent move(QEvent::MouseMove, pointOf(60, 50), minimap->mapToGlobal(pointOf(60, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(minimap, &move);
    QTest::mouseRelease(minimap, Qt::LeftButton, {}, pointOf(60, 50));
    view = edit->CellsOnView();
    EXPECT_NEAR(view.center().x(), 60, 2);
    EXPECT_NEAR(view.center().y(), 50, 2);
}

TEST_F(WorkbenchTest, TheMinimapShowsEachGestureOnceItIsDone) {
    Start();
    frmEdit* edit = Open("Level01.ck1", 40, 30);
    Minimap* minimap = main->Docks().minimap;
    QApplication::processEvents();
    const QRectF area = minimap->LevelRect();
    const QPoint middle(int(area.left() + area.width() * 25.5 / 40), int(area.top() + area.height() * 15.5 / 30));
    const QRgb before = minimap->grab().toImage().pixel(middle);
    // A filled rectangle of tile 5 around cell (25, 15), one gesture.
    Probe(edit).mnuTools(3)->trigger();
    edit->SetSelectedTile(0, 5);
    QTest::mousePress(Probe(edit).picEdit(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20 * 16 + 4, 10 * 16 + 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(30 * 16 + 4, 20 * 16 + 4),
                     Probe(edit).picEdit()->mapToGlobal(QPointF(30 * 16 + 4, 20 * 16 + 4)), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(Probe(edit).picEdit(), &move);
    QTest::mouseRelease(Probe(edit).picEdit(), Qt::LeftButton, Qt::ShiftModifier, QPoint(30 * 16 + 4, 20 * 16 + 4));
    ASSERT_EQ(Probe(edit).CurrentLevel().Tile(25, 15), 5);
    QApplication::processEvents();
    const QRgb after = minimap->grab().toImage().pixel(middle);
    EXPECT_NE(after, before);
    // Undo is a change of the level too.
    Probe(edit).mnuEditUndo()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(minimap->grab().toImage().pixel(middle), before);

    // Only the changed cells are drawn again: after objects placed, one reaching over the
    // next cells, and one taken away, the minimap is what a whole drawing of it gives.
    Probe(edit).mnuTools(0)->trigger();
    Probe(edit).optMode(1)->click();
    const auto click = [&](Qt::MouseButton button, int x, int y) {
        QTest::mouseClick(Probe(edit).picEdit(), button, {}, QPoint(x * 16 + 4, y * 16 + 4));
        QApplication::processEvents();
    };
    for (int16_t sprite : {3, 6, 10}) {
        edit->SetSelectedSprite(sprite);
        click(Qt::LeftButton, 5 + sprite, 4 + sprite / 2);
    }
    click(Qt::RightButton, 11, 7);
    Probe(edit).optMode(0)->click();
    edit->SetSelectedTile(0, 30);
    click(Qt::LeftButton, 14, 9);
    Minimap whole;
    whole.resize(minimap->size());
    whole.Follow(edit);
    EXPECT_EQ(minimap->grab().toImage().convertToFormat(QImage::Format_RGB32),
              whole.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(WorkbenchTest, TheDocksComeBackWhereTheUserLeftThem) {
    Start();
    EXPECT_TRUE(main->Docks().tilesDock->isVisible());
    main->removeDockWidget(main->Docks().minimapDock);
    main->addDockWidget(Qt::LeftDockWidgetArea, main->Docks().minimapDock);
    main->Docks().minimapDock->show();
    main->Docks().spritesDock->toggleViewAction()->trigger();
    EXPECT_FALSE(main->Docks().spritesDock->isVisible());
    Restart();
    EXPECT_EQ(main->dockWidgetArea(main->Docks().minimapDock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(main->dockWidgetArea(main->Docks().tilesDock), Qt::RightDockWidgetArea);
    EXPECT_FALSE(main->Docks().spritesDock->isVisible());
    EXPECT_TRUE(main->Docks().tilesDock->isVisible());
}

TEST_F(WorkbenchTest, TheLevelsOpenAtTheLastExitOpenAgainUnlessTurnedOff) {
    Start();
    const std::string first = SaveLevel("Level01.ck1"), second = SaveLevel("Level02.ck1"), gone = SaveLevel("Level03.ck1");
    for (const std::string& f : {first, second, gone}) ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(f)));
    modals.Then(NewLevelAnswer("30", "20"));
    main->mnuFileNew_Click();  // a level never saved is not reopened
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(0));  // the one in front comes last
    Restart();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    std::filesystem::remove(gone);
    main->ReopenLevels();
    QStringList open;
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList(QMdiArea::CreationOrder))
        open << dynamic_cast<frmEdit*>(sub->widget())->FileName();
    EXPECT_EQ(open, (QStringList{QString::fromStdString(second), QString::fromStdString(first)}));
    EXPECT_EQ(main->Docks().Followed()->FileName(), QString::fromStdString(first));

    // Turned off in the Window menu: kept in the state file, nothing opens.
    EXPECT_TRUE(main->mnuWindowReopen->isChecked());
    main->mnuWindowReopen->trigger();
    EXPECT_FALSE(StateFile().ReopenLevels());
    Restart();
    EXPECT_FALSE(main->mnuWindowReopen->isChecked());
    main->ReopenLevels();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

TEST_F(WorkbenchTest, TheWindowMenuArrangesSwitchesAndListsTheWindows) {
    Start();
    frmEdit* a = Open("Level01.ck1");
    frmEdit* b = Open("Level02.ck1");
    frmEdit* c = Open("Level03.ck1");
    ASSERT_EQ(main->Docks().Followed(), c);
    main->mnuWindowNext->trigger();
    EXPECT_EQ(main->Docks().Followed(), a);
    main->mnuWindowPrevious->trigger();
    EXPECT_EQ(main->Docks().Followed(), c);
    EXPECT_EQ(main->mnuWindowNext->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));

    Probe(b).EditCell(2, 2, 9);
    emit main->mnuWindow->aboutToShow();
    QStringList listed;
    QAction* itemOfB = nullptr;
    for (QAction* action : main->mnuWindow->actions())
        if (action->text().startsWith('&') && action->text().at(1).isDigit()) {
            listed << action->text();
            if (action->text().contains("Level02")) itemOfB = action;
        }
    EXPECT_EQ(listed, (QStringList{"&1 Level01.ck1", "&2 Level02.ck1*", "&3 Level03.ck1"}));
    ASSERT_NE(itemOfB, nullptr);
    itemOfB->trigger();
    EXPECT_EQ(main->Docks().Followed(), b);

    // Tile lays the windows side by side from the area's corner (each no smaller than an
    // edit window may be), cascade one over another.
    main->mnuWindowTile->trigger();
    QRegion covered;
    QSet<QPoint> corners;
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList()) {
        covered += sub->geometry();
        corners.insert(sub->pos());
    }
    EXPECT_EQ(corners.size(), 3);
    EXPECT_EQ(covered.boundingRect().topLeft(), QPoint(0, 0));
    EXPECT_GE(covered.boundingRect().width(), main->mdiArea->viewport()->width());
    EXPECT_GE(covered.boundingRect().height(), main->mdiArea->viewport()->height());
    main->mnuWindowCascade->trigger();
    const QList<QMdiSubWindow*> subs = main->mdiArea->subWindowList(QMdiArea::StackingOrder);
    EXPECT_NE(subs.at(0)->pos(), subs.at(1)->pos());
}

TEST_F(WorkbenchTest, KeysAndMouseListsTheShortcutsTheItemsHaveNow) {
    Start();
    // Without an edit window the list still holds its menus' keys.
    QString text = main->KeysAndMouseText();
    for (const char* line : {"Edit/Undo", "Ctrl+Z", "Tools/Tile Mode", "Level/Statistics...", "Ctrl+I",
                             "View/Show Sprites", "Ctrl+2", "Window/Next", "Ctrl+Tab", "Help/Keys and Mouse", "Mouse"})
        EXPECT_TRUE(text.contains(line)) << line;
    frmEdit* edit = Open("Level01.ck1");
    Probe(edit).mnuViewGrid()->setShortcut(QKeySequence(Qt::Key_F9));
    text = main->KeysAndMouseText();
    EXPECT_TRUE(QRegularExpression("View/Grid +F9\n").match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("Ctrl+G"));

    QString about;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &about));
    main->mnuHelpAbout->trigger();
    EXPECT_TRUE(about.contains(KEEN_VERSION)) << about.toStdString();
    EXPECT_TRUE(about.contains(QString("Qt ") + qVersion()));
    EXPECT_TRUE(about.contains(QString::fromStdString(guitest::DemoFolder(3))));
}

}  // namespace
