#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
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
    std::string temp = name.size() + 10 > NAME_MAX ? (folder + "/.tmpXXXXXX") : (target + ".tmpXXXXXX");
    const int fd = Calls().makeTemp(temp.data());
    if (fd < 0) {
        r.message = "cannot create a temporary file in " + folder + ": " + SystemReason(errno);
        return r;
    }
    auto fail = [&](const std::string& what, int err, bool open) {
        if (open) Calls().close(fd);
        ::unlink(temp.c_str());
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
    // Without this the rename itself may be lost in a crash.
    r.ok = true;
    if (Calls().syncFolder(folder.c_str()) != 0)
        r.warning = "saved, but its folder could not be flushed to disk (" + SystemReason(errno) +
                    "); a system crash soon may undo the save";
    return r;
}

}  // namespace fileio
