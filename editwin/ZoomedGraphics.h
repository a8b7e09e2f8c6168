// The edit window keeps one copy of its episode's tile set and sprite set, at the edit
// area's zoom. The pickers draw the same pictures at zoom 1 and the level preview at
// zoom -3: these give a set sharing the pictures at another zoom, made where it is drawn.
#pragma once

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
inline SpriteSet SpritesAtZoom(const SpriteSet& set, int16_t zoom) {
    SpriteSet zoomed = set;
    zoomed.SetZoom(zoom);
    return zoomed;
}
