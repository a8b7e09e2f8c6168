// The edit area: drawing the level and editing it with the mouse. A press inside the
// level begins a gesture (Painting), the release ends it; every cell the gesture
// writes goes through WriteCell.
#include <QCursor>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include "CommandTrace.h"
#include "EditIcons.h"
#include "LevelStats.h"
#include "MessageBox.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "frmEdit.h"

namespace {

using levelstats::kStartValue;  // the info value of the player's start
constexpr int kShiftCtrl = 2;

// A number as the position label writes it: a leading space unless it is negative.
QString Str(int n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

const QCursor& PickerCursor() {
    static const QCursor cursor(QPixmap::fromImage(PickerPointerPicture()), PickerPointerHotSpot().x(),
                                PickerPointerHotSpot().y());
    return cursor;
}

}  // namespace

void frmEdit::RedrawLevel() { picEdit->repaint(); }

void frmEdit::picEdit_Paint(QImage& surface) {
    CurrentLevel.Display(surface, static_cast<int16_t>(scrEditX->value()), static_cast<int16_t>(scrEditY->value()),
                         ViewTiles, ViewSprites, 0, 0, -1, -1);
}

void frmEdit::WriteCell(bool infoPlane, int16_t x, int16_t y, int16_t value) {
    History.NoteCell(static_cast<std::size_t>(y) * static_cast<std::size_t>(CurrentLevel.Width()) + static_cast<std::size_t>(x),
                     CurrentLevel.Tile(x, y), CurrentLevel.Info(x, y));
    if (infoPlane)
        CurrentLevel.SetInfo(x, y, value);
    else
        CurrentLevel.SetTile(x, y, value);
}

void frmEdit::EditCell(int Button, int Shift, int16_t x, int16_t y) {
    const int slot = ButtonSlot(Button);
    if (Shift == 0) {
        if (Mode == 0)
            WriteCell(false, x, y, SelectedTiles[slot]);
        else if (Button == 1)
            WriteCell(true, x, y, SelectedSprite == 0 ? kStartValue : SelectedSprite);
        else if (Button == 2)
            WriteCell(true, x, y, 0);
        RedrawLevel();
    } else if (Shift == kShiftCtrl) {
        if (Mode == 0) {
            SetSelectedTile(slot, CurrentLevel.Tile(x, y));
        } else {
            const int16_t v = CurrentLevel.Info(x, y);
            if (v == kStartValue)
                SetSelectedSprite(0);
            else if (v > 0)
                SetSelectedSprite(v);
        }
    }
}

namespace {

// The level cell under a pixel of the edit area.
struct Cell {
    int x, y;
};

Cell CellAt(double X, double Y, const TileSet& tiles, const QScrollBar* sx, const QScrollBar* sy) {
    const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
    return {RoundPixel(X) / rw + sx->value(), RoundPixel(Y) / rh + sy->value()};
}

}  // namespace

void frmEdit::picEdit_MouseDown(int Button, int Shift, double X, double Y) {
    const Cell c = CellAt(X, Y, ViewTiles, scrEditX, scrEditY);
    lblPosition->setText(Str(c.x) + QLatin1Char(',') + Str(c.y));
    if (c.x < 0 || c.y < 0 || c.x >= CurrentLevel.Width() || c.y >= CurrentLevel.Height()) return;
    History.BeginStep("Paint");  // the whole gesture is one step
    EditCell(Button, Shift, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
    Changed = true;
    Painting = true;  // the gesture begins; MouseUp ends it
}

void frmEdit::picEdit_MouseMove(int Button, int Shift, double X, double Y) {
    // Only a change of Ctrl touches the pointer: setting it again on every move would
    // hand the same cursor to the window system each time.
    const bool picking = Shift == kShiftCtrl;
    if (picking != picEdit->testAttribute(Qt::WA_SetCursor)) {
        if (picking)
            picEdit->setCursor(PickerCursor());
        else
            picEdit->unsetCursor();
    }
    const Cell c = CellAt(X, Y, ViewTiles, scrEditX, scrEditY);
    if (c.x < 0 || c.y < 0 || c.x >= CurrentLevel.Width() || c.y >= CurrentLevel.Height()) {
        lblPosition->clear();
        return;
    }
    lblPosition->setText(Str(c.x) + QLatin1Char(',') + Str(c.y));
    if (Button != 0 && Painting) EditCell(Button, Shift, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
}

void frmEdit::picEdit_MouseUp(int, int, double, double) {
    Painting = false;
    LevelTarget target(CurrentLevel);
    if (History.EndStep(target)) UpdateEditMenu();
    TraceCommand(QStringLiteral("Gesture"));
}

void frmEdit::optMode_Click(int Index) { Mode = static_cast<int16_t>(Index); }

void frmEdit::lblPosition_Click() {
    ShowMessage(this, MsgIcon::None, ProgramTitle(),
                Str(scrEditY->maximum()) + QLatin1Char(',') + Str(scrEditY->minimum()) + QLatin1Char(',') +
                    Str(scrEditY->value()),
                MsgButtons::OK);
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblPosition && event->type() == QEvent::MouseButtonRelease) {
        lblPosition_Click();
        return true;
    }
    // The wheel scrolls the level: up and down, or sideways with Shift or a tilted wheel.
    if (watched == picEdit && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QPoint steps = wheel->angleDelta() / 40;
        if (wheel->modifiers() & Qt::ShiftModifier) steps = QPoint(steps.y(), steps.x());
        if (steps.x()) scrEditX->setValue(scrEditX->value() - steps.x());
        if (steps.y()) scrEditY->setValue(scrEditY->value() - steps.y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
