// Loading bitmaps and the stretched copy against QPainter.
#include <QImage>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "Picture.h"

using namespace fixtures;

// Saves one picture at three depths and expects the same RGB32 pixels from each. BMP rows are
// padded to 4 bytes, so 7 pixels take 4 bytes at 4 bits, 8 at 8 bits and 24 at 24 bits; a reader
// with the wrong row length would shift the rows after the first.
TEST(LoadPicture, ReadsFourEightAndTwentyFourBitBitmapsAtTheirPixelSize) {
    ScratchFolder dir;
    const int w = 7, h = 5;  // odd sizes, so row padding matters
    std::vector<QRgb> palette;
    // Red alone tells the 16 entries apart, so a wrong index always shows as a wrong colour.
    for (int i = 0; i < 16; ++i) palette.push_back(qRgb(i * 16, 255 - i * 16, (i * 40) & 0xff));
    std::vector<uint8_t> indices;
    QImage expected(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Steps of 3 across and 5 down make neighbours differ and no two of the 5 rows alike,
            // so shifted or upside-down rows are noticed.
            const uint8_t v = static_cast<uint8_t>((x * 3 + y * 5) % 16);
            indices.push_back(v);
            expected.setPixel(x, y, palette[v]);
        }
    ASSERT_TRUE(Save4BitBmp(dir.File("four.bmp"), w, h, palette, indices));

    QImage eight(w, h, QImage::Format_Indexed8);
    eight.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) eight.setPixel(x, y, indices[static_cast<std::size_t>(y * w + x)]);
    ASSERT_TRUE(SaveBmp(eight, dir.File("eight.bmp")));
    ASSERT_TRUE(SaveBmp(expected.convertToFormat(QImage::Format_RGB888), dir.File("24.bmp")));

    for (const char* name : {"four.bmp", "eight.bmp", "24.bmp"}) {
        SCOPED_TRACE(name);
        QImage loaded;
        AssetResult r = LoadPicture(dir.File(name), loaded);
        ASSERT_TRUE(r.ok) << r.message;
        // The depth of the file must not show in the result: callers get RGB32 in each case.
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_EQ(loaded.size(), QSize(w, h));
        EXPECT_EQ(FirstDifference(loaded, expected), "");
    }
}

// Where file names are case-sensitive, opening the requested name directly would fail, so the
// loader has to match it without regard to case.
TEST(LoadPicture, FindsTheFileWhateverTheLetterCaseOfItsName) {
    ScratchFolder dir;
    ASSERT_TRUE(SaveBmp(NumberedSheet(16, 16), dir.File("1TIL0000.BMP")));
    QImage loaded;
    EXPECT_TRUE(LoadPicture(dir.File("1til0000.bmp"), loaded).ok);
    EXPECT_EQ(loaded.size(), QSize(16, 16));
}

TEST(LoadPicture, ReportsMissingAndUnreadableFiles) {
    ScratchFolder dir;
    {
        // The text starts with the BMP signature BM, so the file has to be refused for what
        // follows it. The enclosing block closes the stream, which puts the bytes on disk before
        // they are loaded.
        std::ofstream junk(dir.File("junk.bmp"), std::ios::binary);
        junk << "BM this is not a bitmap";
    }
    QImage keep = NumberedSheet(4, 4), picture = keep;
    // The last path has no folder either, so a search for the name has no directory to look
    // through.
    for (const std::string& path : {dir.File("missing.bmp"), dir.File("junk.bmp"), dir.Path() + "/nofolder/x.bmp"}) {
        SCOPED_TRACE(path);
        AssetResult r = LoadPicture(path, picture);
        EXPECT_FALSE(r.ok);
        // The message must contain the file name, the part after the last slash.
        EXPECT_NE(r.message.find(path.substr(path.rfind('/') + 1)), std::string::npos) << r.message;
        EXPECT_EQ(picture, keep);  // untouched on failure
    }
}

// Bitmaps that are no file, too large, or declare more pixels than can be drawn are
// refused with their name, before their pixels are allocated; the picture is untouched.
TEST(LoadPicture, RefusesWhatIsNotAFileAndSizesBeyondTheLimits) {
    ScratchFolder dir;
    // With no writer at the other end, an ordinary open for reading would wait forever, so the
    // loader has to look at the kind of file before opening it.
    ASSERT_EQ(::mkfifo(dir.File("fifo.bmp").c_str(), 0644), 0);  // reading it would block
    std::filesystem::create_directory(dir.File("folder.bmp"));
    // One pixel over the limit on one side only: the pixel count is small, so the side length
    // itself must be checked.
    ASSERT_TRUE(SaveBmp(NumberedSheet(kMaxPictureSide + 1, 1), dir.File("wide.bmp")));
    {
        // A 24-bit header declaring 100000 x 100000 pixels over 4 bytes of data.
        const unsigned char header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                        0xA0, 0x86, 0x01, 0, 0xA0, 0x86, 0x01, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                        4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 1, 2, 3, 4};
        // At 4 bytes a pixel the declared size would need 40 GB, though the file holds only 58
        // bytes.
        std::ofstream out(dir.File("huge.bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"fifo.bmp", "not a regular file"},
                 {"folder.bmp", "is a directory"},
                 {"wide.bmp", "16385 x 1 pixels, more than can be used"},
                 {"huge.bmp", "cannot be read"}};
    const QImage keep = NumberedSheet(4, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = keep;
        const AssetResult r = LoadPicture(dir.File(c.name), picture);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.name), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        EXPECT_EQ(picture, keep);
    }
}

// A source longer than the fixed-point walk can step through draws nothing, on either
// path, instead of sampling from wrapped-around positions.
TEST(StretchBlit, SourcesLongerThanTheLimitDrawNothing) {
    // 100 pixels over the limit in width; the height of 2 is harmless, so the width alone must
    // stop the drawing.
    const QImage wide = NumberedSheet(kMaxPictureSide + 100, 2);
    QImage dest(8, 8, QImage::Format_RGB32);
    dest.fill(0xFF123456u);
    const QImage before = dest;
    StretchBlit(dest, 0, 0, 8, 8, wide, 0, 0, wide.width(), 2, RasterOp::Copy);
    EXPECT_EQ(dest, before);
    // The second path takes a prepared target and scales instead of images and sizes, so it needs
    // the length check as well.
    BlitTarget target;
    ASSERT_TRUE(BlitTargetOf(dest, target));
    // MakeBlitScale takes the source length first and the drawn length second: here one column, 8
    // rows high.
    StretchBlit(target, 0, 0, BlitSourceOf(wide), 0, 0, MakeBlitScale(wide.width(), 1), MakeBlitScale(2, 8),
                RasterOp::Copy);
    EXPECT_EQ(dest, before);
    // At the limit it still draws.
    StretchBlit(dest, 0, 0, 8, 8, wide, 0, 0, kMaxPictureSide, 2, RasterOp::Copy);
    EXPECT_NE(dest, before);
}

// The fast stretch must give QPainter's pixels for every raster result, every power-of-
// two scale the sets use, odd scales of odd-sized sprites, and every kind of clipping.
struct BlitCase {
    int sw, sh;  // source rectangle size
    int dw, dh;  // drawn size
};
// Found by GoogleTest through the parameter's type, so it must stay in the namespace of BlitCase.
// Failures then name a case like "33x24 to 16x12" instead of dumping its bytes.
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh; }

// Holds no state; it only ties the tests to their BlitCase parameter.
class StretchBlitMatchesPainter : public ::testing::TestWithParam<BlitCase> {};

TEST_P(StretchBlitMatchesPainter, ForAllRasterResultsAndPositions) {
    const BlitCase c = GetParam();
    // With the offsets of 19 and 11 below, 2 columns and 2 rows remain beyond the rectangle.
    // Sampling one pixel too far then reads a real pixel of the sheet and shows up as a
    // difference.
    const QImage src = NumberedSheet(c.sw + 21, c.sh + 13);
    const QImage bg = Background(70, 50);
    const int sx = 19, sy = 11;  // a rectangle away from the origin of the source
    // For a drawn width of 16 these are -17, -15, -9, -1, 0, 3, 54, 62, 69 and 70: wholly outside
    // on either side, one column visible at either edge, cut near the middle, and fully inside.
    // The 70 is the width of the background, so both have to change together.
    const int xs[] = {-c.dw - 1, -c.dw + 1, -c.dw / 2 - 1, -1, 0, 3, 70 - c.dw, 70 - c.dw / 2, 69, 70};
    // The same idea for the background's height of 50: one row visible at the top or bottom, cut
    // near the middle, and uncut where the drawn height fits.
    const int ys[] = {-c.dh + 1, -c.dh / 2, 0, 5, 50 - c.dh / 2 - 1, 49};
    const struct {
        RasterOp op;
        QPainter::CompositionMode mode;
    } ops[] = {{RasterOp::Copy, kCopy}, {RasterOp::And, kAnd}, {RasterOp::Or, kOr}};
    // 3 operations at 10 by 6 positions make 180 comparisons for each scale.
    for (const auto& o : ops)
        for (int x : xs)
            for (int y : ys) {
                // Both start from the same background, so pixels drawn outside the clipped
                // rectangle count as differences too.
                QImage mine = bg, reference = bg;
                StretchBlit(mine, x, y, c.dw, c.dh, src, sx, sy, c.sw, c.sh, o.op);
                PainterDraw(reference, QRect(x, y, c.dw, c.dh), src, QRect(sx, sy, c.sw, c.sh), o.mode);
                ASSERT_EQ(FirstDifference(mine, reference), "")
                    << "op " << static_cast<int>(o.op) << " at (" << x << "," << y << ")";
            }
}

// The 16-pixel cases run from a sixteenth to four times the size. The others mix ratios: 33 to 16
// is not a whole factor while 24 to 12 is, so the two axes must be scaled independently.
INSTANTIATE_TEST_SUITE_P(Scales, StretchBlitMatchesPainter,
                         ::testing::Values(BlitCase{16, 16, 1, 1}, BlitCase{16, 16, 2, 2}, BlitCase{16, 16, 4, 4},
                                           BlitCase{16, 16, 8, 8}, BlitCase{16, 16, 16, 16},
                                           BlitCase{16, 16, 32, 32}, BlitCase{16, 16, 64, 64},
                                           BlitCase{33, 24, 16, 12}, BlitCase{33, 24, 66, 48},
                                           BlitCase{35, 21, 18, 10}, BlitCase{35, 21, 4, 3},
                                           BlitCase{24, 32, 3, 4}));

TEST(StretchBlit, AndAndOrCombineBitsWithTheSurface) {
    QImage dest(2, 1, QImage::Format_RGB32);
    dest.setPixel(0, 0, 0xff12f0f0);
    dest.setPixel(1, 0, 0xff12f0f0);
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, 0xffff0f00);
    src.setPixel(1, 0, 0xff00000f);
    // Each call covers one pixel, so the results stay apart: 12f0f0 and ff0f00 give 120000, while
    // 12f0f0 or 00000f gives 12f0ff. Alpha is ff on both sides and stays so.
    StretchBlit(dest, 0, 0, 1, 1, src, 0, 0, 1, 1, RasterOp::And);
    StretchBlit(dest, 1, 0, 1, 1, src, 1, 0, 1, 1, RasterOp::Or);
    EXPECT_EQ(dest.pixel(0, 0), 0xff120000u);
    EXPECT_EQ(dest.pixel(1, 0), 0xff12f0ffu);
}

TEST(StretchBlit, SurfaceSharedWithAnotherImageIsNotChangedThroughIt) {
    QImage original = Background(8, 8);
    QImage copy = original;  // implicitly shared
    // A deep copy is needed here. A plain assignment would share the same buffer, and the
    // comparison with original would hold even after a stray write.
    const QImage before = original.copy();
    // The blit has to detach copy from the shared buffer before it writes.
    StretchBlit(copy, 0, 0, 8, 8, NumberedSheet(8, 8), 0, 0, 8, 8, RasterOp::Copy);
    EXPECT_EQ(original, before);
    EXPECT_NE(copy, before);
}

TEST(FillBox, FillsExactlyTheClippedBox) {
    // On the 10 x 8 surface the first box loses its rows below 7, the second and third keep 2 x 2
    // pixels in opposite corners, and the last ends at x = -3 and must draw nothing.
    for (const QRect box : {QRect(3, 4, 5, 6), QRect(-2, -3, 4, 5), QRect(8, 6, 10, 10), QRect(-5, 2, 3, 3)}) {
        QImage dest = Background(10, 8), expected = dest;
        FillBox(dest, box.x(), box.y(), box.width(), box.height(), qRgb(1, 2, 3));
        // The expected picture tests each pixel against the unclipped box, so it does not depend
        // on any clipping arithmetic.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (box.contains(x, y)) expected.setPixel(x, y, qRgb(1, 2, 3));
        EXPECT_EQ(FirstDifference(dest, expected), "") << box.x() << "," << box.y();
    }
}

// A half goes to the even neighbour, so 16.5 and 17.5 part ways to 16 and 18, where rounding
// halves up would give 17 and 18.
TEST(DrawnPixels, RoundsHalvesToEvenAndStaysInRange) {
    EXPECT_EQ(DrawnPixels(16.5), 16);
    EXPECT_EQ(DrawnPixels(17.5), 18);
    EXPECT_EQ(DrawnPixels(0.5), 0);
    EXPECT_EQ(DrawnPixels(1.0), 1);
    // Negative sizes become 0, which callers can take as nothing to draw.
    EXPECT_EQ(DrawnPixels(-3.0), 0);
    // Converting a double beyond the range of int is undefined in C++, so the value has to be
    // limited to 1 << 30 before the conversion.
    EXPECT_EQ(DrawnPixels(1e300), 1 << 30);
}
