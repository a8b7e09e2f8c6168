#include "TileDrawing.h"

#include "Program.h"

#include <algorithm>

namespace vortale {

void DrawTile(Screen& screen, const ProgramState& state, int n, int px, int py) {
    if (n >= state.tileCount) {
        screen.Fill(px, py, px + 15, py + 15, 12);
    } else if (n >= 0 && n < kMaxTiles) {
        screen.DrawOpaque(px, py, state.tiles[n]);
    }
}

Picture FittedPicture(const Picture& picture, int width, int height) {
    if (picture.Empty() || (picture.width <= width && picture.height <= height)) return picture;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int w = picture.width, h = picture.height;
    int fittedWidth = width, fittedHeight = height;
    if (width * h <= height * w) // the width decides
        fittedHeight = std::max(1, h * width / w);
    else
        fittedWidth = std::max(1, w * height / h);
    Picture fitted = Picture::Filled(fittedWidth, fittedHeight, kTransparent);
    for (int j = 0; j < fittedHeight; ++j)
        for (int i = 0; i < fittedWidth; ++i) fitted.Set(i, j, picture.At(i * w / fittedWidth, j * h / fittedHeight));
    return fitted;
}

void DrawKeyedWithin(Screen& screen, const Picture& picture, int x, int y, int width, int height) {
    if (picture.width <= width && picture.height <= height) {
        screen.DrawKeyed(x, y, picture);
        return;
    }
    screen.DrawKeyed(x, y, FittedPicture(picture, width, height));
}

} // namespace vortale
