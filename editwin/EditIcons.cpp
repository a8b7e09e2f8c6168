/*
 * Draws the edit window's small pictures with QPainter. A picture function starts from a
 * transparent image of fixed size, paints its shapes back to front and returns the image by value,
 * so later shapes cover earlier ones and nothing is kept between calls. Two helpers scale the tile
 * block and the figure to a given rectangle, which lets the mode buttons and the palette buttons
 * share them.
 */
#include "EditIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill the background would be garbage.
    image.fill(Qt::transparent);
    return image;
}

// A 2 x 2 block of brick-like tiles.
void DrawTiles(QPainter& p, const QRect& r) {
    // Whole-number halves: 28 pixels give tiles of 14, 16 give 8. An odd side would leave its last
    // row or column bare.
    const int cw = r.width() / 2, ch = r.height() / 2;
    const QColor fills[4] = {QColor(176, 88, 40), QColor(96, 160, 64), QColor(64, 104, 184), QColor(200, 168, 56)};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row, so i = 2 is the bottom left
        // tile.
        const QRect cell(r.x() + (i % 2) * cw, r.y() + (i / 2) * ch, cw, ch);
        p.fillRect(cell, fills[i]);
        p.setPen(QColor(0, 0, 0, 120));
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so it
        // is shrunk to stay inside its tile.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 255, 110));
        p.drawLine(cell.left() + 1, cell.top() + cell.height() / 2, cell.right() - 1, cell.top() + cell.height() / 2);
    }
}

// A small figure: round head, helmet, body and legs.
void DrawFigure(QPainter& p, const QRectF& r) {
    p.setRenderHint(QPainter::Antialiasing);
    // The figure is laid out on a 16 x 16 grid scaled by the width alone, so r should be square:
    // 28 wide gives u = 1.75.
    const double u = r.width() / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 40, 40));
    p.drawEllipse(QRectF(r.x() + 4 * u, r.y() + 1 * u, 8 * u, 6 * u));  // helmet
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QRectF(r.x() + 5 * u, r.y() + 4 * u, 6 * u, 5 * u));  // face
    p.setBrush(QColor(240, 200, 40));
    p.drawRoundedRect(QRectF(r.x() + 4 * u, r.y() + 9 * u, 8 * u, 5 * u), u, u);  // shirt
    p.setBrush(QColor(40, 60, 160));
    p.drawRect(QRectF(r.x() + 5 * u, r.y() + 14 * u, 2 * u, 2 * u));
    p.drawRect(QRectF(r.x() + 9 * u, r.y() + 14 * u, 2 * u, 2 * u));
}

}  // namespace

QImage TileModePicture() {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    DrawTiles(p, QRect(2, 2, 28, 28));
    return image;
}

QImage SpriteModePicture() {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    DrawFigure(p, QRectF(2, 2, 28, 28));
    return image;
}

// An eyedropper pointing to the bottom left, outlined so it shows on any tile.
QImage PickerPointerPicture() {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The tip, which PickerPointerHotSpot repeats; move both together or clicks land beside the
    // drawn point.
    body.moveTo(1, 31);
    body.lineTo(3, 24);
    body.lineTo(18, 9);
    body.lineTo(23, 14);
    body.lineTo(8, 29);
    body.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(body);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(17, 3, 12, 7), 3, 3);
    p.save();
    // Moving the origin first makes the collar turn about its own centre at (23, 9).
    p.translate(23, 9);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-7, -4, 14, 8), 3, 3);
    p.restore();
    return image;
}

QPoint PickerPointerHotSpot() { return {1, 31}; }

// A small map with a frame marking the part on view.
QImage LevelPreviewPicture() {
    QImage image = Blank(13, 13);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 13, 13), QColor(64, 104, 184));
    p.fillRect(QRect(0, 9, 13, 4), QColor(96, 160, 64));
    p.fillRect(QRect(2, 6, 3, 3), QColor(176, 88, 40));
    p.fillRect(QRect(8, 4, 4, 5), QColor(176, 88, 40));
    p.setPen(Qt::white);
    // No brush is set, so the map shows through the frame, which covers pixels 4 to 10 across and
    // 2 to 8 down.
    p.drawRect(QRect(4, 2, 6, 6));
    return image;
}

QImage TilesButtonPicture() {
    QImage image = Blank(16, 32);
    QPainter p(&image);
    DrawTiles(p, QRect(0, 0, 16, 16));
    DrawTiles(p, QRect(0, 16, 16, 16));
    return image;
}

QImage SpritesButtonPicture() {
    QImage image = Blank(16, 32);
    QPainter p(&image);
    DrawFigure(p, QRectF(0, 8, 16, 16));
    return image;
}

namespace {

// Shared by the tool pictures below. DrawTiles has its own copies of the blue and the brown, so a
// change here does not reach it.
const QColor kInk(40, 40, 40), kPaint(64, 104, 184), kWood(176, 88, 40);

}  // namespace

QImage BrushPicture() {  // handle, ferrule and a blue tip
    QImage image = Blank(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(11, 11);
    // The brush is drawn upright around the centre, then turned clockwise: the handle's end at (0,
    // -10) lands top right, the tip at (0, 10) bottom left.
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(kWood);
    p.drawRoundedRect(QRectF(-2, -10, 4, 10), 1.5, 1.5);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(-2.5, 0, 5, 3));
    p.setBrush(kPaint);
    QPainterPath tip;
    tip.moveTo(-2.5, 3);
    tip.lineTo(2.5, 3);
    tip.quadTo(2.5, 8, 0, 10);
    tip.quadTo(-2.5, 8, -2.5, 3);
    p.drawPath(tip);
    return image;
}

QImage FillPicture() {  // a tipped bucket pouring
    QImage image = Blank(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(210, 210, 210));
    QPolygonF bucket;
    bucket << QPointF(3, 8) << QPointF(12, 3) << QPointF(17, 12) << QPointF(8, 17);
    p.drawPolygon(bucket);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaint);
    p.drawEllipse(QRectF(15, 13, 5, 7));
    return image;
}

QImage LinePicture() {  // a staircase of cells along a diagonal
    QImage image = Blank(22, 22);
    QPainter p(&image);
    // Cells go 4 right and 3 up, so neighbours share a pixel row and the stairs have no gaps; the
    // last starts at (18, 4) and just fits.
    for (int i = 0; i < 5; ++i) p.fillRect(QRect(2 + 4 * i, 16 - 3 * i, 4, 4), kPaint);
    return image;
}

QImage RectanglePicture() {  // an outlined rectangle
    QImage image = Blank(22, 22);
    QPainter p(&image);
    p.setPen(QPen(kPaint, 3));
    p.drawRect(QRect(3, 5, 15, 12));
    return image;
}

QImage SelectPicture() {  // a dashed rectangle
    QImage image = Blank(22, 22);
    QPainter p(&image);
    QPen dashes(kInk, 1, Qt::CustomDashLine);
    // Dash lengths count in pen widths, so a thicker pen would stretch these two-pixel dashes and
    // gaps.
    dashes.setDashPattern({2, 2});
    p.setPen(dashes);
    p.drawRect(QRect(2, 4, 17, 13));
    return image;
}
