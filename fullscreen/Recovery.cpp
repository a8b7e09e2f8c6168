#include "Recovery.h"

#include "Dialogs.h"
#include "Directory.h"
#include "Editor.h"
#include "LevelData.h"
#include "LevelFile.h"
#include "Menu.h"
#include "Program.h"

#include <ctime>
#include <ostream>

namespace vortale {

namespace {

// Does the copy hold the level as it stands?
bool Matches(const recovery::RecoveryCopy& copy, const ProgramState& state) {
    if (copy.image.width != state.levelWidth || copy.image.height != state.levelHeight ||
        copy.fileName != state.currentFileName || copy.episode != state.episode)
        return false;
    const size_t cells = copy.image.tiles.size();
    if (state.tilePlane.size() < cells || state.infoPlane.size() < cells) return false;
    for (size_t i = 0; i < cells; ++i)
        if (int16_t(copy.image.tiles[i]) != state.tilePlane[i] || int16_t(copy.image.info[i]) != state.infoPlane[i])
            return false;
    return true;
}

// The box about one copy; returns "y", "n" or "Esc".
std::string AskAboutCopy(Program& program, const recovery::RecoveryCopy& copy) {
    TextLayer& text = program.Text();
    KeptText keep(text);
    constexpr int kColumn = 2, kRow = 8, kWidth = 36, kBody = kColumn + 2, kBodyWidth = kWidth - 4;
    text.DrawFrame(kColumn, kRow, kWidth, 9);
    text.Print("  UNSAVED LEVEL FOUND", kColumn + 1, kRow + 1);
    const std::string name = copy.fileName.empty() ? "(never saved)" : Directory::FileNamePart(copy.fileName);
    text.Print(EndWithin(name, kBodyWidth), kBody, kRow + 3);
    text.Print("Episode " + std::to_string(copy.episode) + ", " + RecoveryTimeText(copy.writtenAt), kBody, kRow + 4);
    text.Print("Recover it (Y/N)?", kBody, kRow + 6);
    text.Print("Esc: ask at the next start", kBody, kRow + 7);
    for (;;) {
        const std::string key = WaitForKey(program.GetPlatform(), text);
        if (IsLetterKey(key, 'y')) return "y";
        if (IsLetterKey(key, 'n')) return "n";
        if (IsKey(key, kKeyEsc)) return "Esc";
    }
}

// The copy becomes the level: changed and not saved, under the file name it had.
void TakeCopy(Program& program, const recovery::RecoveryCopy& copy) {
    ProgramState& state = program.State();
    if (state.episode != copy.episode) {
        state.episode = copy.episode;
        state.currentSprite = 0;
        program.LoadEpisodeGraphics();
    }
    TakeLevelImage(state, copy.image);
    state.levelSaved = false;
    state.history.Clear(false);
    state.currentFileName = copy.fileName;
    ResetEditingPosition(state);
    state.mapMode = IsWorldMapName(copy.fileName);
    state.levelPresent = true;
}

} // namespace

LevelRecovery::LevelRecovery(std::string folder) : store_(std::move(folder)) {}

namespace {

// A new level as New Level made it, with nothing changed yet: nothing to lose.
bool IsUntouchedNewLevel(const ProgramState& state) {
    for (int y = 0; y < state.levelHeight; ++y)
        for (int x = 0; x < state.levelWidth; ++x)
            if (TileAt(state, x, y) != NewLevelTile(state, x, y) || InfoAt(state, x, y) != 0) return false;
    return true;
}

} // namespace

bool LevelRecovery::Needed(const ProgramState& state) const {
    return state.levelPresent && !state.levelSaved && !IsUntouchedNewLevel(state);
}

double LevelRecovery::Poll(const ProgramState& state, double now, std::ostream& errors) {
    if (!store_.Enabled()) return kNever;
    if (!Needed(state)) {
        if (onDisk_) Discard();
        due_ = kNever;
        return kNever;
    }
    if (onDisk_ && Matches(*onDisk_, state)) {
        due_ = kNever;
        return kNever;
    }
    if (due_ == kNever) due_ = now + kDelay;  // from the first change the copy lacks
    if (now < due_) return due_;
    Write(state, errors);
    due_ = kNever;
    return kNever;
}

bool LevelRecovery::WriteNow(const ProgramState& state, std::ostream& errors) {
    if (!store_.Enabled() || !Needed(state)) return true;
    return Write(state, errors);
}

bool LevelRecovery::Write(const ProgramState& state, std::ostream& errors) {
    recovery::RecoveryCopy copy;
    if (!LevelImageOf(state, copy.image)) return false;
    copy.fileName = state.currentFileName;
    copy.episode = state.episode;
    copy.number = copy.fileName.empty() ? int16_t{0} : levelfile::NumberFromPath(copy.fileName);
    if (slot_ == 0) slot_ = store_.NewSlot();
    const fileio::FileResult written = store_.Write(slot_, copy);
    // Kept also after a failure, so that the same level is not tried again on every poll;
    // the next change tries again.
    onDisk_ = std::move(copy);
    if (!written.ok && !failureReported_) {
        failureReported_ = true;
        errors << "vortale: no recovery copy can be kept in " << store_.Folder() << ": " << written.message << '\n';
    }
    return written.ok;
}

void LevelRecovery::Discard() {
    if (slot_ != 0) store_.Remove(slot_);
    onDisk_.reset();
    due_ = kNever;
}

std::string RecoveryTimeText(int64_t secondsSince1970) {
    const std::time_t time = std::time_t(secondsSince1970);
    std::tm local{};
    if (!localtime_r(&time, &local)) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool OfferRecoveredLevels(Program& program, LevelRecovery& recovery) {
    recovery::Store& store = recovery.Store();
    const std::vector<recovery::Leftover> found = store.FindLeftovers();
    // The copies not taken or declined are let go also when the window is closed while
    // they are on offer, so that a later start may offer them while this one runs on.
    struct Release {
        recovery::Store& store;
        ~Release() { store.ReleaseLeftovers(); }
    } release{store};
    int damaged = 0;
    for (const recovery::Leftover& leftover : found) {
        if (leftover.readable) continue;
        std::string aside;
        const fileio::FileResult moved = store.SetAside(leftover, aside);
        program.Errors() << "vortale: the recovery copy " << leftover.path << " is damaged (" << leftover.problem
                         << "); " << (moved.ok ? "set aside as " + aside : "it cannot be set aside: " + moved.message)
                         << '\n';
        ++damaged;
    }
    if (damaged > 0)
        MessageBox(program.GetPlatform(), program.Text(),
                   damaged == 1 ? "A damaged recovery copy was set aside" : "Damaged recovery copies set aside");

    bool taken = false;
    for (const recovery::Leftover& leftover : found) {
        if (!leftover.readable) continue;
        const std::string answer = AskAboutCopy(program, leftover.copy);
        if (answer == "y") {
            TakeCopy(program, leftover.copy);
            // This run's copy is in place before the old one goes.
            if (recovery.WriteNow(program.State(), program.Errors())) store.Discard(leftover);
            taken = true;
        } else if (answer == "n") {
            store.Discard(leftover);
        }
        program.GetPlatform().CommandFinished("recover", answer);
        if (answer != "n") break;
    }
    return taken;
}

} // namespace vortale
