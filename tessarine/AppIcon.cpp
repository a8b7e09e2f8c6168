/*
 * Paints the icon from back to front on a fixed 64 by 64 grid, which the painter scales to the
 * wanted size. Coordinates and pen widths below are therefore grid units, not pixels.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>

QImage AppIconPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setClipPath(frame);
    p.fillRect(QRectF(0, 0, 64, 64), QColor(72, 132, 216));
    // Ground: two rows of tiles.
    for (int x = 0; x < 4; ++x) {
        // Four columns of 15 start at 2, 17, 32 and 47 and end at 62, the frame's right edge.
        p.fillRect(QRectF(2 + x * 15, 40, 15, 11), QColor(96, 168, 64));
        p.fillRect(QRectF(2 + x * 15, 51, 15, 11), QColor(168, 96, 48));
    }
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    for (int x = 0; x <= 4; ++x) p.drawLine(QLineF(2 + x * 15, 40, 2 + x * 15, 62));
    p.drawLine(QLineF(2, 51, 62, 51));
    // A floating block and the editing grid over the sky.
    p.fillRect(QRectF(32, 20, 15, 11), QColor(232, 184, 56));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1, Qt::DashLine));
    for (int x = 1; x < 4; ++x) p.drawLine(QLineF(2 + x * 15, 4, 2 + x * 15, 40));
    p.drawLine(QLineF(2, 20, 62, 20));
    // The outline is centred on the frame's edge, so the clip would cut away its outer half.
    p.setClipping(false);
    p.setPen(QPen(QColor(24, 40, 88), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return image;
}
