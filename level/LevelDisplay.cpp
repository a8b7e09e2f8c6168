// Level::Display: a window of the map onto a surface, tiles first, then the objects.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Level.h"
#include "LevelStats.h"
#include "SpriteSet.h"
#include "TileLook.h"
#include "TileSet.h"

namespace {
// A pixel position of cell offset n (cells from the window's first) at drawn size
// size. Worked out in 64 bits, then kept within +-2^30: a far-off position draws
// nothing either way, and the draws can add a size of up to 2^30 without overflow.
int CellPixel(int origin, int64_t n, int size) {
    const int64_t p = origin + n * size;
    return static_cast<int>(std::clamp<int64_t>(p, -(int64_t{1} << 30), int64_t{1} << 30));
}

// Walks the window: the tiles of its cells inside the map, then the objects anchored from
// (spriteX, spriteY). drawTile(index, xd, yd, inMap) and drawSprite(slot, xd, yd) do the drawing;
// fill(x0, y0, x1, y1) fills the filler's pixels right of and below the map, one call for
// each of those two parts, as each of their cells would have been filled on its own.
template <typename DrawTile, typename DrawSprite, typename Fill>
void Walk(const Level& level, int sx, int sy, int across, int down, int spriteX, int spriteY, int rw, int rh,
          int odx, int ody, int16_t spriteCount, DrawTile drawTile, DrawSprite drawSprite, Fill fill) {
    const std::vector<int16_t>& tiles = level.TilePlane();
    const std::vector<int16_t>& info = level.InfoPlane();
    const int width = level.Width(), height = level.Height();
    const int right = std::min(sx + across, width), bottom = std::min(sy + down, height);
    for (int y = sy; y < bottom; ++y) {
        const int yd = CellPixel(ody, y - sy, rh);
        for (int x = sx; x < right; ++x) {
            // Tile gives 0 left of and above the map.
            const bool inMap = x >= 0 && y >= 0;
            const int16_t tile = inMap ? tiles[static_cast<std::size_t>(y) * width + x] : int16_t{0};
            drawTile(tile, CellPixel(odx, x - sx, rw), yd, inMap);
        }
    }
    // The filler beside the map, down to its last row, and the rows below it.
    const int beside = std::max(right, sx), below = std::max(bottom, sy);
    if (beside < sx + across && bottom > sy)
        fill(CellPixel(odx, beside - sx, rw), CellPixel(ody, 0, rh), CellPixel(odx, across, rw),
             CellPixel(ody, bottom - sy, rh));
    if (below < sy + down)
        fill(CellPixel(odx, 0, rw), CellPixel(ody, below - sy, rh), CellPixel(odx, across, rw),
             CellPixel(ody, down, rh));
    const bool mapLevel = level.Number() == levelstats::kMapLevelNumber;
    for (int y = std::max(spriteY, 0); y < bottom; ++y) {
        const int yd = CellPixel(ody, y - sy, rh);
        for (int x = std::max(spriteX, 0); x < right; ++x) {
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
                    int16_t odx, int16_t ody, int16_t w, int16_t h, unsigned planes, const TileLook* look) const {
    const int across = w == -1 ? Tiles.PixelWToTiles(Dest.width()) : w;
    const int down = h == -1 ? Tiles.PixelHToTiles(Dest.height()) : h;

    BlitTarget target;
    if (!BlitTargetOf(Dest, target)) {
        // A surface of another depth is drawn as a 32-bit copy that then replaces it.
        if (Dest.isNull()) return;
        QImage work = Dest.convertToFormat(Dest.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        Display(work, sx, sy, Tiles, Sprites, odx, ody, w, h, planes, look);
        Dest = work.convertToFormat(Dest.format());
        return;
    }
    DisplayCells(target, sx, sy, across, down, sx - kSpriteReach, sy - kSpriteReach, Tiles, Sprites, odx, ody, planes,
                 look);
}

void Level::DisplayCells(const BlitTarget& Dest, int sx, int sy, int across, int down, int spriteX, int spriteY,
                         const TileSet& Tiles, const SpriteSet& Sprites, int odx, int ody, unsigned planes,
                         const TileLook* look) const {
    const int rw = DrawnPixels(Tiles.RenderWidth());
    const int rh = DrawnPixels(Tiles.RenderHeight());
    // The filler colour is taken once for the whole window.
    const QRgb filler = ButtonShadowColour();
    const bool animated = look && look->properties && look->frameSlot != 0;
    const TileProperties* overlaid = look && look->Overlaid() ? look->properties : nullptr;
    TileOverlayCache* cache = overlaid && look->cache && look->cache->Prepare(Tiles, *overlaid, filler) ? look->cache : nullptr;
    Walk(
        *this, sx, sy, across, down, spriteX, spriteY, rw, rh, odx, ody, Sprites.Count(),
        [&](int16_t tile, int xd, int yd, bool inMap) {
            // Hidden tiles leave their cells black, and what they do is hidden with them.
            if (!(planes & kTilePlane)) {
                FillBox(Dest, xd, yd, rw, rh, qRgb(0, 0, 0));  // clipped to Dest
                return;
            }
            const auto shown = animated ? static_cast<int16_t>(look->ShownTile(tile)) : tile;
            if (overlaid && inMap) {
                // The picture and overlay of the tile kept, unless the cell shows another frame.
                if (cache && shown == tile) {
                    if (const uint32_t* picture = cache->Picture(tile)) {
                        CopyPixels(Dest, picture, rw, rh, xd, yd);
                        return;
                    }
                } else if (const TileProperty* property = overlaid->Find(tile); property && OverlayShows(*property)) {
                    // What the placed tile does, over the frame it shows.
                    Tiles.DrawOn(Dest, shown, xd, yd, filler);
                    DrawTileOverlay(Dest, *property, xd, yd, rw, rh);
                    return;
                }
            }
            Tiles.DrawOn(Dest, shown, xd, yd, filler);
        },
        [&](int16_t slot, int xd, int yd) {
            if (planes & kInfoPlane) Sprites.DrawOn(Dest, slot, xd, yd, false, 0);
        },
        [&](int x0, int y0, int x1, int y1) {
            // Kept inside the surface, so that the size cannot overflow.
            x0 = std::clamp(x0, 0, Dest.width), x1 = std::clamp(x1, 0, Dest.width);
            y0 = std::clamp(y0, 0, Dest.height), y1 = std::clamp(y1, 0, Dest.height);
            if (x1 > x0 && y1 > y0) FillBox(Dest, x0, y0, x1 - x0, y1 - y0, filler);
        });
}
