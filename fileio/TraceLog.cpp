/*
 * Appends lines to the file named by an environment variable, which Write looks up on each call.
 * The descriptor stays open between calls, with path_ telling which name it belongs to; a
 * different name closes it and opens the new file. Failures end in Warn, which prints once per
 * object, and the program carries on.
 */
#include "TraceLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace fileio {

TraceLog::TraceLog(std::string variable, std::string program)
    : variable_(std::move(variable)), program_(std::move(program)) {}

TraceLog::~TraceLog() { Close(); }

void TraceLog::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void TraceLog::Warn(const std::string& path, int error) {
    if (warned_) return;
    warned_ = true;
    std::cerr << program_ << ": cannot write the trace to " << path << ": " << std::strerror(error) << '\n';
}

void TraceLog::Write(std::initializer_list<std::string_view> fields) {
    const char* path = std::getenv(variable_.c_str());
    if (!path || !*path) {
        Close();
        return;
    }
    if (fd_ < 0 || path_ != path) {
        Close();
        // A FIFO without a reader is refused at once instead of holding the program up.
        fd_ = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd_ < 0) {
            // fd_ is still negative here, so the next Write tries to open the file again.
            Warn(path, errno);
            return;
        }
        path_ = path;
    }
    std::string line;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) line += '\t';
        first = false;
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would turn into question marks.
        for (const char c : field) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    line += '\n';
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Warn(path_, n < 0 ? errno : ENOSPC);
            return;
        }
        data += n;
        left -= std::size_t(n);
    }
}

} // namespace fileio
