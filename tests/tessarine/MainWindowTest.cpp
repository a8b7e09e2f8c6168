// The main window driven through its real widgets: start-up with and without settings,
// the stop message and second chance, File/New, File/Open, the menus of the active
// edit window, and File/Exit with changed levels.
#include <QFileInfo>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include <QTreeWidget>

#include "FileNames.h"
#include "FileStamp.h"
#include "InputFile.h"
#include "LevelFiles.h"
#include "MainWindowFixture.h"
#include "PictureBox.h"
#include "RecentFilesMenu.h"
#include "RecoveryStore.h"
#include "frmProperties.h"
#include "frmRecover.h"
#include "StateFile.h"
#include "frmSetPaths.h"
#include "frmStatistics.h"

using guitest::ModalDriver;
namespace fs = std::filesystem;

// Answers are queued with modals.Then before the call that opens the window, because the dialog is
// answered while MDIForm_Load is still running. TearDown fails the test if a queued answer was
// left unused or a window came up without one, so the number of queued answers is itself a check.
TEST_F(MainWindowTest, FirstStartWithoutSettingsAsksForPathsAndCancelEnds) {
    // The boxes start as "x" so that an empty text afterwards proves that the handler ran and read
    // the dialog. Had they started empty, a dialog that never opened would pass too.
    QString boxes[3] = {"x", "x", "x"};
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        for (int i = 0; i < 3; ++i) boxes[i] = d->txtPath[i]->text();
        d->cmdCancel->click();
    }));
    main = std::make_unique<frmMain>();
    // Cancel in this first dialog makes MDIForm_Load return false. After a failed load of known
    // paths the same button leaves it true, as
    // FolderWithoutTheTilesStopsTheLoadingAndOffersTheDialogAgain expects.
    EXPECT_FALSE(main->MDIForm_Load());
    EXPECT_FALSE(main->isVisible());
    for (const QString& b : boxes) EXPECT_EQ(b, "");
    // The fixture only names the settings file and does not create it, so a file found here would
    // mean that the cancelled start had stored something.
    EXPECT_FALSE(fs::exists(ini));
}

// Covers a partial answer: two of the three boxes are filled, the start succeeds, and just the
// episodes with a folder have graphics. The second start then reads back what the first one
// stored.
TEST_F(MainWindowTest, PathsAreAskedForOnlyWhenNoneIsKnownAndOkStoresAllThree) {
    // Keys present but empty: nothing is known yet.
    WritePaths("", "", "");
    QString boxes[3] = {"x", "x", "x"};
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        for (int i = 0; i < 3; ++i) boxes[i] = d->txtPath[i]->text();
        // Box i belongs to "Keen i+1": box 0 is Keen 1 and box 2 is Keen 3. Box 1 is left
        // untouched, so its key must be stored empty and episode 2 must stay without graphics.
        d->txtPath[0]->setText(QString::fromStdString(guitest::DemoFolder(1)));
        d->txtPath[2]->setText(QString::fromStdString(guitest::DemoFolder(3)));
        d->cmdOK->click();
    }));
    main = std::make_unique<frmMain>();
    EXPECT_TRUE(main->MDIForm_Load());
    for (const QString& b : boxes) EXPECT_EQ(b, "");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), guitest::DemoFolder(1));
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), "");
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 3"), guitest::DemoFolder(3));
    EXPECT_TRUE(main->GraphicsLoaded(1));
    EXPECT_FALSE(main->GraphicsLoaded(2));
    EXPECT_TRUE(main->GraphicsLoaded(3));

    // With one of them known, the next start asks nothing.
    main = std::make_unique<frmMain>();
    // No answer is queued for this start. If the paths dialog opened, the driver would record it
    // as unexpected and TearDown would fail.
    EXPECT_TRUE(main->MDIForm_Load());
    // Paths counts from 0, so index 1 is Keen 2, the folder left empty above. GraphicsLoaded
    // counts episodes from 1.
    EXPECT_EQ(main->Paths[1], "");
    EXPECT_TRUE(main->GraphicsLoaded(3));
}

// The window shows without reading any episode's pictures: each episode's are read when
// a level of it is first needed, by File/Open, File/New, Level/Properties or a recovery.
TEST_F(MainWindowTest, AnEpisodesGraphicsWaitForItsFirstLevel) {
    Start();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(main->TileSets(i).Count(), 0) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(main->SpriteSets(i).Count(), 0) << i;

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck2"))));
    EXPECT_GT(main->TileSets(1).Count(), 0);
    EXPECT_GT(main->SpriteSets(1).Count(), 0);
    EXPECT_EQ(Probe(Edit(0)).Tiles().Tiles().cacheKey(), main->TileSets(1).Tiles().cacheKey());
    EXPECT_EQ(main->TileSets(0).Count(), 0);
    EXPECT_EQ(main->TileSets(2).Count(), 0);
    // A second level of the episode takes the pictures already read.
    const qint64 two = main->TileSets(1).Tiles().cacheKey();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck2"))));
    EXPECT_EQ(main->TileSets(1).Tiles().cacheKey(), two);

    modals.Then(NewLevelAnswer("40", "30", 2));
    main->mnuFileNew_Click();
    EXPECT_GT(main->TileSets(2).Count(), 0);
    EXPECT_EQ(main->TileSets(0).Count(), 0);

    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->lstEpisode->setCurrentIndex(0);
        d->OKButton->click();
    }));
    Probe(Edit(0)).mnuLevelProperties()->trigger();
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Episode(), 1);
    EXPECT_GT(main->TileSets(0).Count(), 0);
    EXPECT_EQ(Probe(Edit(0)).Tiles().Tiles().cacheKey(), main->TileSets(0).Tiles().cacheKey());
}

// A folder that lacks a picture is told when its episode is first needed, with the stock
// text and the file, and Set Paths is offered again; the other episodes are not touched.
TEST_F(MainWindowTest, AFolderWithoutTheTilesIsToldAtItsEpisodesFirstLevelAndOffersTheDialogAgain) {
    const std::string k1 = CopyDemo(1), k2 = CopyDemo(2), k3 = CopyDemo(3);
    fs::remove(k2 + "/2til0000.bmp");
    WritePaths(k1, k2, k3);
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->MDIForm_Load());  // nothing said yet: the modal driver would record it
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The menus take their place just after the first show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->menuBar()->actions().isEmpty(); }));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    EXPECT_TRUE(modals.Unexpected().empty());

    QString text, title, said;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString offered;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, &title, &icon));
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        offered = d->txtPath[1]->text();
        d->cmdCancel->click();
    }));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    EXPECT_FALSE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck2"))));
    // The stock text, then what was wrong with which file.
    EXPECT_TRUE(text.startsWith(
        "One or more of the image paths did not contain the required images!\nPlease re-enter the paths.\n\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("2til0000.bmp")) << text.toStdString();
    EXPECT_EQ(title, "Tessarine");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(offered.toStdString(), k2);
    EXPECT_EQ(said, EpisodeMissingText(2));  // Cancel there: the level is refused as for no folder
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->TileSets(1).Count(), 0);
    EXPECT_EQ(main->TileSets(2).Count(), 0);

    // Told once: File/New for the episode now refuses it as one without graphics.
    modals.Then(NewLevelAnswer("40", "30", 1));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    main->mnuFileNew->trigger();
    EXPECT_EQ(said, EpisodeMissingText(2));
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_FALSE(main->GraphicsLoaded(2));

    // The other episodes load as ever.
    EXPECT_TRUE(main->GraphicsLoaded(3));
    EXPECT_TRUE(main->GraphicsLoaded(1));
}

// The second chance: a good folder given in the offered Set Paths serves the level that
// was waiting for it.
TEST_F(MainWindowTest, APathGivenAfterTheStopMessageOpensTheWaitingLevel) {
    const std::string k2 = CopyDemo(2);
    fs::remove(k2 + "/2til0000.bmp");
    WritePaths(guitest::DemoFolder(1), k2, guitest::DemoFolder(3));
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->MDIForm_Load());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The menus take their place just after the first show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->menuBar()->actions().isEmpty(); }));
    QString text;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        d->txtPath[1]->setText(QString::fromStdString(guitest::DemoFolder(2)));
        d->cmdOK->click();
    }));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck2"))));
    EXPECT_TRUE(text.contains("2til0000.bmp")) << text.toStdString();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_GT(Probe(Edit(0)).Tiles().Count(), 0);
    EXPECT_EQ(Probe(Edit(0)).Tiles().Tiles().cacheKey(), main->TileSets(1).Tiles().cacheKey());
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), guitest::DemoFolder(2));
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(main->GraphicsLoaded(e)) << e;
}

// Set Paths' OK still looks at every filled box at once: a folder with no pictures at all
// is refused there, before any level asks for it, and the dialog stays.
TEST_F(MainWindowTest, SetPathsRefusesAFolderWithoutPicturesAtOnce) {
    Start();
    fs::create_directories(dir.File("empty"));
    QString said;
    bool stayed = false;
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        d->txtPath[2]->setText(QString::fromStdString(dir.File("empty")));
        d->cmdOK->click();
        stayed = d->isVisible();
        d->cmdCancel->click();
    }));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    main->mnuFileSetPaths->trigger();
    EXPECT_TRUE(said.startsWith("All paths must be valid!\n\nThe Keen 3 path " + QString::fromStdString(dir.File("empty")) +
                                " holds neither"))
        << said.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 3"), guitest::DemoFolder(3));
    EXPECT_TRUE(main->GraphicsLoaded(3));
}

// The DOSBox program is set in Set Paths and kept in the state file, where Level/Play in
// DOSBox reads it; an emptied box goes back to "dosbox", a cancel changes nothing.
TEST_F(MainWindowTest, SetPathsShowsAndKeepsTheDosboxProgram) {
    Start();
    StateFile().SetDosboxProgram(QStringLiteral("/opt/dosbox-x"));
    const struct {
        QString typed;
        bool cancel;
        QString shown, kept;
    } cases[] = {
        {"/usr/local/bin/dosbox-staging", false, "/opt/dosbox-x", "/usr/local/bin/dosbox-staging"},
        {"/elsewhere", true, "/usr/local/bin/dosbox-staging", "/usr/local/bin/dosbox-staging"},
        {"  ", false, "/usr/local/bin/dosbox-staging", "dosbox"},
        {"dosbox-x", false, "dosbox", "dosbox-x"},
    };
    for (const auto& c : cases) {
        QString shown;
        modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
            shown = d->txtDosbox->text();
            d->txtDosbox->setText(c.typed);
            (c.cancel ? d->cmdCancel : d->cmdOK)->click();
        }));
        main->mnuFileSetPaths->trigger();
        EXPECT_EQ(shown, c.shown) << c.typed.toStdString();
        EXPECT_EQ(StateFile().DosboxProgram(), c.kept) << c.typed.toStdString();
        EXPECT_EQ(main->DosboxProgram(), c.kept);
    }
    StateFile().SetDosboxProgram(QString());
}

TEST_F(MainWindowTest, FileNewMakesAWindowWithTheChosenEpisodesGraphics) {
    Start();
    EXPECT_EQ(main->windowTitle(), "Tessarine v0.5");
    modals.Then(NewLevelAnswer("50", "40", 2, true));
    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    frmEdit* e = Edit(0);
    EXPECT_EQ(Probe(e).CurrentLevel().Width(), 50);
    EXPECT_EQ(Probe(e).CurrentLevel().Height(), 40);
    EXPECT_EQ(Probe(e).CurrentLevel().Episode(), 3);
    EXPECT_EQ(Probe(e).CurrentLevel().Number(), 80);
    EXPECT_EQ(Probe(e).Tiles().Count(), main->TileSets(2).Count());
    EXPECT_EQ(Probe(e).Tiles().Tiles().cacheKey(), main->TileSets(2).Tiles().cacheKey());
    EXPECT_EQ(Probe(e).Sprites().Count(), main->SpriteSets(2).Count());
    EXPECT_TRUE(e->windowTitle().startsWith("Untitled ")) << e->windowTitle().toStdString();
    EXPECT_FALSE(Probe(e).Changed());
    EXPECT_EQ(MenuTitles().join(' '), "&File &Edit &View &Tools &Level &Window &Help");

    // Cancelled: no window.
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) { d->CancelButton->click(); }));
    main->mnuFileNew_Click();
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, FileOpenTakesTheEpisodeFromTheLastCharacter) {
    Start();
    const std::string path = SaveLevel("Level12.ck2", 44, 33);
    const QString start = LevelDialogFolder(QString());
    QString folder, title;
    QStringList filters;
    modals.Then([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) filters = d->nameFilters();
        ModalDriver::Choose(QString::fromStdString(path), &folder, &title)(w);
    });
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(title, "Open Levels");
    EXPECT_EQ(folder.toStdString(), start.toStdString());
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].contains("LEVEL??.CK?"));
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Width(), 44);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Episode(), 2);
    EXPECT_EQ(Probe(Edit(0)).Tiles().Tiles().cacheKey(), main->TileSets(1).Tiles().cacheKey());
    EXPECT_EQ(Edit(0)->windowTitle(), "Level12.ck2[*]");

}

// Two windows on one file would each save over the other's work: opening a file that is
// open already, under any spelling of its path, brings its window to the front.
TEST_F(MainWindowTest, OpeningAnOpenFileAgainBringsItsWindowForward) {
    Start();
    const std::string path = SaveLevel("Level12.ck2");
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(path)));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level13.ck2"))));
    fs::create_symlink(path, dir.File("link.ck2"));
    fs::create_directory(dir.File("sub"));
    const std::string spellings[] = {path, dir.File("sub/../Level12.ck2"), dir.File("link.ck2")};
    for (const std::string& spelling : spellings) {
        main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(1));
        ASSERT_EQ(main->mdiArea->currentSubWindow()->widget(), Edit(1));
        if (spelling == path) {  // through the File/Open dialog of the other window
            modals.Then(ModalDriver::Choose(QString::fromStdString(spelling)));
            Probe(Edit(1)).mnuFileOpen()->trigger();
        } else {
            EXPECT_TRUE(main->OpenLevelFile(QString::fromStdString(spelling))) << spelling;
        }
        EXPECT_EQ(main->mdiArea->subWindowList().size(), 2) << spelling;
        EXPECT_EQ(main->mdiArea->currentSubWindow()->widget(), Edit(0)) << spelling;
    }
    // A minimised window comes back too.
    main->mdiArea->subWindowList().at(0)->showMinimized();
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(1));
    EXPECT_TRUE(main->OpenLevelFile(QString::fromStdString(path)));
    EXPECT_FALSE(main->mdiArea->subWindowList().at(0)->isMinimized());
    EXPECT_EQ(main->mdiArea->currentSubWindow()->widget(), Edit(0));
}

// A file name is bytes: one that is not UTF-8 opens, saves to the same file, and is
// still found among the open windows.
TEST_F(MainWindowTest, AFileWhoseNameIsNotUtf8OpensAndSavesUnderThatName) {
    Start();
    const std::string folder = dir.File("caf\xe9");  // Latin-1, not UTF-8
    fs::create_directory(folder);
    const std::string bytes = folder + "/Lev\xff" "el05.ck2";
    Level level;
    level.Create(30, 20, 2, 5);
    ASSERT_TRUE(level.Save(bytes).ok);
    ASSERT_TRUE(main->OpenLevelFile(FileNameFromBytes(bytes)));
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    frmEdit* e = Edit(0);
    EXPECT_EQ(FileNameBytes(Probe(e).FileName()), bytes);
    EXPECT_EQ(Probe(e).CurrentLevel().Episode(), 2);
    EXPECT_EQ(Probe(e).CurrentLevel().Number(), 0);  // "Lev\xffel05": no digits at the number's place
    EXPECT_EQ(e->windowTitle(), FileNameForDisplay(QFileInfo(FileNameFromBytes(bytes)).fileName()) + "[*]");
    EXPECT_TRUE(e->windowTitle().contains(QChar::ReplacementCharacter));

    e->SetSelectedTile(0, 9);
    Probe(e).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 50);
    Probe(e).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 50, 50);
    ASSERT_TRUE(e->mnuFileSave_Click());
    Level saved;
    ASSERT_TRUE(saved.Load(bytes).ok);
    EXPECT_EQ(saved.Tile(3, 3), 9);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no stray file beside it

    EXPECT_TRUE(main->OpenLevelFile(FileNameFromBytes(bytes)));
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);

    // Open Recent and a drop from a file manager open it under the same name too.
    const auto closeAll = [&] {
        main->mdiArea->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_TRUE(main->mdiArea->subWindowList().isEmpty());
    };
    closeAll();
    QAction* recent = nullptr;
    main->mnuFile->popup(QPoint(0, 0));  // the list is filled as the menu opens
    for (QAction* a : main->mnuFileRecent->actions())
        if (a->data().toString() == FileNameFromBytes(bytes)) recent = a;
    main->mnuFile->hide();
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().contains(QChar::ReplacementCharacter)) << recent->text().toStdString();
    recent->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(FileNameBytes(Probe(Edit(0)).FileName()), bytes);

    // Drops take only the game's level names: one in the same folder.
    closeAll();
    const std::string dropped = folder + "/Level07.ck2";
    ASSERT_TRUE(level.Save(dropped).ok);
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(dropped).toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->mdiArea->viewport(), &enter);
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->mdiArea->viewport(), &drop);
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(FileNameBytes(Probe(Edit(0)).FileName()), dropped);
}

// Each row must be refused with a message of its own and leave no window behind. The name is
// judged first in the cases where the file itself is good.
TEST_F(MainWindowTest, OpenRefusesANameWithoutAnEpisodeAndAFileThatDoesNotLoad) {
    Start();
    const std::string junk = dir.File("Level09.ck1");
    std::ofstream(junk) << "not a level";
    // The first two rows are proper level files whose names end in 4 and in l, so the name alone
    // is at fault. The third has a good name and bad content, and the fourth names a file that was
    // never made. The second field is text the message has to contain.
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
    EXPECT_EQ(MenuTitles().join(' '), "&File &Window &Help");
    QStringList items;
    for (QAction* a : main->mnuFile->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(items.join(' ').toStdString(),
              "&New|Ctrl+N &Open|Ctrl+O Open &Recent| - &Import| - Set &Paths| - E&xit|Ctrl+Q");

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    EXPECT_EQ(MenuTitles().join(' '), "&File &Edit &View &Tools &Level &Window &Help");
    EXPECT_EQ(main->menuBar()->actions()[0]->menu(), Edit(1)->Menus()[0]);
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList()[0]);
    EXPECT_EQ(main->menuBar()->actions()[0]->menu(), Edit(0)->Menus()[0]);
    // The active window's shortcuts work from the main window: Ctrl+W closes it.
    QTest::keyClick(main.get(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    main->mdiArea->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(MenuTitles().join(' '), "&File &Window &Help");
}

// Undo and redo keys go to the active edit window's Edit menu, and to no other window.
TEST_F(MainWindowTest, UndoAndRedoShortcutsReachOnlyTheActiveEditWindow) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    for (int i : {0, 1}) {  // one click on cell (3, 3) in each window
        Edit(i)->SetSelectedTile(0, 7);
        Probe(Edit(i)).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 50);
        Probe(Edit(i)).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 50, 50);
    }
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList()[0]);
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) {
        QTest::keyClick(main.get(), k, m);
        QApplication::processEvents();
    };
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Tile(3, 3), 143);
    EXPECT_EQ(Probe(Edit(1)).CurrentLevel().Tile(3, 3), 7);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Tile(3, 3), 7);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Tile(3, 3), 7);
    EXPECT_EQ(Probe(Edit(1)).History().UndoCount(), 1u);
}

// With several changed levels, each closing question names its level and has its window
// in front, so that the answer goes to the level the user sees.
TEST_F(MainWindowTest, ExitQuestionsNameTheirFileAndBringItsWindowForward) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    modals.Then(NewLevelAnswer("40", "30"));
    main->mnuFileNew->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 3);
    for (int i = 0; i < 3; ++i) Probe(Edit(i)).EditCell(1, 1, 7);
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(2));
    struct Asked {
        QString text;
        QWidget* front;
    };
    std::vector<Asked> asked;
    for (int i = 0; i < 3; ++i)
        modals.Then([&](QWidget* box) {
            asked.push_back({qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString(),
                             main->mdiArea->currentSubWindow()->widget()});
            ModalDriver::Press(QMessageBox::No)(box);
        });
    frmEdit* windows[3] = {Edit(0), Edit(1), Edit(2)};
    main->mnuFileExit->trigger();
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 3u);
    const char* names[3] = {"Level01\\.ck1", "Level02\\.ck1", "Untitled \\d+"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(QRegularExpression(QString("^") + names[i] + "\n\n").match(asked[i].text).hasMatch())
            << asked[i].text.toStdString();
        EXPECT_TRUE(asked[i].text.contains("This file has changed since it was last saved.")) << i;
        EXPECT_EQ(asked[i].front, windows[i]) << i;
    }
    EXPECT_FALSE(main->isVisible());
}

// File/Exit in the middle of a mouse gesture waits for its release, then asks about the
// level with the whole gesture in it.
TEST_F(MainWindowTest, ExitDuringAGestureWaitsForTheRelease) {
    Start();
    const std::string path = SaveLevel("Level01.ck1");
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(path)));
    frmEdit* e = Edit(0);
    e->SetSelectedTile(0, 9);
    Probe(e).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 50);
    modals.Then(ModalDriver::Press(QMessageBox::Yes));
    QTest::keyClick(main.get(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(modals.Pending(), 1u);
    Probe(e).picEdit_MouseMove(Qt::LeftButton, Qt::NoModifier, 66, 50);
    Probe(e).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 66, 50);
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    Level saved;
    ASSERT_TRUE(saved.Load(path).ok);
    EXPECT_EQ(saved.Tile(3, 3), 9);
    EXPECT_EQ(saved.Tile(4, 3), 9);
}

// File/New's dialog, File/Open's dialog or the File menu opened from the keyboard in the
// middle of a drag take its release: the gesture ends there, and Ctrl+S afterwards saves
// the level with the stroke in it.
TEST_F(MainWindowTest, AMenuOrDialogOpenedFromTheKeyboardDuringADragEndsIt) {
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"File/New", Qt::Key_N, Qt::ControlModifier},
        {"File/Open", Qt::Key_O, Qt::ControlModifier},
        {"the File menu", Qt::Key_F, Qt::AltModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const std::string path = SaveLevel("Level01.ck1");
        ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(path)));
        frmEdit* e = Edit(0);
        e->SetSelectedTile(0, 9);
        const auto at = [&](int x, int y) { return Probe(e).picEdit()->mapTo(main.get(), QPoint(x, y)); };
        QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, at(50, 50));
        QTest::mouseMove(main->windowHandle(), at(66, 50));
        ASSERT_TRUE(Probe(e).Painting());
        if (c.key == Qt::Key_N)
            modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) { d->CancelButton->click(); }));
        else if (c.key == Qt::Key_O)
            modals.Then(ModalDriver::Choose(QString()));
        QTest::keyClick(main.get(), c.key, c.modifiers);
        if (c.key == Qt::Key_F) {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && modals.Pending() == 0; }, 10000));
        EXPECT_FALSE(Probe(e).Painting());
        // A closed dialog may leave no window active here; the window system gives the
        // activation back in the real program.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
        Level saved;
        ASSERT_TRUE(saved.Load(path).ok);
        EXPECT_EQ(saved.Tile(3, 3), 9);
        EXPECT_EQ(saved.Tile(4, 3), 9);
        EXPECT_FALSE(Probe(e).Changed());
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, ExitAsksOncePerChangedWindowAndCancelStopsIt) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level03.ck1"))));
    Probe(Edit(0)).EditCell(1, 1, 7);
    Probe(Edit(2)).EditCell(1, 1, 7);
    modals.Then(ModalDriver::Press(QMessageBox::No));
    modals.Then(ModalDriver::Press(QMessageBox::Cancel));
    QTest::keyClick(main.get(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(Probe(Edit(0)).Changed());

    modals.Then(ModalDriver::Press(QMessageBox::No));
    Probe(Edit(0)).mnuFileExit()->trigger();  // the edit window's File/Exit is the main window's
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, NewPathsLeaveOpenWindowsWithTheirGraphics) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    const qint64 before = Probe(Edit(0)).Tiles().Tiles().cacheKey();
    const std::string k1 = CopyDemo(1);
    modals.Then(ModalDriver::On<frmSetPaths>([&](frmSetPaths* d) {
        d->txtPath[0]->setText(QString::fromStdString(k1));
        d->cmdOK->click();
    }));
    main->mnuFileSetPaths->trigger();
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 1"), k1);
    EXPECT_NE(main->TileSets(0).Tiles().cacheKey(), before);
    EXPECT_EQ(Probe(Edit(0)).Tiles().Tiles().cacheKey(), before);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    EXPECT_EQ(Probe(Edit(1)).Tiles().Tiles().cacheKey(), main->TileSets(0).Tiles().cacheKey());
}

// The first edit window fills the area; later ones open at the size the user last gave
// one (not one Window/Tile gave), also after the next start.
TEST_F(MainWindowTest, EditWindowsOpenFillingTheAreaThenAtTheUsersSizeAndSnapBackToTheSmallest) {
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    QMdiSubWindow* sub = main->mdiArea->subWindowList().at(0);
    EXPECT_EQ(sub->size(), main->mdiArea->viewport()->size());
    sub->resize(200, 150);  // the sub-window's frame is the edit window's outer size
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(363, 323));
    sub->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(Probe(Edit(0)).picEditHolder()->width(), Edit(0)->width());
    EXPECT_EQ(Probe(Edit(0)).picTools()->geometry().bottom(), Edit(0)->height() - 1);

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    EXPECT_EQ(main->mdiArea->subWindowList().at(1)->size(), QSize(600, 500));
    main->mnuWindowTile->trigger();
    EXPECT_NE(main->mdiArea->subWindowList().at(1)->size(), QSize(600, 500));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level03.ck1"))));
    EXPECT_EQ(main->mdiArea->subWindowList().at(2)->size(), QSize(600, 500));

    ASSERT_TRUE(main->close());
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->MDIForm_Load());
    main->show();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level04.ck1"))));
    EXPECT_EQ(main->mdiArea->subWindowList().at(0)->size(), QSize(600, 500));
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
    Probe(Edit(0)).mnuFileOpen()->trigger();  // the edit window's File/Open is the main window's
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    frmEdit* edit = Edit(1);
    QTest::mousePress(Probe(edit).picEdit(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(Probe(edit).picEdit(), QPoint(60, 40));
    QTest::mouseRelease(Probe(edit).picEdit(), Qt::LeftButton, {}, QPoint(60, 40));
    Probe(edit).mnuEditUndo()->trigger();
    Probe(edit).mnuFileSave()->trigger();
    Probe(edit).mnuFileClose()->trigger();
    QApplication::processEvents();
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) { d->CancelButton->click(); }));
    Probe(Edit(0)).mnuFileNew()->trigger();
    modals.Then(NewLevelAnswer("30", "20"));
    main->mnuFileNew_Click();  // not a command of the menu: no line of its own
    Probe(Edit(1)).mnuLevelStatistics()->trigger();  // a window beside the level, closed at once
    ASSERT_NE(Probe(Edit(1)).Statistics(), nullptr);
    Probe(Edit(1)).Statistics()->close();
    // A Save pressed while a button is held is done, and traced, at the release.
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(0));
    frmEdit* held = Edit(0);
    held->SetSelectedTile(0, 9);
    QTest::mousePress(Probe(held).picEdit(), Qt::LeftButton, {}, QPoint(40, 40));
    Probe(held).mnuFileSave()->trigger();
    QTest::mouseRelease(Probe(held).picEdit(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(Probe(held).Changed());

    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string a = first.toStdString(), b = second.toStdString();
    const std::vector<std::string> expected = {
        "File/Open\t" + a, "File/Open\t" + b,     "Gesture\t" + b, "Edit/Undo Paint\t" + b,
        "File/Save\t" + b, "File/Close\t" + a,    "File/New\t" + a, "Level/Statistics",
        "Gesture\t" + a,   "File/Save\t" + a,
    };
    EXPECT_EQ(lines, expected);

    // Without the variable nothing more is written.
    qunsetenv("TESSARINE_TRACE");
    Probe(Edit(0)).mnuFileSave()->trigger();
    std::ifstream again(trace);
    std::size_t count = 0;
    for (std::string line; std::getline(again, line);) ++count;
    EXPECT_EQ(count, expected.size());
}

// ---- Recovery of unsaved levels -----------------------------------------------------

// Each test has a state folder of its own: the copies one test leaves are no other's.
class RecoverLevelsTest : public MainWindowTest {
protected:
    // The variable must be set before Start makes the main window, since it decides where the
    // copies are kept. The old value is saved first and put back in TearDown.
    void SetUp() override {
        MainWindowTest::SetUp();
        saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.QFile("state")));
    }
    void TearDown() override {
        // The base class goes first, because it destroys the main window. The window must still
        // see this test's state folder while it cleans up, and the old value comes back only
        // afterwards.
        MainWindowTest::TearDown();
        qputenv("XDG_STATE_HOME", saved);
    }
    std::string Folder() const { return dir.File("state/tessarine"); }
    // A copy as a run that was killed leaves it: no lock of a running session guards it.
    std::string LeaveCopy(const std::string& session, const std::string& fileName, int16_t episode, int16_t number,
                          int64_t time, int16_t tileAt44, const fileio::FileStamp& stamp = {}) {
        // The level is a plain 30 by 20 one except for the tile at (4, 4). That tile marks the
        // copy, so a test can tell which copy a window or a saved file came from.
        Level level;
        level.Create(30, 20, episode, number);
        level.SetTile(4, 4, tileAt44);
        recovery::RecoveryCopy copy{fileName, episode, number, time, stamp, level.Image()};
        const recovery::EncodedCopy encoded = recovery::EncodeCopy(copy);
        EXPECT_TRUE(encoded.ok) << encoded.message;
        // The folder is made here because a copy is usually left before the main window has run,
        // and an output stream does not create missing folders.
        fs::create_directories(Folder());
        const std::string path = Folder() + "/" + session + "-1.recovery";
        // The stream is a temporary that closes at the end of this statement. The whole copy is
        // therefore on disk when the path is returned, which the test that cuts a copy short
        // relies on.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()), static_cast<std::streamsize>(encoded.bytes.size()));
        return path;
    }
    // With an error code, a missing folder gives an empty list and no exception. Only the last
    // extension counts, so "12-bbbb-1.recovery.damaged" is left out.
    std::vector<std::string> Copies() const {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(Folder(), error))
            if (e.path().extension() == ".recovery") found.push_back(e.path().string());
        return found;
    }
    // Reads the dialog's rows (level, episode, time), unticks the rows of `unticked` and
    // presses Recover or Later.
    static ModalDriver::Handler Answer(QStringList* rows, std::vector<int> unticked, bool recover, QString* title = nullptr) {
        // The pointers are copied into the handler and used when the dialog opens, so the caller's
        // variables must live until then. The rows are read before the click, because the click
        // closes the dialog.
        return ModalDriver::On<frmRecover>([=](frmRecover* d) {
            if (title) *title = d->windowTitle();
            for (int i = 0; i < d->lstLevels->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = d->lstLevels->topLevelItem(i);
                *rows << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
            }
            // The numbers in unticked are rows as displayed, newest first, and not the order in
            // which the copies were left.
            for (int i : unticked) d->lstLevels->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            (recover ? d->cmdRecover : d->cmdLater)->click();
        });
    }
    // Expected times go through the same function the dialog uses, so the comparison does not
    // depend on the time zone of the machine.
    static QString Shown(int64_t time) { return frmRecover::TimeText(QDateTime::fromSecsSinceEpoch(time)); }

    QByteArray saved;
};

// A recovered level whose file name is not UTF-8 comes back under that very name, keeps
// it in its new copy, and saves over its file without asking: the file as it was at the
// recovery is the one the user chose to recover over.
TEST_F(RecoverLevelsTest, ARecoveredLevelKeepsANameThatIsNotUtf8AndSavesOverItsFile) {
    const std::string name = dir.File("Lev\xff" "el06.ck1");
    {
        Level level;
        level.Create(30, 20, 1, 6);
        ASSERT_TRUE(level.Save(name).ok);
    }
    LeaveCopy("11-aaaa", name, 1, 6, 1700000000, 42);
    Start();
    QStringList rows;
    modals.Then(Answer(&rows, {}, true));
    main->OfferRecovery();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(FileNameForDisplay(FileNameFromBytes(name)) + " | ")) << rows[0].toStdString();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    frmEdit* e = Edit(0);
    EXPECT_EQ(FileNameBytes(Probe(e).FileName()), name);
    EXPECT_EQ(e->windowTitle(), FileNameForDisplay(QFileInfo(FileNameFromBytes(name)).fileName()) + "[*]");
    EXPECT_TRUE(e->isWindowModified());
    const std::vector<std::string> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileio::ReadWholeFile(copies[0], bytes, recovery::kMaxCopyBytes).ok);
    EXPECT_EQ(recovery::DecodeCopy(bytes).copy.fileName, name);

    EXPECT_TRUE(e->mnuFileSave_Click());
    Level onDisk;
    ASSERT_TRUE(onDisk.Load(name).ok);
    EXPECT_EQ(onDisk.Tile(4, 4), 42);
}

TEST_F(RecoverLevelsTest, TheDialogListsEachCopyAndOpensTheTickedOnesAsChangedWindows) {
    const std::string name = dir.File("Level03.ck1");
    const std::string older = LeaveCopy("11-aaaa", name, 1, 3, 1700000000, 99);
    const std::string newer = LeaveCopy("12-bbbb", "", 2, 1, 1700000600, 55);
    Start();
    QStringList rows;
    QString title;
    modals.Then(Answer(&rows, {0}, true, &title));
    main->OfferRecovery();

    EXPECT_EQ("Recover Levels", title);
    EXPECT_EQ((QStringList{"Untitled | 2 | " + Shown(1700000600),
                           QString::fromStdString(name) + " | 1 | " + Shown(1700000000)}),
              rows)
        << "newest first";
    ASSERT_EQ(1, main->mdiArea->subWindowList().size());
    frmEdit* e = Edit(0);
    EXPECT_EQ(QString::fromStdString(name), Probe(e).FileName());
    EXPECT_EQ("Level03.ck1[*]", e->windowTitle());
    EXPECT_TRUE(e->isWindowModified());
    EXPECT_TRUE(Probe(e).Changed());
    EXPECT_EQ(99, Probe(e).CurrentLevel().Tile(4, 4));
    EXPECT_EQ(1, Probe(e).CurrentLevel().Episode());
    EXPECT_EQ(3, Probe(e).CurrentLevel().Number());
    EXPECT_GT(main->TileSets(0).Count(), 0) << "the recovered level's episode is read for it";
    EXPECT_EQ(Probe(e).Tiles().Tiles().cacheKey(), main->TileSets(0).Tiles().cacheKey());

    EXPECT_FALSE(fs::exists(newer)) << "the unticked copy is deleted";
    EXPECT_FALSE(fs::exists(older)) << "the recovered one now has a copy of this run's";
    const std::vector<std::string> copies = Copies();
    ASSERT_EQ(1u, copies.size());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileio::ReadWholeFile(copies[0], bytes, recovery::kMaxCopyBytes).ok);
    EXPECT_EQ(name, recovery::DecodeCopy(bytes).copy.fileName);

    // Saving it leaves nothing to recover.
    Probe(e).mnuFileSave()->trigger();
    EXPECT_TRUE(Copies().empty());
    Level onDisk;
    ASSERT_TRUE(onDisk.Load(name).ok);
    EXPECT_EQ(99, onDisk.Tile(4, 4));
}

TEST_F(RecoverLevelsTest, SavingOverAFileChangedSinceTheCrashAsksFirst) {
    // The copy keeps the stamp its file had in the run that crashed.
    const struct {
        const char* what;
        bool changedSince;
    } cases[] = {{"the file as that run left it", false}, {"the file written by someone else since", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = SaveLevel("Level06.ck1");
        LeaveCopy("11-aaaa", file, 1, 6, 1700000000, 77, fileio::StampOf(file));
        if (c.changedSince) {
            std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
        }
        Start();
        QStringList rows;
        modals.Then(Answer(&rows, {}, true));
        main->OfferRecovery();
        ASSERT_EQ(1, main->mdiArea->subWindowList().size());
        QString asked;
        if (c.changedSince) modals.Then(ModalDriver::Press(QMessageBox::No, &asked));
        Probe(Edit(0)).mnuFileSave()->trigger();
        Level onDisk;
        ASSERT_TRUE(onDisk.Load(file).ok);
        EXPECT_EQ(c.changedSince ? 143 : 77, onDisk.Tile(4, 4));
        EXPECT_EQ(c.changedSince, asked.contains("changed by another program")) << asked.toStdString();
        EXPECT_EQ(c.changedSince, Probe(Edit(0)).Changed());
        main.reset();
        fs::remove_all(Folder());
    }
}

TEST_F(RecoverLevelsTest, LaterKeepsEveryCopyForTheNextStart) {
    const std::string copy = LeaveCopy("11-aaaa", dir.File("Level04.ck2"), 2, 4, 1700000000, 12);
    Start();
    QStringList rows;
    modals.Then(Answer(&rows, {}, false));
    main->OfferRecovery();
    EXPECT_EQ(1, rows.size());
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(fs::exists(copy));

    main.reset();
    Start();
    QStringList again;
    modals.Then(Answer(&again, {}, true));
    main->OfferRecovery();
    EXPECT_EQ(rows, again);
    ASSERT_EQ(1, main->mdiArea->subWindowList().size());
    EXPECT_EQ(12, Probe(Edit(0)).CurrentLevel().Tile(4, 4));
}

TEST_F(RecoverLevelsTest, ADamagedCopyIsNamedSetAsideAndNeverOpened) {
    LeaveCopy("11-aaaa", dir.File("Level01.ck1"), 1, 1, 1700000000, 21);
    const std::string damaged = LeaveCopy("12-bbbb", dir.File("Level02.ck1"), 1, 2, 1700000100, 22);
    fs::resize_file(damaged, fs::file_size(damaged) - 5);
    Start();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList rows;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    modals.Then(Answer(&rows, {}, true));
    main->OfferRecovery();

    EXPECT_EQ(QMessageBox::Warning, icon);
    EXPECT_TRUE(text.contains(QString::fromStdString(damaged + ".damaged"))) << text.toStdString();
    EXPECT_TRUE(fs::exists(damaged + ".damaged"));
    EXPECT_FALSE(fs::exists(damaged));
    ASSERT_EQ(1, rows.size()) << "only the good copy is offered";
    ASSERT_EQ(1, main->mdiArea->subWindowList().size());
    EXPECT_EQ(21, Probe(Edit(0)).CurrentLevel().Tile(4, 4));
    modals.Then(ModalDriver::Press(QMessageBox::No));  // closed unsaved: its copy goes too
    main->mdiArea->closeAllSubWindows();

    main.reset();
    Start();
    main->OfferRecovery();  // nothing left to offer: no dialog at all
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

TEST_F(RecoverLevelsTest, TheCopiesOfATessarineStillRunningAreNotOffered) {
    // This store plays another running program, and it lives to the end of the test. It has to
    // outlast the call to OfferRecovery, as its copies are guarded only while its session is
    // running.
    recovery::Store running(Folder());
    Level level;
    level.Create(30, 20, 1, 1);
    ASSERT_TRUE(running.Write(running.NewSlot(), {"busy.ck1", 1, 1, 0, {}, level.Image()}).ok);
    Start();
    main->OfferRecovery();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    // The copy must be untouched, not merely left out of the list, because it belongs to the other
    // session.
    EXPECT_EQ(1u, Copies().size());
}

TEST_F(RecoverLevelsTest, WritingTheCopiesAtOnceTakesEveryChangedWindow) {
    // What SIGTERM and SIGHUP do before the program ends.
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck1"))));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level03.ck1"))));
    for (int i : {0, 2}) Probe(Edit(i)).EditCell(5, 5, static_cast<int16_t>(40 + i));
    main->WriteRecoveryCopies();
    std::set<std::pair<std::string, int>> found;
    for (const std::string& path : Copies()) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fileio::ReadWholeFile(path, bytes, recovery::kMaxCopyBytes).ok);
        const recovery::DecodedCopy d = recovery::DecodeCopy(bytes);
        ASSERT_TRUE(d.ok) << d.message;
        found.insert({d.copy.fileName, d.copy.image.tiles[5 * 30 + 5]});
    }
    EXPECT_EQ((std::set<std::pair<std::string, int>>{{dir.File("Level01.ck1"), 40}, {dir.File("Level03.ck1"), 42}}),
              found);
}

TEST_F(RecoverLevelsTest, CopiesThatCannotBeWrittenAtTheEndAreNamedOnStderrWithoutAQuestion) {
    // The state folder's place is taken by a file. What SIGTERM does must not wait for
    // anyone to answer a message box: the program ends right after it.
    std::ofstream(dir.File("state")) << "not a folder";
    Start();
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    modals.Then(NewLevelAnswer("30", "20"));
    main->mnuFileNew->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    for (int i : {0, 1}) Probe(Edit(i)).EditCell(1, 1, 7);
    testing::internal::CaptureStderr();
    main->WriteRecoveryCopies();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    for (const std::string& level : {dir.File("Level01.ck1"), std::string("an untitled level")})
        EXPECT_NE(said.find("tessarine: no recovery copy of " + level + " could be written in " + Folder()),
                  std::string::npos)
            << said;
}

// Someone who owns episode 1 only, as the game: its game folder, the others left empty.
TEST_F(MainWindowTest, OneGameFolderIsEnoughAndDrawsAsItsBitmapsDo) {
    const std::string game1 = std::string(KEEN_DEMO_DIR) + "/game1";
    WritePaths(game1, "", "");
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->MDIForm_Load());  // no dialog: the modal driver would record one
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The menus take their place just after the first show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->menuBar()->actions().isEmpty(); }));
    EXPECT_TRUE(main->GraphicsLoaded(1));
    EXPECT_FALSE(main->GraphicsLoaded(2));
    EXPECT_FALSE(main->GraphicsLoaded(3));

    const QString level = QString::fromStdString(std::string(KEEN_DEMO_DIR) + "/levels/Level01.ck1");
    ASSERT_TRUE(main->OpenLevelFile(level));
    const QImage fromGame = Probe(Edit(0)).picEdit()->Render();

    // File/New and File/Open refuse the episodes without graphics with their message.
    QString said;
    modals.Then(NewLevelAnswer("40", "30", 1));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    main->mnuFileNew_Click();
    EXPECT_EQ(said, EpisodeMissingText(2));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    EXPECT_FALSE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck3"))));
    EXPECT_EQ(said, EpisodeMissingText(3));
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    // Nor can a level be moved to such an episode.
    modals.Then(ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->lstEpisode->setCurrentIndex(2);
        d->OKButton->click();
    }));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    Probe(Edit(0)).mnuLevelProperties()->trigger();
    EXPECT_EQ(said, EpisodeMissingText(3));
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Episode(), 1);

    // The same level with the bitmap folder of the same pictures looks the same.
    modals.Then(ModalDriver::On<frmSetPaths>([](frmSetPaths* d) {
        d->txtPath[0]->setText(QString::fromStdString(guitest::DemoFolder(1)));
        d->cmdOK->click();
    }));
    main->mnuFileSetPaths->trigger();
    // A copy, since the file itself would only bring its window forward.
    const std::string copy = dir.File("Level01.ck1");
    fs::copy_file(level.toStdString(), copy);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(copy)));
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    const QImage fromBitmaps = Probe(Edit(1)).picEdit()->Render();
    ASSERT_FALSE(fromGame.isNull());
    EXPECT_EQ(fromGame.size(), fromBitmaps.size());
    EXPECT_TRUE(fromGame == fromBitmaps) << fixtures::FirstDifference(fromGame, fromBitmaps);
    EXPECT_EQ(ReadProfileString(ini, "Paths", "Keen 2"), "");
}

// Small run-length bitmaps that declare huge pictures: each alone is allowed, but an
// episode's pictures together are held to one bound, and the file that passes it is named.
TEST_F(MainWindowTest, AnEpisodesPicturesTogetherStopAtTheBoundNamingTheFile) {
    const std::string k1 = CopyDemo(1);
    ASSERT_TRUE(fixtures::SaveRle8Bmp(k1 + "/1til0000.bmp", 4096, 2056));
    ASSERT_TRUE(fixtures::SaveRle8Bmp(k1 + "/1spr0032.bmp", 4096, 2056));
    WritePaths(k1, guitest::DemoFolder(2), guitest::DemoFolder(3));
    QString text;
    main = std::make_unique<frmMain>();
    EXPECT_TRUE(main->MDIForm_Load());
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    modals.Then(ModalDriver::On<frmSetPaths>([](frmSetPaths* d) { d->cmdCancel->click(); }));
    EXPECT_FALSE(main->GraphicsLoaded(1));
    EXPECT_TRUE(text.contains(QString::fromStdString(k1 + "/1spr0032.bmp"))) << text.toStdString();
    EXPECT_TRUE(main->SpriteSets(0).Sprites(-1).isNull());
}

// A settings file that cannot be written is reported; the paths still serve this run.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReported) {
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    const std::string big = dir.File("big/Tessarine.ini");
    fs::create_directories(dir.File("big"));
    // The file is one byte longer than 1 MiB: (1 << 20) + 1 = 1,048,577. It exists and could be
    // opened, so its size is the reason for the refusal.
    std::ofstream(big) << std::string((1 << 20) + 1, ';');
    struct Case {
        std::string settings;
        const char* reason;
    } cases[] = {
        {dir.File("plain/Tessarine.ini"), ""},
        {big, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The override is replaced in each round, before the main window is made. The fixture's
        // TearDown clears it, whichever round came last.
        SetSettingsFileOverride(c.settings);
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        modals.Then(ModalDriver::On<frmSetPaths>([](frmSetPaths* d) {
            d->txtPath[0]->setText(QString::fromStdString(guitest::DemoFolder(1)));
            d->cmdOK->click();
        }));
        modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
        main = std::make_unique<frmMain>();
        EXPECT_TRUE(main->MDIForm_Load());
        EXPECT_TRUE(text.startsWith("The paths could not be saved in the settings file\n" +
                                    QString::fromStdString(c.settings) + "\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_EQ(icon, QMessageBox::Warning);
        // The graphics load although nothing could be stored, so the paths typed in are used
        // directly and not read back from the file.
        EXPECT_TRUE(main->GraphicsLoaded(1));
        main.reset();
    }
    // The refused file keeps its size, so the failed attempt to store the paths has neither
    // emptied nor extended it.
    EXPECT_EQ(fs::file_size(big), (1u << 20) + 1);
}
