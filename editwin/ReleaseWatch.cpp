#include "ReleaseWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ReleaseWatch::ReleaseWatch(QWidget* surface, std::function<void()> lost)
    : QObject(surface), surface_(surface), lost_(std::move(lost)) {}

void ReleaseWatch::Pressed() {
    if (holding_) return;
    holding_ = true;
    // The events that tell of the lost release go to other widgets and windows.
    qApp->installEventFilter(this);
}

void ReleaseWatch::Released(Qt::MouseButtons stillDown) {
    if (stillDown == Qt::NoButton) Stop();
}

void ReleaseWatch::Moved(Qt::MouseButtons down) {
    if (holding_ && down == Qt::NoButton) Lost();
}

void ReleaseWatch::Stop() {
    if (!holding_) return;
    holding_ = false;
    qApp->removeEventFilter(this);
}

void ReleaseWatch::Lost() {
    Stop();
    if (lost_) lost_();
}

bool ReleaseWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!holding_) return false;
    QWidget* window = surface_->window();
    const auto isOurWindow = [&] {
        return watched == window || (window->windowHandle() && watched == window->windowHandle());
    };
    switch (event->type()) {
        case QEvent::Show:
            // A pop-up menu (a menu bar's, a context menu, a combo box's list) takes the mouse.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup) Lost();
            break;
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
            if (isOurWindow()) Lost();
            break;
        case QEvent::UngrabMouse:
            if (watched == surface_) Lost();
            break;
        default: break;
    }
    return false;
}
