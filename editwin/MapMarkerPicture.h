// A world map's entrance or block as the sprite palette and the Sprites dock show it: they
// have no picture of their own in the game.
#pragma once

#include <QRgb>
#include <QSize>

#include <cstdint>

#include "Picture.h"

// A box with the level's number, blue for the entrance and red for the block, inside the
// cell's box of `size` pixels at (x, y), the rest of the cell in `back`.
void DrawMapMarker(const BlitTarget& dest, int16_t value, int x, int y, QSize size, QRgb back);
