#include "RecoveryStore.h"

#include "InputFile.h"
#include "UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {
namespace {

constexpr const char* kCopySuffix = ".recovery";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kTempInfix = ".recovery.tmp";  // what an interrupted atomic write leaves

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Makes folder and any missing parents, each private to the user.
bool MakeFolders(const std::string& folder, std::string& why) {
    // Starting at 1 skips the root slash: "/a/b" makes "/a" at position 2 and "/a/b" at the end.
    // Parts that exist already are accepted and keep their permissions.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make the folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also reports EEXIST when the name belongs to a plain file, so the last part is checked
    // to be a folder.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    return true;
}

// A copy's name split into its session and slot: "<session>-<digits>.recovery".
bool ParseCopyName(const std::string& name, std::string& session) {
    // Names with a leading dot are passed over, and the suffix must end the name, which keeps out
    // both unfinished atomic writes and copies set aside as damaged.
    if (name.empty() || name[0] == '.' || !EndsWith(name, kCopySuffix)) return false;
    const std::string stem = name.substr(0, name.size() - std::strlen(kCopySuffix));
    // The last dash is the one that counts, since a session name has a dash of its own:
    // "1234-0a1b2c3d-2" splits into session "1234-0a1b2c3d" and slot 2.
    const auto dash = stem.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == stem.size()) return false;
    if (!std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    session = stem.substr(0, dash);
    return true;
}

// Sorted, so that callers see the same order each time. A folder that cannot be opened, such as
// one not made yet, gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Takes the lock of an ended session; -1 when it is still running (or has just been
// finished by another start). A session whose lock file is gone is ended: the file is
// made again, so that two starts do not both take its copies. A link in a lock's place is
// never followed (nor made anew): its session is not taken.
int ClaimLock(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // Another start may have finished the session and removed this file between the open
    // and the lock; then the lock is on a file nobody else will look at.
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Why the copies in a folder are not to be trusted, or "" when they are: the folder must be
// the user's, and no one else may write in it.
std::string FolderDistrust(int folderFd, const std::string& folder) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return "not offered: the folder " + folder + " cannot be examined";
    if (st.st_uid != ::geteuid()) return "not offered: the folder " + folder + " belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "not offered: other users may write in the folder " + folder;
    return "";
}

// The process number alone would not do, since the system uses it again and an ended session's
// copies may still lie under it. Eight random hex digits tell the two apart, as in
// "1234-0a1b2c3d".
std::string NewSessionName() {
    std::random_device random;
    static const char kHex[] = "0123456789abcdef";
    std::string tag;
    for (int i = 0; i < 8; ++i) tag += kHex[random() & 15];
    return std::to_string(::getpid()) + "-" + tag;
}

}  // namespace

bool IsLevelFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() <= 4) return false;
    const std::string end = name.substr(name.size() - 4);
    return end[0] == '.' && (end[1] == 'c' || end[1] == 'C') && (end[2] == 'k' || end[2] == 'K') &&
           (end[3] == '1' || end[3] == '2' || end[3] == '3');
}

std::string DefaultFolder(const std::string& program) {
    const std::string state = fileio::UserFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? "" : state + "/" + program;
}

Store::Store(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// The own lock file is unlinked before the descriptor is closed, because closing frees the lock
// and another start could then claim the session. If copies remain, the file stays and is simply
// no longer locked, which marks the session as ended.
Store::~Store() {
    ReleaseLeftovers();
    if (lockFd_ >= 0) {
        if (!SessionHasCopies(session_)) ::unlink(LockPath(session_).c_str());
        ::close(lockFd_);
    }
}

std::string Store::LockPath(const std::string& session) const { return folder_ + "/" + session + kLockSuffix; }

std::string Store::PathOf(int slot) const {
    return folder_ + "/" + session_ + "-" + std::to_string(slot) + kCopySuffix;
}

bool Store::BeginSession(std::string& why) {
    if (!MakeFolders(folder_, why)) return false;
    const std::string session = NewSessionName();
    // The lock is taken before the file gets its name, so that no other start ever sees
    // the name of a running session without its lock.
    const std::string temp = folder_ + "/." + session + kLockSuffix;
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = "cannot make a lock file in " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX) != 0 || ::rename(temp.c_str(), LockPath(session).c_str()) != 0) {
        why = "cannot lock a file in " + folder_ + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    session_ = session;
    lockFd_ = fd;
    return true;
}

fileio::FileResult Store::Write(int slot, RecoveryCopy copy) {
    fileio::FileResult r;
    if (!Enabled()) {
        r.message = "no folder is known for recovery copies (neither XDG_STATE_HOME nor HOME is set)";
        return r;
    }
    if (session_.empty() && !BeginSession(r.message)) return r;
    copy.writtenAt = static_cast<int64_t>(std::time(nullptr));
    const EncodedCopy encoded = EncodeCopy(copy);
    if (!encoded.ok) {
        r.message = encoded.message;
        return r;
    }
    // A link in the copy's place is replaced, never written through.
    return fileio::WriteFileAtomic(PathOf(slot), encoded.bytes, fileio::Links::Replace);
}

void Store::Remove(int slot) {
    if (session_.empty()) return;
    ::unlink(PathOf(slot).c_str());
}

bool Store::Holds(int slot) const { return !session_.empty() && ::access(PathOf(slot).c_str(), F_OK) == 0; }

// Reads the folder anew on each call, so the answer reflects removals just made, by this store or
// by another process.
bool Store::SessionHasCopies(const std::string& session) const {
    std::string owner;
    for (const std::string& name : FolderNames(folder_))
        if (ParseCopyName(name, owner) && owner == session) return true;
    return false;
}

std::vector<Leftover> Store::FindLeftovers() {
    std::vector<Leftover> readable, damaged;
    if (!Enabled()) return readable;
    if (folderFd_ < 0) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return readable;  // no folder, no copies
        // Another start is deciding about the leftovers: they are its to offer. Where the
        // file system cannot lock a folder, starts are not kept apart while they decide.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            return readable;
        }
        folderFd_ = fd;
    }
    const std::string distrust = FolderDistrust(folderFd_, folder_);
    const std::vector<std::string> names = FolderNames(folder_);
    std::map<std::string, std::vector<std::string>> copies;
    std::set<std::string> sessions;
    std::vector<std::string> temps;  // few: checked against every session
    for (const std::string& name : names) {
        std::string session;
        if (name.find(kTempInfix) != std::string::npos) temps.push_back(name);
        if (ParseCopyName(name, session)) {
            copies[session].push_back(name);
            sessions.insert(session);
        } else if (name[0] != '.' && EndsWith(name, kLockSuffix)) {
            sessions.insert(name.substr(0, name.size() - std::strlen(kLockSuffix)));
        }
    }
    for (const std::string& session : sessions) {
        if (session == session_) continue;
        // The session's lock is held only while its copies are read: once it is known to
        // have ended, the folder's lock keeps other starts away.
        const int fd = ClaimLock(LockPath(session));
        if (fd < 0) continue;  // still running
        struct CloseLock {
            int fd;
            ~CloseLock() { ::close(fd); }
        } closeLock{fd};
        // What an atomic write of the ended session did not finish.
        if (distrust.empty())
            for (const std::string& name : temps)
                if (name.rfind(session + "-", 0) == 0) ::unlink((folder_ + "/" + name).c_str());
        if (!copies.count(session)) {
            // A session that ended with nothing unsaved; its lock file goes while held.
            if (distrust.empty()) ::unlink(LockPath(session).c_str());
            continue;
        }
        bool found = false;
        for (const std::string& name : copies[session]) {
            Leftover leftover;
            leftover.path = folder_ + "/" + name;
            leftover.session = session;
            struct stat st {};
            if (::lstat(leftover.path.c_str(), &st) != 0) continue;  // taken meanwhile
            found = true;
            if (!distrust.empty()) {
                leftover.problem = distrust;
                damaged.push_back(std::move(leftover));
                continue;
            }
            if (st.st_uid != ::geteuid()) {
                leftover.problem = "not offered: it belongs to another user";
                damaged.push_back(std::move(leftover));
                continue;
            }
            std::vector<uint8_t> bytes;
            const fileio::FileResult read = fileio::ReadWholeFile(leftover.path, bytes, kMaxCopyBytes);
            if (!read.ok) {
                if (::access(leftover.path.c_str(), F_OK) != 0 && errno == ENOENT) continue;  // taken meanwhile
                leftover.problem = read.message;
                damaged.push_back(std::move(leftover));
                continue;
            }
            DecodedCopy decoded = DecodeCopy(bytes);
            if (decoded.ok) {
                leftover.readable = true;
                leftover.copy = std::move(decoded.copy);
                if (!leftover.copy.fileName.empty() && !IsLevelFileName(leftover.copy.fileName)) {
                    // Saving would write a level over whatever the name is: the level is
                    // kept, the name is not.
                    leftover.note = "its file name " + leftover.copy.fileName +
                                    " is not a level file's name, so it opens as a level never saved";
                    leftover.copy.fileName.clear();
                    leftover.copy.fileStamp = fileio::FileStamp{};
                }
                readable.push_back(std::move(leftover));
            } else {
                leftover.problem = decoded.message;
                damaged.push_back(std::move(leftover));
            }
        }
        if (found) pending_.insert(session);
    }
    ReleaseFolderIfDone();
    std::stable_sort(readable.begin(), readable.end(),
                     [](const Leftover& a, const Leftover& b) { return a.copy.writtenAt > b.copy.writtenAt; });
    readable.insert(readable.end(), std::make_move_iterator(damaged.begin()), std::make_move_iterator(damaged.end()));
    return readable;
}

void Store::Discard(const Leftover& leftover) {
    ::unlink(leftover.path.c_str());
    if (pending_.count(leftover.session) && !SessionHasCopies(leftover.session)) Finished(leftover.session);
}

fileio::FileResult Store::SetAside(const Leftover& leftover, std::string& asidePath) {
    fileio::FileResult r;
    asidePath = leftover.path + ".damaged";
    if (::rename(leftover.path.c_str(), asidePath.c_str()) != 0) {
        r.message = "cannot rename it: " + std::string(std::strerror(errno));
        return r;
    }
    if (pending_.count(leftover.session) && !SessionHasCopies(leftover.session)) Finished(leftover.session);
    r.ok = true;
    return r;
}

void Store::Finished(const std::string& session) {
    pending_.erase(session);
    // The lock file goes while it is held again, so that no other start takes it up meanwhile.
    const int fd = ClaimLock(LockPath(session));
    if (fd >= 0) {
        if (!SessionHasCopies(session)) ::unlink(LockPath(session).c_str());
        ::close(fd);
    }
    ReleaseFolderIfDone();
}

void Store::ReleaseFolderIfDone() {
    if (!pending_.empty() || folderFd_ < 0) return;
    ::close(folderFd_);
    folderFd_ = -1;
}

void Store::ReleaseLeftovers() {
    pending_.clear();
    ReleaseFolderIfDone();
}

}  // namespace recovery
