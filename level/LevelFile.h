// The level file of Commander Keen 1-3 (LevelNN.ck1/.ck2/.ck3): one decoder that both
// editors read with, and one encoder with the two plane codings they write.
// Standard library and POSIX only.
//
// A file is a 32-bit image length and then a stream of little-endian 16-bit words under a
// run-length code: the word 0xFEFE is a marker followed by a count n and a value v that
// together stand for n copies of v; every other word stands for itself. Decoded, the stream
// is the image: 16 header words (width, height, plane count 2, four zeros, the plane size in
// bytes, eight zeros), then the tile plane and the info plane, each Width * Height cells in
// row order padded with zeros to P words, P = Width * Height rounded up to a multiple of 8.
//
// Readers take width and height from byte offsets 4 and 6 and decode from byte offset 20,
// which is where every writer puts the run of the eight zero header words 8..15.
#pragma once

#include "AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace levelfile {

// Most cells a level file can describe: header word 7 holds the plane size in bytes, 2 * P,
// as an unsigned 16-bit number, so P <= 32760.
inline constexpr std::size_t kMaxCells = 32760;

// Byte offsets fixed by the format.
inline constexpr std::size_t kWidthOffset = 4;
inline constexpr std::size_t kHeightOffset = 6;
inline constexpr std::size_t kStreamOffset = 20;  // decoding starts here
inline constexpr uint16_t kMarker = 0xFEFE;

// Plane length in words: cells rounded up to a multiple of 8.
constexpr std::size_t PlaneWords(std::size_t cells) { return (cells + 7) / 8 * 8; }

// A decoded level: its size and both planes, Width * Height words each, in row order
// (cell (x, y) at y * width + x), exactly the 16-bit words of the file.
struct LevelImage {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint16_t> tiles;
    std::vector<uint16_t> info;
};

struct DecodeResult {
    bool ok = false;
    std::string message;  // reason for a refusal, one line, without the file name
    LevelImage image;     // valid when ok
    // True when the stream reached the last info cell; false when the file ended first
    // (the cells it did not reach are 0, which is how the game reads a short file).
    bool complete = false;
};

// Decodes a whole file held in memory.
//
// Refused (ok == false, with a message): fewer than 8 bytes (no width and height), a width
// or height below 1, or more than maxCells cells. maxCells defaults to what the format can
// hold; the full-screen editor, whose planes hold up to 32767 cells, may pass its own limit.
// Planes are never allocated larger than maxCells.
//
// Everything else loads: the length field and header words 2..7 are not looked at; a
// stream that ends before the info plane is full leaves the rest 0 (including a marker
// with its count or value cut off, which counts as the end); bytes after the last info
// cell are not read. Run counts are unsigned (0..65535); a count of 0 stands for nothing;
// a run longer than what remains of the image is cut at the image's end.
DecodeResult Decode(std::span<const uint8_t> bytes, std::size_t maxCells = kMaxCells);

// Reads and decodes a file, reading no further than the decoder needs. A file that cannot
// be opened or read is refused with the system's reason.
DecodeResult DecodeFile(const std::string& path, std::size_t maxCells = kMaxCells);

enum class PlaneCoding {
    RunLength,  // runs of 4 or more equal words, and any 0xFEFE, become run tokens
    Literal,    // every cell a literal word; only 0xFEFE becomes the token FE FE 01 00 FE FE
};

struct EncodeResult {
    bool ok = false;
    std::string message;
    std::vector<uint8_t> bytes;
};

// Returns an empty string when a level of width x height cells can be written, else the
// reason it cannot (a side below 1, more than kMaxCells cells). Wide arguments, so that
// sizes from outside are checked before they are narrowed or anything is allocated.
std::string CheckLevelSize(long long width, long long height);

// Returns an empty string when the image can be written, else the reason it cannot:
// width or height below 1, more than kMaxCells cells, or planes of the wrong length.
std::string CheckEncodable(const LevelImage& image);

// Encodes an image: length 32 + 4P, header words 0..7 as literals, the header run
// FE FE 08 00 00 00, then each plane coded as asked and followed by its padding zeros as
// literal words. Runs never reach into the padding or the other plane.
EncodeResult Encode(const LevelImage& image, PlaneCoding coding);

using fileio::FileResult;
using fileio::WriteFileAtomic;

// Encodes and writes in one step.
FileResult WriteLevelFile(const std::string& path, const LevelImage& image, PlaneCoding coding);

// File name rules. The name part is what follows the last '/' (the whole path without one).
// Episode: the last character of the path as a decimal digit, 0 when it is not a digit.
// Number: characters 6 and 7 of the name part (counting from 1): two digits give their
// value, a digit then a non-digit (or the end) gives that digit, anything else gives 0.
// "Level80.ck1" is episode 1, number 80.
int16_t EpisodeFromPath(const std::string& path);
int16_t NumberFromPath(const std::string& path);

// Whether `folder` holds the file of level `number` of `episode` as the game names it
// (LEVEL03.CK1, letter case ignored): for a map, whether an entrance leads anywhere.
bool LevelFileInFolder(const std::string& folder, int episode, int number);

}  // namespace levelfile
