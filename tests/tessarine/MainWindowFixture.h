// The main window on the demo graphics, with its settings in a scratch folder and a
// driver that answers the modal windows it opens.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GuiTestSupport.h"
#include "Utils.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "frmProperties.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini = dir.File("Tessarine.ini");
        SetSettingsFileOverride(ini);
    }
    void TearDown() override {
        main.reset();  // deleted, not closed: no closing questions at the end of a test
        SetSettingsFileOverride("");
        EXPECT_EQ(modals.Pending(), 0u);
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    }
    void WritePaths(const std::string& k1, const std::string& k2, const std::string& k3) {
        WriteSetting("Paths", "Keen 1", k1);
        WriteSetting("Paths", "Keen 2", k2);
        WriteSetting("Paths", "Keen 3", k3);
    }
    // A started main window on the demo graphics, shown.
    void Start() {
        WritePaths(guitest::DemoFolder(1), guitest::DemoFolder(2), guitest::DemoFolder(3));
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->MDIForm_Load());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The menus take their place just after the first show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main->menuBar()->actions().isEmpty(); }));
    }
    // A copy of the demo graphics of episode e in dir/k<e>.
    std::string CopyDemo(int e) {
        const std::string to = dir.File("k" + std::to_string(e));
        std::filesystem::copy(guitest::DemoFolder(e), to, std::filesystem::copy_options::recursive);
        return to;
    }
    frmEdit* Edit(int i) { return dynamic_cast<frmEdit*>(main->mdiArea->subWindowList().at(i)->widget()); }
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* a : main->menuBar()->actions()) titles << a->text();
        return titles;
    }
    // Answers File/New's properties dialog: the size, the episode (its index in the list),
    // the map box, then OK.
    static guitest::ModalDriver::Handler NewLevelAnswer(const QString& width, const QString& height,
                                                        int episodeIndex = 0, bool map = false) {
        return guitest::ModalDriver::On<frmProperties>([=](frmProperties* d) {
            d->txtWidth->setText(width);
            d->txtHeight->setText(height);
            d->lstEpisode->setCurrentIndex(episodeIndex);
            d->chkMapLevel->setChecked(map);
            d->OKButton->click();
        });
    }
    std::string SaveLevel(const std::string& name, int16_t w = 30, int16_t h = 20) {
        Level level;
        level.Create(w, h, 1, 2);
        const std::string path = dir.File(name);
        EXPECT_TRUE(level.Save(path).ok);
        return path;
    }

    guitest::ScratchFolder dir;
    std::string ini;
    guitest::ModalDriver modals;
    std::unique_ptr<frmMain> main;
};
