/*
 * Checks a chosen level size against the limits of the header, width first, then height, then cell
 * count, and returns the first problem as text.
 */
#include "LevelSize.h"

namespace levelsize {

std::string SizeProblem(long long width, long long height) {
    if (width < kMinWidth || width > kMaxWidth)
        return "Width should be between " + std::to_string(kMinWidth) + " and " + std::to_string(kMaxWidth);
    if (height < kMinHeight || height > kMaxHeight)
        return "Height should be between " + std::to_string(kMinHeight) + " and " + std::to_string(kMaxHeight);
    // Both sides are within range by now, so the product cannot overflow.
    const long long cells = width * height;
    if (cells > kMaxCells)
        return "A level of " + std::to_string(width) + " x " + std::to_string(height) + " has " +
               std::to_string(cells) + " cells; the game plays levels of at most " + std::to_string(kMaxCells);
    return {};
}

}  // namespace levelsize
