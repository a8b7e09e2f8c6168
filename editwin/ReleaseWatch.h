// The release of a mouse button held on a surface does not always come back to it: a menu
// opened from the keyboard, or a dialog or message box that appears by itself, takes the
// pointer, and the release then goes to them. ReleaseWatch notices that the hold is over
// without its release: from the press until the last held button goes up it looks for a
// pop-up menu shown, the surface's window blocked by a modal dialog or made inactive, the
// surface losing the mouse, or a move that arrives with no button down. Then it calls
// `lost`, once, and watches no more.
#pragma once

#include <QObject>
#include <Qt>

#include <functional>

class QWidget;

class ReleaseWatch : public QObject {
public:
    ReleaseWatch(QWidget* surface, std::function<void()> lost);

    // What the surface saw: a press, a release with the buttons still down after it, a
    // move with the buttons down during it (a surface that moves the pointer itself may
    // leave its moves out).
    void Pressed();
    void Released(Qt::MouseButtons stillDown);
    void Moved(Qt::MouseButtons down);
    // Watches no more, without calling `lost`: for a window being destroyed, whose hold
    // ends with it.
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Lost();

    QWidget* surface_;
    std::function<void()> lost_;
    bool holding_ = false;
};
