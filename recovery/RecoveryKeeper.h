// The recovery copy of one level being edited, kept in step with it by one rule that both
// editors follow. While the level has unsaved changes a copy of it waits in the store; it is
// written kDelay seconds after the first change the copy lacks (later changes do not push
// it back, so a long run of edits is still copied every few seconds), never while a gesture
// is held (a stroke half drawn is not a step of the history yet), and it goes as soon as the
// level is saved or undone back to its saved step.
//
// The keeper has no clock of its own: the program calls Tick with the time from whatever
// clock it runs on (a timer's, a key loop's, a test's) and calls again by the time Tick
// returned. Standard library only.
#pragma once

#include "LevelDocument.h"
#include "RecoveryStore.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace recovery {

class RecoveryKeeper {
public:
    static constexpr double kDelay = 2.0;           // seconds from a change to its copy
    static constexpr double kGestureRecheck = 0.2;  // how often a held gesture is looked at
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // Neither is owned; both outlive the keeper. A store that keeps nothing makes a keeper
    // that does nothing.
    RecoveryKeeper(Store& store, const LevelDocument& document);
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // While a gesture is held no copy is written; the Tick after it ends catches up.
    void SetGestureHeld(bool held) { gestureHeld_ = held; }

    // Brings the copy in step at clock time `now` (seconds, any origin, never going back).
    // Returns the time by which Tick wants to be called again: kNever when nothing waits
    // (until the level changes, when the program ticks again).
    double Tick(double now);
    // Writes the copy at once if the level has unsaved changes, also during a gesture (the
    // program is about to end), and without telling OnFailure. False, with the reason in
    // `why`, when a copy was needed and not written. Without unsaved changes, the copy goes.
    bool WriteNow(std::string* why = nullptr);
    // WriteNow with a failure told to OnFailure as a due Tick tells it (once per keeper):
    // for a level that must have its copy at once (one just recovered).
    bool KeepNow();
    // The level is done with (saved, or closed without saving): its copy goes.
    void Discard();

    // True while a copy of the level is on disk.
    bool HoldsCopy() const { return slot_ != 0 && store_.Holds(slot_); }
    // When a copy due in Tick cannot be written, this is told why; once per keeper, since
    // the next change tries again without a word.
    std::function<void(const std::string& why)> OnFailure;

private:
    bool Write(std::string* why);
    void Tell(const std::string& why);

    Store& store_;
    const LevelDocument& document_;
    int slot_ = 0;  // 0 until the first copy
    // The level revision the copy holds (or that failed to be written); none after Discard.
    std::optional<uint64_t> copied_;
    double due_ = kNever;
    bool gestureHeld_ = false;
    bool failureTold_ = false;
};

// A copy of the document's level as the store keeps it.
RecoveryCopy CopyOf(const LevelDocument& document);

}  // namespace recovery
