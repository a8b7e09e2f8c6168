// An edit window on its own, with a host that lends it the demo graphics of the
// three episodes and counts the commands handed back to it.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "EditHost.h"
#include "GuiTestSupport.h"
#include "PictureBox.h"
#include "RecoveryStore.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"

namespace edittest {

struct Graphics {
    TileSet tiles[3];
    SpriteSet sprites[3];
    Graphics() {
        for (int e = 1; e <= 3; ++e) {
            const std::string folder = guitest::DemoFolder(e);
            EXPECT_TRUE(tiles[e - 1].LoadFromBitmap(folder + "/" + std::to_string(e) + "til0000.bmp").ok);
            EXPECT_TRUE(sprites[e - 1].LoadFromBitmaps(folder + "/" + std::to_string(e) + "spr0000.bmp").ok);
        }
    }
    static const Graphics& Demo() {
        static const Graphics g;
        return g;
    }
};

class FakeHost : public EditHost {
public:
    const TileSet& TileSets(int16_t index) const override { return Graphics::Demo().tiles[index]; }
    const SpriteSet& SpriteSets(int16_t index) const override { return Graphics::Demo().sprites[index]; }
    bool GraphicsLoaded(int16_t episode) override { return episode != missingEpisode; }
    void mnuFileNew_Click() override { ++newCalls; }
    void mnuFileOpen_Click() override { ++openCalls; }
    void mnuFileImportTiled_Click() override { ++importCalls; }
    void mnuFileSetPaths_Click() override { ++setPathsCalls; }
    void mnuFileExit_Click() override { ++exitCalls; }
    bool OpenLevelFile(const QString& path) override {
        opened.append(path);
        return true;
    }
    void ShowEditWindow(frmEdit* window) override { window->show(); }
    QWidget* DialogOwner() override { return nullptr; }
    QString EpisodeFolder(int16_t episode) const override { return episode == 1 ? episodeFolder : QString(); }
    recovery::Store* RecoveryStore() override { return store; }
    // The recovery copies run on the test's clock, which moves only when it says so.
    double RecoveryClock() const override { return clock; }

    int newCalls = 0, openCalls = 0, importCalls = 0, setPathsCalls = 0, exitCalls = 0;
    QStringList opened;
    int16_t missingEpisode = 0;
    QString episodeFolder;  // episode 1's folder in the settings; the others have none
    recovery::Store* store = nullptr;  // none: the windows keep no recovery copies
    double clock = 1000;
};

// A shown window holding a new level of the given size and episode.
class EditWindowTest : public ::testing::Test {
protected:
    void Open(int16_t w, int16_t h, int16_t episode = 1, int16_t number = 1) {
        window = std::make_unique<frmEdit>(&host);
        window->SetTiles(host.TileSets(episode - 1));
        window->SetSprites(host.SpriteSets(episode - 1));
        window->NewLevel(w, h, episode, number);
        window->ShowEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The same with the window's menus in a menu bar of its own, as the main window shows
    // them, so that their shortcuts work while the window is active.
    void OpenWithMenuBar(int16_t w, int16_t h, int16_t episode = 1) {
        Open(w, h, episode);
        if (HasFatalFailure()) return;
        AddMenuBar();
    }
    void AddMenuBar() {
        auto* bar = new QMenuBar(window.get());
        for (QMenu* menu : window->Menus()) bar->addMenu(menu);
        bar->show();
        // Shown, but taking no room: clicks on the edit area reach it everywhere.
        bar->setGeometry(0, 0, 0, 0);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A key to the window, as the active window gets it (a closed dialog may have left no
    // window active; the window system gives the activation back in the real program).
    void Key(int key, Qt::KeyboardModifiers m = {}) {
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), m);
        QApplication::processEvents();
    }
    // A shown window on a new level of 30 x 20 cells (episode 1, number 5) saved at path.
    void OpenSavedLevel(const std::string& path) {
        Level level;
        level.Create(30, 20, 1, 5);
        ASSERT_TRUE(level.Save(path).ok);
        window = std::make_unique<frmEdit>(&host);
        window->SetTiles(host.TileSets(0));
        window->SetSprites(host.SpriteSets(0));
        ASSERT_TRUE(window->LoadLevel(QString::fromStdString(path)).ok);
        window->ShowEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A left-button click on cell (cx, cy) at 1x zoom, painting tile.
    void PaintAt(int cx, int cy, int16_t tile) {
        window->SetSelectedTile(0, tile);
        Press(Qt::LeftButton, cx * 16 + 4, cy * 16 + 4);
        Release(Qt::LeftButton, cx * 16 + 4, cy * 16 + 4);
    }
    // Resizes the window so that its edit holder gets w x h pixels.
    void SetHolderSize(int w, int h) {
        window->resize(w, h + Probe(window).picTiles()->height() + Probe(window).picTools()->height());
        QApplication::processEvents();
        ASSERT_EQ(Probe(window).picEditHolder()->size(), QSize(w, h));
    }
    void TearDown() override {
        window.reset();  // deleted, not closed: no closing question at the end of a test
    }

    // Mouse at pixel (x, y) of the edit area, sent through the window as the system
    // sends it, so a held button keeps its moves on the surface it went down on.
    QPoint At(int x, int y) const { return Probe(window).picEdit()->mapTo(window.get(), QPoint(x, y)); }
    void Press(Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers m = {}) {
        QTest::mousePress(window->windowHandle(), b, m, At(x, y));
    }
    void Move(int x, int y) { QTest::mouseMove(window->windowHandle(), At(x, y)); }
    void Release(Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers m = {}) {
        QTest::mouseRelease(window->windowHandle(), b, m, At(x, y));
    }

    FakeHost host;
    guitest::ModalDriver modals;
    std::unique_ptr<frmEdit> window;
};

}  // namespace edittest
