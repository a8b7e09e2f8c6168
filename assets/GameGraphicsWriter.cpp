/*
 * Builds an episode's three game files in memory from a tile sheet and sprite pictures, then
 * writes them out. BuildGameFiles fixes where each tile and sprite lies before it allocates the
 * zeroed planes, sets pixel bits in them, and fills the header last from the same positions, laid
 * out as GameGraphics::ReadHeader reads them. Planes are coded only at the very end, so all
 * positions refer to plain data. WriteGameFiles takes the result and adds the folder and the
 * episode.
 */
#include "GameGraphicsWriter.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <array>

#include "AtomicFile.h"
#include "EgaPalette.h"
#include "GameGraphics.h"
#include "Lzw.h"

namespace {

void PutU16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

uint32_t RoundUp16(uint64_t n) { return static_cast<uint32_t>((n + 15) / 16 * 16); }

// Sets bit `bit` (7 = leftmost pixel) of the byte at `at` in each plane that colour has.
void PutPixel(std::vector<uint8_t>& planes, std::size_t planeSize, std::size_t at, int bit, int colour, int planeCount) {
    // Bits are only ever set, so the planes must start as zeros, and a pixel written twice would
    // mix both colours. Colour 5 sets the bit in planes 0 and 2.
    for (int p = 0; p < planeCount; ++p)
        if ((colour >> p) & 1) planes[p * planeSize + at] |= static_cast<uint8_t>(1 << bit);
}

int EgaIndex(QRgb pixel) { return ega::Nearest(pixel & 0xFFFFFFu); }

struct PackedSprite {
    int number;
    QImage bitmap;  // null: the 8 x 8 sprite that shows nothing
    uint16_t widthBytes, height;
    uint32_t start;
};

}  // namespace

GameFileSet BuildGameFiles(const QImage& tileSheet, int tileCount, const std::map<int, QImage>& sprites,
                           int spriteCount, bool coded) {
    const QImage sheet = tileSheet.convertToFormat(QImage::Format_RGB32);
    // Limits the count to the whole tiles the sheet has, so the pixel reads below stay inside it;
    // a null sheet gives 0.
    tileCount = std::clamp(tileCount, 0, (sheet.width() / 16) * (sheet.height() / 16));
    const int perRow = std::max(sheet.width() / 16, 1);

    // ---- EGALATCH: font, tiles, no bitmaps ----
    constexpr uint32_t kFontCount = 256, kFontStart = 0, kTileStart = kFontCount * 8;
    // The font takes 256 * 8 = 2048 bytes and is left all zero. With 14 tiles the tiles end at
    // 2048 + 448 = 2496, which is also the bitmap start and the plane size, as there are no
    // bitmaps.
    const uint32_t tilesEnd = kTileStart + 32 * static_cast<uint32_t>(tileCount);
    const uint32_t bitmapStart = RoundUp16(tilesEnd);
    const uint32_t latchPlane = RoundUp16(bitmapStart);
    std::vector<uint8_t> latch(std::size_t{latchPlane} * 4, 0);
    for (int i = 0; i < tileCount; ++i) {
        const int left = (i % perRow) * 16, top = (i / perRow) * 16;
        // Pixel x = 10, y = 3 is in byte 2 * 3 + 1 = 7 of the tile, at bit 7 - 2 = 5.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                PutPixel(latch, latchPlane, kTileStart + 32 * static_cast<std::size_t>(i) + 2 * y + x / 8, 7 - x % 8,
                         EgaIndex(sheet.pixel(left + x, top + y)), 4);
    }

    // ---- EGASPRIT: sprites packed from 0, each at paragraph * 16 + remainder ----
    std::vector<PackedSprite> packed;
    uint32_t offset = 0;
    for (int n = 0; n < spriteCount; ++n) {
        // A number without a picture still takes 1 byte x 8 rows, so each number below spriteCount
        // has a record and its own place in the planes.
        PackedSprite s{n, QImage(), 1, 8, offset};
        if (const auto it = sprites.find(n); it != sprites.end() && !it->second.isNull()) {
            s.bitmap = it->second.convertToFormat(QImage::Format_RGB32);
            // A panel is a third of the width, rounded up to whole bytes: 60 pixels give a panel
            // of 20 and 3 bytes, whose last 4 columns become background.
            s.widthBytes = static_cast<uint16_t>((s.bitmap.width() / 3 + 7) / 8);
            s.height = static_cast<uint16_t>(s.bitmap.height());
        }
        offset += uint32_t{s.widthBytes} * s.height;
        packed.push_back(std::move(s));
    }
    const uint32_t spritePlane = RoundUp16(offset);
    std::vector<uint8_t> sprit(std::size_t{spritePlane} * 5, 0);
    for (const PackedSprite& s : packed) {
        // A panel of 0 makes the test on x true throughout for a null bitmap, so its pixels are
        // never asked for.
        const int panel = s.bitmap.isNull() ? 0 : s.bitmap.width() / 3;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < 8 * s.widthBytes; ++x) {
                const std::size_t at = s.start + static_cast<std::size_t>(y) * s.widthBytes + x / 8;
                const int bit = 7 - x % 8;
                // Outside the picture, and wherever its mask is white, the background shows.
                const bool shows = x >= panel || EgaIndex(s.bitmap.pixel(panel + x, y)) == ega::White;
                if (shows)
                    sprit[4 * std::size_t{spritePlane} + at] |= static_cast<uint8_t>(1 << bit);
                else
                    PutPixel(sprit, spritePlane, at, bit, EgaIndex(s.bitmap.pixel(x, y)), 4);
            }
    }

    // ---- EGAHEAD: header, (empty) bitmap table, sprite table ----
    constexpr uint32_t kHeader = EgaHeader::kBytes;
    std::vector<uint8_t> head(kHeader + EgaHeader::kSpriteRecordBytes * std::size_t(spriteCount), 0);
    PutU32(head, 0, latchPlane);
    PutU32(head, 4, spritePlane);
    PutU32(head, 8, kHeader);   // bitmap table
    PutU32(head, 12, kHeader);  // sprite table, right after the empty bitmap table
    PutU16(head, 16, kFontCount);
    PutU32(head, 18, kFontStart);
    PutU16(head, 28, static_cast<uint32_t>(tileCount));
    PutU32(head, 30, kTileStart);
    PutU16(head, 34, 0);
    PutU32(head, 36, bitmapStart);
    PutU16(head, 40, static_cast<uint32_t>(spriteCount));
    PutU32(head, 42, 0);
    // Both flags go together because the two files are coded or left plain together below.
    PutU16(head, 46, coded ? EgaHeader::kLatchCoded | EgaHeader::kSpritesCoded : 0);
    for (const PackedSprite& s : packed) {
        const std::size_t record = kHeader + EgaHeader::kSpriteRecordBytes * std::size_t(s.number);
        // Entries 1 to 3 serve the game's copies shifted within a byte: one byte wider,
        // the rest as entry 0, hit box included.
        for (int entry = 0; entry < 4; ++entry) {
            const std::size_t at = record + 32 * std::size_t(entry);
            PutU16(head, at, s.widthBytes + (entry > 0 ? 1 : 0));
            PutU16(head, at + 2, s.height);
            // A start of 56 is stored as remainder 8 and paragraph 3.
            PutU16(head, at + 4, s.start % 16);
            PutU16(head, at + 6, s.start / 16);
            // Hit box over the whole sprite, in 1/256 pixel, right and bottom inclusive.
            PutU16(head, at + 12, (8u * s.widthBytes - 1) * 256 & 0xFFFF);
            PutU16(head, at + 14, (s.height - 1u) * 256 & 0xFFFF);
            // The name has the last 16 bytes of the 32-byte entry; SPR and at most 10 digits leave
            // zeros after it.
            const std::string name = "SPR" + std::to_string(s.number);
            std::copy(name.begin(), name.end(), head.begin() + static_cast<std::ptrdiff_t>(at + 16));
        }
    }

    GameFileSet files;
    files.head = std::move(head);
    files.latch = coded ? lzw::Encode(latch) : std::move(latch);
    files.sprites = coded ? lzw::Encode(sprit) : std::move(sprit);
    return files;
}

bool WriteGameFiles(const std::string& folder, int episode, const GameFileSet& files, std::string& error) {
    if (!QDir().mkpath(QString::fromStdString(folder))) {
        error = "cannot create folder " + folder;
        return false;
    }
    const std::pair<const char*, const std::vector<uint8_t>*> each[] = {
        {"EGAHEAD", &files.head}, {"EGALATCH", &files.latch}, {"EGASPRIT", &files.sprites}};
    // Stops at the first file that fails, with those before it already written.
    for (const auto& [stem, bytes] : each) {
        const std::string path = folder + "/" + GameGraphics::FileName(stem, episode);
        if (const fileio::FileResult r = fileio::WriteFileAtomic(path, *bytes); !r) {
            error = "cannot write " + path + ": " + r.message;
            return false;
        }
    }
    return true;
}
