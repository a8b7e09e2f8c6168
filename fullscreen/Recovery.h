// vortale's part in crash recovery. The copy of the level itself is kept by a
// recovery::RecoveryKeeper that the program ticks from its key loop: while the level has
// changes not saved (a new level left as New Level made it has none), a copy of it waits
// in the recovery folder. Here: the start-up offer of the copies that runs which ended
// without closing their level left behind, asked about one box at a time.
#pragma once

#include <cstdint>
#include <string>

namespace recovery {
class Store;
} // namespace recovery

namespace vortale {

class Program;

// Start-up: the copies that runs which ended without closing their level left behind.
// Damaged ones are set aside with a message. For each of the others, newest first, a box
// names its file, episode and time and asks "Recover it (Y/N)?": y takes it as the level
// (changed, not saved; the other copies wait for a later start), n deletes it and asks
// about the next, Esc leaves them all for a later start. The copy taken goes once the
// program's own copy of the level is written. True when a level was taken.
bool OfferRecoveredLevels(Program& program, recovery::Store& store);

// The text of a copy's time in the box, local time: "2026-11-01 14:05".
std::string RecoveryTimeText(int64_t secondsSince1970);

} // namespace vortale
