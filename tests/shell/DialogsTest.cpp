// The set-paths, level properties and recovery dialogs, the file dialog filters, the
// recent files menu and the pointer placement, driven through their real widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "GuiTestSupport.h"
#include "PlaceCursor.h"
#include "RecentFilesMenu.h"
#include "StateFile.h"
#include "cCommonDialog.h"
#include "frmProperties.h"
#include "frmRecover.h"
#include "frmSetPaths.h"

using guitest::ModalDriver;

namespace {

// These tests build the real dialogs, fill their boxes and click their buttons, then read the
// results from public members such as Cancelled. A message box or file dialog holds up the click
// that opens it, so its answer is queued on a ModalDriver beforehand. Afterwards an empty queue
// shows that the expected box came, and an empty list of unexpected ones that no other did.
// Folders for the path tests are made in a scratch folder and filled with one-byte files, so names
// and not contents decide there.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(SetPathsDialog, OkChecksEveryFilledFolderForABitmapOrItsEpisodesGameFiles) {
    guitest::ScratchFolder dir;
    std::filesystem::create_directories(dir.File("screen"));
    Touch(dir.File("screen/SCREEN.bmp"));
    std::filesystem::create_directories(dir.File("text"));
    Touch(dir.File("text/readme.txt"));
    std::filesystem::create_directories(dir.File("upper"));
    Touch(dir.File("upper/1TIL0000.BMP"));
    // The bitmap's name belongs to a folder here, so a check by name alone would wrongly accept
    // it.
    std::filesystem::create_directories(dir.File("dironly/sub.bmp"));
    std::filesystem::create_directories(dir.File("keen2"));
    Touch(dir.File("keen2/egahead.ck2"));
    // Folders whose paths are 255 and 256 bytes long, each holding a bitmap.
    const std::size_t base = dir.Path().size() + 1;
    // The lengths below are unsigned, so a scratch path longer than 255 bytes would wrap round to
    // a huge count; this stops the test well before that.
    ASSERT_LT(base, 200u);
    // The base counts the scratch path and one slash. With a base of 30, for example, the names
    // get 225 and 226 letters and the full paths 255 and 256 bytes, one on each side of the limit.
    const std::string fits = std::string(255 - base, 'f'), tooLong = std::string(256 - base, 'l');
    for (const std::string& name : {fits, tooLong}) {
        std::filesystem::create_directories(dir.File(name));
        Touch(dir.File(name + "/1til0000.bmp"));
    }
    // Confirms that joining adds exactly one slash, on which the two lengths rest.
    ASSERT_EQ(dir.File(fits).size(), 255u);
    const QString ok = dir.QFile("screen"), none;
    const char* const invalid = "All paths must be valid!\n\n";
    const char* const tooLongForKeen3 = "The Keen 3 path is 256 bytes long; the settings file keeps at most 255.";
    struct Case {
        QString paths[3];
        const char* message;  // nullptr: accepted
    } cases[] = {
        {{ok, ok, ok}, nullptr},
        {{dir.QFile("upper"), ok, ok}, nullptr},
        {{none, ok, ok}, nullptr},  // an episode the user does not have
        {{ok, none, none}, nullptr},
        {{none, dir.QFile("keen2"), none}, nullptr},  // a game folder, found in any case
        {{none, none, dir.QFile(fits)}, nullptr},
        {{none, none, none}, "Please give the folder of at least one episode."},
        {{ok, dir.QFile("text"), ok}, invalid},
        {{ok, dir.QFile("nowhere"), ok}, invalid},
        {{ok, ok, dir.QFile("dironly")}, invalid},  // a folder named like a bitmap is not one
        {{dir.QFile("keen2"), none, none}, invalid},  // episode 2's game files are not episode 1's
        {{none, none, dir.QFile(tooLong)}, tooLongForKeen3},
        {{dir.QFile("text"), none, dir.QFile(tooLong)}, invalid},  // boxes are checked in order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.paths[0] + "|" + c.paths[1] + "|" + c.paths[2]).toStdString());
        // A new driver and dialog for each case keep a Cancelled flag or a queued answer from
        // reaching the next one.
        ModalDriver modals;
        frmSetPaths dialog;
        dialog.show();
        for (int i = 0; i < 3; ++i) dialog.txtPath[i]->setText(c.paths[i]);
        QString text;
        // The answer has to be queued before the click, because the click does not return until
        // the message box is closed. Accepted cases queue nothing, so a box there counts as
        // unexpected.
        if (c.message) modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
        dialog.cmdOK->click();
        // A refusal leaves the dialog open with Cancelled still true, so a caller cannot take the
        // refused paths for accepted ones.
        EXPECT_EQ(dialog.Cancelled, c.message != nullptr);
        EXPECT_EQ(dialog.isVisible(), c.message != nullptr);
        if (c.message) {
            // The general sentence is followed by a reason that varies with the folder, so just
            // the beginning is compared.
            EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.txtPath[i]->text(), c.paths[i]);  // boxes keep their text
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty());
    }
}

// A refusal names the episode, the folder and what it lacks, and what the box takes; each
// box says so beside it too.
TEST(SetPathsDialog, ARefusalNamesTheEpisodeAndWhatIsMissing) {
    guitest::ScratchFolder dir;
    std::filesystem::create_directories(dir.File("text"));
    Touch(dir.File("text/readme.txt"));
    std::filesystem::create_directories(dir.File("keen2"));
    // These are episode 2's files in a folder offered to the Keen 1 box below, so the message must
    // ask for episode 1's file names.
    Touch(dir.File("keen2/EGAHEAD.CK2"));
    Touch(dir.File("file.bmp"));
    // The same words are expected in the refusal and in the label beside the box, so they are
    // written once.
    const std::string takes1 = "the game's folder, holding KEEN1.EXE and EGAHEAD.CK1, or a folder of exported bitmaps";
    const struct {
        int box;
        std::string folder, said;
    } cases[] = {
        {1, dir.File("text"),
         "The Keen 2 path " + dir.File("text") +
             " holds neither the game's EGAHEAD.CK2 nor exported bitmaps (2til0000.bmp ...).\nIt takes the game's "
             "folder, holding KEEN2.EXE and EGAHEAD.CK2, or a folder of exported bitmaps."},
        {0, dir.File("keen2"),
         "The Keen 1 path " + dir.File("keen2") + " holds neither the game's EGAHEAD.CK1 nor exported bitmaps "
                                                  "(1til0000.bmp ...).\nIt takes " + takes1 + "."},
        {2, dir.File("nowhere"), "The Keen 3 path " + dir.File("nowhere") + " does not exist."},
        {2, dir.File("file.bmp"), "The Keen 3 path " + dir.File("file.bmp") + " is not a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ModalDriver modals;
        frmSetPaths dialog;
        dialog.show();
        // The other two boxes stay empty, which is allowed, so the message can concern this box
        // alone.
        dialog.txtPath[c.box]->setText(QString::fromStdString(c.folder));
        QString text;
        modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
        dialog.cmdOK->click();
        EXPECT_TRUE(text.startsWith("All paths must be valid!\n\n" + QString::fromStdString(c.said)))
            << text.toStdString();
        EXPECT_TRUE(dialog.Cancelled);
    }
    frmSetPaths dialog;
    EXPECT_EQ(dialog.lblTakes[0]->text().toStdString(), takes1);
    // Boxes are indexed from 0 and episodes from 1, so box 2 goes with TakesText(3).
    EXPECT_EQ(dialog.txtPath[2]->toolTip(), frmSetPaths::TakesText(3));
    EXPECT_TRUE(frmSetPaths::TakesText(3).contains("KEEN3.EXE and EGAHEAD.CK3"));
}

TEST(SetPathsDialog, CancelEscAndTheCloseBoxLeaveItCancelled) {
    for (int way = 0; way < 3; ++way) {
        frmSetPaths dialog;
        dialog.show();
        // The window must be on screen before a key press is sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The three ways out are the Cancel button, the Esc key and closing the window; a new
        // dialog for each shows that none relies on another.
        if (way == 0) dialog.cmdCancel->click();
        if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 2) dialog.close();
        EXPECT_TRUE(dialog.Cancelled) << way;
        EXPECT_FALSE(dialog.isVisible()) << way;
    }
}

TEST(SetPathsDialog, BrowsePutsTheChosenFilesFolderIntoItsOwnBox) {
    guitest::ScratchFolder dir;
    std::filesystem::create_directories(dir.File("K1"));
    Touch(dir.File("K1/1til0000.bmp"));
    ModalDriver modals;
    frmSetPaths dialog;
    // The starting folder is put in the middle box, so a button wired to a different box would be
    // noticed.
    dialog.txtPath[1]->setText(dir.QFile("K1"));
    dialog.show();
    QString folder, title;
    // Besides choosing the file, the driver notes the folder and title the file dialog opened
    // with, which cannot be read once it has closed.
    modals.Then(ModalDriver::Choose(dir.QFile("K1/1til0000.bmp"), &folder, &title));
    dialog.cmdBrowse[1]->click();
    EXPECT_EQ(title, "Select Path");
    EXPECT_EQ(folder, dir.QFile("K1"));  // starts in the folder of the box beside the button
    EXPECT_EQ(dialog.txtPath[1]->text(), dir.QFile("K1"));
    EXPECT_EQ(dialog.txtPath[0]->text(), "");

    // The text is not even a folder, which shows that cancelling neither checks nor clears the
    // box.
    dialog.txtPath[2]->setText("kept");
    modals.Then(ModalDriver::Choose(QString()));  // cancelled: the box stays as it was
    dialog.cmdBrowse[2]->click();
    EXPECT_EQ(dialog.txtPath[2]->text(), "kept");
    EXPECT_EQ(modals.Pending(), 0u);

    // Any file of a game folder names it: the filter offers the game's files too.
    std::filesystem::create_directories(dir.File("keen1"));
    Touch(dir.File("keen1/KEEN1.EXE"));
    QStringList filters;
    QString selectedFilter;
    // The filters must be read while the file dialog is still open, so this handler copies them
    // first and then passes the dialog on to the usual chooser.
    modals.Then([&](QWidget* w) {
        // If some other window came up the lists would stay empty, and the size check below would
        // stop the test before indexing them.
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            filters = d->nameFilters();
            selectedFilter = d->selectedNameFilter();
        }
        ModalDriver::Choose(dir.QFile("keen1/KEEN1.EXE"))(w);
    });
    dialog.cmdBrowse[0]->click();
    EXPECT_EQ(dialog.txtPath[0]->text(), dir.QFile("keen1"));
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith("Keen Game Files (")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("*.EXE") && filters[0].contains("*.CK1")) << filters[0].toStdString();
    EXPECT_TRUE(filters[1].startsWith("Keen Bitmaps (")) << filters[1].toStdString();
    EXPECT_EQ(selectedFilter, filters[0]) << "the game's folder is the main case";

    // The root folder keeps its slash, since cutting it off would leave an empty path, and a bare
    // file name has no folder at all.
    EXPECT_EQ(frmSetPaths::FolderOf("/games/k1/1til0000.bmp"), "/games/k1");
    EXPECT_EQ(frmSetPaths::FolderOf("/A.BMP"), "/");
    EXPECT_EQ(frmSetPaths::FolderOf("A.BMP"), "");
}

TEST(PropertiesDialog, OkChecksTheSizeRuleWidthFirst) {
    // The side limits follow from the cell limit: 1470 x 17 is 24990 cells, while 1471 x 17 would
    // be 25007. Likewise 1041 x 24 is 24984 and 1042 x 24 is 25008. A size within both side limits
    // can still have too many cells, as 160 x 160 does.
    struct Case {
        QString w, h;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"24", "17", nullptr},
        {"175", "100", nullptr},
        {"1470", "17", nullptr},
        {"23", "17", "Width should be between 24 and 1470"},
        {"1471", "17", "Width should be between 24 and 1470"},
        {"24", "16", "Height should be between 17 and 1041"},
        {"24", "1042", "Height should be between 17 and 1041"},
        {"160", "160", "A level of 160 x 160 has 25600 cells; the game plays levels of at most 25000"},
        {"", "", "Width should be between 24 and 1470"},
        {"abc", "20", "Width should be between 24 and 1470"},
        {"30", "", "Height should be between 17 and 1041"},
        {"30cells", "20 rows", nullptr},  // pasted text: its leading number counts
        {"99999999999", "20", "Width should be between 24 and 1470"},
        // Pasted numbers past 32 bits whose low 32 bits lie in the range (2^32 + 100,
        // 2^32 + 17, 2^64 + 100) are still out of it.
        {"4294967396", "20", "Width should be between 24 and 1470"},
        {"30", "4294967313", "Height should be between 17 and 1041"},
        {"18446744073709551716", "20", "Width should be between 24 and 1470"},
    };
    for (const Case& c : cases) {
        ModalDriver modals;
        frmProperties dialog;
        dialog.show();
        // Setting the text directly goes past the key filter, as pasting can, so the OK button has
        // to cope with letters, blanks and very long numbers itself.
        dialog.txtWidth->setText(c.w);
        dialog.txtHeight->setText(c.h);
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The icon is caught with the text and title because a refusal must appear as a warning.
        if (c.message) modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, &title, &icon));
        dialog.OKButton->click();
        EXPECT_EQ(dialog.Cancelled, c.message != nullptr) << c.w.toStdString() << " x " << c.h.toStdString();
        if (c.message) {
            // The whole text is compared, so with both boxes wrong the message speaks of the width
            // and says nothing of the height.
            EXPECT_EQ(text, c.message);
            EXPECT_EQ(title, "Error");
            EXPECT_EQ(icon, QMessageBox::Warning);
            EXPECT_TRUE(dialog.isVisible());
            // The refused entry is left in its box to be corrected.
            EXPECT_EQ(dialog.txtWidth->text(), c.w);
        }
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty());
    }
}

// A level made elsewhere outside the rule (175 x 150 has 26250 cells) passes unchanged,
// so that its episode or map flag can be changed; any other size goes by the rule.
TEST(PropertiesDialog, TheLevelsOwnSizeAlwaysPassesAndTheAnchorIsRead) {
    // 175 x 142 is 24850 cells and passes by the rule. 175 x 149 is smaller than the level's own
    // size but has 26075 cells, so being a reduction does not excuse it.
    struct Case {
        QString w, h;
        bool accepted;
    } cases[] = {{"175", "150", true}, {"175", "142", true}, {"176", "150", false}, {"175", "149", false}};
    for (const Case& c : cases) {
        ModalDriver modals;
        frmProperties dialog;
        // Nothing in a dialog that has not been shown counts as visible, so isHidden is asked
        // here: it tells whether the button itself was hidden.
        EXPECT_TRUE(dialog.cmdAnchor[4]->isHidden()) << "a new level has no anchor";
        // Giving the current size fills the boxes, brings out the anchor buttons and makes that
        // exact size acceptable.
        dialog.SetCurrentSize(175, 150);
        dialog.show();
        EXPECT_EQ(dialog.txtWidth->text(), "175");
        EXPECT_TRUE(dialog.cmdAnchor[4]->isVisible());
        dialog.txtWidth->setText(c.w);
        dialog.txtHeight->setText(c.h);
        if (!c.accepted) modals.Then(ModalDriver::Press(QMessageBox::Ok));
        dialog.OKButton->click();
        EXPECT_EQ(dialog.Cancelled, !c.accepted) << c.w.toStdString() << " x " << c.h.toStdString();
        EXPECT_EQ(modals.Pending(), 0u);
    }
    frmProperties dialog;
    dialog.SetCurrentSize(60, 20);
    // Until a button is clicked the level is held at its start in both directions.
    EXPECT_EQ(dialog.AcrossAnchor(), Level::Anchor::Start);
    EXPECT_EQ(dialog.DownAnchor(), Level::Anchor::Start);
    // The buttons form a grid of three by three, numbered along the rows. Button 5 is column 5 % 3
    // = 2 and row 5 / 3 = 1, so End across and Middle down. Button 0 comes last to show that the
    // choice can go back to the default.
    const struct {
        int button;
        Level::Anchor across, down;
    } anchors[] = {{5, Level::Anchor::End, Level::Anchor::Middle}, {7, Level::Anchor::Middle, Level::Anchor::End},
                   {0, Level::Anchor::Start, Level::Anchor::Start}};
    for (const auto& a : anchors) {
        dialog.cmdAnchor[a.button]->click();
        EXPECT_EQ(dialog.AcrossAnchor(), a.across) << a.button;
        EXPECT_EQ(dialog.DownAnchor(), a.down) << a.button;
        EXPECT_EQ(dialog.cmdAnchor[a.button]->text(), QString(QChar(0x25CF))) << "the chosen one holds the dot";
    }
}

TEST(PropertiesDialog, SizeBoxesTakeOnlyDigitsAndBackspace) {
    frmProperties dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Level Properties");
    EXPECT_EQ(dialog.lstEpisode->count(), 3);
    EXPECT_EQ(dialog.lstEpisode->currentIndex(), 0);
    EXPECT_EQ(dialog.lstEpisode->itemText(2), "3 - Keen Must Die");
    // Real key presses are sent here, unlike setText, so each character meets the filter: from
    // eight typed characters the digits 1, 2 and 3 remain.
    QTest::keyClicks(dialog.txtWidth, "1a2 -3.x");
    EXPECT_EQ(dialog.txtWidth->text(), "123");
    QTest::keyClick(dialog.txtWidth, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtWidth->text(), "12");
    QTest::keyClicks(dialog.txtHeight, "+4e5");
    EXPECT_EQ(dialog.txtHeight->text(), "45");

    // FilterKey changes its argument in place: a refused key becomes 0, while digits and the codes
    // 8 and 22 pass unchanged.
    int16_t keys[] = {'0', '9', 8, 'a', ' ', '-', 127, 22};
    int16_t kept[] = {'0', '9', 8, 0, 0, 0, 0, 22};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // A copy is filtered so that the failure message can still print the key that went in.
        int16_t k = keys[i];
        frmProperties::FilterKey(k);
        EXPECT_EQ(k, kept[i]) << keys[i];
    }
}

TEST(PropertiesDialog, EnterIsOkAndEscIsCancel) {
    frmProperties dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // 40 x 30 passes the size rule, so OK brings up no message box. No driver is present to close
    // one, and the test would hang.
    dialog.txtWidth->setText("40");
    dialog.txtHeight->setText("30");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    // The same dialog is shown again after Esc, so the OK that follows has to turn Cancelled from
    // true back to false.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The key goes to the width box, which shows that Enter reaches the OK button while the user
    // is typing a size.
    QTest::keyClick(dialog.txtWidth, Qt::Key_Return);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FileDialogFilter, PatternsAlsoMatchUpperAndLowerCaseNames) {
    // The string alternates labels and patterns, so four parts make two filters.
    const QStringList filters = cCommonDialog::NameFilters("All Levels|Level??.ck?|Keen Bitmaps|*.bmp");
    ASSERT_EQ(filters.size(), 2);
    // Each distinct spelling is listed once: a mixed-case pattern gives three, while "*.bmp" is
    // lower case already and gives two.
    EXPECT_EQ(filters[0], "All Levels (Level??.ck? LEVEL??.CK? level??.ck?)");
    EXPECT_EQ(filters[1], "Keen Bitmaps (*.bmp *.BMP)");
    EXPECT_TRUE(cCommonDialog::NameFilters("").isEmpty());
}

TEST(FileDialog, CancelClearsTheOutputsAndSuccessGivesTheFullPath) {
    guitest::ScratchFolder dir;
    Touch(dir.File("Level03.ck2"));
    ModalDriver modals;
    cCommonDialog dialog;
    // The outputs start with text in them, so that clearing them on cancel can be seen.
    QString name = "x", title = "y", filter = "All Levels|Level??.ck?|Keen 2 Levels|Level??.ck2";
    bool readOnly = false;
    int32_t index = 1, flags = cCommonDialog::kExplorer;
    modals.Then(ModalDriver::Choose(QString()));
    EXPECT_FALSE(dialog.ChooseOpenFileName(name, title, true, false, readOnly, true, filter, index,
                                           QString::fromStdString(dir.Path()), "Open Levels", "", nullptr, flags));
    EXPECT_EQ(name, "");
    EXPECT_EQ(title, "");
    EXPECT_EQ(filter, "");
    // Cancelling an open dialog sets the index to -1, whereas a cancelled save further down gives
    // 0; callers must not expect one value for both.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(flags, 0);

    // The cancelled call emptied the filter, index and flags, so they have to be set again before
    // the next one.
    filter = "All Levels|Level??.ck?|Keen 2 Levels|Level??.ck2";
    index = 2;
    // The extra bits are put in so that the check below can show they do not come back out.
    flags = cCommonDialog::kExplorer | 0x60;
    modals.Then(ModalDriver::Choose(dir.QFile("Level03.ck2")));
    EXPECT_TRUE(dialog.ChooseOpenFileName(name, title, true, false, readOnly, true, filter, index,
                                          QString::fromStdString(dir.Path()), "Open Levels", "", nullptr, flags));
    EXPECT_EQ(name, dir.QFile("Level03.ck2"));
    EXPECT_EQ(title, "Level03.ck2");
    // Filters are numbered from 1, so 2 means the second pair, "Keen 2 Levels".
    EXPECT_EQ(index, 2);
    // The filter returned is the chosen pair alone, its label and pattern parted by a zero
    // character. The zero has to be added as a QChar, since it would end an ordinary literal.
    EXPECT_EQ(filter, QStringLiteral("Keen 2 Levels") + QChar(0) + "Level??.ck2");
    EXPECT_EQ(flags & 0x60, 0);
    EXPECT_EQ(flags & cCommonDialog::kFileMustExist, cCommonDialog::kFileMustExist);
    EXPECT_EQ(modals.Pending(), 0u);

    QString saveName;
    modals.Then(ModalDriver::Choose(QString()));
    EXPECT_FALSE(dialog.ChooseSaveFileName(saveName, title, true, filter, index, "", "Save File As", "", nullptr, flags));
    EXPECT_EQ(index, 0);
}

TEST(PlaceCursor, MeasuresFromTheOuterCornerOfAWindowOrControl) {
    QWidget top;
    top.setGeometry(120, 80, 300, 200);
    QWidget* child = new QWidget(&top);
    child->setGeometry(30, 40, 50, 50);
    top.show();
    // The frame around a window has its final place once the window is on screen, and the expected
    // position is measured from that frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    PlaceCursor(&top, 10, 20);
    // For a top-level window the distance counts from the frame, title bar included, not from the
    // client area that setGeometry placed.
    EXPECT_EQ(QCursor::pos(), top.frameGeometry().topLeft() + QPoint(10, 20));
    PlaceCursor(child, 5, 6);
    // For a child it counts from the child's own corner: (30, 40) plus (5, 6) is (35, 46) within
    // the parent.
    EXPECT_EQ(QCursor::pos(), top.mapToGlobal(QPoint(35, 46)));
}

// What a menu shows of an item's text: "&&" is one '&', a lone '&' marks the next letter.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The mark is skipped and the character after it is taken as it stands, so "Tom && Jerry"
        // gives "Tom & Jerry" and "&1" gives "1". A mark at the very end has nothing to skip to
        // and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

TEST(RecentFilesMenu, EachItemShowsItsWholePathAndOnlyItsNumberIsAMnemonic) {
    const QStringList files = {QStringLiteral("/keen/Tom & Jerry/Level01.ck1"), QStringLiteral("/k&k/&Level02.ck1"),
                               QStringLiteral("/keen/Level03.ck1")};
    // The list outlives the StateFile object that writes it, so entries from earlier tests must go
    // first; it is cleared again at the end for the tests that follow.
    StateFile().ClearRecentFiles();
    // The level remembered last is listed first, so they are added backwards to bring files[0] to
    // the top.
    for (auto it = files.rbegin(); it != files.rend(); ++it) StateFile().RememberLevel(*it);
    QMenu file;
    QAction* open = file.addAction(QStringLiteral("&Open"));
    RecentFilesMenu recent(&file, open, nullptr);
    QStringList shown;
    for (QAction* item : recent.actions()) {
        // The separator and the Clear item are not files, and counting them would shift the
        // numbers expected below.
        if (item->isSeparator() || item == recent.mnuFileRecentClear) continue;
        // The number of items seen so far gives the expected key: Alt+1 for the first, Alt+2 for
        // the second. A path whose '&' was not doubled would also fail when its shown text is
        // compared below.
        EXPECT_EQ(QKeySequence::mnemonic(item->text()), QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + shown.size())))
            << item->text().toStdString();
        shown << Shown(item->text());
    }
    EXPECT_EQ(shown, (QStringList{"1 " + files[0], "2 " + files[1], "3 " + files[2]}));
    StateFile().ClearRecentFiles();
}

// However many copies a crash left, the dialog fits the screen: the list scrolls, and a
// long one is counted.
TEST(RecoverDialog, ALongListScrollsWithItsCountInADialogNoTallerThanTheScreen) {
    // The two counts lie on either side of the limit above which the dialog states how many levels
    // it lists.
    for (const int count : {3, 300}) {
        SCOPED_TRACE(count);
        QList<frmRecover::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({QStringLiteral("/keen/Level%1.ck1").arg(i), 1, QDateTime::fromSecsSinceEpoch(i), QString()});
        frmRecover dialog(entries);
        dialog.show();
        // Lets the layout settle, because the frame height and the scroll range are read next.
        QCoreApplication::processEvents();
        const QRect room = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().height(), room.height());
        EXPECT_EQ(dialog.lstLevels->topLevelItemCount(), count);
        const bool longList = count > frmRecover::kListedWithoutCount;
        EXPECT_EQ(dialog.lblCount->isVisible(), longList);
        if (longList) {
            EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("%1 levels").arg(count));
            // A scroll range above zero means that some rows do not fit, so the height was limited
            // by scrolling and not by dropping entries; the item count above confirms it.
            EXPECT_GT(dialog.lstLevels->verticalScrollBar()->maximum(), 0) << "the list scrolls";
        }
    }
}

// A copy whose name was refused opens untitled; the list says why where its name would be.
TEST(RecoverDialog, ACopyWhoseNameWasRefusedShowsWhyItIsUntitled) {
    const QString note = QStringLiteral("its file name /home/me/notes.txt is not a level file's name");
    // Both entries have the same time and differ in name and note, so the second serves as the
    // ordinary case beside the refused one.
    frmRecover dialog({{QString(), 1, QDateTime::fromSecsSinceEpoch(0), note},
                       {QStringLiteral("/keen/Level01.ck1"), 1, QDateTime::fromSecsSinceEpoch(0), QString()}});
    const QTreeWidgetItem* refused = dialog.lstLevels->topLevelItem(0);
    EXPECT_EQ(refused->text(0), QStringLiteral("Untitled"));
    // The column has room for the short word alone, so the reason goes into the tool tip; an
    // ordinary entry shows its full path there.
    EXPECT_EQ(refused->toolTip(0), QStringLiteral("Untitled: ") + note);
    EXPECT_EQ(dialog.lstLevels->topLevelItem(1)->toolTip(0), QStringLiteral("/keen/Level01.ck1"));
}

// A few damaged copies are the message box they always were; hundreds are the same words
// over a scrolling list with their count, not a box taller than the screen.
TEST(RecoverDialog, ManyDamagedCopiesAreAScrollingListWithTheirCount) {
    const QString intro = QStringLiteral(
        "These recovery copies are damaged and cannot be opened; they were set aside and will not be offered again:");
    // The counts lie on either side of kListedInABox, the limit that decides between a message box
    // and the list dialog.
    for (const int count : {2, 300}) {
        SCOPED_TRACE(count);
        QStringList copies;
        for (int i = 0; i < count; ++i)
            copies << QStringLiteral("/state/tessarine/1-a-%1.recovery.damaged\n    damaged (its checksum does not match)")
                          .arg(i);
        ModalDriver modals;
        QString text;
        // The checks on the list run inside the handler, so if no such dialog came they would be
        // skipped without notice; this flag makes that a failure.
        bool listed = false;
        if (count <= kListedInABox) {
            modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
        } else {
            modals.Then(ModalDriver::On<frmDamagedCopies>([&](frmDamagedCopies* d) {
                listed = true;
                // The dialog has just been opened, so its events are handled before its height and
                // scroll range are measured.
                QCoreApplication::processEvents();
                EXPECT_LE(d->frameGeometry().height(), d->screen()->availableGeometry().height());
                EXPECT_EQ(d->lblExplanation->text(), intro);
                EXPECT_EQ(d->lblCount->text(), QStringLiteral("%1 copies").arg(count));
                EXPECT_EQ(d->lstCopies->count(), count);
                // The last row is compared to show that a long list is complete and not cut short.
                EXPECT_EQ(d->lstCopies->item(count - 1)->text(), copies.last());
                EXPECT_GT(d->lstCopies->verticalScrollBar()->maximum(), 0) << "the list scrolls";
                // Closing the dialog comes last: its widgets must still be there for the checks,
                // and TellDamagedCopies does not return until it is closed.
                d->cmdOK->click();
            }));
        }
        // The call blocks while its window is open, so the answer had to be queued before it, and
        // the results can be read straight after.
        TellDamagedCopies(nullptr, copies);
        if (count <= kListedInABox) {
            // In a message box the copies follow the introduction after a blank line, one after
            // another in the order given.
            EXPECT_EQ(text, intro + "\n\n" + copies.join(QLatin1Char('\n')));
        } else {
            EXPECT_TRUE(listed) << "no list dialog";
        }
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty());
    }
}
