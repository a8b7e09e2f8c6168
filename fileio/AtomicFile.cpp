#include "AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {
namespace {

std::string SystemReason(int err) { return std::strerror(err); }

bool WriteAll(int fd, const uint8_t* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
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

}  // namespace

FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    FileResult r;
    if (path.empty()) {
        r.message = "no file name given";
        return r;
    }
    // Replace what a symbolic link points at, not the link itself.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    bool exists = false;
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            r.message = "cannot write: " + SystemReason(EISDIR);
            return r;
        }
        exists = true;
        mode = st.st_mode & 07777;
    }

    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    std::string temp = target + ".tmpXXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        r.message = "cannot create a temporary file in " + folder + ": " + SystemReason(errno);
        return r;
    }
    auto fail = [&](const char* what) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        r.message = std::string(what) + ": " + SystemReason(err);
        return r;
    };
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("cannot write");
    // Permissions of the file being replaced, or those a new file would get; best effort,
    // since a file owned by someone else cannot take them.
    if (::fchmod(fd, mode) != 0 && !exists) return fail("cannot set permissions");
    if (::fsync(fd) != 0) return fail("cannot write to disk");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        r.message = "cannot write: " + SystemReason(err);
        return r;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        r.message = "cannot replace the file: " + SystemReason(err);
        return r;
    }
    // Make the rename itself durable; the data is already safe, so a failure here is ignored.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    r.ok = true;
    return r;
}

}  // namespace fileio
