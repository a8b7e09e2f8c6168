// The tile chooser (a grid of 13 tiles a row, key "t") and the sprite chooser (the
// episode's sprite pictures 6 a row with a field for any value, key "s"; on the world map
// the start and the entrances with their blocks instead). Both draw over the editing
// screen and put its text back when they end; the caller redraws the view.
#pragma once

#include <cstdint>
#include <string>

namespace vortale {

class Program;

// Enter makes the tile under the cursor current; "z", "x", "c" put it into a slot at once,
// so slot changes survive Esc.
void TileChooser(Program& program);

// Enter makes the sprite (or the map's place) under the cursor, or the value typed in the
// custom field, the current sprite; Esc changes nothing.
void SpriteChooser(Program& program);

// The number a typed value text stands for: leading spaces skipped, an optional sign,
// digits with an optional fraction, rounded to the nearest whole number (halves to the
// even one) and held within -32768..32767; 0 when the text starts with no number.
int16_t TypedValue(const std::string& text);

} // namespace vortale
