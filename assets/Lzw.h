// The LZW coding of episode 1's EGALATCH and EGASPRIT files: the decoder the editors
// read them with and the coder that writes them.
//
// A coded file starts with the 32-bit length of the data it holds and a 16-bit maximum
// code width (12); the codes follow from byte 6, packed most significant bit first.
// Codes 0-255 are single bytes, 256 is never written, 257 ends the data and new strings
// are numbered from 258 up to 4095. Codes start 9 bits wide and grow by one bit each
// time the next free number reaches 511, 1023 and 2047 on the reading side; once 4095
// is taken the table stops growing and the codes stay 12 bits wide. There is no reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lzw {

inline constexpr std::size_t kHeaderBytes = 6;
inline constexpr uint32_t kReservedCode = 256;
inline constexpr uint32_t kEndCode = 257;
inline constexpr uint32_t kFirstStringCode = 258;
inline constexpr uint32_t kTableSize = 4096;
inline constexpr int kFirstWidth = 9;
inline constexpr int kMaxWidth = 12;

// The length field of a coded file (its first four bytes); false when the file is
// shorter than the six bytes before the codes.
bool CodedLength(std::span<const uint8_t> file, uint32_t& length);

// Decodes a coded file (its six header bytes, then the codes) into exactly `length`
// bytes; the length field itself is the caller's to compare with what it expects. The output never grows past `length`, so a damaged stream costs no more than
// the header promised. On failure returns false with one line in `why`: a code past the
// table, the reserved code, a first code that is not a byte, data longer than `length`,
// or a stream that ends (at code 257 or at its last byte) before `length` bytes.
bool Decode(std::span<const uint8_t> file, uint32_t length, std::vector<uint8_t>& out, std::string& why);

// The whole coded file of `data`: its length, the maximum code width 12, then the codes
// of a greedy coder (the longest string of the table at each step). No string it sends
// is longer than maxString bytes, so that large blank areas give no strings a cautious
// reader would refuse.
std::vector<uint8_t> Encode(std::span<const uint8_t> data, int maxString = 64);

}  // namespace lzw
