// The start of an editor: the recovery copies that runs which ended without closing their
// levels left behind are offered back. One sequence for both editors; each asks its own way
// (a dialog listing them all, a box about each) through LeftoverQuestions.
//
// Damaged copies are set aside first, where no later start offers them again, and told
// about together. The readable ones are then asked about, newest first: a copy taken opens
// as a level with unsaved changes, and goes once the program's own copy of that level is
// written; a copy declined is deleted; a copy kept waits for a later start. Whatever is
// left stays on disk, also when a question ends the program's start by an exception.
#pragma once

#include "RecoveryStore.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace recovery {

// A damaged copy after it was set aside: its new name, or why it could not be moved.
struct DamagedCopy {
    const Leftover* leftover = nullptr;
    bool setAside = false;
    std::string asidePath;  // when setAside
    std::string error;      // when not
};

class LeftoverQuestions {
public:
    enum class Answer { Take, Discard, Keep };
    virtual ~LeftoverQuestions() = default;
    // The damaged copies found; called only when there are some.
    virtual void TellDamaged(const std::vector<DamagedCopy>& damaged) = 0;
    // The answer for readable[index]; asked for each copy in turn, from the first.
    virtual Answer Ask(std::span<const Leftover* const> readable, std::size_t index) = 0;
    // Opens the copy as a level with unsaved changes. True once the program keeps a copy of
    // that level of its own, so that the old one may go.
    virtual bool Take(const Leftover& leftover) = 0;
    // The answer about a copy has been carried out.
    virtual void Answered(const Leftover&, Answer) {}
};

// Runs the offer on the store's leftovers; the number of copies taken.
int OfferLeftovers(Store& store, LeftoverQuestions& questions);

}  // namespace recovery
