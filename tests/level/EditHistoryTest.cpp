// The edit history on a level: random edits, undos and redos against a
// timeline of snapshots, steps that change the size, the bounds, and the saved step.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "EditHistory.h"
#include "Level.h"

namespace {

// The level behind the edits the random test makes.
class LevelForm {
public:
    LevelForm() { level_.Create(30, 20, 1, 5); }
    EditTarget& Target() { return target_; }
    int Width() const { return level_.Width(); }
    int Height() const { return level_.Height(); }
    void Write(int x, int y, int16_t tile, int16_t info) {
        level_.SetTile(static_cast<int16_t>(x), static_cast<int16_t>(y), tile);
        level_.SetInfo(static_cast<int16_t>(x), static_cast<int16_t>(y), info);
    }
    void Resize(int16_t width, int16_t height) { level_.Resize(width, height); }
    void SetEpisodeAndNumber(int16_t episode, int16_t number) {
        level_.SetEpisode(episode);
        level_.SetNumber(number);
    }

private:
    Level level_;
    LevelTarget target_{level_};
};

// Writes one cell the way an editor does: the history hears of it first.
void Paint(LevelForm& form, EditHistory& history, int x, int y, int16_t tile, int16_t info) {
    const std::size_t index = static_cast<std::size_t>(y * form.Width() + x);
    const EditTarget::Cells cells = form.Target().Planes();
    history.NoteCell(index, cells.tiles[index], cells.info[index]);
    form.Write(x, y, tile, info);
}

struct RandomCase {
    const char* name;
    std::size_t maxSteps;  // small bounds make the history drop steps during the run
};

class RandomEdits : public ::testing::TestWithParam<RandomCase> {};

// A few thousand random actions; after each one the level must equal the test's own
// snapshot of where the history stands, and the history must agree on what it can undo,
// redo and whether it is at the saved step.
TEST_P(RandomEdits, LevelAlwaysEqualsTheTimelineSnapshot) {
    const RandomCase& param = GetParam();
    auto form = std::make_unique<LevelForm>();
    EditHistory history(EditHistory::kDefaultMaxBytes, param.maxSteps);
    history.Clear(true);

    std::mt19937 rng(20261222);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A small value range, so that many writes leave a cell as it was.
    auto value = [&] { return static_cast<int16_t>(pick(0, 3) == 0 ? pick(-3, 3) : 140 + pick(0, 5)); };

    std::vector<LevelSnapshot> timeline{form->Target().Capture()};
    std::size_t pos = 0;
    std::ptrdiff_t savedPos = 0;
    int added = 0, undone = 0, redone = 0, resized = 0, dropped = 0;
    auto check = [&](int action) {
        ASSERT_TRUE(form->Target().Capture() == timeline[pos]) << "action " << action;
        ASSERT_EQ(history.UndoCount(), pos) << "action " << action;
        ASSERT_EQ(history.RedoCount(), timeline.size() - 1 - pos) << "action " << action;
        ASSERT_EQ(history.AtSaved(), savedPos == static_cast<std::ptrdiff_t>(pos)) << "action " << action;
    };

    for (int action = 0; action < 4000; ++action) {
        const int kind = pick(0, 99);
        if (kind < 63) {
            if (kind < 55) {
                // One gesture: paint, a rectangle, or a drag over a few cells, some of them twice.
                history.BeginStep("Paint");
                const int w = form->Width(), h = form->Height();
                if (kind < 10) {
                    const int x0 = pick(0, w - 1), y0 = pick(0, h - 1), x1 = pick(x0, w - 1), y1 = pick(y0, h - 1);
                    const int16_t t = value();
                    for (int y = y0; y <= y1; ++y)
                        for (int x = x0; x <= x1; ++x)
                            Paint(*form, history, x, y, t, form->Target().Planes().info[static_cast<std::size_t>(y * w + x)]);
                } else {
                    const int n = pick(1, 6);
                    for (int i = 0; i < n; ++i) {
                        const int x = pick(0, w - 1), y = pick(0, h - 1);
                        Paint(*form, history, x, y, value(), pick(0, 2) == 0 ? value() : int16_t{0});
                        if (pick(0, 3) == 0) Paint(*form, history, x, y, value(), 0);  // the drag comes back
                    }
                }
                // Sometimes the same gesture also changes the size (cells noted first fold in).
                if (kind < 15) {
                    history.NoteWholeLevel(form->Target());
                    form->Resize(static_cast<int16_t>(pick(1, 40)), static_cast<int16_t>(pick(1, 30)));
                }
            } else {
                // Level/Properties: size, episode and number.
                history.BeginStep("Properties");
                history.NoteWholeLevel(form->Target());
                if (pick(0, 2) != 0) form->Resize(static_cast<int16_t>(pick(1, 40)), static_cast<int16_t>(pick(1, 30)));
                form->SetEpisodeAndNumber(static_cast<int16_t>(pick(1, 3)), pick(0, 1) ? int16_t{80} : int16_t{5});
            }
            const bool changed = !(form->Target().Capture() == timeline[pos]);
            ASSERT_EQ(history.EndStep(form->Target()), changed) << "action " << action;
            if (changed) {
                timeline.resize(pos + 1);
                if (savedPos > static_cast<std::ptrdiff_t>(pos)) savedPos = -1;
                timeline.push_back(form->Target().Capture());
                ++pos;
                ++added;
                if (kind >= 55) ++resized;
                while (timeline.size() > param.maxSteps + 1) {
                    timeline.erase(timeline.begin());
                    --pos;
                    savedPos = savedPos <= 0 ? -1 : savedPos - 1;
                    ++dropped;
                }
            }
        } else if (kind < 82) {
            // A few undos in a row, checked after each.
            for (int n = pick(1, 4); n > 0; --n) {
                ASSERT_EQ(history.Undo(form->Target()), pos > 0) << "action " << action;
                if (pos > 0) --pos, ++undone;
                ASSERT_NO_FATAL_FAILURE(check(action));
            }
        } else if (kind < 96) {
            for (int n = pick(1, 4); n > 0; --n) {
                ASSERT_EQ(history.Redo(form->Target()), pos + 1 < timeline.size()) << "action " << action;
                if (pos + 1 < timeline.size()) ++pos, ++redone;
                ASSERT_NO_FATAL_FAILURE(check(action));
            }
        } else {
            history.MarkSaved();
            savedPos = static_cast<std::ptrdiff_t>(pos);
        }
        ASSERT_NO_FATAL_FAILURE(check(action));
    }
    // The run reached every kind of move, so the checks above saw each of them.
    EXPECT_GT(added, 500);
    EXPECT_GT(undone, 300);
    EXPECT_GT(redone, 200);
    EXPECT_GT(resized, 50);
    if (param.maxSteps < 100) {
        EXPECT_GT(dropped, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomEdits,
                         ::testing::Values(RandomCase{"Level", EditHistory::kDefaultMaxSteps},
                                           RandomCase{"LevelTwelveSteps", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level 30 x 20 whose every cell differs, so a lost or moved cell shows.
Level NumberedLevel() {
    Level level;
    level.Create(30, 20, 1, 5);
    for (int16_t y = 0; y < 20; ++y)
        for (int16_t x = 0; x < 30; ++x) {
            level.SetTile(x, y, static_cast<int16_t>(y * 30 + x));
            level.SetInfo(x, y, static_cast<int16_t>(-(y * 30 + x)));
        }
    return level;
}

TEST(EditHistoryWholeLevel, UndoingAShrinkBringsTheDroppedCellsBack) {
    Level level = NumberedLevel();
    const Level original = level;
    LevelTarget target(level);
    EditHistory history;
    history.Clear(true);

    history.BeginStep("Properties");
    history.NoteWholeLevel(target);
    level.Resize(24, 17);
    level.SetEpisode(3);
    level.SetNumber(80);
    ASSERT_TRUE(history.EndStep(target));
    const LevelSnapshot shrunk = target.Capture();

    ASSERT_TRUE(history.Undo(target));
    EXPECT_EQ(level.Width(), 30);
    EXPECT_EQ(level.Height(), 20);
    EXPECT_EQ(level.Episode(), 1);
    EXPECT_EQ(level.Number(), 5);
    EXPECT_EQ(level.TilePlane(), original.TilePlane());
    EXPECT_EQ(level.InfoPlane(), original.InfoPlane());
    EXPECT_EQ(level.Tile(29, 19), 599);
    EXPECT_EQ(level.Info(27, 18), -567);

    ASSERT_TRUE(history.Redo(target));
    EXPECT_TRUE(target.Capture() == shrunk);
    EXPECT_EQ(level.Width(), 24);
    EXPECT_EQ(level.Episode(), 3);
}

TEST(EditHistoryWholeLevel, PaintingThenResizingInOneStepUndoesToTheStart) {
    Level level = NumberedLevel();
    const LevelSnapshot start = LevelTarget(level).Capture();
    LevelTarget target(level);
    EditHistory history;
    history.BeginStep("Paint");
    history.NoteCell(29, level.Tile(29, 0), level.Info(29, 0));
    level.SetTile(29, 0, 1000);
    history.NoteWholeLevel(target);
    level.Resize(10, 10);
    level.SetTile(3, 3, 1001);  // after the whole level is kept, cells need no notes
    ASSERT_TRUE(history.EndStep(target));
    ASSERT_TRUE(history.Undo(target));
    EXPECT_TRUE(target.Capture() == start);
    ASSERT_TRUE(history.Redo(target));
    EXPECT_EQ(level.Width(), 10);
    EXPECT_EQ(level.Tile(3, 3), 1001);
}

TEST(EditHistoryWholeLevel, PropertiesThatChangeNothingAddNoStep) {
    Level level = NumberedLevel();
    LevelTarget target(level);
    EditHistory history;
    history.BeginStep("Properties");
    history.NoteWholeLevel(target);
    level.Resize(30, 20);  // rebuilds the planes with the same contents
    level.SetNumber(5);
    EXPECT_FALSE(history.EndStep(target));
    EXPECT_FALSE(history.CanUndo());
}

// A level of `width` x `height` cells, every tile and info value 0.
Level ZeroLevel(int16_t width, int16_t height) {
    levelfile::LevelImage image;
    image.width = width;
    image.height = height;
    image.tiles.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    image.info = image.tiles;
    Level level;
    level.Assign(image, 1, 1);
    return level;
}

// A 10 x 10 level of zeros; Step paints cell `index` with `tile` as one step.
struct SmallLevel {
    Level level = ZeroLevel(10, 10);
    LevelTarget target{level};
    std::span<int16_t> tiles = level.TileCells(), info = level.InfoCells();
    bool Step(EditHistory& history, std::size_t index, int16_t tile, const std::string& name = "Paint") {
        history.BeginStep(name);
        history.NoteCell(index, tiles[index], info[index]);
        tiles[index] = tile;
        return history.EndStep(target);
    }
};

TEST(EditHistorySteps, ADragIsOneStepAndUndoesToTheValuesBeforeIt) {
    SmallLevel p;
    EditHistory history;
    p.tiles[5] = 7;
    history.BeginStep("Paint");
    for (int16_t t : {1, 2, 3}) {  // the pointer passes cell 5 three times
        history.NoteCell(5, p.tiles[5], p.info[5]);
        p.tiles[5] = t;
        history.BeginStep("Paint");  // a second button going down continues the gesture
        history.NoteCell(6, p.tiles[6], p.info[6]);
        p.tiles[6] = static_cast<int16_t>(t + 10);
    }
    ASSERT_TRUE(history.EndStep(p.target));
    EXPECT_EQ(history.UndoCount(), 1u);
    ASSERT_TRUE(history.Undo(p.target));
    EXPECT_EQ(p.tiles[5], 7);
    EXPECT_EQ(p.tiles[6], 0);
    ASSERT_TRUE(history.Redo(p.target));
    EXPECT_EQ(p.tiles[5], 3);
    EXPECT_EQ(p.tiles[6], 13);
}

TEST(EditHistorySteps, ANewStepAfterUndoDiscardsWhatCouldBeRedone) {
    SmallLevel p;
    EditHistory history;
    ASSERT_TRUE(p.Step(history, 1, 11));
    ASSERT_TRUE(p.Step(history, 2, 22));
    ASSERT_TRUE(history.Undo(p.target));
    EXPECT_TRUE(history.CanRedo());
    ASSERT_TRUE(p.Step(history, 3, 33));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(p.target));
    EXPECT_EQ(p.tiles[2], 0);
    ASSERT_TRUE(history.Undo(p.target));
    ASSERT_TRUE(history.Undo(p.target));
    EXPECT_FALSE(history.Undo(p.target));
    EXPECT_EQ(p.level.TilePlane(), std::vector<int16_t>(100, 0));
}

TEST(EditHistorySteps, NamesTellWhatUndoAndRedoWouldDo) {
    SmallLevel p;
    EditHistory history;
    EXPECT_EQ(history.UndoName(), "");
    EXPECT_EQ(history.RedoName(), "");
    p.Step(history, 1, 1, "Paint");
    p.Step(history, 2, 2, "Properties");
    EXPECT_EQ(history.UndoName(), "Properties");
    history.Undo(p.target);
    EXPECT_EQ(history.UndoName(), "Paint");
    EXPECT_EQ(history.RedoName(), "Properties");
    EXPECT_FALSE(p.Step(history, 1, 1, "Nothing"));  // writes what is there already
    EXPECT_EQ(history.RedoName(), "Properties");
}

TEST(EditHistorySteps, NotesOutsideAStepAndClearDropWhatIsOpen) {
    SmallLevel p;
    EditHistory history;
    history.NoteCell(1, 0, 0);  // no step open: a new level being made, say
    p.tiles[1] = 5;
    EXPECT_FALSE(history.EndStep(p.target));
    history.BeginStep("Paint");
    history.NoteCell(2, 0, 0);
    p.tiles[2] = 5;
    history.Clear(true);  // a level opened in the middle of it
    EXPECT_FALSE(history.StepOpen());
    EXPECT_FALSE(history.EndStep(p.target));
    EXPECT_FALSE(history.CanUndo());
}

// Undo or Redo while a step is still open (begun, cells noted and written, not ended):
// the open step is ended and added first, so Undo takes back exactly its writes, and a
// Redo has nothing left to do again, as after any new step.
TEST(EditHistorySteps, UndoOrRedoWithAStepOpenEndsAndAddsThatStepFirst) {
    const struct {
        const char* what;
        bool undoFirstStep;  // the step before the open one was undone: a Redo is waiting
        bool openStepWrites; // false: the open step wrote what the cells held already
        bool redo;           // the call made while the step is open
        std::vector<int16_t> tilesAfter; // cells 1, 2, 3 after the call
        bool moved;
        std::size_t undos, redos;
    } cases[] = {
        {"Undo takes back the open step only", false, true, false, {11, 0, 0}, true, 1, 1},
        {"Undo of an open step that changed nothing takes back the one before", false, false, false, {0, 0, 0},
         true, 0, 1},
        {"Redo after the open step is added has nothing to do", true, true, true, {0, 22, 33}, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallLevel p;
        EditHistory history;
        ASSERT_TRUE(p.Step(history, 1, 11, "First"));
        if (c.undoFirstStep) {
            ASSERT_TRUE(history.Undo(p.target));
        }
        history.BeginStep("Open");
        for (std::size_t cell : {2, 3}) {
            history.NoteCell(cell, p.tiles[cell], p.info[cell]);
            if (c.openStepWrites) p.tiles[cell] = static_cast<int16_t>(11 * cell);
        }
        const bool moved = c.redo ? history.Redo(p.target) : history.Undo(p.target);
        EXPECT_EQ(moved, c.moved);
        EXPECT_FALSE(history.StepOpen());
        EXPECT_EQ((std::vector<int16_t>{p.tiles[1], p.tiles[2], p.tiles[3]}), c.tilesAfter);
        EXPECT_EQ(history.UndoCount(), c.undos);
        EXPECT_EQ(history.RedoCount(), c.redos);
        if (c.redo) {
            // The open step is what Undo now takes back, and nothing else.
            EXPECT_EQ(history.UndoName(), "Open");
            ASSERT_TRUE(history.Undo(p.target));
            EXPECT_EQ((std::vector<int16_t>{p.tiles[1], p.tiles[2], p.tiles[3]}), (std::vector<int16_t>{0, 0, 0}));
        } else if (c.openStepWrites) {
            EXPECT_EQ(history.RedoName(), "Open");
            ASSERT_TRUE(history.Redo(p.target));
            EXPECT_EQ((std::vector<int16_t>{p.tiles[1], p.tiles[2], p.tiles[3]}), (std::vector<int16_t>{11, 22, 33}));
        }
    }
}

TEST(EditHistoryBounds, TheStepLimitDropsTheOldestSteps) {
    SmallLevel p;
    EditHistory history(EditHistory::kDefaultMaxBytes, 3);
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(p.Step(history, i, static_cast<int16_t>(i + 1)));
    EXPECT_EQ(history.UndoCount(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo(p.target));
    EXPECT_FALSE(history.Undo(p.target));
    // Steps 0 and 1 are gone for good; 2..4 were undone.
    EXPECT_EQ(std::vector<int16_t>(p.tiles.begin(), p.tiles.begin() + 6), (std::vector<int16_t>{1, 2, 0, 0, 0, 0}));
}

TEST(EditHistoryBounds, TheDefaultLimitKeepsTenThousandSteps) {
    SmallLevel p;
    EditHistory history;
    for (int i = 0; i < 10001; ++i) ASSERT_TRUE(p.Step(history, static_cast<std::size_t>(i % 100), static_cast<int16_t>(i + 1)));
    EXPECT_EQ(history.UndoCount(), 10000u);
}

TEST(EditHistoryBounds, TheByteLimitDropsTheOldestStepsButKeepsTheNewest) {
    Level level = ZeroLevel(100, 100);
    LevelTarget target(level);
    const std::span<int16_t> tiles = level.TileCells(), info = level.InfoCells();
    auto fill = [&](EditHistory& history, int16_t t) {
        history.BeginStep("Fill");
        for (std::size_t i = 0; i < 10000; ++i) {
            history.NoteCell(i, tiles[i], info[i]);
            tiles[i] = t;
        }
        return history.EndStep(target);
    };
    EditHistory measure;
    ASSERT_TRUE(fill(measure, 1));
    const std::size_t oneFill = measure.Bytes();
    // Old and new tile and info of every cell, and not much more: the whole level before
    // and after, each of 10 000 cells of two planes.
    EXPECT_GE(oneFill, 10000u * 8u);
    EXPECT_LE(oneFill, 2u * 2u * 10000u * sizeof(int16_t) + 512u);

    EditHistory history(oneFill * 5 / 2, EditHistory::kDefaultMaxSteps);
    for (int16_t t = 2; t <= 6; ++t) ASSERT_TRUE(fill(history, t));
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_LE(history.Bytes(), oneFill * 5 / 2);
    ASSERT_TRUE(history.Undo(target));
    ASSERT_TRUE(history.Undo(target));
    EXPECT_EQ(tiles[0], 4);  // the fills to 2 and 3 were dropped

    EditHistory tiny(16, EditHistory::kDefaultMaxSteps);
    ASSERT_TRUE(fill(tiny, 9));
    ASSERT_TRUE(fill(tiny, 8));
    EXPECT_EQ(tiny.UndoCount(), 1u);
    ASSERT_TRUE(tiny.Undo(target));
    EXPECT_EQ(tiles[9999], 9);
}

// Where the history stands against the saved step, both ways.
TEST(EditHistorySaved, FollowsTheSavedStepBothWays) {
    SmallLevel p;
    EditHistory history;
    history.Clear(true);  // opened from a file
    EXPECT_TRUE(history.AtSaved());
    p.Step(history, 1, 1);
    EXPECT_FALSE(history.AtSaved());
    history.Undo(p.target);
    EXPECT_TRUE(history.AtSaved());
    history.Redo(p.target);
    EXPECT_FALSE(history.AtSaved());

    p.Step(history, 2, 2);
    history.MarkSaved();  // saved after two steps
    EXPECT_TRUE(history.AtSaved());
    history.Undo(p.target);
    EXPECT_FALSE(history.AtSaved());
    history.Undo(p.target);
    EXPECT_FALSE(history.AtSaved());  // the file holds the level after both steps now
    history.Redo(p.target);
    history.Redo(p.target);
    EXPECT_TRUE(history.AtSaved());
    EXPECT_FALSE(p.Step(history, 2, 2));  // a command that changes nothing
    EXPECT_TRUE(history.AtSaved());

    // Undo past the saved step and branch off: the saved state can no longer be reached.
    history.Undo(p.target);
    p.Step(history, 3, 3);
    history.Undo(p.target);
    EXPECT_FALSE(history.AtSaved());
    history.Redo(p.target);
    EXPECT_FALSE(history.AtSaved());
}

TEST(EditHistorySaved, ANewLevelNeverSavedHasNoSavedStep) {
    SmallLevel p;
    EditHistory history;
    history.Clear(false);
    EXPECT_FALSE(history.AtSaved());
    p.Step(history, 1, 1);
    history.Undo(p.target);
    EXPECT_FALSE(history.AtSaved());
    history.MarkSaved();
    EXPECT_TRUE(history.AtSaved());
}

TEST(EditHistorySaved, DroppingTheSavedStepMakesItUnreachable) {
    SmallLevel p;
    EditHistory history(EditHistory::kDefaultMaxBytes, 2);
    history.Clear(true);
    p.Step(history, 1, 1);
    p.Step(history, 2, 2);
    p.Step(history, 3, 3);  // the opened state lay before the dropped first step
    history.Undo(p.target);
    history.Undo(p.target);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.AtSaved());
    history.MarkSaved();
    history.Redo(p.target);
    p.Step(history, 4, 4);  // replaces the redo step; two steps held, the saved state first
    history.Undo(p.target);
    history.Undo(p.target);
    EXPECT_TRUE(history.AtSaved());
    history.Redo(p.target);
    history.Redo(p.target);
    p.Step(history, 5, 5);  // drops the step right after the saved state
    history.Undo(p.target);
    history.Undo(p.target);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.AtSaved());
}

}  // namespace
