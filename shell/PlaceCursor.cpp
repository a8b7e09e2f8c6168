#include "PlaceCursor.h"

#include <QCursor>
#include <QWidget>

void PlaceCursor(QWidget* window, int x, int y) {
    if (!window) return;
    const QPoint corner = window->isWindow() ? window->frameGeometry().topLeft() : window->mapToGlobal(QPoint(0, 0));
    QCursor::setPos(corner + QPoint(x, y));
}
