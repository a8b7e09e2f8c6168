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

// True for a name the game gives a level of the episode: "level", two digits, "." and
// the extension, in any case ("LEVEL05.CK1", "level80.ck1").
bool IsLevelFileName(std::string_view name, std::string_view extension);

// The listed form of an entry in its place of 8 characters: longer names are cut to 7
// and marked with "~".
std::string PlaceText(const std::string& shown);

class Directory;

// What the browser is asked for: a level to open must exist; one to save may be new.
enum class BrowseFor { Opening, Saving };

// What a name typed into the field stands for, seen from the current folder.
struct BrowserTarget {
    enum Kind {
        Nothing, // the field is empty
        File,    // `file`: a file's real name (or a new one to save) in `folder`
        Folder,  // `folder` to go into ("" for the current one)
        Drive,   // `folder` names the drive ("D:")
        Missing, // `missing`: the part typed that names nothing ("game1/", "nothere.ck1")
    } kind = Nothing;
    std::string folder; // as typed ("sub/", "../x/", "D:/games/"), "" for the current folder
    std::string file;
    std::string missing;
};

// The typed text ("\" taken as "/", spaces around it left out): a drive ("D:", "[D:]"); a
// folder when it ends in "/" or names one; a level file of the folder named, with or
// without its extension, matched in any case. A file that is not there is Missing when
// opening and a new file when saving, as long as its folder is there. The first name of
// the folder part that is no folder is Missing.
BrowserTarget ResolveTypedName(Directory& dirs, std::string typed, const std::string& extension, BrowseFor purpose);

// The message for what was not found: "Not found: game1/", the end of a long one.
std::string NotFoundMessage(const std::string& missing);

// Runs the browser over the screen and returns the drive path of the level file named
// ("D:/keen/level05.ck1"), or "" when the user left with Esc. `extension` is "ck1",
// "ck2" or "ck3"; `preset` fills the name field when not empty. The name field holds what
// is typed: Enter with it empty takes the highlighted entry (a file is the result, a
// folder or drive is entered), else the typed name (see ResolveTypedName); what names
// nothing is said in a message box and the field keeps it for mending. Moving in the
// list empties the field. The folder the browser leaves behind stays current.
std::string Browse(Program& program, const std::string& extension, const std::string& preset, BrowseFor purpose);

} // namespace vortale
