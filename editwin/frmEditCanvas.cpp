// The edit area: drawing the level and editing it with the mouse. A press inside the
// level begins a gesture (Painting), the release ends it; every cell the gesture
// writes goes through WriteCell.
#include <QCursor>
#include <QLabel>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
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
constexpr int kWheelPerCell = 40;  // wheel delta that scrolls one cell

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
    const auto sx = static_cast<int16_t>(scrEditX->value()), sy = static_cast<int16_t>(scrEditY->value());
    // A tool that draws on release shows its cells over a copy of the level.
    const EditTool* tool = gesture_ ? gesture_ : ToolObject(tool_);
    if (tool && tool->Previewing()) {
        Level shown = CurrentLevel;
        tool->Preview(shown);
        shown.Display(surface, sx, sy, ViewTiles, ViewSprites, 0, 0, -1, -1);
    } else {
        CurrentLevel.Display(surface, sx, sy, ViewTiles, ViewSprites, 0, 0, -1, -1);
    }
    DrawOverlays(surface);
}

void frmEdit::WriteCell(bool infoPlane, int16_t x, int16_t y, int16_t value) {
    History.NoteCell(static_cast<std::size_t>(y) * static_cast<std::size_t>(CurrentLevel.Width()) + static_cast<std::size_t>(x),
                     CurrentLevel.Tile(x, y), CurrentLevel.Info(x, y));
    if (infoPlane)
        CurrentLevel.SetInfo(x, y, value);
    else
        CurrentLevel.SetTile(x, y, value);
}

std::optional<int16_t> frmEdit::PaintValue(Qt::MouseButtons Button) const {
    if (Mode == 0) return SelectedTiles[ButtonSlot(Button)];
    // Sprite mode: the left button places the sprite (sprite 0 is the player's start), the
    // right one takes the object away; any other button writes nothing.
    if (Button == Qt::LeftButton) return SelectedSprite == 0 ? kStartValue : SelectedSprite;
    if (Button == Qt::RightButton) return int16_t{0};
    return std::nullopt;
}

void frmEdit::PaintCells(std::span<const levelcells::Cell> cells, int16_t value) {
    const bool info = EditsInfo();
    for (const levelcells::Cell& c : cells)
        if (InsideLevel(CurrentLevel, c))
            WriteCell(info, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), value);
    RedrawLevel();
}

void frmEdit::PickAt(Qt::MouseButtons Button, levelcells::Cell cell) {
    if (!InsideLevel(CurrentLevel, cell)) return;
    const auto x = static_cast<int16_t>(cell.x), y = static_cast<int16_t>(cell.y);
    if (Mode == 0) {
        SetSelectedTile(ButtonSlot(Button), CurrentLevel.Tile(x, y));
    } else {
        const int16_t v = CurrentLevel.Info(x, y);
        if (v == kStartValue)
            SetSelectedSprite(0);
        else if (v > 0)
            SetSelectedSprite(v);
    }
}

void frmEdit::PreviewChanged() { picEdit->update(); }

namespace {

// The level cell under a pixel of the edit area.
levelcells::Cell CellAt(double X, double Y, const TileSet& tiles, const QScrollBar* sx, const QScrollBar* sy) {
    const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
    return {RoundPixel(X) / rw + sx->value(), RoundPixel(Y) / rh + sy->value()};
}

QString PositionText(levelcells::Cell c) { return Str(c.x) + QLatin1Char(',') + Str(c.y); }

}  // namespace

void frmEdit::picEdit_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    const levelcells::Cell c = CellAt(X, Y, ViewTiles, scrEditX, scrEditY);
    lblPosition->setText(PositionText(c));
    UpdatePointer(c);
    if (!InsideLevel(CurrentLevel, c)) return;
    // A gesture begun with Ctrl picks, and is the brush's whatever tool is chosen, so that
    // Ctrl+click picks with every tool. A second button during a gesture goes to its tool.
    if (!gesture_) gesture_ = Shift == Qt::ControlModifier ? tools_[0].get() : ToolObject(tool_);
    History.BeginStep(gesture_->StepName());  // the whole gesture is one step
    gesture_->Press({Button, Shift, c});
    // The brush and a pick count as a change from the press on, whatever they wrote.
    if (gesture_ == tools_[0].get()) Changed = true;
    Painting = true;  // the gesture begins; MouseUp ends it
}

void frmEdit::picEdit_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    // Only a change of Ctrl touches the pointer: setting it again on every move would
    // hand the same cursor to the window system each time.
    const bool picking = Shift == Qt::ControlModifier;
    if (picking != picEdit->testAttribute(Qt::WA_SetCursor)) {
        if (picking)
            picEdit->setCursor(PickerCursor());
        else
            picEdit->unsetCursor();
    }
    const levelcells::Cell c = CellAt(X, Y, ViewTiles, scrEditX, scrEditY);
    UpdatePointer(c);
    if (InsideLevel(CurrentLevel, c))
        lblPosition->setText(PositionText(c));
    else
        lblPosition->clear();
    if (Button != Qt::NoButton && Painting && gesture_) {
        // Moves outside the level still go to the tool: a stroke's next line starts there,
        // and a shape's corner follows the pointer to the level's edge.
        gesture_->Drag({Button, Shift, c});
    } else if (!Painting) {
        if (EditTool* tool = ToolObject(tool_)) tool->Hover({Button, Shift, c});
    }
}

void frmEdit::picEdit_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    // A release after a press beyond the level, or a second release, ends nothing.
    if (Painting) {
        if (gesture_) gesture_->Release({Button, Shift, CellAt(X, Y, ViewTiles, scrEditX, scrEditY)});
        Painting = false;
        gesture_ = nullptr;
        CloseGestureStep();
    }
    TraceCommand(QStringLiteral("Gesture"));
    RunDeferredCommands();
}

void frmEdit::CloseGestureStep() {
    LevelTarget target(CurrentLevel);
    if (History.EndStep(target)) UpdateEditMenu();
    // The press may have marked the level changed at once; now that the gesture is a step
    // (or nothing), the history knows whether the level differs from its file.
    Changed = !History.AtSaved();
}

void frmEdit::optMode_Click(int Index) { Mode = static_cast<int16_t>(Index); }

void frmEdit::lblPosition_Click() {
    ShowMessage(this, MsgIcon::None, ProgramTitle(),
                Str(scrEditY->maximum()) + QLatin1Char(',') + Str(scrEditY->minimum()) + QLatin1Char(',') +
                    Str(scrEditY->value()),
                MsgButtons::OK);
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picEdit && event->type() == QEvent::Leave) UpdatePointer({-1, -1}, false);
    if (watched == picTiles && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const double x = help->pos().x() - picTiles->contentsRect().left();
        if (SelectorTiles.Count() > 0)
            QToolTip::showText(help->globalPos(), QStringLiteral("tile %1").arg(StripTileAt(x)), picTiles);
        else
            QToolTip::hideText();
        return true;
    }
    if (watched == lblPosition && event->type() == QEvent::MouseButtonRelease) {
        lblPosition_Click();
        return true;
    }
    // The wheel scrolls the level: up and down, or sideways with Shift or a tilted wheel;
    // with Ctrl it zooms about the cell under the pointer.
    if (watched == picEdit && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            WheelZoom(wheel->angleDelta().y(), wheel->position());
            return true;
        }
        QPoint delta = wheel->angleDelta();
        if (wheel->modifiers() & Qt::ShiftModifier) delta = QPoint(delta.y(), delta.x());
        // A notch (120) is three cells. Touchpads and fine wheels send much smaller
        // deltas: what is left below a cell is kept for the next event.
        wheelRemainder_ += delta;
        const int stepsX = wheelRemainder_.x() / kWheelPerCell, stepsY = wheelRemainder_.y() / kWheelPerCell;
        wheelRemainder_ -= QPoint(stepsX, stepsY) * kWheelPerCell;
        if (stepsX) scrEditX->setValue(scrEditX->value() - stepsX);
        if (stepsY) scrEditY->setValue(scrEditY->value() - stepsY);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
