/*
 * Carries out edits on one level, records them in an edit history and ties the level to its file
 * on disk. Cell, block and whole-level edits run through AsStep, which opens a step when none is
 * open and raises the revision only if the write reports a change. Old values go to the history
 * before they are overwritten. The index of the player's start is kept between writes, so a change
 * that may add or remove starts by another way resets it to unknown. Loading, saving and
 * recovering set the path, the stamp and the history's saved mark together.
 */
#include "LevelDocument.h"

#include <algorithm>
#include <cstddef>
#include <span>

LevelDocument::LevelDocument() { history_.Clear(true); }

void LevelDocument::BeginStep(const std::string& name) { history_.BeginStep(name); }

bool LevelDocument::EndStep() { return history_.EndStep(target_); }

// Runs `write` inside the open step, or as a step of its own under `name` when none is
// open; what it returns tells whether the level changed.
template <typename Write>
auto LevelDocument::AsStep(const std::string& name, Write write) {
    // A step the editor opened itself stays open here, so a whole brush stroke can become one undo
    // step; only a step opened on the next line is ended below.
    const bool ownStep = !history_.StepOpen();
    if (ownStep) history_.BeginStep(name);
    const auto changed = write();
    if (ownStep) history_.EndStep(target_);
    // The result is a bool or a count of cells; false or 0 leaves the revision as it was.
    if (changed) Changed();
    return changed;
}

namespace {
constexpr int16_t kStart = 255;  // the player's start in the info plane
}

// Needs an open step, since it notes the cell it clears. It leaves the cell at `placed` to the
// caller, who must write the start there right after, because starts_ already points to it on
// return.
bool LevelDocument::ClearLoneStart(std::size_t placed) {
    const std::span<int16_t> info = level_.InfoCells();
    // With several the start at `placed` makes one more; the user removes them.
    if (starts_ == kSeveralStarts) return false;
    // An index one past the last cell stands for no other start found.
    std::size_t other = info.size();
    // The size check also rules out the two marker values, which lie at the very top of size_t,
    // before starts_ is used as an index.
    if (starts_ < info.size() && starts_ != placed && info[starts_] == kStart) {
        other = starts_;  // known from the last start written: a fill of starts looks no further
    } else {
        for (std::size_t i = 0; i < info.size(); ++i) {
            if (info[i] != kStart || i == placed) continue;
            if (other != info.size()) {
                // Remembered, so that further starts written return at once instead of searching
                // the plane again.
                starts_ = kSeveralStarts;
                return false;
            }
            other = i;
        }
    }
    // With the lone start at cell 130 and a new one going to 200, starts_ becomes 200, cell 130
    // gets info 0 and startMovedFrom_ becomes 130.
    starts_ = placed;  // the caller writes it next: then the level's one start
    if (other == info.size()) return false;
    history_.NoteCell(other, level_.TilePlane()[other], info[other]);
    info[other] = 0;
    startMovedFrom_ = other;
    return true;
}

bool LevelDocument::StartMovedFrom(int& x, int& y) const {
    // The width check also keeps the division below from dividing by zero. At width 64, index 130
    // gives x = 2, y = 2.
    if (startMovedFrom_ == SIZE_MAX || level_.Width() <= 0) return false;
    x = int(startMovedFrom_ % std::size_t(level_.Width()));
    y = int(startMovedFrom_ / std::size_t(level_.Width()));
    return true;
}

bool LevelDocument::SetCell(std::span<int16_t> plane, int x, int y, int16_t value) {
    // Reset before the early returns, so a write that does nothing does not report the move of an
    // earlier one.
    startMovedFrom_ = SIZE_MAX;
    if (!Contains(x, y)) return false;
    const std::size_t index = IndexOf(x, y);
    if (plane[index] == value) return false;
    // Both planes come in as plain spans, so the address tells which one this is; 255 in the tile
    // plane is an ordinary tile value.
    const bool infoPlane = plane.data() == level_.InfoCells().data();
    const bool start = value == kStart && infoPlane;
    if (infoPlane && plane[index] == kStart) starts_ = kStartsUnknown;  // a start goes
    return AsStep("Edit", [&] {
        // Both old values are noted before either the old start or this cell is touched, or undo
        // would bring back the new ones.
        history_.NoteCell(index, level_.TilePlane()[index], level_.InfoPlane()[index]);
        if (start) ClearLoneStart(index);
        plane[index] = value;
        return true;
    });
}

bool LevelDocument::SetTile(int x, int y, int16_t value) { return SetCell(level_.TileCells(), x, y, value); }

bool LevelDocument::SetInfo(int x, int y, int16_t value) { return SetCell(level_.InfoCells(), x, y, value); }

std::size_t LevelDocument::SetBlock(int left, int top, int width, int height, std::span<const int16_t> tiles,
                                    std::span<const int16_t> info) {
    startMovedFrom_ = SIZE_MAX;
    const std::size_t cells = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    // A span too short for the block is refused whole, before a step is opened.
    if (tiles.size() < cells || info.size() < cells) return std::size_t{0};
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, int(level_.Width())), y1 = std::min(top + height, int(level_.Height()));
    if (x0 >= x1 || y0 >= y1) return std::size_t{0};
    return AsStep("Edit", [&] {
        int16_t* const tilePlane = level_.TileCells().data();
        int16_t* const infoPlane = level_.InfoCells().data();
        const std::size_t columns = std::size_t(x1 - x0);
        std::size_t changed = 0;
        // Clipping skips cells of the source too: a block 5 wide at left = -2 has x0 = 0, so its
        // row 1 is read from index 1 * 5 + 2 = 7.
        for (int y = y0; y < y1; ++y) {
            // A row of the block and the cells it lands on.
            const std::size_t from = std::size_t(y - top) * std::size_t(width) + std::size_t(x0 - left);
            const std::size_t to = IndexOf(x0, y);
            const int16_t* newTiles = tiles.data() + from;
            const int16_t* newInfo = info.data() + from;
            for (std::size_t i = 0; i < columns; ++i) {
                const std::size_t cell = to + i;
                if (tilePlane[cell] == newTiles[i] && infoPlane[cell] == newInfo[i]) continue;
                history_.NoteCell(cell, tilePlane[cell], infoPlane[cell]);
                // The emptied cell counts as a change of its own. In a level without several
                // starts, each new start in the block clears the one before, so the last in row
                // order stays.
                if (newInfo[i] == kStart && infoPlane[cell] != kStart && ClearLoneStart(cell)) ++changed;
                if (infoPlane[cell] == kStart && newInfo[i] != kStart) starts_ = kStartsUnknown;
                tilePlane[cell] = newTiles[i];
                infoPlane[cell] = newInfo[i];
                ++changed;
            }
        }
        return changed;
    });
}

bool LevelDocument::SetProperties(int16_t width, int16_t height, int16_t episode, int16_t number,
                                  const std::string& stepName, Level::Anchor acrossAnchor, Level::Anchor downAnchor) {
    const bool resized = width != level_.Width() || height != level_.Height();
    if (!resized && episode == level_.Episode() && number == level_.Number()) return false;
    return AsStep(stepName, [&] {
        // The whole level is noted, since a resize moves cells to other indices and episode and
        // number are not cells.
        history_.NoteWholeLevel(target_);
        starts_ = kStartsUnknown;
        // The anchor offsets are worked out from the old size, as arguments, before Reframe
        // changes it.
        if (resized)
            level_.Reframe(width, height, Level::AnchorOffset(acrossAnchor, level_.Width(), width),
                           Level::AnchorOffset(downAnchor, level_.Height(), height));
        level_.SetEpisode(episode);
        level_.SetNumber(number);
        return true;
    });
}

bool LevelDocument::Shift(int dx, int dy, const std::string& stepName) {
    const int insideWidth = level_.Width() - 2 * Level::kBorderCells;
    const int insideHeight = level_.Height() - 2 * Level::kBorderCells;
    if ((dx == 0 && dy == 0) || insideWidth <= 0 || insideHeight <= 0) return false;
    // The shift is tried on a copy, so one that leaves both planes equal, as in a uniform
    // interior, returns without a step or a new revision.
    Level moved = level_;
    moved.Reframe(level_.Width(), level_.Height(), dx, dy);
    if (moved.TilePlane() == level_.TilePlane() && moved.InfoPlane() == level_.InfoPlane()) return false;
    return AsStep(stepName, [&] {
        history_.NoteWholeLevel(target_);
        starts_ = kStartsUnknown;
        level_ = std::move(moved);
        return true;
    });
}

void LevelDocument::SetEpisode(int16_t episode) {
    if (episode == level_.Episode()) return;
    level_.SetEpisode(episode);
    Changed();
}

bool LevelDocument::Undo() {
    if (!history_.Undo(target_)) return false;
    // The step may have put back or taken away a start, so the next start written searches again.
    starts_ = kStartsUnknown;
    Changed();
    return true;
}

bool LevelDocument::Redo() {
    if (!history_.Redo(target_)) return false;
    starts_ = kStartsUnknown;
    Changed();
    return true;
}

bool LevelDocument::ChangedOnDisk() const {
    if (filePath_.empty()) return false;
    const fileio::FileStamp now = fileio::StampOf(filePath_);
    // A stamp that differs in any way counts, not just a newer one.
    return now.exists && now != stamp_;
}

void LevelDocument::SetFile(const std::string& path, const std::string& name) {
    filePath_ = path;
    fileName_ = name.empty() ? path : name;
}

void LevelDocument::New(int16_t width, int16_t height, int16_t episode, int16_t number) {
    level_ = Level();
    level_.Create(width, height, episode, number);
    starts_ = kStartsUnknown;
    history_.Clear(true);
    fileName_.clear();
    filePath_.clear();
    stamp_ = {};
    Changed();
}

LevelResult LevelDocument::Load(const std::string& path, const std::string& name) {
    // Stamped before reading: a change made while the file is read shows as one later.
    const fileio::FileStamp stamp = fileio::StampOf(path);
    const std::string& named = name.empty() ? path : name;
    levelfile::DecodeResult decoded = levelfile::DecodeFile(path);
    // Nothing of the document has been touched up to here, so a failed read keeps the old level,
    // history and file.
    if (!decoded.ok) return LevelResult::Failure(std::move(decoded.message));
    level_.Assign(decoded.image, levelfile::EpisodeFromPath(named), levelfile::NumberFromPath(named));
    starts_ = kStartsUnknown;
    history_.Clear(true);
    SetFile(path, name);
    stamp_ = stamp;
    Changed();
    return LevelResult::Success();
}

LevelResult LevelDocument::SaveAs(const std::string& path, levelfile::PlaneCoding coding, const std::string& name) {
    levelfile::FileResult written = levelfile::WriteLevelFile(path, level_.Image(), coding);
    LevelResult result = written.ok ? LevelResult::Success() : LevelResult::Failure(std::move(written.message));
    // Copied before the failure check, so the caller gets them with a failed save as well.
    result.readOnly = written.readOnly;
    result.warning = std::move(written.warning);
    if (!result) return result;
    SetFile(path, name);
    history_.MarkSaved();
    // Taken after the write, so that our own save does not show as a change made by something
    // else.
    stamp_ = fileio::StampOf(path);
    return result;
}

void LevelDocument::Recover(const Level& level, const std::string& name, const fileio::FileStamp& stamp,
                            const std::string& path) {
    level_ = level;
    starts_ = kStartsUnknown;
    // Without a path the name serves as both; with neither, the level has no file and the stamp
    // stays empty.
    SetFile(path.empty() ? name : path, name);
    // The file as the crashed run last read or wrote it: a save over a file changed since
    // then asks first. A copy that does not know it takes the file as it is now.
    stamp_ = stamp.exists ? stamp : (filePath_.empty() ? fileio::FileStamp{} : fileio::StampOf(filePath_));
    // The level differs from its file (or has none): undoing every step never makes it
    // the saved one.
    history_.Clear(false);
    Changed();
}

int16_t LevelDocument::PlayNumber() const {
    return fileName_.empty() ? level_.Number() : levelfile::NumberFromPath(fileName_);
}
