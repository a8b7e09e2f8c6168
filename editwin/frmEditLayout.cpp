// Layout of the edit window: the edit area with its scroll bars on top, the tile strip
// under it and the tool strip at the bottom, all as wide as the window; and the zoom
// commands, which the level view carries out.
#include <QResizeEvent>

#include "LevelView.h"
#include "Pickers.h"
#include "PictureBox.h"
#include "frmEdit.h"

namespace {

// Smallest outer size of the window: 5445 x 4845 twips.
constexpr int kMinOuterWidth = 363, kMinOuterHeight = 323;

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
    PictureBox* holder = view_->picEditHolder();
    PictureBox* tiles = pickers_->picTiles();
    const int sw = width(), sh = height();
    holder->setGeometry(0, 0, sw, sh - tiles->height() - picTools->height());
    const int tilesTop = holder->geometry().bottom() + 1;
    tiles->setGeometry(0, tilesTop, sw, tiles->height());
    picTools->setGeometry(0, tilesTop + tiles->height(), sw, picTools->height());
    pickers_->picTileSelector()->setGeometry(0, 0, holder->width(), holder->height());
    pickers_->picSpriteSelector()->setGeometry(0, 0, holder->width(), holder->height());
}

void frmEdit::mnuViewZoomIn_Click() { view_->ZoomBy(1); }

void frmEdit::mnuViewZoomOut_Click() { view_->ZoomBy(-1); }

void frmEdit::mnuView1xZoom_Click() { view_->Zoom1x(); }
