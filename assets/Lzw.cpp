#include "Lzw.h"

#include <cstring>

namespace lzw {

namespace {

// Codes packed most significant bit first, read from a byte position on.
class BitReader {
public:
    BitReader(std::span<const uint8_t> bytes, std::size_t start) : bytes_(bytes), next_(start) {}

    // False at the end of the bytes (a code cut by the end counts as none).
    bool Read(int width, uint32_t& code) {
        while (held_ < width) {
            if (next_ >= bytes_.size()) return false;
            bits_ = (bits_ << 8) | bytes_[next_++];
            held_ += 8;
        }
        held_ -= width;
        code = (bits_ >> held_) & ((1u << width) - 1);
        bits_ &= (1u << held_) - 1;
        return true;
    }
    // Byte of the file in which the code last read began.
    std::size_t CodeStart(int width) const {
        return (next_ * 8 - static_cast<std::size_t>(held_) - static_cast<std::size_t>(width)) / 8;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t next_;
    uint32_t bits_ = 0;
    int held_ = 0;
};

// Codes packed most significant bit first; the last byte is filled up with 0 bits.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t code, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            byte_ = static_cast<uint8_t>(byte_ << 1 | ((code >> bit) & 1));
            if (++used_ == 8) Flush();
        }
    }
    void Finish() {
        if (used_ == 0) return;
        byte_ = static_cast<uint8_t>(byte_ << (8 - used_));
        Flush();
    }

private:
    void Flush() {
        out_.push_back(byte_);
        byte_ = 0;
        used_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

std::string At(std::size_t byte) { return " at byte " + std::to_string(byte); }

}  // namespace

bool CodedLength(std::span<const uint8_t> file, uint32_t& length) {
    if (file.size() < kHeaderBytes) return false;
    length = uint32_t{file[0]} | uint32_t{file[1]} << 8 | uint32_t{file[2]} << 16 | uint32_t{file[3]} << 24;
    return true;
}

bool Decode(std::span<const uint8_t> file, uint32_t length, std::vector<uint8_t>& out, std::string& why) {
    out.clear();
    if (file.size() < kHeaderBytes) {
        why = "too short for the six bytes before its LZW codes";
        return false;
    }
    out.resize(length);
    // Every string of the table already stands in the output, where the code that made
    // it was read: a string is kept as the place and length of that copy, and reading its
    // code copies those bytes again.
    std::vector<uint32_t> where(kTableSize), size(kTableSize);
    BitReader bits(file, kHeaderBytes);
    int width = kFirstWidth;
    uint32_t nextFree = kFirstStringCode;
    std::size_t written = 0;
    std::size_t previousAt = 0, previousSize = 0;
    bool first = true;
    bool ended = false;

    uint32_t code = 0;
    while (bits.Read(width, code)) {
        if (code == kEndCode) {
            ended = true;
            break;
        }
        if (code == kReservedCode) {
            why = "holds the reserved LZW code 256" + At(bits.CodeStart(width));
            return false;
        }
        if (first) {
            if (code > 255) {
                why = "starts with the LZW code " + std::to_string(code) + ", which is not a byte";
                return false;
            }
        } else if (code > nextFree || (code == nextFree && nextFree >= kTableSize)) {
            why = "holds the LZW code " + std::to_string(code) + At(bits.CodeStart(width)) +
                  ", past the table (the next free code is " + std::to_string(nextFree) + ")";
            return false;
        }
        const bool growing = !first && nextFree < kTableSize;
        // The string this very code defines is the previous one and its own first byte.
        const std::size_t codeSize = code < 256 ? 1 : code == nextFree ? previousSize + 1 : size[code];
        if (codeSize > length - written) {
            why = "decodes to more than the " + std::to_string(length) + " bytes its length field gives";
            return false;
        }
        uint8_t* to = out.data() + written;
        if (code < 256) {
            *to = static_cast<uint8_t>(code);
        } else if (code == nextFree) {
            // Overlaps what it writes: forward, byte by byte, its last byte is its first.
            const uint8_t* from = out.data() + previousAt;
            for (std::size_t i = 0; i < codeSize; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, out.data() + where[code], codeSize);
        }
        if (growing) {
            // The previous string and the first byte of this one, which follows it.
            where[nextFree] = static_cast<uint32_t>(previousAt);
            size[nextFree] = static_cast<uint32_t>(previousSize + 1);
            ++nextFree;
            if (nextFree == (1u << width) - 1 && width < kMaxWidth) ++width;
        }
        previousAt = written;
        previousSize = codeSize;
        written += codeSize;
        first = false;
    }
    if (written != length) {
        why = std::string(ended ? "reaches its end code" : "ends") + " after " + std::to_string(written) + " of the " +
              std::to_string(length) + " bytes its length field gives";
        return false;
    }
    return true;
}

std::vector<uint8_t> Encode(std::span<const uint8_t> data, int maxString) {
    const uint32_t size = static_cast<uint32_t>(data.size());
    std::vector<uint8_t> out = {static_cast<uint8_t>(size),       static_cast<uint8_t>(size >> 8),
                                static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24),
                                static_cast<uint8_t>(kMaxWidth),  0};
    BitWriter bits(out);
    if (data.empty()) {
        bits.Put(kEndCode, kFirstWidth);
        bits.Finish();
        return out;
    }
    // child[code * 256 + byte]: the string code followed by byte, 0 when it has no number yet.
    std::vector<uint16_t> child(std::size_t{kTableSize} * 256, 0);
    uint32_t nextFree = kFirstStringCode;
    int width = kFirstWidth;
    uint32_t current = data[0];
    int length = 1;
    bool onlyOne = true;
    for (std::size_t i = 1; i < data.size(); ++i) {
        const uint8_t byte = data[i];
        const uint16_t longer = child[current * 256 + byte];
        if (longer != 0 && length < maxString) {
            current = longer;
            ++length;
            continue;
        }
        bits.Put(current, width);
        onlyOne = false;
        if (nextFree < kTableSize) {
            child[current * 256 + byte] = static_cast<uint16_t>(nextFree++);
            if (nextFree == (1u << width) && width < kMaxWidth) ++width;
        }
        current = byte;
        length = 1;
    }
    bits.Put(current, width);
    // The reader stores one more string on reading that last code (none after the very
    // first), and may widen before the end code because of it.
    if (!onlyOne && nextFree < kTableSize && nextFree + 1 == (1u << width) && width < kMaxWidth) ++width;
    bits.Put(kEndCode, width);
    bits.Finish();
    return out;
}

}  // namespace lzw
