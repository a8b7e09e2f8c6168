// Undo ("u") and redo (ctrl-R) in vortale's editing loop, driven by scripted keys:
// the screen and the planes after each move, one step per command, the cursor kept,
// the unsaved-level prompt following the saved step, and random commands against a
// timeline.
#include "editor_fixture.h"

#include "Menu.h"

#include <algorithm>
#include <random>

namespace vortale {
namespace {

using edittest::EditorFixture;

const std::string kRedo(1, char(18));  // ctrl-R

class UndoTest : public EditorFixture {
protected:
    void SetUp() override { Start(); }

    // Writes the level and opens it again, as Open Level does: saved, empty history.
    void SaveAndOpen() {
        ASSERT_TRUE(WriteLevel(*program, "C:/level01.ck1"));
        ASSERT_EQ(LevelLoad::Loaded, LoadLevel(*program, "C:/level01.ck1").outcome);
        ResetEditingPosition(State());
    }
    struct Moment {
        Screen screen;
        std::vector<int16_t> tiles, info;
    };
    // Screens presented, each with the planes at that moment, from the next run on.
    void Record() {
        platform.onPresent = [this](const Screen& screen, double now) {
            moments.push_back({now, {screen, Tiles(), Info()}});
        };
    }
    // The last moment presented before the clock reached `t`.
    const Moment& Before(double t) const {
        const Moment* found = nullptr;
        for (const auto& [when, m] : moments)
            if (when < t) found = &m;
        EXPECT_NE(found, nullptr) << t;
        return *found;
    }
    // Screens equal everywhere except the 16x16 block of the cursor at view cell (cx, cy),
    // which may be blinked either way.
    static bool SameBesidesCursor(const Screen& a, const Screen& b, int cx, int cy) {
        for (int y = 0; y < Screen::kHeight; ++y)
            for (int x = 0; x < Screen::kWidth; ++x) {
                if (x >= 16 * cx && x < 16 * cx + 16 && y >= 16 * cy && y < 16 * cy + 16) continue;
                if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
            }
        return true;
    }

    std::vector<int16_t> Tiles() { return Document().CurrentLevel().TilePlane(); }
    std::vector<int16_t> Info() { return Document().CurrentLevel().InfoPlane(); }

    std::vector<std::pair<double, Moment>> moments;
};

// "f", then "u", then ctrl-R: the screen and the planes are as after the fill, then as
// before it, then as after it again.
TEST_F(UndoTest, FillThenUndoThenRedoShowsEachStateOnScreenAndInThePlanes) {
    NewLevel(30, 20);
    SetInfo(5, 5, 3);  // a sprite in the filled region
    SetTile(4, 2, 7);  // and a tile the fill goes around
    State().currentTile = 9;
    const std::vector<int16_t> beforeTiles = Tiles(), beforeInfo = Info();
    Record();
    platform.At(1).Key("f").At(2).Key("u").At(3).Key(kRedo);
    platform.RunOnUntil(3.9);
    RunLoop();
    platform.onPresent = nullptr;

    const Moment &before = Before(1), &filled = Before(2), &undone = Before(3);
    EXPECT_EQ(beforeTiles, before.tiles);
    EXPECT_EQ(9, filled.tiles[size_t(2 * 30 + 2)]);
    EXPECT_EQ(7, filled.tiles[size_t(2 * 30 + 4)]);
    EXPECT_EQ(9, filled.tiles[size_t(17 * 30 + 27)]);
    EXPECT_EQ(144, filled.tiles[0]);
    EXPECT_EQ(beforeTiles, undone.tiles);
    EXPECT_EQ(beforeInfo, undone.info);
    EXPECT_EQ(filled.tiles, Tiles());

    EXPECT_FALSE(SameBesidesCursor(before.screen, filled.screen, 2, 2)) << "the fill was never shown";
    EXPECT_TRUE(SameBesidesCursor(before.screen, undone.screen, 2, 2)) << "undo left the view as filled";
    EXPECT_TRUE(SameBesidesCursor(filled.screen, Shown(), 2, 2)) << "redo did not show the fill again";
    EXPECT_TRUE(ShowsSpriteOver(5 * 16, 5 * 16, contents.sprites[0][2], 9));
    EXPECT_TRUE(ShowsTile(4 * 16, 2 * 16, 7));
    EXPECT_TRUE(ShowsTile(3 * 16, 2 * 16, 9));
    EXPECT_EQ(2, State().cursorX);
    EXPECT_EQ(2, State().cursorY);
}

TEST_F(UndoTest, EachCommandIsOneStepAndOneThatChangesNothingAddsNone) {
    NewLevel(30, 20);
    State().currentTile = 9;
    State().currentSprite = 4;
    // A rectangle of 3 x 2, a sprite, a line, a pick, a fill with the tile already there.
    Keys({"r", Right(), Right(), Down(), "\r", "a", "l", Right(), "\r", ".", "f", Ctrl('a'), "k"});
    RunLoop();
    EXPECT_EQ(4u, Document().History().UndoCount());
    EXPECT_EQ(255, InfoAt(5, 3));
    Keys({"u"});
    RunLoop();
    EXPECT_EQ(0, InfoAt(5, 3));
    EXPECT_EQ(9, TileAt(5, 3));  // the line is still there
    Keys({"u", "u"});
    RunLoop();
    EXPECT_EQ(143, TileAt(5, 3));
    EXPECT_EQ(0, InfoAt(4, 3));
    EXPECT_EQ(9, TileAt(4, 3));  // the rectangle is still there
    Keys({"u", "u"});                     // one more than there are steps
    RunLoop();
    EXPECT_EQ(143, TileAt(4, 3));
    EXPECT_EQ(143, TileAt(2, 2));
    EXPECT_FALSE(Document().History().CanUndo());
    EXPECT_EQ(4u, Document().History().RedoCount());
}

TEST_F(UndoTest, TheLevelCountsAsSavedAtTheSavedStepBothWays) {
    NewLevel(30, 20);
    SaveAndOpen();
    EXPECT_TRUE(Saved());
    State().currentTile = 9;
    Keys({" "});
    RunLoop();
    EXPECT_FALSE(Saved());
    Keys({"u"});
    RunLoop();
    EXPECT_TRUE(Saved());
    Keys({kRedo});
    RunLoop();
    EXPECT_FALSE(Saved());

    // Saved by the menu's Save Level after a second step: back from there it is unsaved.
    Keys({Right(), "z"});
    RunLoop();
    Keys({" "});  // closes "Level saved"
    ASSERT_TRUE(SaveLevelAction(*program));
    EXPECT_TRUE(Saved());
    Keys({"u"});
    RunLoop();
    EXPECT_FALSE(Saved());
    Keys({kRedo});
    RunLoop();
    EXPECT_TRUE(Saved());
}

TEST_F(UndoTest, ANewLevelNeverSavedStaysUnsavedWhenUndone) {
    NewLevel(30, 20);
    State().currentTile = 9;
    Keys({" ", "u"});
    RunLoop();
    EXPECT_EQ(143, TileAt(2, 2));
    EXPECT_FALSE(Saved());
    // Making another level starts an empty history.
    Keys({" "});
    RunLoop();
    NewLevel(24, 17);
    Keys({"u"});
    RunLoop();
    EXPECT_FALSE(Document().History().CanUndo());
    EXPECT_EQ(143, TileAt(2, 2));
}

TEST_F(UndoTest, TheCursorAndViewStayWhereTheyWere) {
    NewLevel(60, 40);
    State().currentTile = 9;
    Repeat(Right(), 30).Repeat(Down(), 15).Keys({" "});
    Repeat(Left(), 3).Keys({"u"});
    RunLoop();
    EXPECT_EQ(143, TileAt(32, 17));
    EXPECT_EQ(13, State().viewX);
    EXPECT_EQ(8, State().viewY);
    EXPECT_EQ(16, State().cursorX);
    EXPECT_EQ(9, State().cursorY);
    ExpectViewShowsLevel();
}

// A step that changed the size (none of the keys makes one, but the history holds them):
// redoing it onto a smaller level brings the view and the cursor back inside.
TEST_F(UndoTest, AMoveToASmallerLevelKeepsTheCursorInsideIt) {
    NewLevel(60, 40);
    Pattern();
    ASSERT_TRUE(Document().SetProperties(24, 17, 1, 1, "size"));
    Keys({"u"}).Repeat(Right(), 40).Repeat(Down(), 20).Keys({kRedo});
    RunLoop();
    EXPECT_EQ(24, Document().Width());
    EXPECT_EQ(4, State().viewX);
    EXPECT_EQ(7, State().viewY);
    EXPECT_EQ(19, State().cursorX);
    EXPECT_EQ(9, State().cursorY);
    ExpectViewShowsLevel();
}

TEST_F(UndoTest, HelpHasALineForTheTwoKeys) {
    const std::vector<std::string>& lines = HelpLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("u: undo") != std::string::npos && line.find("ctrl-R: redo") != std::string::npos;
    }));
    for (const std::string& line : lines) EXPECT_EQ(36u, line.size()) << line;
}

// Random editing commands, undos and redos; after each key the planes equal the test's
// own snapshot of where the history stands.
TEST_F(UndoTest, RandomCommandsUndosAndRedosKeepThePlanesOnTheirTimeline) {
    NewLevel(40, 25);
    std::mt19937 rng(6502);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string edits[] = {" ", "z", "x", "c", "f", "a", "A", "k", "r", "l", "\r", ".", "+", "-",
                                 Ctrl('z'), Ctrl('a'), Up(), Down(), Left(), Right()};
    std::vector<std::pair<std::vector<int16_t>, std::vector<int16_t>>> timeline{{Tiles(), Info()}};
    size_t pos = 0;
    int undos = 0;
    for (int action = 0; action < 2000; ++action) {
        const int kind = pick(0, 9);
        State().slotZ = int16_t(140 + pick(0, 4));
        State().currentSprite = int16_t(pick(0, 3));
        if (kind < 6) {
            RunEditingCommand(*program, edits[pick(0, int(std::size(edits)) - 1)]);
            if (std::make_pair(Tiles(), Info()) != timeline[pos]) {
                timeline.resize(pos + 1);
                timeline.emplace_back(Tiles(), Info());
                ++pos;
            }
        } else if (kind < 8) {
            RunEditingCommand(*program, "u");
            if (pos > 0) --pos, ++undos;
        } else {
            RunEditingCommand(*program, kRedo);
            if (pos + 1 < timeline.size()) ++pos;
        }
        ASSERT_EQ(timeline[pos].first, Tiles()) << "action " << action;
        ASSERT_EQ(timeline[pos].second, Info()) << "action " << action;
        ASSERT_EQ(pos, Document().History().UndoCount()) << "action " << action;
    }
    EXPECT_GT(timeline.size(), 100u);
    EXPECT_GT(undos, 100);
}

} // namespace
} // namespace vortale
