#include "Bitmaps.h"

#include "EgaPalette.h"
#include "FileLookup.h"
#include "TileSet.h"  // assets' LoadPicture; the Picture.h beside this file is vortale.dat's own

#include <QImage>

#include <algorithm>
#include <system_error>

namespace vortaledat {

namespace {

// Loads a bitmap as 32-bit RGB through the episode graphics' reader; fills `failure` when
// it is missing or unreadable.
bool LoadImage(const std::filesystem::path& folder, const std::string& name, const char* what, QImage& image,
               Failure& failure) {
    const std::string found = fileio::FindFileIgnoringCase(folder.string(), name);
    if (found.empty()) {
        failure = {(folder / name).string(), std::string("missing ") + what};
        return false;
    }
    if (!LoadPicture(found, image)) {
        failure = {found, std::string("cannot read the ") + what};
        return false;
    }
    return true;
}

uint8_t EgaAt(const QImage& image, int x, int y) { return ega::Nearest(image.pixel(x, y) & 0xFFFFFFu); }

} // namespace

std::string TileSheetName(int episode) { return std::to_string(episode) + "til0000.bmp"; }

bool LoadTiles(const std::filesystem::path& folder, int episode, std::vector<Picture>& tiles, Failure& failure) {
    tiles.clear();
    QImage sheet;
    if (!LoadImage(folder, TileSheetName(episode), "tile bitmap", sheet, failure)) return false;
    const int perRow = sheet.width() / kTileSize;
    const int rows = sheet.height() / kTileSize;
    const int count = std::min(perRow * rows, kMaxTiles);
    tiles.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        const int left = (n % perRow) * kTileSize, top = (n / perRow) * kTileSize;
        Picture tile(kTileSize, kTileSize, 0);
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) tile.Set(x, y, EgaAt(sheet, left + x, top + y));
        tiles.push_back(std::move(tile));
    }
    return true;
}

bool LoadSprite(const std::filesystem::path& folder, const std::string& name, Picture& sprite, Failure& failure) {
    QImage image;
    if (!LoadImage(folder, name, "sprite bitmap", image, failure)) return false;
    const int panel = image.width() / 3;
    const int width = std::min(panel, kMaxPictureSide);
    const int height = panel == 0 ? 0 : std::min(image.height(), kMaxPictureSide);
    sprite = Picture(width, height, kTransparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (EgaAt(image, panel + x, y) != ega::White) sprite.Set(x, y, EgaAt(image, x, y));
    return true;
}

} // namespace vortaledat
