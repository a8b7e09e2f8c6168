// The main window reads an episode's tile properties from the folder it reads the graphics
// from, when a level of the episode is first needed: a TILEINFO file beside bitmaps, the
// game's program in a game folder, nothing in a folder of bitmaps alone. A table that is
// there and cannot be read is told once, in the status bar of the window that asked.
#include <QAction>
#include <QMdiArea>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <vector>

#include "MainWindowFixture.h"
#include "TileProperties.h"
#include "WorkbenchDocks.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(MainWindowTest, AnEpisodesTilePropertiesComeWithItsGraphicsAndAFailureIsToldOnce) {
    const std::string k1 = CopyDemo(1), k2 = CopyDemo(2), k3 = CopyDemo(3);
    // The demo keeps a table beside its bitmaps; these folders start as bitmaps alone.
    for (const std::string& folder : {k1, k2, k3})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("TILEINFO.", 0) == 0) std::filesystem::remove(entry.path());
    std::vector<TileProperty> entries(static_cast<std::size_t>(TileTableEntries(1)));
    entries[10] = {1, 0, 1, 1, 1, 1};
    entries[12].behaviour = tilebehaviour::kPoints500 + 1;
    WriteBytes(k1 + "/tileinfo.ck1", EncodeTileTable(entries));  // any case
    WriteBytes(k2 + "/KEEN2.EXE", {'M', 'Z', 1, 2, 3});             // not a program at all
    WritePaths(k1, k2, k3);
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->MDIForm_Load());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck1"))));
    EXPECT_TRUE(Probe(Edit(0)).Properties().Known());
    EXPECT_EQ(Probe(Edit(0)).Properties().Describe(12), "100 points");
    EXPECT_EQ(Probe(Edit(0)).Properties().Describe(10), "blocking top and sides");
    EXPECT_TRUE(Probe(Edit(0)).mnuViewTileProperties()->isEnabled());
    EXPECT_EQ(Probe(Edit(0)).staEdit()->currentMessage(), "");
    // The Tiles dock names them as the window does.
    QApplication::processEvents();
    EXPECT_EQ(main->Docks().tiles->describe(12), "tile 12: 100 points");

    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck2"))));
    EXPECT_FALSE(Probe(Edit(1)).Properties().Known());
    EXPECT_FALSE(Probe(Edit(1)).mnuViewTileProperties()->isEnabled());
    EXPECT_TRUE(Probe(Edit(1)).staEdit()->currentMessage().contains("KEEN2.EXE"))
        << Probe(Edit(1)).staEdit()->currentMessage().toStdString();
    // Told once: the next level of the episode opens without it.
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level02.ck2"))));
    EXPECT_EQ(Probe(Edit(2)).staEdit()->currentMessage(), "");

    // Bitmaps alone: no table, and nothing to tell.
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(SaveLevel("Level01.ck3"))));
    EXPECT_FALSE(Probe(Edit(3)).Properties().Known());
    EXPECT_EQ(Probe(Edit(3)).staEdit()->currentMessage(), "");

    // A level moved to episode 1 takes that episode's table.
    modals.Then(guitest::ModalDriver::On<frmProperties>([](frmProperties* d) {
        d->lstEpisode->setCurrentIndex(0);
        d->OKButton->click();
    }));
    Probe(Edit(3)).mnuLevelProperties()->trigger();
    EXPECT_EQ(Probe(Edit(3)).Properties().Describe(12), "100 points");
}

}  // namespace
