/*
 * Translates between paths with a drive letter ("C:/KIT/") and real folders, lists folders and
 * moves the working directory. Each drive is a real root folder given by the platform. Resolve
 * turns a typed path into a drive and real names, and both ToRealPath and ChangeDirectory build on
 * it; ToDrivePath and DrivePathOn go the other way. The object remembers the drive last gone to,
 * the folder each drive was left in, and the results of the running search, which FindEntries
 * hands out one per call.
 */
#include "Directory.h"

#include "FileLookup.h"
#include "Platform.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vortale {

namespace {

using fileio::LowerAscii;
using fileio::UpperAscii;

using fileio::EqualIgnoringCase;

// "*" any run of characters, "?" any one character, the rest without regard to case.
bool Matches(std::string_view pattern, std::string_view name) {
    // On a mismatch the last star takes one more character and matching resumes after it. "*AB" on
    // "AAB": the star first takes nothing, B fails against the second A, so the star takes the
    // first A and the rest fits. Only the last star needs to be remembered.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so anything but stars left in the pattern means no match.
    return p == pattern.size();
}

bool NamePatternMatches(std::string_view pattern, std::string_view name) {
    // As on the system the editor comes from, "*.*" takes names without a dot too.
    if (pattern == "*.*" || pattern == "*") return true;
    return Matches(pattern, name);
}

std::vector<std::string> SplitNames(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Empty pieces are dropped, so "//a/b/" gives just a and b.
        if (end > start) names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The name of the entry of `folder` that `name` stands for: itself when it exists,
// else the first entry (in sorted order) equal to it without regard to case, else itself.
std::string ExistingName(const std::string& folder, const std::string& name) {
    std::error_code error;
    // The link itself is checked and not its target, so a link that leads nowhere still counts as
    // existing.
    if (fs::exists(fs::symlink_status(fs::path(folder) / name, error))) return name;
    std::vector<std::string> candidates;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (EqualIgnoringCase(entry, name)) candidates.push_back(std::move(entry));
    }
    if (candidates.empty()) return name;
    // A directory is listed in no fixed order; taking the smallest name gives the same answer each
    // time when "Kit" and "KIT" both exist.
    return *std::min_element(candidates.begin(), candidates.end());
}

std::string Join(const std::string& root, const std::vector<std::string>& names) {
    std::string path = root;
    for (const std::string& name : names) {
        // A root of "/" already ends in a slash and must not get a second one.
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

} // namespace

Directory::Directory(Platform& platform) : platform_(platform) {}

std::string Directory::NormalisedDirectory(std::string_view path) {
    const size_t first = path.find_first_not_of(' ');
    // Nothing at all stays empty, but a path of spaces only becomes "/". Otherwise the outer
    // spaces go and a closing slash is ensured: " C:/A " gives "C:/A/".
    if (first == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
    const size_t last = path.find_last_not_of(' ');
    std::string result(path.substr(first, last - first + 1));
    if (result.back() != '/') result += '/';
    return result;
}

// Removes "." and ".." steps and closing slashes, except for "/" itself. Below() relies on this
// form when it compares a root with the start of a path.
std::string Directory::CleanFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::string clean = fs::path(folder).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}

std::string Directory::DirectoryPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string Directory::FileNamePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

// The absolute, clean form of a real path; a relative one is taken from `working`.
std::string AbsoluteClean(std::string_view realPath, const std::string& working) {
    // Works on the text alone: the path need not exist, and links are not followed.
    fs::path path{std::string(realPath)};
    if (path.is_relative()) path = fs::path(working) / path;
    std::string absolute = path.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    return absolute;
}

// The part of an absolute clean path below `root`, with `holds` telling whether it lies
// there at all (whole names only).
std::string Below(const std::string& absolute, const std::string& root, bool& holds) {
    // The character after the root must be a slash, so "/data/k" does not hold "/data/kit". The
    // root "/" holds every absolute path.
    holds = !root.empty() && (root == "/" || absolute == root ||
                              (absolute.compare(0, root.size(), root) == 0 && absolute[root.size()] == '/'));
    if (!holds) return {};
    std::string rest = root.size() >= absolute.size() ? std::string() : absolute.substr(root.size());
    if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest;
}

} // namespace

// With drive C at "/data", "/data/kit" gives "C:/kit" and "/data" itself gives "C:/". A path
// outside the drive gives "".
std::string Directory::DrivePathOn(char letter, std::string_view realPath) {
    const std::string absolute = AbsoluteClean(realPath, platform_.WorkingDirectory());
    if (absolute.empty() || absolute.front() != '/') return {};
    bool holds = false;
    const std::string rest = Below(absolute, CleanFolder(platform_.DriveRoot(letter)), holds);
    return holds ? std::string(1, letter) + ":/" + rest : std::string();
}

std::string Directory::ToDrivePath(std::string_view realPath) {
    const std::string absolute = AbsoluteClean(realPath, platform_.WorkingDirectory());
    if (absolute.empty() || absolute.front() != '/') return {};

    char best = 0;
    size_t bestLength = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = CleanFolder(platform_.DriveRoot(letter));
        bool holds = false;
        Below(absolute, root, holds);
        // The longest root wins, as the closest one: with C at "/" and D at "/data", "/data/kit"
        // becomes "D:/kit". Of two equal roots the earlier letter is kept.
        if (holds && (best == 0 || root.size() > bestLength)) {
            best = letter;
            bestLength = root.size();
        }
    }
    if (best == 0) return {};
    return DrivePathOn(best, absolute);
}

std::string Directory::CurrentDirectory() {
    const std::string working = platform_.WorkingDirectory();
    // The drive the user last went to while the working directory lies on it: a folder
    // that is also another drive's root (the home folder, entered on C) stays on the
    // drive it was reached from.
    if (drive_ != 0) {
        if (std::string onDrive = DrivePathOn(drive_, working); !onDrive.empty()) return onDrive;
    }
    const std::string drivePath = ToDrivePath(working);
    // Every result starts with a letter, a colon and a slash; callers rely on that when they take
    // character 0 as the drive and cut off the first three.
    if (drivePath.empty()) return "C:/";
    return drivePath;
}

// Accepts "D:/A", "D:A", "/A" and "A", with "." and ".." inside. False when the drive has no root
// or the path climbs above it; out may then hold part of the result.
bool Directory::Resolve(std::string_view path, Resolved& out) {
    std::string_view rest = path;
    Resolved start;
    bool fromRoot = false;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        start.drive = UpperAscii(path[0]);
        rest = path.substr(2);
    }
    // Where a relative path starts: the current folder of that drive.
    const std::string current = CurrentDirectory();
    if (start.drive == 0 || start.drive == current[0]) {
        start.drive = current[0];
        start.names = SplitNames(std::string_view(current).substr(3));
    } else {
        // Another drive starts from the folder it was left in, or from its root when there is none
        // or that folder no longer lies on the drive.
        const std::string& last = lastFolder_[size_t(start.drive - 'A')];
        const std::string lastPath = last.empty() ? std::string() : DrivePathOn(start.drive, last);
        if (!lastPath.empty()) start.names = SplitNames(std::string_view(lastPath).substr(3));
    }
    if (!rest.empty() && rest.front() == '/') fromRoot = true;
    if (fromRoot) start.names.clear();

    const std::string root = CleanFolder(platform_.DriveRoot(start.drive));
    if (root.empty()) return false;
    out = Resolved{start.drive, {}};
    // The names already there are real ones; the new ones are matched to what exists.
    for (std::string& name : start.names) out.names.push_back(std::move(name));
    for (const std::string& name : SplitNames(rest)) {
        if (name == ".") continue;
        if (name == "..") {
            if (out.names.empty()) return false; // a drive's root has no parent
            out.names.pop_back();
            continue;
        }
        // One level at a time, because each name is looked up in the real folder found for the
        // names before it. A name that matches nothing stays as typed, so paths of new files work
        // too.
        out.names.push_back(ExistingName(Join(root, out.names), name));
    }
    return true;
}

// Only joins text; whether the result exists is for the caller to check.
std::string Directory::RealOf(const Resolved& resolved) {
    const std::string root = CleanFolder(platform_.DriveRoot(resolved.drive));
    if (root.empty()) return {};
    return Join(root, resolved.names);
}

std::string Directory::ToRealPath(std::string_view drivePath) {
    Resolved resolved;
    if (!Resolve(drivePath, resolved)) return {};
    return RealOf(resolved);
}

// A pattern starts a new search and returns its first name; an empty pattern returns the next one.
// "" means there are no more, and stays the answer until a new pattern comes.
std::string Directory::FindEntries(std::string_view pattern, int attribute) {
    if (!pattern.empty()) {
        found_.clear();
        next_ = 0;
        const std::string folderPart = DirectoryPart(pattern);
        const std::string namePattern = FileNamePart(pattern);
        const std::string folder = folderPart.empty() ? platform_.WorkingDirectory() : ToRealPath(folderPart);
        // A folder that cannot be resolved or any other attribute leaves the list empty, so the
        // search ends at once.
        if (!folder.empty() && (attribute == kAttributeDirectory || attribute == kAttributeFile)) {
            std::error_code error;
            for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
                 !error && it != end; it.increment(error)) {
                std::string name = it->path().filename().string();
                // Names starting with a dot are left out whatever the pattern.
                if (name.empty() || name.front() == '.') continue;
                if (!NamePatternMatches(namePattern, name)) continue;
                std::error_code statusError;
                // Follows links, so a link to a folder is listed among the folders. An entry whose
                // status cannot be read is skipped and the search goes on.
                const fs::file_status status = it->status(statusError);
                if (statusError) continue;
                const bool wanted = attribute == kAttributeDirectory ? fs::is_directory(status)
                                                                      : fs::is_regular_file(status);
                if (wanted) found_.push_back(std::move(name));
            }
            // The whole list is gathered and sorted before the first name goes out, so later
            // changes in the folder do not disturb a running search.
            std::sort(found_.begin(), found_.end());
        }
    }
    if (next_ >= found_.size()) return {};
    return found_[next_++];
}

bool Directory::DriveExists(char letter) {
    letter = UpperAscii(letter);
    // Also keeps the letter within the 26 places of lastFolder_ that SelectDrive indexes with it.
    if (letter < 'A' || letter > 'Z') return false;
    return IsFolder(CleanFolder(platform_.DriveRoot(letter)));
}

// Only the first character of the path counts. An unknown drive, or the one already current,
// changes nothing.
void Directory::SelectDrive(std::string_view path) {
    if (path.empty()) return;
    const char letter = UpperAscii(path[0]);
    if (!DriveExists(letter)) return;
    // Taken before the move, since afterwards the platform reports the new folder.
    const std::string here = platform_.WorkingDirectory();
    const std::string current = CurrentDirectory();
    if (current[0] == letter) return;
    const std::string root = CleanFolder(platform_.DriveRoot(letter));
    std::string target = lastFolder_[size_t(letter - 'A')];
    // The folder the drive was left in, while it still exists and still lies on it.
    if (!IsFolder(target) || DrivePathOn(letter, target).empty()) target = root;
    // If the remembered folder cannot be entered the root is tried, unless it was the target
    // already. When both fail, the drive and the remembered folders stay as they were.
    if (!platform_.ChangeWorkingDirectory(target) && (target == root || !platform_.ChangeWorkingDirectory(root)))
        return;
    lastFolder_[size_t(current[0] - 'A')] = here;
    drive_ = letter;
}

bool Directory::ChangeDirectory(std::string_view path) {
    Resolved resolved;
    if (!Resolve(path, resolved)) return false;
    const std::string real = RealOf(resolved);
    if (!IsFolder(real)) return false;
    const std::string here = platform_.WorkingDirectory();
    const char current = CurrentDirectory()[0];
    if (!platform_.ChangeWorkingDirectory(real)) return false;
    // The folder left behind is noted only when the drive changes; within one drive the working
    // directory itself is the record.
    if (resolved.drive != current) lastFolder_[size_t(current - 'A')] = here;
    // Set even when the drive stays the same, so CurrentDirectory goes on reporting the folder on
    // the drive it was reached by.
    drive_ = resolved.drive;
    return true;
}

} // namespace vortale
