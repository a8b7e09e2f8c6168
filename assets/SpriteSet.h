// The object pictures of one episode: one sprite and one mask per slot -1 .. Count - 1,
// cut from three-panel bitmaps (sprite | mask | unused). Slot 0 is the player in ordinary
// levels, -1 the player on the map level, 1 .. Count - 1 the placeable objects. Copies
// share the pictures.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

class SpriteSet {
public:
    SpriteSet();

    // Zoom exponent, stored as given (the edit window keeps it equal to its tile set's).
    int16_t Zoom() const { return zoom_; }
    void SetZoom(int16_t newZoom) { zoom_ = newZoom; }

    // Drawn size of a slot, Width(i) * 2^Zoom() and Height(i) * 2^Zoom().
    double RenderWidth(int16_t index) const;
    double RenderHeight(int16_t index) const;
    // Largest drawn size over slots -1 .. Count() - 1, rounded halves to even (0 when empty).
    int MaxRenderWidth() const;
    int MaxRenderHeight() const;

    int16_t Count() const { return count_; }

    // Draws slot SpriteIndex with its top-left corner at (xd, yd), clipped to Dest; a slot
    // outside -1 .. Count() - 1 draws nothing.
    // Transparent (Opaque false): Dest AND mask, then OR sprite, so Dest shows through
    // where the mask is white. Opaque: first fills (MaxRenderWidth() + 1) x
    // (MaxRenderHeight() + 1) pixels with the surface background, then copies the mask
    // and ORs the sprite. The background is SurfaceBackgroundColour() unless given.
    void Draw(int16_t SpriteIndex, QImage& Dest, int xd, int yd, bool Opaque) const;
    void Draw(int16_t SpriteIndex, QImage& Dest, int xd, int yd, bool Opaque, QRgb background) const;
    // The same onto pixels taken once (Level::Display).
    void DrawOn(const BlitTarget& Dest, int16_t SpriteIndex, int xd, int yd, bool Opaque, QRgb background) const;

    // Loads every slot of the episode whose digit begins the file name of BaseFileName
    // ("<folder>/1spr0000.bmp"), from that file's folder. Stops at the first file that
    // cannot be loaded and reports it; the slots from there on stay empty. A name that
    // does not begin with 1, 2 or 3 loads nothing, leaves the set as it was, and fails.
    AssetResult LoadFromBitmaps(const std::string& BaseFileName);
    AssetResult LoadFromBitmaps(const std::string& BaseFileName, PictureBudget& budget);
    // Loads every slot of episode 1, 2 or 3 from a folder of either kind (EpisodeFolder.h):
    // its sprite bitmaps, or the game's EGAHEAD and EGASPRIT, whose sprite n is the one
    // Nspr%04d.bmp holds. Pictures are taken from the episode's budget. A game folder
    // loads all slots or none; a bitmap folder stops as LoadFromBitmaps does.
    AssetResult LoadFromFolder(const std::string& Folder, int episode);
    AssetResult LoadFromFolder(const std::string& Folder, int episode, PictureBudget& budget);
    // The same from bitmaps already loaded, slot -1 first: Count() becomes
    // bitmaps.size() - 1 (0 for none); a null bitmap leaves its slot empty.
    void LoadFromPictures(const std::vector<QImage>& bitmaps);

    // The sprite and mask pictures of a slot (Format_RGB32; null for an empty slot or a
    // slot outside -1 .. Count() - 1).
    const QImage& Sprites(int16_t SpriteIndex) const;
    const QImage& SpriteMasks(int16_t SpriteIndex) const;

    // The slot's picture with its mask as transparency (Format_ARGB32; null for an empty
    // slot): see-through where the mask is white and the sprite black, as Draw leaves the
    // surface there, and the sprite's colour everywhere else. Where the mask is white under
    // a coloured sprite pixel Draw ORs that colour onto the surface, which no transparency
    // can give; the colour is taken as it is.
    QImage TransparentPicture(int16_t SpriteIndex) const;
    // Takes over s's Count and pictures (the same pictures, shared); the zoom stays.
    void LoadFromSpriteSet(const SpriteSet& s);

    // A new set sharing this one's pictures, at zoom 0.
    SpriteSet Clone() const;

    // Pixel size of a slot's sprite picture (0 for an empty slot).
    int Width(int16_t SpriteIndex) const;
    int Height(int16_t SpriteIndex) const;

    // The sprite bitmap of each slot -1 .. Count - 1 of an episode (empty for others).
    static std::vector<std::string> SpriteFiles(int episode);
    // The sprite numbers of those files (32 for 1spr0032.bmp), in the same order.
    static std::vector<int> SpriteNumbers(int episode);

    // Cuts a three-panel sprite bitmap: the left third is the sprite, the middle third
    // the mask (width W div 3 each, full height); the rest is unused.
    static void CutPanels(const QImage& bitmap, QImage& sprite, QImage& mask);

private:
    bool Valid(int16_t index) const { return index >= -1 && index < count_; }

    std::vector<QImage> sprites_;  // slot i at [i + 1]
    std::vector<QImage> masks_;
    int16_t count_ = 0;
    int16_t zoom_ = 0;
};
