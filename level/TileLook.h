// How a drawing of the level may show its tiles beyond their pictures: in one of the game's
// four animation frames, and with an overlay of what each cell's tile does (its blocking
// sides as thick lines, a tint for a deadly tile, a small mark for items, doors, keys, the
// exit, teleporters and switches). Level::Display and DisplayCells take it, so a drawing of
// part of an area shows each cell exactly as a drawing of the whole area does.
#pragma once

#include <QRgb>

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

struct TileLook {
    // The episode's table; without a known one, tiles show as they are.
    const TileProperties* properties = nullptr;
    bool overlay = false; // draw what each tile does over the cells
    int frameSlot = 0;    // the game's animation slot 0..3 the cells show; 0 shows the tiles placed

    // The tile a cell holding `tile` shows.
    int ShownTile(int tile) const {
        return properties && frameSlot != 0 ? properties->AnimatedTile(tile, frameSlot) : tile;
    }
    bool Overlaid() const { return overlay && properties && properties->Known(); }
};

// Draws over the cell whose w x h pixels start at (x, y), clipped to dest, what a tile of
// `property` does: the tint first, then the sides' lines, then the mark.
void DrawTileOverlay(const BlitTarget& dest, const TileProperty& property, int x, int y, int w, int h);
