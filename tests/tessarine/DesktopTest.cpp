// What the main window remembers and takes as a desktop program, through its real
// widgets: File/Open Recent, the folders the file dialogs start in, the window's place and
// the levels' zoom across a restart, dropped files, and a damaged state file.
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <fstream>

#include "LevelFiles.h"
#include "MainWindowFixture.h"
#include "RecentFilesMenu.h"
#include "StateFile.h"
#include "frmProperties.h"

using guitest::ModalDriver;
namespace fs = std::filesystem;

namespace {

// The items of a File menu's Open Recent list, as the menu shows them once opened.
QStringList RecentItems(QMenu* file, RecentFilesMenu* recent) {
    file->popup(QPoint(0, 0));
    QStringList items;
    for (QAction* a : recent->actions())
        if (!a->isSeparator() && a != recent->mnuFileRecentClear) items << a->text();
    file->hide();
    return items;
}

QAction* RecentItem(RecentFilesMenu* recent, const std::string& file) {
    for (QAction* a : recent->actions())
        if (a->data().toString().toStdString() == file) return a;
    return nullptr;
}

}  // namespace

class DesktopTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::remove(StateFile::DefaultPath().toStdString());
    }
    void TearDown() override {
        SetProgramFolderOverride("");
        MainWindowTest::TearDown();
    }
    // A level file at dir/<name>, its folders made.
    std::string LevelAt(const std::string& name) {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        return SaveLevel(name);
    }
    QStringList MainRecent() { return RecentItems(main->mnuFile, main->mnuFileRecent); }
    QStringList EditRecent(int i) { return RecentItems(Edit(i)->Menus()[0], Probe(Edit(i)).mnuFileRecent()); }
    QStringList Numbered(const std::vector<std::string>& names) {
        QStringList items;
        for (std::size_t i = 0; i < names.size(); ++i)
            items << QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(dir.File(names[i])));
        return items;
    }
};

TEST_F(DesktopTest, OpenRecentListsTheLastEightLevelsNewestFirst) {
    Start();
    EXPECT_FALSE(main->mnuFileRecent->menuAction()->isEnabled());  // nothing yet
    for (int i = 1; i <= 10; ++i) {
        const std::string name = QStringLiteral("Level%1.ck1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(LevelAt(name))));
    }
    EXPECT_EQ(MainRecent(), Numbered({"Level10.ck1", "Level09.ck1", "Level08.ck1", "Level07.ck1", "Level06.ck1",
                                      "Level05.ck1", "Level04.ck1", "Level03.ck1"}));

    // Opened again: to the top, once. Saved under a new name: that name goes to the top.
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(dir.File("Level05.ck1"))));
    modals.Then(ModalDriver::Choose(dir.QFile("Level11.ck1")));
    ASSERT_TRUE(Edit(0)->mnuFileSaveAs_Click());
    const QStringList expected = Numbered({"Level11.ck1", "Level05.ck1", "Level10.ck1", "Level09.ck1", "Level08.ck1",
                                           "Level07.ck1", "Level06.ck1", "Level04.ck1"});
    EXPECT_EQ(MainRecent(), expected);
    EXPECT_EQ(EditRecent(3), expected);  // every edit window's File menu shows the same list

    // Kept across a restart.
    for (QMdiSubWindow* sub : main->mdiArea->subWindowList()) sub->close();
    main.reset();
    Start();
    EXPECT_EQ(MainRecent(), expected);

    // Chosen in an edit window's menu: it opens like File/Open.
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(dir.File("Level04.ck1"))));
    EditRecent(0);
    QAction* nine = RecentItem(Probe(Edit(0)).mnuFileRecent(), dir.File("Level09.ck1"));
    ASSERT_NE(nine, nullptr);
    nine->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    EXPECT_EQ(Probe(Edit(1)).FileName().toStdString(), dir.File("Level09.ck1"));
    EXPECT_EQ(MainRecent().first(), Numbered({"Level09.ck1"}).first());
}

TEST_F(DesktopTest, AMissingRecentFileIsTakenOffWithAMessageAndClearEmptiesTheList) {
    Start();
    const std::string one = LevelAt("Level01.ck1"), two = LevelAt("sub/Level02.ck2");
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(one)));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(two)));
    main->mdiArea->closeAllSubWindows();
    fs::remove(two);

    MainRecent();
    QAction* gone = RecentItem(main->mnuFileRecent, two);
    ASSERT_NE(gone, nullptr);
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, &caption, &icon));
    gone->trigger();
    EXPECT_TRUE(text.contains(QString::fromStdString(two))) << text.toStdString();
    EXPECT_TRUE(text.contains("taken off the list")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(MainRecent(), Numbered({"Level01.ck1"}));

    main->mnuFileRecent->mnuFileRecentClear->trigger();
    EXPECT_EQ(MainRecent(), QStringList());
    EXPECT_FALSE(main->mnuFileRecent->menuAction()->isEnabled());
    EXPECT_FALSE(main->mnuFileRecent->mnuFileRecentClear->isEnabled());
    EXPECT_TRUE(StateFile().RecentFiles().isEmpty());
}

// File/Open and Save As start in the level's folder, else the folder used last, else
// "levels" beside the program, else the home folder; a folder that has gone is passed over.
// Save As of a level never saved starts in its episode's folder instead, offering the first
// free level name there.
TEST_F(DesktopTest, OpenAndSaveAsStartInTheLevelsFolderThenTheLastThenLevelsThenHome) {
    Start();
    const struct {
        const char* name;
        bool levelOpen;     // an edit window on own/Level01.ck1 (else a new, never saved level)
        bool ownGone;       // own/ removed after opening
        bool lastUsed;      // a level was last used in last/
        bool lastGone;      // last/ removed afterwards
        bool levelsFolder;  // prog/levels exists
        // Folders under the case's root ("~" the home folder): with the edit window, and
        // from the main window's own File/Open once no edit window is left.
        const char* want;
        const char* wantWithoutLevel;
    } cases[] = {
        {"own", true, false, true, false, true, "own", "last"},
        {"own gone", true, true, true, false, true, "last", "last"},
        {"new level", false, false, true, false, true, "last", "last"},
        {"last gone", false, false, true, true, true, "prog/levels", "prog/levels"},
        {"nothing", false, false, false, false, false, "~", "~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->mdiArea->closeAllSubWindows();
        fs::remove(StateFile::DefaultPath().toStdString());
        const std::string root = dir.File(c.name);
        fs::create_directories(root + "/prog");
        if (c.levelsFolder) fs::create_directories(root + "/prog/levels");
        SetProgramFolderOverride(root + "/prog");

        if (c.levelOpen) {
            ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(LevelAt(std::string(c.name) + "/own/Level01.ck1"))));
        } else {
            modals.Then(NewLevelAnswer("30", "20"));
            main->mnuFileNew->trigger();
        }
        ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
        if (c.lastUsed) StateFile().RememberLevel(QString::fromStdString(root + "/last/Level09.ck1"));
        fs::create_directories(root + "/last");
        if (c.ownGone) fs::remove_all(root + "/own");
        if (c.lastGone) fs::remove_all(root + "/last");
        const auto folder = [&](const std::string& f) { return f == "~" ? QDir::homePath().toStdString() : root + "/" + f; };
        const std::string want = folder(c.want);

        QString openFolder, saveFolder, shownName;
        modals.Then(ModalDriver::Choose(QString(), &openFolder));
        Probe(Edit(0)).mnuFileOpen()->trigger();
        modals.Then(ModalDriver::Choose(QString(), &saveFolder, nullptr, &shownName));
        EXPECT_FALSE(Edit(0)->mnuFileSaveAs_Click());
        EXPECT_EQ(openFolder.toStdString(), want);
        const std::string episodeFolder = guitest::DemoFolder(1);
        EXPECT_EQ(saveFolder.toStdString(), c.levelOpen ? want : episodeFolder);
        EXPECT_EQ(shownName, c.levelOpen ? QStringLiteral("Level01.ck1")
                                         : FirstFreeLevelName(QString::fromStdString(episodeFolder), 1));
        EXPECT_TRUE(shownName.startsWith(c.levelOpen ? "Level" : "LEVEL")) << shownName.toStdString();

        main->mdiArea->closeAllSubWindows();
        modals.Then(ModalDriver::Choose(QString(), &openFolder));
        main->mnuFileOpen->trigger();
        EXPECT_EQ(openFolder.toStdString(), folder(c.wantWithoutLevel));
    }
}

TEST_F(DesktopTest, TheMainWindowsPlaceSizeAndMaximisedStateAreKeptAcrossARestart) {
    Start();
    main->setGeometry(QRect(130, 90, 812, 574));
    QApplication::processEvents();
    const QRect normal = main->geometry();
    EXPECT_TRUE(main->close());
    main.reset();

    Start();
    EXPECT_EQ(main->geometry(), normal);
    EXPECT_FALSE(main->isMaximized());
    main->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(main->isMaximized(), 5000);
    EXPECT_TRUE(main->close());
    main.reset();

    Start();
    EXPECT_TRUE(main->isMaximized());
    main->showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(main->geometry(), normal, 5000);
}

TEST_F(DesktopTest, EachLevelOpensAgainAtTheZoomItsWindowHadWhenItClosed) {
    Start();
    const std::string one = LevelAt("Level01.ck1"), two = LevelAt("Level02.ck1"), three = LevelAt("Level03.ck1");
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(one)));
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(two)));
    Probe(Edit(0)).mnuViewZoomIn()->trigger();
    Probe(Edit(0)).mnuViewZoomIn()->trigger();
    Probe(Edit(1)).mnuViewZoomOut()->trigger();
    EXPECT_TRUE(main->close());  // closing the program closes each window
    main.reset();
    // A zoom beyond what Zoom In reaches (someone edited the file) stops where Zoom In stops.
    StateFile().SetZoom(QString::fromStdString(three), 99);

    Start();
    const struct {
        std::string file;
        int zoom;
    } cases[] = {{one, 2}, {two, -1}, {three, 4}, {LevelAt("Level04.ck1"), 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(c.file)));
        frmEdit* e = Edit(static_cast<int>(main->mdiArea->subWindowList().size()) - 1);
        EXPECT_EQ(Probe(e).Tiles().Zoom(), c.zoom) << c.file;
        EXPECT_EQ(Probe(e).Sprites().Zoom(), c.zoom) << c.file;
        EXPECT_EQ(Probe(e).Tiles().RenderWidth(), 16 * std::ldexp(1.0, c.zoom)) << c.file;
    }
}

TEST_F(DesktopTest, DroppedLevelFilesOpenAndTheOthersAreRefusedWithAMessage) {
    Start();
    const std::string one = LevelAt("Level01.ck1"), two = LevelAt("drop/LEVEL80.CK3");
    const std::string latch = dir.File("EGALATCH.CK1"), notes = dir.File("notes.txt");
    std::ofstream(latch) << "not a level";
    std::ofstream(notes) << "not a level";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(one)), QUrl::fromLocalFile(QString::fromStdString(latch)),
                  QUrl::fromLocalFile(QString::fromStdString(two)), QUrl::fromLocalFile(QString::fromStdString(notes))});

    // Sent where the pointer is, over the empty workspace; the main window takes it. The
    // source proposes a move (Shift held in a file manager): it is taken as a copy, or the
    // file manager would delete the dropped files.
    QWidget* under = main->mdiArea->viewport();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(40, 40), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(under, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QString text;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    QDropEvent drop(QPointF(40, 40), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(under, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);

    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    EXPECT_EQ(Probe(Edit(0)).FileName().toStdString(), one);
    EXPECT_EQ(Probe(Edit(1)).FileName().toStdString(), two);
    EXPECT_EQ(Probe(Edit(1)).CurrentLevel().Width(), 30);
    EXPECT_EQ(Probe(Edit(1)).Tiles().Tiles().cacheKey(), main->TileSets(2).Tiles().cacheKey());
    EXPECT_TRUE(text.contains(QString::fromStdString(latch))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(notes))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromStdString(one))) << text.toStdString();
    EXPECT_TRUE(text.contains("not level files")) << text.toStdString();

    // A drag of no local file (a web address) is not taken at all.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/Level01.ck1"))});
    QDragEnterEvent away(QPoint(40, 40), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &away);
    EXPECT_FALSE(away.isAccepted());
}

TEST_F(DesktopTest, ADamagedStateFileIsNotFatalAndIsReplacedByTheNextChange) {
    const std::string state = StateFile::DefaultPath().toStdString();
    fs::create_directories(fs::path(state).parent_path());
    std::ofstream(state) << "{\"recentFiles\": [\"/x/Level01.ck1\"";
    testing::internal::CaptureStderr();
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(main->size(), QSize(1024, 768));
    EXPECT_EQ(MainRecent(), QStringList());
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(LevelAt("Level01.ck1"))));
    EXPECT_EQ(StateFile().RecentFiles(), QStringList{QString::fromStdString(dir.File("Level01.ck1"))});
}
