// The edit window keeps one copy of its episode's tile set and sprite set, at the edit
// area's zoom. The pickers draw the same pictures at zoom 1 and the level preview at
// zoom -3: these give a set sharing the pictures at another zoom, made where it is drawn.
#pragma once

#include <QSize>

#include <cmath>
#include <cstdint>

#include "SpriteSet.h"
#include "TileSet.h"

inline constexpr int16_t kPickerZoom = 1;
inline constexpr int16_t kPreviewZoom = -3;

// set's pictures (shared, not copied) at zoom.
inline TileSet TilesAtZoom(const TileSet& set, int16_t zoom) {
    TileSet zoomed = set;
    zoomed.SetZoom(zoom);
    return zoomed;
}
// The drawn size of one of set's tiles at zoom, as TilesAtZoom(set, zoom) draws it, without
// making the set (a pick asks it several times).
inline QSize TileSizeAtZoom(const TileSet& set, int16_t zoom) {
    // As SetZoom does: raised until a tile is at least one pixel each way.
    while ((std::ldexp(double(set.Width()), zoom) < 1 || std::ldexp(double(set.Height()), zoom) < 1) && zoom < 16) ++zoom;
    return {DrawnPixels(std::ldexp(double(set.Width()), zoom)), DrawnPixels(std::ldexp(double(set.Height()), zoom))};
}
inline SpriteSet SpritesAtZoom(const SpriteSet& set, int16_t zoom) {
    SpriteSet zoomed = set;
    zoomed.SetZoom(zoom);
    return zoomed;
}
