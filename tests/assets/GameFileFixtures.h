// Game graphics files made by hand for the reader's tests: LZW code streams packed code
// by code at the widths the test gives, and a small episode (EGAHEAD, EGALATCH,
// EGASPRIT) whose header fields and plane bytes are set one by one.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// Codes packed most significant bit first after the six-byte head (length, width 12).
class CodeStream {
public:
    CodeStream& Put(uint32_t code, int width) {
        for (int bit = width - 1; bit >= 0; --bit) bits_.push_back((code >> bit) & 1);
        return *this;
    }
    std::vector<uint8_t> File(uint32_t length) const {
        std::vector<uint8_t> out = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                                    uint8_t(length >> 24), 12, 0};
        for (std::size_t i = 0; i < bits_.size(); i += 8) {
            uint8_t byte = 0;
            for (std::size_t b = 0; b < 8; ++b) byte = uint8_t(byte << 1 | (i + b < bits_.size() ? bits_[i + b] : 0));
            out.push_back(byte);
        }
        return out;
    }

private:
    std::vector<int> bits_;
};

// The width of the n-th code of a stream (counted from 1) while the table grows: 9 bits
// for codes 1-254, 10 for 255-766, 11 for 767-1790, 12 from 1791 on.
inline int CodeWidth(std::size_t n) { return n <= 254 ? 9 : n <= 766 ? 10 : n <= 1790 ? 11 : 12; }

// Data coded as one literal code per byte, then the end code.
inline std::vector<uint8_t> LiteralCoded(const std::vector<uint8_t>& data) {
    CodeStream s;
    for (std::size_t i = 0; i < data.size(); ++i) s.Put(data[i], CodeWidth(i + 1));
    // The reader stores a string for the last code too, so the end code is as wide as a
    // code after it would be.
    s.Put(257, CodeWidth(data.size() + 1));
    return s.File(uint32_t(data.size()));
}

inline void PutU16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}

// A small episode: 14 tiles (so that tile 13 starts the second row), no font, no bitmaps;
// three sprites, the second and third starting inside a paragraph. The plane bytes are
// set by the tests.
struct TinyEpisode {
    static constexpr uint32_t kLatchPlane = 14 * 32;  // 448
    static constexpr uint32_t kSpritePlane = 48;
    std::vector<uint8_t> head = std::vector<uint8_t>(48 + 3 * 128, 0);
    std::vector<uint8_t> latch = std::vector<uint8_t>(4 * kLatchPlane, 0);
    std::vector<uint8_t> sprites = std::vector<uint8_t>(5 * kSpritePlane, 0);

    TinyEpisode() {
        PutU32(head, 0, kLatchPlane);
        PutU32(head, 4, kSpritePlane);
        PutU32(head, 8, 48);   // bitmap table (empty)
        PutU32(head, 12, 48);  // sprite table
        PutU16(head, 28, 14);  // tiles, from 0 in each plane
        PutU16(head, 40, 3);   // sprites, from 0 in each plane
        // sprite 0: 16 x 3 pixels at 0; sprite 1: 8 x 2 at 6; sprite 2: 8 x 3 at 22.
        Sprite(0, 2, 3, 0);
        Sprite(1, 1, 2, 6);
        Sprite(2, 1, 3, 22);
    }
    void Sprite(int n, uint16_t widthBytes, uint16_t height, uint32_t start) {
        const std::size_t at = 48 + 128 * std::size_t(n);
        PutU16(head, at, widthBytes);
        PutU16(head, at + 2, height);
        PutU16(head, at + 4, start % 16);
        PutU16(head, at + 6, start / 16);
    }
    uint8_t& Latch(int plane, std::size_t at) { return latch[plane * kLatchPlane + at]; }
    uint8_t& Sprites(int plane, std::size_t at) { return sprites[plane * kSpritePlane + at]; }
};

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace fixtures
