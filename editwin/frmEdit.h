// The edit window: one level and the commands on it, in a window made of three parts:
// the level view (LevelView: the edit area, its scroll bars and zoom, and the window's one
// copy of the episode's graphics), the tool host (ToolHost: the tools and the gesture under
// way) and the pickers (Pickers: the tile strip, the palettes, the selected tile and sprite
// and the level preview). It lives inside the main window (through EditHost) and has a menu
// bar of its own, which the main window shows while this window is active.
//
// Where the code lives:
//   frmEdit.cpp        controls, menus, the document (new, load, save, closing question)
//   frmEditLayout.cpp  Form_Resize and the zoom commands
//   frmEditCanvas.cpp  the window as the tools see it (ToolWindow): their writes into the
//                      document, the gesture's step, the pointer's labels
//   frmEditHistory.cpp the Edit menu, undo and redo
//   frmEditRecovery.cpp the recovery copy of a level with unsaved changes
//   frmEditPlay.cpp     Level/Play in DOSBox
//   frmEditTools.cpp   the selection, the clipboard, Replace, the grid and the status bar
//   frmEditWorkbench.cpp the title and its modified mark, the shown planes, the mode
//                      commands, File/Export Image and what the main window's docks see
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CellBlock.h"
#include "FileStamp.h"
#include "Level.h"
#include "LevelDocument.h"
#include "LevelStats.h"
#include "SpriteSet.h"
#include "TileProperties.h"
#include "TileSet.h"
#include "ToolHost.h"

// The level number that marks an episode's map level.
using levelstats::kMapLevelNumber;

// What the program says when a level's episode has no graphics to edit it with.
QString EpisodeMissingText(int16_t episode);

namespace recovery {
class RecoveryKeeper;
}
class EditHost;
class LevelView;
class PictureBox;
class Pickers;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QTimer;
class QStatusBar;
class QToolButton;
class RecentFilesMenu;
class frmStatistics;

class frmEdit : public QWidget, private ToolWindow {
    // What tests and benchmarks may see of the window.
    friend class EditWindowProbe;

public:
    // host may be null (a window on its own, as the tests use it); File/New, File/Open
    // and File/Exit then do nothing and ShowEditor shows the window by itself.
    explicit frmEdit(EditHost* host, QWidget* parent = nullptr);
    ~frmEdit() override;

    // ---- Document ----
    void SetTiles(const TileSet& Tiles);
    void SetSprites(const SpriteSet& Sprites);
    // What each tile does (unknown: no overlay, animation or names); a message says why a
    // table could not be read, shown in the status bar.
    void SetTileProperties(const TileProperties& properties, const QString& message = QString());
    void NewLevel(int16_t w, int16_t h, int16_t Episode, int16_t levelnum);
    // On failure the window keeps its previous level and file name and reports why.
    LevelResult LoadLevel(const QString& Filename);
    void ShowEditor();
    void SetSelectedTile(int Index, int16_t Tile);
    void SetSelectedSprite(int16_t Sprite);
    // The level's file ("" for a level never saved).
    QString FileName() const;

    // The menus of the window's menu bar, left to right.
    const QList<QMenu*>& Menus() const { return menus_; }

    // Shows the window in front of the others (restored if it was minimised) and makes it
    // the active one.
    void BringToFront();

    // Commands that must not cut a mouse gesture in two. While a button pressed on the
    // edit area is held, DeferUntilGestureEnds keeps the command and returns true; the
    // command then runs when the button is released (each kind once, in this order).
    enum class DeferredCommand { Save, SaveAs, Close, Exit };
    bool DeferUntilGestureEnds(DeferredCommand command);

    // ---- Menu commands ----
    // Save and Save As return false when nothing was written (cancelled, failed, or
    // waiting for the end of a gesture).
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFileClose_Click();
    // File/Export/Tiled Map (frmEditTiled.cpp): the level as it stands, saved or not, as a
    // Tiled map with its episode's tilesets beside it.
    void mnuFileExportTiled_Click();
    void mnuViewZoomIn_Click();
    void mnuViewZoomOut_Click();
    void mnuView1xZoom_Click();
    void mnuViewGrid_Click();
    void mnuViewTileProperties_Click();
    void mnuViewAnimateTiles_Click();
    void mnuLevelProperties_Click();
    // Moves the cells inside the border by the numbers a small dialog asks for, as one step.
    void mnuLevelShift_Click();
    void mnuLevelStatistics_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();
    // Esc: drops a line, rectangle or selection being drawn; else ends the stamp, if there is
    // one, and clears the selection.
    void mnuEditSelectNone_Click();
    void mnuEditReplace_Click();

    // ---- Playing in the game (frmEditPlay.cpp) ----
    // The level as it stands, saved or not, in the game under DOSBox beside the editor; its
    // file, Changed and history stay as they are.
    void mnuLevelPlay_Click();
    // Greys Level/Play in DOSBox, with the reason as its tooltip, when the folder of the
    // level's episode holds no game program. Runs when the menu opens and the window is
    // activated.
    void UpdatePlayCommand();

    // ---- Layout (frmEditLayout.cpp) ----
    void Form_Resize();

    // ---- Recovery copy (frmEditRecovery.cpp) ----
    // While the level has unsaved changes the host's recovery store keeps a copy of it,
    // written a little after each change (never in the middle of a gesture) and removed
    // when the level is saved or the window closes (recovery::RecoveryKeeper).
    // Takes in a level brought back from a recovery copy: it shows as changed and unsaved,
    // under the file name it had, with the stamp that file had when last read or written
    // (none: the file as it is now). Its copy is written at once; false when that failed.
    bool RecoverLevel(const Level& level, const QString& Filename, const fileio::FileStamp& stamp = {});
    // Takes in a level read from elsewhere (File/Import): untitled and changed, so that
    // closing asks to save it, with its recovery copy as any unsaved level has.
    void ImportLevel(const Level& level);
    // Writes the copy now if the level has unsaved changes, also in the middle of a gesture
    // (the program is about to end), and says nothing: false, with the reason in why, when a
    // copy was needed and not written. A level without unsaved changes leaves no copy.
    bool WriteRecoveryCopy(std::string* why = nullptr);

    // What the status bar says of the cell under the pointer: "x, y", its tile and its
    // object; for a cell outside the level, that it is outside.
    QString PointerText(levelcells::Cell cell) const;

    // The designed inner size, 688 x 472 pixels.
    QSize sizeHint() const override;

    // ---- The workbench (frmEditWorkbench.cpp) ----
    // What the main window's docks follow: told after each change of the level (a
    // gesture, an undo, a command), of the part on view (a scroll, a zoom, a new size) and
    // of the chosen tiles and sprite. One listener, the host's.
    enum class Shown { Level, View, Choice };
    std::function<void(Shown)> shownChanged;
    const Level& ShownLevel() const { return document_.CurrentLevel(); }
    // The window's graphics, at the edit area's zoom.
    const TileSet& ShownTiles() const;
    const SpriteSet& ShownSprites() const;
    // What each of those tiles does (unknown without the game's table).
    const TileProperties& ShownProperties() const;
    int16_t ChosenTile(int slot) const;
    int16_t ChosenSprite() const;
    // A dock's pick: the tile of a button's slot (0 left, 1 right) or the sprite, which
    // also puts the window in the mode that paints it.
    void ChooseTile(int slot, int16_t tile);
    void ChooseSprite(int16_t sprite);
    // The cells the edit area shows: the first column and row, and how many it covers
    // across and down (a part-covered one counted), as far as the level reaches.
    QRect CellsOnView() const;
    // Scrolls so that cell (x, y) is about the middle of the edit area, as far as the bars go.
    void CentreViewOn(int x, int y);

    // A picture of the level as File/Export Image writes it: the whole level or the cells
    // on view, at a zoom (cells of 16 x 2^zoom pixels), with or without the objects and the
    // grid. A null image when it cannot be made (too large, out of memory).
    struct PictureOptions {
        bool wholeLevel = true;
        int zoom = 0;
        bool sprites = true;
        bool grid = false;
    };
    QImage LevelPicture(const PictureOptions& options) const;
    // The largest picture Export Image makes, in pixels, and the longest side PNG takes.
    static constexpr long long kMaxPicturePixels = 1LL << 27;
    static constexpr long long kMaxPictureSide = 1000000;
    void mnuFileExportImage_Click();
    void mnuViewShowTiles_Click();
    void mnuViewShowSprites_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void BuildMenus();
    void CreateStatusBar();
    // Closing question: true when the window may close.
    bool Form_QueryUnload();
    // Writes the level to file; on success it becomes the window's file, saved and unchanged.
    bool SaveTo(const QString& file);
    // The file's name for the questions that concern it: its name without the folder, or
    // "Untitled" for a level never saved.
    QString DocumentName() const;
    // The save dialog, offering proposed; then SaveTo the name chosen.
    bool SaveAsWithProposedName(const QString& proposed);
    // Before File/Save writes over the file: true when nothing else changed the file
    // since this window read or wrote it, or when the user says to write over it anyway.
    bool MayWriteOverFile();
    void optMode_Click(int Index);
    void lblPosition_Click();
    void picTools_Resize();
    // The tools' view of the window (ToolWindow).
    const Level& CanvasLevel() const override { return document_.CurrentLevel(); }
    bool EditsInfo() const override { return Mode == 1; }
    std::optional<int16_t> PaintValue(Qt::MouseButtons Button) const override;
    void PaintCells(std::span<const levelcells::Cell> cells, int16_t value) override;
    void PlaceBlock(const CellBlock& block, levelcells::Cell at) override;
    void PickAt(Qt::MouseButtons Button, levelcells::Cell cell) override;
    levelcells::CellRect Selection() const override { return selection_; }
    void SetSelection(const levelcells::CellRect& selection) override;
    void PreviewChanged() override;
    levelcells::CellRect Marked() const override { return marked_; }
    void OpenStep(const std::string& name) override;
    // Closes the step of a gesture (or of Cut, Delete, Replace): it goes into the history and
    // Changed follows the history's saved step.
    void CloseStep() override;
    // Runs the commands kept during the gesture that just ended.
    void RunDeferredCommands(bool queued) override;
    void PointerAt(levelcells::Cell cell, PointerEvent event) override;
    // Gives every cell of `area` the right button's tile and no object (Cut, Delete).
    void ClearArea(const levelcells::CellRect& area, const std::string& stepName);
    // Shows a message in the status bar for a while.
    void StatusMessage(const QString& text);
    // What the level check may know beside the level: the tile count of the window's
    // graphics, and for a map the level files in its folder.
    levelstats::CheckContext CheckContextNow() const;
    std::vector<levelstats::Finding> CheckLevel() const;
    // Selects cell (x, y), brings it into view and outlines it until the next press in
    // the edit area (a cell the statistics window points at).
    void MarkCell(int16_t x, int16_t y);
    // The statistics window, when open, shows the level as it now is.
    void RefreshStatistics();
    // The selection kept to a level that may have shrunk.
    void KeepSelectionInLevel();
    // The cell under the pointer, or none when the pointer left the edit area.
    void UpdatePointer(levelcells::Cell cell, bool over = true);
    // The status bar's text for the pointer's cell again, after the level changed under it.
    void RefreshPointer();
    // The selection's size beside it while a gesture drags it; hidden otherwise.
    void ShowDragSize();
    QWidget* OuterWindow();
    // The graphics and tile properties of episode 1..3 from the host.
    void UseEpisodeGraphics(int16_t episode);
    // The Edit menu, and its items' text and greying from the history.
    QMenu* BuildEditMenu();
    void UpdateEditMenu();
    // One step back or forward, then the window shows the level as it now is.
    void MoveThroughHistory(bool forward);
    // After a step wrote cells: the edit area, and the level preview while it is held open,
    // draw again what changed.
    void ShowLevelChanges();
    // The recovery copy's keeper (null when the host keeps no copies), ticked at every
    // change of the level and when its timer runs out; the timer is then set to the time
    // the keeper asks for.
    recovery::RecoveryKeeper* Keeper();
    void TickRecovery();
    void recoveryTimer_Timeout();
    void RemoveRecoveryCopy();
    // A copy that could not be written, told to the user once per window.
    void TellRecoveryFailure(const std::string& why);
    // The workbench's parts of the window: its menu items, and the link to the docks.
    void BuildWorkbenchItems(QMenu* file, QMenu* view, QMenu* tools);
    void Tell(Shown what) {
        if (shownChanged) shownChanged(what);
    }
    // The title: the file's name, or "Untitled N" for a level never saved, with the
    // modified mark, which follows the document.
    void UpdateTitle();
    // A press that would paint a plane that is hidden: refused with a word in the status
    // bar. True when refused.
    bool RefusePaintInHiddenPlane(Qt::KeyboardModifiers Shift);
    // A command that would write a hidden plane of `written` (Level's plane bits): refused
    // with a word in the status bar saying nothing is `done` there. True when refused.
    bool RefuseHiddenPlanes(unsigned written, const QString& done);

    EditHost* host_;

    // ---- The document ----
    // The level, its history (a step a press-to-release gesture, an accepted Properties),
    // its file and the file's stamp; the level is changed when the history says so.
    LevelDocument document_;
    const Level& CurrentLevel() const { return document_.CurrentLevel(); }
    std::unique_ptr<recovery::RecoveryKeeper> keeper_;
    QTimer* recoveryTimer_;

    // ---- The parts ----
    LevelView* view_;
    Pickers* pickers_;
    ToolHost* tools_;

    // ---- The window's own state and controls ----
    int16_t Mode = 0;
    levelcells::CellRect selection_;
    levelcells::CellRect marked_;          // the cell the statistics window pointed at
    QPointer<frmStatistics> statistics_;   // Level/Statistics, while it is open
    uint64_t statisticsRevision_ = 0;      // the document revision it shows
    levelcells::Cell pointer_{-1, -1};  // the cell under the pointer at its last move
    bool pointerOver_ = false;          // whether the pointer is over the edit area
    // The commands kept during the gesture, by DeferredCommand; traced: it came from its menu
    // item, whose trace line is written once it has run.
    struct Deferred {
        bool kept = false;
        bool traced = false;
    };
    Deferred deferred_[4];
    int untitledNumber_ = 0;
    // The N of the next "Untitled N": counted through the run, as each new level asks.
    static int NextUntitledNumber();  // the N of "Untitled N", given at the first title without a file
    QList<QMenu*> menus_;
    QButtonGroup* modeGroup_;
    PictureBox* picTools;
    QToolButton* optMode[2];
    QLabel* lblPosition;
    QLabel* imgCursor;
    QStatusBar* staEdit;
    QLabel* lblPointer;    // the status bar's text for the cell under the pointer
    QLabel* lblSelection;  // the status bar's size of the selection
    QLabel* lblDragSize = nullptr;  // the size beside a selection being dragged

    // ---- Menu items ----
    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    QAction* mnuFileSave;
    QAction* mnuFileSaveAs;
    QAction* mnuFileClose;
    QAction* mnuFileExportTiled;
    QAction* mnuFileImportTiled;
    RecentFilesMenu* mnuFileRecent;
    QAction* mnuFileSetPaths;
    QAction* mnuFileExit;
    QAction* mnuEditUndo;
    QAction* mnuEditRedo;
    QAction* mnuEditCut;
    QAction* mnuEditCopy;
    QAction* mnuEditPaste;
    QAction* mnuEditDelete;
    QAction* mnuEditSelectAll;
    QAction* mnuEditSelectNone;
    QAction* mnuEditReplace;
    QAction* mnuViewGrid;
    QAction* mnuViewTileProperties;
    QAction* mnuViewAnimateTiles;
    QAction* mnuViewZoomIn;
    QAction* mnuViewZoomOut;
    QAction* mnuView1xZoom;
    QAction* mnuLevelProperties;
    QAction* mnuLevelShift;
    QAction* mnuLevelStatistics;
    QAction* mnuLevelPlay;
    QAction* mnuFileExportImage;
    QAction* mnuViewShowTiles;
    QAction* mnuViewShowSprites;
    QAction* mnuToolsTileMode;
    QAction* mnuToolsSpriteMode;
};
