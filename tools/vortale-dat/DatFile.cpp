/*
 * Gathers the pictures of up to three episodes with the built-in font, title and exit screen, and
 * lays them out as one block of bytes. LoadEpisodes and AddBuiltIns each fill their own part of a
 * Contents, so both must run before Assemble, whose result goes to WriteAtomically. Assemble
 * reserves the header first and fills in each offset when its block begins.
 */
#include "DatFile.h"

#include "AtomicFile.h"
#include "ExitText.h"
#include "Title.h"

#include <cstdio>

namespace vortaledat {

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Overwrites four bytes that must already exist; it never lengthens the buffer.
void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Header slots.
constexpr size_t kSpriteSlot = 0, kMarkerSlot = 12, kTileSlot = 16, kFontSlot = 28, kHeaderBytes = 32;

} // namespace

// Width and height take one byte each, so neither may exceed 255. LoadEpisode clips sprites to
// that limit.
void AppendRecord(std::vector<uint8_t>& out, const Picture& picture) {
    out.push_back(uint8_t(picture.width));
    out.push_back(uint8_t(picture.height));
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
}

bool LoadEpisodes(const std::array<std::filesystem::path, 3>& folders, Contents& contents, Failure& failure) {
    // Checks the given folders before any is read, so a mistyped third path fails at once instead
    // of after two episodes have loaded. The error_code overload makes a path that cannot be
    // examined count as not a folder rather than throw.
    for (int e = 0; e < 3; ++e) {
        if (folders[size_t(e)] == kNoEpisode) continue;
        std::error_code error;
        if (!std::filesystem::is_directory(folders[size_t(e)], error)) {
            failure = {folders[size_t(e)].string(), "not a folder"};
            return false;
        }
    }
    bool haveMarker = false;
    for (int e = 0; e < 3; ++e) {
        Episode& episode = contents.episodes[size_t(e)];
        episode = Episode();
        // An episode the user does not have: its blocks hold no pictures.
        if (folders[size_t(e)] == kNoEpisode) continue;
        EpisodePictures pictures;
        // The player is requested until one episode has loaded. With folders "-", A, B, it comes
        // from A as episode 2, and B is read without it.
        if (!LoadEpisode(folders[size_t(e)], e + 1, !haveMarker, pictures, failure)) return false;
        episode.tiles = std::move(pictures.tiles);
        episode.sprites = std::move(pictures.sprites);
        // The marker block is one for all three episodes: the start marker is the player
        // of the first episode given.
        if (!haveMarker) contents.startMarker = std::move(pictures.player);
        haveMarker = true;
    }
    if (!haveMarker) {
        failure = {kNoEpisode, "no episode has graphics; give the folder of at least one"};
        return false;
    }
    return true;
}

void AddBuiltIns(Contents& contents) {
    contents.font = BuildFont();
    contents.title = BuildTitle();
    contents.exitScreen = BuildExitScreen();
}

std::vector<uint8_t> Assemble(const Contents& contents) {
    std::vector<uint8_t> out(kHeaderBytes, 0);
    for (size_t e = 0; e < 3; ++e) {
        // The current size is the offset of the block about to start. The first block lands at 32,
        // right after the header. An episode without sprites still writes its count of 0, so the
        // next block would start at 36.
        PatchU32(out, kSpriteSlot + 4 * e, uint32_t(out.size()));
        const auto& sprites = contents.episodes[e].sprites;
        AppendU32(out, uint32_t(sprites.size()));
        for (const Picture& sprite : sprites) AppendRecord(out, sprite);
    }

    PatchU32(out, kMarkerSlot, uint32_t(out.size()));
    AppendU32(out, 0);
    AppendRecord(out, contents.startMarker);
    AppendRecord(out, contents.title);

    for (size_t e = 0; e < 3; ++e) {
        PatchU32(out, kTileSlot + 4 * e, uint32_t(out.size()));
        const auto& tiles = contents.episodes[e].tiles;
        AppendU32(out, uint32_t(tiles.size()));
        for (const Picture& tile : tiles) AppendRecord(out, tile);
    }

    PatchU32(out, kFontSlot, uint32_t(out.size()));
    AppendU32(out, 0);
    for (const Picture& glyph : contents.font) AppendRecord(out, glyph);

    // Always exactly the size the editor takes from the end of the file.
    std::vector<uint8_t> screen = contents.exitScreen;
    // Pads a short screen with zeros and cuts a long one.
    screen.resize(kExitScreenBytes, 0);
    out.insert(out.end(), screen.begin(), screen.end());
    return out;
}

bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Failure& failure) {
    const fileio::FileResult written = fileio::WriteFileAtomic(path.string(), bytes);
    // A warning still counts as success: it goes to stderr, and failure stays untouched.
    if (!written.ok) failure = {path.string(), written.message};
    if (written.ok && !written.warning.empty())
        std::fprintf(stderr, "vortale-dat: %s: warning: %s\n", path.string().c_str(), written.warning.c_str());
    return written.ok;
}

} // namespace vortaledat
