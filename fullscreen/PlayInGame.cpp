#include "PlayInGame.h"

#include "Dialogs.h"
#include "LevelData.h"
#include "PlayLevel.h"
#include "Program.h"

#include <ostream>

namespace vortale {

namespace {

// The box shows one short line; the whole reason goes to stderr.
const char* ShortMessage(play::PlayOutcome::Status status) {
    using S = play::PlayOutcome;
    switch (status) {
    case S::NoGame: return "No game here";
    case S::NoDosbox: return "DOSBox was not found!";
    case S::StillRunning: return "The game is still running!";
    case S::BadLevel: return "Name it LEVELnn to play it!";
    case S::CopyFailed: return "Cannot copy the game!";
    case S::DosboxFailed: return "DOSBox did not start!";
    case S::Started:
    case S::Ended: break;
    }
    return "";
}

} // namespace

void PlayInGame(Program& program) {
    const ProgramState& state = program.State();
    play::PlayRequest request;
    request.gameFolder = state.startFolder;
    request.episode = state.episode;
    const LevelDocument& document = state.document;
    if (document.Width() < 1 || document.Height() < 1) return;
    // A level never saved plays under its own number: 1 for a new level.
    request.number = document.PlayNumber();
    request.coding = kLevelCoding;
    request.dosbox = state.dosboxProgram;
    request.level = document.CurrentLevel().Image();

    const play::PlayOutcome outcome = play::PlayLevel(request);
    if (outcome.ok()) return;
    if (!outcome.message.empty()) program.Errors() << "vortale: " << outcome.message << '\n';
    MessageBox(program.GetPlatform(), program.Text(), ShortMessage(outcome.status));
}

} // namespace vortale
