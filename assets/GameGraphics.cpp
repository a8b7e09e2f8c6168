/*
 * Turns an episode's planar game files into the tile sheet and the three-panel sprite pictures.
 * Open or ReadHeader must succeed first: they fill header_, whose checked sizes and positions the
 * later steps index by. ReadTiles and ReadSprites then fetch their file and hand the bytes to
 * TilesFrom and SpritesFrom, which get plain planes from Planes and combine them eight pixels at a
 * time through kSpread. Pictures are handed over only once complete, so a failure leaves no
 * half-drawn one.
 */
#include "GameGraphics.h"

#include <algorithm>
#include <array>

#include "EgaPalette.h"
#include "FileLookup.h"
#include "InputFile.h"
#include "Lzw.h"

namespace {

// Neither reader checks bounds, so callers must know that at + 1, or at + 3 for U32, lies inside
// b. The bytes 0x34, 0x12 give 0x1234.
uint16_t U16(std::span<const uint8_t> b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

std::string Num(uint64_t n) { return std::to_string(n); }

AssetResult Damaged(const std::string& name, const std::string& why) {
    return AssetResult::Failure("The game file " + name + " is damaged: " + why + ".");
}

// The 16 colours as opaque pixels, and the two mask colours.
constexpr std::array<QRgb, 16> kColours = [] {
    std::array<QRgb, 16> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = 0xFF000000u | ega::kRgb[i];
    return c;
}();
QRgb Colour(int index) { return kColours[static_cast<std::size_t>(index)]; }
const QRgb kMaskShows = 0xFFFFFFFFu;  // white: the background shows through
const QRgb kMaskDraws = 0xFF000000u;

// The eight pixels of a plane byte, one to a byte of a 64-bit word, leftmost (bit 7)
// in the lowest: byte k of kSpread[b] is bit 7 - k of b.
constexpr std::array<uint64_t, 256> kSpread = [] {
    // For b = 0x81 the set bits 7 and 0 are k = 0 and k = 7, giving 0x0100000000000001. Each byte
    // is only 0 or 1, which leaves room to shift a word by up to 3 without spilling into the next
    // pixel.
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if ((b >> (7 - k)) & 1) t[static_cast<std::size_t>(b)] |= uint64_t{1} << (8 * k);
    return t;
}();

// The colour numbers of the eight pixels of the bytes at `at` of four planes, one to a
// byte as in kSpread: plane p gives bit p.
uint64_t EightColours(const uint8_t* planes, std::size_t planeSize, std::size_t at) {
    // A pixel set in planes 0 and 2 alone gets 1 | 4 = 5, magenta. The furthest read is 3 *
    // planeSize + at, so all four planes must be present and at below planeSize.
    return kSpread[planes[at]] | kSpread[planes[planeSize + at]] << 1 | kSpread[planes[2 * planeSize + at]] << 2 |
           kSpread[planes[3 * planeSize + at]] << 3;
}

}  // namespace

std::string GameGraphics::FileName(const std::string& stem, int episode) {
    return stem + ".CK" + std::to_string(episode);
}

std::string GameGraphics::HeaderFile(const std::string& folder, int episode) {
    if (episode < 1 || episode > 3) return "";
    return fileio::FindFileIgnoringCase(folder, FileName("EGAHEAD", episode));
}

AssetResult GameGraphics::ReadFile(const std::string& stem, std::vector<uint8_t>& bytes, std::string& path) const {
    const std::string name = FileName(stem, episode_);
    path = fileio::FindFileIgnoringCase(folder_, name);
    if (path.empty()) return AssetResult::Failure("The game file " + fileio::PathInFolder(folder_, name) + " does not exist.");
    if (const fileio::FileResult read = fileio::ReadWholeFile(path, bytes, kMaxFileBytes); !read)
        return AssetResult::Failure("The game file " + path + " cannot be read: " + read.message + ".");
    return AssetResult::Success();
}

AssetResult GameGraphics::Open(const std::string& folder, int episode) {
    folder_ = folder;
    episode_ = episode;
    // Cleared before anything can fail, so a failed Open cannot leave the tables of an episode
    // opened earlier beside the new folder_ and episode_.
    header_ = EgaHeader();
    if (episode < 1 || episode > 3) return AssetResult::Failure("There is no episode " + Num(episode) + ".");
    std::vector<uint8_t> bytes;
    std::string path;
    if (AssetResult r = ReadFile("EGAHEAD", bytes, path); !r) return r;
    return ReadHeader(bytes, path);
}

AssetResult GameGraphics::ReadHeader(std::span<const uint8_t> b, const std::string& name) {
    header_ = EgaHeader();
    headerName_ = name;
    if (b.size() < EgaHeader::kBytes)
        return Damaged(name, Num(b.size()) + " bytes are too short for its " + Num(EgaHeader::kBytes) + "-byte header");
    // The values go into a local header that replaces header_ only after every check below, so a
    // refused file leaves the empty one. The last read takes bytes 46 and 47, just inside the 48
    // tested above.
    EgaHeader h;
    h.latchPlaneSize = U32(b, 0);
    h.spritePlaneSize = U32(b, 4);
    h.bitmapTable = U32(b, 8);
    h.spriteTable = U32(b, 12);
    h.fontCount = U16(b, 16);
    h.fontStart = U32(b, 18);
    h.tileCount = U16(b, 28);
    h.tileStart = U32(b, 30);
    h.bitmapCount = U16(b, 34);
    h.bitmapStart = U32(b, 36);
    h.spriteCount = U16(b, 40);
    h.spriteStart = U32(b, 42);
    h.flags = U16(b, 46);

    // With planes of at most 1 MiB, the five of a sprite file come to 5 MiB at most, which bounds
    // the size Planes asks for and keeps it within 32 bits.
    if (h.latchPlaneSize > kMaxPlaneBytes)
        return Damaged(name, "its latch plane size of " + Num(h.latchPlaneSize) + " bytes is more than the " +
                                 Num(kMaxPlaneBytes) + " a game can use");
    if (h.spritePlaneSize > kMaxPlaneBytes)
        return Damaged(name, "its sprite plane size of " + Num(h.spritePlaneSize) + " bytes is more than the " +
                                 Num(kMaxPlaneBytes) + " a game can use");
    // The sum is taken in 64 bits because a table position can be any 32-bit number: 0xFFFFFFF0
    // plus one 16-byte entry would otherwise wrap to 0 and pass.
    if (uint64_t{h.bitmapTable} + uint64_t{h.bitmapCount} * EgaHeader::kBitmapEntryBytes > b.size())
        return Damaged(name, "its table of " + Num(h.bitmapCount) + " bitmaps at byte " + Num(h.bitmapTable) +
                                 " runs past its end at " + Num(b.size()) + " bytes");
    if (uint64_t{h.spriteTable} + uint64_t{h.spriteCount} * EgaHeader::kSpriteRecordBytes > b.size())
        return Damaged(name, "its table of " + Num(h.spriteCount) + " sprites at byte " + Num(h.spriteTable) +
                                 " runs past its end at " + Num(b.size()) + " bytes");
    // A palette of no tiles has nothing to offer, and what was picked from it would be tile -1.
    if (h.tileCount == 0) return Damaged(name, "it declares no tiles");
    // A 16 x 16 tile takes 16 rows of 2 bytes, so 32 bytes in each plane. This test is what lets
    // TilesFrom index the planes without checking.
    if (uint64_t{h.tileStart} + uint64_t{h.tileCount} * 32 > h.latchPlaneSize)
        return Damaged(name, "its " + Num(h.tileCount) + " tiles from byte " + Num(h.tileStart) +
                                 " of a latch plane run past the plane's " + Num(h.latchPlaneSize) + " bytes");
    h.sprites.resize(h.spriteCount);
    for (std::size_t i = 0; i < h.sprites.size(); ++i) {
        // Only the first 8 of a record's 128 bytes are read; the table test above keeps them
        // inside b. With the table at 48, sprite 2 starts at 48 + 256 = 304.
        const std::size_t at = h.spriteTable + i * EgaHeader::kSpriteRecordBytes;
        h.sprites[i] = {U16(b, at), U16(b, at + 2), U16(b, at + 4), U16(b, at + 6)};
    }
    header_ = std::move(h);
    return AssetResult::Success();
}

AssetResult GameGraphics::Planes(std::span<const uint8_t> file, const std::string& name, bool coded, int planeCount,
                                 uint32_t planeSize, std::vector<uint8_t>& planes) {
    planes.clear();
    const uint64_t size = uint64_t{planeSize} * static_cast<uint64_t>(planeCount);
    const std::string what = Num(static_cast<uint64_t>(planeCount)) + " planes of " + Num(planeSize) + " bytes";
    uint32_t length = 0;
    const bool hasLength = lzw::CodedLength(file, length);
    // A file of exactly its planes' size is plain whatever the flags say, and one whose
    // length field gives exactly that size is coded: the flags of a modified game are
    // not always right, and neither reading can be mistaken for the other in practice.
    if (file.size() != size && (coded || (hasLength && length == size))) {
        // Without a length field only the coded flag can have led here, since the other way in
        // needs hasLength.
        if (!hasLength)
            return Damaged(name, Num(file.size()) + " bytes are too short for the " + Num(lzw::kHeaderBytes) +
                                     " bytes before its LZW codes");
        if (length != size)
            return Damaged(name, "its LZW length field gives " + Num(length) + " bytes, but its " + what + " make " +
                                     Num(size));
        std::string why;
        if (!lzw::Decode(file, length, planes, why)) {
            planes.clear();
            return Damaged(name, "it " + why);
        }
        return AssetResult::Success();
    }
    // The game reads no further than the planes, so bytes after them do no harm.
    if (file.size() < size)
        return Damaged(name, "it has " + Num(file.size()) + " bytes, but its " + what + " need " + Num(size));
    // Four planes of 2496 bytes take the first 9984, so a plain file of 10000 loses its last 16
    // bytes.
    planes.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    return AssetResult::Success();
}

AssetResult GameGraphics::ReadTiles(QImage& sheet, int& count, PictureBudget& budget) const {
    std::vector<uint8_t> bytes;
    std::string path;
    if (AssetResult r = ReadFile("EGALATCH", bytes, path); !r) return r;
    if (AssetResult r = TilesFrom(bytes, path, sheet, budget); !r) return r;
    // Set last, so count is untouched when the file or its tiles fail.
    count = header_.tileCount;
    return AssetResult::Success();
}

AssetResult GameGraphics::TilesFrom(std::span<const uint8_t> latchFile, const std::string& name, QImage& sheet,
                                    PictureBudget& budget) const {
    const EgaHeader& h = header_;
    // Rounds up to whole rows: 13 tiles give 25 / 13 = 1 row, 14 give 26 / 13 = 2.
    const int rows = (h.tileCount + kTilesPerRow - 1) / kTilesPerRow;
    const int width = kTilesPerRow * kTileSize, height = rows * kTileSize;
    if (height > kMaxPictureSide)
        return Damaged(headerName_, "its " + Num(h.tileCount) + " tiles make a sheet of " + Num(height) +
                                        " rows, more than can be used");
    std::vector<uint8_t> planes;
    if (AssetResult r = Planes(latchFile, name, h.flags & EgaHeader::kLatchCoded, EgaHeader::kLatchPlanes,
                               h.latchPlaneSize, planes);
        !r)
        return r;
    if (AssetResult r = budget.Take(width, height, name); !r) return r;
    QImage out(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    if (out.isNull()) return AssetResult::Failure("Not enough memory for the tiles of " + name + ".");
    // Every pixel is written below but those of a last row the tiles do not fill.
    if (h.tileCount % kTilesPerRow != 0) out.fill(Colour(ega::Black));
    for (int i = 0; i < h.tileCount; ++i) {
        // Tile 14 goes to column 1, row 1, so left and top are both 16; its bytes begin 448 after
        // tileStart in each plane.
        const std::size_t tile = h.tileStart + std::size_t{32} * static_cast<std::size_t>(i);
        const int left = (i % kTilesPerRow) * kTileSize, top = (i / kTilesPerRow) * kTileSize;
        for (int y = 0; y < kTileSize; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(top + y)) + left;
            for (int half = 0; half < 2; ++half) {
                const uint64_t colours =
                    EightColours(planes.data(), h.latchPlaneSize, tile + static_cast<std::size_t>(2 * y + half));
                // The lowest byte of the word is the leftmost pixel, so k counts from left to
                // right. The mask 0xF keeps the index within the 16 of kColours.
                for (int k = 0; k < 8; ++k) line[8 * half + k] = Colour(static_cast<int>(colours >> (8 * k) & 0xF));
            }
        }
    }
    // The height is 0 only with the empty header, as ReadHeader refuses a file of no tiles; the
    // one-row image made above to stay valid is then dropped for a null one.
    sheet = height > 0 ? out : QImage();
    return AssetResult::Success();
}

// Proves that each wanted sprite is in the table and lies inside a plane, which the unchecked
// indexing in SpritesFrom relies on. Both ReadSprites and SpritesFrom call it, since the latter
// can also be called on its own.
AssetResult GameGraphics::CheckSprites(const std::vector<int>& numbers) const {
    const EgaHeader& h = header_;
    for (const int n : numbers) {
        if (n < 0 || n >= h.spriteCount)
            return Damaged(headerName_, "it has " + Num(h.spriteCount) + " sprites, but sprite " +
                                            std::to_string(n) + " is needed");
        const EgaSprite& s = h.sprites[static_cast<std::size_t>(n)];
        const uint64_t start = uint64_t{h.spriteStart} + 16 * uint64_t{s.paragraph} + s.remainder;
        const uint64_t bytes = uint64_t{s.widthBytes} * s.height;
        // A sprite with no width or height reads nothing, so its position does not matter and it
        // passes.
        if (bytes > 0 && start + bytes > h.spritePlaneSize)
            return Damaged(headerName_, "its sprite " + std::to_string(n) + " (" + Num(s.widthBytes) + " x " +
                                            Num(s.height) + " bytes from byte " + Num(start) +
                                            " of a sprite plane) runs past the plane's " +
                                            Num(h.spritePlaneSize) + " bytes");
        // The limit applies to the whole bitmap: three panels of 8 pixels a byte make 24 *
        // widthBytes, so 4 bytes give 96 pixels across.
        if (bytes > 0 && (24 * int64_t{s.widthBytes} > kMaxPictureSide || s.height > kMaxPictureSide))
            return Damaged(headerName_, "its sprite " + std::to_string(n) + " of " + Num(8 * uint64_t{s.widthBytes}) +
                                            " x " + Num(s.height) + " pixels is larger than can be used");
    }
    return AssetResult::Success();
}

AssetResult GameGraphics::ReadSprites(const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                                      PictureBudget& budget) const {
    // The table is checked first, so that a wrong sprite number costs no decoding.
    if (AssetResult r = CheckSprites(numbers); !r) return r;
    std::vector<uint8_t> bytes;
    std::string path;
    if (AssetResult r = ReadFile("EGASPRIT", bytes, path); !r) return r;
    return SpritesFrom(bytes, path, numbers, bitmaps, budget);
}

AssetResult GameGraphics::SpritesFrom(std::span<const uint8_t> spriteFile, const std::string& name,
                                      const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                                      PictureBudget& budget) const {
    // Emptied at once and filled only at the end, so a failure on a later sprite leaves none of
    // the earlier ones.
    bitmaps.clear();
    if (AssetResult r = CheckSprites(numbers); !r) return r;
    const EgaHeader& h = header_;
    std::vector<uint8_t> planes;
    if (AssetResult r = Planes(spriteFile, name, h.flags & EgaHeader::kSpritesCoded, EgaHeader::kSpritePlanes,
                               h.spritePlaneSize, planes);
        !r)
        return r;
    const std::size_t planeSize = h.spritePlaneSize;
    const uint8_t* mask = planes.data() + 4 * planeSize;
    std::vector<QImage> out;
    out.reserve(numbers.size());
    for (const int n : numbers) {
        const EgaSprite& s = h.sprites[static_cast<std::size_t>(n)];
        const int w = 8 * s.widthBytes, rows = s.height;
        if (w == 0 || rows == 0) {
            // A null picture keeps bitmaps[i] matched to numbers[i].
            out.emplace_back();
            continue;
        }
        if (AssetResult r = budget.Take(3 * w, rows, name); !r) return r;
        QImage bitmap(3 * w, rows, QImage::Format_RGB32);
        if (bitmap.isNull()) return AssetResult::Failure("Not enough memory for the sprites of " + name + ".");
        bitmap.fill(Colour(ega::Black));  // the unused third panel
        const std::size_t start = std::size_t{h.spriteStart} + 16 * std::size_t{s.paragraph} + s.remainder;
        for (int y = 0; y < rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
            for (int b = 0; b < s.widthBytes; ++b) {
                // Rows follow one another without padding: for a sprite 4 bytes wide, y = 2 and b
                // = 1 give start + 9.
                const std::size_t at = start + static_cast<std::size_t>(y) * s.widthBytes + static_cast<std::size_t>(b);
                const uint64_t colours = EightColours(planes.data(), planeSize, at), shows = kSpread[mask[at]];
                for (int k = 0; k < 8; ++k) {
                    // A set mask bit wins over the colour planes: the first panel gets black even
                    // where they hold another colour.
                    const bool through = (shows >> (8 * k)) & 1;
                    line[8 * b + k] = through ? Colour(ega::Black) : Colour(static_cast<int>(colours >> (8 * k) & 0xF));
                    line[w + 8 * b + k] = through ? kMaskShows : kMaskDraws;
                }
            }
        }
        out.push_back(std::move(bitmap));
    }
    bitmaps = std::move(out);
    return AssetResult::Success();
}
