#include "PlayInGame.h"

#include "Dialogs.h"
#include "FileLookup.h"
#include "LevelData.h"
#include "LevelFile.h"
#include "LevelStats.h"
#include "PlayLevel.h"
#include "Program.h"

#include <ostream>
#include <vector>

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
    case S::NoEntrance: return "No entrance to this level!";
    case S::Started:
    case S::Ended: break;
    }
    return "";
}

// One line of the box for a problem that keeps the level from starting.
std::string ShortProblem(const levelstats::Finding& finding) {
    const auto at = [](const levelstats::Cell& c) { return std::to_string(c.x) + "," + std::to_string(c.y); };
    switch (finding.rule) {
    case levelstats::Rule::NoStart: return "No player start (k places it)";
    case levelstats::Rule::SeveralStarts:
        return std::to_string(finding.cells.size()) + " player starts: keep one";
    case levelstats::Rule::StartOutside:
        return "Start in the border at " + at(finding.cells.front());
    default: return EndWithin(finding.message, 30);
    }
}

// The level cannot start: the problems and the choice, P to play anyway or Esc to cancel.
bool PlayAnyway(Program& program, const std::vector<levelstats::Finding>& stopping) {
    TextLayer& text = program.Text();
    const KeptText keep(text);
    constexpr int kColumn = 3, kRow = 7, kWidth = 34, kBody = kColumn + 2;
    const int lines = int(std::min<size_t>(stopping.size(), 3));
    text.DrawFrame(kColumn, kRow, kWidth, 7 + lines);
    text.Print("  THE LEVEL CANNOT START", kColumn + 1, kRow + 1);
    for (int i = 0; i < lines; ++i) text.Print(ShortProblem(stopping[size_t(i)]), kBody, kRow + 3 + i);
    text.Print("P: Play anyway", kBody, kRow + 4 + lines);
    text.Print("Esc: Cancel", kBody, kRow + 5 + lines);
    std::string key;
    do key = WaitForKey(program.GetPlatform(), text);
    while (!IsLetterKey(key, 'p') && !IsKey(key, kKeyEsc));
    return IsLetterKey(key, 'p');
}

bool AskYes(Program& program, const char* question) {
    const std::string key = MessageBox(program.GetPlatform(), program.Text(), question, [](const std::string& k) {
        return IsLetterKey(k, 'y') || IsLetterKey(k, 'n') || IsKey(k, kKeyEsc);
    });
    return IsLetterKey(key, 'y');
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

    // The check first. What keeps the level from starting asks before the play; the rest
    // is told on stderr, and the play goes on.
    const Level& level = document.CurrentLevel();
    const levelstats::LevelView view{state.episode, level.Width(), level.Height(), level.TilePlane(),
                                     level.InfoPlane(), request.number == levelstats::kMapLevelNumber};
    levelstats::CheckContext context;
    std::string folder, name;
    fileio::SplitPath(document.FilePath(), folder, name);
    if (!document.FilePath().empty())
        context.levelFileExists = [&](int number) { return levelfile::LevelFileInFolder(folder, state.episode, number); };
    std::vector<levelstats::Finding> stopping;
    for (const levelstats::Finding& f : levelstats::Check(view, context)) {
        program.Errors() << "vortale: " << f.message << '\n';
        if (levelstats::StopsPlay(f.rule)) stopping.push_back(f);
    }
    if (!stopping.empty() && !PlayAnyway(program, stopping)) return;

    // The game this vortale started still runs: it may make way for this level.
    if (play::StartedHereRunning(state.episode)) {
        if (!AskYes(program, "Restart the game with this level?")) return;
        std::string why;
        if (!play::EndStartedHere(state.episode, why)) {
            program.Errors() << "vortale: " << why << '\n';
            MessageBox(program.GetPlatform(), program.Text(), "The game would not end!");
            return;
        }
    }
    play::PlayOutcome outcome = play::PlayLevel(request);
    if (outcome.status == play::PlayOutcome::NoEntrance) {
        program.Errors() << "vortale: " << outcome.message << '\n';
        if (!AskYes(program, "No entrance! Play from map start?")) return;
        request.fromMapStart = true;
        outcome = play::PlayLevel(request);
    }
    if (outcome.ok()) return;
    if (!outcome.message.empty()) program.Errors() << "vortale: " << outcome.message << '\n';
    MessageBox(program.GetPlatform(), program.Text(), ShortMessage(outcome.status));
}

} // namespace vortale
