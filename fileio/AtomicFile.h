// Replacing a file in one step: the new bytes go to a temporary file beside it, are
// flushed to disk and only then renamed over the old file, so that a crash or a full disk
// leaves either the old file or the new one, never a half-written mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <sys/types.h>

namespace fileio {

struct FileResult {
    bool ok = false;
    std::string message;  // the reason on failure, one line, without the path
    explicit operator bool() const { return ok; }
};

// Writes bytes to path atomically.
//
// - An existing regular file keeps its permissions; a new one gets 0666 less the umask.
// - A symbolic link stays a link: what it points at is written, also when that does not
//   exist yet (as an ordinary open for writing would create it).
// - An existing path that is neither a regular file nor a link to one (a directory, a
//   FIFO, a device, a socket) is refused and left alone.
// - On any failure before the rename the temporary file is removed and path is left as it
//   was. When only the final flush of the folder fails, the new file is already in place
//   but may not survive a crash; that is reported as a failure too.
FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

// The system calls the writer makes, so that tests can make each step fail in turn.
struct WriterCalls {
    int (*makeTemp)(char* pattern);  // creates and opens the temporary file (mkostemp)
    ssize_t (*write)(int fd, const void* data, std::size_t n);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*syncFolder)(const char* folder);  // flushes a folder's entries to disk
};
const WriterCalls& SystemWriterCalls();
// Every later WriteFileAtomic goes through calls; SystemWriterCalls() restores the real ones.
void SetWriterCalls(const WriterCalls& calls);

}  // namespace fileio
