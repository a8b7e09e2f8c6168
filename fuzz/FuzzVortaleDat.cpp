// Feeds arbitrary bytes to vortale's data file reader: every block of every episode and
// the exit screen must read without touching memory outside the file, and the pictures it
// keeps must hold exactly width * height pixels.
#include "DataFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_vortale_dat_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

void CheckPicture(const vortale::Picture& p) {
    if (!p.Empty() && p.pixels.size() != size_t(p.width) * p.height) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader opens files by name, so each input goes through one scratch file.
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    const vortale::DataFile file(ScratchPath());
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
    return 0;
}
