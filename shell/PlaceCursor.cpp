#include "PlaceCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

void PlaceCursor(QWidget* window, int x, int y) {
    if (!window) return;
    // Wayland lets no program move the pointer, and Qt logs a warning at every attempt;
    // callers work the same without the jump.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    const QPoint corner = window->isWindow() ? window->frameGeometry().topLeft() : window->mapToGlobal(QPoint(0, 0));
    QCursor::setPos(corner + QPoint(x, y));
}
