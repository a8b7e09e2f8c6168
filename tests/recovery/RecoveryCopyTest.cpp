// The recovery copy's format: what goes in comes out, and a copy with anything amiss is
// refused whole.
#include "RecoveryCopy.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace recovery {
namespace {

// Checks the encoder, the decoder and their checksum against one another and against results
// worked out apart from them. Sample copies go through EncodeCopy and back through DecodeCopy, and
// the fields are compared. For the refusals a good encoding is damaged at a known offset, then
// resealed where the damage has to get past the checksum, and the message is searched for the
// expected reason. Crc32 is also held to a slow loop written out here.
levelfile::LevelImage SmallLevel(int16_t width, int16_t height, uint16_t seed) {
    levelfile::LevelImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        // With seed 143 cell 0 is 0xFEFE, cells 1 to 4 are 143, 5 and 6 are 144, cell 7 is 0xFEFE
        // again and cell 10 is 145, so a plane shifted by one cell does not compare equal.
        image.tiles.push_back(static_cast<uint16_t>(i % 7 == 0 ? 0xFEFE : seed + i / 5));
        image.info.push_back(static_cast<uint16_t>(i % 11 == 0 ? 255 : 0));
    }
    return image;
}

RecoveryCopy SampleCopy() {
    RecoveryCopy copy;
    copy.fileName = "/home/keen/Level03.ck2";
    copy.episode = 2;
    copy.number = 3;
    copy.writtenAt = 1700000000;
    copy.fileStamp = {true, 2049, 1234567, 1658, 1699999000, 123456789};
    copy.image = SmallLevel(5, 4, 143);
    return copy;
}

// Low byte first: 100000 at offset 64 becomes A0 86 01 00. It overwrites in place and checks no
// bounds, so `at + count` must stay within the bytes and `count` within the 4 bytes of `value`.
void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes a new checksum over a changed copy, so that only the change itself is judged.
void Reseal(std::vector<uint8_t>& bytes) {
    const std::size_t body = bytes.size() - 4;
    PutWord(bytes, body, Crc32(std::span(bytes).first(body)), 4);
}

TEST(RecoveryCopy, EveryFieldComesBackAsItWent) {
    const fileio::FileStamp known{true, 0xFFFFFFFFFFFFFFFFull, 42, 1658, -3, 999999999};
    const struct {
        const char* what;
        std::string name;
        int16_t episode, number;
        int64_t time;
        fileio::FileStamp stamp;
        levelfile::LevelImage image;
    } cases[] = {
        {"a level never saved", "", 1, 1, 0, {}, SmallLevel(24, 17, 143)},
        {"a name that is not UTF-8", std::string("/tmp/Lev\xff\xfe") + "l05.ck2", 2, 5, 1731000000, known,
         SmallLevel(3, 2, 9)},
        {"a map level of episode 3", "Level80.ck3", 3, 80, -5, known, SmallLevel(170, 170, 200)},
        {"the most cells a level file holds", "big.ck1", 1, -1, 1, {}, SmallLevel(182, 180, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is that of RecoveryCopy's fields. Episode and number have the same type, so
        // swapping them would compile and only the comparisons below would tell.
        RecoveryCopy copy{c.name, c.episode, c.number, c.time, c.stamp, c.image};
        const EncodedCopy encoded = EncodeCopy(copy);
        ASSERT_TRUE(encoded.ok) << encoded.message;
        const DecodedCopy decoded = DecodeCopy(encoded.bytes);
        ASSERT_TRUE(decoded.ok) << decoded.message;
        EXPECT_EQ(c.name, decoded.copy.fileName);
        EXPECT_EQ(c.episode, decoded.copy.episode);
        EXPECT_EQ(c.number, decoded.copy.number);
        EXPECT_EQ(c.time, decoded.copy.writtenAt);
        EXPECT_EQ(c.stamp, decoded.copy.fileStamp);
        EXPECT_EQ(c.image.width, decoded.copy.image.width);
        EXPECT_EQ(c.image.height, decoded.copy.image.height);
        EXPECT_EQ(c.image.tiles, decoded.copy.image.tiles);
        EXPECT_EQ(c.image.info, decoded.copy.image.info);
    }
}

uint32_t Crc32Of(const std::string& text) {
    return Crc32(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(RecoveryCopy, TheChecksumIsTheZipOne) {
    std::string ramp;  // long enough for many steps of several bytes, and an odd tail
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<char>((i * i + 7 * i) % 256));
    // The empty row gives 0 because the start value of all ones is inverted at the end. Thirty-two
    // zero bytes would leave a register that started at zero unchanged, so that row shows that the
    // start value counts.
    const struct {
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
        {std::string(32, '\xFF'), 0xFF6CAB0Bu},
        {ramp, 0xE7057BDDu},
    };
    for (const auto& c : cases) EXPECT_EQ(c.crc, Crc32Of(c.bytes)) << c.bytes.size() << " bytes";
}

// However the bytes are taken in, several at a time or one by one at the end, the CRC is
// the one a bit at a time gives, for every length and every start in memory.
TEST(RecoveryCopy, TheChecksumOfEveryLengthAndStartIsTheBitwiseOne) {
    std::vector<uint8_t> bytes(200);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    auto bitwise = [](std::span<const uint8_t> part) {
        uint32_t c = 0xFFFFFFFFu;
        for (uint8_t b : part) {
            c ^= b;
            // `0u - (c & 1)` is all ones when the bit about to be shifted out is 1, else zero, so
            // the polynomial goes in only then: c = 2 becomes 1, c = 1 becomes 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        return ~c;
    };
    // Sixteen neighbouring starts meet each alignment up to 16 bytes, whatever address the vector
    // has.
    for (std::size_t start = 0; start < 16; ++start)
        for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
            const auto part = std::span<const uint8_t>(bytes).subspan(start, length);
            ASSERT_EQ(bitwise(part), Crc32(part)) << "start " << start << ", length " << length;
        }
}

TEST(RecoveryCopy, ACopyWithAnythingAmissIsRefusedWhole) {
    const std::vector<uint8_t> good = EncodeCopy(SampleCopy()).bytes;
    // The name begins at 68, right after its 4-byte length at 64. With a name of 22 bytes the
    // level's length stands at 90 and the level itself at 94.
    const std::size_t nameAt = 68, nameBytes = SampleCopy().fileName.size();
    const std::size_t levelAt = nameAt + nameBytes + 4;
    // Rows without Reseal show the order of the checks: a wrong first byte is reported as another
    // file, though the checksum no longer fits either. The resealed rows get past the checksum, so
    // each reaches the later check its message names.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"nothing but the marker", [](auto& b) { b.resize(8); }, "too short"},
        {"its last byte cut off", [](auto& b) { b.pop_back(); }, "checksum"},
        {"a byte added", [](auto& b) { b.push_back(0); }, "checksum"},
        {"one cell changed", [&](auto& b) { b[levelAt + 30] ^= 1; }, "checksum"},
        {"another file", [](auto& b) { b[0] = 'X'; }, "not a recovery copy"},
        {"a later format", [](auto& b) { PutWord(b, 8, 2, 2); Reseal(b); }, "format"},
        {"episode 4", [](auto& b) { PutWord(b, 10, 4, 2); Reseal(b); }, "episode 4"},
        {"episode 0", [](auto& b) { PutWord(b, 10, 0, 2); Reseal(b); }, "episode 0"},
        {"a name longer than the file", [](auto& b) { PutWord(b, 64, 100000, 4); Reseal(b); }, "file name"},
        {"a flag this version does not know", [](auto& b) { PutWord(b, 14, 3, 2); Reseal(b); }, "format"},
        {"a file's stamp said to be unknown", [](auto& b) { PutWord(b, 14, 0, 2); Reseal(b); }, "unknown"},
        {"a level length past the end", [&](auto& b) { PutWord(b, levelAt - 4, 5000, 4); Reseal(b); }, "cut off"},
        {"bytes between its level and its checksum",
         [](auto& b) {
             // The bytes go in before the old checksum, so the last four are still the place
             // Reseal writes to. The level's stored length stays as it was and leaves three bytes
             // over.
             b.insert(b.end() - 4, 3, uint8_t{0});
             Reseal(b);
         },
         "followed by other bytes"},
        {"a zero byte in the name", [&](auto& b) { b[nameAt + 2] = 0; Reseal(b); }, "zero byte"},
        {"a level without a usable size", [&](auto& b) { PutWord(b, levelAt + 4, 0, 2); Reseal(b); }, "cannot be read"},
        {"a level that ends before its last cell",
         [&](auto& b) {
             // The level's stream made shorter by 10 bytes, its lengths and checksum fixed up.
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(b.size() - 4 - 10), b.end() - 4);
             // Left as it was, the length would reach ten bytes too far, and the copy would count
             // as cut off instead of holding a level that ends early.
             PutWord(b, levelAt - 4, static_cast<uint32_t>(b.size() - 4 - levelAt), 4);
             Reseal(b);
         },
         "ends before its last cell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const DecodedCopy decoded = DecodeCopy(bytes);
        EXPECT_FALSE(decoded.ok);
        EXPECT_NE(std::string::npos, decoded.message.find(c.problem)) << decoded.message;
    }
}

// Each row changes one thing in a valid copy: the long name is one byte over kMaxNameBytes, and
// the info plane has 19 entries for 20 cells. The name with a zero byte is built with its length,
// or the string would end at the zero.
TEST(RecoveryCopy, WhatNoCopyCanHoldIsRefusedWhenWriting) {
    const struct {
        const char* what;
        std::function<void(RecoveryCopy&)> change;
    } cases[] = {
        {"episode 0", [](RecoveryCopy& c) { c.episode = 0; }},
        {"a zero byte in the name", [](RecoveryCopy& c) { c.fileName = std::string("a\0b", 3); }},
        {"a name too long", [](RecoveryCopy& c) { c.fileName.assign(kMaxNameBytes + 1, 'a'); }},
        {"planes shorter than the size", [](RecoveryCopy& c) { c.image.info.pop_back(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryCopy copy = SampleCopy();
        c.change(copy);
        const EncodedCopy encoded = EncodeCopy(copy);
        EXPECT_FALSE(encoded.ok);
        EXPECT_FALSE(encoded.message.empty());
    }
}

}  // namespace
}  // namespace recovery
