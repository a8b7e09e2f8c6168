// The edit area of the edit window: the level drawn at the view's zoom, with the grid,
// the selection and the cells of the tool in use over it, its scroll bars with the
// preview button in their corner, the wheel and the zoom. It holds the window's one copy
// of the episode's tile set and sprite set, at the view's zoom (see ZoomedGraphics.h for
// how the pickers and the preview draw the same pictures at theirs).
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "LevelCells.h"
#include "SpriteSet.h"
#include "TileLook.h"
#include "TileProperties.h"
#include "TileSet.h"

class Level;
class PictureBox;
class PressButton;
class QImage;
class QPainter;
class QScrollBar;
class QTimer;
class QWidget;
class ToolCanvas;
class ToolHost;

class LevelView : public QObject {
public:
    // window: the edit window the controls go in; canvas: the level and the selection shown.
    LevelView(QWidget* window, const ToolCanvas& canvas);
    ~LevelView() override;

    // The tools whose cells and outline show over the level.
    void SetTools(const ToolHost* tools) { tools_ = tools; }
    // While this says true (the level preview is held) a move of the bars does not redraw:
    // the one moving them redraws once.
    std::function<bool()> holdsRedraw;
    // The pointer left the edit area.
    std::function<void()> pointerLeft;
    // The part of the level on view may have moved: a scroll, a zoom or a new size of the area.
    std::function<void()> viewMoved;

    // ---- Graphics and zoom ----
    // Copies sharing the pictures, at zoom 0.
    void SetTiles(const TileSet& tiles);
    void SetSprites(const SpriteSet& sprites);
    const TileSet& Tiles() const { return tiles_; }
    const SpriteSet& Sprites() const { return sprites_; }
    int16_t Zoom() const { return tiles_.Zoom(); }
    // The zoom of both sets, bounded as Zoom In and Zoom Out bound it.
    void SetViewZoom(int zoom);
    // A step in or out, or back to 1x, then the layout and the drawing follow.
    void ZoomBy(int steps);
    void Zoom1x();
    // Ctrl+wheel: a zoom step per notch (angle in eighths of a degree, 120 a notch), keeping
    // the cell under the pointer (position in edit area pixels) where it is.
    void WheelZoom(int angle, QPointF position);

    bool GridShown() const { return gridShown_; }
    void SetGridShown(bool shown);
    // The planes drawn (Level::Planes): a hidden one is left out of the edit area.
    unsigned PlanesShown() const { return planesShown_; }
    void SetPlanesShown(unsigned planes);

    // ---- What the tiles do ----
    // The episode's table of tile properties (unknown: no overlay, no animation).
    void SetTileProperties(const TileProperties& properties);
    const TileProperties& Properties() const { return properties_; }
    // View/Tile Properties: each cell shows over it what its tile does.
    bool PropertiesShown() const { return propertiesShown_; }
    void SetPropertiesShown(bool shown);
    // View/Animate Tiles: the cells show the game's loops, a frame each
    // TileProperties::kFrameMilliseconds. The timer runs only while this is on and a tile
    // of a loop is in view.
    bool Animating() const { return animating_; }
    void SetAnimating(bool on);
    bool AnimationTimerRunning() const;
    // The game's frame slot (0..3) the cells show, and what the timer does each frame:
    // the next slot, drawn.
    int FrameSlot() const { return frameSlot_; }
    void NextFrame();
    // The timer's period (TileProperties::kFrameMilliseconds); tests that drive the frames
    // themselves make it longer than they run.
    void SetFrameInterval(int milliseconds);

    // ---- Layout and drawing ----
    void picEditHolder_Resize();
    // Draws the whole edit area again now, or on the next paint.
    void RedrawLevel();
    void UpdateLater();
    // Shows what changed since the area was last drawn, drawing only that: the cells whose
    // tile or object differs from those it was drawn from (a tool's cells shown over the
    // level count as cells), every cell the picture of a changed object, old or new, may
    // cover, the cells under a selection or tool outline that moved, and the cells told of
    // by InvalidateCells. A change of the view itself (size, scroll, zoom, graphics, grid,
    // the planes shown, the cell the statistics point at, the level's size or number) draws
    // it all. `now` paints at once, else on the next paint.
    void ShowChanges(bool now = true);
    // Cells whose picture changed although their values did not (what is drawn over or for
    // a cell, a tile's next animation frame): the next ShowChanges or paint draws them again.
    void InvalidateCells(const levelcells::CellRect& cells);
    // InvalidateCells, then ShowChanges now.
    void RedrawCells(const levelcells::CellRect& cells);
    void picEdit_Paint(QImage& surface);
    // The level cell under a pixel of the edit area.
    levelcells::Cell CellAt(double X, double Y) const;
    // The cell at the view's top-left.
    levelcells::Cell FirstCell() const;
    // The pixels of the edit area that a rectangle of cells covers (partly or wholly
    // outside the area where the cells are not in view).
    QRect CellPixels(const levelcells::CellRect& cells) const;
    // The picker pointer (Ctrl held) or the usual one over the edit area.
    void ShowPickerCursor(bool picking);

    PictureBox* picEditHolder() const { return picEditHolder_; }
    PictureBox* picEdit() const { return picEdit_; }
    QScrollBar* scrEditX() const { return scrEditX_; }
    QScrollBar* scrEditY() const { return scrEditY_; }
    PressButton* cmdLevelPreview() const { return cmdLevelPreview_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The whole area as `level` shows in it (the level, or the copy with a tool's cells),
    // with the overlays: what a whole paint draws, and what the kept picture starts from.
    void DrawWhole(QImage& surface, const Level& level) const;
    // Draws the grid, the selection and the tool's outline over the level; with a clip,
    // only the pixels inside it. A partial redraw draws the cells of its region, then this
    // clipped to it: whatever is drawn over cells belongs here (or in the cells' own
    // drawing), so that both kinds of redraw show it.
    void DrawOverlays(QImage& surface, const QRegion& clip = QRegion()) const;

    // The edit area keeps the picture it shows, so that a change of a few cells draws
    // only those. This is what that picture was drawn from, besides the cells.
    struct ShownFrom {
        QSize size;
        int sx = 0, sy = 0;
        int16_t zoom = 0;
        uint64_t graphics = 0;
        bool grid = false;
        unsigned planes = 0;
        levelcells::CellRect marked;
        int16_t width = 0, height = 0, number = 0;
        QRgb filler = 0;
        bool overlay = false;
        int frameSlot = 0;
        bool operator==(const ShownFrom&) const = default;
    };
    ShownFrom ShownNow() const;
    // The level as the area shows it: the level itself, or a copy of it in `copy` with the
    // cells of a tool that draws on release written into it.
    const Level& ShownLevel(std::optional<Level>& copy) const;
    // Draws the whole kept picture again.
    void DrawShown();
    // Brings the kept picture up to date, drawing what changed (all of it when the view
    // did); the pixels drawn.
    QRegion UpdateShown();
    // Draws the cells of `cells` (those in view) from `level` onto the kept picture; the
    // pixels drawn.
    QRect DrawCellsOfShown(const Level& level, const levelcells::CellRect& cells);
    // A paint of part of the edit area: shows that part of the kept picture.
    void PaintPart(QPainter& painter, const QRect& part);
    // The frame and overlay the cells are drawn with.
    TileLook Look() const;
    // Starts the animation's timer when it is on and a tile of a loop is in view, else
    // stops it.
    void UpdateAnimationTimer();
    bool LoopInView() const;

    const ToolCanvas& canvas_;
    const ToolHost* tools_ = nullptr;
    TileSet tiles_;
    SpriteSet sprites_;
    bool gridShown_ = false;
    unsigned planesShown_ = 3;
    PictureBox* picEditHolder_;
    PictureBox* picEdit_;
    QScrollBar* scrEditX_;
    QScrollBar* scrEditY_;
    PressButton* cmdLevelPreview_;
    // Wheel delta not yet turned into whole cells of scrolling.
    QPoint wheelRemainder_;
    QImage shown_;
    bool shownValid_ = false;
    ShownFrom shownFrom_;
    std::vector<int16_t> shownTiles_, shownInfo_;
    levelcells::CellRect shownSelection_, shownOutline_;
    std::vector<levelcells::CellRect> stale_;  // cells to draw again though unchanged
    QRegion unpainted_;  // drawn on the kept picture, not yet painted
    QRegion painting_;   // the region of the paint under way
    uint64_t graphics_ = 0;  // counts changes of the tile and sprite sets and their zoom
    int wheelZoom_ = 0;  // Ctrl+wheel angle not yet turned into a zoom step
    TileProperties properties_;
    bool propertiesShown_ = false;
    bool animating_ = false;
    int frameSlot_ = 0;
    QTimer* animationTimer_;
    // Overlaid tile pictures, for the graphics_ they were made for.
    mutable TileOverlayCache overlayCache_;
    mutable uint64_t overlayGraphics_ = 0;
};
