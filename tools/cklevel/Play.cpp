// "play": the level in the game under DOSBox, on a copy of the game folder, until DOSBox ends.
// The copy's map starts the player beside the level's entrance, unless --from-start.
#include <set>

#include "Commands.h"
#include "Level.h"
#include "PlayLevel.h"

namespace {

// Turns the command line into a PlayRequest, hands it to play::PlayLevel and maps the outcome to
// an exit status. Options that carry a value are taken out first, and what remains goes to
// SplitArgs, which deals with the flag and the single file name. The level is loaded and its
// episode checked before the request is filled, so a bad file ends the command before PlayLevel is
// called.
int RunPlay(const cklevel::Args& args) {
    using cklevel::Fail;
    // --game and --dosbox take the next argument as their value.
    cklevel::Args rest;
    std::string game, dosbox = "dosbox";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game" || args[i] == "--dosbox") {
            if (i + 1 >= args.size()) return cklevel::UsageError(args[i] + " needs a value");
            (args[i] == "--game" ? game : dosbox) = args[i + 1];
            // Steps over the value so that it is not read as an argument of its own. The value is
            // taken as it stands: in "--game --from-start" the folder is "--from-start". When an
            // option is repeated, the last one wins.
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    cklevel::Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!cklevel::SplitArgs(rest, 1, {"--from-start"}, pos, flags, why)) return cklevel::UsageError(why);
    // Catches both a missing --game and one given an empty value.
    if (game.empty()) return cklevel::UsageError("--game DIR is needed: the folder of the game");
    if (dosbox.empty()) return cklevel::UsageError("--dosbox needs a program");

    const std::string& path = pos[0];
    Level level;
    if (const int status = cklevel::LoadEpisodeLevel(path, level); status != cklevel::kOk) return status;

    play::PlayRequest request;
    request.gameFolder = game;
    request.episode = level.Episode();
    request.number = level.Number();
    request.level = level.Image();
    request.coding = levelfile::PlaneCoding::RunLength;  // as Level.Save writes it
    request.dosbox = dosbox;
    request.waitForEnd = true;
    request.fromMapStart = flags.count("--from-start") > 0;
    const play::PlayOutcome outcome = play::PlayLevel(request);
    // Problems with the level are reported against its path, the others without it. The install
    // hint appears whenever the program name is plain "dosbox", even if --dosbox spelled it out;
    // another name gets PlayLevel's own message.
    switch (outcome.status) {
        case play::PlayOutcome::Started:
        case play::PlayOutcome::Ended: return cklevel::kOk;
        case play::PlayOutcome::NoDosbox:
            return cklevel::Report(dosbox == "dosbox" ? "DOSBox was not found: install the dosbox package, or give --dosbox"
                                                      : outcome.message);
        case play::PlayOutcome::BadLevel: return Fail(path, outcome.message);
        case play::PlayOutcome::NoEntrance:
            return Fail(path, outcome.message + "; --from-start plays from the map's own start");
        default: return cklevel::Report(outcome.message);
    }
}

const cklevel::RegisterCommand registered{{"play", "play FILE --game DIR [--dosbox PROGRAM] [--from-start]",
                                           "play the level in DOSBox on a copy of the game folder, starting beside its "
                                           "entrance on the map, until DOSBox ends",
                                           &RunPlay}};

}  // namespace
