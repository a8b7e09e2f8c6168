/*
 * Builds the DOS names the game uses for its program and levels, and sorts out which entries of a
 * folder belong to an episode. A scan filters the directory listing by upper-cased name, then
 * sorts it and drops duplicates before looking for the program among what is left. Its outcome and
 * reason are what the one-line problem text is later made from.
 */
#include "GameFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

#include "FileLookup.h"

namespace play {

namespace {

std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = fileio::UpperAscii(c);
    return upper;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string GameProgramName(int episode) { return "KEEN" + std::to_string(episode) + ".EXE"; }

// Level 7 of episode 2 gives "LEVEL07.CK2", 11 characters, so the buffer has room to spare;
// snprintf would cut a longer name short.
std::string GameLevelName(int episode, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "LEVEL%02d.CK%d", number, episode);
    return name;
}

std::string GameFolderScan::Problem(const std::string& folder, int episode) const {
    switch (outcome) {
        case Playable: return "";
        case NoFolder: return "no folder is set for Keen " + std::to_string(episode);
        case Unreadable: return folder + ": cannot read the folder: " + reason;
        case NoProgram:
            return folder + ": no " + GameProgramName(episode) + " here, so Keen " + std::to_string(episode) +
                   " cannot be played from this folder";
    }
    return "";
}

GameFolderScan ScanGameFolder(const std::string& folder, int episode) {
    GameFolderScan scan;
    // The outcome is still its default here, NoFolder.
    if (folder.empty()) return scan;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        scan.outcome = GameFolderScan::Unreadable;
        scan.reason = std::strerror(errno);
        return scan;
    }
    const std::string program = GameProgramName(episode);
    const std::string extension = ".CK" + std::to_string(episode);
    std::vector<GameFile> found;
    // readdir tells the end from a failure only by errno, which the stat below may set.
    for (errno = 0; const dirent* entry = ::readdir(dir); errno = 0) {
        const std::string name = entry->d_name;
        // A name with control characters is no name DOS could give or show.
        if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            continue;
        const std::string dosName = UpperName(name);
        // The size test demands something before the extension, so a file called just ".ck1" is
        // left out.
        if (dosName != program && (dosName.size() <= extension.size() || !EndsWith(dosName, extension))) continue;
        struct stat st {};
        // stat follows links, so a link to a regular file counts, while a dangling one is skipped
        // without failing the scan.
        if (::stat(fileio::PathInFolder(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({name, dosName});
    }
    // Saved before closedir, which may change errno.
    const int listError = errno;
    ::closedir(dir);
    if (listError != 0) {
        scan.outcome = GameFolderScan::Unreadable;
        scan.reason = std::strerror(listError);
        return scan;
    }
    // Equal DOS names end up side by side, which the duplicate check below relies on. Among them
    // the spelling decides: "LEVEL01.CK1" sorts before "level01.ck1" and is the one kept.
    std::sort(found.begin(), found.end(), [](const GameFile& a, const GameFile& b) {
        return a.dosName != b.dosName ? a.dosName < b.dosName : a.name < b.name;
    });
    for (GameFile& f : found)
        if (scan.files.empty() || scan.files.back().dosName != f.dosName) scan.files.push_back(std::move(f));
    for (const GameFile& f : scan.files)
        if (f.dosName == program) scan.program = f.name;
    // Without the program the files found stay listed; only the outcome differs.
    scan.outcome = scan.program.empty() ? GameFolderScan::NoProgram : GameFolderScan::Playable;
    return scan;
}

}  // namespace play
