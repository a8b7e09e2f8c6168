// Layout of the edit window: the edit area with its scroll bars on top, the tile strip
// under it and the tool strip at the bottom, all as wide as the window; and the zoom.
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "PressButton.h"
#include "frmEdit.h"

namespace {

// Smallest outer size of the window: 5445 x 4845 twips.
constexpr int kMinOuterWidth = 363, kMinOuterHeight = 323;
// Zoom In stops once cells are this many pixels wide or high.
constexpr int kLargestCell = 256;

}  // namespace

void frmEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmEdit::Form_Resize() {
    QWidget* outer = OuterWindow();
    if (outer->isMinimized()) return;
    // Too small: grow the window and lay out on the resize that follows.
    const QRect frame = outer->frameGeometry();
    if (frame.width() < kMinOuterWidth) {
        outer->resize(outer->width() + kMinOuterWidth - frame.width(), outer->height());
        return;
    }
    if (frame.height() < kMinOuterHeight) {
        outer->resize(outer->width(), outer->height() + kMinOuterHeight - frame.height());
        return;
    }
    const int sw = width(), sh = height();
    picEditHolder->setGeometry(0, 0, sw, sh - picTiles->height() - picTools->height());
    const int tilesTop = picEditHolder->geometry().bottom() + 1;
    picTiles->setGeometry(0, tilesTop, sw, picTiles->height());
    picTools->setGeometry(0, tilesTop + picTiles->height(), sw, picTools->height());
    picTileSelector->setGeometry(0, 0, picEditHolder->width(), picEditHolder->height());
    picSpriteSelector->setGeometry(0, 0, picEditHolder->width(), picEditHolder->height());
}

void frmEdit::picEditHolder_Resize() {
    const int w = picEditHolder->ClientWidth(), h = picEditHolder->ClientHeight();
    const int bx = scrEditX->height(), by = scrEditY->width();
    const int pw = cmdLevelPreview->width(), ph = cmdLevelPreview->height();
    const int rw = DrawnPixels(ViewTiles.RenderWidth()), rh = DrawnPixels(ViewTiles.RenderHeight());

    // A value above a new maximum moves back and redraws. A cell larger than the holder
    // would give a page step of 0, which makes page clicks do nothing: it is held at 1.
    scrEditX->setGeometry(0, h - bx, w - pw, bx);
    const int maxX = CurrentLevel.Width() - ViewTiles.PixelWToTiles(w - by) + 1;
    scrEditX->setEnabled(maxX >= 1);
    SetScrollRange(scrEditX, maxX, CellsCovering(w, rw) / 2);

    scrEditY->setGeometry(w - by, 0, by, h - ph);
    const int maxY = CurrentLevel.Height() - ViewTiles.PixelHToTiles(h - bx) + 1;
    scrEditY->setEnabled(maxY >= 1);
    SetScrollRange(scrEditY, maxY, CellsCovering(h, rh) / 2);

    cmdLevelPreview->move(w - pw, h - ph);
    picEdit->setGeometry(0, 0, w - by, h - bx);
}

void frmEdit::picTiles_Resize() {
    const int w = picTiles->ClientWidth(), h = picTiles->ClientHeight();
    const QPoint origin = picTiles->contentsRect().topLeft();
    const int buttons = cmdTiles->width() + cmdSprites->width();
    scrTiles->setGeometry(origin.x(), origin.y() + h - scrTiles->height(), w - buttons, scrTiles->height());
    cmdTiles->move(origin.x() + w - buttons, origin.y());
    cmdSprites->move(origin.x() + w - cmdSprites->width(), origin.y());
}

void frmEdit::SetViewZoom(int zoom) {
    // Upwards one step at a time, as Zoom In goes, so that no stored or asked-for zoom
    // passes its bound; downwards the tile set keeps a cell at least one pixel.
    zoom = std::clamp(zoom, -16, 16);
    ViewTiles.SetZoom(static_cast<int16_t>(std::min(zoom, 0)));
    while (ViewTiles.Zoom() < zoom && ViewTiles.RenderWidth() < kLargestCell && ViewTiles.RenderHeight() < kLargestCell)
        ViewTiles.SetZoom(static_cast<int16_t>(ViewTiles.Zoom() + 1));
    ViewSprites.SetZoom(ViewTiles.Zoom());
}

void frmEdit::mnuViewZoomIn_Click() {
    SetViewZoom(ViewTiles.Zoom() + 1);
    picEditHolder_Resize();
    RedrawLevel();
}

void frmEdit::mnuViewZoomOut_Click() {
    // At -4 (one pixel a cell) this changes nothing.
    SetViewZoom(ViewTiles.Zoom() - 1);
    picEditHolder_Resize();
    RedrawLevel();
}

void frmEdit::mnuView1xZoom_Click() {
    SetViewZoom(0);
    picEditHolder_Resize();
    RedrawLevel();
}

void frmEdit::WheelZoom(int angle, QPointF position) {
    wheelZoom_ += angle;
    const int steps = wheelZoom_ / 120;
    wheelZoom_ -= steps * 120;
    if (steps == 0) return;
    const int px = RoundPixel(position.x()), py = RoundPixel(position.y());
    const int cellX = px / DrawnPixels(ViewTiles.RenderWidth()) + scrEditX->value();
    const int cellY = py / DrawnPixels(ViewTiles.RenderHeight()) + scrEditY->value();
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            mnuViewZoomIn_Click();
        else
            mnuViewZoomOut_Click();
    }
    // The cell that was under the pointer comes back under it, as far as the bars allow.
    scrEditX->setValue(cellX - px / DrawnPixels(ViewTiles.RenderWidth()));
    scrEditY->setValue(cellY - py / DrawnPixels(ViewTiles.RenderHeight()));
}
