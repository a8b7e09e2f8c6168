// What the window draws again after a present: the bands of changed rows, and where each
// picture pixel lands when the picture is scaled to the window.
#include "ScreenChanges.h"

#include <gtest/gtest.h>

namespace vortale {
namespace {

ScreenPixels Blank() {
    ScreenPixels pixels{};
    pixels.fill(15);
    return pixels;
}

void Set(ScreenPixels& pixels, int x, int y, uint8_t colour) { pixels[size_t(y) * Screen::kWidth + size_t(x)] = colour; }

TEST(ChangedBands, EachRunOfChangedRowsIsOneBandAsWideAsItsChanges) {
    const ScreenPixels shown = Blank();
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed; // pixels given another colour
        std::vector<ChangedBand> bands;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{17, 30}}, {{30, 30, 17, 17}}},
        {"the corners of the screen", {{0, 0}, {319, 0}, {0, 199}, {319, 199}}, {{0, 0, 0, 319}, {199, 199, 0, 319}}},
        // A cursor's four corners: rows 32 and 47 changed, the rows between them not.
        {"a cursor's corners", {{32, 32}, {47, 32}, {32, 47}, {47, 47}}, {{32, 32, 32, 47}, {47, 47, 32, 47}}},
        {"a glyph beside a status number",
         {{80, 64}, {87, 71}, {84, 66}, {200, 70}},
         {{64, 64, 80, 80}, {66, 66, 84, 84}, {70, 71, 87, 200}}},
        // A stroke down and to the right: each lower row reaches further right, and the band
        // takes the right end of its lowest row; down and to the left, the left end.
        {"a diagonal stroke down to the right", {{100, 20}, {101, 21}, {102, 22}, {103, 23}}, {{20, 23, 100, 103}}},
        {"a diagonal stroke down to the left", {{103, 40}, {102, 41}, {101, 42}, {100, 43}}, {{40, 43, 100, 103}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenPixels next = shown;
        for (const auto& [x, y] : c.changed) Set(next, x, y, 4);
        EXPECT_EQ(ChangedBands(shown, next), c.bands);
    }
}

TEST(ChangedBands, AWholeGlyphIsOneBand) {
    const ScreenPixels shown = Blank();
    ScreenPixels next = shown;
    for (int y = 96; y < 104; ++y)
        for (int x = 8; x < 16; ++x) Set(next, x, y, uint8_t(x + y));
    const std::vector<ChangedBand> expected = {{96, 103, 8, 15}};
    EXPECT_EQ(ChangedBands(shown, next), expected);
}

// Every area pixel shows the picture pixel under its centre, and the area range of a
// picture range holds exactly the area pixels that show it.
TEST(PictureScale, AreaRangesHoldExactlyThePixelsThatShowThePictureRange) {
    const struct {
        int w, h;
    } areas[] = {{320, 200}, {960, 600}, {960, 720}, {1280, 960}, {213, 133}, {321, 201}};
    for (const auto& a : areas) {
        SCOPED_TRACE(std::to_string(a.w) + "x" + std::to_string(a.h));
        const PictureScale scale(Screen::kWidth, Screen::kHeight, a.w, a.h);
        for (int x = 0; x < a.w; ++x) EXPECT_EQ(scale.SourceColumn(x), (2 * x + 1) * Screen::kWidth / (2 * a.w)) << x;
        for (int y = 0; y < a.h; ++y) EXPECT_EQ(scale.SourceRow(y), (2 * y + 1) * Screen::kHeight / (2 * a.h)) << y;
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 0}, {0, 319}, {17, 17}, {100, 140}, {319, 319}}) {
            for (int x = 0; x < a.w; ++x) {
                const bool shows = scale.SourceColumn(x) >= from && scale.SourceColumn(x) <= to;
                EXPECT_EQ(shows, x >= scale.FirstColumn(from) && x < scale.EndColumn(to)) << from << ".." << to << " at " << x;
            }
        }
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 0}, {0, 199}, {64, 71}, {199, 199}}) {
            for (int y = 0; y < a.h; ++y) {
                const bool shows = scale.SourceRow(y) >= from && scale.SourceRow(y) <= to;
                EXPECT_EQ(shows, y >= scale.FirstRow(from) && y < scale.EndRow(to)) << from << ".." << to << " at " << y;
            }
        }
    }
}

TEST(PictureScale, WholeMultiplesRepeatEveryPixelEvenlyAndFourByThreeSpreadsFiveRowsOverEighteen) {
    const PictureScale three(Screen::kWidth, Screen::kHeight, 960, 600);
    for (int c = 0; c < Screen::kWidth; ++c) EXPECT_EQ(three.EndColumn(c) - three.FirstColumn(c), 3) << c;
    for (int r = 0; r < Screen::kHeight; ++r) EXPECT_EQ(three.FirstRow(r), 3 * r) << r;
    // 200 rows over 720: 3.6 area rows a row, every five rows 18 area rows, none skipped.
    const PictureScale tall(Screen::kWidth, Screen::kHeight, 960, 720);
    int total = 0;
    for (int r = 0; r < 5; ++r) total += tall.EndRow(r) - tall.FirstRow(r);
    EXPECT_EQ(total, 18);
    for (int r = 0; r < Screen::kHeight; ++r) EXPECT_GE(tall.EndRow(r) - tall.FirstRow(r), 3) << r;
    EXPECT_EQ(tall.EndRow(199), 720);
}

} // namespace
} // namespace vortale
