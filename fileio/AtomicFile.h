// Replacing a file in one step: the new bytes go to a temporary file beside it, are
// flushed to disk and only then renamed over the old file, so that a crash or a full disk
// leaves either the old file or the new one, never a half-written mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <sys/types.h>

namespace fileio {

struct FileResult {
    FileResult() = default;
    FileResult(bool ok_, std::string message_) : ok(ok_), message(std::move(message_)) {}

    bool ok = false;
    std::string message;    // the reason on failure, one line, without the path
    bool readOnly = false;  // refused because the file may not be written; it was not touched
    std::string warning;    // on success: what went wrong once the new file was in place
    explicit operator bool() const { return ok; }
};

// What the writer does with a symbolic link at the path it is given.
enum class Links {
    Follow,   // a file the user names: what the link points at is written (see below)
    Replace,  // a file in a program's own folder: the link itself is replaced by the new
              // file and what it points at is never opened or touched
};

// Writes bytes to path atomically.
//
// - An existing regular file that the user may not write (the system's own check, as for
//   an ordinary open), or that has no write bit at all (which binds the superuser too),
//   is refused with readOnly set and left as it was: the rename would otherwise replace
//   a file its owner protected.
// - An existing regular file keeps its permissions, and its owner and group as far as the
//   system lets the writer give them; a new one gets 0666 less the umask.
// - With Links::Follow a symbolic link stays a link: what it points at is written, also
//   when that does not exist yet (as an ordinary open for writing would create it).
// - An existing path that is neither a regular file nor a link to one (a directory, a
//   FIFO, a device, a socket) is refused and left alone.
// - On any failure before the rename the temporary file is removed and path is left as it
//   was. When only the final flush of the folder fails, the new file is already whole and
//   in place (it only may not survive a crash of the system): that is a success with a
//   warning, since reporting it as a failure would make callers keep the data unsaved.
// - The temporary file is "<name>.tmpXXXXXX" beside the file (".tmpXXXXXX" when the name is
//   too long to take that), and the writer holds a lock on it while it exists. One of the
//   file's temporaries that a writer killed midway left behind (a regular file of that
//   pattern, owned by the user, that no writer holds) is removed at the next write.
FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, Links links = Links::Follow);

// The system calls the writer makes, so that tests can make each step fail in turn.
struct WriterCalls {
    int (*makeTemp)(char* pattern);  // creates and opens the temporary file (mkostemp)
    ssize_t (*write)(int fd, const void* data, std::size_t n);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*syncFolder)(const char* folder);  // flushes a folder's entries to disk
    int (*fchown)(int fd, uid_t owner, gid_t group);
};
const WriterCalls& SystemWriterCalls();
// Every later WriteFileAtomic goes through calls; SystemWriterCalls() restores the real ones.
void SetWriterCalls(const WriterCalls& calls);

}  // namespace fileio
