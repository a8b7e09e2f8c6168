// What a window showing the 320x200 screen has to draw again: the parts of the picture
// that changed since it was last shown, and where each picture pixel lands when the
// picture is scaled to the window. The SDL front end uses both so that a blinking cursor
// or an animated marker costs a few pixels, not the whole window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Screen.h"

namespace vortale {

using ScreenPixels = std::array<uint8_t, Screen::kWidth * Screen::kHeight>;

// A run of rows that changed, and the columns between the first and the last changed
// pixel of any of them; all bounds inclusive.
struct ChangedBand {
    int top, bottom, left, right;
    bool operator==(const ChangedBand&) const = default;
};

// The changed pixels of `next` against `shown`, as bands of consecutive changed rows,
// top to bottom. None when the two are the same.
std::vector<ChangedBand> ChangedBands(const ScreenPixels& shown, const ScreenPixels& next);

// Nearest-neighbour scaling of a picture onto an area of the window: every area pixel
// shows the picture pixel under its centre. Whole multiples repeat each pixel evenly; a
// 4:3 picture (200 rows over 240 rows' worth of area) repeats some rows once more.
class PictureScale {
public:
    PictureScale() = default;
    PictureScale(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

    int SourceColumn(int x) const { return sourceColumn_[size_t(x)]; }
    int SourceRow(int y) const { return sourceRow_[size_t(y)]; }
    // The area columns [first, end) that show picture columns `from`..`to` (inclusive);
    // empty when the area is narrower than the picture and shows none of them.
    int FirstColumn(int from) const { return firstColumn_[size_t(from)]; }
    int EndColumn(int to) const { return firstColumn_[size_t(to) + 1]; }
    int FirstRow(int from) const { return firstRow_[size_t(from)]; }
    int EndRow(int to) const { return firstRow_[size_t(to) + 1]; }

private:
    static void Map(int picture, int area, std::vector<int>& source, std::vector<int>& first);

    std::vector<int> sourceColumn_, sourceRow_; // per area column or row
    std::vector<int> firstColumn_, firstRow_;   // per picture column or row, and one past the last
};

} // namespace vortale
