// The file browser: the only way vortale names a level file. A framed list of the
// current folder's subfolders, its level files of one episode and the drives; the user
// walks it with the cursor keys or types a name, and gets back a drive path.
//
// On Linux "/" is the separator ("\" typed is taken as "/"). Folders are listed in upper
// case and files in lower case without their extension, but the real names are kept: a
// name chosen or typed is matched to the folder's entries without regard to case, so
// "level05" opens or overwrites an existing LEVEL05.CK1 instead of making a second file.
//
// The list and the matching are plain functions of directory entries given as data, so
// that they can be tried on any names without a screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vortale {

class Program;

inline constexpr int kBrowserMaxDirectories = 50; // ".." included
inline constexpr int kBrowserMaxNamed = 512;      // directories and files together
inline constexpr int kBrowserMaxEntries = 540;
inline constexpr int kBrowserNameLength = 19;     // the cells of the name field
inline constexpr int kBrowserNameMax = 4095;      // what it holds: any path the system takes

struct BrowserEntry {
    enum Kind { Parent, Folder, File, Drive } kind = File;
    std::string shown; // as listed: "..", "MAPS", "level01", "[C:]"
    std::string real;  // the name in the folder ("maps", "LEVEL01.CK1"); the letter for a drive
};

struct BrowserList {
    std::vector<BrowserEntry> entries; // parent, folders, files, drives, in that order
    int directories = 0;               // ".." and the folders: the entries before the files
    int files = 0;
};

// The list of one folder. `atRoot`: the folder is a drive's root (no ".."). Folder and
// file names are the real names found, in any order; only files whose name ends in "."
// and `extension` (either case) are listed. `drives` holds the letters of the drives that
// exist. Folders are sorted by their upper-case form, files by their lower-case form,
// each by character code; what goes past the limits is left out.
BrowserList BuildBrowserList(bool atRoot, std::vector<std::string> folders, std::vector<std::string> files,
                             std::string_view extension, std::string_view drives);

// The entry of `names` that `wanted` stands for: the name itself when it is there, else the
// first name (by character code) equal to it without regard to case; "" when there is none.
std::string MatchName(const std::vector<std::string>& names, std::string_view wanted);

// The text the name field takes for an entry: its listed form, "/" after a folder.
std::string NameFieldText(const BrowserEntry& entry);

// The listed form of an entry in its place of 8 characters: longer names are cut to 7
// and marked with "~".
std::string PlaceText(const std::string& shown);

// Runs the browser over the screen and returns the drive path of the level file named
// ("D:/keen/level05.ck1"), or "" when the user left with Esc. `extension` is "ck1",
// "ck2" or "ck3"; `preset` fills the name field on the first visit when not empty.
// The folder the browser leaves behind stays current.
std::string Browse(Program& program, const std::string& extension, const std::string& preset);

} // namespace vortale
