/*
 * Converts screen cells of two bytes each, character code then attribute, into UTF-8 lines.
 * ExitScreenText walks the complete rows and passes each code through Cp437ToUnicode, which picks
 * between two tables and plain ASCII. With colours on, AppendSgr writes an escape sequence only
 * where the attribute changes from one cell to the next within a row.
 */
#include "ExitScreen.h"

#include <array>

namespace vortale {

namespace {

// Glyphs of codes 0..31 and 127..255; 32..126 are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The table starts at code 127, so it needs 129 entries: code 128 is entry 1 (0x00C7) and code 255
// is entry 128.
constexpr std::array<char32_t, 129> kHigh = {
    0x2302, // 127
    // 128..143
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 144..159
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 160..175
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176..191: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 192..207
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 208..223
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224..239: Greek and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 240..255
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// PC colour number (blue is bit 0, red bit 2) to the ANSI colour number (red bit 0, blue bit 2).
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Bit 3 of the foreground selects the bright range from 90 instead of 30. Attribute 0x1E has
// foreground 14 and background 1, which gives 90 + 3 and 40 + 4, so "0;93;44". The leading 0
// clears earlier settings, so a sequence does not depend on the one before it.
void AppendSgr(std::string& out, uint8_t attribute) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    out += "\x1b[0;";
    out += std::to_string((fg & 8 ? 90 : 30) + kAnsi[size_t(fg & 7)]);
    out += ';';
    out += std::to_string(40 + kAnsi[size_t(bg)]);
    out += 'm';
}

} // namespace

char32_t Cp437ToUnicode(uint8_t code) {
    if (code < 32) return kLow[code];
    if (code < 127) return char32_t(code);
    return kHigh[size_t(code - 127)];
}

std::string ExitScreenText(const std::vector<uint8_t>& cells, bool ansi) {
    constexpr size_t kRowBytes = 80 * 2;
    std::string out;
    const size_t rows = cells.size() / kRowBytes;
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* cell = cells.data() + row * kRowBytes;
        std::string line;
        // No attribute equals -1, so the first cell of a row always sets its colours; the reset
        // that ended the previous row makes this necessary.
        int current = -1;
        for (size_t column = 0; column < 80; ++column) {
            const uint8_t code = cell[2 * column];
            const uint8_t attribute = cell[2 * column + 1] & 0x7F; // blink bit ignored
            if (ansi && attribute != current) {
                AppendSgr(line, attribute);
                current = attribute;
            }
            AppendUtf8(line, Cp437ToUnicode(code));
        }
        // Trailing blanks stay in a coloured row because their background shows. In plain text
        // codes 0 and 32 both became spaces and are trimmed, while code 255 became a no-break
        // space and stays.
        if (ansi) {
            line += "\x1b[0m";
        } else {
            while (!line.empty() && line.back() == ' ') line.pop_back();
        }
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace vortale
