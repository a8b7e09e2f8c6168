#include "RecoveryCopy.h"

#include <array>
#include <cstring>

namespace recovery {
namespace {

constexpr char kMarker[8] = {'K', 'E', 'E', 'N', 'R', 'E', 'C', 'V'};
constexpr uint16_t kVersion = 1;
constexpr std::size_t kStampAt = 24;
// The stamp starts at 24 and takes 40 bytes, then come 4 for the name's length: 24 + 40 + 4 = 68.
// The decoder therefore finds that length at kFixedBytes - 4 = 64.
constexpr std::size_t kFixedBytes = 68;  // up to the name
constexpr uint16_t kStampKnown = 1;
constexpr std::size_t kTailBytes = 4;    // the checksum

// Low byte first whatever the machine's own order: 0x1234 with count 2 gives 34 12. A count above
// 8 would shift past the width of value.
void PutBytes(std::vector<uint8_t>& out, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetBytes(const uint8_t* p, int count) {
    uint64_t value = 0;
    // Each byte is widened before the shift; as a plain int it could not be moved up by 32 bits or
    // more.
    for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(p[i]) << (8 * i);
    return value;
}

// The CRC tables, made by the compiler. Table 0 is the usual byte-at-a-time table: the CRC
// of one byte b (with no pre- or post-inversion) is table[0][b]. Table k takes a byte
// through k more zero bytes, so that sixteen bytes can be folded in at once, each looked
// up in its own table, instead of one after another.
constexpr int kSlices = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (int k = 1; k < kSlices; ++k)
        for (uint32_t n = 0; n < 256; ++n) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    return t;
}

constexpr CrcTables kCrcTables = MakeCrcTables();
static_assert(kCrcTables[0][1] == 0x77073096u && kCrcTables[0][255] == 0x2D02EF8Du);

DecodedCopy Refused(std::string why) {
    DecodedCopy d;
    d.message = std::move(why);
    return d;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    const CrcTables& t = kCrcTables;
    uint32_t c = 0xFFFFFFFFu;
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    // Sixteen bytes a step: the CRC so far is folded into the first four, and each byte
    // goes through the table of how many bytes follow it in the step.
    for (; left >= kSlices; p += kSlices, left -= kSlices) {
        const uint32_t a = c ^ static_cast<uint32_t>(GetBytes(p, 4));
        const auto b = static_cast<uint32_t>(GetBytes(p + 4, 4)), d = static_cast<uint32_t>(GetBytes(p + 8, 4)),
                   e = static_cast<uint32_t>(GetBytes(p + 12, 4));
        c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
            t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
            t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
            t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
    }
    for (; left > 0; ++p, --left) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// All refusals come before the first byte is written, so bytes is empty whenever ok is false. A
// name of 11 bytes and a level of 100 give 68 + 11 + 4 + 100 + 4 = 187 bytes.
EncodedCopy EncodeCopy(const RecoveryCopy& copy) {
    EncodedCopy result;
    if (copy.episode < 1 || copy.episode > 3) {
        result.message = "episode " + std::to_string(copy.episode) + " is not 1, 2 or 3";
        return result;
    }
    if (copy.fileName.size() > kMaxNameBytes) {
        result.message = "the file name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
        return result;
    }
    if (copy.fileName.find('\0') != std::string::npos) {
        result.message = "the file name holds a zero byte";
        return result;
    }
    const levelfile::EncodeResult level = levelfile::Encode(copy.image, levelfile::PlaneCoding::RunLength);
    if (!level.ok) {
        result.message = level.message;
        return result;
    }
    std::vector<uint8_t>& out = result.bytes;
    out.reserve(kFixedBytes + copy.fileName.size() + 4 + level.bytes.size() + kTailBytes);
    out.insert(out.end(), std::begin(kMarker), std::end(kMarker));
    PutBytes(out, kVersion, 2);
    PutBytes(out, static_cast<uint16_t>(copy.episode), 2);
    // A negative number survives the trip: -1 is stored as FF FF, and the decoder's cast to
    // int16_t makes it -1 again.
    PutBytes(out, static_cast<uint16_t>(copy.number), 2);
    const fileio::FileStamp& stamp = copy.fileStamp;
    PutBytes(out, stamp.exists ? kStampKnown : 0, 2);
    PutBytes(out, static_cast<uint64_t>(copy.writtenAt), 8);
    // An unknown stamp is written as zeros even if its fields hold something, because DecodeCopy
    // refuses a copy whose flag and stamp disagree.
    for (const uint64_t field : {stamp.device, stamp.inode, stamp.size, static_cast<uint64_t>(stamp.modifiedSeconds),
                                 static_cast<uint64_t>(stamp.modifiedNanoseconds)})
        PutBytes(out, stamp.exists ? field : 0, 8);
    PutBytes(out, copy.fileName.size(), 4);
    out.insert(out.end(), copy.fileName.begin(), copy.fileName.end());
    PutBytes(out, level.bytes.size(), 4);
    out.insert(out.end(), level.bytes.begin(), level.bytes.end());
    // The checksum is worked out as an argument, before PutBytes appends anything, so it covers
    // exactly the bytes that precede it.
    PutBytes(out, Crc32(out), 4);
    result.ok = true;
    return result;
}

DecodedCopy DecodeCopy(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxCopyBytes) return Refused("too large for a recovery copy");
    // The least a copy can be is 68 + 4 + 4 = 76 bytes, with no name and an empty level. Past this
    // check the fixed fields can be read without looking at the size again.
    if (bytes.size() < kFixedBytes + 4 + kTailBytes) return Refused("too short for a recovery copy");
    const uint8_t* p = bytes.data();
    if (std::memcmp(p, kMarker, sizeof kMarker) != 0) return Refused("not a recovery copy");
    const std::size_t body = bytes.size() - kTailBytes;
    if (static_cast<uint32_t>(GetBytes(p + body, 4)) != Crc32(bytes.first(body)))
        return Refused("damaged (its checksum does not match)");
    // With a good checksum what follows was written this way; it is checked all the same,
    // since a copy written by a later version could differ.
    if (GetBytes(p + 8, 2) != kVersion) return Refused("written in a format this version does not read");
    const auto episode = static_cast<int16_t>(GetBytes(p + 10, 2));
    if (episode < 1 || episode > 3) return Refused("names episode " + std::to_string(episode));
    // Any flag bit but the lowest refuses the copy: 3 leaves 2 after the mask. A new flag
    // therefore needs a reader that knows it.
    const uint64_t flags = GetBytes(p + 14, 2);
    if ((flags & ~uint64_t{kStampKnown}) != 0) return Refused("written in a format this version does not read");
    const uint64_t nameBytes = GetBytes(p + kFixedBytes - 4, 4);
    // The name's length is bounded before it is used as an offset, and the 4 bytes of the level's
    // length must still lie ahead of the checksum. In the 187-byte case body is 183, and 68 + 11 +
    // 4 = 83 fits.
    if (nameBytes > kMaxNameBytes || kFixedBytes + nameBytes + 4 > body) return Refused("its file name is cut off");
    const std::size_t levelAt = kFixedBytes + nameBytes + 4;
    const uint64_t levelBytes = GetBytes(p + kFixedBytes + nameBytes, 4);
    // Equality, not just a limit, is what rules out stray bytes between the level and the
    // checksum: 83 + 100 must be 183. The sum is 64 bits wide, so a stored length near 4 GB cannot
    // wrap round to a match.
    if (levelAt + levelBytes != body) return Refused("its level is cut off or followed by other bytes");

    DecodedCopy d;
    // Assigned by length rather than as a C string, so a zero byte inside the name is kept and the
    // next check can find it.
    d.copy.fileName.assign(reinterpret_cast<const char*>(p + kFixedBytes), nameBytes);
    if (d.copy.fileName.find('\0') != std::string::npos) return Refused("its file name holds a zero byte");
    d.copy.episode = episode;
    d.copy.number = static_cast<int16_t>(GetBytes(p + 12, 2));
    d.copy.writtenAt = static_cast<int64_t>(GetBytes(p + 16, 8));
    fileio::FileStamp& stamp = d.copy.fileStamp;
    stamp.exists = (flags & kStampKnown) != 0;
    stamp.device = GetBytes(p + kStampAt, 8);
    stamp.inode = GetBytes(p + kStampAt + 8, 8);
    stamp.size = GetBytes(p + kStampAt + 16, 8);
    stamp.modifiedSeconds = static_cast<int64_t>(GetBytes(p + kStampAt + 24, 8));
    stamp.modifiedNanoseconds = static_cast<int64_t>(GetBytes(p + kStampAt + 32, 8));
    if (!stamp.exists && !(stamp == fileio::FileStamp{})) return Refused("holds the stamp of a file it says is unknown");
    levelfile::DecodeResult level = levelfile::Decode(bytes.subspan(levelAt, levelBytes));
    if (!level.ok) return Refused("its level cannot be read: " + level.message);
    // A copy never holds less than the whole level: a short one is not loaded half.
    if (!level.complete) return Refused("its level ends before its last cell");
    d.copy.image = std::move(level.image);
    d.ok = true;
    return d;
}

}  // namespace recovery
