// The main window: the frame every level is edited in. It finds the episodes' bitmap
// folders (asking for them when the settings lack one), loads the tile and sprite
// graphics of all three episodes and lends them to the edit windows, and carries the
// File commands that create edit windows. While an edit window is active its menu bar
// takes the place of this window's own.
#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>

#include "EditHost.h"
#include "SpriteSet.h"
#include "TileSet.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class frmMain : public QMainWindow, public EditHost {
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up: false when the user cancelled the set-paths dialog, and the program
    // should end without showing the window.
    bool MDIForm_Load();
    bool LoadPaths();
    bool AskForPaths();
    void LoadGraphics();

    // Opens a level file in a new edit window, as File/Open does once a file is chosen.
    // Returns false (after saying why) when no window was opened.
    bool OpenLevelFile(const QString& path);

    // ---- EditHost ----
    const TileSet& TileSets(int16_t index) const override { return tileSets_[index]; }
    const SpriteSet& SpriteSets(int16_t index) const override { return spriteSets_[index]; }
    bool GraphicsLoaded(int16_t episode) const override;
    void mnuFileNew_Click() override;
    void mnuFileOpen_Click() override;
    void mnuFileExit_Click() override;
    void ShowEditWindow(frmEdit* window) override;
    QWidget* DialogOwner() override { return this; }

    void mnuFileSetPaths_Click();

    // The folder File/Open starts in: "levels" beside the program when there is one,
    // else the current folder.
    static QString OpenFolder();

    QString Paths[3];
    QMdiArea* mdiArea;
    QMenu* mnuFile;
    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    QAction* mnuFileSetPaths;
    QAction* mnuFileExit;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    // The active edit window, or the one active last while the main window is not; null
    // when there is none.
    frmEdit* ActiveEditWindow() const;
    // Shows the menus of the active edit window, or this window's own when there is none.
    void UpdateMenus();
    bool CheckEpisode(int16_t episode);

    TileSet tileSets_[3];
    SpriteSet spriteSets_[3];
    bool tilesLoaded_[3] = {false, false, false};
    bool spritesLoaded_[3] = {false, false, false};
};
