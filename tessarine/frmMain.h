// The main window: the frame every level is edited in. It finds the episodes' folders,
// game folders or exported bitmaps (asking for them when the settings name none), loads
// the tile and sprite graphics of an episode when a level of it is first needed and lends
// them to the edit windows, and carries the File commands that create edit windows. While an edit window is active its menu bar
// takes the place of this window's own.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <QSize>

#include <cstdint>
#include <memory>

#include "EditHost.h"
#include "RecoveryStore.h"
#include "SpriteSet.h"
#include "TileProperties.h"
#include "TileSet.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class RecentFilesMenu;
class WorkbenchDocks;
class frmEdit;

class frmMain : public QMainWindow, public EditHost {
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up: false when the user cancelled the set-paths dialog, and the program
    // should end without showing the window.
    bool MDIForm_Load();
    bool LoadPaths();
    bool AskForPaths();

    // Opens a level file in a new edit window, as File/Open does once a file is chosen;
    // File/Open Recent, dropped files and the command line come this way too. A file that
    // is open already has its window brought to the front instead. Returns false (after
    // saying why) when no window shows the file.
    bool OpenLevelFile(const QString& path) override;
    // Files dropped on the window: the level files open, the others are refused with a message.
    void OpenDroppedFiles(const QStringList& files);
    // The edit window whose file is path (whatever the spelling of either), or null.
    frmEdit* WindowOfFile(const QString& path) const;

    // ---- Recovery of unsaved levels ----
    // At start-up: the levels that a run which ended without closing them (a crash, a
    // kill) left in the recovery folder. Damaged copies are set aside and named; the
    // others are offered in the "Recover Levels" dialog.
    void OfferRecovery();
    // Writes the copy of every window with unsaved changes at once; a copy that cannot be
    // written is named on stderr.
    void WriteRecoveryCopies();
    // SIGTERM and SIGHUP: every copy is written, then the program ends without a question.
    void WatchTerminationSignals();

    // ---- EditHost ----
    // Empty until the episode's graphics are loaded.
    const TileSet& TileSets(int16_t index) const override { return tileSets_[index]; }
    const SpriteSet& SpriteSets(int16_t index) const override { return spriteSets_[index]; }
    // Asked when a level of the episode is needed: loads its graphics the first time, as
    // LoadEpisodeGraphics does.
    bool GraphicsLoaded(int16_t episode) override;
    // Read with the graphics from the same folder: the game's program or a TILEINFO.CKn
    // there. A table that cannot be read leaves the episode without one, and the reason
    // goes to the status bar of the window that asks first.
    const TileProperties& TilePropertiesOf(int16_t episode) const override;
    QString TakeTilePropertiesMessage(int16_t episode) override;
    // Loads the graphics of episode 1..3 unless that was done or tried since the paths were
    // last set; true when they are loaded. A folder without them is told with a stop
    // message, then Set Paths is offered again; new paths there are tried at once. An
    // episode without a folder is false with nothing said.
    bool LoadEpisodeGraphics(int16_t episode);
    void mnuFileNew_Click() override;
    void mnuFileOpen_Click() override;
    // File/Import/Tiled Map: a map chosen in a file dialog, read as ImportTiledMap reads it.
    void mnuFileImportTiled_Click() override;
    // Reads a Tiled map (TMX or JSON, with its tilesets beside it) into a new untitled
    // window, which counts as changed until saved. The episode and number come from the
    // map's properties, else episode 1 and number 1 (80 when the map says mapLevel).
    // False, after saying why, when the map is refused.
    bool ImportTiledMap(const QString& path);
    void mnuFileExit_Click() override;
    void ShowEditWindow(frmEdit* window) override;
    QWidget* DialogOwner() override { return this; }
    recovery::Store* RecoveryStore() override { return &recoveryStore_; }
    QString EpisodeFolder(int16_t episode) const override;
    QString DosboxProgram() const override;

    void mnuFileSetPaths_Click() override;

    // ---- The workbench ----
    // At start-up: the level files open when the program last ended, when the state
    // file says to (the default); files that have gone are left out.
    void ReopenLevels();
    // The docks that follow the active edit window, made just after the first show (or
    // when first asked for before it).
    WorkbenchDocks& Docks();
    // Window menu: the edit windows arranged, the next or previous one activated.
    void mnuWindowCascade_Click();
    void mnuWindowTile_Click();
    // Help menu: the keys of every menu item and what the mouse does; the version, Qt's
    // version and the graphics folders.
    void mnuHelpKeys_Click();
    void mnuHelpAbout_Click();
    // The text of Help/Keys and Mouse, built from the shortcuts of the menu items shown.
    QString KeysAndMouseText();
    // The size the next new edit window opens at: the one the user last gave an edit
    // window, else the whole of the area.
    QSize NewEditWindowSize() const;

    QString Paths[3];
    QMdiArea* mdiArea;
    QMenu* mnuFile;
    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    RecentFilesMenu* mnuFileRecent;
    QAction* mnuFileImportTiled;
    QAction* mnuFileSetPaths;
    QAction* mnuFileExit;
    QMenu* mnuWindow;
    QAction* mnuWindowCascade;
    QAction* mnuWindowTile;
    QAction* mnuWindowNext;
    QAction* mnuWindowPrevious;
    QAction* mnuWindowReopen;
    QMenu* mnuHelp;
    QAction* mnuHelpKeys;
    QAction* mnuHelpAbout;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The first show puts the menus in the menu bar and gives the window its icon just after it.
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildWindowAndHelpMenus();
    // The Window menu's list of edit windows, made again each time it opens.
    void ListWindows();
    // The active edit window, or the one active last while the main window is not; null
    // when there is none.
    frmEdit* ActiveEditWindow() const;
    // Shows the menus of the active edit window, or this window's own when there is none.
    void UpdateMenus();
    bool CheckEpisode(int16_t episode);
    // A new edit window with the graphics of episode; null (after saying why) when they
    // are not loaded.
    frmEdit* CreateEditWindow(int16_t episode);
    // Opens a leftover copy as a changed window; false when it stays where it is.
    bool RecoverWindow(const recovery::Leftover& leftover);

    // Every episode back to untried, for paths just set.
    void ForgetGraphics();

    enum class Graphics { NotTried, Loaded, Failed };
    TileSet tileSets_[3];
    SpriteSet spriteSets_[3];
    TileProperties tileProperties_[3];
    QString tilePropertiesMessages_[3];
    Graphics graphics_[3] = {Graphics::NotTried, Graphics::NotTried, Graphics::NotTried};
    recovery::Store recoveryStore_;
    std::unique_ptr<WorkbenchDocks> docks_;
    QList<QAction*> windowItems_;
    QSize editWindowSize_;       // the size the user last gave an edit window
    bool arranging_ = false;     // Cascade or Tile is sizing the windows, not the user
    bool shownOnce_ = false;
    bool menusPlaced_ = false;  // the menu bar holds its menus
};
