// Level::Display: a window of the map onto a surface, tiles first, then the objects.
#include <QImage>

#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace {
// The player's start in the info plane, and the level number of an episode's map.
constexpr int kPlayerStart = 255;
constexpr int kMapLevel = 80;
// Objects are anchored at their top-left cell and reach right and down; starting this
// many cells early shows the parts of those anchored above or left of the window.
constexpr int kSpriteReach = 3;
}  // namespace

void Level::Display(QImage& Dest, int16_t sx, int16_t sy, const TileSet& Tiles, const SpriteSet& Sprites,
                    int16_t odx, int16_t ody, int16_t w, int16_t h) const {
    const int rw = DrawnPixels(Tiles.RenderWidth());
    const int rh = DrawnPixels(Tiles.RenderHeight());
    const int across = w == -1 ? Tiles.PixelWToTiles(Dest.width()) : w;
    const int down = h == -1 ? Tiles.PixelHToTiles(Dest.height()) : h;

    // Positions are worked out in int: a far-scrolled or zoomed-in window may lie
    // beyond 16 bits of pixels, and the draws clip it.
    for (int y = sy; y < sy + down; ++y) {
        const int yd = ody + (y - sy) * rh;
        for (int x = sx; x < sx + across; ++x) {
            const int xd = odx + (x - sx) * rw;
            const int16_t tile = (x >= width_ || y >= height_)
                                     ? int16_t{-1}
                                     : Tile(static_cast<int16_t>(x), static_cast<int16_t>(y));
            Tiles.Draw(tile, Dest, xd, yd);
        }
    }

    for (int y = sy - kSpriteReach; y < sy + down; ++y) {
        if (y < 0 || y >= height_) continue;
        const int yd = ody + (y - sy) * rh;
        for (int x = sx - kSpriteReach; x < sx + across; ++x) {
            if (x < 0 || x >= width_) continue;
            const int v = info_[static_cast<std::size_t>(y) * width_ + x];
            if (v == kPlayerStart) {
                Sprites.Draw(number_ == kMapLevel ? int16_t{-1} : int16_t{0}, Dest, odx + (x - sx) * rw, yd, false);
            } else if (v >= 1 && v <= Sprites.Count() - 1) {
                Sprites.Draw(static_cast<int16_t>(v), Dest, odx + (x - sx) * rw, yd, false);
            }
        }
    }
}
