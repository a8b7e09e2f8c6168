// The edit window as part of the workbench: the planes View shows and the painting it
// refuses in a hidden one, the title's modified mark, the mode commands, and File/Export
// Image against cklevel render.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include "EditFixture.h"
#include "EditHistory.h"
#include "Level.h"
#include "StampTool.h"
#include "frmExportImage.h"

namespace {

using edittest::EditWindowTest;
using guitest::ModalDriver;

// Compares what the window shows with what the level draws by itself: Shown() grabs the edit area,
// DrawnWith() builds the expected picture from the same level, graphics and size.
class WorkbenchTest : public EditWindowTest {
protected:
    // The edit area as shown, and as the level draws with only these planes.
    QImage Shown() const { return Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage DrawnWith(unsigned planes) const {
        QImage expected(Probe(window).picEdit()->size(), QImage::Format_RGB32);
        // As the area fills itself before it draws the level.
        expected.fill(Probe(window).picEdit()->BackColor());
        Probe(window).CurrentLevel().Display(expected, 0, 0, Probe(window).Tiles(), Probe(window).Sprites(), 0, 0, -1, -1,
                                             planes);
        return expected;
    }
    QString Status() const { return Probe(window).staEdit()->currentMessage(); }
    void Click(int cx, int cy, Qt::MouseButton b = Qt::LeftButton) {
        Press(b, cx * 16 + 4, cy * 16 + 4);
        Release(b, cx * 16 + 4, cy * 16 + 4);
    }

    guitest::ScratchFolder dir;
};

// A level with objects on it, so that hiding them shows.
void PlaceObjects(Level& level) {
    // Written straight into the level, past the window's gestures, so no undo step arises and the
    // level does not count as changed. The tests rely on these cells: object 1 at (3, 3) and
    // object 2 at (8, 4).
    level.SetInfo(3, 3, 1);
    level.SetInfo(8, 4, 2);
    level.SetInfo(5, 6, levelstats::kStartValue);
}

TEST_F(WorkbenchTest, HiddenSpritesAreNotDrawnAndNotPainted) {
    OpenWithMenuBar(30, 20);
    PlaceObjects(Probe(window).LevelToSetUp());
    Probe(window).mnuViewGrid()->setChecked(false);
    // The objects were set behind the window's back, so the area is told to draw again before it
    // is compared.
    Probe(window).picEdit()->repaint();
    ASSERT_EQ(Shown(), DrawnWith(Level::kBothPlanes));
    // The objects must make a visible difference, or the check after hiding them would pass with
    // nothing hidden.
    ASSERT_NE(DrawnWith(Level::kBothPlanes), DrawnWith(Level::kTilePlane));

    Key(Qt::Key_2, Qt::ControlModifier);  // View/Show Sprites off
    EXPECT_FALSE(Probe(window).mnuViewShowSprites()->isChecked());
    EXPECT_EQ(Shown(), DrawnWith(Level::kTilePlane));

    // Sprite mode: the left button would place, the right one clear; both are refused.
    Key(Qt::Key_S);
    ASSERT_EQ(Probe(window).Mode(), 1);
    // The count before the refused clicks. A refusal must not leave even an empty step behind,
    // which the user would have to undo.
    const std::size_t steps = Probe(window).History().UndoCount();
    window->SetSelectedSprite(4);
    // The cell is empty, so a sprite 4 here would show that the click got through. The right click
    // below aims at an occupied cell for the same reason, since clearing an empty one would prove
    // nothing.
    Click(10, 10);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(10, 10), 0);
    Click(3, 3, Qt::RightButton);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(3, 3), 1);
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_EQ(Probe(window).History().UndoCount(), steps);
    EXPECT_TRUE(Status().contains("sprites are hidden")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("View/Show Sprites")) << Status().toStdString();
    // Ctrl+click still takes what is there.
    Press(Qt::LeftButton, 8 * 16 + 4, 4 * 16 + 4, Qt::ControlModifier);
    Release(Qt::LeftButton, 8 * 16 + 4, 4 * 16 + 4, Qt::ControlModifier);
    // Sprite 2 from (8, 4) takes the place of the 4 selected above. Picking reads the level
    // without writing it, so a hidden plane does not stop it.
    EXPECT_EQ(Probe(window).SelectedSprite(), 2);

    // The tiles are shown: in tile mode they paint as ever, the objects untouched.
    Key(Qt::Key_T);
    Click(3, 3);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), Probe(window).SelectedTile(0));
    // Cell (3, 3) has both a tile and an object. The tile click changes the first and leaves the
    // hidden second in place.
    EXPECT_EQ(Probe(window).CurrentLevel().Info(3, 3), 1);
    EXPECT_TRUE(Probe(window).Changed());
    EXPECT_EQ(Shown(), DrawnWith(Level::kTilePlane));  // the cell drawn again, still without its object

    Key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Shown(), DrawnWith(Level::kBothPlanes));
    Key(Qt::Key_S);
    Click(10, 10);
    // The same click that was refused above now places sprite 2, the one picked while the sprites
    // were hidden.
    EXPECT_EQ(Probe(window).CurrentLevel().Info(10, 10), 2);
}

TEST_F(WorkbenchTest, HiddenTilesRefuseTilePaintingAndTheStampButNotSpritesOrSelecting) {
    OpenWithMenuBar(30, 20);
    PlaceObjects(Probe(window).LevelToSetUp());
    Probe(window).picEdit()->repaint();
    Key(Qt::Key_1, Qt::ControlModifier);  // View/Show Tiles off
    EXPECT_EQ(Shown(), DrawnWith(Level::kInfoPlane));

    // Tile 9 is chosen so that the check below can tell a refused click from a painted one by the
    // cell's value alone.
    window->SetSelectedTile(0, 9);
    Click(4, 4);
    EXPECT_NE(Probe(window).CurrentLevel().Tile(4, 4), 9);
    EXPECT_TRUE(Status().contains("tiles are hidden")) << Status().toStdString();
    EXPECT_FALSE(Probe(window).Changed());

    // Objects still go on in sprite mode.
    Key(Qt::Key_S);
    window->SetSelectedSprite(3);
    Click(12, 5);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(12, 5), 3);

    // A selection is made; its stamp writes both planes and is refused.
    Probe(window).SetSelection({2, 2, 3, 3});
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Copy and paste work with the tiles hidden and give a stamp. The refusal comes when the stamp
    // is to be written at the click.
    ASSERT_NE(Probe(window).Stamp(), nullptr);
    const Level before = Probe(window).CurrentLevel();
    Click(20, 10);
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before.TilePlane());
    // The sprites are shown, yet the stamp's objects are held back as well: it is refused as a
    // whole rather than written by half.
    EXPECT_EQ(Probe(window).CurrentLevel().InfoPlane(), before.InfoPlane());
    EXPECT_TRUE(Status().contains("tiles are hidden")) << Status().toStdString();
}

// Delete, Cut and Replace leave a hidden plane as painting does: what goes is what is seen.
TEST_F(WorkbenchTest, DeleteCutAndReplaceLeaveAHiddenPlaneAsItIs) {
    OpenWithMenuBar(30, 20);
    Level& level = Probe(window).LevelToSetUp();
    PlaceObjects(level);
    // The two tiles differ from each other and from the 7 selected next, so each check can tell
    // kept, cleared and restored cells apart.
    level.SetTile(3, 3, 20);
    level.SetTile(8, 4, 21);
    // This is the tile that Delete puts into the cells it clears, as the check for 7 below shows.
    window->SetSelectedTile(1, 7);

    Key(Qt::Key_2, Qt::ControlModifier); // sprites hidden
    // Four columns and four rows from (2, 2), which takes in (3, 3) with its tile 20 and object 1.
    // With the sprites hidden, the tile goes and the object stays.
    Probe(window).SetSelection({2, 2, 4, 4});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 7);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(3, 3), 1);
    // Delete is a step like any other. Undoing it also brings tile 20 back for the rest of the
    // test.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 20);

    // The sprites come back before the tiles are hidden, so one plane is hidden at a time. The
    // shortcuts toggle, which makes the order and number of these keys matter down to the end of
    // the test.
    Key(Qt::Key_2, Qt::ControlModifier);
    Key(Qt::Key_1, Qt::ControlModifier); // tiles hidden, sprites shown
    // Columns 7 to 9 and rows 3 to 5, around object 2 at (8, 4). Cut removes the object and leaves
    // the hidden tile 21 under it.
    Probe(window).SetSelection({7, 3, 3, 3});
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(8, 4), 21);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(8, 4), 0);

    // Replace in tile mode with the tiles hidden: refused before its dialog opens.
    Key(Qt::Key_T);
    // Taken after the cut, so it serves both checks that follow: the refused Replace and the
    // Delete with both planes hidden.
    const Level before = Probe(window).CurrentLevel();
    Probe(window).mnuEditReplace()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before.TilePlane());
    EXPECT_TRUE(Status().contains("tiles are hidden")) << Status().toStdString();

    Key(Qt::Key_2, Qt::ControlModifier); // both hidden: Delete clears nothing
    Probe(window).SetSelection({2, 2, 4, 4});
    Key(Qt::Key_Delete);
    // Object 1 still stands at (3, 3) inside this selection, so the planes staying equal means
    // that Delete had something to clear and left it.
    EXPECT_EQ(Probe(window).CurrentLevel().InfoPlane(), before.InfoPlane());
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before.TilePlane());
    EXPECT_TRUE(Status().contains("nothing is cleared")) << Status().toStdString();
}

TEST_F(WorkbenchTest, TitleGainsTheMarkAfterAnEditAndLosesItAfterSaveAndAfterUndoToTheSavedStep) {
    const std::string path = dir.File("Level05.ck1");
    OpenSavedLevel(path);
    AddMenuBar();
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written and Qt
    // fills it in according to isWindowModified(), so the text is the same before and after an
    // edit and the flag is what the test watches.
    EXPECT_EQ(window->windowTitle(), "Level05.ck1[*]");
    EXPECT_FALSE(window->isWindowModified());

    Click(3, 4);
    EXPECT_TRUE(window->isWindowModified());
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());

    // The save marked position 1 and this click makes position 2. One undo reaches the saved step,
    // a second goes below it and sets the mark again, and one redo clears it.
    Click(5, 5);
    EXPECT_TRUE(window->isWindowModified());
    Key(Qt::Key_Z, Qt::ControlModifier);  // back to the saved step
    EXPECT_FALSE(window->isWindowModified());
    Key(Qt::Key_Z, Qt::ControlModifier);  // before it: changed again
    EXPECT_TRUE(window->isWindowModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle(), "Level05.ck1[*]");
}

TEST_F(WorkbenchTest, ModeItemsAndButtonsFollowEachOther) {
    OpenWithMenuBar(30, 20);
    EXPECT_TRUE(Probe(window).mnuToolsTileMode()->isChecked());
    Key(Qt::Key_S);
    EXPECT_EQ(Probe(window).Mode(), 1);
    EXPECT_TRUE(Probe(window).optMode(1)->isChecked());
    // First the key changed the button, now the button changes the menu items. Both directions are
    // tried, since each control could be updated from its own handler alone.
    Probe(window).optMode(0)->click();
    EXPECT_EQ(Probe(window).Mode(), 0);
    EXPECT_TRUE(Probe(window).mnuToolsTileMode()->isChecked());
    // The two items exclude each other, so the one left has to lose its check as well.
    EXPECT_FALSE(Probe(window).mnuToolsSpriteMode()->isChecked());
    EXPECT_EQ(Probe(window).mnuLevelStatistics()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(Probe(window).mnuLevelProperties()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// ---- File/Export Image ------------------------------------------------------------

class ExportImageTest : public WorkbenchTest {
protected:
    void OpenDemoLevel() {
        const std::string path = dir.File("Level01.ck1");
        // Works on a copy in the scratch folder, so the demo level itself is not the file the
        // window has open. QFile::copy does not overwrite, and an existing target would fail here.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEEN_DEMO_DIR "/levels/Level01.ck1"), QString::fromStdString(path)));
        OpenSavedLevelFile(path);
        level = path;
    }
    // Builds the window by hand to load a real file. The graphics are set before the window is
    // shown so that its first paint has them, and the wait lets the window reach the screen before
    // a test asks which cells are in view.
    void OpenSavedLevelFile(const std::string& path) {
        window = std::make_unique<frmEdit>(&host);
        window->SetTiles(host.TileSets(0));
        window->SetSprites(host.SpriteSets(0));
        ASSERT_TRUE(window->LoadLevel(QString::fromStdString(path)).ok);
        window->ShowEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // File/Export Image with these choices, written to out.
    void Export(bool whole, int zoom, bool sprites, bool grid, const QString& out) {
        // Answers are used in the order they are queued: first the export dialog, then the file
        // choice that follows its Export button.
        modals.Then(ModalDriver::On<frmExportImage>([=](frmExportImage* d) {
            (whole ? d->optWholeLevel : d->optPartInView)->setChecked(true);
            // Zoom 0 is 16 pixels per cell and each level up doubles it, so 1 gives 32. The
            // program's --zoom option takes the same numbers.
            d->SetZoom(zoom);
            d->chkSprites->setChecked(sprites);
            d->chkGrid->setChecked(grid);
            d->ExportButton->click();
        }));
        modals.Then(ModalDriver::Choose(out));
        Probe(window).mnuFileExportImage()->trigger();
        EXPECT_EQ(modals.Pending(), 0u);
    }
    QImage Rendered(const QStringList& options) {
        const QString out = dir.QFile("rendered.png");
        // The same file name serves each call, so a picture left from an earlier render could pass
        // for the result of a failed one.
        QFile::remove(out);
        QProcess cklevel;
        // The arguments go over as a list without a shell, so spaces in the paths need no quoting.
        cklevel.start(QStringLiteral(CKLEVEL_PROGRAM),
                      QStringList{"render", QString::fromStdString(level), "--graphics", KEEN_DEMO_DIR "/k1", "-o", out} +
                          options);
        EXPECT_TRUE(cklevel.waitForFinished(60000));
        EXPECT_EQ(cklevel.exitCode(), 0) << cklevel.readAllStandardError().toStdString();
        return Read(out);
    }
    // Reading a missing or broken file gives a null image rather than an error, and two null
    // images compare equal. That is why the whole-level test first asserts that the rendered
    // picture is not null.
    static QImage Read(const QString& file) { return QImage(file).convertToFormat(QImage::Format_RGB32); }

    std::string level;
};

TEST_F(ExportImageTest, TheWholeLevelAtZoom1EqualsCklevelRenderWithAndWithoutSprites) {
    OpenDemoLevel();
    const QString withSprites = dir.QFile("with.png"), tilesOnly = dir.QFile("tiles.png");
    Export(true, 0, true, false, withSprites);
    Export(true, 0, false, false, tilesOnly);
    const QImage rendered = Rendered({"--zoom", "0"});
    ASSERT_FALSE(rendered.isNull());
    // Size is checked against the level itself, since the two pictures agreeing would not show
    // that the whole level is in them.
    EXPECT_EQ(rendered.size(), QSize(Probe(window).CurrentLevel().Width() * 16, Probe(window).CurrentLevel().Height() * 16));
    EXPECT_EQ(Read(withSprites), rendered);
    const QImage renderedTiles = Rendered({"--zoom", "0", "--no-sprites"});
    EXPECT_EQ(Read(tilesOnly), renderedTiles);
    EXPECT_NE(renderedTiles, rendered);  // the demo level has objects
    // The message names the file of the latest export, which here is the second one.
    EXPECT_TRUE(Probe(window).staEdit()->currentMessage().contains("tiles.png"));
}

TEST_F(ExportImageTest, OtherZoomsThePartInViewAndTheGrid) {
    OpenDemoLevel();
    const QString half = dir.QFile("half.png"), part = dir.QFile("part.png"), grid = dir.QFile("grid.png");
    Export(true, -1, true, false, half);
    EXPECT_EQ(Read(half), Rendered({"--zoom", "-1"}));

    // The cells on view, cut out of the whole picture: objects reaching in from outside
    // the view included.
    Probe(window).scrEditX()->setValue(5);
    Probe(window).scrEditY()->setValue(2);
    // Read after the scrolling, as the export works from the view as it stands when it is
    // triggered.
    const QRect cells = window->CellsOnView();
    // An empty rectangle would make both sides of the comparison empty and the check meaningless.
    ASSERT_GT(cells.width(), 0);
    Export(false, 0, true, false, part);
    // The expected part is cut from the full render instead of being drawn by itself. A view
    // starting at cell (5, 2) would be cut from pixel (80, 32).
    const QImage whole = Rendered({"--zoom", "0"});
    EXPECT_EQ(Read(part), whole.copy(cells.left() * 16, cells.top() * 16, cells.width() * 16, cells.height() * 16));

    // The grid: grey lines at each cell's left and top edge, the rest as without it.
    Export(true, 1, true, true, grid);
    const QImage lined = Read(grid), plain = Rendered({"--zoom", "1"});
    // The loop reads both pictures with one pair of coordinates, so their sizes have to agree
    // before pixel() is called.
    ASSERT_EQ(lined.size(), plain.size());
    int differing = 0, offLines = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (lined.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                // At 32 pixels per cell a line pixel has x or y divisible by 32: (64, 10) lies on
                // one, (65, 33) does not. A difference off the lines means that the grid disturbed
                // the picture.
                if (x % 32 != 0 && y % 32 != 0) ++offLines;
            }
    // At least one difference shows that the grid was drawn at all. No exact count is expected, as
    // a line may cross pixels that already have its colour.
    EXPECT_GT(differing, 0);
    EXPECT_EQ(offLines, 0);
}

TEST_F(ExportImageTest, AFailedWriteSaysWhyAndACancelWritesNothing) {
    OpenDemoLevel();
    QString text;
    // The export dialog is accepted with its initial choices, as this test is about the file and
    // not the picture.
    modals.Then(ModalDriver::On<frmExportImage>([](frmExportImage* d) { d->ExportButton->click(); }));
    // The folder does not exist and writing an image does not create it, so the write fails after
    // the dialogs have been answered normally.
    modals.Then(ModalDriver::Choose(dir.QFile("no such folder/level.png")));
    // The third answer is for the message box reporting the failure. It stores the box's text in
    // the variable the next check reads.
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text));
    Probe(window).mnuFileExportImage()->trigger();
    EXPECT_TRUE(text.contains("could not be written")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.QFile("no such folder/level.png")));

    // One answer is queued, for the export dialog alone. A file dialog opened after Cancel would
    // find none waiting, which the last check is there to notice.
    modals.Then(ModalDriver::On<frmExportImage>([](frmExportImage* d) { d->CancelButton->click(); }));
    Probe(window).mnuFileExportImage()->trigger();
    EXPECT_EQ(modals.Pending(), 0u);
    EXPECT_TRUE(modals.Unexpected().empty());
}

}  // namespace
