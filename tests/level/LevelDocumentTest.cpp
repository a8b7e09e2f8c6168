// The level document both editors hold: edits always go through the history, "modified"
// follows the history's saved step, and the file, its stamp and the level number the game
// is given follow loads and saves.
#include "LevelDocument.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// A level file of 4 x 3 cells holding `tile` everywhere.
void WriteLevel(const std::string& path, uint16_t tile) {
    levelfile::LevelImage image;
    image.width = 4;
    image.height = 3;
    image.tiles.assign(12, tile);
    image.info.assign(12, 0);
    // ASSERT leaves only this helper, not the calling test, which carries on with whatever is on
    // disk.
    ASSERT_TRUE(levelfile::WriteLevelFile(path, image, levelfile::PlaneCoding::RunLength).ok);
}

TEST(LevelDocument, CellsOutsideTheLevelReadZeroAndWritesThereChangeNothing) {
    LevelDocument doc;
    doc.New(5, 5, 1, 1);
    const uint64_t revision = doc.Revision();
    // The cells just past the right and bottom edges matter most: in a 5 x 5 level, x = 5 in row 0
    // has the flat index of (0, 1), so a check on the index alone would let it through.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {5, 0}, {0, 5}, {40000, 1}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_FALSE(doc.Contains(x, y));
        EXPECT_EQ(0, doc.Tile(x, y));
        EXPECT_EQ(0, doc.Info(x, y));
        EXPECT_FALSE(doc.SetTile(x, y, 7));
        EXPECT_FALSE(doc.SetInfo(x, y, 7));
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    // A refused write leaves no trace: no step, no modified mark and no new revision that would
    // make a view redraw.
    EXPECT_EQ(revision, doc.Revision());
}

TEST(LevelDocument, ANewLevelHasItsBorderAndCountsAsUnchangedWithoutAFile) {
    LevelDocument doc;
    doc.New(6, 5, 3, 80);
    // The border tile depends on the episode: 245 here in episode 3, 144 in the episode 1 levels
    // further down. The inside is 143.
    EXPECT_EQ(245, doc.Tile(0, 0));
    EXPECT_EQ(245, doc.Tile(1, 4));
    EXPECT_EQ(143, doc.Tile(2, 2));
    EXPECT_EQ(80, doc.CurrentLevel().Number());
    EXPECT_EQ(3, doc.CurrentLevel().Episode());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.FileName().empty());
}

// Whether the level counts as modified after each action, from a level just opened.
TEST(LevelDocument, ModifiedFollowsTheSavedStepOfTheHistory) {
    ScratchFolder scratch;
    const std::string file = scratch.File("Level01.ck1");
    WriteLevel(file, 10);
    using Action = std::function<void(LevelDocument&)>;
    const Action paint = [](LevelDocument& d) { d.SetTile(1, 1, 20); };
    const Action paintOther = [](LevelDocument& d) { d.SetTile(2, 1, 30); };
    const Action undo = [](LevelDocument& d) { d.Undo(); };
    const Action redo = [](LevelDocument& d) { d.Redo(); };
    // The save goes back over the file the level was loaded from, so later cases would find the
    // painted tile in it if it were not written anew.
    const Action save = [&](LevelDocument& d) {
        ASSERT_TRUE(d.SaveAs(file, levelfile::PlaneCoding::RunLength));
    };
    const Action sameValue = [](LevelDocument& d) { d.SetTile(1, 1, d.Tile(1, 1)); };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        bool modified;
    };
    // What counts is the distance from the saved step, not whether anything can be undone. With
    // paint, save, undo the file holds 20 at (1, 1) and the level 10 again, so it is modified;
    // redo brings it back to the saved step. In the save-then-edit case, the save marks the first
    // step and the new edit moves beyond it.
    const Case cases[] = {
        {"opened", {}, false},
        {"painted", {paint}, true},
        {"painted and undone", {paint, undo}, false},
        {"undone and redone", {paint, undo, redo}, true},
        {"painted and saved", {paint, save}, false},
        {"saved, then undone past the save", {paint, save, undo}, true},
        {"saved, undone, redone back to it", {paint, save, undo, redo}, false},
        {"undone before a save, then a new edit", {paint, paintOther, undo, save, paintOther}, true},
        {"a write of the value already there", {sameValue}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs tile 10 at (1, 1). After a case that saved 20 there, the next paint
        // would write the value already present, make no step, and the undo after it would have
        // nothing to take back.
        WriteLevel(file, 10);
        LevelDocument doc;
        ASSERT_TRUE(doc.Load(file));
        for (const Action& action : c.actions) action(doc);
        EXPECT_EQ(c.modified, doc.IsModified());
    }
}

TEST(LevelDocument, AStepGroupsItsCellsAndCountsAsAChangeWhileItIsOpen) {
    LevelDocument doc;
    doc.New(6, 6, 1, 1);
    // Opening the step is enough to count as modified, before any cell is written.
    doc.BeginStep("Paint");
    EXPECT_TRUE(doc.IsModified()) << "a gesture under way is a change the level does not have on disk";
    doc.SetTile(2, 2, 5);
    doc.SetInfo(3, 3, 1);
    EXPECT_TRUE(doc.EndStep());
    EXPECT_EQ("Paint", doc.UndoName());
    // A single undo takes back both the tile and the object, since the step groups writes to
    // either plane.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(143, doc.Tile(2, 2));
    EXPECT_EQ(0, doc.Info(3, 3));
    EXPECT_FALSE(doc.CanUndo());

    doc.BeginStep("Paint");
    EXPECT_FALSE(doc.EndStep()) << "a step that changed nothing is dropped";
    // Dropping the empty step also takes away the modified mark that opening it had set.
    EXPECT_FALSE(doc.IsModified());
}

TEST(LevelDocument, AWriteOutsideAStepIsAStepOfItsOwn) {
    LevelDocument doc;
    doc.New(6, 6, 1, 1);
    ASSERT_TRUE(doc.SetInfo(2, 2, 255));
    EXPECT_TRUE(doc.IsModified());
    // The step made for a lone write is closed again at once, so the next write does not join it.
    EXPECT_FALSE(doc.StepOpen());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(0, doc.Info(2, 2));
    EXPECT_FALSE(doc.IsModified());
}

TEST(LevelDocument, ABlockIsWrittenWhereItFallsInsideTheLevelAsOneStep) {
    LevelDocument doc;
    doc.New(6, 5, 1, 1);
    // 3 x 2 cells: tiles 1..6 and an object under the last one.
    const std::vector<int16_t> tiles = {1, 2, 3, 4, 5, 6}, info = {0, 0, 0, 0, 0, 9};
    struct Case {
        int left, top;
        std::size_t changed;
        // The pair (-2, -2) stands for a block cell that falls outside the level and is skipped in
        // the check.
        std::vector<std::pair<int, int>> at;  // level cells that take block cells 0.., in order
    };
    // At (-1, -1) only the right two cells of the block's lower row land in the level, so values 5
    // and 6 go to (0, 0) and (1, 0). At (4, 4) only the first two of the upper row fit, in columns
    // 4 and 5 of the last row.
    const Case cases[] = {
        {1, 1, 6, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {-1, -1, 2, {{-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}, {0, 0}, {1, 0}}},
        {4, 4, 2, {{4, 4}, {5, 4}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}}},
        {6, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        // A new level per case, so that the count of changed cells is not lowered by what an
        // earlier block left behind, and the undo check sees only this block.
        doc.New(6, 5, 1, 1);
        EXPECT_EQ(c.changed, doc.SetBlock(c.left, c.top, 3, 2, tiles, info));
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const auto [x, y] = c.at[i];
            if (x == -2) continue;
            EXPECT_EQ(tiles[i], doc.Tile(x, y)) << i;
            EXPECT_EQ(info[i], doc.Info(x, y)) << i;
        }
        // A block that changes no cell makes no step either.
        EXPECT_EQ(c.changed != 0, doc.CanUndo());
    }
    doc.New(6, 5, 1, 1);
    doc.SetBlock(1, 1, 3, 2, tiles, info);
    EXPECT_EQ(0u, doc.SetBlock(1, 1, 3, 2, tiles, info)) << "cells that hold the block already do not change";
    // The repeated block added no step, so this undo takes back the first one and empties the
    // history.
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(143, doc.Tile(3, 2));
    EXPECT_EQ(0, doc.Info(3, 2));
}

// Placing the start moves the level's one start in the same step, whichever way it is
// written; a level with several keeps them.
TEST(LevelDocument, PlacingTheStartMovesItAndUndoBringsItBack) {
    // The start is at column 1, row 0 of the block, so placing the block at (4, 4) puts it at (5,
    // 4). The tiles equal those inside a new level, which leaves the objects as the only change.
    const std::vector<int16_t> tiles(4, 143), info = {0, 255, 0, 0};  // a 2 x 2 block with a start
    struct Case {
        const char* name;
        std::function<void(LevelDocument&)> place;  // puts a start at (5, 4)
    } cases[] = {
        {"one cell", [](LevelDocument& d) { d.SetInfo(5, 4, 255); }},
        {"in a step of several cells",
         [](LevelDocument& d) {
             d.BeginStep("Paint");
             d.SetInfo(4, 4, 3);
             d.SetInfo(5, 4, 255);
             d.EndStep();
         }},
        {"a block", [&](LevelDocument& d) { d.SetBlock(4, 4, 2, 2, tiles, info); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDocument doc;
        doc.New(10, 8, 1, 1);
        doc.SetInfo(2, 2, 255);
        // An ordinary object next to the old start, to show that moving the start clears that one
        // cell only.
        doc.SetInfo(3, 2, 4);
        c.place(doc);
        EXPECT_EQ(255, doc.Info(5, 4));
        EXPECT_EQ(0, doc.Info(2, 2));
        EXPECT_EQ(4, doc.Info(3, 2));
        // Clearing the old start belongs to the same step as placing the new one. If it were a
        // step of its own, this undo would leave the level with both starts or with none.
        ASSERT_TRUE(doc.Undo());  // one step
        EXPECT_EQ(255, doc.Info(2, 2));
        EXPECT_EQ(0, doc.Info(5, 4));
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(0, doc.Info(2, 2));
        EXPECT_EQ(255, doc.Info(5, 4));
    }

    // Two starts already: a third is added, none removed.
    LevelDocument doc;
    doc.New(10, 8, 1, 1);
    doc.SetInfo(2, 2, 255);
    doc.SetInfo(7, 2, 255);  // moved, as the level had one
    EXPECT_EQ(0, doc.Info(2, 2));
    doc.SetBlock(2, 2, 1, 1, std::vector<int16_t>{143}, std::vector<int16_t>{255});
    ASSERT_EQ(0, doc.Info(7, 2)) << "the block moved the start too";
    // A level read with two starts keeps both when a third is placed.
    doc.Recover([] {
        // Writing to the Level directly goes round the document's rule of moving a single start,
        // which is how a level with two of them can be built here.
        Level level;
        level.Create(10, 8, 1, 1);
        level.SetInfo(2, 2, 255);
        level.SetInfo(7, 2, 255);
        return level;
    }(), "Level01.ck1");
    doc.SetInfo(5, 5, 255);
    EXPECT_EQ(255, doc.Info(2, 2));
    EXPECT_EQ(255, doc.Info(7, 2));
    EXPECT_EQ(255, doc.Info(5, 5));
    // Another object leaves the start alone.
    doc.SetInfo(2, 2, 1);
    EXPECT_EQ(255, doc.Info(7, 2));
    EXPECT_EQ(255, doc.Info(5, 5));
}

// A fill of starts keeps the level's one start, at the last cell written, and is undone
// exactly; and what the document learnt of the starts from the fill does not outlive a level
// taken in anew, whichever way it comes.
TEST(LevelDocument, AFillOfStartsLeavesOneAndALevelTakenInAnewCountsItsOwnStarts) {
    LevelDocument doc;
    doc.New(12, 8, 1, 1);
    doc.SetInfo(2, 5, 255);
    // A copy from before the fill, compared as a whole plane after the undo so that a start left
    // behind anywhere would show.
    const Level before = doc.CurrentLevel();
    doc.BeginStep("Fill");
    // Each write moves the start on by one cell: the first clears (2, 5), the next clears (3, 3),
    // and so on until only (9, 3) is left. All of it lands in the open step.
    for (int x = 3; x <= 9; ++x) doc.SetInfo(x, 3, 255);
    doc.EndStep();
    std::vector<std::pair<int, int>> starts;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            if (doc.Info(x, y) == 255) starts.emplace_back(x, y);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 3}}), starts);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(before.InfoPlane(), doc.CurrentLevel().InfoPlane());

    // A level with starts at (9, 3), where the fill ended, and at (4, 4).
    Level two;
    two.Create(12, 8, 1, 1);
    two.SetInfo(9, 3, 255);
    two.SetInfo(4, 4, 255);
    ScratchFolder scratch;
    const std::string file = scratch.File("Level01.ck1");
    ASSERT_TRUE(levelfile::WriteLevelFile(file, two.Image(), levelfile::PlaneCoding::RunLength).ok);
    // Both ways of replacing the level must make the document look for starts again, so each is
    // run from the same situation.
    const std::pair<const char*, std::function<void(LevelDocument&)>> takings[] = {
        {"loaded", [&](LevelDocument& d) { ASSERT_TRUE(d.Load(file)); }},
        {"recovered", [&](LevelDocument& d) { d.Recover(two, "Level01.ck1"); }},
    };
    for (const auto& [name, takeIn] : takings) {
        SCOPED_TRACE(name);
        doc.New(12, 8, 1, 1);
        // Puts the known start on a cell that is also a start in the level about to be taken in.
        // If that knowledge were kept, the write at (6, 6) would clear (9, 3) as the old start.
        doc.SetInfo(9, 3, 255);  // the level's one start, as the document knows
        takeIn(doc);
        doc.SetInfo(6, 6, 255);  // a third start: both of the level's stay
        EXPECT_EQ(255, doc.Info(9, 3));
        EXPECT_EQ(255, doc.Info(4, 4));
        EXPECT_EQ(255, doc.Info(6, 6));
    }
}

TEST(LevelDocument, PropertiesAreOneStepAndUndoBringsTheDroppedCellsBack) {
    LevelDocument doc;
    doc.New(8, 8, 1, 1);
    doc.SetTile(7, 7, 99);
    EXPECT_FALSE(doc.SetProperties(8, 8, 1, 1)) << "the same properties change nothing";
    // Shrinking to 5 x 6 drops the cell at (7, 7), so the step has to keep the lost cells for the
    // undo, not just the old size.
    ASSERT_TRUE(doc.SetProperties(5, 6, 2, 80));
    EXPECT_EQ(5, doc.Width());
    EXPECT_EQ(2, doc.CurrentLevel().Episode());
    EXPECT_EQ(80, doc.CurrentLevel().Number());
    EXPECT_EQ("Properties", doc.UndoName());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(8, doc.Width());
    EXPECT_EQ(1, doc.CurrentLevel().Episode());
    // The 99 was written in an earlier step, so undoing the properties brings it back instead of
    // the border tile.
    EXPECT_EQ(99, doc.Tile(7, 7));
}

TEST(LevelDocument, TheRevisionCountsChangesOfTheLevelButNotSaves) {
    ScratchFolder scratch;
    LevelDocument doc;
    doc.New(6, 6, 1, 1);
    uint64_t seen = doc.Revision();
    // Tells whether the revision moved since the previous call, and remembers the new one. It has
    // to be called after each action, or the next check would also count the earlier change.
    const auto changed = [&] {
        const bool differs = doc.Revision() != seen;
        seen = doc.Revision();
        return differs;
    };
    doc.SetTile(2, 2, 5);
    EXPECT_TRUE(changed());
    doc.SetTile(2, 2, 5);
    EXPECT_FALSE(changed());
    doc.Undo();
    EXPECT_TRUE(changed());
    doc.Redo();
    EXPECT_TRUE(changed());
    // The episode changes the level, so the revision moves, but the history is untouched: the step
    // on top is still the lone tile write, named "Edit".
    doc.SetEpisode(2);
    EXPECT_TRUE(changed());
    EXPECT_EQ("Edit", doc.UndoName()) << "an episode change is no step";
    ASSERT_TRUE(doc.SaveAs(scratch.File("Level01.ck2"), levelfile::PlaneCoding::Literal));
    EXPECT_FALSE(changed());
    doc.New(6, 6, 1, 1);
    EXPECT_TRUE(changed());
}

TEST(LevelDocument, ALoadThatFailsLeavesTheDocumentAsItWas) {
    ScratchFolder scratch;
    const std::string good = scratch.File("Level03.ck2");
    WriteLevel(good, 10);
    LevelDocument doc;
    ASSERT_TRUE(doc.Load(good));
    // Gives the document an edit, an undo step and a modified mark, so that a failed load has
    // something to lose in each of the checks below.
    doc.SetTile(0, 0, 77);
    {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before it is loaded.
        std::ofstream(scratch.File("bad.ck1")) << "abc";
    }
    for (const std::string& path : {scratch.File("bad.ck1"), scratch.File("missing.ck1")}) {
        SCOPED_TRACE(path);
        const LevelResult result = doc.Load(path);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(good, doc.FileName());
        EXPECT_EQ(77, doc.Tile(0, 0));
        EXPECT_TRUE(doc.CanUndo());
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(LevelDocument, EpisodeAndNumberComeFromTheNameTheEditorGivesTheFile) {
    ScratchFolder scratch;
    const std::string real = scratch.File("LEVEL12.CK3");
    WriteLevel(real, 10);
    LevelDocument doc;
    // The first path is where the bytes are read, the second the name the document goes by.
    // Episode 3 comes from the extension and number 12 from the digits in the name.
    ASSERT_TRUE(doc.Load(real, "D:/keen/level12.ck3"));
    EXPECT_EQ("D:/keen/level12.ck3", doc.FileName());
    EXPECT_EQ(real, doc.FilePath());
    EXPECT_EQ(3, doc.CurrentLevel().Episode());
    EXPECT_EQ(12, doc.CurrentLevel().Number());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
}

TEST(LevelDocument, ASaveThatIsRefusedKeepsTheFileTheNameAndTheChanges) {
    ScratchFolder scratch;
    const std::string file = scratch.File("Level01.ck1");
    WriteLevel(file, 10);
    const std::string locked = scratch.File("Level02.ck1");
    WriteLevel(locked, 10);
    // The file is made read-only after it has been written, as WriteLevel itself needs to write to
    // it.
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0444));
    LevelDocument doc;
    ASSERT_TRUE(doc.Load(file));
    doc.SetTile(1, 1, 50);
    const LevelResult result = doc.SaveAs(locked, levelfile::PlaneCoding::RunLength);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.readOnly);
    EXPECT_EQ(file, doc.FileName());
    EXPECT_TRUE(doc.IsModified());
    LevelDocument reread;
    // Reads the refused file with a second document: it must still hold the 10 it had, not the 50
    // painted in the first.
    ASSERT_TRUE(reread.Load(locked));
    EXPECT_EQ(10, reread.Tile(1, 1));
}

TEST(LevelDocument, ASaveWritesTheLevelInTheCodingAskedAndTakesTheNewName) {
    ScratchFolder scratch;
    LevelDocument doc;
    doc.New(10, 10, 2, 1);
    // A tile number above 255 does not fit in one byte, so the comparison covers values that need
    // both.
    doc.SetTile(4, 4, 300);
    // The second round saves an unmodified level, which must still be written in full under the
    // new name.
    for (const levelfile::PlaneCoding coding : {levelfile::PlaneCoding::RunLength, levelfile::PlaneCoding::Literal}) {
        const std::string file = scratch.File(coding == levelfile::PlaneCoding::Literal ? "l.ck2" : "r.ck2");
        ASSERT_TRUE(doc.SaveAs(file, coding));
        EXPECT_EQ(file, doc.FileName());
        EXPECT_FALSE(doc.IsModified());
        const levelfile::EncodeResult expected = levelfile::Encode(doc.CurrentLevel().Image(), coding);
        // Binary mode keeps the bytes as they are, so they can be compared one for one with what
        // Encode gives for the same level and coding.
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(expected.bytes, bytes);
    }
}

TEST(LevelDocument, AFileChangedByAnotherProgramIsNoticedUntilTheNextSave) {
    ScratchFolder scratch;
    const std::string file = scratch.File("Level01.ck1");
    WriteLevel(file, 10);
    LevelDocument doc;
    ASSERT_TRUE(doc.Load(file));
    EXPECT_FALSE(doc.ChangedOnDisk());
    // Removing the file first makes WriteLevel create a new one instead of writing over the old.
    std::filesystem::remove(file);
    WriteLevel(file, 11);  // a new file under the old name
    EXPECT_TRUE(doc.ChangedOnDisk());
    // A save takes the stamp of the file it has just written, so the document's own write does not
    // count as a change by someone else.
    ASSERT_TRUE(doc.SaveAs(file, levelfile::PlaneCoding::RunLength));
    EXPECT_FALSE(doc.ChangedOnDisk());
    std::filesystem::remove(file);
    EXPECT_FALSE(doc.ChangedOnDisk()) << "a file that has gone holds nothing to lose";
}

TEST(LevelDocument, ARecoveredLevelStaysModifiedWhateverIsUndoneAndKeepsTheStampItHad) {
    ScratchFolder scratch;
    const std::string file = scratch.File("Level04.ck1");
    WriteLevel(file, 10);
    Level level;
    level.Create(4, 3, 1, 4);
    // The stamp must be taken after the file is written; changing its size then makes it differ
    // from the file on disk for certain.
    fileio::FileStamp old = fileio::StampOf(file);
    old.size += 1;  // as the file was when the crashed run last read it

    LevelDocument doc;
    doc.Recover(level, file, old);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(old, doc.DiskStamp());
    EXPECT_TRUE(doc.ChangedOnDisk());
    doc.SetTile(2, 1, 3);
    // The undo returns to the level as recovered, which still counts as modified because it
    // matches no saved step.
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());

    LevelDocument unknown;
    unknown.Recover(level, file);
    EXPECT_EQ(fileio::StampOf(file), unknown.DiskStamp()) << "without a stamp, the file as it is now";
    EXPECT_FALSE(unknown.ChangedOnDisk());

    LevelDocument unsaved;
    // Without a file name there is nothing on disk to compare with, so the stamp says that no file
    // exists.
    unsaved.Recover(level, "");
    EXPECT_TRUE(unsaved.IsModified());
    EXPECT_FALSE(unsaved.DiskStamp().exists);
}

TEST(LevelDocument, TheGameKnowsTheLevelByItsFilesNumberElseByItsOwn) {
    ScratchFolder scratch;
    struct Case {
        const char* file;  // "" for a level never saved
        int16_t own;
        int16_t expected;
    };
    // Once there is a file, its name decides alone: "Level07.ck1" gives 7 although the level's own
    // number is 80, and a name without digits gives 0 instead of falling back to 80.
    const Case cases[] = {
        {"", 1, 1},
        {"", 80, 80},
        {"Level07.ck1", 80, 7},
        {"LEVEL12.CK2", 1, 12},
        {"map.ck1", 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LevelDocument doc;
        doc.New(4, 4, 1, c.own);
        if (*c.file) {
            ASSERT_TRUE(doc.SaveAs(scratch.File(c.file), levelfile::PlaneCoding::RunLength));
        }
        EXPECT_EQ(c.expected, doc.PlayNumber());
    }
}

}  // namespace

TEST(LevelDocument, ResizingAtAnAnchorAndShiftingAreOneStepEachAndUndoRestoresTheCells) {
    LevelDocument doc;
    doc.New(30, 20, 1, 1);
    doc.SetTile(5, 5, 77);
    doc.SetInfo(5, 5, 3);
    const Level before = doc.CurrentLevel();

    // Anchored at its end, the width grows on the left: the 10 new columns move the old cell (5,
    // 5) to (15, 5). The height stays the same, so rows do not move.
    ASSERT_TRUE(doc.SetProperties(40, 20, 1, 1, "Properties", Level::Anchor::End, Level::Anchor::Start));
    EXPECT_EQ(40, doc.Width());
    EXPECT_EQ(77, doc.Tile(15, 5));
    EXPECT_EQ(3, doc.Info(15, 5));
    EXPECT_EQ(143, doc.Tile(28, 5)) << "the old right border is inside now and holds the interior tile";
    EXPECT_EQ(144, doc.Tile(39, 5));
    EXPECT_EQ(144, doc.Tile(1, 5));

    // Moves the inside 4 columns left and 2 rows down, so (15, 5) goes to (11, 7) and the cell it
    // leaves gets the interior tile.
    ASSERT_TRUE(doc.Shift(-4, 2));
    EXPECT_EQ("Shift", doc.UndoName());
    EXPECT_EQ(77, doc.Tile(11, 7));
    EXPECT_EQ(143, doc.Tile(15, 5));
    EXPECT_EQ(144, doc.Tile(0, 0)) << "the border stays";
    EXPECT_FALSE(doc.Shift(0, 0));

    // Steps are undone in reverse: the shift first, which brings the tile back to (15, 5) in the
    // wide level, then the resize.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(77, doc.Tile(15, 5));
    EXPECT_EQ("Properties", doc.UndoName());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(before.TilePlane(), doc.CurrentLevel().TilePlane());
    EXPECT_EQ(before.InfoPlane(), doc.CurrentLevel().InfoPlane());
    EXPECT_EQ(30, doc.Width());
    // Redo has to repeat the resize before the shift, as the shift was made in the level of 40
    // columns.
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(77, doc.Tile(11, 7));
}

TEST(LevelDocument, AShiftThatMovesNothingIsNoStep) {
    LevelDocument doc;
    doc.New(30, 20, 1, 1);  // an inside of one tile: shifting it leaves it as it is
    EXPECT_FALSE(doc.Shift(3, 1));
    EXPECT_FALSE(doc.CanUndo());
    doc.New(3, 3, 1, 1);  // no inside at all
    EXPECT_FALSE(doc.Shift(1, 0));
}
