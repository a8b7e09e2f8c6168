// What an edit window needs from the window that holds it: the episode graphics and
// folders, the commands File/New, File/Open (and Open Recent), File/Import, Set Paths and File/Exit that
// every edit window hands on, and a place to be shown. The main window implements it; tests
// give their own.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

#include "TileProperties.h"

namespace recovery {
class Store;
}
class QString;
class QWidget;
class SpriteSet;
class TileSet;
class frmEdit;

class EditHost {
public:
    virtual ~EditHost() = default;

    // Graphics of episode index + 1 (index 0..2).
    virtual const TileSet& TileSets(int16_t index) const = 0;
    virtual const SpriteSet& SpriteSets(int16_t index) const = 0;
    // False when the graphics of episode 1..3 cannot be had; a host may read them only now,
    // when a level of the episode first needs them.
    virtual bool GraphicsLoaded(int16_t episode) = 0;
    // What each tile of episode 1..3 does in the game, read beside its graphics; unknown
    // (the default) when its folder holds no table that could be read.
    virtual const TileProperties& TilePropertiesOf(int16_t episode) const {
        (void)episode;
        static const TileProperties unknown;
        return unknown;
    }
    // Why the episode's table could not be read, handed out once ("" after that, or when
    // there is nothing to tell): the window given it shows it in its status bar.
    virtual QString TakeTilePropertiesMessage(int16_t episode) {
        (void)episode;
        return {};
    }

    virtual void mnuFileNew_Click() = 0;
    // File/Import/Tiled Map: a map read into a new window of its own; a host without it
    // does nothing.
    virtual void mnuFileImportTiled_Click() {}
    virtual void mnuFileOpen_Click() = 0;
    virtual void mnuFileSetPaths_Click() = 0;
    virtual void mnuFileExit_Click() = 0;
    // Opens a level file in a window of its own, as File/Open does once the file is
    // chosen (File/Open Recent); false, after saying why, when no window was opened.
    virtual bool OpenLevelFile(const QString& path) = 0;

    // The settings' folder of episode 1..3, which may be the game's own folder ("" when there
    // is none), and the DOSBox program that plays levels in the game there: a name on PATH
    // or a path.
    virtual QString EpisodeFolder(int16_t episode) const {
        (void)episode;
        return {};
    }
    virtual QString DosboxProgram() const { return QStringLiteral("dosbox"); }

    // Shows window (not modal) inside the host.
    virtual void ShowEditWindow(frmEdit* window) = 0;
    // Owner of the file dialogs of an edit window.
    virtual QWidget* DialogOwner() = 0;
    // Where an edit window keeps the recovery copy of its level while it has unsaved
    // changes; null keeps none.
    virtual recovery::Store* RecoveryStore() { return nullptr; }
    // Seconds on a clock that never goes back, by which the recovery copies are timed.
    virtual double RecoveryClock() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};
