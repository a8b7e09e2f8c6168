// Level::Display: a window of the map onto a surface, tiles first, then the objects.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Level.h"
#include "LevelStats.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace {
// Objects are anchored at their top-left cell and reach right and down; starting this
// many cells early shows the parts of those anchored above or left of the window.
constexpr int kSpriteReach = 3;

// A pixel position of cell offset n (cells from the window's first) at drawn size
// size. Worked out in 64 bits, then kept within +-2^30: a far-off position draws
// nothing either way, and the draws can add a size of up to 2^30 without overflow.
int CellPixel(int origin, int64_t n, int size) {
    const int64_t p = origin + n * size;
    return static_cast<int>(std::clamp<int64_t>(p, -(int64_t{1} << 30), int64_t{1} << 30));
}

// Walks the window: every cell's tile, then the objects from three cells early.
// drawTile(index, xd, yd) and drawSprite(slot, xd, yd) do the drawing.
template <typename DrawTile, typename DrawSprite>
void Walk(const Level& level, int sx, int sy, int across, int down, int rw, int rh, int odx, int ody,
          int16_t spriteCount, DrawTile drawTile, DrawSprite drawSprite) {
    const std::vector<int16_t>& tiles = level.TilePlane();
    const std::vector<int16_t>& info = level.InfoPlane();
    const int width = level.Width(), height = level.Height();
    for (int y = sy; y < sy + down; ++y) {
        const int yd = CellPixel(ody, y - sy, rh);
        for (int x = sx; x < sx + across; ++x) {
            // -1 (the filler) right of and below the map; Tile gives 0 left of and above it.
            int16_t tile = -1;
            if (x < width && y < height)
                tile = (x < 0 || y < 0) ? int16_t{0} : tiles[static_cast<std::size_t>(y) * width + x];
            drawTile(tile, CellPixel(odx, x - sx, rw), yd);
        }
    }
    const bool mapLevel = level.Number() == levelstats::kMapLevelNumber;
    for (int y = std::max(sy - kSpriteReach, 0); y < std::min(sy + down, height); ++y) {
        const int yd = CellPixel(ody, y - sy, rh);
        for (int x = std::max(sx - kSpriteReach, 0); x < std::min(sx + across, width); ++x) {
            const int v = info[static_cast<std::size_t>(y) * width + x];
            if (v == levelstats::kStartValue)
                drawSprite(mapLevel ? int16_t{-1} : int16_t{0}, CellPixel(odx, x - sx, rw), yd);
            else if (v >= 1 && v <= spriteCount - 1)
                drawSprite(static_cast<int16_t>(v), CellPixel(odx, x - sx, rw), yd);
        }
    }
}

}  // namespace

void Level::Display(QImage& Dest, int16_t sx, int16_t sy, const TileSet& Tiles, const SpriteSet& Sprites,
                    int16_t odx, int16_t ody, int16_t w, int16_t h) const {
    const int rw = DrawnPixels(Tiles.RenderWidth());
    const int rh = DrawnPixels(Tiles.RenderHeight());
    const int across = w == -1 ? Tiles.PixelWToTiles(Dest.width()) : w;
    const int down = h == -1 ? Tiles.PixelHToTiles(Dest.height()) : h;

    BlitTarget target;
    if (!BlitTargetOf(Dest, target)) {
        // A surface of another depth is drawn as a 32-bit copy that then replaces it.
        if (Dest.isNull()) return;
        QImage work = Dest.convertToFormat(Dest.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        Display(work, sx, sy, Tiles, Sprites, odx, ody, w, h);
        Dest = work.convertToFormat(Dest.format());
        return;
    }
    // The surface's pixels and the filler colour are taken once for the whole window.
    const QRgb filler = ButtonShadowColour();
    Walk(
        *this, sx, sy, across, down, rw, rh, odx, ody, Sprites.Count(),
        [&](int16_t tile, int xd, int yd) { Tiles.DrawOn(target, tile, xd, yd, filler); },
        [&](int16_t slot, int xd, int yd) { Sprites.DrawOn(target, slot, xd, yd, false, 0); });
}
