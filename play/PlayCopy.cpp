#include "PlayCopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLookup.h"
#include "InputFile.h"
#include "UserFolders.h"

namespace play {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxRecordBytes = 1u << 20;

// What a file looked like when it was copied: a change of any of these copies it again.
struct Stamp {
    long long size = 0, modified = 0, changed = 0;
    bool operator==(const Stamp&) const = default;
};

bool StampOf(const std::string& path, Stamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.size = static_cast<long long>(st.st_size);
    stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A name the copy's own folder can hold: every file the record lists came from reading a
// folder, so anything else (a path, "..") is damage and must never be removed.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// One name for a folder however it is spelled ("game", "game/", "./game", a link to it),
// so that the record recognises the folder its files came from.
std::string OneSpelling(const std::string& folder) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(folder, ec);
    return ec ? folder : canonical.string();
}

// The folders the copies live in, below the cache folder.
constexpr char kPlayFolder[] = "tessarine/play";

// Makes (0700) and checks the folders `below` ("a/b") inside base, one step at a time, each
// opened without following a link and relative to the one above: the folders below the
// cache are the program's own, and a link among them might lead into the game folder. Every
// step must be a real folder of the user's; base itself is the user's choice and may be a
// link. Returns the last folder open, or -1 with why, which names `folder` (base/below).
int OpenOwnFolders(const std::string& base, const std::string& below, std::string& why) {
    const std::string folder = base + "/" + below;
    auto cannotMake = [&](const std::string& reason) {
        why = folder + ": cannot make the folder: " + reason;
        return -1;
    };
    std::error_code ec;
    fs::create_directories(base, ec);
    if (ec) return cannotMake(ec.message());
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return cannotMake(std::strerror(errno));
    std::string path = base;
    for (const std::string& step : Split(below, '/')) {
        path += "/" + step;
        if (::mkdirat(fd, step.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            ::close(fd);
            return cannotMake(std::strerror(err));
        }
        const int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        struct stat st {};
        const bool isLink = next < 0 && ::fstatat(fd, step.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        ::close(fd);
        fd = next;
        if (isLink) {
            why = path + " is a symbolic link; the play copy is kept only in real folders";
            return -1;
        }
        if (fd < 0) return cannotMake(std::strerror(err));
        if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
            ::close(fd);
            why = path + " belongs to another user; the play copy is kept only in folders of the user's own";
            return -1;
        }
    }
    return fd;
}

bool ParseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

}  // namespace

// The record beside the copy. Lines, fields split by tabs:
//   folder <game folder the copied files came from>
//   copied <size> <modified ns> <changed ns> <DOS name>
//   played <DOS name>
// A line that cannot be read is dropped: at worst a file is copied once more.
struct PlayCopy::Record {
    std::string folder;
    std::map<std::string, Stamp> copied;
    std::set<std::string> played;

    void Parse(const std::string& text) {
        for (const std::string& line : Split(text, '\n')) {
            const std::vector<std::string> f = Split(line, '\t');
            Stamp s;
            if (f.size() == 2 && f[0] == "folder") {
                folder = f[1];
            } else if (f.size() == 2 && f[0] == "played" && IsPlainFileName(f[1])) {
                played.insert(f[1]);
            } else if (f.size() == 5 && f[0] == "copied" && IsPlainFileName(f[4]) && ParseNumber(f[1], s.size) &&
                       ParseNumber(f[2], s.modified) && ParseNumber(f[3], s.changed)) {
                copied[f[4]] = s;
            }
        }
    }
    std::string Text() const {
        std::string text = "folder\t" + folder + "\n";
        for (const auto& [name, s] : copied)
            text += "copied\t" + std::to_string(s.size) + "\t" + std::to_string(s.modified) + "\t" +
                    std::to_string(s.changed) + "\t" + name + "\n";
        for (const std::string& name : played) text += "played\t" + name + "\n";
        return text;
    }
};

std::string PlayCache(std::string& why) {
    const std::string cache = fileio::UserFolder("XDG_CACHE_HOME", ".cache");
    if (cache.empty()) why = "there is no home folder to keep the play copy in (HOME is not set)";
    return cache;
}

PlayCopy::PlayCopy(std::string cache, int episode) : cache_(std::move(cache)) {
    const std::string name = "keen" + std::to_string(episode);
    root_ = cache_ + "/" + kPlayFolder;
    folder_ = root_ + "/" + name;
    lockPath_ = root_ + "/" + name + ".lock";
    recordPath_ = root_ + "/" + name + ".copied";
}

PlayCopy::~PlayCopy() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

PlayCopy::LockOutcome PlayCopy::Lock(std::string& why) {
    const int rootFd = OpenOwnFolders(cache_, kPlayFolder, why);
    if (rootFd < 0) return LockOutcome::Failed;
    const std::string lockName = lockPath_.substr(root_.size() + 1);
    const int fd = ::openat(rootFd, lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    ::close(rootFd);
    if (fd < 0) {
        why = lockPath_ + ": " + std::strerror(errno);
        return LockOutcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return LockOutcome::Busy;
        why = lockPath_ + ": cannot lock: " + std::strerror(err);
        return LockOutcome::Failed;
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = fd;
    return LockOutcome::Locked;
}

FileResult PlayCopy::PlaceFile(const std::string& dosName, std::span<const uint8_t> bytes) {
    const std::string path = folder_ + "/" + dosName;
    // A link in the copy is replaced, not written through: it might lead back into the
    // game folder.
    FileResult written = fileio::WriteFileAtomic(path, bytes, fileio::Links::Replace);
    if (!written) {
        written.message = path + ": " + written.message;
        return written;
    }
    // Another spelling of the same name would be a second file to Linux but the same one
    // to DOS, which would show only one of the two.
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry == dosName || !fileio::EqualIgnoringCase(entry, dosName)) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
        if (removeError) return {false, it->path().string() + ": cannot remove: " + removeError.message()};
    }
    if (ec) return {false, folder_ + ": cannot read the folder: " + ec.message()};
    return {true, ""};
}

FileResult PlayCopy::Prepare(const std::string& gameFolder, const std::vector<GameFile>& files,
                             const std::string& levelName, std::span<const uint8_t> level) {
    return Prepare(gameFolder, files, {PlacedFile{levelName, level}});
}

FileResult PlayCopy::Prepare(const std::string& gameFolder, const std::vector<GameFile>& files,
                             const std::vector<PlacedFile>& placed) {
    std::set<std::string> placedNames;
    for (const PlacedFile& file : placed) placedNames.insert(file.dosName);
    if (lockFd_ < 0) return {false, "the play copy is not locked"};
    if (gameFolder.empty()) return {false, "no game folder"};
    std::string why;
    const int folderFd = OpenOwnFolders(cache_, folder_.substr(cache_.size() + 1), why);
    if (folderFd < 0) return {false, why};
    ::close(folderFd);
    std::error_code ec;

    Record record;
    std::vector<uint8_t> bytes;
    if (fileio::ReadWholeFile(recordPath_, bytes, kMaxRecordBytes))
        record.Parse(std::string(bytes.begin(), bytes.end()));
    // Files copied from another folder say nothing about this one's.
    if (const std::string folder = OneSpelling(gameFolder); record.folder != folder) {
        for (auto& [name, stamp] : record.copied) stamp = Stamp{-1, -1, -1};
        record.folder = folder;
    }

    FileResult result{true, ""};
    std::set<std::string> present;
    for (const GameFile& file : files) {
        present.insert(file.dosName);
        if (placedNames.count(file.dosName)) continue;  // the played level takes its place below
        const std::string source = fileio::PathInFolder(gameFolder, file.name);
        Stamp stamp;
        if (!StampOf(source, stamp)) {
            result = {false, source + ": " + std::strerror(errno)};
            break;
        }
        const auto known = record.copied.find(file.dosName);
        if (known != record.copied.end() && known->second == stamp && !record.played.count(file.dosName) &&
            fs::exists(folder_ + "/" + file.dosName, ec))
            continue;
        if (FileResult read = fileio::ReadWholeFile(source, bytes, kMaxGameFileBytes); !read) {
            result = {false, source + ": " + read.message};
            break;
        }
        if (result = PlaceFile(file.dosName, bytes); !result) break;
        record.copied[file.dosName] = stamp;
        record.played.erase(file.dosName);
    }
    if (result) {
        // What came from the game folder and is gone from it goes from the copy too, and so
        // does a level played earlier under a name the game folder has no file of.
        std::set<std::string> gone;
        for (const auto& [name, stamp] : record.copied)
            if (!present.count(name)) gone.insert(name);
        for (const std::string& name : record.played)
            if (!present.count(name)) gone.insert(name);
        for (const std::string& name : placedNames) gone.erase(name);
        for (const std::string& name : gone) {
            std::error_code removeError;
            fs::remove(folder_ + "/" + name, removeError);
            if (removeError) {
                result = {false, folder_ + "/" + name + ": cannot remove: " + removeError.message()};
                break;
            }
            record.copied.erase(name);
            record.played.erase(name);
        }
    }
    if (result) {
        // Noted before it is written, so that even a play cut short leaves the level marked
        // to be replaced by the game folder's own next time.
        for (const std::string& name : placedNames) {
            record.copied.erase(name);
            record.played.insert(name);
        }
    }
    const std::string text = record.Text();
    const FileResult noted = fileio::WriteFileAtomic(
        recordPath_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), fileio::Links::Replace);
    if (!result) return result;
    if (!noted) return {false, recordPath_ + ": " + noted.message};
    for (const PlacedFile& file : placed)
        if (FileResult written = PlaceFile(file.dosName, file.bytes); !written) return written;
    return {true, ""};
}

bool PlayCopy::Running() const {
    if (lockFd_ >= 0) return false;  // this one holds it
    const int fd = ::open(lockPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // never played
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

}  // namespace play
