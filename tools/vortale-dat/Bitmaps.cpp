#include "Bitmaps.h"

#include "Ega.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace vortaledat {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Loads a bitmap as 32-bit RGB; fills `failure` when it is missing or unreadable.
bool LoadImage(const std::filesystem::path& folder, const std::string& name, const char* what, QImage& image,
               Failure& failure) {
    const auto found = FindInFolder(folder, name);
    if (!found) {
        failure = {(folder / name).string(), std::string("missing ") + what};
        return false;
    }
    QImage loaded;
    if (!loaded.load(QString::fromStdString(found->string()))) {
        failure = {found->string(), std::string("cannot read the ") + what};
        return false;
    }
    image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

uint8_t EgaAt(const QImage& image, int x, int y) { return NearestEga(image.pixel(x, y) & 0xFFFFFFu); }

} // namespace

std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    if (error) return std::nullopt;
    const std::string wanted = Lower(name);
    std::optional<std::filesystem::path> best;
    for (; it != end; it.increment(error)) {
        if (error) break;
        const std::string entry = it->path().filename().string();
        if (Lower(entry) != wanted || !it->is_regular_file(error)) continue;
        if (entry == name) return it->path();
        // Among several spellings take the first in name order, so the result never
        // depends on the order the folder lists them in.
        if (!best || entry < best->filename().string()) best = it->path();
    }
    return best;
}

std::string TileSheetName(int episode) { return std::to_string(episode) + "til0000.bmp"; }

std::string SpriteFileName(int episode, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%dspr%04d.bmp", episode, number);
    return name;
}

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
            if (EgaAt(image, panel + x, y) != kWhite) sprite.Set(x, y, EgaAt(image, x, y));
    return true;
}

} // namespace vortaledat
