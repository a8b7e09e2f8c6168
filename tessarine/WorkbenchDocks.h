// The main window's docks: Tiles (the episode's whole tile set), Sprites (the objects,
// and on a map level the marks found there) and Minimap (the whole level with the part on
// view outlined). They follow the active edit window: they show its graphics, level and
// choices, and a click in them chooses in it or moves its view.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "frmEdit.h"

class QDockWidget;
class QMainWindow;
struct BlitTarget;

// A scrolling grid of pictures at a zoom of its own (Ctrl+wheel), each in a cell with an
// outline as the palettes draw it; a click hands the item and the button on.
class ItemGrid : public QAbstractScrollArea {
public:
    explicit ItemGrid(QWidget* parent = nullptr);

    // ---- Parameters ----
    std::function<int()> itemCount;
    // The drawn size of an item at zoom (the largest one, for sprites).
    std::function<QSize(int16_t zoom)> itemSize;
    // The drawer of one paint at zoom: draws item with its top-left at (x, y).
    using ItemDrawer = std::function<void(const BlitTarget& dest, int item, int x, int y)>;
    std::function<ItemDrawer(int16_t zoom)> itemDrawer;
    // Text drawn over an item that has no picture (a map's marks); empty for none.
    std::function<QString(int item)> itemText;
    // Which buttons hold an item (1 left, 2 right), marked around its cell.
    std::function<int(int item)> marks;
    std::function<QString(int item)> describe;
    std::function<void(Qt::MouseButton button, int item)> picked;

    static constexpr int16_t kMinZoom = -1, kMaxZoom = 2;
    int16_t Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    // The item count or sizes changed: the scroll range follows and the grid is drawn again.
    void Refresh();

    // The item at a point of the viewport, or -1; and an item's cell in viewport pixels.
    int ItemAt(QPoint point) const;
    QRect ItemRect(int item) const;
    // Scrolls so that the item's row is on view.
    void ShowItem(int item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSize CellSize() const;
    int Columns() const;
    int16_t zoom_ = 1;
};

// The whole level scaled to the widget, the part on view outlined; a press or a drag
// with the left button brings the cell under the pointer to the middle of the view.
class Minimap : public QWidget {
public:
    explicit Minimap(QWidget* parent = nullptr);
    void Follow(frmEdit* window);
    // The level changed: drawn again at the next paint. The view moved: only the outline.
    void LevelChanged();
    void ViewMoved() { update(); }

    // Where the level and the outline of the part on view are drawn, in widget pixels
    // (empty without a window).
    QRectF LevelRect() const;
    QRectF OutlineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MoveViewTo(QPointF point);
    // The level drawn at a small zoom, no larger than it needs to be for the widget. A
    // change of a few cells draws only those again, with what an object may cover.
    const QImage& Picture();
    // The zoom the picture is drawn at for the widget's size.
    int16_t PictureZoom() const;
    // Draws the cells of the kept picture that differ from the level's, and gives the box
    // of cells drawn (empty: none); false when any other change (size, graphics, zoom)
    // needs the whole picture.
    bool DrawChangedCells(int16_t zoom, QRect* drawn = nullptr);

    QPointer<frmEdit> window_;
    QImage picture_;
    bool pictureValid_ = false;
    // What the kept picture was drawn from.
    int16_t pictureZoom_ = 0;
    qint64 pictureTiles_ = 0;
    int pictureSprites_ = -1;
    std::vector<int16_t> pictureTileCells_, pictureInfoCells_;
};

class WorkbenchDocks {
public:
    // Makes the three docks on main's right side; their object names key saveState.
    explicit WorkbenchDocks(QMainWindow* main);

    // The edit window the docks show (null: none).
    void Follow(frmEdit* window);
    frmEdit* Followed() const { return window_; }
    // What an edit window told: taken when it is the one followed.
    void Changed(frmEdit* window, frmEdit::Shown what);

    QDockWidget* tilesDock;
    QDockWidget* spritesDock;
    QDockWidget* minimapDock;
    ItemGrid* tiles;
    ItemGrid* sprites;
    Minimap* minimap;

    // The info values the sprite grid lists, in its order.
    const std::vector<int16_t>& SpriteValues() const { return spriteValues_; }

private:
    void SetUpTiles();
    void SetUpSprites();
    // The sprite grid's values for the followed window's level: the objects (the player
    // first, as the palette has it), then on a map level every other value placed there.
    void CollectSpriteValues();
    // A world map's entrance or block, shown as a numbered box.
    bool IsMapMarker(int16_t value) const;
    // Everything drawn again once the command under way is done.
    void RefreshLater();

    QPointer<frmEdit> window_;
    std::vector<int16_t> spriteValues_;
    // What the grids were last laid out for: a gesture that changes neither leaves them be.
    qint64 tilesShown_ = 0;
    int tileCountShown_ = -1;
    std::vector<int16_t> spriteValuesShown_;
    bool refreshPending_ = false;
    QObject* context_;
};
