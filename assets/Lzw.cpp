#include "Lzw.h"

#include <array>
#include <memory>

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

// Every string is a shorter one plus a byte; single bytes are their own codes.
struct Table {
    std::array<uint16_t, kTableSize> prefix{};
    std::array<uint8_t, kTableSize> last{};
    std::array<uint8_t, kTableSize> first{};
    std::array<uint32_t, kTableSize> length{};

    Table() {
        for (uint32_t c = 0; c < 256; ++c) {
            last[c] = first[c] = static_cast<uint8_t>(c);
            length[c] = 1;
        }
    }
    // Writes the string of code c at out[at ..], back to front along its prefixes.
    void Put(uint32_t c, uint8_t* at) const {
        uint8_t* p = at + length[c] - 1;
        while (c >= 256) {
            *p-- = last[c];
            c = prefix[c];
        }
        *p = static_cast<uint8_t>(c);
    }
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
    const auto table = std::make_unique<Table>();
    BitReader bits(file, kHeaderBytes);
    int width = kFirstWidth;
    uint32_t nextFree = kFirstStringCode;
    std::size_t written = 0;
    uint32_t previous = 0;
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
        if (growing && code == nextFree) {
            // The string this very code defines: the previous one and its own first byte.
            table->prefix[nextFree] = static_cast<uint16_t>(previous);
            table->last[nextFree] = table->first[previous];
            table->first[nextFree] = table->first[previous];
            table->length[nextFree] = table->length[previous] + 1;
        }
        const uint32_t size = table->length[code];
        if (size > length - written) {
            why = "decodes to more than the " + std::to_string(length) + " bytes its length field gives";
            return false;
        }
        table->Put(code, out.data() + written);
        written += size;
        if (growing) {
            if (code != nextFree) {
                table->prefix[nextFree] = static_cast<uint16_t>(previous);
                table->last[nextFree] = table->first[code];
                table->first[nextFree] = table->first[previous];
                table->length[nextFree] = table->length[previous] + 1;
            }
            ++nextFree;
            if (nextFree == (1u << width) - 1 && width < kMaxWidth) ++width;
        }
        previous = code;
        first = false;
    }
    if (written != length) {
        why = std::string(ended ? "reaches its end code" : "ends") + " after " + std::to_string(written) + " of the " +
              std::to_string(length) + " bytes its length field gives";
        return false;
    }
    return true;
}

}  // namespace lzw
