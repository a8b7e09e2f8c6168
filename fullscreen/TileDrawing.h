// Drawing one tile of the current episode the way every vortale screen does: the view,
// the tile strip, the slots, the tile chooser and the statistics screen; and a picture
// kept inside the place a screen has for it.
#pragma once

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

} // namespace vortale
