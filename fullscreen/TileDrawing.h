// Drawing one tile of the current episode the way every vortale screen does: the view,
// the tile strip, the slots, the tile chooser and the statistics screen; a picture kept
// inside the place a screen has for it; and the box that stands for a place on a map.
#pragma once

#include <array>
#include <cstdint>

namespace vortale {

class Screen;
struct Picture;
struct ProgramState;

// Draws tile n with its top-left corner at (px, py). A number at or past the episode's
// tile count shows a 16x16 box of colour 12 (so a missing tile is visible); a number
// that has a picture is drawn opaque; a negative number draws nothing.
void DrawTile(Screen& screen, const ProgramState& state, int n, int px, int py);

// The picture shrunk to fit a width x height box, its shape kept (each pixel the nearest
// of the picture's); a picture that fits is returned as it is.
Picture FittedPicture(const Picture& picture, int width, int height);

// Draws the picture keyed with its top-left at (x, y), shrunk when it is larger than the
// width x height box there, so that nothing of it falls outside the box.
void DrawKeyedWithin(Screen& screen, const Picture& picture, int x, int y, int width, int height);

// An entrance or a block of a map, which has no picture, as a width x height box at (x, y):
// filled yellow for an entrance and light red for a block, outlined in black, with the
// word of its short name ("Ent", "Blk") over its level's number in the font's glyphs.
// Draws nothing and gives false for any other value (the start has its own picture).
bool DrawMarkerBox(Screen& screen, const std::array<Picture, 128>& font, int16_t value, int x, int y, int width,
                   int height);

} // namespace vortale
