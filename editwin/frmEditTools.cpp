// The drawing tools of the edit window (brush, bucket fill, line, rectangle, rectangular
// select and the stamp Paste makes), the selection with its clipboard commands, Replace,
// the grid, and the status bar that tells what lies under the pointer.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

#include "BrushTool.h"
#include "CommandTrace.h"
#include "EditHost.h"
#include "EditIcons.h"
#include "FillTool.h"
#include "LevelStats.h"
#include "LineTool.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "RectangleTool.h"
#include "SelectTool.h"
#include "StampTool.h"
#include "frmEdit.h"
#include "frmReplace.h"

namespace {

// The clipboard's own form of copied cells; the same JSON also goes as plain text.
constexpr const char* kCellsMimeType = "application/x-tessarine-cells";
constexpr int kStatusSeconds = 6;

// The tool bar, right of the mode buttons in the tool strip; the status bar under it.
constexpr int kToolBarLeft = 240, kToolButtonSide = 28, kToolButtonStep = 30;
constexpr int kStatusTop = 35, kStatusHeight = 20;

struct ToolItem {
    const char* text;
    Qt::Key key;
    const char* tip;
};
constexpr ToolItem kToolItems[frmEdit::kToolButtons] = {
    {"&Brush", Qt::Key_B, "Brush (B): paints with the tile of the button"},
    {"Bucket &Fill", Qt::Key_F, "Bucket fill (F): fills the area of one tile"},
    {"&Line", Qt::Key_L, "Line (L)"},
    {"Rec&tangle", Qt::Key_P, "Rectangle (P): an outline; hold Shift to fill it"},
    {"&Rectangular Select", Qt::Key_R, "Rectangular select (R): then copy, cut, delete or replace"},
};

}  // namespace

// ---- The tools and their controls --------------------------------------------------

QMenu* frmEdit::BuildToolsMenu() {
    QMenu* menu = new QMenu(QStringLiteral("&Tools"), this);
    auto* group = new QActionGroup(this);
    // The stamp belongs to no item: while it is the tool, none is checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kToolButtons; ++i) {
        QAction* action = menu->addAction(QString::fromLatin1(kToolItems[i].text));
        action->setShortcut(QKeySequence(kToolItems[i].key));
        action->setCheckable(true);
        action->setIcon(QPixmap::fromImage(ToolPicture(i)));
        action->setToolTip(QString::fromLatin1(kToolItems[i].tip));
        group->addAction(action);
        ConnectCommand(action, this, [this, i] { SetTool(static_cast<Tool>(i)); });
        mnuTools[i] = action;
    }
    mnuTools[0]->setChecked(true);
    return menu;
}

void frmEdit::CreateTools() {
    ToolCanvas& canvas = *this;
    tools_[0] = std::make_unique<BrushTool>(canvas);
    tools_[1] = std::make_unique<FillTool>(canvas);
    tools_[2] = std::make_unique<LineTool>(canvas);
    tools_[3] = std::make_unique<RectangleTool>(canvas);
    tools_[4] = std::make_unique<SelectTool>(canvas);
    for (int i = 0; i < kToolButtons; ++i) {
        cmdTool[i] = new QToolButton(picTools);
        cmdTool[i]->setDefaultAction(mnuTools[i]);
        cmdTool[i]->setFocusPolicy(Qt::NoFocus);
        cmdTool[i]->setIconSize(QSize(22, 22));
        cmdTool[i]->setAutoRaise(true);
        cmdTool[i]->setGeometry(kToolBarLeft + i * kToolButtonStep, 3, kToolButtonSide, kToolButtonSide);
    }
    staEdit = new QStatusBar(picTools);
    staEdit->setSizeGripEnabled(false);
    lblPointer = new QLabel(staEdit);
    staEdit->addWidget(lblPointer, 1);
    picTools->onResize = [this] { picTools_Resize(); };
    picTools_Resize();
    SetSelection({});
}

void frmEdit::picTools_Resize() {
    staEdit->setGeometry(kToolBarLeft, kStatusTop, std::max(0, picTools->width() - kToolBarLeft - 4), kStatusHeight);
}

EditTool* frmEdit::ToolObject(Tool tool) const {
    if (tool == Tool::Stamp) return stamp_.get();
    return tools_[static_cast<int>(tool)].get();
}

const StampTool* frmEdit::Stamp() const { return tool_ == Tool::Stamp ? stamp_.get() : nullptr; }

void frmEdit::SetTool(Tool tool) {
    EndGesture(true);
    if (tool != Tool::Stamp) stamp_.reset();
    tool_ = tool;
    if (tool == Tool::Stamp) {
        for (QAction* action : mnuTools) action->setChecked(false);
    } else {
        mnuTools[static_cast<int>(tool)]->setChecked(true);
    }
    PreviewChanged();
}

void frmEdit::EndGesture(bool cancel) {
    if (!Painting || !gesture_) return;
    if (cancel) gesture_->Cancel();
    Painting = false;
    gesture_ = nullptr;
    CloseGestureStep();
    PreviewChanged();
    // A Save or Close kept during the gesture runs once the command that ended it is done.
    QMetaObject::invokeMethod(this, [this] { RunDeferredCommands(); }, Qt::QueuedConnection);
}

// ---- Selection --------------------------------------------------------------------

void frmEdit::SetSelection(const levelcells::CellRect& selection) {
    selection_ = selection.Intersected({0, 0, CurrentLevel.Width(), CurrentLevel.Height()});
    const bool any = !selection_.Empty();
    mnuEditCut->setEnabled(any);
    mnuEditCopy->setEnabled(any);
    mnuEditDelete->setEnabled(any);
    PreviewChanged();
}

void frmEdit::KeepSelectionInLevel() { SetSelection(selection_); }

void frmEdit::mnuEditSelectAll_Click() {
    EndGesture(true);
    SetSelection({0, 0, CurrentLevel.Width(), CurrentLevel.Height()});
}

void frmEdit::mnuEditSelectNone_Click() {
    if (Painting) {
        // Only a gesture that has written nothing yet can be dropped; a brush stroke goes on.
        if (gesture_ && gesture_->Cancel()) EndGesture(false);
        return;
    }
    if (tool_ == Tool::Stamp) {
        SetTool(beforeStamp_);
        return;
    }
    SetSelection({});
}

// ---- Clipboard ----------------------------------------------------------------------

void frmEdit::mnuEditCopy_Click() {
    if (selection_.Empty()) return;
    const CellBlock block = CellBlock::Copy(CurrentLevel, selection_);
    const QByteArray json = QByteArray::fromStdString(block.ToJson());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kCellsMimeType), json);
    data->setText(QString::fromUtf8(json));
    QApplication::clipboard()->setMimeData(data);
    StatusMessage(QStringLiteral("Copied %1 x %2 cells.").arg(block.width).arg(block.height));
}

void frmEdit::mnuEditCut_Click() {
    if (selection_.Empty()) return;
    mnuEditCopy_Click();
    ClearArea(selection_, "Cut");
}

void frmEdit::mnuEditDelete_Click() {
    if (selection_.Empty()) return;
    ClearArea(selection_, "Delete");
}

void frmEdit::ClearArea(const levelcells::CellRect& area, const std::string& stepName) {
    EndGesture(true);
    // The right button's tile is the one a user clears with; objects go.
    const int16_t tile = SelectedTiles[1];
    History.BeginStep(stepName);
    for (int y = area.top; y <= area.Bottom(); ++y)
        for (int x = area.left; x <= area.Right(); ++x) {
            const auto cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);
            if (CurrentLevel.Tile(cx, cy) != tile) WriteCell(false, cx, cy, tile);
            if (CurrentLevel.Info(cx, cy) != 0) WriteCell(true, cx, cy, 0);
        }
    CloseGestureStep();
    RedrawLevel();
}

void frmEdit::mnuEditPaste_Click() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QByteArray text;
    if (data && data->hasFormat(QString::fromLatin1(kCellsMimeType)))
        text = data->data(QString::fromLatin1(kCellsMimeType));
    else if (data && data->hasText())
        text = data->text().toUtf8();
    CellBlock block;
    std::string why;
    if (text.isEmpty() || !CellBlock::FromJson(std::string_view(text.constData(), size_t(text.size())), block, why)) {
        StatusMessage(QStringLiteral("The clipboard holds no cells to paste."));
        return;
    }
    EndGesture(true);
    // The stamp starts under the pointer when it is over the level, else at the top-left
    // of the selection or of the view.
    levelcells::Cell at{scrEditX->value(), scrEditY->value()};
    if (InsideLevel(CurrentLevel, pointer_))
        at = pointer_;
    else if (!selection_.Empty())
        at = {selection_.left, selection_.top};
    if (tool_ != Tool::Stamp) beforeStamp_ = tool_;
    stamp_ = std::make_unique<StampTool>(static_cast<ToolCanvas&>(*this), std::move(block), at);
    tool_ = Tool::Stamp;
    for (QAction* action : mnuTools) action->setChecked(false);
    const CellBlock& pasted = stamp_->Block();
    if (pasted.episode >= 1 && pasted.episode <= 3 && pasted.episode != CurrentLevel.Episode())
        StatusMessage(QStringLiteral("These cells come from a Keen %1 level and keep their numbers in this Keen %2 level. "
                                     "Click to place them, Esc to stop.")
                          .arg(pasted.episode)
                          .arg(CurrentLevel.Episode()));
    else
        StatusMessage(QStringLiteral("Click to place the %1 x %2 cells, Esc to stop.").arg(pasted.width).arg(pasted.height));
    PreviewChanged();
}

void frmEdit::PlaceBlock(const CellBlock& block, levelcells::Cell at) {
    const levelcells::CellRect inside =
        levelcells::CellRect{at.x, at.y, block.width, block.height}.Intersected({0, 0, CurrentLevel.Width(), CurrentLevel.Height()});
    const std::size_t w = static_cast<std::size_t>(CurrentLevel.Width());
    for (int y = inside.top; y <= inside.Bottom() && !inside.Empty(); ++y)
        for (int x = inside.left; x <= inside.Right(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            History.NoteCell(i, CurrentLevel.TilePlane()[i], CurrentLevel.InfoPlane()[i]);
        }
    block.WriteInto(CurrentLevel, at);
    RedrawLevel();
}

// ---- Replace ------------------------------------------------------------------------

void frmEdit::mnuEditReplace_Click() {
    EndGesture(true);
    const bool objects = EditsInfo();
    QWidget* owner = host_ ? host_->DialogOwner() : nullptr;
    frmReplace dialog(objects, !selection_.Empty(), owner ? owner : this);
    dialog.txtFind->setValue(PaintValue(Qt::LeftButton).value_or(0));
    dialog.txtReplace->setValue(PaintValue(Qt::RightButton).value_or(0));
    dialog.exec();
    if (dialog.Cancelled) return;
    const auto from = static_cast<int16_t>(dialog.txtFind->value());
    const auto to = static_cast<int16_t>(dialog.txtReplace->value());
    const levelcells::CellRect area = selection_.Empty() ? levelcells::CellRect{0, 0, CurrentLevel.Width(), CurrentLevel.Height()}
                                                         : selection_;
    const levelcells::PlaneView plane{objects ? CurrentLevel.InfoPlane() : CurrentLevel.TilePlane(), CurrentLevel.Width(),
                                      CurrentLevel.Height()};
    const std::vector<levelcells::Cell> cells = from == to ? std::vector<levelcells::Cell>{}
                                                           : levelcells::CellsHolding(plane, from, area);
    History.BeginStep("Replace");
    PaintCells(cells, to);
    CloseGestureStep();
    StatusMessage(cells.size() == 1 ? QStringLiteral("1 cell changed.") : QStringLiteral("%1 cells changed.").arg(cells.size()));
}

// ---- Grid, overlays and the status bar ---------------------------------------------

void frmEdit::mnuViewGrid_Click() {
    GridShown = mnuViewGrid->isChecked();
    RedrawLevel();
}

void frmEdit::DrawOverlays(QImage& surface) const {
    const int rw = DrawnPixels(ViewTiles.RenderWidth()), rh = DrawnPixels(ViewTiles.RenderHeight());
    const int sx = scrEditX->value(), sy = scrEditY->value();
    QPainter painter(&surface);
    // Cell lines over the level, half-see-through grey so that they show on dark tiles and
    // light ones; at the smallest zooms they would cover it.
    if (GridShown && rw >= 4 && rh >= 4) {
        painter.setPen(QColor(128, 128, 128, 150));
        const int right = std::min(surface.width(), (CurrentLevel.Width() - sx) * rw);
        const int bottom = std::min(surface.height(), (CurrentLevel.Height() - sy) * rh);
        for (int x = 0; x <= right && right > 0; x += rw) painter.drawLine(x, 0, x, bottom - 1);
        for (int y = 0; y <= bottom && bottom > 0; y += rh) painter.drawLine(0, y, right - 1, y);
    }
    // A selection or a stamp: a black and white dashed outline just inside its cells.
    auto outline = [&](const levelcells::CellRect& r, QColor dash) {
        if (r.Empty()) return;
        const QRect box((r.left - sx) * rw, (r.top - sy) * rh, r.width * rw - 1, r.height * rh - 1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box);
        QPen dashes(dash, 1, Qt::CustomDashLine);
        dashes.setDashPattern({4, 4});
        painter.setPen(dashes);
        painter.drawRect(box);
    };
    outline(selection_, Qt::black);
    if (const EditTool* tool = ToolObject(tool_)) outline(tool->Outline(), QColor(200, 0, 160));
}

QString frmEdit::PointerText(levelcells::Cell cell) const {
    const QString position = QStringLiteral("%1, %2").arg(cell.x).arg(cell.y);
    if (!InsideLevel(CurrentLevel, cell)) return position + QStringLiteral("   outside the level");
    const auto x = static_cast<int16_t>(cell.x), y = static_cast<int16_t>(cell.y);
    QString text = position + QStringLiteral("   tile %1").arg(CurrentLevel.Tile(x, y));
    if (const int16_t info = CurrentLevel.Info(x, y); info != 0)
        text += QStringLiteral("   ") +
                QString::fromStdString(levelstats::ObjectLabel(CurrentLevel.Episode(), info,
                                                               CurrentLevel.Number() == levelstats::kMapLevelNumber));
    return text;
}

void frmEdit::UpdatePointer(levelcells::Cell cell, bool over) {
    pointer_ = over ? cell : levelcells::Cell{-1, -1};
    lblPointer->setText(over ? PointerText(cell) : QString());
}

void frmEdit::StatusMessage(const QString& text) { staEdit->showMessage(text, kStatusSeconds * 1000); }
