/*
 * Loads the object pictures of an episode, cuts them into sprite and mask pairs, and blits them at
 * a power-of-two zoom. The file names and numbers come from one table, and the loaders hand their
 * bitmaps to LoadFromPictures, which rebuilds both picture vectors and the count together. Both
 * vectors hold count_ + 1 pictures, shifted by one because slots start at -1. Reads go through
 * Sprites and SpriteMasks, which answer a bad slot with a null picture. Scaling happens while
 * drawing, so the stored pictures keep their own pixel size whatever the zoom.
 */
#include "SpriteSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "EpisodeFolder.h"
#include "FileLookup.h"

namespace {

// Slot -1 first, then 0 .. Count - 1; a file named in several rows is loaded for each.
const std::vector<std::string> kEpisodeFiles[3] = {
    {"1spr0032.bmp", "1spr0000.bmp", "1spr0048.bmp", "1spr0060.bmp", "1spr0075.bmp", "1spr0088.bmp",
     "1spr0098.bmp", "1spr0112.bmp", "1spr0112.bmp", "1spr0112.bmp", "1spr0112.bmp", "1spr0114.bmp"},
    {"2spr0032.bmp", "2spr0000.bmp", "2spr0074.bmp", "2spr0048.bmp", "2spr0096.bmp", "2spr0103.bmp",
     "2spr0112.bmp", "2spr0126.bmp", "2spr0128.bmp"},
    {"3spr0031.bmp", "3spr0000.bmp", "3spr0063.bmp", "3spr0047.bmp", "3spr0085.bmp", "3spr0122.bmp",
     "3spr0077.bmp", "3spr0093.bmp", "3spr0109.bmp", "3spr0111.bmp", "3spr0107.bmp", "3spr0107.bmp",
     "3spr0067.bmp", "3spr0114.bmp", "3spr0146.bmp", "3spr0103.bmp", "3spr0104.bmp", "3spr0000.bmp",
     "3spr0000.bmp", "3spr0000.bmp"},
};

// A function-local static, so Sprites and SpriteMasks can return a reference that outlives the
// call even when the slot does not exist.
const QImage& EmptyPicture() {
    static const QImage empty;
    return empty;
}

}  // namespace

// One null picture in each vector matches count_ = 0: slot -1 passes Valid even before a load and
// must have an element to index.
SpriteSet::SpriteSet() : sprites_(1), masks_(1) {}

// The empty list for another episode is also how LoadFromBitmaps recognises a file name it cannot
// use.
std::vector<std::string> SpriteSet::SpriteFiles(int episode) {
    if (episode < 1 || episode > 3) return {};
    return kEpisodeFiles[episode - 1];
}

// Takes the four digits after the "Nspr" prefix; stoi reads them as decimal despite the leading
// zeros, so "1spr0032.bmp" gives 32.
std::vector<int> SpriteSet::SpriteNumbers(int episode) {
    std::vector<int> numbers;
    for (const std::string& file : SpriteFiles(episode)) numbers.push_back(std::stoi(file.substr(4, 4)));
    return numbers;
}

// ldexp multiplies by 2^zoom_ and takes negative exponents too: a width of 17 gives 34 at zoom 1
// and 8.5 at zoom -1. The fraction is kept here; the drawing code rounds it with DrawnPixels.
double SpriteSet::RenderWidth(int16_t index) const { return std::ldexp(static_cast<double>(Width(index)), zoom_); }
double SpriteSet::RenderHeight(int16_t index) const { return std::ldexp(static_cast<double>(Height(index)), zoom_); }

// Compares the unrounded size with the rounded best. That still finds the maximum, since a size no
// greater than a whole number cannot round above it; 8.5 after a best of 8 merely stores 8 again.
int SpriteSet::MaxRenderWidth() const {
    int best = 0;
    for (int i = -1; i < count_; ++i)
        if (RenderWidth(static_cast<int16_t>(i)) > best) best = DrawnPixels(RenderWidth(static_cast<int16_t>(i)));
    return best;
}

int SpriteSet::MaxRenderHeight() const {
    int best = 0;
    for (int i = -1; i < count_; ++i)
        if (RenderHeight(static_cast<int16_t>(i)) > best) best = DrawnPixels(RenderHeight(static_cast<int16_t>(i)));
    return best;
}

void SpriteSet::Draw(int16_t SpriteIndex, QImage& Dest, int xd, int yd, bool Opaque) const {
    Draw(SpriteIndex, Dest, xd, yd, Opaque, SurfaceBackgroundColour());
}

// When BlitTargetOf can describe Dest's pixels the work goes to DrawOn; otherwise the same steps
// run through the QImage overloads. A change to the steps here must be made in DrawOn as well, or
// the result would depend on the kind of image.
void SpriteSet::Draw(int16_t SpriteIndex, QImage& Dest, int xd, int yd, bool Opaque, QRgb background) const {
    if (!Valid(SpriteIndex)) return;
    BlitTarget target;
    if (BlitTargetOf(Dest, target)) {
        DrawOn(target, SpriteIndex, xd, yd, Opaque, background);
        return;
    }
    const QImage& sprite = Sprites(SpriteIndex);
    const QImage& mask = SpriteMasks(SpriteIndex);
    const int rw = DrawnPixels(RenderWidth(SpriteIndex)), rh = DrawnPixels(RenderHeight(SpriteIndex));
    // The box is sized for the largest slot, not this one, so a small sprite drawn where a larger
    // one stood leaves no remains of it. It has to come first, or it would cover the picture.
    if (Opaque) FillBox(Dest, xd, yd, MaxRenderWidth() + 1, MaxRenderHeight() + 1, background);
    // The mask must go before the sprite. A black mask pixel clears the surface to 0 and the OR
    // then sets exactly the sprite's colour; in the other order the mask would wipe that colour
    // out.
    StretchBlit(Dest, xd, yd, rw, rh, mask, 0, 0, mask.width(), mask.height(), Opaque ? RasterOp::Copy : RasterOp::And);
    StretchBlit(Dest, xd, yd, rw, rh, sprite, 0, 0, sprite.width(), sprite.height(), RasterOp::Or);
}

// Checks the slot itself because it is also called without Draw. The two scales are worked out
// once and used for both blits, which keeps mask and sprite aligned pixel for pixel.
void SpriteSet::DrawOn(const BlitTarget& Dest, int16_t SpriteIndex, int xd, int yd, bool Opaque,
                       QRgb background) const {
    if (!Valid(SpriteIndex)) return;
    const QImage& sprite = Sprites(SpriteIndex);
    const QImage& mask = SpriteMasks(SpriteIndex);
    // Sprite and mask are cut to one size, so one pair of scales serves both.
    const BlitScale xs = MakeBlitScale(sprite.width(), DrawnPixels(RenderWidth(SpriteIndex)));
    const BlitScale ys = MakeBlitScale(sprite.height(), DrawnPixels(RenderHeight(SpriteIndex)));
    if (Opaque) FillBox(Dest, xd, yd, MaxRenderWidth() + 1, MaxRenderHeight() + 1, background);
    StretchBlit(Dest, xd, yd, BlitSourceOf(mask), 0, 0, xs, ys, Opaque ? RasterOp::Copy : RasterOp::And);
    StretchBlit(Dest, xd, yd, BlitSourceOf(sprite), 0, 0, xs, ys, RasterOp::Or);
}

// The division drops a remainder: a bitmap 50 wide has panels of 16, with the sprite in columns
// 0..15 and the mask in 16..31. A null bitmap, or one narrower than 3, yields two null pictures,
// which is how a slot stays empty.
void SpriteSet::CutPanels(const QImage& bitmap, QImage& sprite, QImage& mask) {
    const int panel = bitmap.width() / 3;
    if (panel <= 0 || bitmap.height() <= 0) {
        sprite = QImage();
        mask = QImage();
        return;
    }
    sprite = bitmap.copy(0, 0, panel, bitmap.height());
    mask = bitmap.copy(panel, 0, panel, bitmap.height());
}

AssetResult SpriteSet::LoadFromBitmaps(const std::string& BaseFileName) {
    PictureBudget budget;
    return LoadFromBitmaps(BaseFileName, budget);
}

AssetResult SpriteSet::LoadFromFolder(const std::string& Folder, int episode) {
    PictureBudget budget;
    return LoadFromFolder(Folder, episode, budget);
}

AssetResult SpriteSet::LoadFromFolder(const std::string& Folder, int episode, PictureBudget& budget) {
    const EpisodeFolder folder = EpisodeFolder::Find(Folder, episode);
    std::vector<QImage> bitmaps;
    const AssetResult r = folder.LoadSpriteBitmaps(SpriteNumbers(episode), bitmaps, budget);
    // Bitmaps loaded before a failing one are kept, as LoadFromBitmaps keeps them.
    if (r || folder.kind == EpisodeFolder::Kind::Bitmaps) LoadFromPictures(bitmaps);
    return r;
}

AssetResult SpriteSet::LoadFromBitmaps(const std::string& BaseFileName, PictureBudget& budget) {
    std::string folder, name;
    fileio::SplitPath(BaseFileName, folder, name);
    // The episode is the first character's digit: "1spr0000.bmp" gives 1. A name starting with a
    // letter gives 0, which has no files and so fails below, before the set is touched.
    const int episode = (!name.empty() && name[0] >= '0' && name[0] <= '9') ? name[0] - '0' : 0;
    if (SpriteFiles(episode).empty())
        return AssetResult::Failure("The sprite bitmap " + BaseFileName + " does not name episode 1, 2 or 3.");
    std::vector<QImage> bitmaps;
    const AssetResult result = EpisodeFolder::LoadSpriteBitmapFiles(folder, episode, SpriteNumbers(episode), bitmaps, budget);
    LoadFromPictures(bitmaps);  // the slots from a failing file on stay empty
    return result;
}

// Replaces all slots at once. Twelve bitmaps give slots -1 .. 10 and a count of 11; an empty list
// still gives one null slot, -1, with count 0. The upper clamp keeps the count within int16_t, and
// bitmaps past it are ignored.
void SpriteSet::LoadFromPictures(const std::vector<QImage>& bitmaps) {
    const std::size_t slotCount = std::clamp<std::size_t>(bitmaps.size(), 1, std::numeric_limits<int16_t>::max());
    count_ = static_cast<int16_t>(slotCount - 1);
    sprites_.assign(slotCount, QImage());
    masks_.assign(slotCount, QImage());
    for (std::size_t slot = 0; slot < slotCount && slot < bitmaps.size(); ++slot) {
        const QImage& b = bitmaps[slot];
        // TransparentPicture reads the scan lines as 32-bit QRgb values, so other formats are
        // converted before cutting.
        CutPanels(b.format() == QImage::Format_RGB32 ? b : b.convertToFormat(QImage::Format_RGB32), sprites_[slot],
                  masks_[slot]);
    }
}

// The reference points into the vector, so a later load into this set ends its validity.
const QImage& SpriteSet::Sprites(int16_t SpriteIndex) const {
    return Valid(SpriteIndex) ? sprites_[static_cast<std::size_t>(SpriteIndex + 1)] : EmptyPicture();
}

const QImage& SpriteSet::SpriteMasks(int16_t SpriteIndex) const {
    return Valid(SpriteIndex) ? masks_[static_cast<std::size_t>(SpriteIndex + 1)] : EmptyPicture();
}

QImage SpriteSet::TransparentPicture(int16_t SpriteIndex) const {
    const QImage& sprite = Sprites(SpriteIndex);
    const QImage& mask = SpriteMasks(SpriteIndex);
    if (sprite.isNull()) return QImage();
    QImage out(sprite.size(), QImage::Format_ARGB32);
    for (int y = 0; y < sprite.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(sprite.constScanLine(y));
        const QRgb* m = y < mask.height() ? reinterpret_cast<const QRgb*>(mask.constScanLine(y)) : nullptr;
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < sprite.width(); ++x) {
            // The top byte is dropped before comparing, since only the colour counts in
            // Format_RGB32.
            const QRgb colour = s[x] & 0xFFFFFFu;
            // White mask over a black sprite pixel gives 0, fully transparent; white mask over
            // 0x0000AA gives the opaque 0xFF0000AA. Pixels outside the mask count as opaque.
            const bool clear = m && x < mask.width() && (m[x] & 0xFFFFFFu) == 0xFFFFFFu && colour == 0;
            o[x] = clear ? 0u : (0xFF000000u | colour);
        }
    }
    return out;
}

void SpriteSet::LoadFromSpriteSet(const SpriteSet& s) {
    count_ = s.count_;
    sprites_ = s.sprites_;
    masks_ = s.masks_;
}

// Starts from a new set, whose zoom is 0, because LoadFromSpriteSet does not carry the zoom over.
SpriteSet SpriteSet::Clone() const {
    SpriteSet copy;
    copy.LoadFromSpriteSet(*this);
    return copy;
}

int SpriteSet::Width(int16_t SpriteIndex) const { return Sprites(SpriteIndex).width(); }
int SpriteSet::Height(int16_t SpriteIndex) const { return Sprites(SpriteIndex).height(); }
