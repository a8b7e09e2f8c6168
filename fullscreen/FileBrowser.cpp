#include "FileBrowser.h"

#include "Dialogs.h"
#include "Directory.h"
#include "FileLookup.h"
#include "Platform.h"
#include "Program.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace vortale {

namespace {

constexpr int kFrameColumn = 4;
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 25;
constexpr int kListColumn = 5;
constexpr int kListRow = 2;
constexpr int kColumns = 3;     // entries a row
constexpr int kRows = 20;       // rows shown
constexpr int kPlaces = kColumns * kRows;
constexpr int kPageRows = 19;   // how far PgUp and PgDn move
constexpr int kPlaceWidth = 10; // marker, space, 8 characters
constexpr int kShownLength = 8;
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

// One folder as the browser sees it: the list, and every level file of the folder
// (the list may leave some out) for matching a typed name.
struct FolderView {
    BrowserList list;
    std::vector<std::string> files;
};

FolderView ReadCurrentFolder(Directory& dirs, const std::string& extension) {
    FolderView view;
    // The helpers keep one search at a time: the folder search runs to its end first.
    std::vector<std::string> folders;
    for (std::string name = dirs.FindEntries("*.*", kAttributeDirectory); !name.empty();
         name = dirs.FindEntries("", kAttributeDirectory))
        folders.push_back(std::move(name));
    for (std::string name = dirs.FindEntries("*." + extension, kAttributeFile); !name.empty();
         name = dirs.FindEntries("", kAttributeFile))
        view.files.push_back(std::move(name));
    std::string drives;
    for (char letter = 'A'; letter <= 'J'; ++letter)
        if (dirs.DriveExists(letter)) drives += letter;
    const bool atRoot = dirs.CurrentDirectory().size() < 4; // "C:/"
    view.list = BuildBrowserList(atRoot, std::move(folders), view.files, extension, drives);
    return view;
}

// Where the list stands: cursor, highlighted entry (-1 for none) and first row shown.
struct ListPosition {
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
        const int i = kColumns * at.first + k;
        const int column = (k % kColumns) * kPlaceWidth + kListColumn;
        const int row = k / kColumns + kListRow;
        std::string place = i < n ? "  " + PlaceText(list.entries[size_t(i)].shown) : std::string();
        place.resize(size_t(kPlaceWidth), ' ');
        if (i == at.highlight) place[0] = kMarkerGlyph;
        text.Print(place, column, row);
    }
    text.Print("OPEN FILE: ", kListColumn, kFieldRow);
    text.Print(std::string(1, at.first > 0 ? kMoreAboveGlyph : ' '), kArrowColumn, kPathRow);
    text.Print(std::string(1, n - kColumns * at.first > kPlaces ? kMoreBelowGlyph : ' '), kArrowColumn, kFieldRow);
}

// The movement keys; false for any other key.
bool Move(const std::string& key, int n, ListPosition& at) {
    if (key.size() != 2 || key[0] != '\0') return false;
    const auto scan = static_cast<uint8_t>(key[1]);
    int& c = at.cursor;
    int& f = at.first;
    switch (scan) {
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanDown:
        if (scan == kScanUp && c >= 3) c -= 3;
        if (scan == kScanLeft && c >= 1) c -= 1;
        if (scan == kScanRight && c < n - 1) c += 1;
        if (scan == kScanDown && c < n - 3) c += 3;
        at.highlight = c;
        if (c / kColumns < f) f -= 1;
        if (c / kColumns > f + kPageRows) f += 1;
        return true;
    case kScanHome:
        c = at.highlight = f = 0;
        return true;
    case kScanEnd:
        c = at.highlight = std::max(0, n - 1);
        f = std::max(0, (n - 1) / kColumns - kPageRows);
        return true;
    case kScanPageUp:
        f = std::max(0, f - kPageRows);
        c = at.highlight = kColumns * f;
        return true;
    case kScanPageDown:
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
        named.push_back({BrowserEntry::Folder, Uppered(name), std::move(name)});
    }
    SortEntries(named);
    const size_t folderRoom = size_t(kBrowserMaxDirectories) - list.entries.size();
    if (named.size() > folderRoom) named.resize(folderRoom);
    for (BrowserEntry& e : named) list.entries.push_back(std::move(e));
    list.directories = int(list.entries.size());

    named.clear();
    const std::string suffix = "." + std::string(extension);
    for (std::string& name : files) {
        if (name.size() <= suffix.size()) continue; // nothing before the extension
        if (!EqualIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) continue;
        std::string shown = Lowered(name.substr(0, name.size() - suffix.size()));
        named.push_back({BrowserEntry::File, std::move(shown), std::move(name)});
    }
    SortEntries(named);
    const size_t fileRoom = size_t(kBrowserMaxNamed) - list.entries.size();
    if (named.size() > fileRoom) named.resize(fileRoom);
    for (BrowserEntry& e : named) list.entries.push_back(std::move(e));
    list.files = int(named.size());

    for (const char letter : drives) {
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
        if (name == wanted) return name;
        if (EqualIgnoringCase(name, wanted) && (!best || name < *best)) best = &name;
    }
    return best ? *best : std::string();
}

std::string NameFieldText(const BrowserEntry& entry) {
    std::string text = entry.shown;
    if (entry.kind == BrowserEntry::Parent || entry.kind == BrowserEntry::Folder) text += '/';
    return text;
}

std::string PlaceText(const std::string& shown) {
    if (int(shown.size()) <= kShownLength) return shown;
    return shown.substr(0, size_t(kShownLength - 1)) + "~";
}

std::string Browse(Program& program, const std::string& extension, const std::string& preset) {
    Platform& platform = program.GetPlatform();
    TextLayer& text = program.Text();
    Directory& dirs = program.Dirs();
    KeptText keep(text);
    text.DrawFrame(kFrameColumn, 0, kFrameWidth, kFrameHeight);

    std::string field;
    bool firstVisit = true;
    std::string result;
    bool done = false;
    while (!done) {
        const FolderView folder = ReadCurrentFolder(dirs, extension);
        const BrowserList& list = folder.list;
        const int n = int(list.entries.size());
        // The entry the field was last filled from, while the field still says so: its
        // real name is what Enter uses (names that differ only in case look the same in
        // the list).
        int chosen = -1;
        std::string chosenText;
        if (firstVisit) {
            firstVisit = false;
            if (!preset.empty()) {
                field = preset.substr(0, size_t(kBrowserNameMax));
            } else if (n > 0) {
                chosen = 0;
                field = chosenText = NameFieldText(list.entries[0]);
            }
        }
        ListPosition at;
        DrawList(text, dirs, list, at);

        for (;;) {
            // The field keeps all that is typed and shows its end: a path cut short would
            // save the level somewhere else than the user said.
            const std::string key =
                TextEntry(platform, text, field, kBrowserNameMax, kFieldColumn, kFieldRow, kBrowserNameLength);
            std::replace(field.begin(), field.end(), '\\', '/');
            const BrowserEntry* fromEntry =
                chosen >= 0 && chosen < n && field == chosenText ? &list.entries[size_t(chosen)] : nullptr;

            if (IsKey(key, kKeyEsc)) {
                done = true;
                break;
            }
            if (IsKey(key, kKeyEnter)) {
                if (field.find('/') != std::string::npos) {
                    const bool folderEntry = fromEntry && (fromEntry->kind == BrowserEntry::Folder ||
                                                           fromEntry->kind == BrowserEntry::Parent);
                    // A folder that cannot be entered leaves the current one; the list is read again.
                    dirs.ChangeDirectory(folderEntry ? fromEntry->real + "/" : Directory::DirectoryPart(field));
                    break;
                }
                if (field.find(':') == std::string::npos) {
                    // An empty name would make a file of nothing but the extension.
                    if (field.find_first_not_of(' ') == std::string::npos) continue;
                    std::string name;
                    if (fromEntry && fromEntry->kind == BrowserEntry::File) name = fromEntry->real;
                    if (name.empty()) name = MatchName(folder.files, field + "." + extension);
                    if (name.empty()) name = field + "." + extension;
                    result = Directory::NormalisedDirectory(dirs.CurrentDirectory()) + name;
                    done = true;
                    break;
                }
                // A drive: the one chosen from the list, else the letter the field starts with.
                const bool driveEntry = fromEntry && fromEntry->kind == BrowserEntry::Drive;
                dirs.SelectDrive(driveEntry ? fromEntry->real : field);
                break;
            }
            if (Move(key, n, at)) {
                if (at.cursor < n) {
                    chosen = at.cursor;
                    field = chosenText = NameFieldText(list.entries[size_t(chosen)]);
                }
            } else {
                at.highlight = -1; // Tab, function keys and the like
            }
            DrawList(text, dirs, list, at);
        }
    }
    return result;
}

} // namespace vortale
