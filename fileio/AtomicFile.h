// Replacing a file in one step: the new bytes go to a temporary file beside it, are
// flushed to disk and only then renamed over the old file, so that a crash or a full disk
// leaves either the old file or the new one, never a half-written mix.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fileio {

struct FileResult {
    bool ok = false;
    std::string message;  // the system's reason on failure, one line, without the path
};

// Writes bytes to path atomically. An existing file keeps its permissions (a symbolic
// link keeps pointing at it and its target is replaced); a new one gets 0666 less the
// umask. On any failure the temporary file is removed and path is left as it was.
FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace fileio
