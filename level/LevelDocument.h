// One level being edited, as both editors hold it: the level, its edit history, the file
// it came from or was last saved to, and that file's stamp. Whether the level has unsaved
// changes is read from the history (the level is modified unless it stands at the step last
// saved), never kept as a flag of its own. Standard library only: the windowed editor
// puts its widgets around it, the full-screen editor its screen.
//
// Every change of a cell goes through the document, so that each one is a step (or part of
// one) of the history: a write outside an open step is a step by itself.
#pragma once

#include "EditHistory.h"
#include "FileStamp.h"
#include "Level.h"
#include "LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class LevelDocument {
public:
    LevelDocument();
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    // ---- The level ----
    const Level& CurrentLevel() const { return level_; }
    int16_t Width() const { return level_.Width(); }
    int16_t Height() const { return level_.Height(); }
    // Whether (x, y) is a cell of the level; cells outside it read as 0.
    // Defined here, since the editors ask for every cell they draw.
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < level_.Width() && y < level_.Height(); }
    int16_t Tile(int x, int y) const { return Contains(x, y) ? level_.TilePlane()[IndexOf(x, y)] : int16_t{0}; }
    int16_t Info(int x, int y) const { return Contains(x, y) ? level_.InfoPlane()[IndexOf(x, y)] : int16_t{0}; }

    // ---- Editing ----
    // Starts a step of the history under `name` ("Paint", "Properties"); a second call while
    // one is open continues it.
    void BeginStep(const std::string& name);
    bool StepOpen() const { return history_.StepOpen(); }
    // Ends the open step; true when it changed something and went into the history.
    bool EndStep();
    // Writes one cell of a plane; cells outside the level are left alone. True when the
    // value changed. A level has one player start: writing the start (info 255) where the
    // level has one elsewhere moves it there, in the same step; a level that already has
    // several keeps them, for the user to choose which go.
    bool SetTile(int x, int y, int16_t value);
    bool SetInfo(int x, int y, int16_t value);
    // Writes a block of width x height cells of both planes, given in row order, with its
    // top-left cell at (left, top); what falls outside the level is left out. The number of
    // cells that changed. A start in the block moves the level's start as SetInfo does.
    std::size_t SetBlock(int left, int top, int width, int height, std::span<const int16_t> tiles,
                         std::span<const int16_t> info);
    // The cell the last SetInfo or SetBlock took the start from, for an editor to draw it
    // again; false when that write moved no start.
    bool StartMovedFrom(int& x, int& y) const;
    // Gives the level a new size, episode and number as one step (the cells a shrink drops
    // come back on undo). The border moves with the edges, the old cells inside it stay
    // where the anchors say along each side (Level::Reframe); new cells take the border
    // and interior tiles of the episode. True when anything changed.
    bool SetProperties(int16_t width, int16_t height, int16_t episode, int16_t number,
                       const std::string& stepName = "Properties", Level::Anchor acrossAnchor = Level::Anchor::Start,
                       Level::Anchor downAnchor = Level::Anchor::Start);
    // Moves the cells inside the border by (dx, dy) as one step; the border stays, cells
    // moved out of the inside are dropped (undo brings them back) and the cells left behind
    // take the interior tile and no object. True when anything changed.
    bool Shift(int dx, int dy, const std::string& stepName = "Shift");
    // The episode whose graphics the level is shown with and whose files it is saved as,
    // changed without a step: for an editor where the episode belongs to the program rather
    // than to the level (the full-screen editor's Change Tileset).
    void SetEpisode(int16_t episode);

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    std::string UndoName() const { return history_.UndoName(); }
    std::string RedoName() const { return history_.RedoName(); }
    // One step back or forward; false when there is nothing to move to.
    bool Undo();
    bool Redo();
    const EditHistory& History() const { return history_; }

    // True when the level differs from its file: it is not at the step last saved, or a
    // step is being recorded. A new level counts as unchanged until it is edited.
    bool IsModified() const { return history_.StepOpen() || !history_.AtSaved(); }
    // Counts every change of the level's cells, size or episode (edits, undo, redo, a new
    // or loaded level); equal counts mean the level is as it was. Saving does not change it.
    uint64_t Revision() const { return revision_; }

    // ---- Files ----
    // The file as the editor names it ("" for a level never saved), and where it lies on
    // disk; the two differ only for an editor with a naming of its own (the full-screen
    // editor's drive letters). Both are bytes, whatever their encoding.
    const std::string& FileName() const { return fileName_; }
    const std::string& FilePath() const { return filePath_; }
    // The file as this document last read or wrote it.
    const fileio::FileStamp& DiskStamp() const { return stamp_; }
    // True when something else changed the file since this document read or wrote it. A
    // file that has gone holds nothing to lose and does not count.
    bool ChangedOnDisk() const;

    // A new level of width x height cells, border and interior tiles, no objects, with no
    // file; the history starts empty and the level counts as unchanged.
    void New(int16_t width, int16_t height, int16_t episode, int16_t number);
    // Reads the level file at `path` (named `name`, or `path` when that is empty). The
    // episode and number come from the name. On failure the document is left as it was.
    LevelResult Load(const std::string& path, const std::string& name = {});
    // Writes the level to `path` (named as for Load); on success that becomes the
    // document's file and the level counts as saved. On failure nothing changes.
    LevelResult SaveAs(const std::string& path, levelfile::PlaneCoding coding, const std::string& name = {});
    // Takes in a level brought back from a recovery copy: it counts as changed whatever is
    // undone, under the file it had, with the stamp that file had when last read or written
    // (none: the file as it is now).
    void Recover(const Level& level, const std::string& name, const fileio::FileStamp& stamp = {},
                 const std::string& path = {});

    // The number the game knows the level by when it is played: that of the file it would
    // be saved to, or the level's own while it has no file.
    int16_t PlayNumber() const;

private:
    // Index of cell (x, y) of the level in its planes.
    std::size_t IndexOf(int x, int y) const { return std::size_t(y) * std::size_t(level_.Width()) + std::size_t(x); }
    void Changed() { ++revision_; }
    template <typename Write>
    auto AsStep(const std::string& name, Write write);
    bool SetCell(std::span<int16_t> plane, int x, int y, int16_t value);
    // Clears the level's start when it has exactly one other than the cell at `placed`, noting
    // it in the open step; true when it did.
    bool ClearLoneStart(std::size_t placed);
    void SetFile(const std::string& path, const std::string& name);

    Level level_;
    LevelTarget target_{level_};
    EditHistory history_;
    std::string fileName_;
    std::string filePath_;
    fileio::FileStamp stamp_;
    uint64_t revision_ = 0;
    std::size_t startMovedFrom_ = SIZE_MAX;  // index of the cell, SIZE_MAX for none
    // Where the level's starts are, as the last write of a start found out, so that a fill
    // of starts does not look through the whole level for every cell: the index of its one
    // start, several, or not known. Every change that may add or take away a start other
    // than through ClearLoneStart sets it to not known.
    static constexpr std::size_t kStartsUnknown = SIZE_MAX, kSeveralStarts = SIZE_MAX - 1;
    std::size_t starts_ = kStartsUnknown;
};
