// The window as the tools see it (ToolWindow): the level they draw on, the value a button
// writes, their writes (each through the document, into the gesture's step of the
// history), and the labels that follow the pointer over the edit area.
#include <QEvent>
#include <QLabel>
#include <QScrollBar>


#include "CommandTrace.h"
#include "LevelStats.h"
#include "LevelView.h"
#include "MessageBox.h"
#include "PickerMath.h"
#include "Pickers.h"
#include "frmEdit.h"

namespace {

using levelstats::kStartValue;  // the info value of the player's start

// A number as the position label writes it: a leading space unless it is negative.
QString Str(int n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

QString PositionText(levelcells::Cell c) { return Str(c.x) + QLatin1Char(',') + Str(c.y); }

}  // namespace

std::optional<int16_t> frmEdit::PaintValue(Qt::MouseButtons Button) const {
    if (Mode == 0) return pickers_->SelectedTile(ButtonSlot(Button));
    // Sprite mode: the left button places the sprite (sprite 0 is the player's start), the
    // right one takes the object away; any other button writes nothing.
    const int16_t sprite = pickers_->SelectedSprite();
    if (Button == Qt::LeftButton) return sprite == 0 ? kStartValue : sprite;
    if (Button == Qt::RightButton) return int16_t{0};
    return std::nullopt;
}

void frmEdit::PaintCells(std::span<const levelcells::Cell> cells, int16_t value) {
    // The document leaves the cells outside the level alone; the area draws again the
    // cells that changed.
    bool changed = false;
    for (const levelcells::Cell& c : cells)
        changed |= EditsInfo() ? document_.SetInfo(c.x, c.y, value) : document_.SetTile(c.x, c.y, value);
    if (changed) ShowLevelChanges();
}

void frmEdit::ShowLevelChanges() {
    view_->ShowChanges();
    pickers_->LevelChanged();
    RefreshPointer();  // the cell under the pointer may be one of them
}

void frmEdit::PickAt(Qt::MouseButtons Button, levelcells::Cell cell) {
    if (!InsideLevel(CurrentLevel(), cell)) return;
    const auto x = static_cast<int16_t>(cell.x), y = static_cast<int16_t>(cell.y);
    if (Mode == 0) {
        SetSelectedTile(ButtonSlot(Button), CurrentLevel().Tile(x, y));
    } else {
        const int16_t v = CurrentLevel().Info(x, y);
        // On a map a block (0x8000 + n) is picked as well as an entrance.
        const bool block = CurrentLevel().Number() == kMapLevelNumber && levelstats::BlockLevel(v) != 0;
        if (v == kStartValue)
            SetSelectedSprite(0);
        else if (v > 0 || block)
            SetSelectedSprite(v);
    }
}

void frmEdit::PreviewChanged() { view_->ShowChanges(false); }

void frmEdit::OpenStep(const std::string& name) {
    document_.BeginStep(name);
    // From the press on the level counts as changed: the copy falls due from here.
    TickRecovery();
}

void frmEdit::CloseStep() {
    ShowDragSize();  // the gesture is over: no size beside the selection any more
    if (document_.EndStep()) UpdateEditMenu();
    // A gesture that wrote nothing leaves the level as it was: the copy may no longer be due.
    TickRecovery();
}

void frmEdit::PointerAt(levelcells::Cell cell, PointerEvent event) {
    UpdatePointer(cell);
    // The next gesture takes the outline off the cell the statistics window pointed at.
    if (event == PointerEvent::Press && !marked_.Empty()) {
        marked_ = {};
        PreviewChanged();
    }
    // A press shows its cell, inside the level or not; a move only a cell inside it.
    if (event == PointerEvent::Press || InsideLevel(CurrentLevel(), cell))
        lblPosition->setText(PositionText(cell));
    else
        lblPosition->clear();
}

void frmEdit::optMode_Click(int Index) { Mode = static_cast<int16_t>(Index); }

void frmEdit::lblPosition_Click() {
    const QScrollBar* sy = view_->scrEditY();
    ShowMessage(this, MsgIcon::None, ProgramTitle(),
                Str(sy->maximum()) + QLatin1Char(',') + Str(sy->minimum()) + QLatin1Char(',') + Str(sy->value()),
                MsgButtons::OK);
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblPosition && event->type() == QEvent::MouseButtonRelease) {
        lblPosition_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
