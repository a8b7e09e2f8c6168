// Playing a level in the game: the one sequence that cklevel, tessarine and vortale share.
//
//   1. the game folder must hold the episode's program (KEENe.EXE, any case);
//   2. DOSBox must be there;
//   3. the episode's play copy (PlayCopy.h) is taken, refreshed from the game folder, and
//      the level is written into it as LEVELnn.CKe; for a level other than the map, the
//      copy's map gets its player start beside the level's entrance (PlayMap.h), so that a
//      new game starts one step from it;
//   4. DOSBox starts in the copy with the game, and ends when the game ends.
#pragma once

#include <string>

#include "LevelFile.h"

class TileProperties;

namespace play {

struct PlayRequest {
    std::string gameFolder;
    int episode = 0;  // 1..3
    int number = 0;   // the level's number, 1..99: the game reads it as LEVELnn.CKe
    levelfile::LevelImage level;
    levelfile::PlaneCoding coding = levelfile::PlaneCoding::RunLength;  // as the editor writes its files
    std::string dosbox = "dosbox";  // a program on PATH, or a path
    // Wait for DOSBox to end (the command line), or leave it running beside the editor.
    bool waitForEnd = false;
    // Keep the copy's map as the game folder has it: a new game starts at the map's own start.
    bool fromMapStart = false;
    // What each tile does, to tell where on the map the player can stand; when null (or not
    // known) it is read from the game folder, and without it the map's ground tile decides.
    const TileProperties* properties = nullptr;
};

struct PlayOutcome {
    enum Status {
        Started,       // DOSBox runs on its own
        Ended,         // DOSBox ran and ended normally (waitForEnd)
        BadLevel,      // no level number the game can read, or a level no file can hold
        NoGame,        // the folder holds no game program for the episode, or cannot be read
        NoDosbox,      // the DOSBox program was not found
        StillRunning,  // a DOSBox started on this episode's copy has not ended yet
        CopyFailed,    // the play copy could not be made or written
        DosboxFailed,  // DOSBox could not start, or did not end normally
        NoEntrance,    // the map has no entrance to the level, no free cell beside it, or
                       // cannot be read; fromMapStart plays from the map's own start
    } status = BadLevel;
    std::string message;     // one line, naming the file or folder it is about
    std::string copyFolder;  // the play copy, once known
    std::string dosboxLog;   // the file DOSBox's output went to, once it was started
    int startX = -1, startY = -1;  // where the copy's map starts the player, when the start was moved
    bool ok() const { return status == Started || status == Ended; }
};

PlayOutcome PlayLevel(const PlayRequest& request);

// True while a DOSBox started on episode's play copy is still running.
bool PlayRunning(int episode);

// True while the DOSBox this program started (without waiting for it) for the episode's
// last play still runs.
bool StartedHereRunning(int episode);
// Ends that DOSBox, and only that process: it is asked to end, then killed when it has not
// after a few seconds; returns once it has gone and the play copy is free again. False, with
// why, when there is none or it would not end.
bool EndStartedHere(int episode, std::string& why);

}  // namespace play
