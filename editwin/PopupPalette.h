// A pop-up grid of pictures that lives while a mouse button is held on its button:
// the tile palette and the sprite palette are two of these with different parameters.
//
// A press on the button shows the surface over the edit area, scrolled so that the
// current item's row is in the middle, and puts the pointer on that item. While the
// button is held, the item under the pointer is picked at once, and moves above or
// below the surface scroll it by one row each. The release picks once more, hides the
// surface and puts the pointer back on the middle of the button.
//
// Cells are the item size plus 4 pixels each way; the item sits 4 pixels in from the
// cell's top-left corner inside a one-pixel outline, with two pixels of background
// between neighbouring outlines. The number of columns (rows) is the number of cells
// needed to cover the usable width (the height), less one; the scroll bar holds the
// first row on show.
#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class PictureBox;
class PressButton;
class QImage;
class QScrollBar;
class QWidget;
struct BlitTarget;

class PopupPalette {
public:
    // window: the edit window whose client coordinates the picks use. The palette
    // takes over the button's mouse handlers and the surface's paint and resize
    // handlers; all four objects must outlive it.
    PopupPalette(QWidget* window, PressButton* button, PictureBox* surface, QScrollBar* scroll);

    // ---- Parameters ----
    // Drawn size of one item (the largest one for sprites).
    std::function<QSize()> itemSize;
    std::function<int()> itemCount;
    // Draws item (any number, also past the last item) with its top-left at (x, y).
    using ItemDrawer = std::function<void(const BlitTarget& dest, int item, int x, int y)>;
    // The drawer of one paint, asked for once at its start (it may hold what every item
    // of the paint draws from).
    std::function<ItemDrawer()> itemDrawer;
    // Runs first at a press (the mode switch).
    std::function<void()> opening;
    // The item to centre on for a press of Button.
    std::function<int16_t(Qt::MouseButtons Button)> currentItem;
    // The pick action: choose what lies at (X, Y) in window client coordinates (the
    // edit window's SelectTileAt / SelectSpriteAt, which ask ItemAt).
    std::function<void(Qt::MouseButtons Button, int16_t X, int16_t Y)> selectAt;
    // Which buttons hold an item (1 left, 2 right), marked around its cell.
    std::function<int(int item)> marks;
    // The tooltip text of an item ("tile 12"), shown beside the pointer while it is dragged.
    std::function<QString(int item)> describe;

    // ---- What the button and the surface report ----
    void ButtonDown(Qt::MouseButtons Button, double X, double Y);
    void ButtonMove(Qt::MouseButtons Button, double X, double Y);
    void ButtonUp(Qt::MouseButtons Button, double X, double Y);
    // The hold ended without a release on the button (a menu or dialog took it): the
    // surface goes away, picking nothing more.
    void ReleaseLost();
    void Paint(QImage& surface);
    void Resized();

    // The item at (X, Y) in window client coordinates, clamped into the grid and the
    // item count (Count - 1 for a cell past the last item, so -1 when there are none).
    // False, and item untouched, when the point is not on the surface.
    bool ItemAt(int16_t X, int16_t Y, int16_t& item) const;

    // Grid measures for the surface's present size, never below one column and one row.
    struct Grid {
        int cellWidth = 1, cellHeight = 1;
        int columns = 1, rows = 1;
    };
    Grid Measure() const;

private:
    // A position on the button in window client coordinates.
    void ToWindow(double X, double Y, double& wx, double& wy) const;
    // The tooltip of the item at (x, y) in window coordinates, or none off the surface.
    void ShowTip(double x, double y) const;

    QWidget* window_;
    PressButton* button_;
    PictureBox* surface_;
    QScrollBar* scroll_;
    // True from a press on the button to its release.
    bool open_ = false;
};
