#include "EditHistory.h"

#include <algorithm>
#include <utility>

#include "Level.h"

// ---- LevelTarget ----

EditTarget::Cells LevelTarget::Planes() { return {level_.TileCells(), level_.InfoCells()}; }

LevelSnapshot LevelTarget::Capture() const {
    return {level_.Width(), level_.Height(), level_.Episode(), level_.Number(), level_.TilePlane(),
            level_.InfoPlane()};
}

void LevelTarget::Restore(const LevelSnapshot& s) {
    if (s.width != level_.Width() || s.height != level_.Height()) level_.Create(s.width, s.height, s.episode, s.number);
    // Episode and number are set even when the size matches, since Create is skipped then.
    level_.SetEpisode(s.episode);
    level_.SetNumber(s.number);
    // Taken only after Create, which may replace the storage that earlier spans would point to.
    const Cells cells = Planes();
    std::copy_n(s.tiles.begin(), std::min(cells.tiles.size(), s.tiles.size()), cells.tiles.begin());
    std::copy_n(s.info.begin(), std::min(cells.info.size(), s.info.size()), cells.info.begin());
}

// ---- EditHistory ----

EditHistory::EditHistory(std::size_t maxBytes, std::size_t maxSteps)
    : maxBytes_(maxBytes), maxSteps_(std::max<std::size_t>(maxSteps, 1)) {}

// Steps are dropped but the stamps stay: BeginStep moves to a new stamp, so old marks don't count.
void EditHistory::Clear(bool saved) {
    steps_.clear();
    current_ = 0;
    bytes_ = 0;
    saved_ = saved ? 0 : kNoSavedStep;
    open_ = false;
    pending_ = Step{};
}

void EditHistory::BeginStep(const std::string& name) {
    if (open_) return;
    open_ = true;
    // The room of the last step's notes is kept: a fill of the whole level does not grow
    // its list from nothing every time.
    pending_.name = name;
    pending_.cells.clear();
    pending_.before.reset();
    if (++stamp_ == 0) {  // the stamp wrapped: old marks could pass for new ones
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
}

// Call with the values from before the write. Only the first note of a cell in a step is kept, so
// a cell going 5, 7, 9 is undone to 5.
void EditHistory::NoteCell(std::size_t index, int16_t oldTile, int16_t oldInfo) {
    if (!open_ || pending_.before) return;
    // New entries hold 0, which is never the stamp of an open step, so they read as not yet noted.
    if (index >= stamps_.size()) stamps_.resize(index + 1, 0u);
    if (stamps_[index] == stamp_) return;
    stamps_[index] = stamp_;
    pending_.cells.push_back({static_cast<uint32_t>(index), oldTile, oldInfo, 0, 0});
}

void EditHistory::NoteWholeLevel(const EditTarget& level) {
    if (!open_ || pending_.before) return;
    auto before = std::make_unique<LevelSnapshot>(level.Capture());
    // Cells already written in this step go back to what they held when it began.
    for (const CellChange& c : pending_.cells) {
        if (c.index < before->tiles.size()) before->tiles[c.index] = c.oldTile;
        if (c.index < before->info.size()) before->info[c.index] = c.oldInfo;
    }
    pending_.cells.clear();
    pending_.before = std::move(before);
}

bool EditHistory::EndStep(EditTarget& level) {
    if (!open_) return false;
    open_ = false;
    Step step;
    step.name = std::move(pending_.name);
    step.before = std::move(pending_.before);
    // The notes are read here and copied into the step; their room stays for the next one.
    std::vector<CellChange>& notes = pending_.cells;
    struct Emptied {
        std::vector<CellChange>& notes;
        ~Emptied() { notes.clear(); }
    } emptied{notes};
    if (step.before) {
        step.after = std::make_unique<LevelSnapshot>(level.Capture());
        if (*step.after == *step.before) return false;
    } else {
        const EditTarget::Cells planes = level.Planes();
        const std::size_t cells = std::min(planes.tiles.size(), planes.info.size());
        std::size_t kept = 0;
        for (const CellChange& noted : notes) {
            if (noted.index >= cells) continue;
            CellChange c = noted;
            c.newTile = planes.tiles[c.index];
            c.newInfo = planes.info[c.index];
            if (c.newTile == c.oldTile && c.newInfo == c.oldInfo) continue;
            notes[kept++] = c;
        }
        if (kept == 0) return false;
        if (kept * sizeof(CellChange) > 2 * 2 * cells * sizeof(int16_t)) {
            // A step that changed most of the level (a large fill) is smaller kept as the
            // whole level before and after, and is then undone by one copy.
            step.after = std::make_unique<LevelSnapshot>(level.Capture());
            step.before = std::make_unique<LevelSnapshot>(*step.after);
            for (std::size_t i = 0; i < kept; ++i) {
                step.before->tiles[notes[i].index] = notes[i].oldTile;
                step.before->info[notes[i].index] = notes[i].oldInfo;
            }
        } else {
            step.cells.assign(notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(kept));
        }
    }
    Push(std::move(step));
    return true;
}

std::size_t EditHistory::BytesOf(const Step& step) {
    std::size_t bytes = sizeof(Step) + step.cells.capacity() * sizeof(CellChange);
    if (step.name.capacity() > sizeof(std::string)) bytes += step.name.capacity();
    for (const LevelSnapshot* s : {step.before.get(), step.after.get()})
        if (s) bytes += sizeof(LevelSnapshot) + (s->tiles.capacity() + s->info.capacity()) * sizeof(int16_t);
    return bytes;
}

void EditHistory::Push(Step step) {
    // Steps that could have been redone are gone, and the saved state with them if it
    // lay among them.
    while (steps_.size() > current_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    // With five steps, saved at 5 and undone to 3, a new step makes the saved state unreachable;
    // saved at 3 or lower, it stays.
    if (saved_ > static_cast<std::ptrdiff_t>(current_)) saved_ = kNoSavedStep;
    // Stored with the step, so that exactly this amount is subtracted when it is dropped.
    step.bytes = BytesOf(step);
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    current_ = steps_.size();
    // The newest step always stays, even one larger than the whole budget.
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) DropOldest();
}

void EditHistory::DropOldest() {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    // Push calls this with current_ at the end of at least two steps, so it can't go below zero.
    --current_;
    // Positions count from the oldest step kept; the state before the dropped step can no
    // longer be reached (saved position 0 becomes -1, no saved step).
    if (saved_ != kNoSavedStep) --saved_;
}

std::string EditHistory::UndoName() const { return CanUndo() ? steps_[current_ - 1].name : std::string(); }

std::string EditHistory::RedoName() const { return CanRedo() ? steps_[current_].name : std::string(); }

void EditHistory::Apply(const Step& step, bool forward, EditTarget& level) {
    // EndStep fills before and after together, so one test covers both.
    if (step.before) {
        level.Restore(forward ? *step.after : *step.before);
        return;
    }
    const EditTarget::Cells planes = level.Planes();
    const std::size_t cells = std::min(planes.tiles.size(), planes.info.size());
    for (const CellChange& c : step.cells) {
        if (c.index >= cells) continue;
        planes.tiles[c.index] = forward ? c.newTile : c.oldTile;
        planes.info[c.index] = forward ? c.newInfo : c.oldInfo;
    }
}

bool EditHistory::Undo(EditTarget& level) {
    // An unfinished step is closed first and, if it changed anything, is the one undone.
    if (open_) EndStep(level);
    if (!CanUndo()) return false;
    Apply(steps_[--current_], false, level);
    return true;
}

bool EditHistory::Redo(EditTarget& level) {
    // If closing the open step pushes it, the steps ahead are discarded and nothing is left to
    // redo.
    if (open_) EndStep(level);
    if (!CanRedo()) return false;
    Apply(steps_[current_++], true, level);
    return true;
}

void EditHistory::MarkSaved() { saved_ = static_cast<std::ptrdiff_t>(current_); }

bool EditHistory::AtSaved() const { return saved_ == static_cast<std::ptrdiff_t>(current_); }
