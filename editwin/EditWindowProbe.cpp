/*
 * Passes a test's questions and actions on to the edit window or to the part that does the work:
 * the document, the view, the pickers or the tool host. The probe holds only a reference to the
 * window, so it must not outlive it, and an answer is the window's state at the moment of the
 * call. Its methods are const because the probe itself does not change, yet many of them change
 * the window. Mouse and timer handlers are called directly, without Qt's event delivery, so a test
 * can check their effect as soon as the call returns.
 */
#include "EditWindowProbe.h"

#include <QTimer>

#include "LevelView.h"
#include "Pickers.h"
#include "PictureBox.h"
#include "ToolHost.h"
#include "ZoomedGraphics.h"
#include "frmEdit.h"
#include "frmStatistics.h"

const Level& EditWindowProbe::CurrentLevel() const { return w_.document_.CurrentLevel(); }
// The document's level is an object of its own that it shows only as const; a test's
// layout is written there as the level it starts from.
Level& EditWindowProbe::LevelToSetUp() const { return const_cast<Level&>(w_.document_.CurrentLevel()); }
const EditHistory& EditWindowProbe::History() const { return w_.document_.History(); }
QString EditWindowProbe::FileName() const { return w_.FileName(); }
bool EditWindowProbe::Changed() const { return w_.document_.IsModified(); }
void EditWindowProbe::EditCell(int x, int y, int16_t tile) const {
    // The change goes through the document, unlike a write to LevelToSetUp, so it enters the
    // history. The window calls come after it because the menu and the drawing have to reflect the
    // level as changed.
    w_.document_.SetTile(x, y, tile);
    w_.UpdateEditMenu();
    w_.ShowLevelChanges();
}
bool EditWindowProbe::RecoveryTimerPending() const { return w_.recoveryTimer_->isActive(); }
void EditWindowProbe::FireRecoveryTimer() const {
    // Stopped before the handler runs, so the pending timeout does not come as well. Stopping
    // afterwards would also kill a timer that the handler had started again.
    w_.recoveryTimer_->stop();
    w_.recoveryTimer_Timeout();
}

int16_t EditWindowProbe::SelectedTile(int slot) const { return w_.pickers_->SelectedTile(slot); }
int16_t EditWindowProbe::SelectedSprite() const { return w_.pickers_->SelectedSprite(); }
int16_t EditWindowProbe::Mode() const { return w_.Mode; }
// Gestures belong to the tool host, so this turns true through picEdit_MouseDown and not through a
// change of tool or selection.
bool EditWindowProbe::Painting() const { return w_.tools_->Painting(); }
bool EditWindowProbe::PreviewActive() const { return w_.pickers_->PreviewActive(); }
bool EditWindowProbe::GridShown() const { return w_.view_->GridShown(); }
const TileProperties& EditWindowProbe::Properties() const { return w_.view_->Properties(); }
bool EditWindowProbe::PropertiesShown() const { return w_.view_->PropertiesShown(); }
bool EditWindowProbe::Animating() const { return w_.view_->Animating(); }
int EditWindowProbe::FrameSlot() const { return w_.view_->FrameSlot(); }
bool EditWindowProbe::AnimationTimerRunning() const { return w_.view_->AnimationTimerRunning(); }
// Advances the animation by hand, whether or not the timer is running. A test that counts frames
// should first set a long interval, or the timer may add frames of its own while events are
// processed.
void EditWindowProbe::NextFrame() const { w_.view_->NextFrame(); }
void EditWindowProbe::SetFrameInterval(int milliseconds) const { w_.view_->SetFrameInterval(milliseconds); }
int EditWindowProbe::ToolIndex() const {
    return w_.tools_->ToolIndex();
}
levelcells::CellRect EditWindowProbe::Selection() const { return w_.Selection(); }
levelcells::CellRect EditWindowProbe::Marked() const { return w_.marked_; }
frmStatistics* EditWindowProbe::Statistics() const { return w_.statistics_; }
// Goes through the window's own setter, not straight to a stored rectangle, so whatever the window
// does on a new selection happens here too.
void EditWindowProbe::SetSelection(const levelcells::CellRect& selection) const { w_.SetSelection(selection); }
const StampTool* EditWindowProbe::Stamp() const { return w_.tools_->Stamp(); }

// A reference to the view's own set, whose pictures follow the zoom: ask again after SetZoom and
// do not hold it across the change.
const TileSet& EditWindowProbe::Tiles() const { return w_.view_->Tiles(); }
const SpriteSet& EditWindowProbe::Sprites() const { return w_.view_->Sprites(); }
int16_t EditWindowProbe::Zoom() const { return w_.view_->Zoom(); }
void EditWindowProbe::SetZoom(int zoom) const {
    // The zoom comes first because layout and drawing depend on it. The resize handler is called
    // by hand, as no resize event is involved, and the redraw comes last so that it uses the new
    // layout. The zoom is bounded, so read Zoom() back instead of relying on the argument.
    w_.view_->SetViewZoom(zoom);
    w_.view_->picEditHolder_Resize();
    w_.view_->RedrawLevel();
}
// Returned by value, scaled from the view's present tiles: compare its pictures with those on
// screen, not its address, and fetch it again after the graphics change. Keep the result in a
// variable if a loop needs it.
TileSet EditWindowProbe::PickerTiles() const { return TilesAtZoom(w_.view_->Tiles(), kPickerZoom); }
SpriteSet EditWindowProbe::PickerSprites() const { return SpritesAtZoom(w_.view_->Sprites(), kPickerZoom); }
TileSet EditWindowProbe::PreviewTiles() const { return TilesAtZoom(w_.view_->Tiles(), kPreviewZoom); }

// A press names the one button that changed, while a move carries the set of buttons held. A left
// drag is therefore a MouseDown with the left button, MouseMoves with the left button in the set
// and a MouseUp with the left button; a move with an empty set is a hover.
void EditWindowProbe::picEdit_MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) const {
    w_.tools_->picEdit_MouseDown(b, m, x, y);
}
void EditWindowProbe::picEdit_MouseMove(Qt::MouseButtons b, Qt::KeyboardModifiers m, double x, double y) const {
    w_.tools_->picEdit_MouseMove(b, m, x, y);
}
void EditWindowProbe::picEdit_MouseUp(Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) const {
    w_.tools_->picEdit_MouseUp(b, m, x, y);
}
// The pickers handle this button's mouse although the view owns the button itself, as the getter
// below shows. Modifiers are fixed to none, so a test cannot press it with Ctrl or Shift.
void EditWindowProbe::cmdLevelPreview_MouseDown(Qt::MouseButton b, double x, double y) const {
    w_.pickers_->cmdLevelPreview_MouseDown(b, Qt::NoModifier, x, y);
}
void EditWindowProbe::cmdLevelPreview_MouseMove(Qt::MouseButtons b, double x, double y) const {
    w_.pickers_->cmdLevelPreview_MouseMove(b, Qt::NoModifier, x, y);
}
void EditWindowProbe::cmdLevelPreview_MouseUp(Qt::MouseButton b, double x, double y) const {
    w_.pickers_->cmdLevelPreview_MouseUp(b, Qt::NoModifier, x, y);
}
void EditWindowProbe::SelectTileAt(Qt::MouseButton b, int16_t x, int16_t y) const { w_.pickers_->SelectTileAt(b, x, y); }

// These getters return the live controls, not copies, so clicking or scrolling one acts on the
// window. The pointers stay the window's: do not delete them or use them after it is gone.
PictureBox* EditWindowProbe::picEditHolder() const { return w_.view_->picEditHolder(); }
PictureBox* EditWindowProbe::picEdit() const { return w_.view_->picEdit(); }
QScrollBar* EditWindowProbe::scrEditX() const { return w_.view_->scrEditX(); }
QScrollBar* EditWindowProbe::scrEditY() const { return w_.view_->scrEditY(); }
PressButton* EditWindowProbe::cmdLevelPreview() const { return w_.view_->cmdLevelPreview(); }
PictureBox* EditWindowProbe::picTiles() const { return w_.pickers_->picTiles(); }
QScrollBar* EditWindowProbe::scrTiles() const { return w_.pickers_->scrTiles(); }
PressButton* EditWindowProbe::cmdTiles() const { return w_.pickers_->cmdTiles(); }
PressButton* EditWindowProbe::cmdSprites() const { return w_.pickers_->cmdSprites(); }
PictureBox* EditWindowProbe::picTools() const { return w_.picTools; }
PictureBox* EditWindowProbe::picSelectedTile(int slot) const { return w_.pickers_->picSelectedTile(slot); }
QLabel* EditWindowProbe::lblSelectedTile(int slot) const { return w_.pickers_->lblSelectedTile(slot); }
PictureBox* EditWindowProbe::picSelectedSprite() const { return w_.pickers_->picSelectedSprite(); }
QLabel* EditWindowProbe::lblSelectedSprite() const { return w_.pickers_->lblSelectedSprite(); }
// Indexes the window's array without a check, so mode must be 0 or 1, the values Mode() returns.
QToolButton* EditWindowProbe::optMode(int mode) const { return w_.optMode[mode]; }
QLabel* EditWindowProbe::lblPosition() const { return w_.lblPosition; }
PictureBox* EditWindowProbe::picTileSelector() const { return w_.pickers_->picTileSelector(); }
QScrollBar* EditWindowProbe::scrTileSelector() const { return w_.pickers_->scrTileSelector(); }
PictureBox* EditWindowProbe::picSpriteSelector() const { return w_.pickers_->picSpriteSelector(); }
QScrollBar* EditWindowProbe::scrSpriteSelector() const { return w_.pickers_->scrSpriteSelector(); }
PictureBox* EditWindowProbe::picLevelPreview() const { return w_.pickers_->picLevelPreview(); }
// The stamp has no button, so the -1 that ToolIndex gives for it must not be passed here or to
// mnuTools.
QToolButton* EditWindowProbe::cmdTool(int index) const { return w_.tools_->cmdTool(index); }
QStatusBar* EditWindowProbe::staEdit() const { return w_.staEdit; }
QLabel* EditWindowProbe::lblPointer() const { return w_.lblPointer; }
QLabel* EditWindowProbe::lblSelection() const { return w_.lblSelection; }
QLabel* EditWindowProbe::lblDragSize() const { return w_.lblDragSize; }

// Menu items are the window's own actions. Triggering one runs its command, but QAction ignores
// trigger() while it is disabled, so a test whose command seems to do nothing should look at
// isEnabled() first.
QAction* EditWindowProbe::mnuFileNew() const { return w_.mnuFileNew; }
QAction* EditWindowProbe::mnuFileOpen() const { return w_.mnuFileOpen; }
QAction* EditWindowProbe::mnuFileExportTiled() const { return w_.mnuFileExportTiled; }
QAction* EditWindowProbe::mnuFileImportTiled() const { return w_.mnuFileImportTiled; }
QAction* EditWindowProbe::mnuFileSave() const { return w_.mnuFileSave; }
QAction* EditWindowProbe::mnuFileSaveAs() const { return w_.mnuFileSaveAs; }
QAction* EditWindowProbe::mnuFileClose() const { return w_.mnuFileClose; }
// A menu of its own type, not an action, so it cannot be triggered like its neighbours.
RecentFilesMenu* EditWindowProbe::mnuFileRecent() const { return w_.mnuFileRecent; }
QAction* EditWindowProbe::mnuFileSetPaths() const { return w_.mnuFileSetPaths; }
QAction* EditWindowProbe::mnuFileExit() const { return w_.mnuFileExit; }
QAction* EditWindowProbe::mnuEditUndo() const { return w_.mnuEditUndo; }
QAction* EditWindowProbe::mnuEditRedo() const { return w_.mnuEditRedo; }
QAction* EditWindowProbe::mnuEditCut() const { return w_.mnuEditCut; }
QAction* EditWindowProbe::mnuEditCopy() const { return w_.mnuEditCopy; }
QAction* EditWindowProbe::mnuEditPaste() const { return w_.mnuEditPaste; }
QAction* EditWindowProbe::mnuEditDelete() const { return w_.mnuEditDelete; }
QAction* EditWindowProbe::mnuEditSelectAll() const { return w_.mnuEditSelectAll; }
QAction* EditWindowProbe::mnuEditSelectNone() const { return w_.mnuEditSelectNone; }
QAction* EditWindowProbe::mnuEditReplace() const { return w_.mnuEditReplace; }
// What these switches do is best checked through GridShown, PropertiesShown and Animating, which
// ask the view itself.
QAction* EditWindowProbe::mnuViewGrid() const { return w_.mnuViewGrid; }
QAction* EditWindowProbe::mnuViewTileProperties() const { return w_.mnuViewTileProperties; }
QAction* EditWindowProbe::mnuViewAnimateTiles() const { return w_.mnuViewAnimateTiles; }
// Comes from the tool host, which keeps the tools' menu items and buttons together.
QAction* EditWindowProbe::mnuTools(int index) const { return w_.tools_->mnuTools(index); }
QAction* EditWindowProbe::mnuViewZoomIn() const { return w_.mnuViewZoomIn; }
QAction* EditWindowProbe::mnuViewZoomOut() const { return w_.mnuViewZoomOut; }
QAction* EditWindowProbe::mnuView1xZoom() const { return w_.mnuView1xZoom; }
QAction* EditWindowProbe::mnuLevelProperties() const { return w_.mnuLevelProperties; }
QAction* EditWindowProbe::mnuLevelShift() const { return w_.mnuLevelShift; }
// Once this has opened its window, Statistics() returns it; until then that is null.
QAction* EditWindowProbe::mnuLevelStatistics() const { return w_.mnuLevelStatistics; }
QAction* EditWindowProbe::mnuLevelPlay() const { return w_.mnuLevelPlay; }
QAction* EditWindowProbe::mnuFileExportImage() const { return w_.mnuFileExportImage; }
QAction* EditWindowProbe::mnuViewShowTiles() const { return w_.mnuViewShowTiles; }
QAction* EditWindowProbe::mnuViewShowSprites() const { return w_.mnuViewShowSprites; }
QAction* EditWindowProbe::mnuToolsTileMode() const { return w_.mnuToolsTileMode; }
QAction* EditWindowProbe::mnuToolsSpriteMode() const { return w_.mnuToolsSpriteMode; }
