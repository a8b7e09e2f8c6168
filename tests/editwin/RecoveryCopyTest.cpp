// The recovery copy of an edit window's level: written a little after a change, never in
// the middle of a gesture, holding the level with its file name, episode and number, and
// gone once the level is saved, undone to its saved state or closed without saving. The
// window's timer runs on the test's clock: a wait is the clock moved on and the timer run.

#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <functional>

#include "EditFixture.h"
#include "FileNames.h"
#include "FileStamp.h"
#include "InputFile.h"
#include "MessageBox.h"
#include "RecoveryKeeper.h"

using edittest::EditWindowTest;
using guitest::ModalDriver;
namespace fs = std::filesystem;

namespace {

constexpr double kDelay = recovery::RecoveryKeeper::kDelay;

}  // namespace

class RecoveryCopyTest : public EditWindowTest {
protected:
    void SetUp() override { host.store = &store; }
    void TearDown() override {
        EditWindowTest::TearDown();
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    }
    // A shown window on a level saved at dir/Level05.ck1 (episode 1, number 5).
    void OpenSaved() {
        path = dir.File("Level05.ck1");
        OpenSavedLevel(path);
    }
    // The copies in the store's folder.
    std::vector<std::string> Copies() const {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(store.Folder(), error))
            if (e.path().extension() == ".recovery") found.push_back(e.path().string());
        return found;
    }
    // The one copy, read back.
    recovery::RecoveryCopy OnlyCopy() {
        const std::vector<std::string> copies = Copies();
        EXPECT_EQ(1u, copies.size());
        if (copies.empty()) return {};
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(fileio::ReadWholeFile(copies[0], bytes, recovery::kMaxCopyBytes).ok);
        const recovery::DecodedCopy decoded = recovery::DecodeCopy(bytes);
        EXPECT_TRUE(decoded.ok) << decoded.message;
        return decoded.copy;
    }
    // The clock moves on by `seconds` and the window's recovery timer, if it was set, runs
    // out: whatever it was to write or say is then written or said. False when no timer
    // was set.
    bool Wait(double seconds) {
        host.clock += seconds;
        if (!Probe(window).RecoveryTimerPending()) return false;
        Probe(window).FireRecoveryTimer();
        return true;
    }

    guitest::ScratchFolder dir;
    recovery::Store store{dir.File("state/tessarine")};
    std::string path;
};

TEST_F(RecoveryCopyTest, AGestureIsCopiedOnlyOnceItEndsWithTheLevelsNameEpisodeAndNumber) {
    const struct {
        const char* what;
        bool saved;
        int16_t episode, number;
    } cases[] = {{"a level from its file", true, 1, 5}, {"a new map level of episode 3", false, 3, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saved)
            OpenSaved();
        else
            Open(30, 20, c.episode, c.number);
        window->SetSelectedTile(0, 88);
        Press(Qt::LeftButton, 3 * 16 + 4, 4 * 16 + 4);
        Move(6 * 16 + 4, 4 * 16 + 4);
        // Held past the delay: the stroke is not a step yet, and no copy catches half of it;
        // the timer keeps looking.
        ASSERT_TRUE(Wait(kDelay + 1));
        EXPECT_TRUE(Copies().empty());
        EXPECT_TRUE(Probe(window).RecoveryTimerPending());
        Move(8 * 16 + 4, 4 * 16 + 4);
        Release(Qt::LeftButton, 8 * 16 + 4, 4 * 16 + 4);
        ASSERT_EQ(1u, Copies().size());  // due since the press: written at the release

        const recovery::RecoveryCopy copy = OnlyCopy();
        EXPECT_EQ(c.saved ? path : std::string(), copy.fileName);
        EXPECT_EQ(c.saved ? fileio::StampOf(path) : fileio::FileStamp{}, copy.fileStamp);
        EXPECT_EQ(c.episode, copy.episode);
        EXPECT_EQ(c.number, copy.number);
        ASSERT_EQ(30, copy.image.width);
        for (int x : {3, 6, 8}) EXPECT_EQ(88, copy.image.tiles[4 * 30 + x]) << x;
        EXPECT_EQ(Probe(window).CurrentLevel().Image().tiles, copy.image.tiles);

        modals.Then(ModalDriver::Press(QMessageBox::No));
        EXPECT_TRUE(window->close());
        EXPECT_TRUE(Copies().empty());
    }
}

TEST_F(RecoveryCopyTest, TheCopyFollowsTheFirstChangeItLacksByTheDelay) {
    OpenSaved();
    EXPECT_FALSE(Probe(window).RecoveryTimerPending());  // nothing to copy
    PaintAt(3, 4, 88);
    ASSERT_TRUE(Wait(kDelay / 2));
    EXPECT_TRUE(Copies().empty());  // not yet: the timer is set again for the rest
    EXPECT_TRUE(Probe(window).RecoveryTimerPending());
    // A later change does not put the copy off: a long run of edits is still copied.
    PaintAt(4, 4, 89);
    ASSERT_TRUE(Wait(kDelay / 2));
    ASSERT_EQ(1u, Copies().size());
    const recovery::RecoveryCopy copy = OnlyCopy();
    EXPECT_EQ(88, copy.image.tiles[4 * 30 + 3]);
    EXPECT_EQ(89, copy.image.tiles[4 * 30 + 4]);
    EXPECT_FALSE(Probe(window).RecoveryTimerPending());  // nothing left to copy
}

TEST_F(RecoveryCopyTest, TheCopyGoesWhenNothingIsLeftToRecover) {
    const struct {
        const char* what;
        std::function<void(frmEdit&, ModalDriver&)> act;
    } cases[] = {
        {"File/Save", [](frmEdit& w, ModalDriver&) { Probe(w).mnuFileSave()->trigger(); }},
        {"undone back to the saved level", [](frmEdit& w, ModalDriver&) { Probe(w).mnuEditUndo()->trigger(); }},
        {"undone, then the program ends",
         [](frmEdit& w, ModalDriver&) {
             Probe(w).mnuEditUndo()->trigger();
             EXPECT_TRUE(w.WriteRecoveryCopy());
         }},
        {"closed without saving",
         [](frmEdit& w, ModalDriver& modals) {
             modals.Then(ModalDriver::Press(QMessageBox::No));
             EXPECT_TRUE(w.close());
         }},
        {"closed after saving",
         [](frmEdit& w, ModalDriver& modals) {
             modals.Then(ModalDriver::Press(QMessageBox::Yes));
             EXPECT_TRUE(w.close());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenSaved();
        PaintAt(3, 4, 88);
        ASSERT_TRUE(Wait(kDelay));
        ASSERT_EQ(1u, Copies().size());
        c.act(*window, modals);
        EXPECT_TRUE(Copies().empty());
        window.reset();
    }
}

TEST_F(RecoveryCopyTest, AClosingQuestionCancelledKeepsTheCopy) {
    OpenSaved();
    PaintAt(3, 4, 88);
    ASSERT_TRUE(Wait(kDelay));
    ASSERT_EQ(1u, Copies().size());
    modals.Then(ModalDriver::Press(QMessageBox::Cancel));
    EXPECT_FALSE(window->close());
    EXPECT_EQ(1u, Copies().size());
}

TEST_F(RecoveryCopyTest, WritingAtOnceTakesTheGestureAsFarAsItWent) {
    // The program is about to end (a signal): half a stroke is better than none.
    OpenSaved();
    window->SetSelectedTile(0, 77);
    Press(Qt::LeftButton, 2 * 16 + 4, 2 * 16 + 4);
    Move(5 * 16 + 4, 2 * 16 + 4);
    ASSERT_TRUE(window->WriteRecoveryCopy());
    const recovery::RecoveryCopy copy = OnlyCopy();
    for (int x : {2, 5}) EXPECT_EQ(77, copy.image.tiles[2 * 30 + x]) << x;
    Release(Qt::LeftButton, 5 * 16 + 4, 2 * 16 + 4);
}

TEST_F(RecoveryCopyTest, ARecoveredLevelIsChangedUnderItsNameAndCopiedAtOnce) {
    Open(24, 17);
    Level level;
    level.Create(40, 30, 2, 7);
    level.SetTile(5, 6, 301);
    // A name that is not UTF-8 keeps its bytes.
    const std::string bytes = dir.File("Lev\xffl07.ck2");
    const QString name = FileNameFromBytes(bytes);
    const fileio::FileStamp stamp{true, 1, 2, 3, 4, 5};
    ASSERT_TRUE(window->RecoverLevel(level, name, stamp));
    EXPECT_TRUE(Probe(window).Changed());
    EXPECT_EQ(name, Probe(window).FileName());
    EXPECT_EQ(FileNameForDisplay(QFileInfo(name).fileName()) + "[*]", window->windowTitle());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(301, Probe(window).CurrentLevel().Tile(5, 6));
    EXPECT_FALSE(Probe(window).mnuEditUndo()->isEnabled());

    const recovery::RecoveryCopy copy = OnlyCopy();  // no wait
    EXPECT_EQ(bytes, copy.fileName);
    EXPECT_EQ(stamp, copy.fileStamp);
    EXPECT_EQ(2, copy.episode);
    EXPECT_EQ(7, copy.number);
    EXPECT_EQ(301, copy.image.tiles[6 * 40 + 5]);

    QString asked;
    modals.Then(ModalDriver::Press(QMessageBox::No, &asked));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(asked.isEmpty()) << "closing asks: the recovered changes are not in the file";
}

TEST_F(RecoveryCopyTest, AFolderThatCannotTakeCopiesIsReportedOncePerWindow) {
    // The folder's place is taken by a file.
    const std::string blocked = dir.File("state");
    std::ofstream(blocked) << "not a folder";
    recovery::Store broken(blocked + "/tessarine");
    host.store = &broken;
    OpenSaved();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    PaintAt(3, 4, 88);
    ASSERT_TRUE(Wait(kDelay));
    EXPECT_EQ(modals.Pending(), 0u);
    EXPECT_EQ(QMessageBox::Warning, icon);
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(blocked))) << text.toStdString();

    PaintAt(4, 4, 89);
    ASSERT_TRUE(Wait(kDelay));  // a second failure says nothing
}
