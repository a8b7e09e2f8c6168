// The JSON form of a level, as cklevel dump writes it and cklevel build reads it, and as
// tessarine puts a copied rectangle of cells on the clipboard:
//   {"width": W, "height": H, "episode": E, "number": N, "tiles": [W*H numbers], "info": [W*H numbers]}
// Planes hold the level's 16-bit words as numbers 0..65535, cells in row order. Readers
// need only width, height, tiles and info; other keys are allowed and not looked at.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LevelFile.h"

namespace leveljson {

// Deepest nesting of arrays and objects read; a level needs two.
inline constexpr int kMaxJsonDepth = 64;
// Largest JSON file read: a pretty-printed dump of the largest level is far smaller.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{64} << 20;

// A level as read from JSON: its size and planes, and the episode and number when the text
// gives them as whole numbers.
struct JsonLevel {
    levelfile::LevelImage image;
    std::optional<int> episode;
    std::optional<int> number;
};

// Reads a level from JSON text. On failure returns false with a one-line reason that never
// quotes more than a short excerpt of the input.
bool LevelFromJson(std::string_view text, JsonLevel& level, std::string& why);
bool LevelFromJson(std::string_view text, levelfile::LevelImage& image, std::string& why);

// The JSON text of a level on one line, keys in the order above.
std::string LevelToJson(const levelfile::LevelImage& image, int episode, int number);

// A short, printable excerpt of text: at most `limit` bytes, control bytes escaped, "..."
// when it was cut.
std::string Excerpt(std::string_view text, std::size_t limit = 32);

}  // namespace leveljson
