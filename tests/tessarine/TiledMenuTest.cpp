// File/Export/Tiled Map writes the window's level, saved or not, as a map with its
// episode's tilesets; File/Import/Tiled Map reads one into a new untitled window that
// counts as changed; a map the level cannot hold is refused with the reason.
#include <QMessageBox>

#include <filesystem>
#include <fstream>

#include "EditWindowProbe.h"
#include "MainWindowFixture.h"
#include "TiledMap.h"

namespace {

using guitest::ModalDriver;
namespace fs = std::filesystem;

// Compares the sizes and both planes only. Episode and number are left out, so a test that cares
// about them has to check them separately.
bool SameCells(const Level& a, const Level& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.TilePlane() == b.TilePlane() &&
           a.InfoPlane() == b.InfoPlane();
}

TEST_F(MainWindowTest, ExportedTiledMapImportsAsANewUntitledChangedWindow) {
    Start();
    const std::string level = dir.File("Level01.ck2");
    fs::copy_file(std::string(KEEN_DEMO_DIR) + "/levels/Level01.ck2", level);
    ASSERT_TRUE(main->OpenLevelFile(QString::fromStdString(level)));
    frmEdit* source = Edit(0);
    // A change not saved goes into the map too.
    Probe(source).EditCell(3, 2, 7);
    // The map is compared with this unsaved state further down. An export that read the file on
    // disk instead would lack the 7 at cell (3, 2).
    ASSERT_TRUE(Probe(source).Changed());

    // The chosen name and folder both differ from what the dialog offers (Level01.tmx in the
    // level's own folder), so the checks can tell the offer from the choice.
    const std::string map = dir.File("maps/level-one.tmx");
    fs::create_directory(dir.File("maps"));
    QString folder, title, shown;
    // The answer is queued before the trigger, because trigger() runs the whole command, dialog
    // included, before it returns.
    modals.Then(ModalDriver::Choose(QString::fromStdString(map), &folder, &title, &shown));
    Probe(source).mnuFileExportTiled()->trigger();
    EXPECT_EQ(title, "Export Tiled Map");
    EXPECT_EQ(shown, "Level01.tmx");
    EXPECT_EQ(folder.toStdString(), dir.Path());
    // The tilesets and their pictures land beside the map in maps/, named after the level's
    // episode, 2.
    for (const char* file : {"level-one.tmx", "ck2-tiles.tsx", "ck2-tiles.png", "ck2-sprites.tsx", "ck2-sprites/filler.png"})
        EXPECT_TRUE(fs::exists(dir.File(std::string("maps/") + file))) << file;
    // An export is not a save: the window stays changed and keeps the level file as its own.
    EXPECT_TRUE(Probe(source).Changed());
    EXPECT_EQ(source->FileName().toStdString(), level);
    tiledmap::ImportedLevel read;
    std::string why;
    ASSERT_TRUE(tiledmap::LevelFromMapFile(map, read, why)) << why;
    Level written;
    // The map's reader yields a bare level image, so the episode and number are supplied here.
    // SameCells looks at neither.
    written.Assign(read.image, 2, 1);
    EXPECT_TRUE(SameCells(written, Probe(source).CurrentLevel()));

    modals.Then(ModalDriver::Choose(QString::fromStdString(map), nullptr, &title));
    Probe(source).mnuFileImportTiled()->trigger();
    EXPECT_EQ(title, "Import Tiled Map");
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 2);
    frmEdit* imported = Edit(1);
    EXPECT_TRUE(SameCells(Probe(imported).CurrentLevel(), Probe(source).CurrentLevel()));
    // The episode has to come from the map itself: its file name carries no number, and a map
    // without properties gives episode 1.
    EXPECT_EQ(Probe(imported).CurrentLevel().Episode(), 2);
    EXPECT_EQ(Probe(imported).CurrentLevel().Number(), 1);
    EXPECT_EQ(imported->FileName(), "");
    EXPECT_TRUE(imported->windowTitle().startsWith("Untitled ")) << imported->windowTitle().toStdString();
    EXPECT_TRUE(imported->isWindowModified());
    EXPECT_TRUE(Probe(imported).Changed());
    // Equal cache keys mean both refer to the same image data: the new window uses the main
    // window's tile set for episode 2 (index 1), not one loaded again.
    EXPECT_EQ(Probe(imported).Tiles().Tiles().cacheKey(), main->TileSets(1).Tiles().cacheKey());
}

TEST_F(MainWindowTest, ATiledMapTheLevelCannotHoldIsRefusedWithTheReason) {
    Start();
    const std::string map = dir.File("flipped.tmx");
    // The second cell is 2147483650 = 2^31 + 2: tile id 2 with the top bit set, which is Tiled's
    // mark for a horizontal flip. The stream is a temporary, so the file is closed at the end of
    // the statement, before the import opens it.
    std::ofstream(map) << "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                          "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"4\">"
                          "<image source=\"t.png\" width=\"64\" height=\"16\"/></tileset>"
                          "<layer name=\"Tiles\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2147483650</data></layer></map>";
    QString text;
    QMessageBox::Icon icon{};
    modals.Then(ModalDriver::Choose(QString::fromStdString(map)));
    modals.Then(ModalDriver::Press(QMessageBox::Ok, &text, nullptr, &icon));
    main->mnuFileImportTiled->trigger();
    // The reason names the layer and the cell as column, row, counted from 0, so the second cell
    // is 1,0.
    EXPECT_EQ(text.toStdString(), "The Tiled map could not be imported from\n" + map +
                                      "\n\nTiles: cell 1,0 is flipped or rotated; a level holds its tiles only as they are");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());

    // Without the map's properties the level is episode 1, number 1.
    std::ofstream(map) << "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                          "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"4\">"
                          "<image source=\"t.png\" width=\"64\" height=\"16\"/></tileset>"
                          "<layer name=\"Tiles\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,4</data></layer></map>";
    // Only the file choice is queued this time, as a map that can be held brings up no message.
    modals.Then(ModalDriver::Choose(QString::fromStdString(map)));
    main->mnuFileImportTiled->trigger();
    ASSERT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Episode(), 1);
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().Number(), 1);
    // Map ids count from firstgid, here 1, so ids 1 and 4 become tiles 0 and 3.
    EXPECT_EQ(Probe(Edit(0)).CurrentLevel().TilePlane(), (std::vector<int16_t>{0, 3}));
}

}  // namespace
