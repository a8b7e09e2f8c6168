// The play copy of a game folder: the episode's files copied into the user's cache folder,
// where DOSBox runs the game and the played level is written. The user's own game folder is
// only ever read.
//
// One copy per episode, kept between plays, so that the high scores and saved games the
// game writes there stay. The folders from the cache folder down to the copy are the
// program's own: each must be a real folder of the user's, never a link (which could lead
// into the game folder), and no file of the copy is ever written through a link. Beside the
// copy lie two files of ours, outside the folder DOS sees:
//   keenN.lock    held by the running DOSBox, so that two plays never share one copy;
//   keenN.copied  what was copied from where, so that a refresh copies again only what
//                 changed in the game folder and never overwrites what the game wrote.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "GameFolder.h"

namespace play {

using fileio::FileResult;

// Most bytes one game file may have; the game's largest is well under a megabyte.
inline constexpr uint64_t kMaxGameFileBytes = 16u << 20;

// The user's cache folder, which holds the play copies in tessarine/play: $XDG_CACHE_HOME,
// or ~/.cache when that is unset or not an absolute path. "" (and why) when there is no
// home folder either.
std::string PlayCache(std::string& why);

class PlayCopy {
public:
    // The episode's copy in cache/tessarine/play. The cache folder is the user's to place
    // (it may be a link); what the program makes below it is checked as it is used.
    PlayCopy(std::string cache, int episode);
    ~PlayCopy();
    PlayCopy(const PlayCopy&) = delete;
    PlayCopy& operator=(const PlayCopy&) = delete;

    // The folder DOSBox mounts as drive C.
    const std::string& Folder() const { return folder_; }
    // The file beside it that DOSBox's own output of the last play goes to.
    std::string DosboxLog() const { return folder_ + "-dosbox.log"; }

    enum class LockOutcome { Locked, Busy, Failed };
    // Takes the copy for one play. Busy while a DOSBox started on it is still running (in
    // this program or another); the lock goes with the started DOSBox, which holds it until
    // it ends. Failed, with why, when the lock file cannot be made, or when a folder on the
    // way to it is a link or not the user's.
    LockOutcome Lock(std::string& why);
    // The open lock file, or -1; handed to DOSBox to keep.
    int LockDescriptor() const { return lockFd_; }
    // True while a DOSBox started on this copy is still running; nothing is made or taken.
    bool Running() const;

    // Brings the copy up to date with the game folder's files (from ScanGameFolder), then
    // writes the level under levelName. A file is copied again only when it changed in the
    // game folder since it was last copied or when a played level took its place; files
    // that were copied from the game folder and are gone from it go too; what the game made
    // itself (saved games) stays. Every file is written under its upper-case DOS name and
    // any other spelling of that name is removed, so the copy never holds two names that
    // differ only in case. Needs the lock.
    FileResult Prepare(const std::string& gameFolder, const std::vector<GameFile>& files, const std::string& levelName,
                       std::span<const uint8_t> level);
    // The same with several files written in place of the game folder's (the played level,
    // and the map with its start moved), each by its DOS name.
    struct PlacedFile {
        std::string dosName;
        std::span<const uint8_t> bytes;
    };
    FileResult Prepare(const std::string& gameFolder, const std::vector<GameFile>& files,
                       const std::vector<PlacedFile>& placed);

private:
    struct Record;
    FileResult PlaceFile(const std::string& dosName, std::span<const uint8_t> bytes);

    std::string cache_;
    std::string root_;
    std::string folder_;
    std::string lockPath_;
    std::string recordPath_;
    int lockFd_ = -1;
};

}  // namespace play
