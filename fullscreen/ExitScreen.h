// Turns the stored 80x23 exit screen (character code, then colour attribute, per cell,
// as on the PC colour text screen) into text for a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Utf8.h"

namespace vortale {

// The Unicode character a code page 437 byte shows on the PC text screen. Control
// codes show as their glyphs (1 is a smiling face, 3 a heart); 0 is a blank.
char32_t Cp437ToUnicode(uint8_t code);

using fileio::AppendUtf8;

// With `ansi`, every cell takes its colours from its attribute: foreground from the low
// four bits, background from bits 4 to 6 (the blink bit is ignored); colours are reset
// at the end of every row. Without, plain UTF-8 text with trailing blanks trimmed.
// Each complete row of 80 cells ends with a newline, so the cursor ends on the line
// after the last row; a cut-off last row is dropped.
std::string ExitScreenText(const std::vector<uint8_t>& cells, bool ansi);

} // namespace vortale
