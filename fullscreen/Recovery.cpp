/*
 * Runs the start-up dialogue over leftover recovery copies. OfferRecoveredLevels hands a
 * CopyQuestions object to recovery::OfferLeftovers, which works through the copies by calling back
 * into it. Ask turns a key press into an answer, Take loads the copy into the program state, and
 * Answered reports the key. Between those calls key_ carries the latest answer and done_
 * suppresses further boxes.
 */
#include "Recovery.h"

#include "Dialogs.h"
#include "Directory.h"
#include "Editor.h"
#include "LeftoverOffer.h"
#include "LevelFile.h"
#include "Menu.h"
#include "Program.h"

#include <ctime>
#include <ostream>

namespace vortale {

namespace {

// The box about one copy; returns "y", "n" or "Esc".
std::string AskAboutCopy(Program& program, const recovery::RecoveryCopy& copy) {
    TextLayer& text = program.Text();
    KeptText keep(text);
    // The body starts at column 4 and is 32 wide, which leaves two columns free on either side of
    // the 36-wide frame.
    constexpr int kColumn = 2, kRow = 8, kWidth = 36, kBody = kColumn + 2, kBodyWidth = kWidth - 4;
    text.DrawFrame(kColumn, kRow, kWidth, 9);
    text.Print("  UNSAVED LEVEL FOUND", kColumn + 1, kRow + 1);
    const std::string name = copy.fileName.empty() ? "(never saved)" : Directory::FileNamePart(copy.fileName);
    text.Print(EndWithin(name, kBodyWidth), kBody, kRow + 3);
    text.Print("Episode " + std::to_string(copy.episode) + ", " + RecoveryTimeText(copy.writtenAt), kBody, kRow + 4);
    text.Print("Recover it (Y/N)?", kBody, kRow + 6);
    text.Print("Esc: ask at the next start", kBody, kRow + 7);
    // Keys other than these three are ignored, so the box stays until one of them comes.
    for (;;) {
        const std::string key = WaitForKey(program.GetPlatform(), text);
        if (IsLetterKey(key, 'y')) return "y";
        if (IsLetterKey(key, 'n')) return "n";
        if (IsKey(key, kKeyEsc)) return "Esc";
    }
}

// The copy becomes the level: changed and not saved, under the file name it had. A level
// never saved plays as the first level, as a new one does.
void TakeCopy(Program& program, const recovery::RecoveryCopy& copy) {
    ProgramState& state = program.State();
    // Graphics are loaded per episode, so they are loaded again only when the copy's episode
    // differs from the current one.
    if (state.episode != copy.episode) {
        state.episode = copy.episode;
        state.currentSprite = 0;
        program.LoadEpisodeGraphics();
    }
    Level level;
    level.Assign(copy.image, state.episode,
                 copy.fileName.empty() ? int16_t{1} : levelfile::NumberFromPath(copy.fileName));
    // A level never saved keeps an empty path instead of having an empty name resolved to one.
    const std::string path = copy.fileName.empty() ? std::string() : program.Dirs().ToRealPath(copy.fileName);
    state.document.Recover(level, copy.fileName, copy.fileStamp, path);
    ResetEditingPosition(state);
    state.mapMode = IsWorldMapName(copy.fileName);
    state.levelPresent = true;
}

// One box per copy. After y or Esc the copies left are not asked about: they wait.
class CopyQuestions final : public recovery::LeftoverQuestions {
public:
    explicit CopyQuestions(Program& program) : program_(program) {}

    void TellDamaged(const std::vector<recovery::DamagedCopy>& damaged) override {
        // Paths and reasons go to the error stream, one line per copy; the box comes once for the
        // whole list.
        for (const recovery::DamagedCopy& d : damaged)
            program_.Errors() << "vortale: the recovery copy " << d.leftover->path << " is damaged ("
                              << d.leftover->problem << "); "
                              << (d.setAside ? "set aside as " + d.asidePath : "it cannot be set aside: " + d.error)
                              << '\n';
        MessageBox(program_.GetPlatform(), program_.Text(),
                   damaged.size() == 1 ? "A damaged recovery copy was set aside" : "Damaged recovery copies set aside");
    }

    Answer Ask(std::span<const recovery::Leftover* const> readable, std::size_t index) override {
        // Cleared before the early return, so that Answered can tell a copy passed over from one
        // answered with Esc: both give Keep.
        key_.clear();
        if (done_) return Answer::Keep;
        key_ = AskAboutCopy(program_, readable[index]->copy);
        if (key_ == "y") return Answer::Take;
        if (key_ == "n") return Answer::Discard;
        done_ = true;
        return Answer::Keep;
    }

    bool Take(const recovery::Leftover& leftover) override {
        TakeCopy(program_, leftover.copy);
        // Set before the write, so no further box appears even when WriteRecoveryCopyNow returns
        // false.
        done_ = true;
        return program_.WriteRecoveryCopyNow();
    }

    void Answered(const recovery::Leftover&, Answer) override {
        // With three copies answered n and then Esc, the third leaves key_ empty, so just "n" and
        // "Esc" are reported.
        if (!key_.empty()) program_.GetPlatform().CommandFinished("recover", key_);
    }

private:
    Program& program_;
    std::string key_;   // the answer just given; empty for a copy not asked about
    bool done_ = false; // y or Esc was given
};

} // namespace

std::string RecoveryTimeText(int64_t secondsSince1970) {
    const std::time_t time = std::time_t(secondsSince1970);
    std::tm local{};
    // localtime_r gives null for a time whose year does not fit in std::tm; the box then shows a
    // question mark.
    if (!localtime_r(&time, &local)) return "?";
    // The format takes 16 characters for a four-digit year, and even a ten-digit year fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool OfferRecoveredLevels(Program& program, recovery::Store& store) {
    CopyQuestions questions(program);
    return recovery::OfferLeftovers(store, questions) > 0;
}

} // namespace vortale
