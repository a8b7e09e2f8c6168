/*
 * Paints a flat numbered square straight into the caller's pixels, choosing colour and number from
 * the map value and scaling box and digits to the cell.
 */
#include "MapMarkerPicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>

#include "LevelStats.h"

void DrawMapMarker(const BlitTarget& dest, int16_t value, int x, int y, QSize size, QRgb back) {
    QImage image(dest.bits, dest.width, dest.height, dest.stride,
                 dest.rgb32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QRect cell(x, y, size.width(), size.height());
    painter.fillRect(cell, QColor::fromRgb(back));
    // A 40 x 36 cell gives side 32 - 2 = 30, centred by offsets 5 and 3; the side never drops
    // below 8.
    const int side = std::max(8, std::min({size.width(), size.height(), 32}) - 2);
    const QRect box(x + (size.width() - side) / 2, y + (size.height() - side) / 2, side, side);
    // Zero means the value is no entrance, so its block level is used instead.
    const int entrance = levelstats::EntranceLevel(value);
    const int level = entrance ? entrance : levelstats::BlockLevel(value);
    painter.fillRect(box, entrance ? QColor(30, 60, 200) : QColor(190, 30, 30));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(std::max(6, side / 2));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QString::number(level));
}

