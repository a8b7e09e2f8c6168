// Putting vortale.dat together and writing it.
//
// Layout, all numbers little-endian, offsets from the start of the file:
//   header: eight 32-bit offsets of the sprite blocks of episodes 1..3, the marker
//           block, the tile blocks of episodes 1..3 and the font block;
//   sprite block: 32-bit count, then that many picture records;
//   tile block: 32-bit count, then that many 16x16 picture records (258 bytes each);
//   marker block: 4 bytes nobody reads, the start marker picture, the title picture;
//   font block: 4 bytes nobody reads, then 128 8x8 picture records (66 bytes each);
//   exit screen: the last 3680 bytes, 80x23 cells of character and attribute.
#pragma once

#include "Bitmaps.h"
#include "Font.h"
#include "Picture.h"

#include <array>
#include <filesystem>
#include <vector>

namespace vortaledat {

struct Episode {
    std::vector<Picture> tiles;
    std::vector<Picture> sprites; // sprite k is drawn for info value k + 1
};

struct Contents {
    std::array<Episode, 3> episodes;
    Picture startMarker;
    Picture title;
    std::array<Picture, kGlyphCount> font;
    std::vector<uint8_t> exitScreen;
};

// Given for an episode the user does not have: its blocks hold no pictures.
inline constexpr char kNoEpisode[] = "-";

// Tiles and sprites of the three episodes from their folders (folders[0] is episode 1),
// each a game folder or a folder of exported bitmaps, or kNoEpisode; and the start marker,
// the player of the first episode given. Stops at the first file that is missing or
// cannot be read; fails when no episode is given.
bool LoadEpisodes(const std::array<std::filesystem::path, 3>& folders, Contents& contents, Failure& failure);

// The font, the title picture and the exit screen, which come with the program.
void AddBuiltIns(Contents& contents);

std::vector<uint8_t> Assemble(const Contents& contents);

// Writes through a temporary file beside `path` that is renamed over it, so a reader
// never sees half a file and a failed run leaves the old one in place. A read-only file
// is refused; a folder that could not be flushed afterwards is told on stderr as a warning.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Failure& failure);

} // namespace vortaledat
