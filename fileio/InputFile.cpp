/*
 * Reads regular files through a descriptor that InputFile owns and closes. Open must succeed
 * before ReadAt has a descriptor to read from; it also fixes the size that ReadWholeFile checks
 * against its limit before allocating. Failures come back as a FileResult or through errno.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileResult InputFile::Open(const std::string& path) {
    FileResult r;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.message = "cannot open: " + std::string(std::strerror(errno));
        return r;
    }
    // Asking the descriptor rather than the path checks the very file that was opened, even if the
    // name has since been given to another.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The reason is taken before close, which may change errno.
        r.message = "cannot open: " + std::string(std::strerror(errno));
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.message = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
        ::close(fd);
        return r;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    r.ok = true;
    return r;
}

bool InputFile::ReadAt(uint64_t offset, void* into, std::size_t n, std::size_t& got) const {
    got = 0;
    auto* p = static_cast<uint8_t*>(into);
    while (got < n) {
        // pread takes its own offset and leaves the file position alone, so calls do not depend on
        // each other's order.
        const ssize_t k = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + got));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return false;
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
    }
    return true;
}

FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    InputFile in;
    FileResult r = in.Open(path);
    if (!r) return r;
    // Open has set ok, which must not survive a failure further down.
    r.ok = false;
    if (in.Size() > maxBytes) {
        r.message = "too large (" + std::to_string(in.Size()) + " bytes, at most " + std::to_string(maxBytes) + ")";
        return r;
    }
    // Bytes added to the file after Open are not read.
    out.resize(static_cast<std::size_t>(in.Size()));
    std::size_t got = 0;
    if (!in.ReadAt(0, out.data(), out.size(), got)) {
        r.message = "cannot read: " + std::string(std::strerror(errno));
        out.clear();
        return r;
    }
    out.resize(got);  // a file that shrank while being read
    r.ok = true;
    return r;
}

}  // namespace fileio
