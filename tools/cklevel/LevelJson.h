// The JSON form of a level that cklevel dump writes and cklevel build reads:
//   {"width": W, "height": H, "tiles": [W*H numbers], "info": [W*H numbers], ...}
// Other keys ("episode", "number", anything) are allowed and not looked at.
#pragma once

#include <string>
#include <string_view>

#include "LevelFile.h"

namespace cklevel {

// Deepest nesting of arrays and objects read; a level needs two.
inline constexpr int kMaxJsonDepth = 64;
// Largest JSON file read: a pretty-printed dump of the largest level is far smaller.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{64} << 20;

// Reads a level image from JSON text. On failure returns false with a one-line reason
// that never quotes more than a short excerpt of the input.
bool LevelFromJson(std::string_view text, levelfile::LevelImage& image, std::string& why);

// A short, printable excerpt of text: at most `limit` bytes, control bytes escaped, "..."
// when it was cut.
std::string Excerpt(std::string_view text, std::size_t limit = 32);

}  // namespace cklevel
