#include "PlayLevel.h"

#include "Dosbox.h"
#include "GameFolder.h"
#include "PlayCopy.h"

namespace play {

namespace {

PlayOutcome Outcome(PlayOutcome::Status status, std::string message, std::string copyFolder = "") {
    return {status, std::move(message), std::move(copyFolder), {}};
}

}  // namespace

PlayOutcome PlayLevel(const PlayRequest& request) {
    using S = PlayOutcome;
    const int episode = request.episode;
    if (episode < 1 || episode > 3) return Outcome(S::BadLevel, "the level's episode must be 1, 2 or 3");
    if (request.number < kFirstLevelNumber || request.number > kLastLevelNumber)
        return Outcome(S::BadLevel, "the level has no number from 1 to 99 (its name is not LevelNN.ck" +
                                        std::to_string(episode) + "), so the game could not load it");
    const levelfile::EncodeResult file = levelfile::Encode(request.level, request.coding);
    if (!file.ok) return Outcome(S::BadLevel, file.message);

    const GameFolderScan game = ScanGameFolder(request.gameFolder, episode);
    if (!game.CanPlay()) return Outcome(S::NoGame, game.Problem(request.gameFolder, episode));

    const std::string dosbox = FindProgram(request.dosbox);
    if (dosbox.empty())
        return Outcome(S::NoDosbox, request.dosbox == "dosbox"
                                        ? "DOSBox was not found: install the dosbox package"
                                        : "the DOSBox program " + request.dosbox + " was not found");

    std::string why;
    const std::string cache = PlayCache(why);
    if (cache.empty()) return Outcome(S::CopyFailed, why);
    PlayCopy copy(cache, episode);
    switch (copy.Lock(why)) {
        case PlayCopy::LockOutcome::Locked: break;
        case PlayCopy::LockOutcome::Busy:
            return Outcome(S::StillRunning,
                           "Keen " + std::to_string(episode) + " is still running in DOSBox from an earlier play",
                           copy.Folder());
        case PlayCopy::LockOutcome::Failed:
            return Outcome(S::CopyFailed, "cannot make the play copy: " + why, copy.Folder());
    }
    const fileio::FileResult prepared =
        copy.Prepare(request.gameFolder, game.files, GameLevelName(episode, request.number), file.bytes);
    if (!prepared) return Outcome(S::CopyFailed, "cannot make the play copy: " + prepared.message, copy.Folder());

    // DOSBox's own messages go to a file beside the copy rather than to the editor's.
    std::string log = copy.DosboxLog();
    const Started started = StartProgram(DosboxCommand(dosbox, GameProgramName(episode)), copy.Folder(),
                                         copy.LockDescriptor(), !request.waitForEnd, &log);
    const auto withLog = [&log](PlayOutcome outcome) {
        outcome.dosboxLog = log;
        if (outcome.status == S::DosboxFailed && !log.empty()) outcome.message += "; its output is in " + log;
        return outcome;
    };
    if (!started.ok) return Outcome(S::DosboxFailed, started.message, copy.Folder());  // it wrote nothing
    if (!request.waitForEnd) return withLog(Outcome(S::Started, "", copy.Folder()));
    const play::Ended ended = WaitForProgram(started.pid);
    if (!ended.normally) return withLog(Outcome(S::DosboxFailed, "DOSBox " + ended.message, copy.Folder()));
    return withLog(Outcome(S::Ended, "", copy.Folder()));
}

bool PlayRunning(int episode) {
    std::string why;
    const std::string cache = PlayCache(why);
    return !cache.empty() && PlayCopy(cache, episode).Running();
}

}  // namespace play
