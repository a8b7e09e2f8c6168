// The edit window with flat-coloured tiles (tile i is fixtures::TileColour(i)), and
// mouse gestures sent through the window as the system sends them: a press on one of
// the picker buttons, moves and the release anywhere in window pixels, which the
// button keeps receiving while it is held.
#pragma once

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <memory>

#include "AssetFixtures.h"
#include "EditFixture.h"
#include "PressButton.h"

namespace pickertest {

class PickerTest : public edittest::EditWindowTest {
protected:
    // A new level with a set of perRow x rows flat tiles, the edit holder w x h pixels.
    void OpenFlat(int16_t levelW, int16_t levelH, int perRow, int rows, int holderW = 688, int holderH = 354) {
        Open(levelW, levelH);
        if (HasFatalFailure()) return;
        flat = LoadFlatTiles(perRow, rows);
        window->SetTiles(flat);
        SetHolderSize(holderW, holderH);
    }

    TileSet LoadFlatTiles(int perRow, int rows) {
        const std::string file = dir.File("1til0000.bmp");
        EXPECT_TRUE(fixtures::SaveBmp(fixtures::FlatTileSheet(perRow, rows), file));
        TileSet t;
        EXPECT_TRUE(t.LoadFromBitmap(file).ok);
        return t;
    }

    QWindow* Handle() { return window->windowHandle(); }
    // A widget's point in window pixels.
    QPoint InWindow(QWidget* w, QPoint p) { return w->mapTo(window.get(), p); }
    QPoint Centre(QWidget* w) { return InWindow(w, QPoint(w->width() / 2, w->height() / 2)); }

    void PressOn(PressButton* b, Qt::MouseButton button) {
        QTest::mousePress(Handle(), button, Qt::NoModifier, Centre(b));
        // Moving the pointer may itself report a move (the jump onto the item): let it
        // arrive now, before the gesture goes on.
        QApplication::processEvents();
    }
    // Moves alternate by a pixel when asked for the same place again: the system drops
    // a move that goes nowhere.
    void MoveTo(QPoint p) {
        if (p == last_) p += QPoint(0, 1);
        last_ = p;
        QTest::mouseMove(Handle(), p);
    }
    void ReleaseAt(Qt::MouseButton button, QPoint p) {
        QTest::mouseRelease(Handle(), button, Qt::NoModifier, p);
        QApplication::processEvents();
    }

    // Centre of palette cell (column, row) in window pixels, for cells of cw x ch.
    QPoint Cell(PictureBox* palette, int column, int row, int cw = 36, int ch = 36) {
        return InWindow(palette, palette->contentsRect().topLeft() + QPoint(4 + column * cw + (cw - 4) / 2,
                                                                            4 + row * ch + (ch - 4) / 2));
    }

    ScratchFolder dir;
    TileSet flat;

private:
    QPoint last_{-1000, -1000};
};

}  // namespace pickertest
