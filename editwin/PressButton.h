// A push button that reports press, move and release of any mouse button, like a
// picture surface does (PictureBox): the pop-up palettes and the level preview open
// while a button is held on it. Positions are button pixels. It shows pressed for as
// long as a mouse button that went down on it is held, wherever the pointer goes.
#pragma once

#include <QPushButton>

#include "PictureBox.h"

class ReleaseWatch;

class PressButton : public QPushButton {
public:
    explicit PressButton(QWidget* parent = nullptr);

    MouseHandler onMouseDown, onMouseMove, onMouseUp;
    // A hold that ended without its release coming here (a menu or dialog took it): the
    // button shows released and this is called instead of onMouseUp, once (ReleaseWatch).
    std::function<void()> onReleaseLost;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ReleaseWatch* watch_;
};
