// What goes into vortale.dat and writing it; the file itself is put together by the
// editor's own writer (DataFileWriter.h).
#pragma once

#include "Bitmaps.h"
#include "DataFileWriter.h"

#include <array>
#include <filesystem>
#include <vector>

namespace vortaledat {

using Contents = vortale::DataFileContents;

// Given for an episode the user does not have: its blocks hold no pictures.
inline constexpr char kNoEpisode[] = "-";

// Tiles and sprites of the three episodes from their folders (folders[0] is episode 1),
// each a game folder or a folder of exported bitmaps, or kNoEpisode; and the start marker,
// the player of the first episode given. Stops at the first file that is missing or
// cannot be read; fails when no episode is given.
bool LoadEpisodes(const std::array<std::filesystem::path, 3>& folders, Contents& contents, Failure& failure);

// The font, the title picture and the exit screen, which come with the program.
void AddBuiltIns(Contents& contents);

// Writes through a temporary file beside `path` that is renamed over it, so a reader
// never sees half a file and a failed run leaves the old one in place. A read-only file
// is refused; a folder that could not be flushed afterwards is told on stderr as a warning.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Failure& failure);

} // namespace vortaledat
