// Feeds arbitrary bytes to vortale's data file reader: every block of every episode and
// the exit screen must read without touching memory outside the file, the pictures it
// keeps must hold exactly width * height pixels, and its warnings must be one line.
#include "DataFile.h"

#include "MemoryFile.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void CheckPicture(const vortale::Picture& p) {
    if (!p.Empty() && p.pixels.size() != size_t(p.width) * p.height) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader opens files by name; an in-memory file has one and leaves nothing behind.
    const MemoryFile input(data, size);
    const vortale::DataFile file(input.Path());
    std::array<vortale::Picture, vortale::kGlyphs> font;
    file.ReadFont(font);
    for (const auto& glyph : font) CheckPicture(glyph);
    for (int episode = 1; episode <= 3; ++episode) {
        auto tiles = std::make_unique<std::array<vortale::Picture, vortale::kMaxTiles>>();
        std::array<vortale::Picture, vortale::kMaxSprites> sprites;
        int32_t count = 0;
        file.ReadTiles(episode, *tiles, count);
        for (const auto& tile : *tiles) CheckPicture(tile);
        file.ReadSprites(episode, sprites, count);
        for (const auto& sprite : sprites) CheckPicture(sprite);
    }
    vortale::Picture marker, title;
    file.ReadMarkers(marker, title);
    CheckPicture(marker);
    CheckPicture(title);
    const auto exitScreen = file.ReadExitScreen();
    if (!exitScreen.empty() && exitScreen.size() != vortale::kExitScreenBytes) std::abort();
    // An exit screen only from a file that holds a header and one block besides it.
    if (!exitScreen.empty() && size < vortale::DataFile::kHeaderBytes + vortale::kExitScreenBytes) std::abort();
    // What was missing is told as one line.
    if (file.TakeWarnings().find('\n') != std::string::npos) std::abort();
    return 0;
}
