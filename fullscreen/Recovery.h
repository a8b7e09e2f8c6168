// vortale's recovery copy: while the level in memory has changes not saved (a new level
// left as New Level made it has none), a copy of it waits in the recovery folder. It is
// written two seconds after the level came to differ from it, however much editing goes
// on meanwhile, so that a crash costs at most those seconds. At the next start the copies
// of runs that ended without closing their level are offered before the main menu.
//
// The copy follows the level by comparing the two each time the keyboard is polled, so no
// command has to say that it changed something.
#pragma once

#include "RecoveryStore.h"

#include <iosfwd>
#include <limits>
#include <optional>
#include <string>

namespace vortale {

class Program;
struct ProgramState;

class LevelRecovery {
public:
    static constexpr double kDelay = 2.0;  // seconds from a change to its copy
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // folder "" keeps no copies.
    explicit LevelRecovery(std::string folder);

    // Brings the copy in step with the level at clock time `now`: written once the level
    // has differed from it for kDelay seconds, removed once the level is saved. Returns
    // the clock time at which it needs to look again (kNever when nothing waits). A copy
    // that cannot be written is reported on `errors`, once.
    double Poll(const ProgramState& state, double now, std::ostream& errors);
    // Writes the copy at once when the level is not saved (the program is about to end).
    // False when one was needed and not written.
    bool WriteNow(const ProgramState& state, std::ostream& errors);
    // The level is done with, saved or given up: its copy goes.
    void Discard();

    recovery::Store& Store() { return store_; }

private:
    bool Needed(const ProgramState& state) const;
    bool Write(const ProgramState& state, std::ostream& errors);

    recovery::Store store_;
    int slot_ = 0;
    std::optional<recovery::RecoveryCopy> onDisk_;  // what the copy holds, once written
    double due_ = kNever;
    bool failureReported_ = false;
};

// Start-up: the copies that runs which ended without closing their level left behind.
// Damaged ones are set aside with a message. For each of the others, newest first, a box
// names its file, episode and time and asks "Recover it (Y/N)?": y takes it as the level (changed,
// not saved; the other copies wait for a later start), n deletes it and asks about the
// next, Esc leaves them all for a later start. True when a level was taken.
bool OfferRecoveredLevels(Program& program, LevelRecovery& recovery);

// The text of a copy's time in the box, local time: "2026-11-01 14:05".
std::string RecoveryTimeText(int64_t secondsSince1970);

} // namespace vortale
