/*
 * Plays a script of keys and signals against a virtual clock. The script calls append entries
 * stamped with scriptTime_, which never goes back, so keys_ stays in time order and looking at its
 * front is enough. PollKey hands out entries due at now_, and WaitUntil alone moves now_ on. Both
 * count calls without progress in standstill_, which a delivered entry or a moving clock resets.
 */
#include "ScriptedPlatform.h"

#include "Dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vortale {

ScriptedPlatform::ScriptedPlatform() = default;

ScriptedPlatform& ScriptedPlatform::At(double seconds) {
    // A time already passed is held: At(2) after At(5) leaves the script at 5.
    scriptTime_ = std::max(scriptTime_, seconds);
    return *this;
}

ScriptedPlatform& ScriptedPlatform::After(double seconds) {
    scriptTime_ += std::max(0.0, seconds);
    return *this;
}

ScriptedPlatform& ScriptedPlatform::Key(std::string key) {
    keys_.push_back({scriptTime_, std::move(key)});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::Signal(int number) {
    // The number must not be 0, since 0 marks an entry as a key.
    keys_.push_back({scriptTime_, {}, number});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::Extended(uint8_t scan) { return Key(ExtendedKey(scan)); }

ScriptedPlatform& ScriptedPlatform::Type(std::string_view characters) {
    // All characters share one script time, so successive polls deliver them without a wait
    // between.
    for (const char c : characters) Key(std::string(1, c));
    return *this;
}

const Screen& ScriptedPlatform::LastScreen() const {
    if (!lastScreen_) throw std::logic_error("nothing was presented");
    return *lastScreen_;
}

void ScriptedPlatform::SetDrive(char letter, std::string root) {
    // The cast matters because toupper is undefined for negative char values.
    letter = char(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') return;
    drives_[size_t(letter - 'A')] = std::move(root);
}

void ScriptedPlatform::Present(const Screen& screen) {
    ++presents_;
    // Stored before the callback runs, so onPresent can already use LastScreen.
    lastScreen_ = screen;
    if (onPresent) onPresent(screen, now_);
}

void ScriptedPlatform::NoteStandstill(const char* what) {
    // Exactly kSpinLimit calls in a row pass; the next one throws.
    if (++standstill_ > kSpinLimit)
        throw SpinDetected(std::string("the core keeps calling ") + what + " while the clock stands still at " +
                           std::to_string(now_) + " s");
}

std::string ScriptedPlatform::PollKey() {
    // A signal uses up one poll and returns an empty string, as if no key had come; callers learn
    // of it through TerminationSignal.
    if (!keys_.empty() && keys_.front().time <= now_ && keys_.front().signal != 0) {
        standstill_ = 0;
        signal_ = keys_.front().signal;
        keys_.pop_front();
        return {};
    }
    if (!keys_.empty() && keys_.front().time <= now_) {
        standstill_ = 0;
        std::string key = std::move(keys_.front().key);
        keys_.pop_front();
        return key;
    }
    NoteStandstill("PollKey");
    return {};
}

void ScriptedPlatform::WaitUntil(double deadline) {
    ++waits_;
    deadlines_.push_back(deadline);
    // An entry already due ends the wait at once, with the clock unmoved, until PollKey takes it.
    if (!keys_.empty() && keys_.front().time <= now_) {
        NoteStandstill("WaitUntil with a key waiting");
        return;
    }
    // At 1.0 with a deadline of 1.5 and a key at 1.2, the clock moves to 1.2. With no entries
    // left, deadlines up to runOnUntil_ are still served; the negated comparison makes a NaN
    // deadline throw too.
    double target = deadline;
    if (!keys_.empty()) {
        target = std::min(target, keys_.front().time);
    } else if (!(deadline <= runOnUntil_)) {
        throw ScriptExhausted("waiting until " + std::to_string(deadline) + " s at " + std::to_string(now_) +
                              " s with no key left in the script");
    }
    if (target > now_) {
        now_ = target;
        standstill_ = 0;
    } else {
        NoteStandstill("WaitUntil with a past deadline");
    }
}

bool ScriptedPlatform::ChangeWorkingDirectory(const std::string& realPath) {
    fs::path path(realPath);
    // Relative paths start from the simulated directory; the process's own is left alone.
    if (path.is_relative()) path = fs::path(workingDirectory_) / path;
    std::error_code error;
    if (!fs::is_directory(path, error)) return false;
    // Links and ".." are resolved before storing, and a failure leaves the old directory in place.
    fs::path canonical = fs::canonical(path, error);
    if (error) return false;
    workingDirectory_ = canonical.string();
    return true;
}

std::string ScriptedPlatform::DriveRoot(char letter) {
    letter = char(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') return {};
    return drives_[size_t(letter - 'A')];
}

void ScriptedPlatform::ShowExitScreen(const std::vector<uint8_t>& cells) { exitCells_ = cells; }

void ScriptedPlatform::CommandFinished(std::string_view what, std::string_view detail) {
    traceLines_.push_back(detail.empty() ? std::string(what) : std::string(what) + '\t' + std::string(detail));
}

} // namespace vortale
