// The pickers and the preview of the edit window: the tile strip and the two
// selected-tile previews, the selected-sprite preview, the pop-up tile and sprite
// palettes, and the level preview that scrolls the edit area while it is held.
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include "LevelStats.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "PopupPalette.h"
#include "PressButton.h"
#include "frmEdit.h"

void frmEdit::CreatePickers() {
    // Tile strip and previews.
    picTiles->onPaint = [this](QImage& surface) { picTiles_Paint(surface); };
    picTiles->onMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { picTiles_MouseDown(b, s, x, y); };
    // The strip follows the thumb while it is dragged as well as every change of value.
    connect(scrTiles, &QScrollBar::valueChanged, picTiles, [this] { picTiles->update(); });
    for (int i = 0; i < 2; ++i)
        picSelectedTile[i]->onPaint = [this, i](QImage& surface) { picSelectedTile_Paint(i, surface); };
    picSelectedSprite->onPaint = [this](QImage& surface) { picSelectedSprite_Paint(surface); };
    picTiles->installEventFilter(this);  // its tooltips

    // The two pop-up palettes: one mechanism, tiles or sprites.
    tilePalette_ = std::make_unique<PopupPalette>(this, cmdTiles, picTileSelector, scrTileSelector);
    tilePalette_->itemSize = [this] {
        return QSize(DrawnPixels(SelectorTiles.RenderWidth()), DrawnPixels(SelectorTiles.RenderHeight()));
    };
    tilePalette_->itemCount = [this] { return int(SelectorTiles.Count()); };
    tilePalette_->drawItem = [this](const BlitTarget& dest, int item, int x, int y) {
        SelectorTiles.DrawOn(dest, ClampToInt16(item), x, y, ButtonShadowColour());
    };
    tilePalette_->opening = [this] { optMode[0]->setChecked(true); };
    tilePalette_->currentItem = [this](Qt::MouseButtons Button) { return SelectedTiles[ButtonSlot(Button)]; };
    tilePalette_->selectAt = [this](Qt::MouseButtons Button, int16_t X, int16_t Y) { SelectTileAt(Button, X, Y); };
    tilePalette_->marks = [this](int item) { return HeldMarks(item); };
    tilePalette_->describe = [](int item) { return QStringLiteral("tile %1").arg(item); };

    spritePalette_ = std::make_unique<PopupPalette>(this, cmdSprites, picSpriteSelector, scrSpriteSelector);
    spritePalette_->itemSize = [this] {
        return QSize(SelectorSprites.MaxRenderWidth(), SelectorSprites.MaxRenderHeight());
    };
    spritePalette_->itemCount = [this] { return int(SelectorSprites.Count()); };
    spritePalette_->drawItem = [this](const BlitTarget& dest, int item, int x, int y) {
        const QRgb back = picSpriteSelector->BackColor();
        if (item >= -1 && item < SelectorSprites.Count())
            SelectorSprites.DrawOn(dest, static_cast<int16_t>(item), x, y, true, back);
        else  // past the last sprite: the empty box an opaque sprite would have had
            FillBox(dest, x, y, SelectorSprites.MaxRenderWidth() + 1, SelectorSprites.MaxRenderHeight() + 1, back);
    };
    spritePalette_->opening = [this] { optMode[1]->setChecked(true); };
    spritePalette_->currentItem = [this](Qt::MouseButtons) { return SelectedSprite; };
    spritePalette_->selectAt = [this](Qt::MouseButtons, int16_t X, int16_t Y) { SelectSpriteAt(X, Y); };
    spritePalette_->marks = [this](int item) { return item == SelectedSprite ? 1 : 0; };
    spritePalette_->describe = [this](int item) { return SpriteText(ClampToInt16(item)); };

    // Level preview.
    cmdLevelPreview->onMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { cmdLevelPreview_MouseDown(b, s, x, y); };
    cmdLevelPreview->onMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { cmdLevelPreview_MouseMove(b, s, x, y); };
    cmdLevelPreview->onMouseUp = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) { cmdLevelPreview_MouseUp(b, s, x, y); };
    picLevelPreview->onPaint = [this](QImage& surface) { picLevelPreview_Paint(surface); };
}

// ---- Selected tiles and the strip ------------------------------------------------

void frmEdit::SetSelectedTile(int Index, int16_t Tile) {
    if (Index < 0 || Index > 1) return;
    SelectedTiles[Index] = Tile;
    picSelectedTile[Index]->update();
    lblSelectedTile[Index]->setText(QString::number(Tile));
    // The marks of the held tiles move.
    picTiles->update();
    if (picTileSelector->isVisible()) picTileSelector->update();
    // Bring the tile near the middle of the strip. The half-width counts tiles without
    // their margins, so the tile lands somewhat right of the middle.
    const int rw = std::max(DrawnPixels(SelectorTiles.RenderWidth()), 1);
    const int v = Tile - (scrTiles->width() / rw) / 2;
    scrTiles->setValue(std::clamp(v, scrTiles->minimum(), scrTiles->maximum()));
}

void frmEdit::picSelectedTile_Paint(int Index, QImage& surface) { SelectorTiles.Draw(SelectedTiles[Index], surface, 0, 0); }

void frmEdit::picTiles_Paint(QImage& surface) {
    BlitTarget target;
    if (!BlitTargetOf(surface, target)) return;
    const int rw = DrawnPixels(SelectorTiles.RenderWidth()), rh = DrawnPixels(SelectorTiles.RenderHeight());
    const int cell = rw + 4;
    const QRgb outline = picTiles->palette().color(QPalette::ButtonText).rgb();
    const QRgb filler = ButtonShadowColour();
    // One cell more than can be seen; whatever lies beyond the edge is cut off.
    const int n = SelectorTiles.PixelWToTiles(surface.width()) + 1;
    const int first = scrTiles->value();
    for (int i = 0; i < n; ++i) {
        const int left = 3 + i * cell;
        if (left >= target.width) break;
        SelectorTiles.DrawOn(target, ClampToInt16(first + i), left + 1, 2, filler);
        OutlineBox(target, left, 1, rw + 2, rh + 2, outline);
        MarkBox(target, left, 1, rw + 2, rh + 2, HeldMarks(first + i));
    }
}

int frmEdit::StripTileAt(double X) const {
    const int cell = DrawnPixels(SelectorTiles.RenderWidth()) + 4;
    // Each column starts one pixel left of its outline: of the two background pixels
    // between outlines, the left belongs to the left tile and the right to the right.
    int t = (RoundPixel(X) - 2) / cell + scrTiles->value();
    if (t < 0) t = 0;
    if (t >= SelectorTiles.Count()) t = SelectorTiles.Count() - 1;
    return t;
}

void frmEdit::picTiles_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double) {
    SetSelectedTile(ButtonSlot(Button), ClampToInt16(StripTileAt(X)));
}

int frmEdit::HeldMarks(int tile) const { return (tile == SelectedTiles[0] ? 1 : 0) | (tile == SelectedTiles[1] ? 2 : 0); }

QString frmEdit::SpriteText(int16_t sprite) const {
    // Sprite 0 of the palette is the player, placed as the start value.
    const int16_t value = sprite == 0 ? levelstats::kStartValue : sprite;
    return QString::fromStdString(
        levelstats::ObjectLabel(CurrentLevel.Episode(), value, CurrentLevel.Number() == levelstats::kMapLevelNumber));
}

void frmEdit::SelectTileAt(Qt::MouseButtons Button, int16_t X, int16_t Y) {
    int16_t t;
    if (tilePalette_->ItemAt(X, Y, t)) SetSelectedTile(ButtonSlot(Button), t);
}

// ---- Selected sprite --------------------------------------------------------------

void frmEdit::SetSelectedSprite(int16_t Sprite) {
    SelectedSprite = Sprite;
    picSelectedSprite->update();
    lblSelectedSprite->setText(QString::number(Sprite));
    if (picSpriteSelector->isVisible()) picSpriteSelector->update();
}

// A sprite larger than the box shows its top-left part; one that cannot be drawn
// leaves the box white.
void frmEdit::picSelectedSprite_Paint(QImage& surface) {
    SelectorSprites.Draw(SelectedSprite, surface, 0, 0, true, picSelectedSprite->BackColor());
}

void frmEdit::SelectSpriteAt(int16_t X, int16_t Y) {
    int16_t t;
    if (spritePalette_->ItemAt(X, Y, t)) SetSelectedSprite(t);
}

// ---- Level preview ----------------------------------------------------------------

void frmEdit::cmdLevelPreview_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, double, double) {
    // The inside is the whole level at the preview zoom, whatever the border is.
    const int frameW = picLevelPreview->width() - picLevelPreview->ClientWidth();
    const int frameH = picLevelPreview->height() - picLevelPreview->ClientHeight();
    const int w = frameW + CurrentLevel.Width() * DrawnPixels(PreviewTiles.RenderWidth());
    const int h = frameH + CurrentLevel.Height() * DrawnPixels(PreviewTiles.RenderHeight());
    picLevelPreview->resize(w, h);
    // Centred on the button's top-left corner, kept inside the window on the right and
    // at the bottom; a preview larger than the window is cut off at the left and top.
    const QPoint button = cmdLevelPreview->mapTo(this, QPoint(0, 0));
    int left = button.x() - w / 2;
    int top = button.y() - h / 2;
    if (left + w > width()) left = width() - w;
    if (top + h > height()) top = height() - h;
    picLevelPreview->move(left, top);
    picLevelPreview->raise();
    picLevelPreview->show();
    PreviewActive = true;
}

void frmEdit::cmdLevelPreview_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double Y) {
    if (Button == Qt::NoButton || !PreviewActive) return;
    const QPointF pointer = cmdLevelPreview->mapTo(this, QPointF(X, Y));
    const QPoint inner = picLevelPreview->pos() + picLevelPreview->contentsRect().topLeft();
    const int cx = RoundPixel(pointer.x() - inner.x()) / std::max(DrawnPixels(PreviewTiles.RenderWidth()), 1);
    const int cy = RoundPixel(pointer.y() - inner.y()) / std::max(DrawnPixels(PreviewTiles.RenderHeight()), 1);
    // The pointed cell goes to the middle of the view at the present zoom.
    const int vx = cx - CellsCovering(picEditHolder->ClientWidth(), DrawnPixels(ViewTiles.RenderWidth())) / 2;
    const int vy = cy - CellsCovering(picEditHolder->ClientHeight(), DrawnPixels(ViewTiles.RenderHeight())) / 2;
    // While the preview is held the bars' own change handling does not redraw, so
    // this is the one redraw of the move.
    scrEditX->setValue(std::clamp(vx, scrEditX->minimum(), scrEditX->maximum()));
    scrEditY->setValue(std::clamp(vy, scrEditY->minimum(), scrEditY->maximum()));
    RedrawLevel();
    picLevelPreview->update();  // its outline of the part on view moves along
}

void frmEdit::cmdLevelPreview_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, double, double) {
    picLevelPreview->hide();
    PreviewActive = false;
}

void frmEdit::picLevelPreview_Paint(QImage& surface) {
    CurrentLevel.Display(surface, 0, 0, PreviewTiles, PreviewSprites, 0, 0, -1, -1);
    // The part of the level that the edit area shows, as far as the level reaches.
    const int pw = DrawnPixels(PreviewTiles.RenderWidth()), ph = DrawnPixels(PreviewTiles.RenderHeight());
    const int columns = CellsCovering(picEdit->width(), DrawnPixels(ViewTiles.RenderWidth()));
    const int rows = CellsCovering(picEdit->height(), DrawnPixels(ViewTiles.RenderHeight()));
    const int left = scrEditX->value(), top = scrEditY->value();
    const int right = std::min(left + columns, int(CurrentLevel.Width())), bottom = std::min(top + rows, int(CurrentLevel.Height()));
    if (right <= left || bottom <= top) return;
    QPainter painter(&surface);
    const QRect box(left * pw, top * ph, (right - left) * pw - 1, (bottom - top) * ph - 1);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(box);
}
