// Moving the mouse pointer relative to a window, and the twips the dialogs are designed in.
#pragma once

#include "Utils.h"

class QWidget;

// Twips (1/1440 inch) to screen pixels at 15 twips per pixel, truncating.
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixelX; }

// Places w at a design position and size given in twips; returns w.
template <typename W>
W* PlaceTwips(W* w, int x, int y, int width, int height) {
    w->setGeometry(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width), TwipsToPixels(height));
    return w;
}

// Puts the mouse pointer x, y pixels right of and below the top-left corner of window's
// outer rectangle: for a top-level window its frame with the title bar, for a control
// its own rectangle, border included. Does nothing where the window system does not let
// programs move the pointer (Wayland).
void PlaceCursor(QWidget* window, int x, int y);
