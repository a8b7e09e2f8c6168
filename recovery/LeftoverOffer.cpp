#include "LeftoverOffer.h"

namespace recovery {

int OfferLeftovers(Store& store, LeftoverQuestions& questions) {
    const std::vector<Leftover> found = store.FindLeftovers();
    // The copies not taken or declined are let go however the offer ends, so that a later
    // start may offer them while this one runs on.
    struct Release {
        Store& store;
        ~Release() { store.ReleaseLeftovers(); }
    } release{store};

    std::vector<DamagedCopy> damaged;
    std::vector<const Leftover*> readable;
    for (const Leftover& leftover : found) {
        if (leftover.readable) {
            readable.push_back(&leftover);
            continue;
        }
        DamagedCopy aside;
        aside.leftover = &leftover;
        const fileio::FileResult moved = store.SetAside(leftover, aside.asidePath);
        aside.setAside = moved.ok;
        if (!moved.ok) aside.error = moved.message;
        damaged.push_back(std::move(aside));
    }
    if (!damaged.empty()) questions.TellDamaged(damaged);

    int taken = 0;
    for (std::size_t i = 0; i < readable.size(); ++i) {
        const Leftover& leftover = *readable[i];
        const LeftoverQuestions::Answer answer = questions.Ask(readable, i);
        switch (answer) {
            case LeftoverQuestions::Answer::Take:
                ++taken;
                // This run's copy is in place before the old one goes.
                if (questions.Take(leftover)) store.Discard(leftover);
                break;
            case LeftoverQuestions::Answer::Discard: store.Discard(leftover); break;
            case LeftoverQuestions::Answer::Keep: break;
        }
        questions.Answered(leftover, answer);
    }
    return taken;
}

}  // namespace recovery
