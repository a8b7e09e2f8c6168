/*
 * Draws over a tile's picture what the tile does, and keeps finished pictures of small tiles so
 * that they need drawing only once. DrawTileOverlay works straight on the target from a tile's
 * property, taking its sizes from LineThickness and MarkSide and its mark from MarkOf. The cache
 * goes through the same function: Prepare fixes the tile set, table, filler and cell size, Picture
 * then calls Make for a tile not yet asked for, and CopyPixels can put the resulting rows on a
 * target. Prepare has to come before Picture, since without it the cache has no states and each
 * lookup gives null.
 */
#include "TileLook.h"

#include <cstring>

#include "TileSet.h"

#include <algorithm>
#include <cstdint>

namespace tilelook {

// An eighth of the shorter side, at least one pixel: a 16 x 16 cell gets 2, a 4 x 4 cell gets 1.
int LineThickness(int w, int h) { return std::max(1, std::min(w, h) / 8); }

// The mark starts one line thickness in from the corner, so its side is capped at what remains. At
// 16 x 16 that is 16 * 3 / 8 = 6; at 4 x 4 the minimum of 4 is cut to 3.
int MarkSide(int w, int h) {
    // Inside the cell from the corner its lines leave free, whatever the zoom.
    const int m = std::min(w, h);
    return std::min(std::max(4, m * 3 / 8), m - LineThickness(w, h));
}

Mark MarkOf(int16_t behaviour) {
    namespace b = tilebehaviour;
    // The offset within the four doors picks the colour, and the keys below use the same index, so
    // door kDoor1 + 2 and key kKey1 + 2 both take kKeyColours[2].
    if (behaviour >= b::kDoor1 && behaviour < b::kDoor1 + 4) return {true, true, kKeyColours[behaviour - b::kDoor1]};
    if (behaviour >= b::kKey1 && behaviour < b::kKey1 + 4) return {true, false, kKeyColours[behaviour - b::kKey1]};
    if ((behaviour >= b::kPoints500 && behaviour <= b::kPogo) || behaviour == b::kAnkh || behaviour == b::kAmmo)
        return {true, false, kItemColour};
    switch (behaviour) {
    case b::kExit: return {true, false, kExitColour};
    case b::kTeleporter: return {true, false, kTeleporterColour};
    case b::kLightSwitch:
    case b::kSwitchOn:
    case b::kSwitchOff: return {true, false, kSwitchColour};
    case b::kMessage: return {true, false, kMessageColour};
    default: return {};
    }
}

} // namespace tilelook

namespace {

// The colour laid over w x h pixels at (x, y), clipped to dest, at alpha / 256.
void Tint(const BlitTarget& dest, int x, int y, int w, int h, QRgb colour, int alpha) {
    // The far edges are summed in 64 bits so that a large position plus size cannot overflow
    // before it is clipped.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min<int64_t>(int64_t{x} + w, dest.width), y1 = std::min<int64_t>(int64_t{y} + h, dest.height);
    if (!dest.bits || x0 >= x1 || y0 >= y1) return;
    // The two weights add up to 256, so a channel never exceeds 255 or spills into its neighbour.
    // With alpha 112, a channel of 100 under a colour channel of 255 becomes (100 * 144 + 255 *
    // 112) >> 8 = 167.
    const uint32_t keep = 256 - uint32_t(alpha);
    const uint32_t r = uint32_t(qRed(colour)) * uint32_t(alpha), g = uint32_t(qGreen(colour)) * uint32_t(alpha),
                   b = uint32_t(qBlue(colour)) * uint32_t(alpha);
    for (int row = y0; row < y1; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(dest.bits + row * dest.stride);
        for (int col = x0; col < x1; ++col) {
            const uint32_t p = d[col];
            const uint32_t pr = (((p >> 16) & 0xff) * keep + r) >> 8, pg = (((p >> 8) & 0xff) * keep + g) >> 8,
                           pb = ((p & 0xff) * keep + b) >> 8;
            // The top byte stays as it was; only the three colour channels are blended.
            d[col] = (p & 0xff000000u) | (pr << 16) | (pg << 8) | pb;
        }
    }
}

} // namespace

void DrawTileOverlay(const BlitTarget& dest, const TileProperty& property, int x, int y, int w, int h) {
    using namespace tilelook;
    // Comes before the size test, so that cells too small for lines and marks still show the tint.
    if (property.behaviour == tilebehaviour::kDeadly) Tint(dest, x, y, w, h, kDeadlyColour, kDeadlyAlpha);
    if (w < kSmallestMarkedCell || h < kSmallestMarkedCell) return;
    const int t = LineThickness(w, h);
    if (property.left != 0) FillBox(dest, x, y, t, h, kBlockingColour);
    if (property.right != 0) FillBox(dest, x + w - t, y, t, h, kBlockingColour);
    if (property.bottom != 0) FillBox(dest, x, y + h - t, w, t, kBlockingColour);
    // The top line is drawn after the sides, so its colour wins in the corner pixels they share.
    switch (property.top) {
    case 0: break;
    case static_cast<uint16_t>(TileTop::Smooth): {
        // Dashes from the left edge: on, off, on, ...
        const int dash = std::max(2, w / 8);
        // The last dash is cut at the cell's right edge: with w = 5 and dashes of 2, the one at 4
        // is a single pixel wide.
        for (int dx = 0; dx < w; dx += 2 * dash) FillBox(dest, x + dx, y, std::min(dash, w - dx), t, kSmoothColour);
        break;
    }
    case static_cast<uint16_t>(TileTop::Ice):
        FillBox(dest, x, y, w, t, kIceColour);
        // A line one pixel thick gets no core, which would otherwise cover the ice colour
        // completely.
        if (t >= 2) FillBox(dest, x, y + t / 2, w, std::max(1, t / 4), kIceCoreColour);
        break;
    default: FillBox(dest, x, y, w, t, kBlockingColour); break; // blocking, and values no source names
    }
    const Mark mark = MarkOf(property.behaviour);
    if (!mark.shown) return;
    const int side = MarkSide(w, h);
    const int mx = x + t, my = y + t;
    // The edge is a full square with the colour laid inside it. For a 16 x 16 cell the side is 6,
    // the coloured part 4 x 4, and a hollow mark's ring of 1 leaves a 2 x 2 hole.
    FillBox(dest, mx, my, side, side, kMarkEdgeColour);
    FillBox(dest, mx + 1, my + 1, side - 2, side - 2, mark.colour);
    if (mark.hollow) {
        const int ring = std::max(1, side / 6);
        FillBox(dest, mx + 1 + ring, my + 1 + ring, side - 2 - 2 * ring, side - 2 - 2 * ring, kMarkEdgeColour);
    }
}

// Has to agree with what DrawTileOverlay draws: Make keeps no picture for a tile refused here, so
// a new kind of overlay needs its condition added.
bool OverlayShows(const TileProperty& property) {
    return property.behaviour == tilebehaviour::kDeadly || property.BlocksAnySide() ||
           tilelook::MarkOf(property.behaviour).shown;
}

void CopyPixels(const BlitTarget& dest, const uint32_t* pixels, int w, int h, int x, int y) {
    if (!dest.bits) return;
    // A picture wholly inside the target needs no clipping, so its rows are copied in full.
    if (x >= 0 && y >= 0 && x + w <= dest.width && y + h <= dest.height) {
        uchar* row = dest.bits + y * dest.stride + x * qsizetype{4};
        for (int r = 0; r < h; ++r, row += dest.stride, pixels += w) std::memcpy(row, pixels, size_t(w) * 4);
        return;
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min<int64_t>(int64_t{x} + w, dest.width), y1 = std::min<int64_t>(int64_t{y} + h, dest.height);
    // The source offset skips what was clipped: at x = -3 each row starts at its fourth pixel. A
    // picture wholly to one side gives a negative width, which max turns into 0 before it becomes
    // an unsigned size.
    for (int row = y0; row < y1; ++row)
        std::memcpy(dest.bits + row * dest.stride + x0 * qsizetype{4}, pixels + std::size_t(row - y) * w + (x0 - x),
                    size_t(std::max(0, x1 - x0)) * 4);
}

bool TileOverlayCache::Prepare(const TileSet& tiles, const TileProperties& properties, QRgb filler) {
    const int w = DrawnPixels(tiles.RenderWidth()), h = DrawnPixels(tiles.RenderHeight());
    if (w <= 0 || h <= 0 || int64_t{w} * h > kLargestKeptCell) {
        Clear();
        return false;
    }
    // Tiles and table are compared by address only, so a change inside the same object goes
    // unnoticed here and needs a Clear from the holder. Both pointers are borrowed and must stay
    // valid while pictures are being made.
    if (w != width_ || h != height_ || filler != filler_ || &tiles != tiles_ || &properties != properties_) {
        Clear();
        width_ = w, height_ = h, filler_ = filler;
        tiles_ = &tiles, properties_ = &properties;
        cellPixels_ = std::size_t(w) * std::size_t(h);
        state_.assign(static_cast<std::size_t>(properties.EntryCount()), kUnknown);
    }
    return true;
}

// Expects a tile number Picture has already checked against state_. The outcome is recorded either
// way, so a plain tile is not looked up again.
void TileOverlayCache::Make(int tile) {
    const std::size_t at = static_cast<std::size_t>(tile);
    const TileProperty* property = properties_->Find(tile);
    if (!property || !OverlayShows(*property)) {
        state_[at] = kPlain;
        return;
    }
    // Room for the whole table is taken at the first tile that needs it, so later tiles do not
    // move the pixels and pointers from Picture hold until the cache is cleared.
    if (pixels_.size() < state_.size() * cellPixels_) pixels_.resize(state_.size() * cellPixels_);
    BlitTarget target;
    target.bits = reinterpret_cast<uchar*>(pixels_.data() + at * cellPixels_);
    target.stride = qsizetype{4} * width_;
    target.width = width_;
    target.height = height_;
    target.rgb32 = true;
    tiles_->DrawOn(target, static_cast<int16_t>(tile), 0, 0, filler_);
    DrawTileOverlay(target, *property, 0, 0, width_, height_);
    state_[at] = kKept;
}

// Nulling tiles_ makes the next Prepare see a mismatch and set everything up afresh, so filler_
// can keep its old value.
void TileOverlayCache::Clear() {
    state_.clear();
    pixels_.clear();
    tiles_ = nullptr;
    properties_ = nullptr;
    cellPixels_ = 0;
    width_ = height_ = 0;
}
