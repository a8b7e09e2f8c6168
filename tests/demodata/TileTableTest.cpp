// The demo game folders' tile tables: where each is kept, that the reader finds the table
// the generator made, and that the table says of each kit tile what its picture shows.
#include "DemoData.h"
#include "InputFile.h"
#include "LevelStats.h"
#include "Lzexe.h"
#include "TileProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDemo = KEEN_DEMO_DIR;

std::string GameFolder(int episode) { return (kDemo / ("game" + std::to_string(episode))).string(); }

std::vector<uint8_t> Read(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(fileio::ReadWholeFile(path.string(), bytes, 1 << 20).ok) << path;
    return bytes;
}

TEST(DemoTileTable, EachGameFolderKeepsItsTableItsOwnWay) {
    // Episode 1's program is packed, as released; the unpacker gives the image back with the
    // table at version 1.31's place.
    const std::vector<uint8_t> packed = Read(kDemo / "game1" / "KEEN1.EXE");
    ASSERT_TRUE(lzexe::IsPacked(packed));
    const lzexe::ProgramResult one = lzexe::ReadProgram(packed);
    ASSERT_TRUE(one.ok) << one.message;
    EXPECT_EQ(one.program.image.size(), 99972u);
    EXPECT_LT(packed.size(), one.program.image.size());
    const std::vector<uint8_t> table1 = EncodeTileTable(demo::TileTable(1));
    EXPECT_TRUE(std::equal(table1.begin(), table1.end(), one.program.image.begin() + 0x130F8));

    const std::vector<uint8_t> plain = Read(kDemo / "game2" / "KEEN2.EXE");
    EXPECT_FALSE(lzexe::IsPacked(plain));
    EXPECT_FALSE(fs::exists(kDemo / "game2" / "TILEINFO.CK2"));
    EXPECT_EQ(Read(kDemo / "game3" / "TILEINFO.CK3"), EncodeTileTable(demo::TileTable(3)));
    EXPECT_FALSE(fs::exists(kDemo / "game3" / "KEEN3.EXE"));

    const char* sources[] = {"KEEN1.EXE", "KEEN2.EXE", "TILEINFO.CK3"};
    const char* places[] = {"version 1.31, at 0x130F8 of the program image", "version 1.1, at 0x17938 of the program image",
                            "the whole file"};
    for (int episode = 1; episode <= 3; ++episode) {
        const TilePropertiesResult read = ReadTileProperties(GameFolder(episode), episode, demo::TileCount(episode));
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.table.Entries(), demo::TileTable(episode)) << episode;
        EXPECT_EQ(read.table.source, sources[episode - 1]);
        EXPECT_EQ(read.place, places[episode - 1]);
    }
}

TEST(DemoTileTable, TheKitTilesDoWhatTheirPicturesShow) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const demo::KitTiles& kit = demo::Kit(episode);
        const TileProperties table(episode, demo::TileTable(episode), demo::TileCount(episode));
        for (const int16_t solid : {kit.border, kit.grassTop, kit.ground, kit.brick, kit.metal, kit.mapWater, kit.mapTree})
            EXPECT_TRUE(table.Find(solid)->BlocksAllSides()) << solid;
        for (const int16_t open : {kit.sky, kit.pole, kit.mapGrass, kit.mapPath, kit.mapTown})
            EXPECT_FALSE(table.Find(open)->BlocksAnySide()) << open;
        EXPECT_EQ(table.Describe(kit.platform), "blocking top");
        EXPECT_EQ(table.Describe(kit.water), "deadly");
        EXPECT_EQ(table.Describe(kit.exit), "exit");
        // The water alternates with its second picture; four gems cycle somewhere.
        EXPECT_EQ(table.AnimatedTile(kit.water, 1), kit.water + 1);
        EXPECT_EQ(table.AnimatedTile(kit.water + 1, 1), kit.water);
        int quads = 0, doors = 0, keys = 0;
        for (int t = 0; t < table.TileCount(); ++t) {
            if (table.Find(t)->animation == 4 && table.AnimatedTile(t, 3) == t + 3) ++quads;
            const int16_t b = table.Find(t)->behaviour;
            doors += b >= tilebehaviour::kDoor1 && b < tilebehaviour::kDoor1 + 4;
            keys += b >= tilebehaviour::kKey1 && b < tilebehaviour::kKey1 + 4;
        }
        EXPECT_GE(quads, 1);
        EXPECT_GE(doors, 4);
        EXPECT_GE(keys, 4);
        // Every item the statistics score is worth by the table what its row says.
        for (const levelstats::StatRow& row : levelstats::StatRows(episode)) {
            if (row.sprite || row.points == 0) continue;
            for (const int16_t v : row.values) EXPECT_EQ(table.Points(v), row.points) << "tile " << v;
        }
    }
}

} // namespace
