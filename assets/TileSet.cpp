/*
 * Keeps one bitmap of equally sized tiles and copies single tiles from it, stretched by a power of
 * two, onto a destination image. The loaders all end in LoadFromPicture, which replaces bitmap,
 * row length and count together, and they reach it only once a picture has been read successfully.
 * Drawing does not work from the zoom directly but from sizes, scales and a source description
 * that UpdateDrawing derives, so a change of bitmap or zoom has to be followed by that call.
 */
#include "TileSet.h"

#include "EpisodeFolder.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Raises a too small exponent step by step: for 16-pixel tiles, -6 gives 0.25 pixels, -5 gives
// 0.5, and -4 gives 1, where it stops. The drawn sizes are refreshed only after the final exponent
// is known.
void TileSet::SetZoom(int16_t newZoom) {
    zoom_ = newZoom;
    while ((RenderWidth() < 1 || RenderHeight() < 1) && zoom_ < std::numeric_limits<int16_t>::max()) ++zoom_;
    UpdateDrawing();
}

void TileSet::UpdateDrawing() {
    drawnWidth_ = DrawnPixels(RenderWidth());
    // The scales below take the drawn sizes, so both must be set first.
    drawnHeight_ = DrawnPixels(RenderHeight());
    xScale_ = MakeBlitScale(width_, drawnWidth_);
    yScale_ = MakeBlitScale(height_, drawnHeight_);
    // DrawOn reads source_ rather than tiles_; without this refresh it would go on using the
    // description of the former bitmap.
    source_ = BlitSourceOf(tiles_);
}

double TileSet::RenderWidth() const { return std::ldexp(static_cast<double>(width_), zoom_); }
double TileSet::RenderHeight() const { return std::ldexp(static_cast<double>(height_), zoom_); }

void TileSet::Draw(int16_t TileIndex, QImage& Dest, int xd, int yd) const {
    BlitTarget target;
    if (BlitTargetOf(Dest, target)) {
        DrawOn(target, TileIndex, xd, yd, ButtonShadowColour());
    } else if (TileIndex >= 0 && TileIndex < count_) {
        // Taken when no BlitTarget can be had for Dest: the same tile choice as in DrawOn, but
        // working on the images themselves.
        StretchBlit(Dest, xd, yd, drawnWidth_, drawnHeight_, tiles_, (TileIndex % tilesPerRow_) * width_,
                    (TileIndex / tilesPerRow_) * height_, width_, height_, RasterOp::Copy);
    } else {
        FillBox(Dest, xd, yd, drawnWidth_, drawnHeight_, ButtonShadowColour());
    }
}

void TileSet::DrawOn(const BlitTarget& Dest, int16_t TileIndex, int xd, int yd, QRgb filler) const {
    // Also guards the divisions below: a count above 0 implies at least one tile per row.
    if (TileIndex >= 0 && TileIndex < count_) {
        // With 13 tiles per row, tile 30 is in column 4 of row 2, so its corner is at (64, 32).
        const int sx = (TileIndex % tilesPerRow_) * width_;
        const int sy = (TileIndex / tilesPerRow_) * height_;
        StretchBlit(Dest, xd, yd, source_, sx, sy, xScale_, yScale_, RasterOp::Copy);
    } else {
        FillBox(Dest, xd, yd, drawnWidth_, drawnHeight_, filler);
    }
}

AssetResult TileSet::LoadFromBitmap(const std::string& Filename) {
    PictureBudget budget;
    return LoadFromBitmap(Filename, budget);
}

AssetResult TileSet::LoadFromBitmap(const std::string& Filename, PictureBudget& budget) {
    // Loaded into a local picture and checked before the members are touched, so an early return
    // leaves the set unchanged.
    QImage picture;
    AssetResult r = LoadPicture(Filename, picture, budget);
    if (!r) return r;
    if (r = SheetHoldsATile(picture, width_, height_, Filename); !r) return r;
    LoadFromPicture(picture);
    return r;
}

AssetResult TileSet::LoadFromFolder(const std::string& Folder, int episode) {
    PictureBudget budget;
    return LoadFromFolder(Folder, episode, budget);
}

AssetResult TileSet::LoadFromFolder(const std::string& Folder, int episode, PictureBudget& budget) {
    QImage sheet;
    int count = 0;
    if (AssetResult r = EpisodeFolder::Find(Folder, episode).LoadTileSheet(sheet, count, budget); !r) return r;
    LoadFromPicture(sheet, count);
    return AssetResult::Success();
}

void TileSet::LoadFromPicture(const QImage& bitmap, int maxCount) {
    const QImage picture = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    const int perRow = picture.width() / width_;
    const int rows = picture.height() / height_;
    // A bitmap of more tiles than a 16-bit count holds keeps the first 32767.
    const int count = static_cast<int>(
        std::min<int64_t>({int64_t{perRow} * rows, std::numeric_limits<int16_t>::max(), std::max(maxCount, 0)}));
    tiles_ = picture;
    // Capping the row length keeps indexes right: if a row holds more than 32767 tiles, every
    // index below the count still falls in row 0.
    tilesPerRow_ = static_cast<int16_t>(std::min<int>(perRow, std::numeric_limits<int16_t>::max()));
    count_ = static_cast<int16_t>(count);
    UpdateDrawing();
}

void TileSet::LoadFromTileSet(const TileSet& t) {
    tiles_ = t.tiles_;
    tilesPerRow_ = t.tilesPerRow_;
    count_ = t.count_;
    // The drawn sizes and scales must come from this set's own zoom, not from t's.
    UpdateDrawing();
}

namespace {
// Whole-number operands and a truncated quotient, as the view code expects.
int TilesToCover(int pixels, double drawn) {
    // At least 1, so the division below cannot be by zero.
    const int64_t size = std::max<int64_t>(DrawnPixels(drawn), 1);
    // Rounds up: with 16-pixel tiles, 96 pixels need 111 / 16 = 6 tiles and 97 need 112 / 16 = 7.
    // The sum is 64-bit so that a large pixel count cannot overflow it.
    return static_cast<int>((int64_t{pixels} + size - 1) / size);
}
}  // namespace

int TileSet::PixelWToTiles(int w) const { return TilesToCover(w, RenderWidth()); }
int TileSet::PixelHToTiles(int h) const { return TilesToCover(h, RenderHeight()); }

TileSet TileSet::Clone() const {
    TileSet copy;
    copy.LoadFromTileSet(*this);
    return copy;
}
