#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {
namespace {

std::string SystemReason(int err) { return std::strerror(err); }

int MakeTemp(char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); }

int SyncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int r = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    errno = err;
    return r;
}

constexpr WriterCalls kSystemCalls{&MakeTemp, &::write, &::fsync, &::close, &::rename, &SyncFolder, &::fchown};

WriterCalls& Calls() {
    static WriterCalls calls = kSystemCalls;
    return calls;
}

bool WriteAll(int fd, const uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = Calls().write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

mode_t CurrentUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The path that writing to path would write: symbolic links are followed as far as they
// go, also to a target that does not exist yet. Fails on a loop of links.
bool FollowLinks(const std::string& path, std::string& target, std::string& why) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == 40) {
            why = "cannot write: " + SystemReason(ELOOP);
            return false;
        }
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) {
            why = "cannot follow the symbolic link: " + SystemReason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string link(buf.data(), static_cast<std::size_t>(n));
        if (link.empty() || link.front() != '/') {
            const auto slash = target.rfind('/');
            if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
        }
        target = link;
    }
}

// False, with the reason, when an existing file must not be replaced: the user may not
// write it, or it has no write bit for anyone. The superuser passes the system's check
// for every file, so the bits are looked at as well.
bool MayReplace(const std::string& target, const struct stat& st, std::string& why) {
    const bool anyWriteBit = (st.st_mode & 0222) != 0;
    if (anyWriteBit && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return true;
    const int err = anyWriteBit ? errno : EACCES;
    if (err == EROFS) {
        why = "on a read-only file system, left as it was";
        return false;
    }
    if (err != EACCES && err != EPERM) return true;  // not a refusal: the writer meets it and tells
    why = "read-only file, left as it was";
    return false;
}

// The temporary files of name are name + kTempTag + six letters or digits (mkostemp's X's).
constexpr char kTempTag[] = ".tmp";
constexpr std::size_t kTempTagSize = sizeof kTempTag - 1, kTempRandomSize = 6;

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + kTempTagSize + kTempRandomSize || entry.compare(0, name.size(), name) != 0 ||
        entry.compare(name.size(), kTempTagSize, kTempTag) != 0)
        return false;
    for (std::size_t i = name.size() + kTempTagSize; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Removes from folder the temporaries of name that writers killed midway left behind: only
// regular files of the user's own that no running writer holds the lock of.
void RemoveLeftoverTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Checked again under the lock: a writer that finished meanwhile has renamed it away.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

const WriterCalls& SystemWriterCalls() { return kSystemCalls; }

void SetWriterCalls(const WriterCalls& calls) { Calls() = calls; }

FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, Links links) {
    FileResult r;
    if (path.empty()) {
        r.message = "no file name given";
        return r;
    }
    std::string target = path;
    if (links == Links::Follow && !FollowLinks(path, target, r.message)) return r;

    bool exists = false;
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    // A link left where Links::Replace writes is taken for no file: the rename replaces it.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        // Renaming over a device, a FIFO or a socket would put a plain file in its place.
        if (S_ISDIR(st.st_mode)) {
            r.message = "is a directory";
            return r;
        }
        if (!S_ISREG(st.st_mode)) {
            r.message = "not a regular file";
            return r;
        }
        if (!MayReplace(target, st, r.message)) {
            r.readOnly = true;
            return r;
        }
        exists = true;
        mode = st.st_mode & 07777;
    }

    const std::string folder = FolderOf(target);
    // The temporary name adds 10 bytes; a name that could not take them uses a short one.
    const std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    const bool nameTooLong = name.size() + kTempTagSize + kTempRandomSize > NAME_MAX;
    std::string temp = (nameTooLong ? folder + "/" : target) + kTempTag + std::string(kTempRandomSize, 'X');
    if (!nameTooLong) RemoveLeftoverTemporaries(folder, name);
    const int fd = Calls().makeTemp(temp.data());
    if (fd < 0) {
        r.message = "cannot create a temporary file in " + folder + ": " + SystemReason(errno);
        return r;
    }
    // The lock tells a writer cleaning up after a killed one that this temporary is in use.
    // It is held through a second descriptor until the rename, since fd is closed before.
    const int holder = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    auto release = [&] {
        if (holder >= 0) ::close(holder);
    };
    auto fail = [&](const std::string& what, int err, bool open) {
        if (open) Calls().close(fd);
        ::unlink(temp.c_str());
        release();
        r.message = what + ": " + SystemReason(err);
        return r;
    };
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("cannot write", errno, true);
    // The owner and group of the file being replaced, before its permissions (a change of
    // owner clears the set-id bits). Only the superuser may give a file away; anyone may
    // give it a group they belong to. What the system refuses stays the writer's own.
    if (exists && Calls().fchown(fd, st.st_uid, st.st_gid) != 0) Calls().fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    // Permissions of the file being replaced, or those a new file would get; best effort,
    // since a file owned by someone else cannot take them.
    if (::fchmod(fd, mode) != 0 && !exists) return fail("cannot set permissions", errno, true);
    if (Calls().fsync(fd) != 0) return fail("cannot write to disk", errno, true);
    if (Calls().close(fd) != 0) return fail("cannot write", errno, false);
    if (Calls().rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace the file", errno, false);
    release();
    // Without this the rename itself may be lost in a crash.
    r.ok = true;
    if (Calls().syncFolder(folder.c_str()) != 0)
        r.warning = "saved, but its folder could not be flushed to disk (" + SystemReason(errno) +
                    "); a system crash soon may undo the save";
    return r;
}

}  // namespace fileio
