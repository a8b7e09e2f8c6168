// The game's own folder, as the user keeps it: which of its files belong to an episode,
// and whether it holds the episode's program. It is only ever read.
//
// Every file of Commander Keen episode e is named *.CKe (EGAHEAD.CK1, LEVEL01.CK1,
// SCORES.CK1, ...) apart from the program itself, KEENe.EXE. DOS names carry no letter
// case, so a folder copied from a DOS disk may hold them in any case.
#pragma once

#include <string>
#include <vector>

namespace play {

// "KEEN2.EXE" for episode 2.
std::string GameProgramName(int episode);
// "LEVEL07.CK2" for level 7 of episode 2: the name under which the game reads it.
std::string GameLevelName(int episode, int number);
// Level numbers the game's names can hold (two digits, and level 0 is never played).
inline constexpr int kFirstLevelNumber = 1, kLastLevelNumber = 99;

// One file of the game: its name in the folder, and the upper-case name it has in DOS.
struct GameFile {
    std::string name;
    std::string dosName;
};

struct GameFolderScan {
    enum Outcome {
        Playable,    // the folder holds the episode's program
        NoFolder,    // no folder was given
        Unreadable,  // the folder cannot be listed; `reason` says why
        NoProgram,   // the folder holds no KEENe.EXE
    } outcome = NoFolder;
    std::string reason;            // the system's reason for Unreadable
    std::vector<GameFile> files;   // the episode's files, by DOS name, one per DOS name
    std::string program;           // the program's name in the folder, when Playable

    bool CanPlay() const { return outcome == Outcome::Playable; }
    // One line saying why the episode cannot be played from `folder` ("" when it can).
    std::string Problem(const std::string& folder, int episode) const;
};

// Lists the regular files (links followed) at the top of `folder` that belong to episode
// 1..3 of the game. Where two names differ only in letter case, the first in byte order
// stands for both, as DOS can show only one of them.
GameFolderScan ScanGameFolder(const std::string& folder, int episode);

}  // namespace play
