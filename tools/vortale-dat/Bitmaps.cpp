/*
 * Loads one episode's tile sheet and sprite bitmaps and turns them into palette-index pictures.
 * The sheet is cut into square tiles, while each three-panel sprite bitmap is reduced by SpriteOf
 * to one keyed picture. Both loads draw on the same PictureBudget, and a failure in either ends
 * the run with the folder and the loader's message.
 */
#include "Bitmaps.h"

#include "EgaPalette.h"
#include "EpisodeFolder.h"
#include "SpriteSet.h"

#include <QImage>

#include <algorithm>

namespace vortaledat {

namespace {

uint8_t EgaAt(const QImage& image, int x, int y) { return ega::Nearest(image.pixel(x, y) & 0xFFFFFFu); }

// The sprite panel of a three-panel bitmap, see-through where the mask panel is white.
Picture SpriteOf(const QImage& bitmap) {
    // The mask is read at panel + x, so clipping does not shift it: in a bitmap 72 wide, x = 5 is
    // masked by column 29. Under 3 pixels wide, the result is an empty picture.
    const int panel = bitmap.width() / 3;
    const int width = std::min(panel, kMaxPictureSide);
    const int height = panel == 0 ? 0 : std::min(bitmap.height(), kMaxPictureSide);
    Picture sprite = Picture::Filled(width, height, vortale::kTransparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (EgaAt(bitmap, panel + x, y) != ega::White) sprite.Set(x, y, EgaAt(bitmap, x, y));
    return sprite;
}

} // namespace

bool LoadEpisode(const std::filesystem::path& folder, int episode, bool withPlayer, EpisodePictures& pictures,
                 Failure& failure) {
    pictures = EpisodePictures();
    const EpisodeFolder found = EpisodeFolder::Find(folder.string(), episode);
    PictureBudget budget;
    QImage sheet;
    int count = 0;
    if (AssetResult r = found.LoadTileSheet(sheet, count, budget); !r) {
        failure = {folder.string(), r.message};
        return false;
    }
    const int perRow = sheet.width() / kTileSize;
    count = std::min(count, vortale::kMaxTiles);
    pictures.tiles.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        // With 13 tiles a row, tile 14 is cut at left 16, top 16.
        const int left = (n % perRow) * kTileSize, top = (n / perRow) * kTileSize;
        Picture tile = Picture::Filled(kTileSize, kTileSize, 0);
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) tile.Set(x, y, EgaAt(sheet, left + x, top + y));
        pictures.tiles.push_back(std::move(tile));
    }

    // The sprite table lists slot -1 and the player first; the objects follow.
    std::vector<int> numbers = SpriteSet::SpriteNumbers(episode);
    // Leaves the player at the front when it is wanted, which the i == 0 test below relies on.
    numbers.erase(numbers.begin(), numbers.begin() + (withPlayer ? 1 : 2));
    std::vector<QImage> bitmaps;
    if (AssetResult r = found.LoadSpriteBitmaps(numbers, bitmaps, budget); !r) {
        failure = {folder.string(), r.message};
        return false;
    }
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        if (withPlayer && i == 0) pictures.player = SpriteOf(bitmaps[i]);
        else pictures.sprites.push_back(SpriteOf(bitmaps[i]));
    }
    return true;
}

} // namespace vortaledat
