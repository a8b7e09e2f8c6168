// The drawing tools of the edit window (brush, bucket fill, line, rectangle, rectangular
// select and the stamp Paste makes), the selection with its clipboard commands, Replace,
// the grid, and the status bar that tells what lies under the pointer.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

#include "CommandTrace.h"
#include "EditHost.h"
#include "LevelJson.h"
#include "LevelStats.h"
#include "Picture.h"
#include "PickerMath.h"
#include "StampTool.h"
#include "TileText.h"
#include "ZoomedGraphics.h"
#include "LevelView.h"
#include "Pickers.h"
#include "PictureBox.h"
#include "ToolHost.h"
#include "frmEdit.h"
#include "frmReplace.h"

namespace {

// The clipboard's own form of copied cells; the same JSON also goes as plain text.
constexpr const char* kCellsMimeType = "application/x-tessarine-cells";
// StatusMessage turns these seconds into the milliseconds QStatusBar takes: 6 * 1000 = 6000. While
// a message shows, it covers the pointer label, which comes back when the time is up.
constexpr int kStatusSeconds = 6;

// The status bar, under the tool bar in the tool strip.
constexpr int kToolBarLeft = 240;
// Pixels inside picTools. The buttons start at y 3 and are 28 high, so they end at 31 and the
// status bar at 35 stays clear of them.
constexpr int kStatusTop = 35, kStatusHeight = 20;

}  // namespace

// ---- The status bar ---------------------------------------------------------------

void frmEdit::CreateStatusBar() {
    staEdit = new QStatusBar(picTools);
    staEdit->setSizeGripEnabled(false);
    lblPointer = new QLabel(staEdit);
    staEdit->addWidget(lblPointer, 1);
    lblSelection = new QLabel(staEdit);
    staEdit->addPermanentWidget(lblSelection);
    // The size beside a selection being dragged, over the edit area; the pointer goes
    // through it to the area.
    lblDragSize = new QLabel(view_->picEdit());
    lblDragSize->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblDragSize->setStyleSheet(QStringLiteral("background: rgba(255, 255, 225, 230); color: black; "
                                              "border: 1px solid black; padding: 1px 3px;"));
    lblDragSize->hide();
    picTools->onResize = [this] { picTools_Resize(); };
    picTools_Resize();
    SetSelection({});
}

void frmEdit::picTools_Resize() {
    // Four pixels stay free at the right. A strip narrower than the left offset would give a
    // negative width: 200 - 240 - 4 = -44 becomes 0.
    staEdit->setGeometry(kToolBarLeft, kStatusTop, std::max(0, picTools->width() - kToolBarLeft - 4), kStatusHeight);
}

// ---- Selection --------------------------------------------------------------------

void frmEdit::SetSelection(const levelcells::CellRect& selection) {
    selection_ = selection.Intersected({0, 0, CurrentLevel().Width(), CurrentLevel().Height()});
    const bool any = !selection_.Empty();
    mnuEditCut->setEnabled(any);
    mnuEditCopy->setEnabled(any);
    mnuEditDelete->setEnabled(any);
    // Its size, also while it is being dragged.
    lblSelection->setText(any ? QStringLiteral("%1 x %2 selected").arg(selection_.width).arg(selection_.height)
                              : QString());
    ShowDragSize();
    PreviewChanged();
}

void frmEdit::ShowDragSize() {
    if (!lblDragSize) return;
    if (!tools_ || !tools_->Painting() || selection_.Empty()) {
        lblDragSize->hide();
        return;
    }
    lblDragSize->setText(QStringLiteral("%1 x %2").arg(selection_.width).arg(selection_.height));
    lblDragSize->adjustSize();
    // Just below and right of the selection, kept inside the edit area.
    const QWidget* area = view_->picEdit();
    const QRect box = view_->CellPixels(selection_);
    const int x = std::clamp(box.right() + 4, 0, std::max(0, area->width() - lblDragSize->width()));
    const int y = std::clamp(box.bottom() + 4, 0, std::max(0, area->height() - lblDragSize->height()));
    lblDragSize->move(x, y);
    lblDragSize->show();
    lblDragSize->raise();
}

// Clips the old selection again after the level was exchanged, as RecoverLevel does, since the new
// one may be smaller.
void frmEdit::KeepSelectionInLevel() { SetSelection(selection_); }

void frmEdit::mnuEditSelectAll_Click() {
    tools_->EndGesture(true);
    SetSelection({0, 0, CurrentLevel().Width(), CurrentLevel().Height()});
}

void frmEdit::mnuEditSelectNone_Click() {
    // A drag under way is dropped and nothing else; a paste ends with the selection it
    // was copied from, so that one Esc leaves nothing behind.
    const bool dragging = tools_->Painting();
    if (tools_->Escape() && dragging) return;
    SetSelection({});
}

// ---- Clipboard ----------------------------------------------------------------------

void frmEdit::mnuEditCopy_Click() {
    if (selection_.Empty()) return;
    const CellBlock block = CellBlock::Copy(CurrentLevel(), selection_);
    const QByteArray json = QByteArray::fromStdString(block.ToJson());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kCellsMimeType), json);
    data->setText(QString::fromUtf8(json));
    QApplication::clipboard()->setMimeData(data);
    StatusMessage(QStringLiteral("Copied %1 x %2 cells.").arg(block.width).arg(block.height));
}

void frmEdit::mnuEditCut_Click() {
    if (selection_.Empty()) return;
    // Copying comes first because ClearArea overwrites the very cells that are to be copied.
    mnuEditCopy_Click();
    ClearArea(selection_, "Cut");
}

void frmEdit::mnuEditDelete_Click() {
    if (selection_.Empty()) return;
    ClearArea(selection_, "Delete");
}

void frmEdit::ClearArea(const levelcells::CellRect& area, const std::string& stepName) {
    tools_->EndGesture(true);
    // A hidden plane is left as it is, as painting leaves it: what is cleared is what the
    // user sees go.
    const unsigned shown = view_->PlanesShown();
    const bool tiles = (shown & Level::kTilePlane) != 0, objects = (shown & Level::kInfoPlane) != 0;
    if (!tiles && !objects) {
        StatusMessage(QStringLiteral("The tiles and sprites are hidden, so nothing is cleared: View shows them again."));
        return;
    }
    // The right button's tile is the one a user clears with; objects go.
    const int16_t tile = pickers_->SelectedTile(1);
    document_.BeginStep(stepName);
    for (int y = area.top; y <= area.Bottom(); ++y)
        for (int x = area.left; x <= area.Right(); ++x) {
            const auto cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);
            if (tiles) document_.SetTile(cx, cy, tile);
            if (objects) document_.SetInfo(cx, cy, 0);
        }
    CloseStep();
    ShowLevelChanges();
}

void frmEdit::mnuEditPaste_Click() {
    // Another program holds the clipboard and may be slow to answer (X waits for it for
    // seconds): the status bar says what the window is waiting for.
    staEdit->showMessage(QStringLiteral("Reading the clipboard..."));
    staEdit->repaint();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QByteArray text;
    if (data && data->hasFormat(QString::fromLatin1(kCellsMimeType)))
        text = data->data(QString::fromLatin1(kCellsMimeType));
    else if (data && data->hasText())
        text = data->text().toUtf8();
    // The same limit as for a JSON file cklevel builds a level from.
    if (static_cast<std::size_t>(text.size()) > leveljson::kMaxJsonBytes) {
        StatusMessage(QStringLiteral("The clipboard's text is larger than %1 MB: it is not pasted.")
                          .arg(leveljson::kMaxJsonBytes >> 20));
        return;
    }
    CellBlock block;
    std::string why;
    if (text.isEmpty() || !CellBlock::FromJson(std::string_view(text.constData(), size_t(text.size())), block, why)) {
        StatusMessage(QStringLiteral("The clipboard holds no cells to paste."));
        return;
    }
    tools_->EndGesture(true);
    // The stamp starts under the pointer when it is over the level, else at the top-left
    // of the selection or of the view.
    levelcells::Cell at = view_->FirstCell();
    if (InsideLevel(CurrentLevel(), pointer_))
        at = pointer_;
    else if (!selection_.Empty())
        at = {selection_.left, selection_.top};
    const CellBlock& pasted = tools_->StartStamp(std::move(block), at).Block();
    if (pasted.episode >= 1 && pasted.episode <= 3 && pasted.episode != CurrentLevel().Episode())
        StatusMessage(QStringLiteral("These cells come from a Keen %1 level and keep their numbers in this Keen %2 level. "
                                     "Click to place them, Esc to stop.")
                          .arg(pasted.episode)
                          .arg(CurrentLevel().Episode()));
    else
        StatusMessage(QStringLiteral("Click to place the %1 x %2 cells, Esc to stop.").arg(pasted.width).arg(pasted.height));
    PreviewChanged();
}

void frmEdit::PlaceBlock(const CellBlock& block, levelcells::Cell at) {
    if (document_.SetBlock(at.x, at.y, block.width, block.height, block.tiles, block.info) > 0) ShowLevelChanges();
}

// ---- Replace ------------------------------------------------------------------------

void frmEdit::mnuEditReplace_Click() {
    tools_->EndGesture(true);
    const bool objects = EditsInfo();
    if (RefuseHiddenPlanes(objects ? Level::kInfoPlane : Level::kTilePlane, QStringLiteral("replaced"))) return;
    QWidget* owner = host_ ? host_->DialogOwner() : nullptr;
    frmReplace dialog(objects, !selection_.Empty(), owner ? owner : this);
    dialog.txtFind->setValue(PaintValue(Qt::LeftButton).value_or(0));
    dialog.txtReplace->setValue(PaintValue(Qt::RightButton).value_or(0));
    if (objects) {
        const int16_t episode = CurrentLevel().Episode();
        const bool map = CurrentLevel().Number() == levelstats::kMapLevelNumber;
        dialog.ShowItems(nullptr, [episode, map](int value) {
            if (value == 0) return QStringLiteral("no object");
            return QString::fromStdString(levelstats::ObjectLabel(episode, static_cast<int16_t>(value), map));
        });
    } else {
        // The tiles as the palette draws them, named as the status bar names them.
        const TileSet tiles = TilesAtZoom(view_->Tiles(), kPickerZoom);
        const TileProperties& properties = view_->Properties();
        dialog.ShowItems(
            [tiles](int tile) {
                if (tiles.Count() == 0 || tile < 0 || tile >= tiles.Count()) return QPixmap();
                QImage picture(DrawnPixels(tiles.RenderWidth()), DrawnPixels(tiles.RenderHeight()), QImage::Format_RGB32);
                picture.fill(ButtonShadowColour());
                tiles.Draw(static_cast<int16_t>(tile), picture, 0, 0);
                return QPixmap::fromImage(picture);
            },
            [&properties](int tile) { return TileText(tile, properties); });
    }
    dialog.exec();
    if (dialog.Cancelled) return;
    const auto from = static_cast<int16_t>(dialog.txtFind->value());
    const auto to = static_cast<int16_t>(dialog.txtReplace->value());
    const levelcells::CellRect area = selection_.Empty() ? levelcells::CellRect{0, 0, CurrentLevel().Width(), CurrentLevel().Height()}
                                                         : selection_;
    const levelcells::PlaneView plane{objects ? CurrentLevel().InfoPlane() : CurrentLevel().TilePlane(), CurrentLevel().Width(),
                                      CurrentLevel().Height()};
    const std::vector<levelcells::Cell> cells = from == to ? std::vector<levelcells::Cell>{}
                                                           : levelcells::CellsHolding(plane, from, area);
    document_.BeginStep("Replace");
    PaintCells(cells, to);
    CloseStep();
    StatusMessage(cells.size() == 1 ? QStringLiteral("1 cell changed.") : QStringLiteral("%1 cells changed.").arg(cells.size()));
}

// ---- Grid, overlays and the status bar ---------------------------------------------

void frmEdit::mnuViewGrid_Click() { view_->SetGridShown(mnuViewGrid->isChecked()); }

void frmEdit::mnuViewTileProperties_Click() { view_->SetPropertiesShown(mnuViewTileProperties->isChecked()); }

void frmEdit::mnuViewAnimateTiles_Click() { view_->SetAnimating(mnuViewAnimateTiles->isChecked()); }

QString frmEdit::PointerText(levelcells::Cell cell) const {
    const QString position = QStringLiteral("%1, %2").arg(cell.x).arg(cell.y);
    if (!InsideLevel(CurrentLevel(), cell)) return position + QStringLiteral("   outside the level");
    const auto x = static_cast<int16_t>(cell.x), y = static_cast<int16_t>(cell.y);
    QString text = position + QStringLiteral("   ") + TileText(CurrentLevel().Tile(x, y), view_->Properties());
    if (const int16_t info = CurrentLevel().Info(x, y); info != 0)
        text += QStringLiteral("   ") +
                QString::fromStdString(levelstats::ObjectLabel(CurrentLevel().Episode(), info,
                                                               CurrentLevel().Number() == levelstats::kMapLevelNumber));
    return text;
}

void frmEdit::UpdatePointer(levelcells::Cell cell, bool over) {
    pointer_ = over ? cell : levelcells::Cell{-1, -1};
    pointerOver_ = over;
    lblPointer->setText(over ? PointerText(cell) : QString());
}

void frmEdit::RefreshPointer() {
    if (pointerOver_) lblPointer->setText(PointerText(pointer_));
}

void frmEdit::StatusMessage(const QString& text) { staEdit->showMessage(text, kStatusSeconds * 1000); }
