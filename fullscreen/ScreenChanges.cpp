/*
 * Compares two screens row by row into bands, and builds one set of lookup tables per axis for
 * scaling. The two parts share no state: a band's inclusive rows and columns become half-open
 * window ranges only when looked up in the tables.
 */
#include "ScreenChanges.h"

#include <cstring>

namespace vortale {

std::vector<ChangedBand> ChangedBands(const ScreenPixels& shown, const ScreenPixels& next) {
    constexpr int w = Screen::kWidth;
    std::vector<ChangedBand> bands;
    bool open = false;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const uint8_t* a = shown.data() + size_t(y) * w;
        const uint8_t* b = next.data() + size_t(y) * w;
        if (std::memcmp(a, b, w) == 0) {
            open = false;
            continue;
        }
        // The row is known to differ, so both scans stop at a changed pixel and need no bounds
        // check.
        int left = 0, right = w - 1;
        while (a[left] == b[left]) ++left;
        while (a[right] == b[right]) --right;
        if (open) {
            ChangedBand& band = bands.back();
            band.bottom = y;
            if (left < band.left) band.left = left;
            if (right > band.right) band.right = right;
        } else {
            bands.push_back({y, y, left, right});
            open = true;
        }
    }
    return bands;
}

PictureScale::PictureScale(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    Map(pictureWidth, areaWidth, sourceColumn_, firstColumn_);
    Map(pictureHeight, areaHeight, sourceRow_, firstRow_);
}

void PictureScale::Map(int picture, int area, std::vector<int>& source, std::vector<int>& first) {
    source.resize(size_t(area > 0 ? area : 0));
    // The centre of area pixel i lies at (i + 1/2) * picture / area picture pixels.
    for (int i = 0; i < area; ++i) source[size_t(i)] = int((int64_t(2 * i + 1) * picture) / (2 * int64_t(area)));
    // Here `area` means "not shown", and the extra last entry closes the last pixel's range. Four
    // picture pixels on two area pixels give sources 1, 3 and, after the backward pass, firsts 0,
    // 0, 1, 1, 2: pixels 0 and 2 get empty ranges.
    first.assign(size_t(picture) + 1, area);
    for (int i = area - 1; i >= 0; --i) first[size_t(source[size_t(i)])] = i;
    // A picture pixel no area pixel shows starts where the next one that is shown does.
    for (int p = picture - 1; p >= 0; --p)
        if (first[size_t(p)] > first[size_t(p) + 1]) first[size_t(p)] = first[size_t(p) + 1];
}

} // namespace vortale
