// How a drawing of the level may show its tiles beyond their pictures: in one of the game's
// four animation frames, and with an overlay of what each cell's tile does (its blocking
// sides as thick lines, a tint for a deadly tile, a small mark for items, doors, keys, the
// exit, teleporters and switches), drawn over the tile and under the objects. Level::Display
// and DisplayCells take it, so a drawing of part of an area shows each cell exactly as a
// drawing of the whole area does.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Picture.h"
#include "TileProperties.h"

namespace tilelook {

// Lines on the blocking sides; the top side shows its three kinds in three styles.
inline constexpr QRgb kBlockingColour = qRgb(255, 40, 40);   // solid line: blocking top, sides
inline constexpr QRgb kSmoothColour = qRgb(255, 214, 0);     // dashed line: smooth top
inline constexpr QRgb kIceColour = qRgb(90, 220, 255);       // solid line with a white core: ice top
inline constexpr QRgb kIceCoreColour = qRgb(255, 255, 255);
// Deadly tiles: this colour laid over the cell at kDeadlyAlpha / 256.
inline constexpr QRgb kDeadlyColour = qRgb(255, 0, 160);
inline constexpr int kDeadlyAlpha = 112;
// The mark in a cell's top-left corner, black-edged, by what the tile is.
inline constexpr QRgb kMarkEdgeColour = qRgb(0, 0, 0);
inline constexpr QRgb kItemColour = qRgb(40, 230, 40);        // points, ship parts, gear, ankh, ammo
inline constexpr QRgb kExitColour = qRgb(255, 255, 255);
inline constexpr QRgb kTeleporterColour = qRgb(200, 80, 255);
inline constexpr QRgb kSwitchColour = qRgb(255, 150, 0);      // light switch, switches on/off
inline constexpr QRgb kMessageColour = qRgb(160, 160, 160);   // message box
// Doors (a hollow mark) and keys (a filled one) in the colour of their key: 1-4.
inline constexpr QRgb kKeyColours[4] = {qRgb(255, 230, 0), qRgb(255, 40, 40), qRgb(40, 200, 40), qRgb(60, 110, 255)};

// Thickness of a side's line and side of the mark, for a cell of w x h pixels; a cell
// smaller than kSmallestMarkedCell pixels either way shows only the deadly tint. Every
// part stays inside its cell's pixels.
int LineThickness(int w, int h);
int MarkSide(int w, int h);
inline constexpr int kSmallestMarkedCell = 4;

// What mark a behaviour value gets: none, or filled / hollow in a colour.
struct Mark {
    bool shown = false;
    bool hollow = false;
    QRgb colour = 0;
};
Mark MarkOf(int16_t behaviour);

} // namespace tilelook

class TileSet;

// The pictures of tiles with their overlay drawn over them, at a tile set's drawn size, made
// as they are first asked for, so that an overlaid cell costs a copy as a tile does. Kept
// only while cells are small: larger ones are few on any area and drawn directly. Whoever
// holds one clears it when the tiles, their zoom or the table change.
class TileOverlayCache {
public:
    // Before a drawing: the tiles, the table and the filler colour (for cells without a
    // picture) it draws with; pictures made for others go. False when cells are too large
    // to keep pictures of: the drawing then draws every overlaid cell directly.
    bool Prepare(const TileSet& tiles, const TileProperties& properties, QRgb filler);
    // The prepared picture of `tile` as the tiles draw it, with its overlay over it; null for
    // a tile the overlay leaves as it is (or one the table lacks).
    const uint32_t* Picture(int tile) {
        if (tile < 0 || static_cast<std::size_t>(tile) >= state_.size()) return nullptr;
        const std::size_t at = static_cast<std::size_t>(tile);
        if (state_[at] == kUnknown) Make(tile);
        return state_[at] == kKept ? pixels_.data() + at * cellPixels_ : nullptr;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Clear();

    static constexpr int kLargestKeptCell = 32 * 32; // pixels of a cell

private:
    enum : uint8_t { kUnknown, kPlain, kKept };
    void Make(int tile);

    const TileSet* tiles_ = nullptr;
    const TileProperties* properties_ = nullptr;
    std::vector<uint8_t> state_;     // per tile of the table
    std::vector<uint32_t> pixels_;   // per tile, width_ x height_ pixels, rows one after another
    std::size_t cellPixels_ = 0;
    int width_ = 0, height_ = 0;
    QRgb filler_ = 0;
};

struct TileLook {
    // The episode's table; without a known one, tiles show as they are.
    const TileProperties* properties = nullptr;
    bool overlay = false; // draw what each tile does over the cells' tiles (under the objects)
    int frameSlot = 0;    // the game's animation slot 0..3 the cells show; 0 shows the tiles placed
    TileOverlayCache* cache = nullptr; // none: every overlaid cell is drawn directly

    // The tile a cell holding `tile` shows.
    int ShownTile(int tile) const {
        return properties && frameSlot != 0 ? properties->AnimatedTile(tile, frameSlot) : tile;
    }
    bool Overlaid() const { return overlay && properties && properties->Known(); }
};

// Whether the overlay draws anything for a tile of `property`.
bool OverlayShows(const TileProperty& property);
// Draws over the cell whose w x h pixels start at (x, y), clipped to dest, what a tile of
// `property` does: the tint first, then the sides' lines, then the mark.
void DrawTileOverlay(const BlitTarget& dest, const TileProperty& property, int x, int y, int w, int h);
// Copies w x h pixels, rows one after another, to (x, y) of dest, clipped to dest.
void CopyPixels(const BlitTarget& dest, const uint32_t* pixels, int w, int h, int x, int y);
