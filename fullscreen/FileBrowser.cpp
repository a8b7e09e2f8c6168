/*
 * Lets the user choose a level file by walking a folder list or typing a name. Browse has two
 * nested loops: the outer one reads the current folder into a BrowserList, the inner one handles
 * keys until the folder is to be read again or the browser ends. Move changes only a ListPosition,
 * which DrawList paints together with the list. Enter takes the highlighted entry or sends the
 * typed text through ResolveTypedName. All of them work on the current folder held by the
 * Directory object, whose searches must run to their end one after the other.
 */
#include "FileBrowser.h"

#include "Dialogs.h"
#include "Directory.h"
#include "FileLookup.h"
#include "Platform.h"
#include "Program.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>
#include <utility>

namespace vortale {

namespace {

// The frame covers columns 4 to 35 and rows 0 to 24; the list fills columns 5 to 34 and rows 2 to
// 21 inside it. A change to one of these numbers has to keep the others within the frame.
constexpr int kFrameColumn = 4;
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 25;
constexpr int kListColumn = 5;
constexpr int kListRow = 2;
constexpr int kColumns = 3;     // entries a row
constexpr int kRows = 20;       // rows shown
constexpr int kPlaces = kColumns * kRows;
// One less than the rows shown, so a full page step keeps one row in sight. Move also uses it as
// the distance from the first to the last row shown.
constexpr int kPageRows = 19;   // how far PgUp and PgDn move
constexpr int kPlaceWidth = 10; // marker, space, 8 characters
constexpr int kShownLength = 8;
// The path takes columns 5 to 33 and the name field columns 15 to 33, which leaves column 34 free
// for the arrows in both rows.
constexpr int kPathColumn = 5, kPathRow = 1, kPathWidth = 29;
constexpr int kFieldColumn = 15, kFieldRow = 23;
constexpr int kArrowColumn = 34;
constexpr char kMarkerGlyph = 9;
constexpr char kMoreAboveGlyph = 15;
constexpr char kMoreBelowGlyph = 19;

using fileio::LowerAscii;
using fileio::UpperAscii;

std::string Uppered(std::string s) {
    for (char& c : s) c = UpperAscii(c);
    return s;
}
std::string Lowered(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

using fileio::EqualIgnoringCase;

// Sorts by the listed form, then by the real name, so names that differ only in case
// keep one order.
void SortEntries(std::vector<BrowserEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const BrowserEntry& a, const BrowserEntry& b) {
        return std::tie(a.shown, a.real) < std::tie(b.shown, b.real);
    });
}

// The list of the current folder.
BrowserList ReadCurrentFolder(Directory& dirs, const std::string& extension) {
    // The helpers keep one search at a time: the folder search runs to its end first.
    std::vector<std::string> folders, files;
    // A pattern starts a search, an empty pattern asks for its next name, and an empty name ends
    // it. Moving the name out is fine because the loop step assigns it anew.
    for (std::string name = dirs.FindEntries("*.*", kAttributeDirectory); !name.empty();
         name = dirs.FindEntries("", kAttributeDirectory))
        folders.push_back(std::move(name));
    for (std::string name = dirs.FindEntries("*." + extension, kAttributeFile); !name.empty();
         name = dirs.FindEntries("", kAttributeFile))
        files.push_back(std::move(name));
    std::string drives;
    for (char letter = 'A'; letter <= 'J'; ++letter)
        if (dirs.DriveExists(letter)) drives += letter;
    // A root has 3 characters, while even the shortest subfolder, such as "C:/a", has 4.
    const bool atRoot = dirs.CurrentDirectory().size() < 4; // "C:/"
    return BuildBrowserList(atRoot, std::move(folders), std::move(files), extension, drives);
}

// Where the list stands: cursor, highlighted entry (-1 for none) and first row shown.
struct ListPosition {
    // The cursor is kept apart from the highlight: when the highlight is -1, the cursor still
    // remembers the place from which the next arrow key moves on.
    int cursor = 0;
    int highlight = 0;
    int first = 0;
};

void DrawList(TextLayer& text, Directory& dirs, const BrowserList& list, const ListPosition& at) {
    std::string path = EndWithin(dirs.CurrentDirectory(), size_t(kPathWidth));
    path.resize(size_t(kPathWidth), ' ');
    text.Print(path, kPathColumn, kPathRow);

    const int n = int(list.entries.size());
    for (int k = 0; k < kPlaces; ++k) {
        // With first = 2, place k = 4 shows entry 10, at column 15 and row 3.
        const int i = kColumns * at.first + k;
        const int column = (k % kColumns) * kPlaceWidth + kListColumn;
        const int row = k / kColumns + kListRow;
        std::string place = i < n ? "  " + PlaceText(list.entries[size_t(i)].shown) : std::string();
        // Places are padded to full width, also those past the last entry, so that a longer name
        // or a marker drawn earlier is wiped out. A highlight of -1 matches no entry and leaves
        // the list without a marker.
        place.resize(size_t(kPlaceWidth), ' ');
        if (i == at.highlight) place[0] = kMarkerGlyph;
        text.Print(place, column, row);
    }
    text.Print("OPEN FILE: ", kListColumn, kFieldRow);
    text.Print(std::string(1, at.first > 0 ? kMoreAboveGlyph : ' '), kArrowColumn, kPathRow);
    // The lower arrow means entries remain below the 60 places: with 61 entries it shows at first
    // = 0 and is gone at first = 1, where 58 are left.
    text.Print(std::string(1, n - kColumns * at.first > kPlaces ? kMoreBelowGlyph : ' '), kArrowColumn, kFieldRow);
}

// The movement keys; false for any other key.
bool Move(const std::string& key, int n, ListPosition& at) {
    // Movement keys arrive as two characters, a zero and then the scan code; anything else is left
    // to the caller.
    if (key.size() != 2 || key[0] != '\0') return false;
    const auto scan = static_cast<uint8_t>(key[1]);
    int& c = at.cursor;
    int& f = at.first;
    switch (scan) {
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanDown:
        // Up and Down keep the column and do nothing when no entry lies there: of 10 entries, 6
        // moves down to 9, but 7 stays. Left and Right run on across row ends.
        if (scan == kScanUp && c >= 3) c -= 3;
        if (scan == kScanLeft && c >= 1) c -= 1;
        if (scan == kScanRight && c < n - 1) c += 1;
        if (scan == kScanDown && c < n - 3) c += 3;
        at.highlight = c;
        // An arrow key crosses at most one row, so scrolling by a single row is enough to keep the
        // cursor in view.
        if (c / kColumns < f) f -= 1;
        if (c / kColumns > f + kPageRows) f += 1;
        return true;
    case kScanHome:
        c = at.highlight = f = 0;
        return true;
    case kScanEnd:
        c = at.highlight = std::max(0, n - 1);
        // Puts the last entry's row at the bottom: with 100 entries the cursor goes to 99 in row
        // 33, and rows 14 to 33 are shown. An empty list gives 0 for all three values, so the
        // caller must still check the highlight against n.
        f = std::max(0, (n - 1) / kColumns - kPageRows);
        return true;
    case kScanPageUp:
        f = std::max(0, f - kPageRows);
        c = at.highlight = kColumns * f;
        return true;
    case kScanPageDown:
        // With 100 entries, PgDn from the top is held to 33 - 19 = 14 and highlights entry 42, the
        // first of that row. With fewer than 60 entries the list stays at row 0 and entry 0 is
        // highlighted.
        f = std::max(0, std::min(f + kPageRows, n / kColumns - kPageRows));
        c = at.highlight = std::max(0, std::min(kColumns * f, n - 1));
        return true;
    default: return false;
    }
}

} // namespace

BrowserList BuildBrowserList(bool atRoot, std::vector<std::string> folders, std::vector<std::string> files,
                             std::string_view extension, std::string_view drives) {
    BrowserList list;
    if (!atRoot) list.entries.push_back({BrowserEntry::Parent, "..", ".."});

    std::vector<BrowserEntry> named;
    for (std::string& name : folders) {
        if (name.empty() || name == "." || name == "..") continue;
        // Values in braces are evaluated from left to right, so the upper-case form is copied from
        // the name before the name is moved away.
        named.push_back({BrowserEntry::Folder, Uppered(name), std::move(name)});
    }
    SortEntries(named);
    // Cutting after the sort drops the last names in order, whatever order the search found them
    // in. ".." takes one of the 50 places, which leaves 49 folders outside a root.
    const size_t folderRoom = size_t(kBrowserMaxDirectories) - list.entries.size();
    if (named.size() > folderRoom) named.resize(folderRoom);
    for (BrowserEntry& e : named) list.entries.push_back(std::move(e));
    list.directories = int(list.entries.size());

    // The folder entries were moved from but still count as elements, so they must go before the
    // files are collected.
    named.clear();
    const std::string suffix = "." + std::string(extension);
    for (std::string& name : files) {
        // Only the names the game gives levels: its other files of the episode (EGAHEAD.CK1
        // and the like) are no levels.
        if (!IsLevelFileName(name, extension)) continue;
        // IsLevelFileName has checked the length, so the subtraction cannot wrap: "LEVEL05.CK1"
        // loses 4 characters and is listed as "level05".
        std::string shown = Lowered(name.substr(0, name.size() - suffix.size()));
        named.push_back({BrowserEntry::File, std::move(shown), std::move(name)});
    }
    SortEntries(named);
    // At most 50 entries are in the list here, so the room for files is at least 462 and never
    // negative.
    const size_t fileRoom = size_t(kBrowserMaxNamed) - list.entries.size();
    if (named.size() > fileRoom) named.resize(fileRoom);
    for (BrowserEntry& e : named) list.entries.push_back(std::move(e));
    // Moving the elements out leaves the size of the vector unchanged, so it still gives the
    // number of files.
    list.files = int(named.size());

    for (const char letter : drives) {
        // The ten letters A to J that ReadCurrentFolder tries make at most 522 entries; the limit
        // matters only for a caller that passes more letters.
        if (list.entries.size() >= size_t(kBrowserMaxEntries)) break;
        const char upper = UpperAscii(letter);
        list.entries.push_back({BrowserEntry::Drive, std::string("[") + upper + ":]", std::string(1, upper)});
    }
    return list;
}

std::string MatchName(const std::vector<std::string>& names, std::string_view wanted) {
    if (wanted.empty()) return {};
    const std::string* best = nullptr;
    for (const std::string& name : names) {
        // An exact name wins even after a match in other case was noted. For "level05.ck1" among
        // "Level05.ck1" and "LEVEL05.CK1" the result is "LEVEL05.CK1", since capitals have the
        // lower codes; the order of the names does not matter.
        if (name == wanted) return name;
        if (EqualIgnoringCase(name, wanted) && (!best || name < *best)) best = &name;
    }
    return best ? *best : std::string();
}

std::string PlaceText(const std::string& shown) {
    if (int(shown.size()) <= kShownLength) return shown;
    return shown.substr(0, size_t(kShownLength - 1)) + "~";
}

bool IsLevelFileName(std::string_view name, std::string_view extension) {
    // "level", two digits, ".", the extension: 5 + 2 + 1 + the extension's length.
    if (name.size() != 8 + extension.size()) return false;
    // The length test above keeps these positions in range. The casts are needed because isdigit
    // must not be given a negative value, which a plain char above 127 can be.
    return EqualIgnoringCase(name.substr(0, 5), "level") && std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6])) && name[7] == '.' &&
           EqualIgnoringCase(name.substr(8), extension);
}

namespace {

// The typed text up to and including the first name of its folder part that names no
// folder ("game1/" of "game1/level02"), or "" when the whole folder part is there.
std::string MissingFolder(Directory& dirs, const std::string& folderPart) {
    // Tests ever longer beginnings of the folder part: "maps/old/" is tried as the current folder,
    // then "maps/", then "maps/old/". A drive and its root slash are taken as one first step, so
    // "D:/games/" starts with "D:/".
    size_t from = 0;
    if (folderPart.size() >= 2 && folderPart[1] == ':') from = 2; // a drive: "D:/..."
    if (from < folderPart.size() && folderPart[from] == '/') ++from;
    std::error_code error;
    while (true) {
        const std::string upTo = folderPart.substr(0, from);
        const std::string real = upTo.empty() ? dirs.ToRealPath(".") : dirs.ToRealPath(upTo);
        // The test comes before the check for the end, so the full folder part is tested too. With
        // an error code, is_directory answers false instead of throwing.
        if (real.empty() || !std::filesystem::is_directory(real, error)) return upTo.empty() ? "./" : upTo;
        if (from >= folderPart.size()) return {};
        const size_t slash = folderPart.find('/', from);
        from = slash == std::string::npos ? folderPart.size() : slash + 1;
    }
}

} // namespace

BrowserTarget ResolveTypedName(Directory& dirs, std::string typed, const std::string& extension,
                               BrowseFor purpose) {
    // Comes first because the splitting and the folder checks below look for "/".
    std::replace(typed.begin(), typed.end(), '\\', '/');
    // Spaces around a name are never meant.
    const size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
    typed = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
    BrowserTarget target;
    if (typed.empty()) return target;

    // A drive alone: "D:" or "[D:]" as the list shows it.
    std::string drive = typed;
    if (drive.size() == 4 && drive.front() == '[' && drive.back() == ']') drive = drive.substr(1, 2);
    if (drive.size() == 2 && drive[1] == ':') {
        if (!dirs.DriveExists(drive[0])) {
            target.kind = BrowserTarget::Missing;
            target.missing = drive;
            return target;
        }
        target.kind = BrowserTarget::Drive;
        target.folder = drive;
        return target;
    }

    const std::string folderPart = Directory::DirectoryPart(typed);
    std::string name = Directory::FileNamePart(typed);
    // Checked before any search, so a wrong path is reported by its first missing folder and not
    // as a missing file, and a new file can only be named in a folder that exists.
    if (const std::string missing = MissingFolder(dirs, folderPart); !missing.empty()) {
        target.kind = BrowserTarget::Missing;
        target.missing = missing;
        return target;
    }
    if (name.empty() || name == "." || name == "..") {
        target.kind = BrowserTarget::Folder;
        target.folder = folderPart + name;
        return target;
    }

    // A file of the folder, in any case; the extension may be typed or not.
    const std::string suffix = "." + extension;
    // The name must be longer than the suffix, so ".ck1" alone does not count as a typed
    // extension. "level05.CK1" stays as typed and "level05" becomes "level05.ck1".
    const bool typedExtension =
        name.size() > suffix.size() && EqualIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
    const std::string fileName = typedExtension ? name : name + suffix;
    std::vector<std::string> files;
    for (std::string f = dirs.FindEntries(folderPart + "*" + suffix, kAttributeFile); !f.empty();
         f = dirs.FindEntries("", kAttributeFile))
        files.push_back(std::move(f));
    const std::string existing = MatchName(files, fileName);
    target.folder = folderPart;
    if (!existing.empty()) {
        target.kind = BrowserTarget::File;
        target.file = existing;
        return target;
    }
    // Files are tried before folders: where both "maps.ck1" and a folder "maps" exist, "maps"
    // means the file and "maps/" the folder.
    std::error_code error;
    if (const std::string real = dirs.ToRealPath(folderPart + name);
        !real.empty() && std::filesystem::is_directory(real, error)) {
        target.kind = BrowserTarget::Folder;
        target.folder = folderPart + name + "/";
        return target;
    }
    if (purpose == BrowseFor::Saving) {
        target.kind = BrowserTarget::File;
        target.file = fileName;
        return target;
    }
    // The message names the file that was looked for, extension included: "maps/level07" is
    // reported as "maps/level07.ck1".
    target.kind = BrowserTarget::Missing;
    target.missing = folderPart + fileName;
    return target;
}

std::string NotFoundMessage(const std::string& missing) {
    constexpr std::string_view kBefore = "Not found: ";
    // The opening words take 11 characters of the longest message; the rest is the room for the
    // name.
    return std::string(kBefore) + EndWithin(missing, kLongestMessage - kBefore.size());
}

std::string Browse(Program& program, const std::string& extension, const std::string& preset, BrowseFor purpose) {
    Platform& platform = program.GetPlatform();
    TextLayer& text = program.Text();
    Directory& dirs = program.Dirs();
    KeptText keep(text);
    text.DrawFrame(kFrameColumn, 0, kFrameWidth, kFrameHeight);

    // The field holds only what is typed: with it empty, Enter takes the highlighted entry.
    std::string field = preset.substr(0, size_t(kBrowserNameMax));
    std::string result;
    bool done = false;
    while (!done) {
        // Read again on each turn of the outer loop, after a folder or drive was chosen, and the
        // position starts afresh with it. The inner loop relies on this list and n staying
        // unchanged.
        const BrowserList list = ReadCurrentFolder(dirs, extension);
        const int n = int(list.entries.size());
        ListPosition at;
        if (n == 0) at.highlight = -1;
        DrawList(text, dirs, list, at);

        for (;;) {
            // The field keeps all that is typed and shows its end: a path cut short would
            // save the level somewhere else than the user said.
            const std::string key =
                TextEntry(platform, text, field, kBrowserNameMax, kFieldColumn, kFieldRow, kBrowserNameLength);

            if (IsKey(key, kKeyEsc)) {
                done = true;
                break;
            }
            if (IsKey(key, kKeyEnter)) {
                // A field of spaces counts as empty. With no valid highlight Enter then does
                // nothing, which also covers Home or End pressed in an empty list.
                if (field.find_first_not_of(' ') == std::string::npos) {
                    // The highlighted entry: a folder or drive is entered, a file is the result.
                    if (at.highlight < 0 || at.highlight >= n) continue;
                    const BrowserEntry& entry = list.entries[size_t(at.highlight)];
                    if (entry.kind == BrowserEntry::File) {
                        result = Directory::NormalisedDirectory(dirs.CurrentDirectory()) + entry.real;
                        done = true;
                    } else if (entry.kind == BrowserEntry::Drive) {
                        dirs.SelectDrive(entry.real);
                    } else {
                        // A folder that cannot be entered leaves the current one; the list is read again.
                        dirs.ChangeDirectory(entry.real + "/");
                    }
                    // Leaving the inner loop either ends the browser or reads the list of the new
                    // folder; the field is emptied so that Enter there takes an entry.
                    field.clear();
                    break;
                }
                const BrowserTarget target = ResolveTypedName(dirs, field, extension, purpose);
                if (target.kind == BrowserTarget::Missing) {
                    MessageBox(platform, text, NotFoundMessage(target.missing));
                    // The field is left as it was and the position is kept, so the user goes on
                    // from the same state.
                    DrawList(text, dirs, list, at);
                    continue;
                }
                if (target.kind == BrowserTarget::Drive) {
                    dirs.SelectDrive(target.folder);
                } else if (target.kind == BrowserTarget::Folder) {
                    dirs.ChangeDirectory(target.folder.empty() ? "./" : target.folder);
                } else {
                    // The file's folder becomes current, as entering it would.
                    if (!target.folder.empty() && !dirs.ChangeDirectory(target.folder)) {
                        MessageBox(platform, text, NotFoundMessage(target.folder));
                        DrawList(text, dirs, list, at);
                        continue;
                    }
                    // Built after the change of folder, because the current directory must already
                    // be the one that holds the file.
                    result = Directory::NormalisedDirectory(dirs.CurrentDirectory()) + target.file;
                    done = true;
                }
                field.clear();
                break;
            }
            if (Move(key, n, at)) {
                // The list decides now: what was typed goes, so that Enter takes the entry.
                field.clear();
            } else {
                // Without a highlight, Enter on an empty field takes nothing until a movement key
                // sets it again.
                at.highlight = -1; // Tab, function keys and the like
            }
            DrawList(text, dirs, list, at);
        }
    }
    return result;
}

} // namespace vortale
