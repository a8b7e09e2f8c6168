// Reader of vortale.dat, the file the editor takes its font, episode graphics, the two
// marker pictures and its exit screen from.
//
// Layout (all numbers little-endian, offsets from the start of the file):
//   header, eight 32-bit offsets: sprite blocks of episodes 1..3, marker block,
//   tile blocks of episodes 1..3, font block;
//   sprite block: 32-bit count M, then M picture records (width, height, pixels);
//   tile block: 32-bit count N, then N records of exactly 258 bytes (16x16 pictures);
//   marker block: 4 unused bytes, the start marker picture, then the title picture;
//   font block: 4 unused bytes, then 128 records of exactly 66 bytes (8x8 glyphs);
//   exit screen: the last 3680 bytes, 80x23 cells of character code and attribute.
//
// The file is opened once and only the bytes each block needs are read, however large the
// file. Every read is checked against the end of the file. Whatever cannot be read is left
// empty and reading goes on with the next item that can: a short or damaged file never
// stops the program, but what was missing is noted for one warning line.
#pragma once

#include "Screen.h"

#include <array>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vortale {

struct DataFileSource; // the open file, shared by copies of a DataFile

inline constexpr int kMaxTiles = 690;
inline constexpr int kMaxSprites = 18;
inline constexpr int kGlyphs = 128;
inline constexpr int kExitScreenColumns = 80;
inline constexpr int kExitScreenRows = 23;
inline constexpr size_t kExitScreenBytes = size_t(kExitScreenColumns) * kExitScreenRows * 2; // 3680

inline constexpr char kDataFileName[] = "vortale.dat";

class DataFile {
public:
    static constexpr size_t kHeaderBytes = 32;
    // The header's eight 32-bit offsets, by entry: the sprite blocks of episodes 1 to 3, the
    // marker block, the tile blocks of episodes 1 to 3, the font block.
    static constexpr size_t kSpriteEntry = 0, kMarkerEntry = 3, kTileEntry = 4, kFontEntry = 7;
    static constexpr size_t kTileRecordBytes = 258;
    static constexpr size_t kGlyphRecordBytes = 66;

    DataFile() = default;
    explicit DataFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    void SetPath(std::string path);

    // Each reader fills what it can and returns true only when everything it was asked
    // for was there. Pictures that could not be read are empty. The file is opened at the
    // first read and kept open (SetPath closes it).
    bool ReadFont(std::array<Picture, kGlyphs>& font) const;

    // `count` receives the number of pictures read: the block's count as stored, held to
    // kMaxTiles (kMaxSprites) and to the records the file really holds; 0 when the block
    // cannot be found. A damaged count never reaches the editor's arithmetic.
    bool ReadTiles(int episode, std::array<Picture, kMaxTiles>& tiles, int32_t& count) const;
    bool ReadSprites(int episode, std::array<Picture, kMaxSprites>& sprites, int32_t& count) const;
    bool ReadMarkers(Picture& startMarker, Picture& title) const;

    // The last kExitScreenBytes bytes, or empty when the file cannot hold an exit screen:
    // shorter than the header and the screen, or with the screen running into a block
    // that was read (a cut or random file, whose tail is no screen).
    std::vector<uint8_t> ReadExitScreen() const;

    // What the reads so far found missing or out of range, as one line
    // ("vortale.dat: font past the end of the file (1000 bytes)"), or "" when nothing was;
    // each problem is told once.
    std::string TakeWarnings() const;

private:
    DataFileSource& Open() const;
    void Warn(const std::string& problem) const;

    std::string path_;
    mutable std::shared_ptr<DataFileSource> source_;
    mutable std::vector<std::string> warnings_;  // not yet taken
    mutable std::vector<std::string> told_;      // every problem noted, so each is told once
};

// Folders holding the copy of the data file installed with the program: the folder
// of the running executable, then its ../share/vortale/. Empty when unknown.
std::vector<std::string> InstalledDataFolders();

// The data file to use: vortale.dat in `workingDirectory` when there is one, else the
// first one in `installFolders`; "" when there is none at all. Real paths.
std::string FindDataFile(const std::string& workingDirectory, const std::vector<std::string>& installFolders);

// What to tell the user when FindDataFile finds nothing.
std::string MissingDataFileMessage();

} // namespace vortale
