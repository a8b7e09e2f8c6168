// An episode's graphics in the game's own files: EGAHEAD.CKn (the tables), EGALATCH.CKn
// (font, 16 x 16 tiles and bitmaps in four EGA planes) and EGASPRIT.CKn (the sprites in
// four colour planes and a mask plane). Turns them into the pictures the exported
// bitmaps hold: the tile sheet of Ntil0000.bmp and the three-panel Nspr%04d.bmp files.
//
// Every number is little-endian. A plane holds one bit of each pixel's colour number
// (plane p is bit p: blue, green, red, intensity), eight pixels a byte with the leftmost
// in bit 7, images row by row. Positions inside a plane are the same in every plane.
// Episode 1's latch and sprite files are LZW coded (see Lzw.h); the header's flag word
// says which, but a file exactly the size of its planes is read as plain whatever it
// says, and one whose length field gives that size is decoded.
//
// Damaged files are refused with one line naming the file and what is wrong; every size
// is checked against the file and the limits below before anything is allocated.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Picture.h"

// Entry 0 of a sprite's 128-byte record (the other three serve the game's shifted copies).
struct EgaSprite {
    uint16_t widthBytes = 0;  // pixels / 8
    uint16_t height = 0;
    uint16_t remainder = 0;  // the sprite starts at the sprite area + 16 * paragraph + remainder
    uint16_t paragraph = 0;
};

// The 48-byte main header of EGAHEAD and the sprite table it points to.
struct EgaHeader {
    uint32_t latchPlaneSize = 0;
    uint32_t spritePlaneSize = 0;
    uint32_t bitmapTable = 0;  // positions in EGAHEAD
    uint32_t spriteTable = 0;
    uint16_t fontCount = 0;
    uint32_t fontStart = 0;  // positions inside a latch plane
    uint16_t tileCount = 0;
    uint32_t tileStart = 0;
    uint16_t bitmapCount = 0;
    uint32_t bitmapStart = 0;
    uint16_t spriteCount = 0;
    uint32_t spriteStart = 0;  // inside a sprite plane
    uint16_t flags = 0;
    std::vector<EgaSprite> sprites;

    static constexpr std::size_t kBytes = 48;
    static constexpr std::size_t kBitmapEntryBytes = 16;
    static constexpr std::size_t kSpriteRecordBytes = 128;
    static constexpr uint16_t kLatchCoded = 2;   // flag: EGALATCH is LZW coded
    static constexpr uint16_t kSpritesCoded = 1;  // flag: EGASPRIT is LZW coded
    static constexpr int kLatchPlanes = 4;
    static constexpr int kSpritePlanes = 5;  // four colours, then the mask
};

class GameGraphics {
public:
    // Largest plane either file may declare: sixteen times an EGA card's 64 KB plane.
    static constexpr uint32_t kMaxPlaneBytes = uint32_t{1} << 20;
    // Largest game file read (a coded one may exceed its planes a little).
    static constexpr uint64_t kMaxFileBytes = uint64_t{16} << 20;
    static constexpr int kTilesPerRow = 13;
    static constexpr int kTileSize = 16;

    // "EGAHEAD.CK1" for ("EGAHEAD", 1).
    static std::string FileName(const std::string& stem, int episode);
    // The episode's EGAHEAD in folder, found in any letter case; "" when there is none.
    static std::string HeaderFile(const std::string& folder, int episode);

    // Reads and checks the episode's EGAHEAD in folder; the other files are read from the
    // same folder later.
    AssetResult Open(const std::string& folder, int episode);
    // The same on the bytes of an EGAHEAD file; name is the file named in messages.
    AssetResult ReadHeader(std::span<const uint8_t> bytes, const std::string& name);
    const EgaHeader& Header() const { return header_; }

    // The tile sheet from EGALATCH: 13 tiles a row, tile i at column i mod 13, row i div 13,
    // as many rows as the tiles need (the rest of a last row black). count is the header's.
    AssetResult ReadTiles(QImage& sheet, int& count, PictureBudget& budget) const;
    AssetResult TilesFrom(std::span<const uint8_t> latchFile, const std::string& name, QImage& sheet,
                          PictureBudget& budget) const;

    // One three-panel sprite bitmap per sprite number from EGASPRIT, as Nspr%04d.bmp would
    // hold it: the colours (black where the background shows through), the mask (white
    // there, black elsewhere) and an unused black panel, each 8 x width-in-bytes wide. A
    // sprite of no pixels gives a null picture.
    AssetResult ReadSprites(const std::vector<int>& numbers, std::vector<QImage>& bitmaps, PictureBudget& budget) const;
    AssetResult SpritesFrom(std::span<const uint8_t> spriteFile, const std::string& name,
                            const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                            PictureBudget& budget) const;

    // The planes of a latch or sprite file, planeCount * planeSize bytes: the file itself
    // when it is exactly that size; else decoded when coded is set or its LZW length field
    // gives exactly that size; else the start of the file when it is longer (the game
    // reads no further). Fails with the reason otherwise.
    static AssetResult Planes(std::span<const uint8_t> file, const std::string& name, bool coded, int planeCount,
                              uint32_t planeSize, std::vector<uint8_t>& planes);

private:
    AssetResult ReadFile(const std::string& stem, std::vector<uint8_t>& bytes, std::string& path) const;
    AssetResult CheckSprites(const std::vector<int>& numbers) const;

    std::string folder_;
    std::string headerName_;
    int episode_ = 0;
    EgaHeader header_;
};
