// Paths, directories and drives for the full-screen editor.
//
// The editor names files the way its file browser shows them: a drive letter, ":", then
// "/"-separated names ("D:/games/level01.ck1"). A drive is a real folder given by the
// platform (Platform::DriveRoot); a drive path is that folder plus the names after
// "X:/". The helpers upper-case the drive letter only: real names keep their case, and
// a drive path is turned into a real one by matching each name without regard to case,
// so "D:/MAPS/level01.ck1" finds /home/me/maps/LEVEL01.CK1.
//
// Nothing here reports an error: a search that fails finds nothing, a drive or folder
// that cannot be made current leaves the current one as it was.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vortale {

class Platform;

inline constexpr int kAttributeFile = 0;       // ordinary files
inline constexpr int kAttributeDirectory = 16; // plain directories

class Directory {
public:
    explicit Directory(Platform& platform);

    // The current drive letter, ":/" and the path of the working directory below that
    // drive's root, with no trailing "/" except at the root: "C:/", "D:/games/edit". The
    // current drive is the one last selected or changed to, as long as the working
    // directory lies on it (so the home folder entered from C is "C:/home/me", not "D:/");
    // before that, the drive whose root is the longest leading part of the directory.
    std::string CurrentDirectory();

    // Empty stays empty; otherwise leading and trailing spaces removed and a "/"
    // appended when missing.
    static std::string NormalisedDirectory(std::string_view path);
    // Up to and including the last "/"; empty when there is none.
    static std::string DirectoryPart(std::string_view path);
    // After the last "/"; empty when the path ends in "/"; all of it when there is none.
    static std::string FileNamePart(std::string_view path);
    // A real folder without "." parts and without a trailing "/" ("/" stays "/"); empty
    // stays empty.
    static std::string CleanFolder(const std::string& folder);

    // The first entry of a new search (a pattern given) or the next one of the search in
    // progress (an empty pattern); "" when there is no more. Patterns are "*.*" (every
    // name) or "*.ext", matched without regard to case, optionally after a directory
    // ("D:/maps/*.ck1"); the attribute 16 finds directories only, 0 ordinary files only.
    // Names starting with "." are skipped. Entries come in sorted order. One search is
    // open at a time: a new pattern ends the previous search.
    std::string FindEntries(std::string_view pattern, int attribute);

    // True when the letter (either case) names a drive whose folder exists.
    bool DriveExists(char letter);
    // When the path's first character is the letter of an existing drive, that drive
    // becomes current, in the folder it was last left in (its root at first).
    void SelectDrive(std::string_view path);
    // Makes the folder a drive path or a relative path ("maps/", "../", "D:/games/")
    // names current, changing the drive as well when the path names one. False, and
    // nothing changes, when there is no such folder. ".." never leaves a drive's root.
    bool ChangeDirectory(std::string_view path);

    // The real path a drive path names ("" when its drive does not exist). A path
    // without a drive letter is taken from the current directory. Each name is matched
    // to an existing entry without regard to case; names that exist in no case (a file
    // about to be written) are kept as given.
    std::string ToRealPath(std::string_view drivePath);
    // The drive path of a real path: the drive whose root is the longest leading part
    // of it (whole names only). A relative real path is taken from the working directory.
    // "" when no drive holds it.
    std::string ToDrivePath(std::string_view realPath);
    // The drive path of a real path on one given drive; "" when it does not lie there.
    std::string DrivePathOn(char letter, std::string_view realPath);

private:
    struct Resolved {
        char drive = 0;
        std::vector<std::string> names; // real names below the drive's root
    };
    bool Resolve(std::string_view path, Resolved& out);
    std::string RealOf(const Resolved& resolved);

    Platform& platform_;
    std::array<std::string, 26> lastFolder_{}; // real folder each drive was last left in
    char drive_ = 0;                           // the drive last gone to; 0 before any
    std::vector<std::string> found_;
    size_t next_ = 0;
};

} // namespace vortale
