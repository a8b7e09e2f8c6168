// Moving the mouse pointer relative to a window, and placing the controls of a dialog.
#pragma once

class QWidget;

// Places w at x, y (pixels, in its parent) with the given size; returns w, so that a
// control is made and placed in one statement.
template <typename W>
W* Place(W* w, int x, int y, int width, int height) {
    w->setGeometry(x, y, width, height);
    return w;
}

// Puts the mouse pointer x, y pixels right of and below the top-left corner of window's
// outer rectangle: for a top-level window its frame with the title bar, for a control
// its own rectangle, border included. Does nothing where the window system does not let
// programs move the pointer (Wayland).
void PlaceCursor(QWidget* window, int x, int y);
