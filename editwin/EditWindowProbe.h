// What the tests and the benchmarks may see of an edit window: its level and document
// state, its selections and mode, its graphics and zoom, and its controls to click on and
// read. Tests reach the window through this and through the widgets it names, never
// through the window's members. A probe is a light view: make one where needed.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

#include "LevelCells.h"

class EditHistory;
class Level;
class PictureBox;
class PressButton;
class QAction;
class QLabel;
class QScrollBar;
class QStatusBar;
class QToolButton;
class RecentFilesMenu;
class SpriteSet;
class StampTool;
class TileProperties;
class TileSet;
class frmEdit;
class frmStatistics;

class EditWindowProbe {
public:
    explicit EditWindowProbe(frmEdit& window) : w_(window) {}

    // ---- The document ----
    const Level& CurrentLevel() const;
    // The level itself, for a test that lays out cells before it acts; neither the window
    // nor the document is told (no step, no redraw, no change).
    Level& LevelToSetUp() const;
    const EditHistory& History() const;
    QString FileName() const;
    // The level differs from its file (the closing question would ask).
    bool Changed() const;
    // A change of one cell's tile as a step of its own, as an edit makes it.
    void EditCell(int x, int y, int16_t tile) const;

    // ---- The recovery copy's timer, on the host's clock ----
    bool RecoveryTimerPending() const;
    // What the timer does when it runs out (the test has moved the host's clock on).
    void FireRecoveryTimer() const;

    // ---- Selections and state ----
    int16_t SelectedTile(int slot) const;  // slot 0 left, 1 right
    int16_t SelectedSprite() const;
    int16_t Mode() const;  // 0 tiles, 1 sprites
    bool Painting() const;  // a gesture on the edit area is under way
    bool PreviewActive() const;  // the level preview is held open
    bool GridShown() const;
    // What each tile does: the window's table, whether View/Tile Properties and View/Animate
    // Tiles are on, the animation's frame slot and timer, and what its timer does each frame.
    const TileProperties& Properties() const;
    bool PropertiesShown() const;
    bool Animating() const;
    int FrameSlot() const;
    bool AnimationTimerRunning() const;
    void NextFrame() const;
    // The animation timer's period, so that a test's own NextFrame calls are its only frames.
    void SetFrameInterval(int milliseconds) const;
    // The tool in use: its place in the Tools menu, or -1 for the stamp Paste made.
    int ToolIndex() const;
    // The selected rectangle of cells (empty: none), and setting it as the select tool does.
    levelcells::CellRect Selection() const;
    // The cell outlined for the statistics window (empty when none), and that window while
    // it is open (else null).
    levelcells::CellRect Marked() const;
    frmStatistics* Statistics() const;
    void SetSelection(const levelcells::CellRect& selection) const;
    // The stamp Paste made while it is the tool; null otherwise.
    const StampTool* Stamp() const;

    // ---- Graphics ----
    // The window's one copy of its tile set and sprite set, at the edit area's zoom; the
    // pickers draw the same pictures at zoom 1 and the preview at zoom -3.
    const TileSet& Tiles() const;
    const SpriteSet& Sprites() const;
    int16_t Zoom() const;
    // Sets the edit area's zoom as the zoom commands do (bounded), and lays out.
    void SetZoom(int zoom) const;
    // The same pictures as the pickers draw them (zoom 1) and as the preview does (zoom -3).
    TileSet PickerTiles() const;
    SpriteSet PickerSprites() const;
    TileSet PreviewTiles() const;

    // ---- Mouse on the parts, in the surface's client pixels ----
    void picEdit_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y) const;
    void picEdit_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y) const;
    void picEdit_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y) const;
    void cmdLevelPreview_MouseDown(Qt::MouseButton button, double x, double y) const;
    void cmdLevelPreview_MouseMove(Qt::MouseButtons buttons, double x, double y) const;
    void cmdLevelPreview_MouseUp(Qt::MouseButton button, double x, double y) const;
    // A pick on the tile palette at (x, y) in window client pixels, for the button's slot.
    void SelectTileAt(Qt::MouseButton button, int16_t x, int16_t y) const;

    // ---- Controls ----
    PictureBox* picEditHolder() const;
    PictureBox* picEdit() const;
    QScrollBar* scrEditX() const;
    QScrollBar* scrEditY() const;
    PressButton* cmdLevelPreview() const;
    PictureBox* picTiles() const;
    QScrollBar* scrTiles() const;
    PressButton* cmdTiles() const;
    PressButton* cmdSprites() const;
    PictureBox* picTools() const;
    PictureBox* picSelectedTile(int slot) const;
    QLabel* lblSelectedTile(int slot) const;
    PictureBox* picSelectedSprite() const;
    QLabel* lblSelectedSprite() const;
    QToolButton* optMode(int mode) const;
    QLabel* lblPosition() const;
    PictureBox* picTileSelector() const;
    QScrollBar* scrTileSelector() const;
    PictureBox* picSpriteSelector() const;
    QScrollBar* scrSpriteSelector() const;
    PictureBox* picLevelPreview() const;
    QToolButton* cmdTool(int index) const;
    QStatusBar* staEdit() const;
    QLabel* lblPointer() const;
    QLabel* lblSelection() const;
    QLabel* lblDragSize() const;

    // ---- Menu items ----
    QAction* mnuFileNew() const;
    QAction* mnuFileOpen() const;
    QAction* mnuFileExportTiled() const;
    QAction* mnuFileImportTiled() const;
    QAction* mnuFileSave() const;
    QAction* mnuFileSaveAs() const;
    QAction* mnuFileClose() const;
    RecentFilesMenu* mnuFileRecent() const;
    QAction* mnuFileSetPaths() const;
    QAction* mnuFileExit() const;
    QAction* mnuEditUndo() const;
    QAction* mnuEditRedo() const;
    QAction* mnuEditCut() const;
    QAction* mnuEditCopy() const;
    QAction* mnuEditPaste() const;
    QAction* mnuEditDelete() const;
    QAction* mnuEditSelectAll() const;
    QAction* mnuEditSelectNone() const;
    QAction* mnuEditReplace() const;
    QAction* mnuViewGrid() const;
    QAction* mnuViewTileProperties() const;
    QAction* mnuViewAnimateTiles() const;
    QAction* mnuTools(int index) const;
    QAction* mnuViewZoomIn() const;
    QAction* mnuViewZoomOut() const;
    QAction* mnuView1xZoom() const;
    QAction* mnuLevelProperties() const;
    QAction* mnuLevelShift() const;
    QAction* mnuLevelStatistics() const;
    QAction* mnuLevelPlay() const;
    QAction* mnuFileExportImage() const;
    QAction* mnuViewShowTiles() const;
    QAction* mnuViewShowSprites() const;
    QAction* mnuToolsTileMode() const;
    QAction* mnuToolsSpriteMode() const;

private:
    frmEdit& w_;
};

// A probe of a window held any way.
inline EditWindowProbe Probe(frmEdit& window) { return EditWindowProbe(window); }
inline EditWindowProbe Probe(frmEdit* window) { return EditWindowProbe(*window); }
template <class Holder>
EditWindowProbe Probe(const Holder& window) {
    return EditWindowProbe(*window);
}
