/*
 * Plays a level in DOSBox and keeps track of the games left running. PlayLevel checks the request,
 * encodes the level and works out a moved map start before it takes the copy's lock, so a request
 * refused by those checks leaves the play copy untouched. It then refreshes the copy, starts
 * DOSBox with the lock descriptor, and either waits or stores a process descriptor by episode.
 * StartedHereRunning and EndStartedHere work from those descriptors under one mutex; PlayRunning
 * asks the copy's lock and so also sees games started elsewhere.
 */
#include "PlayLevel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Dosbox.h"
#include "FileLookup.h"
#include "GameFolder.h"
#include "InputFile.h"
#include "PlayCopy.h"
#include "PlayMap.h"
#include "TileProperties.h"

namespace play {

namespace {

// Fills PlayOutcome by position: the closing {} is an empty dosboxLog, and startX and startY keep
// their -1, so the order of the struct's fields matters here.
PlayOutcome Outcome(PlayOutcome::Status status, std::string message, std::string copyFolder = "") {
    return {status, std::move(message), std::move(copyFolder), {}};
}

// The DOSBox processes this program started on its own, by episode: a process descriptor
// each, which names that one process even after its id has gone to another.
struct StartedGames {
    // Guards pidfds. Forget does not take it: its callers already hold it, and a std::mutex must
    // not be locked twice by one thread.
    std::mutex mutex;
    std::map<int, int> pidfds;

    void Forget(int episode) {
        if (auto it = pidfds.find(episode); it != pidfds.end()) {
            ::close(it->second);
            pidfds.erase(it);
        }
    }
};

StartedGames& GamesStartedHere() {
    static StartedGames games;
    return games;
}

// Process descriptors through the system calls themselves: the C library's header of them
// is not usable from C++ everywhere.
int PidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0u)); }
int PidfdSignal(int pidfd, int signal) { return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u)); }

// True when the process has ended, waiting up to `milliseconds` for it.
bool EndsWithin(int pidfd, int milliseconds) {
    // A process descriptor becomes readable when its process ends. With 0 milliseconds poll only
    // looks; a signal restarts the wait with the full time, and an error of poll counts as not
    // ended.
    pollfd p{pidfd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, milliseconds);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

// The map of the copy with its start beside the entrance of `number`, encoded; or the
// reason it cannot be (outcome NoEntrance).
struct MovedMap {
    // Empty together with problem, this means that the copy keeps the map as the game folder has
    // it.
    std::vector<uint8_t> bytes;
    std::string dosName;
    std::string problem;
    int x = -1, y = -1;
};

MovedMap MapBesideEntrance(const PlayRequest& request, const GameFolderScan& game) {
    MovedMap moved;
    const int episode = request.episode;
    moved.dosName = GameLevelName(episode, kMapNumber);
    const GameFile* mapFile = nullptr;
    for (const GameFile& file : game.files)
        if (file.dosName == moved.dosName) mapFile = &file;
    if (!mapFile) return moved;  // no map to start on: the level plays as the game folder has it
    const std::string path = fileio::PathInFolder(request.gameFolder, mapFile->name);
    std::vector<uint8_t> bytes;
    if (const fileio::FileResult read = fileio::ReadWholeFile(path, bytes, kMaxGameFileBytes); !read) {
        moved.problem = path + ": " + read.message;
        return moved;
    }
    levelfile::DecodeResult map = levelfile::Decode(bytes);
    if (!map.ok) {
        moved.problem = path + ": " + map.message;
        return moved;
    }
    TileProperties read;
    // The caller's table wins when it is known. Otherwise the game folder's is read into the local
    // one, which stays as constructed when that fails; a table that is not known makes
    // PlaceStartBesideEntrance judge by the map's own tiles.
    const TileProperties* properties = request.properties;
    if (!properties || !properties->Known()) {
        TilePropertiesResult table = ReadTileProperties(request.gameFolder, episode, TileTableEntries(episode));
        if (table.ok) read = std::move(table.table);
        properties = &read;
    }
    // Changes map.image itself, so the encoding below already holds the new start.
    const StartPlacement placed = PlaceStartBesideEntrance(map.image, request.number, *properties);
    switch (placed.status) {
        case StartPlacement::Moved: break;
        case StartPlacement::NoEntrance:
            moved.problem = "the map has no entrance to level " + std::to_string(request.number);
            return moved;
        case StartPlacement::NoFreeCell:
            moved.problem = "the map has no free cell to walk on beside the entrance to level " +
                            std::to_string(request.number) + " at (" + std::to_string(placed.entranceX) + ", " +
                            std::to_string(placed.entranceY) + ")";
            return moved;
    }
    levelfile::EncodeResult encoded = levelfile::Encode(map.image, request.coding);
    if (!encoded.ok) {
        moved.problem = path + ": " + encoded.message;
        return moved;
    }
    moved.bytes = std::move(encoded.bytes);
    moved.x = placed.x;
    moved.y = placed.y;
    return moved;
}

}  // namespace

PlayOutcome PlayLevel(const PlayRequest& request) {
    using S = PlayOutcome;
    const int episode = request.episode;
    if (episode < 1 || episode > 3) return Outcome(S::BadLevel, "the level's episode must be 1, 2 or 3");
    if (request.number < kFirstLevelNumber || request.number > kLastLevelNumber)
        return Outcome(S::BadLevel, "the level has no number from 1 to 99 (its name is not LevelNN.ck" +
                                        std::to_string(episode) + "), so the game could not load it");
    // Must stay alive until Prepare returns, since the list of placed files holds only a span of
    // these bytes.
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
    // The map first: a play that cannot start beside its level asks before anything is taken.
    MovedMap map;
    // When the level played is the map itself, it is placed just as the request gives it and the
    // start stays where it is.
    if (!request.fromMapStart && request.number != kMapNumber) {
        map = MapBesideEntrance(request, game);
        if (!map.problem.empty()) return Outcome(S::NoEntrance, map.problem);
    }

    // The lock is a flock, which lasts until every descriptor of that opening of the file is
    // closed. The destructor closes this one at each return, which frees the copy if DOSBox was
    // not started; a started DOSBox keeps it locked through its own descriptor.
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
    std::vector<PlayCopy::PlacedFile> placed{{GameLevelName(episode, request.number), file.bytes}};
    if (!map.bytes.empty()) placed.push_back({map.dosName, map.bytes});
    const fileio::FileResult prepared = copy.Prepare(request.gameFolder, game.files, placed);
    if (!prepared) return Outcome(S::CopyFailed, "cannot make the play copy: " + prepared.message, copy.Folder());

    // DOSBox's own messages go to a file beside the copy rather than to the editor's.
    std::string log = copy.DosboxLog();
    const Started started = StartProgram(DosboxCommand(dosbox, GameProgramName(episode)), copy.Folder(),
                                         copy.LockDescriptor(), !request.waitForEnd, &log);
    // Holds log by reference and is called after StartProgram, so it reports the name as that call
    // left it.
    const auto withLog = [&log](PlayOutcome outcome) {
        outcome.dosboxLog = log;
        if (outcome.status == S::DosboxFailed && !log.empty()) outcome.message += "; its output is in " + log;
        return outcome;
    };
    if (!started.ok) return Outcome(S::DosboxFailed, started.message, copy.Folder());  // it wrote nothing
    PlayOutcome outcome = Outcome(S::Started, "", copy.Folder());
    outcome.startX = map.x;
    outcome.startY = map.y;
    if (!request.waitForEnd) {
        StartedGames& games = GamesStartedHere();
        const std::lock_guard lock(games.mutex);
        // The entry of an earlier game goes first: overwriting it would leak its descriptor, and
        // when PidfdOpen fails no old process is left under this episode.
        games.Forget(episode);
        // A DOSBox that has already ended leaves nothing to end later.
        if (started.ownPid > 0)
            if (const int pidfd = PidfdOpen(started.ownPid); pidfd >= 0) games.pidfds[episode] = pidfd;
        return withLog(outcome);
    }
    // A game waited for is not entered in the table, so EndStartedHere cannot end it from another
    // thread.
    const play::Ended ended = WaitForProgram(started.pid);
    if (!ended.normally) return withLog(Outcome(S::DosboxFailed, "DOSBox " + ended.message, copy.Folder()));
    outcome.status = S::Ended;
    return withLog(outcome);
}

bool StartedHereRunning(int episode) {
    StartedGames& games = GamesStartedHere();
    const std::lock_guard lock(games.mutex);
    const auto it = games.pidfds.find(episode);
    if (it == games.pidfds.end()) return false;
    // Only looks, without waiting; an ended game is dropped here, so its descriptor does not stay
    // open.
    if (!EndsWithin(it->second, 0)) return true;
    games.Forget(episode);
    return false;
}

bool EndStartedHere(int episode, std::string& why) {
    StartedGames& games = GamesStartedHere();
    // Held through the waits, up to 5 s and then 10 s, so that no other thread closes the
    // descriptor meanwhile; StartedHereRunning waits for it too.
    const std::lock_guard lock(games.mutex);
    const auto it = games.pidfds.find(episode);
    if (it == games.pidfds.end()) {
        why = "this program started no game of Keen " + std::to_string(episode) + " that still runs";
        return false;
    }
    const int pidfd = it->second;
    // Asked first, so that DOSBox closes its window itself; killed when it does not.
    constexpr int kAskMilliseconds = 5000, kKillMilliseconds = 10000;
    // Each step runs only if the one before left the process alive. A game that has already ended
    // gets no signal, and a signal that cannot be sent leads straight to the next step without a
    // wait.
    bool ended = EndsWithin(pidfd, 0);
    if (!ended && PidfdSignal(pidfd, SIGTERM) == 0) ended = EndsWithin(pidfd, kAskMilliseconds);
    if (!ended && PidfdSignal(pidfd, SIGKILL) == 0) ended = EndsWithin(pidfd, kKillMilliseconds);
    if (!ended && errno == ESRCH) ended = true;  // gone between the looks
    if (!ended) {
        why = "DOSBox did not end: " + std::string(std::strerror(errno));
        // The entry stays in the table, so the caller can try again.
        return false;
    }
    games.Forget(episode);
    return true;
}

bool PlayRunning(int episode) {
    std::string why;
    const std::string cache = PlayCache(why);
    // This temporary PlayCopy never takes the lock, so Running tests the lock file. Without a
    // cache folder there is no copy to ask about.
    return !cache.empty() && PlayCopy(cache, episode).Running();
}

}  // namespace play
