// Undo and redo in the edit window: the Edit menu's items, their greying and shortcuts,
// gestures and Level/Properties as steps, the view after a move, and Changed following
// the saved step.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <random>

#include "EditFixture.h"
#include "frmProperties.h"

namespace {

using edittest::EditWindowTest;

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to the watched widget, so it still paints while
        // being counted. With true the paint would be swallowed and the tests would watch an area
        // that stays undrawn.
        return false;
    }
};

class UndoTest : public EditWindowTest {
protected:
    // Cells become pixels of the edit area at 16 per cell: cell 3 gives 3 * 16 + 4 = 52, inside 48
    // to 63. The position is relative to what is in view, so on a scrolled level the cell hit is
    // the given one plus the scroll values.
    void Click(int cx, int cy, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        Press(b, cx * 16 + 4, cy * 16 + 4, m);
        Release(b, cx * 16 + 4, cy * 16 + 4, m);
    }
    // Level/Properties answered with a new size (and episode index), OK pressed.
    void Properties(int w, int h, int episodeIndex = 0) {
        // The answer is queued before the trigger because the dialog is opened and closed inside
        // trigger(). The sizes are captured by value and used when the dialog appears.
        modals.Then([=](QWidget* modal) {
            auto* d = dynamic_cast<frmProperties*>(modal);
            // A failed ASSERT returns from this lambda alone, which is enough to keep a dialog of
            // another type from being used through a null pointer.
            ASSERT_NE(d, nullptr);
            d->txtWidth->setText(QString::number(w));
            d->txtHeight->setText(QString::number(h));
            // The list counts from 0: index 2 chooses episode 3, as the episode test below checks.
            d->lstEpisode->setCurrentIndex(episodeIndex);
            d->OKButton->click();
        });
        Probe(window).mnuLevelProperties()->trigger();
        // Zero pending shows that the dialog did open and take its answer. A leftover answer would
        // otherwise be given to some later dialog.
        ASSERT_EQ(modals.Pending(), 0u);
    }
    // One pixel format on both sides of a comparison makes it a comparison of pixels. Pictures
    // compared with this one are therefore Format_RGB32 too.
    QImage Shown() const { return Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A tile at natural size from the window's graphics, or from an episode's own.
    QImage TilePicture(int16_t tile, const TileSet* tiles = nullptr) const {
        QImage picture(16, 16, QImage::Format_RGB32);
        (tiles ? *tiles : Probe(window).Tiles()).Draw(tile, picture, 0, 0);
        return picture;
    }
};

TEST_F(UndoTest, EditMenuSitsBetweenFileAndViewAndStartsWithUndoAndRedo) {
    Open(40, 30);
    ASSERT_GE(window->Menus().size(), 3);
    EXPECT_EQ(window->Menus()[1]->title(), "&Edit");
    EXPECT_EQ(window->Menus()[2]->title(), "&View");
    const QList<QAction*> items = window->Menus()[1]->actions();
    ASSERT_GE(items.size(), 2);
    // Pointers are compared, not texts, so the menu has to hold the very actions the window greys
    // and renames.
    EXPECT_EQ(items[0], Probe(window).mnuEditUndo());
    EXPECT_EQ(items[1], Probe(window).mnuEditRedo());
    // Whole lists are compared here and for Redo, so an extra, missing or reordered shortcut
    // fails. The first one in a list is the one Qt prints beside the menu item.
    EXPECT_EQ(Probe(window).mnuEditUndo()->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(Probe(window).mnuEditRedo()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
}

TEST_F(UndoTest, ItemsNameTheStepAndAreGreyedWhenThereIsNone) {
    Open(40, 30);
    struct Expect {
        const char* undo;
        bool undoEnabled;
        const char* redo;
        bool redoEnabled;
    };
    // Checks texts and greying of both items together, since one step moves both. The label in
    // when tells which stage of the test failed.
    auto check = [&](const Expect& e, const char* when) {
        EXPECT_EQ(Probe(window).mnuEditUndo()->text(), e.undo) << when;
        EXPECT_EQ(Probe(window).mnuEditUndo()->isEnabled(), e.undoEnabled) << when;
        EXPECT_EQ(Probe(window).mnuEditRedo()->text(), e.redo) << when;
        EXPECT_EQ(Probe(window).mnuEditRedo()->isEnabled(), e.redoEnabled) << when;
    };
    check({"&Undo", false, "&Redo", false}, "new level");
    window->SetSelectedTile(0, 7);
    Click(3, 3);
    check({"&Undo Paint", true, "&Redo", false}, "after a click");
    Properties(50, 30);
    check({"&Undo Properties", true, "&Redo", false}, "after Properties");
    // The history is now Paint done, Properties undone. Each item names the step next to the
    // current position on its own side, so undoing Properties moves that name from Undo to Redo.
    Probe(window).mnuEditUndo()->trigger();
    check({"&Undo Paint", true, "&Redo Properties", true}, "after one undo");
    Probe(window).mnuEditUndo()->trigger();
    check({"&Undo", false, "&Redo Paint", true}, "after two undos");
    Probe(window).mnuEditRedo()->trigger();
    check({"&Undo Paint", true, "&Redo Properties", true}, "after a redo");
    // A Ctrl-pick adds no step; a new step ends what could be redone.
    Click(4, 4, Qt::LeftButton, Qt::ControlModifier);
    check({"&Undo Paint", true, "&Redo Properties", true}, "after a pick");
    // The pick has changed the selected tile, so another is set to make the click really alter the
    // cell. The new Paint replaces the undone Properties, and Redo falls back to its bare, greyed
    // text.
    window->SetSelectedTile(0, 9);
    Click(5, 5);
    check({"&Undo Paint", true, "&Redo", false}, "after a new step");
    // Opening a level starts an empty history.
    window->NewLevel(30, 20, 1, 1);
    check({"&Undo", false, "&Redo", false}, "another new level");
}

TEST_F(UndoTest, ShortcutsUndoAndRedo) {
    OpenWithMenuBar(40, 30);
    // The tile a new level has here is read rather than written as a number, so the undo checks
    // hold whatever a new level is filled with.
    const int16_t before = Probe(window).CurrentLevel().Tile(3, 3);
    window->SetSelectedTile(0, 7);
    Click(3, 3);
    ASSERT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 7);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), before);
    // A disabled action ignores its shortcut, so without this check a failure at the next key
    // could mean either greying or a wrong binding.
    ASSERT_TRUE(Probe(window).mnuEditRedo()->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 7);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), before);
    // Redo has two shortcuts. The undo just before this line gives the second one a step of its
    // own to bring back.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 7);
    // Greyed items do nothing.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 3), 7);
    EXPECT_FALSE(Probe(window).mnuEditRedo()->isEnabled());
}

TEST_F(UndoTest, AGestureFromPressToReleaseIsOneStep) {
    Open(40, 30);
    // A copy of the level before any edit, kept so that whole planes can be compared at the end
    // and a stray change in another cell shows up too.
    const Level start = Probe(window).CurrentLevel();
    window->SetSelectedTile(0, 21);
    Press(Qt::LeftButton, 2 * 16 + 1, 4 * 16 + 1);
    // With the press in cell 2, the drag covers cells 2 to 9 of row 4, one move event per cell at
    // its centre.
    for (int cx = 3; cx <= 9; ++cx) Move(cx * 16 + 8, 4 * 16 + 8);
    Move(3 * 16 + 8, 4 * 16 + 8);  // back over painted cells
    Release(Qt::LeftButton, 3 * 16 + 8, 4 * 16 + 8);
    Probe(window).optMode(1)->click();
    window->SetSelectedSprite(4);
    Click(6, 6);
    // Eight painted cells and one placed sprite make two steps: the count follows the gestures,
    // not the cells or the mouse events.
    EXPECT_EQ(Probe(window).History().UndoCount(), 2u);
    PaintCounter counter;
    // Installed after the painting so that its own paint events are not counted. The check comes
    // straight after the trigger with no event loop run by the test, so an update merely scheduled
    // for later would not count.
    Probe(window).picEdit()->installEventFilter(&counter);
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_GT(counter.paints, 0);  // the edit area was drawn again at once
    Probe(window).picEdit()->removeEventFilter(&counter);
    // The newest step goes first: the sprite at (6, 6) is gone while the tile drag before it still
    // stands.
    EXPECT_EQ(Probe(window).CurrentLevel().Info(6, 6), 0);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(9, 4), 21);
    Probe(window).mnuEditUndo()->trigger();
    // Cells crossed twice are the hard case. On the way back cell 3 already held 21, so a step
    // that recorded its old value anew would restore 21 instead of the tile from before the press.
    EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), start.TilePlane());
    EXPECT_EQ(Probe(window).CurrentLevel().InfoPlane(), start.InfoPlane());
}

// Undo and redo wait while a button is held: the drag goes on and becomes one step.
TEST_F(UndoTest, UndoDuringADragWaitsForTheRelease) {
    Open(40, 30);
    window->SetSelectedTile(0, 9);
    // This finished step is what an undo run during the drag would take back. Tile 9 still being
    // at (8, 8) below shows that the undo did not run.
    Click(8, 8);
    window->SetSelectedTile(0, 21);
    Press(Qt::LeftButton, 2 * 16 + 4, 4 * 16 + 4);
    Move(3 * 16 + 4, 4 * 16 + 4);
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(8, 8), 9);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(3, 4), 21);
    // The pointer jumps from cell 3 to cell 5, which also shows that the drag goes on painting
    // after the refused undo. The check after the undo leaves out cell 4, where no event fell.
    Move(5 * 16 + 4, 4 * 16 + 4);
    Release(Qt::LeftButton, 5 * 16 + 4, 4 * 16 + 4);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(5, 4), 21);
    // One step for the click and one for the drag. The undo tried in between neither split the
    // drag nor removed a step.
    EXPECT_EQ(Probe(window).History().UndoCount(), 2u);
    Probe(window).mnuEditUndo()->trigger();
    for (int x : {2, 3, 5}) EXPECT_EQ(Probe(window).CurrentLevel().Tile(int16_t(x), 4), 143) << x;
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(8, 8), 9);
}

TEST_F(UndoTest, UndoAcrossAShrinkRestoresCellsScrollRangesAndTheEditArea) {
    Open(100, 80);
    // The level is 1600 x 1280 pixels at 16 per cell, so a holder of this size leaves both scroll
    // bars with a range to move in.
    SetHolderSize(400, 300);
    window->SetSelectedTile(0, 5);
    Probe(window).scrEditX()->setValue(Probe(window).scrEditX()->maximum());
    Probe(window).scrEditY()->setValue(Probe(window).scrEditY()->maximum());
    const int maxX = Probe(window).scrEditX()->maximum(), maxY = Probe(window).scrEditY()->maximum();
    Click(3, 3);  // cell (maxX + 3, maxY + 3), far beyond 30 x 20
    const int cx = maxX + 3, cy = maxY + 3;
    ASSERT_EQ(Probe(window).CurrentLevel().Tile(int16_t(cx), int16_t(cy)), 5);

    // This cuts the painted cell off the level. The undo can bring it back only if the Properties
    // step kept the cells outside the new size.
    Properties(30, 20);
    ASSERT_EQ(Probe(window).CurrentLevel().Width(), 30);
    // The view stood at the far end of 100 columns, so its position has to be brought into the
    // range of the narrower level.
    EXPECT_LE(Probe(window).scrEditX()->value(), Probe(window).scrEditX()->maximum());

    Probe(window).mnuEditUndo()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 100);
    EXPECT_EQ(Probe(window).CurrentLevel().Height(), 80);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(int16_t(cx), int16_t(cy)), 5);
    EXPECT_EQ(Probe(window).scrEditX()->maximum(), maxX);
    EXPECT_EQ(Probe(window).scrEditY()->maximum(), maxY);
    EXPECT_TRUE(Probe(window).scrEditX()->isEnabled());
    // Scrolled back to the painted cell, the edit area shows it.
    Probe(window).scrEditX()->setValue(maxX);
    Probe(window).scrEditY()->setValue(maxY);
    // The cell is the fourth in view each way, which starts at pixel 3 * 16 = 48. Comparing pixels
    // shows that the area was drawn from the restored level, not just that the numbers are right.
    EXPECT_EQ(Shown().copy(48, 48, 16, 16), TilePicture(5));

    // The view is again at the far end when the level shrinks, so redo meets the same out-of-range
    // position as the dialog did.
    Probe(window).mnuEditRedo()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().Width(), 30);
    EXPECT_LE(Probe(window).scrEditX()->maximum(), 30);
    EXPECT_LE(Probe(window).scrEditX()->value(), Probe(window).scrEditX()->maximum());
}

TEST_F(UndoTest, UndoOfAnEpisodeChangeBringsItsGraphicsBack) {
    Open(40, 30);
    // The size stays 40 x 30, so the episode is the one thing this step changes.
    Properties(40, 30, 2);
    ASSERT_EQ(Probe(window).CurrentLevel().Episode(), 3);
    const QImage episode3 = Shown();
    // The border cells kept tile 144, which the two episodes draw differently.
    const QImage border1 = TilePicture(144, &host.TileSets(0)), border3 = TilePicture(144, &host.TileSets(2));
    // If both episodes drew this tile alike, the comparisons below would pass whichever graphics
    // were in use.
    ASSERT_NE(border1, border3);
    EXPECT_EQ(episode3.copy(0, 0, 16, 16), border3);
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_EQ(Probe(window).CurrentLevel().Episode(), 1);
    EXPECT_EQ(Shown().copy(0, 0, 16, 16), border1);
    Probe(window).mnuEditRedo()->trigger();
    // The whole area is compared, so every tile in view has to come from episode 3's graphics
    // again, not just the border.
    EXPECT_EQ(Shown(), episode3);
}

TEST_F(UndoTest, ChangedFollowsTheSavedStepBothWays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OpenSavedLevel(dir.filePath("Level05.ck1").toStdString());
    window->SetSelectedTile(0, 7);
    Click(3, 3);
    EXPECT_TRUE(Probe(window).Changed());
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_FALSE(Probe(window).Changed());  // back where the loaded level began
    Probe(window).mnuEditRedo()->trigger();
    EXPECT_TRUE(Probe(window).Changed());

    // The history now holds two steps and the save marks position 2. Before the save, position 0
    // was the unchanged one.
    Click(4, 3);
    ASSERT_TRUE(window->mnuFileSave_Click());
    EXPECT_FALSE(Probe(window).Changed());
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_TRUE(Probe(window).Changed());
    // Position 0 is the level as it was loaded, yet it counts as changed: the file now holds both
    // tiles. Two redos return to position 2 and clear the flag.
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_TRUE(Probe(window).Changed());
    Probe(window).mnuEditRedo()->trigger();
    Probe(window).mnuEditRedo()->trigger();
    EXPECT_FALSE(Probe(window).Changed());

    // A Ctrl-pick and a Shift-click write nothing: after them the level is still the
    // saved one, and after a real change undone it is again.
    Click(5, 5, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(Probe(window).Changed());
    Click(5, 5, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(Probe(window).Changed());
    window->SetSelectedTile(0, 7);  // the pick took the cell's own tile
    Click(6, 6);
    EXPECT_TRUE(Probe(window).Changed());
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_FALSE(Probe(window).Changed());

    // Loading the saved file starts from an unchanged level with nothing to undo.
    ASSERT_TRUE(window->LoadLevel(Probe(window).FileName()).ok);
    EXPECT_FALSE(Probe(window).Changed());
    EXPECT_FALSE(Probe(window).mnuEditUndo()->isEnabled());
}

// Random gestures, Properties, undos and redos through the real window; after each the
// level equals the test's snapshot of where the history stands.
TEST_F(UndoTest, RandomEditsUndosAndRedosKeepTheLevelOnItsTimeline) {
    Open(40, 30);
    SetHolderSize(400, 300);
    // A fixed seed repeats the same run, so a failing action number can be reproduced. How the
    // distribution maps the numbers is left to the standard library, so another library may give
    // other actions.
    std::mt19937 rng(5150);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto snapshot = [this] { return LevelTarget(Probe(window).LevelToSetUp()).Capture(); };
    // Entry 0 is the level before any edit and timeline[pos] is the level as it should be now. pos
    // therefore equals the number of steps that can be undone.
    std::vector<LevelSnapshot> timeline{snapshot()};
    std::size_t pos = 0;
    for (int action = 0; action < 300; ++action) {
        // Of ten kinds, 0 to 4 are gestures, 5 is Properties, 6 and 7 undo, 8 and 9 redo. Edits
        // thus outnumber undos and the history grows.
        const int kind = pick(0, 9);
        if (kind < 5) {
            Probe(window).optMode(pick(0, 1))->click();
            // Few tiles and sprites to choose from make it likely that some gestures write what is
            // already there, which must add no step.
            window->SetSelectedTile(0, static_cast<int16_t>(140 + pick(0, 4)));
            window->SetSelectedSprite(static_cast<int16_t>(pick(0, 3)));
            const Qt::MouseButton b = pick(0, 1) ? Qt::LeftButton : Qt::RightButton;
            Press(b, pick(0, 382), pick(0, 282));
            for (int n = pick(0, 3); n > 0; --n) Move(pick(0, 382), pick(0, 282));
            Release(b, 0, 0);
        } else if (kind < 6) {
            Properties(pick(24, 60), pick(17, 40), pick(0, 2));
        } else if (kind < 8) {
            Probe(window).mnuEditUndo()->trigger();
            // At position 0 the item is greyed and its trigger does nothing, so the model stays
            // put as well. Redo does the same at the last entry.
            if (pos > 0) --pos;
        } else {
            Probe(window).mnuEditRedo()->trigger();
            if (pos + 1 < timeline.size()) ++pos;
        }
        // An edit that left the level as it was adds no entry and keeps what can be redone. Undo
        // and redo are kept out of here: a wrong result of theirs must fail below, not be recorded
        // as a new state.
        if (kind < 6 && !(snapshot() == timeline[pos])) {
            // A new step drops the undone ones. With 5 entries and pos 2, entries 3 and 4 go, the
            // new snapshot becomes entry 3 and pos moves to 3.
            timeline.resize(pos + 1);
            timeline.push_back(snapshot());
            ++pos;
        }
        ASSERT_TRUE(snapshot() == timeline[pos]) << "action " << action;
        ASSERT_EQ(Probe(window).History().UndoCount(), pos) << "action " << action;
    }
    // Guards against a run that tests little, such as one whose gestures change nothing. Entries
    // dropped after undos are not in this count.
    EXPECT_GT(timeline.size(), 30u);
}

}  // namespace
