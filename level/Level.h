// One level of the game in memory: a tile plane and an info plane of 16-bit words,
// its size, episode and level number. Standard library only, so that every program
// and tool can link it without a GUI toolkit.
#pragma once

#include "LevelFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QImage;
class TileSet;
class SpriteSet;
struct BlitTarget;
struct TileLook;

// Outcome of a file operation: ok, or a one-line reason the GUI can show.
struct LevelResult {
    bool ok = true;
    std::string message;
    bool readOnly = false;  // a save refused because the file is protected; it is untouched
    std::string warning;    // a save that succeeded but may not survive a system crash
    explicit operator bool() const { return ok; }
    static LevelResult Success() { return {}; }
    static LevelResult Failure(std::string why) {
        LevelResult r;
        r.ok = false;
        r.message = std::move(why);
        return r;
    }
};

class Level {
public:
    static int16_t BorderTile(int16_t episode);
    static int16_t InteriorTile(int16_t episode);

    void Create(int16_t width, int16_t height, int16_t episode, int16_t levelNumber);

    int16_t Width() const { return width_; }
    void SetWidth(int16_t newWidth) { Resize(newWidth, height_); }
    int16_t Height() const { return height_; }
    void SetHeight(int16_t newHeight) { Resize(width_, newHeight); }

    // Cells outside the map read as 0; writes there are ignored.
    int16_t Tile(int16_t x, int16_t y) const;
    void SetTile(int16_t x, int16_t y, int16_t newTile);
    int16_t Info(int16_t x, int16_t y) const;
    void SetInfo(int16_t x, int16_t y, int16_t newInfo);

    void Resize(int16_t newWidth, int16_t newHeight);

    // The level as a two-cell border ring around its inside. Reframe gives it a new size
    // with the ring at the new edges and the inside moved by (dx, dy): the old inside cell
    // (x, y) lands on (x + dx, y + dy), where it stays if that is inside the new ring. The
    // ring's corners and the ring cells beside kept inside columns and rows come along;
    // ring cells with no old one take the border tile, inside cells with no old one the
    // interior tile, both without an object. Reframe to the same size is a shift of the
    // inside with the ring staying.
    void Reframe(int16_t newWidth, int16_t newHeight, int dx, int dy);
    static constexpr int kBorderCells = 2;
    // Where a resize keeps the old cells along one side: at the start (left, top), the
    // middle or the end (right, bottom).
    enum class Anchor { Start, Middle, End };
    // The move Reframe is given to keep the cells of a side of oldSize cells where `anchor`
    // says in one of newSize cells; an odd difference leaves the extra cell at the end.
    static int AnchorOffset(Anchor anchor, int oldSize, int newSize);

    int16_t Episode() const { return episode_; }
    void SetEpisode(int16_t newEpisode) { episode_ = newEpisode; }
    int16_t Number() const { return number_; }
    void SetNumber(int16_t newNumber) { number_ = newNumber; }

    // Whole planes in row order, index y * Width() + x.
    const std::vector<int16_t>& TilePlane() const { return tiles_; }
    const std::vector<int16_t>& InfoPlane() const { return info_; }
    // The same planes writable in place, for code that changes many cells at once (the
    // edit history). Their length is fixed, so the size stays as it is.
    std::span<int16_t> TileCells() { return tiles_; }
    std::span<int16_t> InfoCells() { return info_; }
    // Size and planes as the level file holds them, for the codec.
    levelfile::LevelImage Image() const;
    // The reverse: size and planes from an image, with the episode and number the file's
    // name would give (a level brought back from a recovery copy has them recorded).
    void Assign(const levelfile::LevelImage& image, int16_t episode, int16_t number);

    // Reads a level file. On failure the level is left as it was.
    LevelResult Load(const std::string& path);
    // Writes the level run-length coded, replacing the file only once it is complete. A
    // file the user may not write is refused (readOnly set).
    LevelResult Save(const std::string& path) const;

    // Objects are anchored at their top-left cell and reach right and down; Display starts
    // this many cells before its window to show the parts of those anchored above or left.
    static constexpr int kSpriteReach = 3;
    // Which planes a drawing shows: a hidden tile plane leaves its cells black (the filler
    // still marks the cells outside the map), a hidden info plane draws no objects.
    enum Planes : unsigned { kTilePlane = 1, kInfoPlane = 2, kBothPlanes = 3 };
    // Draws a window of the map onto Dest (defined in the level_display target); look, when
    // given, picks the animation frame the tiles show and the overlay of what they do.
    void Display(QImage& Dest, int16_t sx, int16_t sy, const TileSet& Tiles, const SpriteSet& Sprites,
                 int16_t odx = 0, int16_t ody = 0, int16_t w = -1, int16_t h = -1, unsigned planes = kBothPlanes,
                 const TileLook* look = nullptr) const;
    // Draws the cells sx .. sx + across - 1, sy .. sy + down - 1 onto pixels taken once,
    // cell (sx, sy) at (odx, ody), clipped to Dest: their tiles, then the objects anchored
    // from (spriteX, spriteY) up to the window's right and bottom edge. Display starts the
    // objects three cells early; a caller redrawing part of such a window passes where
    // that window's objects start, so that each pixel comes out as the whole window has it.
    void DisplayCells(const BlitTarget& Dest, int sx, int sy, int across, int down, int spriteX, int spriteY,
                      const TileSet& Tiles, const SpriteSet& Sprites, int odx, int ody,
                      unsigned planes = kBothPlanes, const TileLook* look = nullptr) const;

private:
    // Takes the new planes' cell (x, y) from the old cell (fromX[x], fromY[y]); where either
    // is -1 the cell takes the border or interior tile of the new size, without an object.
    void Rebuild(int16_t newWidth, int16_t newHeight, const std::vector<int>& fromX, const std::vector<int>& fromY);

    int16_t width_ = 0;
    int16_t height_ = 0;
    int16_t episode_ = 1;
    int16_t number_ = 0;
    std::vector<int16_t> tiles_;
    std::vector<int16_t> info_;
};
