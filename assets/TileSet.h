// The tile graphics of one episode: one bitmap of 16 x 16 tiles in rows, tile i being
// the i-th counted row by row from the top left. Draws any tile at a power-of-two zoom;
// an index without a tile draws the blank-cell filler. Copies share the bitmap.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

#include "Picture.h"

class TileSet {
public:
    TileSet() { UpdateDrawing(); }

    // Zoom exponent: tiles are drawn 2^Zoom times their size. Setting it raises it until
    // a drawn tile is at least one pixel each way (-4 for 16-pixel tiles).
    int16_t Zoom() const { return zoom_; }
    void SetZoom(int16_t newZoom);

    // Drawn tile size in pixels, Width() * 2^Zoom() and Height() * 2^Zoom().
    double RenderWidth() const;
    double RenderHeight() const;

    int16_t Count() const { return count_; }

    // Draws tile TileIndex with its top-left corner at (xd, yd) on Dest, stretched to the
    // drawn size (plain copy); an index outside 0 .. Count() - 1 fills exactly one drawn
    // tile with the button-shadow colour. Drawing is clipped to Dest.
    void Draw(int16_t TileIndex, QImage& Dest, int xd, int yd) const;
    // The same onto pixels taken once, with the filler colour given (Level::Display
    // draws thousands of tiles a call).
    void DrawOn(const BlitTarget& Dest, int16_t TileIndex, int xd, int yd, QRgb filler) const;

    // Loads the tile bitmap and derives TilesPerRow and Count (partial tiles at the right
    // and bottom edge are not counted). On failure the set is left as it was.
    AssetResult LoadFromBitmap(const std::string& Filename);
    AssetResult LoadFromBitmap(const std::string& Filename, PictureBudget& budget);
    // Loads the tiles of episode 1, 2 or 3 from a folder of either kind (EpisodeFolder.h):
    // its tile bitmap, or the game's EGAHEAD and EGALATCH. The picture is taken from the
    // episode's budget, which its sprites share. On failure the set is left as it was.
    AssetResult LoadFromFolder(const std::string& Folder, int episode);
    AssetResult LoadFromFolder(const std::string& Folder, int episode, PictureBudget& budget);
    // The same from a picture already loaded (made Format_RGB32 when it is not), keeping
    // at most maxCount tiles.
    void LoadFromPicture(const QImage& picture, int maxCount = 32767);

    // The tile bitmap itself (Format_RGB32; null until loaded).
    const QImage& Tiles() const { return tiles_; }
    int16_t TilesPerRow() const { return tilesPerRow_; }

    // Takes over t's bitmap (the same picture, shared), TilesPerRow and Count; the zoom
    // and the tile size stay.
    void LoadFromTileSet(const TileSet& t);

    // Drawn tiles needed to cover w (h) pixels: (w + RenderWidth - 1) div RenderWidth.
    int PixelWToTiles(int w) const;
    int PixelHToTiles(int h) const;

    // A new set sharing this one's bitmap, with the same Count and TilesPerRow, at zoom 0.
    TileSet Clone() const;

    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }

private:
    void UpdateDrawing();

    QImage tiles_;
    // Worked out from tiles_ and the zoom whenever they change.
    BlitSource source_;
    BlitScale xScale_, yScale_;
    int drawnWidth_ = 16, drawnHeight_ = 16;
    int16_t count_ = 0;
    int16_t tilesPerRow_ = 13;
    int16_t width_ = 16;
    int16_t height_ = 16;
    int16_t zoom_ = 0;
};
