// A recovery copy: what an editor keeps of a level with unsaved changes, so that a crash
// costs at most the last few seconds. It holds the level exactly as a level file would
// (the game's format), and beside it the file name the level belongs to, its episode, its
// level number, when the copy was written, and the stamp of the file as the editor last
// read or wrote it (so that a recovered level saved over a file that someone changed
// meanwhile is noticed, as it would have been before the crash).
//
// Layout, little-endian:
//   0   8  "KEENRECV"
//   8   2  format version, 1
//   10  2  episode, 1..3
//   12  2  level number (signed)
//   14  2  flags: 1 when the file's stamp is known; no other bit is used
//   16  8  time written, seconds since 1970 (signed)
//   24  40 the file's stamp: device, inode, size, modification time in seconds and its
//          nanoseconds, 8 bytes each (all zero when it is not known)
//   64  4  length N of the file name
//   68  N  the file name's bytes, as the system gave them (not always UTF-8); none for a
//          level never saved
//   .   4  length L of the level
//   .   L  the level file
//   .   4  CRC-32 of every byte before it
// Nothing follows. A reader takes a copy whole or not at all.
#pragma once

#include "FileStamp.h"
#include "LevelFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace recovery {

struct RecoveryCopy {
    std::string fileName;  // bytes; empty for a level never saved
    int16_t episode = 1;
    int16_t number = 0;
    int64_t writtenAt = 0;  // seconds since 1970, UTC
    fileio::FileStamp fileStamp;  // of the named file when last read or written; !exists: unknown
    levelfile::LevelImage image;
};

// Longest file name a copy holds; a longer one is refused rather than cut.
inline constexpr std::size_t kMaxNameBytes = 4096;
// Largest copy a reader looks at: a level of the most cells, every one a run token, and
// the longest name fit well within it.
inline constexpr std::size_t kMaxCopyBytes = std::size_t{1} << 20;

struct EncodedCopy {
    bool ok = false;
    std::string message;  // why the copy cannot be made
    std::vector<uint8_t> bytes;
};
EncodedCopy EncodeCopy(const RecoveryCopy& copy);

struct DecodedCopy {
    bool ok = false;
    std::string message;  // what is wrong with it, one line
    RecoveryCopy copy;    // valid when ok
};
// Checks everything: size, marker, version, lengths, checksum, episode, and that the level
// decodes to its last cell. Anything amiss refuses the whole copy.
DecodedCopy DecodeCopy(std::span<const uint8_t> bytes);

// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320).
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace recovery
