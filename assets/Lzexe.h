// DOS programs packed with LZEXE 0.91, and plain MZ programs: the reader that gives back
// the program image (the bytes after the MZ header, unrelocated) and its relocations, and
// the packer beside it that writes such a program. The image is what the game's data
// addresses count from. Standard library only.
//
// A packed file holds, after its 32-byte MZ header with "LZ91" at offset 0x1C: the
// compressed stream (C paragraphs, ending where the code segment starts), at CS:0 a
// 14-byte header (the original IP, CS, SP, SS, then C, the extra room X in paragraphs and
// the size D of header, unpacking code and packed relocation table), the unpacking code
// from CS:0x0E and the packed relocation table from CS:0x158 up to CS:D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lzexe {

// No DOS program is larger than the real-mode address space; output beyond this is refused
// whatever a header says.
inline constexpr std::size_t kMaxImageBytes = 1 << 20;

// The fields of an MZ header that the reader and the packer use.
struct MzHeader {
    uint16_t lastPageBytes = 0; // bytes used in the last 512-byte page, 0 for a whole page
    uint16_t pages = 0;
    uint16_t relocationCount = 0;
    uint16_t headerParagraphs = 0;
    uint16_t minAlloc = 0, maxAlloc = 0;
    uint16_t ss = 0, sp = 0, ip = 0, cs = 0;
    uint16_t relocationOffset = 0;

    // The program's length in the file, header included, as the page fields give it.
    uint32_t FileBytes() const;
};

// The program as DOS would load it, before relocation.
struct Program {
    std::vector<uint8_t> image;          // the bytes after the MZ header
    std::vector<uint32_t> relocations;   // image positions of the words DOS relocates, in table order
    uint16_t ip = 0, cs = 0, sp = 0, ss = 0; // entry point and stack, segments relative to the image
    bool packed = false;                 // whether the file was packed with LZEXE 0.91
    uint32_t headerBytes = 0;            // the file's MZ header size; the image starts there in the file
};

struct ProgramResult {
    bool ok = false;
    std::string message; // one line, without the file's name, when !ok
    Program program;
};

// Reads an MZ program, unpacking it when it is packed with LZEXE 0.91. Refused: no MZ
// header, sizes the file does not hold, LZEXE 0.90, and a packed file whose stream or
// tables are damaged or whose header lies about its sizes.
ProgramResult ReadProgram(std::span<const uint8_t> file);

// Whether the file carries LZEXE 0.91's mark.
bool IsPacked(std::span<const uint8_t> file);

// The compressed stream alone: decodes stream into out, refusing output past maxOutput
// bytes. On failure returns the reason (out holds what was decoded up to there); "" on
// success. streamUsed is the number of stream bytes the decoding read up to its end mark.
std::string DecodeStream(std::span<const uint8_t> stream, std::size_t maxOutput, std::vector<uint8_t>& out,
                         std::size_t* streamUsed = nullptr);

// What the packer needs of a program.
struct PackInput {
    std::span<const uint8_t> image;
    std::vector<uint32_t> relocations; // image positions, each > 0, distinct, with its word inside the image
    uint16_t ip = 0, cs = 0, sp = 0, ss = 0;
    uint16_t minAlloc = 0, maxAlloc = 0xFFFF; // the original program's wishes
};

// The compressed stream of data, with its end mark: greedy, so not as small as LZEXE's own,
// but read alike by any 0.91 unpacker. Segment marks are put in so that the unpacker's
// 16-bit read and write offsets never overflow.
std::vector<uint8_t> EncodeStream(std::span<const uint8_t> data);

struct PackResult {
    bool ok = false;
    std::string message;
    std::vector<uint8_t> file;
};

// A whole LZEXE 0.91 program file. The unpacking code itself is not included (a stand-in
// that ends the program takes its place), so the file is for readers, not for running.
PackResult PackProgram(const PackInput& input);

// A plain MZ program file of the image with the given relocations, its header padded to
// 512 bytes as unpackers write it.
std::vector<uint8_t> WriteProgram(const PackInput& input);

} // namespace lzexe
