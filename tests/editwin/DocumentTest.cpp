// The edit window's document: saving, Save As, the closing question with each answer,
// failed saves, and Level/Properties resizing and moving the level.
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "AtomicFile.h"
#include "EditFixture.h"
#include "LevelFiles.h"
#include "frmProperties.h"
#include "frmShift.h"

using edittest::EditWindowTest;
using guitest::ModalDriver;

namespace {

const QString kQuestion = QStringLiteral("This file has changed since it was last saved. Do you want to save it?");

// The level file's tile at (x, y), read back from disk.
int16_t TileOnDisk(const std::string& path, int16_t x, int16_t y) {
    Level level;
    EXPECT_TRUE(level.Load(path).ok) << path;
    return level.Tile(x, y);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

class DocumentTest : public EditWindowTest {
protected:
    // A shown window on a copy of a new level saved at dir/Level05.ck1.
    void OpenSaved() {
        path = dir.File("Level05.ck1");
        OpenSavedLevel(path);
    }
    void ExpectNoStrayModals() {
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    }

    guitest::ScratchFolder dir;
    std::string path;
};

TEST_F(DocumentTest, SaveWritesTheLoadedFileAndClosingThenAsksNothing) {
    OpenSaved();
    // The file's name with Qt's modified mark.
    EXPECT_EQ(window->windowTitle(), "Level05.ck1[*]");
    PaintAt(3, 4, 88);
    ASSERT_TRUE(Probe(window).Changed());
    Probe(window).mnuFileSave()->trigger();
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_EQ(TileOnDisk(path, 3, 4), 88);
    EXPECT_TRUE(window->close());  // no question: nothing unsaved
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, SaveOfANewLevelAsksForAName) {
    Open(30, 20);
    EXPECT_TRUE(QRegularExpression("^Untitled \\d+\\[\\*\\]$").match(window->windowTitle()).hasMatch())
        << window->windowTitle().toStdString();
    PaintAt(2, 2, 17);
    const QString start = LevelDialogFolder(QString());
    QString folder, title, shown = QStringLiteral("unset");
    const QString target = dir.QFile("Level07.ck1");
    modals.Then(ModalDriver::Choose(target, &folder, &title, &shown));
    EXPECT_TRUE(window->mnuFileSave_Click());
    EXPECT_EQ(title, "Save File As");
    EXPECT_EQ(folder.toStdString(), start.toStdString());
    EXPECT_EQ(shown, FirstFreeLevelName(start, 1)) << "no episode folder is set: the usual start";
    EXPECT_EQ(Probe(window).FileName(), target);
    EXPECT_EQ(window->windowTitle(), "Level07.ck1[*]");
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_EQ(TileOnDisk(target.toStdString(), 2, 2), 17);

    // Save As again offers the current name; a cancel changes nothing.
    PaintAt(3, 2, 18);
    modals.Then(ModalDriver::Choose(QString(), nullptr, nullptr, &shown));
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_EQ(shown, "Level07.ck1");
    EXPECT_EQ(Probe(window).FileName(), target);
    EXPECT_TRUE(Probe(window).Changed());
    EXPECT_EQ(TileOnDisk(target.toStdString(), 3, 2), TileOnDisk(target.toStdString(), 4, 2));
    ExpectNoStrayModals();
}

// A level never saved starts Save As in its episode's folder, offering the first level
// name of the episode the game would load that is not there yet.
TEST_F(DocumentTest, SaveAsOfANewLevelStartsInItsEpisodesFolderWithTheFirstFreeName) {
    host.episodeFolder = QString::fromStdString(dir.Path());
    std::ofstream(dir.File("level01.ck1")) << "taken";  // in any letter case
    std::ofstream(dir.File("LEVEL03.CK1")) << "taken";
    std::ofstream(dir.File("LEVEL02.CK2")) << "another episode's";
    const struct {
        int16_t number;
        const char* proposed;
    } cases[] = {{1, "LEVEL02.CK1"}, {80, "LEVEL80.CK1"}};
    for (const auto& c : cases) {
        Open(30, 20, 1, c.number);
        AddMenuBar();
        QString folder, shown;
        modals.Then(ModalDriver::Choose(QString(), &folder, nullptr, &shown));
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(folder, QString::fromStdString(dir.Path())) << c.number;
        EXPECT_EQ(shown, c.proposed) << c.number;
        TearDown();
    }
    EXPECT_EQ(FirstFreeLevelName(QString::fromStdString(dir.Path()), 2), "LEVEL01.CK2");
    // A level that has a file starts where that file is, whatever the episode's folder.
    OpenSaved();
    QString folder, shown;
    modals.Then(ModalDriver::Choose(QString(), &folder, nullptr, &shown));
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_EQ(shown, "Level05.ck1");
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, ClosingAChangedLevelAsksAndFollowsTheAnswer) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        bool saved;
    } cases[] = {
        {QMessageBox::Yes, true, true},
        {QMessageBox::No, true, false},
        {QMessageBox::Cancel, false, false},
    };
    for (const Case& c : cases) {
        OpenSaved();
        const int16_t before = TileOnDisk(path, 6, 6);
        PaintAt(6, 6, 99);
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        modals.Then(ModalDriver::Press(c.answer, &text, &caption, &icon));
        Probe(window).mnuFileClose()->trigger();
        EXPECT_EQ(text, "Level05.ck1\n\n" + kQuestion);
        EXPECT_EQ(caption, "Warning");
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(window->isVisible(), !c.closes) << c.answer;
        EXPECT_EQ(Probe(window).Changed(), !c.saved) << c.answer;
        EXPECT_EQ(TileOnDisk(path, 6, 6), c.saved ? 99 : before) << c.answer;
        ExpectNoStrayModals();
        TearDown();
    }
}

TEST_F(DocumentTest, YesOnANeverSavedLevelWhoseSaveAsIsCancelledKeepsTheWindow) {
    Open(30, 20);
    PaintAt(1, 1, 5);
    modals.Then(ModalDriver::Press(QMessageBox::Yes));
    modals.Then(ModalDriver::Choose(QString()));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Probe(window).Changed());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, FailedSaveSaysWhyAndKeepsTheLevelChanged) {
    // The level's folder goes after it was opened.
    const std::string folder = dir.File("gone");
    std::filesystem::create_directory(folder);
    OpenSavedLevel(folder + "/Level05.ck1");
    PaintAt(2, 3, 44);
    std::filesystem::remove_all(folder);
    const QString missing = QString::fromStdString(folder + "/Level05.ck1");
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    EXPECT_FALSE(window->mnuFileSave_Click());
    EXPECT_TRUE(text.contains(missing)) << text.toStdString();
    EXPECT_TRUE(text.contains("cannot")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(Probe(window).Changed());

    // The closing question's Yes with a failing save keeps the window too.
    modals.Then(ModalDriver::Press(QMessageBox::Yes));
    modals.Then(ModalDriver::Press(QMessageBox::Ok));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(Probe(window).Changed());

    // Save As to a place that fails keeps the old name.
    modals.Then(ModalDriver::Choose(dir.QFile("also gone/Level06.ck1")));
    modals.Then(ModalDriver::Press(QMessageBox::Ok));
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_EQ(Probe(window).FileName(), missing);
    EXPECT_EQ(window->windowTitle(), "Level05.ck1[*]");
    ExpectNoStrayModals();
}

// A protected file is refused by name and left as it was, by Save and by the closing
// question's Yes alike; the level stays unsaved.
TEST_F(DocumentTest, AReadOnlyFileIsRefusedByNameAndLeftAsItWas) {
    OpenSaved();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // no write bit: refused even for the superuser
    const std::string before = FileBytes(path);
    PaintAt(2, 3, 44);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    EXPECT_FALSE(window->mnuFileSave_Click());
    EXPECT_TRUE(text.startsWith("Level05.ck1 is read-only.")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(Probe(window).Changed());

    modals.Then(ModalDriver::Press(QMessageBox::Yes));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(text.startsWith("Level05.ck1 is read-only.")) << text.toStdString();
    EXPECT_EQ(FileBytes(path), before);
    ::chmod(path.c_str(), 0644);
    ExpectNoStrayModals();
}

// The file is whole and in place when only the folder's flush fails: a warning, and the
// level counts as saved, so closing asks nothing more.
TEST_F(DocumentTest, AFolderFlushThatFailsAfterTheSaveWarnsAndCountsTheLevelSaved) {
    OpenSaved();
    PaintAt(2, 3, 44);
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.syncFolder = [](const char*) { errno = EIO; return -1; };
    fileio::SetWriterCalls(calls);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    const bool saved = window->mnuFileSave_Click();
    fileio::SetWriterCalls(fileio::SystemWriterCalls());
    EXPECT_TRUE(saved);
    EXPECT_TRUE(text.contains("The level was saved, but its folder could not be flushed to disk")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_EQ(TileOnDisk(path, 2, 3), 44);
    EXPECT_TRUE(window->close());
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, FailedLoadKeepsTheWindowsLevel) {
    OpenSaved();
    const std::string junk = dir.File("Level09.ck1");
    { std::FILE* f = std::fopen(junk.c_str(), "wb"); std::fputs("xy", f); std::fclose(f); }
    const LevelResult r = window->LoadLevel(QString::fromStdString(junk));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(Probe(window).FileName(), QString::fromStdString(path));
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 30);
}

// Save, Save As and Close asked for while a button is held wait for its release: the file
// and the closing question then both see the whole gesture, and so does Undo.
TEST_F(DocumentTest, SaveSaveAsAndCloseDuringADragWaitForTheRelease) {
    enum Command { kSave, kSaveAs, kClose };
    for (Command command : {kSave, kSaveAs, kClose}) {
        OpenSaved();
        const QString other = dir.QFile("Level06.ck1");
        const int16_t before = TileOnDisk(path, 2, 5);
        window->SetSelectedTile(0, 61);
        Press(Qt::LeftButton, 2 * 16 + 4, 5 * 16 + 4);
        Move(3 * 16 + 4, 5 * 16 + 4);
        switch (command) {
            case kSave: Probe(window).mnuFileSave()->trigger(); break;
            case kSaveAs:
                modals.Then(ModalDriver::Choose(other));
                Probe(window).mnuFileSaveAs()->trigger();
                break;
            case kClose:
                modals.Then(ModalDriver::Press(QMessageBox::Yes));
                Probe(window).mnuFileClose()->trigger();
                break;
        }
        // Nothing has happened yet: no file written, no dialog, the window still open.
        EXPECT_EQ(TileOnDisk(path, 2, 5), before) << command;
        EXPECT_EQ(modals.Pending(), command == kSave ? 0u : 1u) << command;
        EXPECT_TRUE(window->isVisible()) << command;
        EXPECT_TRUE(Probe(window).Changed()) << command;
        Move(4 * 16 + 4, 5 * 16 + 4);
        Move(5 * 16 + 4, 5 * 16 + 4);
        Release(Qt::LeftButton, 5 * 16 + 4, 5 * 16 + 4);

        const std::string written = command == kSaveAs ? other.toStdString() : path;
        for (int16_t x = 2; x <= 5; ++x) EXPECT_EQ(TileOnDisk(written, x, 5), 61) << command << " x " << x;
        EXPECT_FALSE(Probe(window).Changed()) << command;
        EXPECT_EQ(window->isVisible(), command != kClose) << command;
        if (command != kClose) {
            // One step away from what was saved is a change again.
            Probe(window).mnuEditUndo()->trigger();
            EXPECT_TRUE(Probe(window).Changed()) << command;
            EXPECT_EQ(Probe(window).CurrentLevel().Tile(5, 5), before) << command;
        }
        ExpectNoStrayModals();
        TearDown();
        std::filesystem::remove(other.toStdString());
    }
}

// A gesture can also end without a release: choosing another tool ends it. A Save kept
// during it then runs as soon as that command is done.
TEST_F(DocumentTest, ASaveKeptDuringAGestureRunsWhenAToolChangeEndsIt) {
    OpenSaved();
    window->SetSelectedTile(0, 62);
    Press(Qt::LeftButton, 2 * 16 + 4, 7 * 16 + 4);
    Move(4 * 16 + 4, 7 * 16 + 4);
    Probe(window).mnuFileSave()->trigger();
    EXPECT_NE(TileOnDisk(path, 4, 7), 62);
    Probe(window).mnuTools(2)->trigger();  // Line
    EXPECT_FALSE(Probe(window).Painting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return TileOnDisk(path, 4, 7) == 62; }, 10000));
    EXPECT_EQ(TileOnDisk(path, 2, 7), 62);
    EXPECT_FALSE(Probe(window).Changed());
    Release(Qt::LeftButton, 4 * 16 + 4, 7 * 16 + 4);
    EXPECT_FALSE(Probe(window).Changed());
    ExpectNoStrayModals();
}

// A menu opened from the keyboard or a dialog that appears in the middle of a drag takes
// the release. The gesture ends there all the same: a Save kept during the drag writes the
// file once the menu or dialog is gone, and Ctrl+S afterwards writes it again.
TEST_F(DocumentTest, AMenuOrDialogThatTakesTheReleaseEndsTheGesture) {
    enum Interruption { kFileMenuByKey, kMessageBox };
    for (Interruption interruption : {kFileMenuByKey, kMessageBox}) {
        OpenSaved();
        AddMenuBar();
        if (HasFatalFailure()) return;
        window->SetSelectedTile(0, 61);
        Press(Qt::LeftButton, 2 * 16 + 4, 5 * 16 + 4);
        Move(3 * 16 + 4, 5 * 16 + 4);
        Key(Qt::Key_S, Qt::ControlModifier);  // kept: the button is still down
        EXPECT_NE(TileOnDisk(path, 3, 5), 61) << interruption;
        if (interruption == kFileMenuByKey) {
            Key(Qt::Key_F, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
        } else {
            // The kept Save waits until the box is gone, rather than write under it.
            bool writtenUnderTheBox = false;
            modals.Then([&](QWidget* box) {
                writtenUnderTheBox = TileOnDisk(path, 3, 5) == 61;
                ModalDriver::Press(QMessageBox::Ok)(box);
            });
            QMessageBox::information(window.get(), QStringLiteral("Notice"), QStringLiteral("A message of its own"));
            EXPECT_FALSE(writtenUnderTheBox);
        }
        EXPECT_FALSE(Probe(window).Painting()) << interruption;
        EXPECT_TRUE(QTest::qWaitFor([&] { return TileOnDisk(path, 3, 5) == 61; }, 10000)) << interruption;
        EXPECT_FALSE(Probe(window).Changed()) << interruption;

        PaintAt(6, 5, 62);
        EXPECT_TRUE(Probe(window).Changed()) << interruption;
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(TileOnDisk(path, 6, 5), 62) << interruption;
        EXPECT_FALSE(Probe(window).Changed()) << interruption;
        ExpectNoStrayModals();
        TearDown();
    }
}

// A window destroyed while a button is still held on its edit area (the program ending
// under a drag) takes the hold with it: hiding its controls on the way out must not end a
// gesture on a level already gone.
TEST_F(DocumentTest, AWindowDestroyedDuringAHoldEndsWithoutTouchingItsLevel) {
    OpenSaved();
    if (HasFatalFailure()) return;
    window->SetSelectedTile(0, 61);
    Press(Qt::LeftButton, 2 * 16 + 4, 5 * 16 + 4);
    Move(3 * 16 + 4, 5 * 16 + 4);
    ASSERT_TRUE(Probe(window).Painting());
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_NE(TileOnDisk(path, 3, 5), 61) << "nothing is saved by the window going";
}

// What another program did to the file since this window read or wrote it, and whether
// Save asks before writing over it.
TEST_F(DocumentTest, SaveAsksBeforeWritingOverAFileChangedByAnotherProgram) {
    // The other program's level: another size, so that it shows in the file whatever the clock.
    const auto otherLevel = [](const std::string& to) {
        Level level;
        level.Create(40, 25, 1, 5);
        level.SetTile(2, 3, 7);
        return level.Save(to).ok;
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        QMessageBox::StandardButton answer;  // NoButton: no question expected
        bool written;
    } cases[] = {
        {"nothing", [](const std::string&) {}, QMessageBox::NoButton, true},
        {"rewritten in place, answer No",
         [&](const std::string& p) {
             const std::string copy = p + ".other";
             ASSERT_TRUE(otherLevel(copy));
             std::filesystem::copy_file(copy, p, std::filesystem::copy_options::overwrite_existing);
             std::filesystem::remove(copy);
         },
         QMessageBox::No, false},
        {"replaced, answer Yes", [&](const std::string& p) { ASSERT_TRUE(otherLevel(p)); }, QMessageBox::Yes, true},
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }, QMessageBox::NoButton, true},
    };
    for (const Case& c : cases) {
        OpenSaved();
        PaintAt(2, 3, 50);
        Probe(window).mnuFileSave()->trigger();  // the window's own save is no change by another program
        PaintAt(2, 3, 51);
        c.change(path);
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        if (c.answer != QMessageBox::NoButton) modals.Then(ModalDriver::Press(c.answer, &text, &caption, &icon));
        EXPECT_EQ(window->mnuFileSave_Click(), c.written) << c.what;
        if (c.answer != QMessageBox::NoButton) {
            EXPECT_TRUE(text.startsWith("Level05.ck1\n\n")) << text.toStdString();
            EXPECT_TRUE(text.contains("changed by another program")) << text.toStdString();
            EXPECT_EQ(caption, "Warning");
            EXPECT_EQ(icon, QMessageBox::Warning);
        }
        EXPECT_EQ(Probe(window).Changed(), !c.written) << c.what;
        EXPECT_EQ(TileOnDisk(path, 2, 3), c.written ? 51 : 7) << c.what;
        if (c.written) {
            // Written over now: the next save has nothing to ask.
            PaintAt(2, 3, 52);
            EXPECT_TRUE(window->mnuFileSave_Click()) << c.what;
        }
        ExpectNoStrayModals();
        TearDown();
    }
}

// A name typed without an extension gets ".ck" and the level's episode digit, so that
// File/Open and the game both take the file; a name with an extension is kept.
TEST_F(DocumentTest, SaveAsAddsTheEpisodesExtensionToANameWithoutOne) {
    struct Case {
        int16_t episode;
        const char* typed;
        const char* written;
    } cases[] = {
        {1, "Level05", "Level05.ck1"},
        {3, "Level06", "Level06.ck3"},
        {1, "Level07.ck2", "Level07.ck2"},
        {2, "my.level", "my.level"},
    };
    for (const Case& c : cases) {
        Open(30, 20, c.episode);
        PaintAt(2, 2, 17);
        modals.Then(ModalDriver::Choose(dir.QFile(c.typed)));
        EXPECT_TRUE(window->mnuFileSaveAs_Click()) << c.typed;
        EXPECT_EQ(Probe(window).FileName(), dir.QFile(c.written)) << c.typed;
        EXPECT_EQ(TileOnDisk(dir.File(c.written), 2, 2), 17) << c.typed;
        EXPECT_EQ(std::filesystem::exists(dir.File(c.typed)), std::string(c.typed) == c.written) << c.typed;
        ExpectNoStrayModals();
        TearDown();
    }
    // The dialog's question about replacing a file asks about the name with the extension.
    Open(30, 20, 1);
    QString asked;
    modals.Then(ModalDriver::Choose(dir.QFile("Level05")));
    modals.Then(ModalDriver::Press(QMessageBox::No, &asked));
    modals.Then(ModalDriver::Choose(QString()));  // back in the dialog: cancel it
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_TRUE(asked.contains("Level05.ck1")) << asked.toStdString();
    EXPECT_EQ(TileOnDisk(dir.File("Level05.ck1"), 2, 2), 17);
    ExpectNoStrayModals();
}

// ---- Level/Properties ----

namespace {

// Fills the properties dialog when it opens, recording what it showed first.
struct PropertiesAnswer {
    QString width, height;
    int episode = 0;
    bool map = false;
    bool cancel = false;
    // What the dialog showed when it opened (empty initialisers: the answers above are
    // written in braces and leave these out).
    QString shownWidth{}, shownHeight{};
    int shownEpisode = -1;
    bool shownMap = false;
    int anchor = -1;  // an anchor button to click first (0..8, top left first), -1 for none
};

ModalDriver::Handler Answer(PropertiesAnswer& a) {
    return ModalDriver::On<frmProperties>([&a](frmProperties* d) {
        a.shownWidth = d->txtWidth->text();
        a.shownHeight = d->txtHeight->text();
        a.shownEpisode = d->lstEpisode->currentIndex();
        a.shownMap = d->chkMapLevel->isChecked();
        if (a.cancel) {
            d->CancelButton->click();
            return;
        }
        d->txtWidth->setText(a.width);
        d->txtHeight->setText(a.height);
        d->lstEpisode->setCurrentIndex(a.episode);
        d->chkMapLevel->setChecked(a.map);
        if (a.anchor >= 0) d->cmdAnchor[a.anchor]->click();
        d->OKButton->click();
    });
}

}  // namespace

TEST_F(DocumentTest, PropertiesResizeTheLevelAndMoveItToAnotherEpisode) {
    Open(100, 80, 1, 5);
    SetHolderSize(400, 300);
    Probe(window).LevelToSetUp().SetTile(10, 10, 123);
    Probe(window).mnuViewZoomIn()->trigger();
    Probe(window).scrEditX()->setValue(Probe(window).scrEditX()->maximum());
    Probe(window).scrEditY()->setValue(Probe(window).scrEditY()->maximum());
    ASSERT_GT(Probe(window).scrEditX()->value(), 40);

    PropertiesAnswer a{"40", "30", 2, false};
    modals.Then(Answer(a));
    Probe(window).mnuLevelProperties()->trigger();
    EXPECT_EQ(a.shownWidth, "100");
    EXPECT_EQ(a.shownHeight, "80");
    EXPECT_EQ(a.shownEpisode, 0);
    EXPECT_FALSE(a.shownMap);

    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 40);
    EXPECT_EQ(Probe(window).CurrentLevel().Height(), 30);
    EXPECT_EQ(Probe(window).CurrentLevel().Episode(), 3);
    EXPECT_EQ(Probe(window).CurrentLevel().Number(), 5);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(10, 10), 123);
    EXPECT_TRUE(Probe(window).Changed());  // cells were dropped: closing must ask
    // The episode-3 graphics, at 1x again, with the scroll range of the new size.
    EXPECT_EQ(Probe(window).Tiles().Count(), host.TileSets(2).Count());
    EXPECT_EQ(Probe(window).Sprites().Count(), host.SpriteSets(2).Count());
    EXPECT_EQ(Probe(window).Tiles().Zoom(), 0);
    EXPECT_EQ(Probe(window).PickerTiles().Zoom(), 1);
    EXPECT_EQ(Probe(window).PreviewTiles().Zoom(), -3);
    EXPECT_EQ(Probe(window).scrEditX()->maximum(), 40 - 24 + 1);
    EXPECT_EQ(Probe(window).scrEditX()->value(), 40 - 24 + 1);
    EXPECT_EQ(Probe(window).scrEditY()->value(), 30 - 18 + 1);
    const QImage shown = Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(16, 16, QImage::Format_RGB32);
    Probe(window).Tiles().Draw(Probe(window).CurrentLevel().Tile(17, 13), expected, 0, 0);
    EXPECT_EQ(shown.copy(0, 0, 16, 16), expected);
    ExpectNoStrayModals();
}

// The episode of a file is the digit its name ends in: after Level/Properties moved the
// level to another episode, Save offers the name with that digit instead of writing a
// file that would open as the old episode.
TEST_F(DocumentTest, SaveOfALevelMovedToAnotherEpisodeOffersTheNameWithItsDigit) {
    OpenSaved();  // Level05.ck1
    const std::string ck3 = dir.File("Level05.ck3");
    PropertiesAnswer a{"30", "20", 2, false};
    modals.Then(Answer(a));
    Probe(window).mnuLevelProperties()->trigger();
    ASSERT_EQ(Probe(window).CurrentLevel().Episode(), 3);

    // Cancelled: nothing written anywhere, the level still changed.
    QString shown;
    modals.Then(ModalDriver::Choose(QString(), nullptr, nullptr, &shown));
    EXPECT_FALSE(window->mnuFileSave_Click());
    EXPECT_EQ(shown, "Level05.ck3");
    EXPECT_FALSE(std::filesystem::exists(ck3));
    EXPECT_TRUE(Probe(window).Changed());
    // Save As offers the same name.
    modals.Then(ModalDriver::Choose(QString(), nullptr, nullptr, &shown));
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_EQ(shown, "Level05.ck3");

    // Accepted (here through the closing question): the level opens as episode 3 again.
    modals.Then(ModalDriver::Press(QMessageBox::Yes));
    modals.Then(ModalDriver::Choose(QString::fromStdString(ck3)));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Probe(window).FileName(), QString::fromStdString(ck3));
    Level reopened;
    ASSERT_TRUE(reopened.Load(ck3).ok);
    EXPECT_EQ(reopened.Episode(), 3);
    Level old;
    ASSERT_TRUE(old.Load(path).ok);
    EXPECT_EQ(old.Episode(), 1);  // the episode-1 file is as it was

    // Name and episode agree now: Save writes without a dialog.
    PaintAt(4, 4, 33);
    EXPECT_TRUE(window->mnuFileSave_Click());
    EXPECT_EQ(TileOnDisk(ck3, 4, 4), 33);
    ExpectNoStrayModals();
}

namespace {

// The inside of a level numbered cell by cell (tile and object), the border as made.
void NumberTheInside(Level& level) {
    for (int16_t y = 2; y < level.Height() - 2; ++y)
        for (int16_t x = 2; x < level.Width() - 2; ++x) {
            level.SetTile(x, y, static_cast<int16_t>(200 + (y * level.Width() + x) % 400));
            level.SetInfo(x, y, static_cast<int16_t>(1 + (x + y) % 10));
        }
}

// Every cell of `after`: the border tile on its two-cell ring and only there; inside it the
// cell of `before` (dx, dy) back when that was inside `before`'s ring, else the interior tile.
void ExpectMovedInside(const Level& after, const Level& before, int dx, int dy) {
    const auto ring = [](int x, int y, const Level& l) {
        return x < 2 || y < 2 || x >= l.Width() - 2 || y >= l.Height() - 2;
    };
    for (int16_t y = 0; y < after.Height(); ++y)
        for (int16_t x = 0; x < after.Width(); ++x) {
            if (ring(x, y, after)) {
                ASSERT_EQ(after.Tile(x, y), 144) << "ring " << x << "," << y;
                continue;
            }
            const int ox = x - dx, oy = y - dy;
            const bool kept = ox >= 0 && oy >= 0 && ox < before.Width() && oy < before.Height() && !ring(ox, oy, before);
            ASSERT_EQ(after.Tile(x, y), kept ? before.Tile(int16_t(ox), int16_t(oy)) : 143) << x << "," << y;
            ASSERT_EQ(after.Info(x, y), kept ? before.Info(int16_t(ox), int16_t(oy)) : 0) << x << "," << y;
        }
}

}  // namespace

TEST_F(DocumentTest, PropertiesWidenAtTheAnchorWithTheBorderOnlyAtTheEdgesAndUndoBringsTheLevelBack) {
    const struct {
        int anchor;  // button: 3 left, 4 middle, 5 right (the middle row)
        int dx;
    } cases[] = {{3, 0}, {4, 5}, {5, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        Open(60, 20);
        NumberTheInside(Probe(window).LevelToSetUp());
        const Level before = Probe(window).CurrentLevel();
        PropertiesAnswer a{"70", "20", 0, false};
        a.anchor = c.anchor;
        modals.Then(Answer(a));
        Probe(window).mnuLevelProperties()->trigger();
        ASSERT_EQ(Probe(window).CurrentLevel().Width(), 70);
        ExpectMovedInside(Probe(window).CurrentLevel(), before, c.dx, 0);
        EXPECT_EQ(Probe(window).mnuEditUndo()->text(), "&Undo Properties");

        Probe(window).mnuEditUndo()->trigger();
        EXPECT_EQ(Probe(window).CurrentLevel().Width(), 60);
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before.TilePlane());
        EXPECT_EQ(Probe(window).CurrentLevel().InfoPlane(), before.InfoPlane());
        EXPECT_FALSE(Probe(window).Changed());
        TearDown();
    }
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, ShiftMovesTheInsideByTheNumbersGivenAsOneStep) {
    Open(60, 20);
    NumberTheInside(Probe(window).LevelToSetUp());
    const Level before = Probe(window).CurrentLevel();
    int most = 0;
    modals.Then(ModalDriver::On<frmShift>([&most](frmShift* d) {
        most = d->txtAcross->maximum();
        d->txtAcross->setValue(-7);
        d->txtDown->setValue(3);
        d->OKButton->click();
    }));
    Probe(window).mnuLevelShift()->trigger();
    EXPECT_EQ(most, 55);  // the largest move that leaves a column of the inside in it
    ExpectMovedInside(Probe(window).CurrentLevel(), before, -7, 3);
    EXPECT_EQ(Probe(window).mnuEditUndo()->text(), "&Undo Shift");
    EXPECT_TRUE(Probe(window).Changed());
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before.TilePlane());
    EXPECT_EQ(Probe(window).CurrentLevel().InfoPlane(), before.InfoPlane());
    EXPECT_FALSE(Probe(window).Changed());

    // Cancelled, and a move of nothing: no step.
    modals.Then(ModalDriver::On<frmShift>([](frmShift* d) { d->CancelButton->click(); }));
    Probe(window).mnuLevelShift()->trigger();
    modals.Then(ModalDriver::On<frmShift>([](frmShift* d) { d->OKButton->click(); }));
    Probe(window).mnuLevelShift()->trigger();
    EXPECT_EQ(Probe(window).mnuEditUndo()->text(), "&Undo");
    ExpectNoStrayModals();
}

// A level made elsewhere wider than the old dialog allowed, and with more cells than the
// size rule takes: its own size passes, so its episode and map flag can be changed.
TEST_F(DocumentTest, PropertiesOfALevelOutsideTheSizeRuleAcceptItsOwnSize) {
    Open(175, 150, 1, 5);
    PropertiesAnswer a{"175", "150", 1, true};
    modals.Then(Answer(a));
    Probe(window).mnuLevelProperties()->trigger();
    EXPECT_EQ(a.shownWidth, "175");
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 175);
    EXPECT_EQ(Probe(window).CurrentLevel().Height(), 150);
    EXPECT_EQ(Probe(window).CurrentLevel().Episode(), 2);
    EXPECT_EQ(Probe(window).CurrentLevel().Number(), 80);
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, PropertiesMapFlagAndUnchangedOk) {
    struct Case {
        int16_t number;
        bool check;
        bool shownMap;
        int16_t after;
        bool changed;
    } cases[] = {
        {5, true, false, 80, true},    // checking it makes the map level
        {80, false, true, 80, false},  // clearing it keeps 80
        {5, false, false, 5, false},   // nothing changed
    };
    for (const Case& c : cases) {
        Open(40, 30, 1, c.number);
        Probe(window).mnuViewZoomOut()->trigger();
        PropertiesAnswer a{"40", "30", 0, c.check};
        modals.Then(Answer(a));
        Probe(window).mnuLevelProperties()->trigger();
        EXPECT_EQ(a.shownMap, c.shownMap) << c.number;
        EXPECT_EQ(Probe(window).CurrentLevel().Number(), c.after) << c.number;
        EXPECT_EQ(Probe(window).Changed(), c.changed) << c.number;
        EXPECT_EQ(Probe(window).Tiles().Zoom(), 0) << c.number;  // OK always returns to 1x
        TearDown();
    }
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, PropertiesCancelChangesNothingNotEvenTheZoom) {
    Open(40, 30);
    Probe(window).mnuViewZoomIn()->trigger();
    PropertiesAnswer a;
    a.cancel = true;
    modals.Then(Answer(a));
    Probe(window).mnuLevelProperties()->trigger();
    EXPECT_EQ(Probe(window).Tiles().Zoom(), 1);
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 40);
    EXPECT_FALSE(Probe(window).Changed());
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, PropertiesRefuseAnEpisodeWithoutGraphics) {
    Open(40, 30);
    host.missingEpisode = 2;
    PropertiesAnswer a{"50", "30", 1, false};
    QString text;
    modals.Then(Answer(a));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    Probe(window).mnuLevelProperties()->trigger();
    EXPECT_TRUE(text.contains("Keen 2")) << text.toStdString();
    EXPECT_EQ(Probe(window).CurrentLevel().Episode(), 1);
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 40);
    ExpectNoStrayModals();
}

TEST_F(DocumentTest, FileCommandsGoToTheHost) {
    Open(40, 30);
    Probe(window).mnuFileNew()->trigger();
    Probe(window).mnuFileOpen()->trigger();
    Probe(window).mnuFileImportTiled()->trigger();
    Probe(window).mnuFileSetPaths()->trigger();
    Probe(window).mnuFileExit()->trigger();
    EXPECT_EQ(host.newCalls, 1);
    EXPECT_EQ(host.openCalls, 1);
    EXPECT_EQ(host.importCalls, 1);
    EXPECT_EQ(host.setPathsCalls, 1);
    EXPECT_EQ(host.exitCalls, 1);
    // The menu bar the main window shows for this window.
    QStringList titles;
    for (QMenu* menu : window->Menus()) titles << menu->title();
    EXPECT_EQ(titles.join(' ').toStdString(), "&File &Edit &View &Tools &Level");
    QStringList items;
    for (QAction* a : window->Menus()[0]->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(items.join(' ').toStdString(),
              "&New|Ctrl+N &Open...|Ctrl+O Open &Recent| &Save|Ctrl+S Save &As...|Ctrl+Shift+S &Close|Ctrl+W - &Import| "
              "&Export| Export &Image...| - Set &Paths| - E&xit|Ctrl+Q");
    EXPECT_EQ(Probe(window).mnuFileImportTiled()->text(), "&Tiled Map...");
    EXPECT_EQ(Probe(window).mnuFileExportTiled()->text(), "&Tiled Map...");
}
