/*
 * Rounds, clamps and counts in whole numbers without keeping state, and draws cell outlines from
 * one-pixel FillBox strips, which MarkBox nests into two rings.
 */
#include "PickerMath.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "Picture.h"

int16_t RoundPixel(double v) {
    // NaN passes through clamp unchanged and has no defined integer conversion, so it is caught
    // first.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(std::clamp(v, -32768.0, 32767.0));  // default mode: halves to even
    return static_cast<int16_t>(r);
}

int16_t ClampToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int16_t ButtonSlot(Qt::MouseButtons Button) { return Button == Qt::RightButton ? 1 : 0; }

int CellsCovering(int length, int cell) {
    cell = std::max(cell, 1);
    // Length 10 with cell 4 gives 13 / 4 = 3.
    return (length + cell - 1) / cell;
}

void SetScrollRange(QScrollBar* bar, int maximum, int pageStep) {
    bar->setRange(0, std::max(maximum, 0));
    bar->setSingleStep(1);
    bar->setPageStep(std::max(pageStep, 1));
}

void OutlineBox(const BlitTarget& dest, int x, int y, int w, int h, QRgb colour) {
    FillBox(dest, x, y, w, 1, colour);
    FillBox(dest, x, y + h - 1, w, 1, colour);
    FillBox(dest, x, y, 1, h, colour);
    FillBox(dest, x + w - 1, y, 1, h, colour);
}

void MarkBox(const BlitTarget& dest, int x, int y, int w, int h, int marks) {
    if ((marks & 3) == 0) return;
    // With marks 3 the outer ring takes the left colour and the inner the right; with 2 both take
    // the right.
    const QRgb outer = (marks & 1) ? kLeftMarkColour : kRightMarkColour;
    const QRgb inner = (marks & 2) ? kRightMarkColour : kLeftMarkColour;
    OutlineBox(dest, x, y, w, h, outer);
    OutlineBox(dest, x + 1, y + 1, w - 2, h - 2, inner);
}
