// The main window driven through its real widgets: start-up with and without settings,
// the stop message and second chance, File/New, File/Open, the menus of the active
// edit window, and File/Exit with changed levels.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "GuiTestSupport.h"
#include "PictureBox.h"
#include "Utils.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "frmProperties.h"
#include "frmSetPaths.h"

using guitest::ModalDriver;
using guitest::TempDir;
namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini = dir.File("Tessarine.ini");
        SetSettingsFileOverride(ini);
    }
    void TearDown() override {
        if (main) {
            for (QMdiSubWindow* sub : main->mdiArea->subWindowList())
                if (auto* e = dynamic_cast<frmEdit*>(sub->widget())) e->Changed = false;
            main.reset();
        }
        SetSettingsFileOverride("");
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    }
    void WritePaths(const std::string& k1, const std::string& k2, const std::string& k3) {
        WriteSetting("Paths", "Keen 1", k1);
        WriteSetting("Paths", "Keen 2", k2);
        WriteSetting("Paths", "Keen 3", k3);
    }
    // A started main window on the demo graphics, shown.
    void Start() {
        WritePaths(guitest::DemoFolder(1), guitest::DemoFolder(2), guitest::DemoFolder(3));
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->MDIForm_Load());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    // A copy of the demo graphics of episode e in dir/k<e>.
    std::string CopyDemo(int e) {
        const std::string to = dir.File("k" + std::to_string(e));
        fs::copy(guitest::DemoFolder(e), to, fs::copy_options::recursive);
        return to;
    }
    frmEdit* Edit(int i) { return dynamic_cast<frmEdit*>(main->mdiArea->subWindowList().at(i)->widget()); }
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* a : main->menuBar()->actions()) titles << a->text();
        return titles;
    }
    std::string SaveLevel(const std::string& name, int16_t w = 30, int16_t h = 20) {
        Level level;
        level.Create(w, h, 1, 2);
        const std::string path = dir.File(name);
        EXPECT_TRUE(level.Save(path).ok);
        return path;
    }

    TempDir dir;
    std::string ini;
    ModalDriver modals;
    std::unique_ptr<frmMain> main;
};

TEST_F(MainWindowTest, FirstStartWithoutSettingsAsksForPathsAndCancelEnds) {
    QString boxes[3] = {"x", "x", "x"};
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        for (int i = 0; i < 3; ++i) boxes[i] = d->txtPath[i]->text();
        d->cmdCancel->click();
    }));
    main = std::make_unique<frmMain>();
    EXPECT_FALSE(main->MDIForm_Load());
    EXPECT_FALSE(main->isVisible());
    for (const QString& b : boxes) EXPECT_EQ(b, "");
    EXPECT_FALSE(fs::exists(ini));
}

TEST_F(MainWindowTest, MissingPathIsAskedForAndOkStoresAllThree) {
    WriteSetting("Paths", "Keen 1", guitest::DemoFolder(1));
    WriteSetting("Paths", "Keen 2", guitest::DemoFolder(2));
    QString boxes[3];
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        for (int i = 0; i < 3; ++i) boxes[i] = d->txtPath[i]->text();
        d->txtPath[2]->setText(QString::fromStdString(guitest::DemoFolder(3)));
        d->cmdOK->click();
    }));
    main = std::make_unique<frmMain>();
    EXPECT_TRUE(main->MDIForm_Load());
    EXPECT_EQ(boxes[0].toStdString(), guitest::DemoFolder(1));
    EXPECT_EQ(boxes[1].toStdString(), guitest::DemoFolder(2));
    EXPECT_EQ(boxes[2], "");
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen " + std::to_string(e)), guitest::DemoFolder(e));
        EXPECT_TRUE(main->GraphicsLoaded(e)) << e;
    }
}

TEST_F(MainWindowTest, FolderWithoutTheTilesStopsTheLoadingAndOffersTheDialogAgain) {
    const std::string k1 = CopyDemo(1), k2 = CopyDemo(2), k3 = CopyDemo(3);
    fs::remove(k2 + "/2til0000.bmp");
    WritePaths(k1, k2, k3);
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString offered;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, &title, &icon));
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        offered = d->txtPath[1]->text();
        d->cmdCancel->click();
    }));
    main = std::make_unique<frmMain>();
    EXPECT_TRUE(main->MDIForm_Load());  // Cancel there keeps the program running
    EXPECT_EQ(text, "One or more of the image paths did not contain the required images!\nPlease re-enter the paths.");
    EXPECT_EQ(title, "Tessarine");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(offered.toStdString(), k2);
    // Episode 1's tiles loaded; episode 3's tiles and every sprite set were not tried.
    EXPECT_GT(main->TileSets(0).Count(), 0);
    EXPECT_EQ(main->TileSets(2).Count(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(main->SpriteSets(i).Count(), 0) << i;
    for (int e = 1; e <= 3; ++e) EXPECT_FALSE(main->GraphicsLoaded(e)) << e;

    // File/New for such an episode says so and opens nothing.
    QString said;
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->txtWidth->setText("40");
        d->txtHeight->setText("30");
        d->lstEpisode->setCurrentIndex(1);
        d->OKButton->click();
    }));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    main->mnuFileNew->trigger();
    EXPECT_TRUE(said.contains("Keen 2")) << said.toStdString();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    EXPECT_FALSE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck3"))));
    EXPECT_TRUE(said.contains("Keen 3")) << said.toStdString();

    // The second chance: a good folder and OK load everything.
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        d->txtPath[1]->setText(QString::fromStdString(guitest::DemoFolder(2)));
        d->cmdOK->click();
    }));
    main->mnuFileSetPaths->trigger();
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(main->GraphicsLoaded(e)) << e;
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), guitest::DemoFolder(2));
}

TEST_F(MainWindowTest, FileNewMakesAWindowWithTheChosenEpisodesGraphics) {
    Start();
    EXPECT_EQ(main->windowTitle(), "Tessarine v0.5");
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->txtWidth->setText("50");
        d->txtHeight->setText("40");
        d->lstEpisode->setCurrentIndex(2);
        d->chkMapLevel->setChecked(true);
        d->OKButton->click();
    }));
    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    frmEdit* e = Edit(0);
    EXPECT_EQ(e->CurrentLevel.Width(), 50);
    EXPECT_EQ(e->CurrentLevel.Height(), 40);
    EXPECT_EQ(e->CurrentLevel.Episode(), 3);
    EXPECT_EQ(e->CurrentLevel.Number(), 80);
    EXPECT_EQ(e->ViewTiles.Count(), main->TileSets(2).Count());
    EXPECT_EQ(e->ViewTiles.Tiles().cacheKey(), main->TileSets(2).Tiles().cacheKey());
    EXPECT_EQ(e->ViewSprites.Count(), main->SpriteSets(2).Count());
    EXPECT_EQ(e->windowTitle(), "");
    EXPECT_FALSE(e->Changed);
    EXPECT_EQ(MenuTitles().join(' '), "&File &Edit &View &Level");

    // Cancelled: no window.
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) { d->CancelButton->click(); }));
    main->mnuFileNew_Click();
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, FileOpenTakesTheEpisodeFromTheLastCharacter) {
    Start();
    const std::string path = SaveLevel("Level12.ck2", 44, 33);
    QString folder, title;
    QStringList filters;
    modals.Then([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) filters = d->nameFilters();
        ModalDriver::Choose(QString::fromStdString(path), &folder, &title)(w);
    });
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(title, "Open Levels");
    EXPECT_EQ(folder, frmMain::OpenFolder());
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].contains("LEVEL??.CK?"));
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Edit(0)->CurrentLevel.Width(), 44);
    EXPECT_EQ(Edit(0)->CurrentLevel.Episode(), 2);
    EXPECT_EQ(Edit(0)->ViewTiles.Tiles().cacheKey(), main->TileSets(1).Tiles().cacheKey());
    EXPECT_EQ(Edit(0)->windowTitle().toStdString(), path);

    // The same file again: a second, independent window (opened from the edit window's menu).
    modals.Then(ModalDriver::Choose(QString::fromStdString(path)));
    Edit(0)->mnuFileOpen->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    Edit(1)->Changed = true;
    Edit(0)->mnuFileSave->trigger();
    EXPECT_TRUE(Edit(1)->Changed);
}

TEST_F(MainWindowTest, OpenRefusesANameWithoutAnEpisodeAndAFileThatDoesNotLoad) {
    Start();
    const std::string junk = dir.File("Level09.ck1");
    std::ofstream(junk) << "not a level";
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {SaveLevel("Level01.ck4"), "ends in 1, 2 or 3"},
        {SaveLevel("level"), "ends in 1, 2 or 3"},
        {junk, junk},
        {dir.File("Level10.ck1"), "Level10.ck1"},
    };
    for (const Case& c : cases) {
        QString text;
        modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
        EXPECT_FALSE(main->OpenLevelFile(QString::fromStdString(c.path))) << c.path;
        EXPECT_TRUE(text.contains(QString::fromStdString(c.says))) << text.toStdString();
        EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty()) << c.path;
    }
}

TEST_F(MainWindowTest, MenuBarIsThatOfTheActiveEditWindow) {
    Start();
    EXPECT_EQ(MenuTitles().join(' '), "&File");
    QStringList items;
    for (QAction* a : main->mnuFile->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(items.join(' ').toStdString(), "&New|Ctrl+N &Open|Ctrl+O - Set &Paths| - E&xit|Ctrl+Q");

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    EXPECT_EQ(MenuTitles().join(' '), "&File &Edit &View &Level");
    EXPECT_EQ(main->menuBar()->actions()[0]->menu(), Edit(1)->Menus()[0]);
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList()[0]);
    EXPECT_EQ(main->menuBar()->actions()[0]->menu(), Edit(0)->Menus()[0]);
    // The active window's shortcuts work from the main window: Ctrl+W closes it.
    QTest::keyClick(main.get(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    main->mdiArea->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(MenuTitles().join(' '), "&File");
}

// Undo and redo keys go to the active edit window's Edit menu, and to no other window.
TEST_F(MainWindowTest, UndoAndRedoShortcutsReachOnlyTheActiveEditWindow) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    for (int i : {0, 1}) {  // one click on cell (3, 3) in each window
        Edit(i)->SelectedTiles[0] = 7;
        Edit(i)->picEdit_MouseDown(1, 0, 50, 50);
        Edit(i)->picEdit_MouseUp(1, 0, 50, 50);
    }
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList()[0]);
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) {
        QTest::keyClick(main.get(), k, m);
        QApplication::processEvents();
    };
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit(0)->CurrentLevel.Tile(3, 3), 143);
    EXPECT_EQ(Edit(1)->CurrentLevel.Tile(3, 3), 7);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Edit(0)->CurrentLevel.Tile(3, 3), 7);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Edit(0)->CurrentLevel.Tile(3, 3), 7);
    EXPECT_EQ(Edit(1)->History.UndoCount(), 1u);
}

TEST_F(MainWindowTest, ExitAsksOncePerChangedWindowAndCancelStopsIt) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level03.ck1"))));
    Edit(0)->Changed = true;
    Edit(2)->Changed = true;
    modals.Then(ModalDriver::Press(QMessageBox::No));
    modals.Then(ModalDriver::Press(QMessageBox::Cancel));
    QTest::keyClick(main.get(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(Edit(0)->Changed);

    modals.Then(ModalDriver::Press(QMessageBox::No));
    Edit(0)->mnuFileExit->trigger();  // the edit window's File/Exit is the main window's
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, NewPathsLeaveOpenWindowsWithTheirGraphics) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    const qint64 before = Edit(0)->ViewTiles.Tiles().cacheKey();
    const std::string k1 = CopyDemo(1);
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        d->txtPath[0]->setText(QString::fromStdString(k1));
        d->cmdOK->click();
    }));
    main->mnuFileSetPaths->trigger();
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), k1);
    EXPECT_NE(main->TileSets(0).Tiles().cacheKey(), before);
    EXPECT_EQ(Edit(0)->ViewTiles.Tiles().cacheKey(), before);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    EXPECT_EQ(Edit(1)->ViewTiles.Tiles().cacheKey(), main->TileSets(0).Tiles().cacheKey());
}

TEST_F(MainWindowTest, EditWindowsOpenAtTheirDesignSizeAndSnapBackToTheSmallest) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    QMdiSubWindow* sub = main->mdiArea->subWindowList().at(0);
    EXPECT_EQ(Edit(0)->size(), QSize(688, 472));
    sub->resize(200, 150);  // the sub-window's frame is the edit window's outer size
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(363, 323));
    sub->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(Edit(0)->picEditHolder->width(), Edit(0)->width());
    EXPECT_EQ(Edit(0)->picTools->geometry().bottom(), Edit(0)->height() - 1);
}

// With TESSARINE_TRACE naming a file, every finished command adds a line: the command,
// a tab and the file of the level being edited afterwards (none for a level never saved).
TEST_F(MainWindowTest, TraceHasALinePerFinishedCommandNamingTheLevelEditedAfterIt) {
    const std::string trace = dir.File("trace.txt");
    struct TraceVariable {
        explicit TraceVariable(const std::string& file) { qputenv("TESSARINE_TRACE", QByteArray::fromStdString(file)); }
        ~TraceVariable() { qunsetenv("TESSARINE_TRACE"); }
    } variable(trace);
    Start();
    const QString first = QString::fromStdString(SaveLevel("Level01.ck1"));
    const QString second = QString::fromStdString(SaveLevel("Level02.ck1"));

    modals.Then(ModalDriver::Choose(first));
    main->mnuFileOpen->trigger();
    modals.Then(ModalDriver::Choose(second));
    Edit(0)->mnuFileOpen->trigger();  // the edit window's File/Open is the main window's
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    frmEdit* edit = Edit(1);
    QTest::mousePress(edit->picEdit, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(edit->picEdit, QPoint(60, 40));
    QTest::mouseRelease(edit->picEdit, Qt::LeftButton, {}, QPoint(60, 40));
    edit->mnuEditUndo->trigger();
    edit->mnuFileSave->trigger();
    edit->mnuFileClose->trigger();
    QApplication::processEvents();
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) { d->CancelButton->click(); }));
    Edit(0)->mnuFileNew->trigger();
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->txtWidth->setText(QStringLiteral("30"));
        d->txtHeight->setText(QStringLiteral("20"));
        d->OKButton->click();
    }));
    main->mnuFileNew_Click();  // not a command of the menu: no line of its own
    modals.Then([](QWidget* w) { w->close(); });
    Edit(1)->mnuLevelStatistics->trigger();

    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string a = first.toStdString(), b = second.toStdString();
    const std::vector<std::string> expected = {
        "File/Open\t" + a, "File/Open\t" + b,     "Gesture\t" + b, "Edit/Undo Paint\t" + b,
        "File/Save\t" + b, "File/Close\t" + a,    "File/New\t" + a, "Level/Statistics",
    };
    EXPECT_EQ(lines, expected);

    // Without the variable nothing more is written.
    qunsetenv("TESSARINE_TRACE");
    Edit(0)->mnuFileSave->trigger();
    std::ifstream again(trace);
    std::size_t count = 0;
    for (std::string line; std::getline(again, line);) ++count;
    EXPECT_EQ(count, expected.size());
}
