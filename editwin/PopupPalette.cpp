#include "PopupPalette.h"

#include <QImage>
#include <QScrollBar>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

#include "PickerMath.h"
#include "PictureBox.h"
#include "PlaceCursor.h"
#include "PressButton.h"
#include "Picture.h"

PopupPalette::PopupPalette(QWidget* window, PressButton* button, PictureBox* surface, QScrollBar* scroll)
    : window_(window), button_(button), surface_(surface), scroll_(scroll) {
    button_->onMouseDown = [this](Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double Y) { ButtonDown(Button, X, Y); };
    button_->onMouseMove = [this](Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double Y) { ButtonMove(Button, X, Y); };
    button_->onMouseUp = [this](Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double Y) { ButtonUp(Button, X, Y); };
    button_->onReleaseLost = [this] { ReleaseLost(); };
    surface_->onPaint = [this](QImage& image) { Paint(image); };
    surface_->onResize = [this] { Resized(); };
}

PopupPalette::Grid PopupPalette::Measure() const {
    Grid g;
    const QSize item = itemSize ? itemSize() : QSize(0, 0);
    g.cellWidth = std::max(item.width(), 0) + 4;
    g.cellHeight = std::max(item.height(), 0) + 4;
    const int usable = surface_->ClientWidth() - scroll_->width();
    // A palette too narrow for one column or too low for one row still gets one, so
    // that nothing divides by zero; it then shows what fits.
    g.columns = std::max(CellsCovering(usable, g.cellWidth) - 1, 1);
    g.rows = std::max(CellsCovering(surface_->ClientHeight(), g.cellHeight) - 1, 1);
    return g;
}

void PopupPalette::Resized() {
    const QRect client = surface_->contentsRect();
    scroll_->setGeometry(client.right() + 1 - scroll_->width(), client.top(), scroll_->width(), client.height());
    const Grid g = Measure();
    const int count = itemCount ? itemCount() : 0;
    // Rows the whole set needs, less the rows on show, plus one: at the maximum the
    // last row of items is the second-to-last row on show.
    const int maximum = CellsCovering(count, g.columns) - (g.rows - 1);
    SetScrollRange(scroll_, maximum, g.rows / 2);
    scroll_->setEnabled(maximum >= 0);
}

void PopupPalette::ToWindow(double X, double Y, double& wx, double& wy) const {
    const QPointF p = button_->mapTo(window_, QPointF(X, Y));
    wx = p.x();
    wy = p.y();
}

void PopupPalette::ButtonDown(Qt::MouseButtons Button, double, double) {
    if (opening) opening();
    // A hidden surface gets its resize event only when shown, so lay it out now: the
    // range must fit the present size and item count before it is used.
    Resized();
    const Grid g = Measure();
    const int t = currentItem ? currentItem(Button) : 0;
    const int first = std::clamp(t / g.columns - g.rows / 2, scroll_->minimum(), scroll_->maximum());
    scroll_->setValue(first);
    const int f = scroll_->value();
    // Measured from the surface's outer corner: the border puts it 2 pixels up and
    // left of the cell's centre, still on the item.
    const int x = g.cellWidth / 2 + g.cellWidth * (t % g.columns);
    const int y = g.cellHeight / 2 + g.cellHeight * (t / g.columns - f);
    PlaceCursor(surface_, x, y);
    surface_->show();
    surface_->raise();
    surface_->update();
    open_ = true;
}

void PopupPalette::ButtonMove(Qt::MouseButtons Button, double X, double Y) {
    if (Button == Qt::NoButton || !open_) return;
    double x, y;
    ToWindow(X, Y, x, y);
    const double top = surface_->mapTo(window_, QPoint(0, 0)).y();
    if (y < top) {
        if (scroll_->value() > 0) scroll_->setValue(scroll_->value() - 1);
        surface_->update();
    } else if (y > top + surface_->height()) {
        if (scroll_->value() < scroll_->maximum()) scroll_->setValue(scroll_->value() + 1);
        surface_->update();
    } else {
        if (selectAt) selectAt(Button, RoundPixel(x), RoundPixel(y));
        ShowTip(x, y);
    }
}

void PopupPalette::ShowTip(double x, double y) const {
    int16_t item;
    if (!describe || !ItemAt(RoundPixel(x), RoundPixel(y), item)) {
        QToolTip::hideText();
        return;
    }
    const QPoint at = window_->mapToGlobal(QPoint(RoundPixel(x), RoundPixel(y))) + QPoint(16, 16);
    QToolTip::showText(at, describe(item), surface_);
}

void PopupPalette::ButtonUp(Qt::MouseButtons Button, double X, double Y) {
    if (!open_) return;
    double x, y;
    ToWindow(X, Y, x, y);
    if (selectAt) selectAt(Button, RoundPixel(x), RoundPixel(y));
    QToolTip::hideText();
    surface_->hide();
    open_ = false;
    PlaceCursor(button_, button_->width() / 2, button_->height() / 2);
}

void PopupPalette::ReleaseLost() {
    if (!open_) return;
    QToolTip::hideText();
    surface_->hide();
    open_ = false;
}

bool PopupPalette::ItemAt(int16_t X, int16_t Y, int16_t& item) const {
    const QPoint corner = surface_->mapTo(window_, surface_->contentsRect().topLeft());
    const int px = X - corner.x();
    const int py = Y - corner.y();
    if (px < 0 || py < 0 || px >= surface_->ClientWidth() || py >= surface_->ClientHeight()) return false;
    const Grid g = Measure();
    // Background right of the last column (the scroll bar included) counts as the last
    // column, and below the last row as the last row.
    const int c = std::clamp((px - 2) / g.cellWidth, 0, g.columns - 1);
    const int r = std::clamp((py - 2) / g.cellHeight, 0, g.rows - 1);
    int t = (r + scroll_->value()) * g.columns + c;
    const int count = itemCount ? itemCount() : 0;
    if (t >= count) t = count - 1;
    item = ClampToInt16(t);
    return true;
}

void PopupPalette::Paint(QImage& image) {
    BlitTarget target;
    if (!BlitTargetOf(image, target)) return;
    const Grid g = Measure();
    const int first = scroll_->value();
    const QRgb outline = ButtonShadowColour();
    const ItemDrawer drawItem = itemDrawer ? itemDrawer() : ItemDrawer();
    // Nothing is cleared: every cell and outline is drawn over, the gaps stay background.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.columns; ++x) {
            const int left = 3 + x * g.cellWidth, top = 3 + y * g.cellHeight;
            if (left > target.width || top > target.height) continue;
            if (drawItem) drawItem(target, (first + y) * g.columns + x, left + 1, top + 1);
            OutlineBox(target, left, top, g.cellWidth - 2, g.cellHeight - 2, outline);
            if (marks) MarkBox(target, left, top, g.cellWidth - 2, g.cellHeight - 2, marks((first + y) * g.columns + x));
        }
}
