// Level/Play in DOSBox (F5) through the main window's real widgets, with the real DOSBox and
// a stand-in game in the episode's folder: the game gets the level as it stands in the
// window, the window and its file stay as they were, a level that cannot start is stopped
// first, a play still running is restarted (only the DOSBox started here ends) or said so,
// a map without the level's entrance offers its own start, and without a game program the
// command is greyed and says why.
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <csignal>
#include <sys/wait.h>

#include "GuiTestSupport.h"
#include "PlayCopy.h"
#include "PlayLevel.h"
#include "PlayTestSupport.h"
#include "StateFile.h"
#include "Utils.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"
#include "frmMain.h"

namespace {

using guitest::ModalDriver;
using playtest::ReadBytes;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = tools.Prepare(scratch); !missing.empty()) GTEST_SKIP() << missing;
        SetSettingsFileOverride(scratch.Path("Tessarine.ini"));
        // The DOSBox program as the user names it in the state file: the quiet one here.
        StateFile().SetDosboxProgram(QString::fromStdString(tools.Dosbox()));
        if (const char* path = std::getenv("PATH")) savedPath = path;
        // Episode 1's folder is the game's own: its graphics come from EGAHEAD, EGALATCH and
        // EGASPRIT, and the stand-in is put there as its program.
        game = scratch.Folder("game1");
        fs::copy(std::string(KEEN_DEMO_DIR) + "/game1", game, fs::copy_options::recursive);
        // The demo's KEEN1.EXE only holds the tile table and cannot be played: each test
        // puts the stand-in there itself, or plays without one.
        fs::remove(game + "/KEEN1.EXE");
    }
    void TearDown() override {
        main.reset();  // deleted, not closed: no closing questions
        SetSettingsFileOverride("");
        if (!savedPath.empty()) ::setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
        // No DOSBox of this test outlives it.
        EXPECT_TRUE(playtest::WaitUntil([] { return !play::PlayRunning(1); }));
    }
    // The main window with episode 1's folder `folder1`, and an edited level 7 open in it,
    // its start at (5, 5) unless `start` is false.
    void StartWithLevel(const std::string& folder1, bool start = true) {
        WriteSetting("Paths", "Keen 1", folder1);
        WriteSetting("Paths", "Keen 2", guitest::DemoFolder(2));
        WriteSetting("Paths", "Keen 3", guitest::DemoFolder(3));
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->MDIForm_Load());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The menus take their place just after the first show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->menuBar()->actions().isEmpty(); }));
        Level level;
        level.Create(30, 20, 1, 7);
        if (start) level.SetInfo(5, 5, 255);
        levelFile = scratch.Path("Level07.ck1");
        ASSERT_TRUE(level.Save(levelFile).ok);
        ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(levelFile)));
        edit = dynamic_cast<frmEdit*>(main->mdiArea->subWindowList().at(0)->widget());
        edit->SetSelectedTile(0, 7);
        Probe(edit).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 50);
        Probe(edit).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 50, 50);
        ASSERT_TRUE(Probe(edit).Changed());
    }
    // F5 in the main window, made active again as the user would find it after a message.
    void F5() {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F5);
        QApplication::processEvents();
    }
    // Waits, with the events flowing, until the stand-in has copied the level it was given.
    bool GameGot(const Bytes& level) {
        return playtest::WaitUntil([&] {
            QApplication::processEvents();
            return fs::exists(Played()) && ReadBytes(Played()) == level;
        });
    }
    Bytes AsSaved() const { return levelfile::Encode(Probe(edit).CurrentLevel().Image(), levelfile::PlaneCoding::RunLength).bytes; }
    std::string Played() const { return scratch.CopyFolder(1) + "/PLAYED.CK1"; }

    playtest::PlayScratch scratch;
    playtest::GameTools tools;
    std::string savedPath, game, levelFile;
    ModalDriver modals;
    std::unique_ptr<frmMain> main;
    frmEdit* edit = nullptr;
};

TEST_F(PlayCommandTest, F5PlaysTheLevelAsItStandsAndTheWindowAndItsFileStayAsTheyWere) {
    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1"));
    StartWithLevel(game);
    EXPECT_EQ(Probe(edit).mnuLevelPlay()->text(), "Play in &DOSBox");
    EXPECT_EQ(Probe(edit).mnuLevelPlay()->shortcut(), QKeySequence(Qt::Key_F5));
    ASSERT_TRUE(Probe(edit).mnuLevelPlay()->isEnabled()) << Probe(edit).mnuLevelPlay()->toolTip().toStdString();
    const Bytes onDisk = ReadBytes(levelFile);
    const auto gameBefore = playtest::Snapshot(game);
    const QString title = edit->windowTitle();
    Probe(edit).LevelToSetUp().SetInfo(8, 8, 42);  // a problem that does not keep the level from starting

    F5();
    ASSERT_TRUE(GameGot(AsSaved()));
    // It is told in the status bar; the play went on.
    EXPECT_EQ(Probe(edit).staEdit()->currentMessage().toStdString(),
              "Sprite value 42 at (8, 8) is no object of episode 1 (objects are 1-10): remove it or place an object");
    EXPECT_NE(AsSaved(), onDisk);  // the unsaved click is in what the game got
    EXPECT_TRUE(Probe(edit).Changed());
    EXPECT_EQ(Probe(edit).FileName().toStdString(), levelFile);
    EXPECT_EQ(edit->windowTitle(), title);
    EXPECT_EQ(Probe(edit).History().UndoCount(), 1u);
    EXPECT_EQ(ReadBytes(levelFile), onDisk);
    EXPECT_EQ(playtest::Snapshot(game), gameBefore);
    EXPECT_EQ(playtest::Names(scratch.CopyFolder(1)),
              (std::set<std::string>{"EGAHEAD.CK1", "EGALATCH.CK1", "EGASPRIT.CK1", "KEEN1.EXE", "LEVEL07.CK1",
                                     "PLAYED.CK1"}));
}

// A handler that presses the button of a message box with `label` ("Play anyway").
ModalDriver::Handler PressLabelled(const QString& label, QString* text) {
    return [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        *text = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == label) return b->click();
        box->close();
    };
}

TEST_F(PlayCommandTest, ALevelThatCannotStartIsStoppedBeforeDosboxAndPlaysAnywayWhenAsked) {
    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1"));
    StartWithLevel(game, false);
    QString said;
    modals.Then(PressLabelled("Cancel", &said));
    F5();
    EXPECT_EQ(modals.Pending(), 0u);
    EXPECT_EQ(said, "The level cannot start in the game:\n- No player start: place one (sprite 255) where the player "
                    "is to begin");
    EXPECT_FALSE(fs::exists(scratch.CopyFolder(1)));  // nothing copied, no DOSBox

    said.clear();
    modals.Then(PressLabelled("Play anyway", &said));
    F5();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_TRUE(GameGot(AsSaved()));
}

TEST_F(PlayCommandTest, F5WhileItsGameRunsRestartsItEndingOnlyThatDosbox) {
    // Another program called dosbox, of someone else's, runs all along.
    const std::string bin = scratch.Folder("other");
    fs::copy_file(play::FindProgram("sleep"), bin + "/dosbox");
    const play::Started other = play::StartProgram({bin + "/dosbox", "600"}, bin, -1, false);
    ASSERT_TRUE(other.ok) << other.message;

    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1", "RELEASE"));
    StartWithLevel(game);
    F5();
    ASSERT_TRUE(GameGot(AsSaved()));
    const Bytes first = AsSaved();

    // The editor goes on meanwhile: another click, then F5 again, answered No.
    Probe(edit).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 82, 50);
    Probe(edit).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 82, 50);
    QString said;
    modals.Then(ModalDriver::Press(QMessageBox::No, &said));
    F5();
    EXPECT_EQ(said, "Restart the game with this level?");
    EXPECT_TRUE(play::StartedHereRunning(1));
    EXPECT_EQ(ReadBytes(Played()), first);

    // Yes: that game ends and the new level plays; the other dosbox runs on.
    modals.Then(ModalDriver::Press(QMessageBox::Yes, &said));
    F5();
    ASSERT_TRUE(GameGot(AsSaved()));
    EXPECT_NE(AsSaved(), first);
    EXPECT_EQ(::waitpid(other.pid, nullptr, WNOHANG), 0) << "the other dosbox was ended";
    ::kill(other.pid, SIGKILL);
    ::waitpid(other.pid, nullptr, 0);
    playtest::WriteText(scratch.CopyFolder(1) + "/RELEASE", "");
}

TEST_F(PlayCommandTest, AGameStartedElsewhereIsNotRestartedButSaidToRun) {
    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1"));
    StartWithLevel(game);
    // Another program's play holds the copy.
    std::string why;
    play::PlayCopy elsewhere(scratch.Path("cache"), 1);
    ASSERT_EQ(elsewhere.Lock(why), play::PlayCopy::LockOutcome::Locked) << why;
    QString said;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
    F5();
    EXPECT_TRUE(said.contains("Keen 1 is still running in DOSBox")) << said.toStdString();
    EXPECT_FALSE(fs::exists(Played()));
}

TEST_F(PlayCommandTest, AMapWithoutTheLevelsEntranceOffersTheMapsOwnStart) {
    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1"));
    Level map;
    map.Create(30, 20, 1, 80);
    map.SetInfo(4, 4, 255);
    map.SetInfo(10, 10, 3);
    ASSERT_TRUE(map.Save(game + "/LEVEL80.CK1").ok);
    StartWithLevel(game);
    QString said;
    modals.Then(ModalDriver::Press(QMessageBox::No, &said));
    F5();
    EXPECT_EQ(said, "The game cannot start beside level 7: the map has no entrance to level 7.\n\n"
                    "Play from the map's own start?");
    EXPECT_FALSE(fs::exists(Played()));
    modals.Then(ModalDriver::Press(QMessageBox::Yes, &said));
    F5();
    EXPECT_TRUE(GameGot(AsSaved()));
    EXPECT_EQ(ReadBytes(scratch.CopyFolder(1) + "/LEVEL80.CK1"), ReadBytes(game + "/LEVEL80.CK1"));
}

TEST_F(PlayCommandTest, WithoutAGameProgramTheCommandIsGreyedAndSaysWhy) {
    StartWithLevel(game);
    EXPECT_FALSE(Probe(edit).mnuLevelPlay()->isEnabled());
    const QString why = Probe(edit).mnuLevelPlay()->toolTip();
    EXPECT_TRUE(why.contains(QString::fromStdString(game)) && why.contains("holds no KEEN1.EXE")) << why.toStdString();
    F5();  // nothing: no question, no copy
    EXPECT_FALSE(fs::exists(scratch.CopyFolder(1)));

    // The game arrives in the folder: the menu is up to date when it opens.
    ASSERT_TRUE(tools.StandIn(game, "keen1.exe", "LEVEL07.CK1", "PLAYED.CK1"));
    QMenu* level = edit->Menus().back();
    level->popup(QPoint(0, 0));
    level->hide();
    EXPECT_TRUE(Probe(edit).mnuLevelPlay()->isEnabled()) << Probe(edit).mnuLevelPlay()->toolTip().toStdString();
    F5();
    EXPECT_TRUE(GameGot(AsSaved()));
}

TEST_F(PlayCommandTest, WithoutDosboxTheMessageSaysWhereToNameIt) {
    ASSERT_TRUE(tools.StandIn(game, "KEEN1.EXE", "LEVEL07.CK1", "PLAYED.CK1"));
    StartWithLevel(game);
    const QString stateFile = StateFile::DefaultPath();
    ASSERT_TRUE(stateFile.startsWith(QString::fromStdString(scratch.Path("config")))) << stateFile.toStdString();
    struct Case {
        QString named;  // in the state file; "" for none
        QString said;
    } cases[] = {
        {"", "DOSBox was not found: install the dosbox package.\n\nTo play with another DOSBox, name its program in "
             "File/Set Paths."},
        {"/opt/no-dosbox", "The DOSBox program /opt/no-dosbox was not found.\n\nIt is named in File/Set Paths."},
    };
    ::setenv("PATH", scratch.Folder("empty-bin").c_str(), 1);  // no dosbox on it
    for (const Case& c : cases) {
        StateFile().SetDosboxProgram(c.named);
        QString said;
        modals.Then(ModalDriver::Press(QMessageBox::Ok, &said));
        F5();
        EXPECT_EQ(said, c.said);
    }
    EXPECT_FALSE(fs::exists(Played()));
}

}  // namespace
