// Whole-number rules shared by the tile strip, the pop-up palettes and the level
// preview: rounding pointer positions, the slot of a button set, cell counts and
// scroll ranges that a scroll bar can take; and the cell outline the strip and the
// palettes both draw.
#pragma once

#include <QRgb>
#include <Qt>

#include <cstdint>

class QScrollBar;
struct BlitTarget;

// A fractional pixel position as a whole number: nearest, halves to the even
// neighbour, held within the signed 16-bit range.
int16_t RoundPixel(double v);

// A whole number held within the signed 16-bit range (an item or tile number).
int16_t ClampToInt16(int v);

// The selected-tile slot of the buttons of a mouse event: 1 for exactly the right
// button, 0 for anything else.
int16_t ButtonSlot(Qt::MouseButtons Button);

// Cells of size cell (at least 1) needed to cover length pixels, a partly covered one
// counted: (length + cell - 1) div cell.
int CellsCovering(int length, int cell);

// Minimum 0, maximum at least 0, small step 1, page step at least 1. A scroll bar
// given a maximum below its minimum would move its minimum down instead, and a page
// step of 0 makes its page clicks do nothing.
void SetScrollRange(QScrollBar* bar, int maximum, int pageStep);

// The one-pixel outline of a picker cell: the four edges of the w x h box at (x, y),
// clipped to dest.
void OutlineBox(const BlitTarget& dest, int x, int y, int w, int h, QRgb colour);

// Marks on a picker cell whose item a mouse button holds (marks: 1 left, 2 right): the
// cell's outline, w x h at (x, y), in the button's colour, and a second ring just inside
// it, over the item's edge, in the right button's colour when that one holds it too (else
// the same colour). The gaps between cells stay as they are.
void MarkBox(const BlitTarget& dest, int x, int y, int w, int h, int marks);
inline constexpr QRgb kLeftMarkColour = 0xFFDC2828;
inline constexpr QRgb kRightMarkColour = 0xFF285AE6;
