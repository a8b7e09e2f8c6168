// The writer of EGAHEAD, EGALATCH and EGASPRIT: what it writes, plain or LZW coded, the
// reader gives back as the tiles and sprites it was made from.
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "EgaPalette.h"
#include "GameGraphics.h"
#include "GameGraphicsWriter.h"

using namespace fixtures;

namespace {

QRgb Ega(int colour) { return 0xFF000000u | ega::kRgb[size_t(colour) % 16]; }

// 14 tiles on a sheet of two rows of 13, every pixel one of the 16 colours; the slots
// after the last tile are magenta, which must not be written.
QImage TileSheet() {
    QImage sheet(13 * 16, 2 * 16, QImage::Format_RGB32);
    sheet.fill(Ega(ega::Magenta));
    for (int i = 0; i < 14; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sheet.setPixel((i % 13) * 16 + x, (i / 13) * 16 + y, Ega(i + x + 3 * y));
    return sheet;
}

// A three-panel bitmap of panel width pw: colours, then the mask, white where the
// background shows (the left column and the bottom row), then a panel nobody reads.
QImage Sprite(int pw, int h, int seed) {
    QImage bitmap(3 * pw, h, QImage::Format_RGB32);
    bitmap.fill(Ega(ega::LightGreen));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool shows = x == 0 || y == h - 1;
            bitmap.setPixel(x, y, Ega(seed + x * y));
            bitmap.setPixel(pw + x, y, Ega(shows ? ega::White : ega::Black));
        }
    return bitmap;
}

// What the reader gives for a written sprite: its panel rounded up to whole bytes, black
// and white mask where the background shows (the bitmap's mask and the added columns).
QImage ReadBack(const QImage& source, int widthBytes) {
    const int pw = source.width() / 3, panel = 8 * widthBytes;
    QImage expected(3 * panel, source.height(), QImage::Format_RGB32);
    expected.fill(Ega(ega::Black));
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < panel; ++x) {
            const bool shows = x >= pw || source.pixel(pw + x, y) == Ega(ega::White);
            if (!shows) expected.setPixel(x, y, source.pixel(x, y));
            expected.setPixel(panel + x, y, Ega(shows ? ega::White : ega::Black));
        }
    return expected;
}

}  // namespace

TEST(GameGraphicsWriter, WrittenFilesReadBackAsTheirTilesAndSpritesInEitherCoding) {
    QImage sheet = TileSheet();
    sheet.setPixel(5, 0, qRgb(0x10, 0x10, 0xB0));  // not an EGA colour: taken to blue
    // Sprite 1 has no bitmap: it is written as 8 x 8 of background.
    const std::map<int, QImage> sprites = {{0, Sprite(10, 5, 3)}, {2, Sprite(8, 3, 9)}};

    for (const bool coded : {false, true}) {
        SCOPED_TRACE(coded ? "LZW coded" : "plain");
        const GameFileSet files = BuildGameFiles(sheet, 14, sprites, 3, coded);
        ScratchFolder dir;
        std::string error;
        ASSERT_TRUE(WriteGameFiles(dir.Path(), 2, files, error)) << error;

        GameGraphics game;
        AssetResult r = game.Open(dir.Path(), 2);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(game.Header().flags, coded ? EgaHeader::kLatchCoded | EgaHeader::kSpritesCoded : 0);
        EXPECT_EQ(files.latch.size() == 4 * game.Header().latchPlaneSize, !coded);

        QImage tiles;
        int count = 0;
        PictureBudget budget;
        r = game.ReadTiles(tiles, count, budget);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(count, 14);
        ASSERT_EQ(tiles.size(), QSize(13 * 16, 2 * 16));
        for (int y = 0; y < tiles.height(); ++y)
            for (int x = 0; x < tiles.width(); ++x) {
                const bool written = x / 16 + 13 * (y / 16) < 14;
                const QRgb want = x == 5 && y == 0 ? Ega(ega::Blue) : written ? sheet.pixel(x, y) : Ega(ega::Black);
                ASSERT_EQ(tiles.pixel(x, y), want) << "pixel (" << x << ", " << y << ")";
            }

        std::vector<QImage> bitmaps;
        r = game.ReadSprites({0, 1, 2}, bitmaps, budget);
        ASSERT_TRUE(r) << r.message;
        ASSERT_EQ(bitmaps.size(), 3u);
        EXPECT_EQ(bitmaps[0].convertToFormat(QImage::Format_RGB32), ReadBack(sprites.at(0), 2));
        QImage blank(24, 8, QImage::Format_RGB32);
        blank.fill(Ega(ega::Black));
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x) blank.setPixel(x, y, Ega(ega::White));
        EXPECT_EQ(bitmaps[1].convertToFormat(QImage::Format_RGB32), blank);
        EXPECT_EQ(bitmaps[2].convertToFormat(QImage::Format_RGB32), ReadBack(sprites.at(2), 1));
    }
}
