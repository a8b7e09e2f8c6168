// Writing an episode's graphics as the game keeps them: EGAHEAD.CKn, EGALATCH.CKn and
// EGASPRIT.CKn, plain or LZW coded; GameGraphics reads them back. The demo data uses it
// to give the demo graphics in both kinds of folder, and the tests and benchmarks to make
// game files of their own.
//
// The layout is the released games': in each latch plane the 256 characters of the font
// (blank here) from 0, the tiles from 2048, then the (empty) bitmap area; the sprites
// packed one after another from the start of each sprite plane, their starts kept as
// paragraph and remainder. Planes are rounded up to 16 bytes.
#pragma once

#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GameFileSet {
    std::vector<uint8_t> head, latch, sprites;
};

// The three files of an episode from its tile sheet (13 tiles a row, tile i at column
// i mod 13, row i div 13; the first tileCount tiles are kept) and its sprite bitmaps by
// sprite number (three panels: colours, mask white where the background shows through,
// unused; panel widths are rounded up to whole bytes). Numbers 0 .. spriteCount - 1
// without a bitmap get an 8 x 8 sprite that shows nothing. coded gives LZW coded latch
// and sprite files and the header flags that say so. Colours are taken to the nearest
// of the 16 EGA colours. The coded files are lzw::Encode's.
GameFileSet BuildGameFiles(const QImage& tileSheet, int tileCount, const std::map<int, QImage>& sprites,
                           int spriteCount, bool coded);

// Writes the three files into folder (created when missing) as EGAHEAD.CKn, EGALATCH.CKn
// and EGASPRIT.CKn. On failure returns false with a one-line reason.
bool WriteGameFiles(const std::string& folder, int episode, const GameFileSet& files, std::string& error);
