// Undo and redo of level edits, shared by both editors. Standard library only.
//
// A step is what one user action changed. Most steps are a list of cells, each with its
// old and new tile and info values. A change of size, episode or number keeps the whole
// level as it was before and after instead, so that undoing a shrink brings the dropped
// cells back; so does a step that changed most of the level, which takes less room that
// way than its list of cells. The history is bounded in bytes and in steps and drops its
// oldest steps first. It also remembers which step was saved last, so an editor can tell
// whether the level as it stands differs from its file.
//
// An editor records a step like this:
//
//     history.BeginStep("Paint");
//     ... for every cell about to be written: history.NoteCell(index, oldTile, oldInfo);
//     ... before a size, episode or number change: history.NoteWholeLevel(target);
//     history.EndStep(target);   // adds the step, or nothing when nothing changed
//
// Cells are addressed by their index in the planes, y * width + x.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Level;

// The whole of a level as a history keeps it across a change of size, episode or number.
struct LevelSnapshot {
    int16_t width = 0;
    int16_t height = 0;
    int16_t episode = 0;
    int16_t number = 0;
    std::vector<int16_t> tiles;
    std::vector<int16_t> info;
    bool operator==(const LevelSnapshot&) const = default;
};

// The level a history reads and writes.
class EditTarget {
public:
    // Both planes of the level, width * height cells each, writable in place.
    struct Cells {
        std::span<int16_t> tiles;
        std::span<int16_t> info;
    };
    virtual ~EditTarget() = default;
    virtual Cells Planes() = 0;
    virtual LevelSnapshot Capture() const = 0;
    virtual void Restore(const LevelSnapshot& snapshot) = 0;
};

// A Level: size, episode, number and planes of width * height cells.
class LevelTarget final : public EditTarget {
public:
    explicit LevelTarget(Level& level) : level_(level) {}
    Cells Planes() override;
    LevelSnapshot Capture() const override;
    void Restore(const LevelSnapshot& snapshot) override;

private:
    Level& level_;
};

class EditHistory {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;
    static constexpr std::size_t kDefaultMaxSteps = 10000;

    explicit EditHistory(std::size_t maxBytes = kDefaultMaxBytes, std::size_t maxSteps = kDefaultMaxSteps);

    // Forgets every step and any step being recorded: for a level just opened or made.
    // `saved` tells whether the level as it now stands is what its file holds.
    void Clear(bool saved);

    // Starts recording one user action under `name` ("Paint", "Properties"). While a step
    // is open a second BeginStep continues it, so a gesture stays one step however many
    // presses it sees before it ends.
    void BeginStep(const std::string& name);
    bool StepOpen() const { return open_; }

    // Tells the open step that cell `index` is about to be written and what it holds now.
    // Only the first note of a cell in a step counts. Outside a step this does nothing.
    void NoteCell(std::size_t index, int16_t oldTile, int16_t oldInfo);

    // Tells the open step that the level's size, episode or number is about to change: the
    // step then keeps the whole level as it was when the step began. Call it before the
    // change; cells noted earlier in the step are folded in. Outside a step nothing happens.
    void NoteWholeLevel(const EditTarget& level);

    // Ends the open step, reading the new values from `level`. Adds it when it changed
    // something and returns true then; a step that changed nothing is dropped. Adding a
    // step discards the steps that could have been redone.
    bool EndStep(EditTarget& level);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < steps_.size(); }
    // Name of the step Undo or Redo would take back or do again; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Moves one step back or forward, writing the level. False when there is nothing to
    // move to. A step still open is ended first.
    bool Undo(EditTarget& level);
    bool Redo(EditTarget& level);

    // The level as it stands was just saved.
    void MarkSaved();
    // True when the level is where it was last saved (or opened), by the history's count.
    bool AtSaved() const;

    std::size_t UndoCount() const { return current_; }
    std::size_t RedoCount() const { return steps_.size() - current_; }
    // Memory the kept steps take, in bytes.
    std::size_t Bytes() const { return bytes_; }

private:
    struct CellChange {
        uint32_t index;
        int16_t oldTile;
        int16_t oldInfo;
        int16_t newTile;
        int16_t newInfo;
    };
    struct Step {
        std::string name;
        std::vector<CellChange> cells;            // a cell step
        std::unique_ptr<LevelSnapshot> before;    // a whole-level step, with `after`
        std::unique_ptr<LevelSnapshot> after;
        std::size_t bytes = 0;
    };
    static constexpr std::ptrdiff_t kNoSavedStep = -1;

    static std::size_t BytesOf(const Step& step);
    // Writes the level as it is after `step` (forward) or before it.
    static void Apply(const Step& step, bool forward, EditTarget& level);
    void Push(Step step);
    void DropOldest();

    std::size_t maxBytes_;
    std::size_t maxSteps_;
    std::deque<Step> steps_;
    std::size_t current_ = 0;  // steps applied; the next undo takes back steps_[current_ - 1]
    std::size_t bytes_ = 0;
    std::ptrdiff_t saved_ = 0;  // value of current_ at which the level matches its file

    bool open_ = false;
    // The step being recorded. Its list of cells keeps its room from step to step (at most
    // one note per cell of the level), which Bytes() does not count.
    Step pending_;
    // Marks the cells noted in the open step: stamps_[index] == stamp_.
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
};
