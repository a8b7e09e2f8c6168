// What a file on disk was at one moment: which file it is (device and inode), its size
// and its modification time. A program keeps the stamp of a file it has read or written
// and compares it with a fresh one before it writes again, to notice that some other
// program has changed or replaced the file in between.
#pragma once

#include <cstdint>
#include <string>

namespace fileio {

struct FileStamp {
    bool exists = false;  // false: nothing (or nothing readable) at the path
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what path names now, symbolic links followed.
FileStamp StampOf(const std::string& path);

}  // namespace fileio
