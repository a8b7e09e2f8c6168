/*
 * Checks how a tile table is found and judged, in game programs and in separate table files.
 * Helpers encode a known table, place it in random bytes and wrap that as a packed or plain
 * program. The tests then read it back and compare entries, source name, place or message. The
 * expected addresses come from TileTablePlaces, so the tests follow that list when it changes.
 */
#include "Lzexe.h"
#include "ScratchFolder.h"
#include "TileProperties.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// A plausible table: walls, items, a loop of two and one of four, the rest air.
std::vector<TileProperty> Table(int episode) {
    // The size is the episode's full table, which can be longer than its tile count: episode 3 has
    // 715 entries for 624 tiles.
    std::vector<TileProperty> t(static_cast<size_t>(TileTableEntries(episode)));
    for (size_t i = 100; i < 140; ++i) t[i] = {1, 0, 1, 1, 1, 1};
    t[5] = {1, 7, 0, 0, 0, 0};
    t[6] = {1, 1, 0, 0, 0, 0};
    t[10] = t[11] = {2, 0, 0, 0, 0, 0};
    // All four tiles of the loop say 4, as both tiles of the pair above say 2.
    for (size_t i = 20; i < 24; ++i) t[i] = {4, -1, 0, 0, 0, 0};
    return t;
}

// Code-like bytes around the table, which no table reading would pass.
Bytes Noise(size_t size, uint32_t seed) {
    // A fixed seed makes the same bytes on each run, so a chance match with a table would show up
    // every time and not now and then.
    std::mt19937 random(seed);
    Bytes b(size);
    for (uint8_t& x : b) x = static_cast<uint8_t>(random());
    return b;
}

// The table must fit, at + table.size() <= size, since the copy does not check the end of the
// image. The position also serves as the seed, so different places get different noise.
Bytes ImageWith(const Bytes& table, size_t at, size_t size) {
    Bytes image = Noise(size, static_cast<uint32_t>(at));
    std::copy(table.begin(), table.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return image;
}

Bytes Packed(const Bytes& image) {
    lzexe::PackInput input;
    input.image = image;
    const lzexe::PackResult packed = lzexe::PackProgram(input);
    // A packing failure is reported here, but the file is returned all the same, so the reading
    // test fails after it with a second message.
    EXPECT_TRUE(packed.ok) << packed.message;
    return packed.file;
}

// The file is a header followed by the unchanged image. The file offset case below counts on that
// header being 512 bytes: a table at address - 512 of the image then lies at address in the file.
Bytes Plain(const Bytes& image) {
    lzexe::PackInput input;
    input.image = image;
    return lzexe::WriteProgram(input);
}

TEST(TileTableRead, FoundAtEachKnownPlaceOfPackedAndPlainPrograms) {
    for (int episode = 1; episode <= 3; ++episode) {
        const std::vector<TileProperty> entries = Table(episode);
        const Bytes table = EncodeTileTable(entries);
        for (const TileTablePlace& place : TileTablePlaces(episode)) {
            // The noise goes on for 3000 bytes past the table, so finding it cannot depend on the
            // program ending there.
            const size_t size = place.address + table.size() + 3000;
            struct Case {
                const char* what;
                Bytes file;
                std::string place;
            } cases[] = {
                {"packed", Packed(ImageWith(table, place.address, size)), "of the program image"},
                {"unpacked", Plain(ImageWith(table, place.address, size)), "of the program image"},
                // An unpacked file whose table sits at the address counted from the file's start.
                {"unpacked, file offset", Plain(ImageWith(table, place.address - 512, size)), "of the file"},
            };
            for (const Case& c : cases) {
                const std::string what = "episode " + std::to_string(episode) + " " + place.version + " " + c.what;
                // The last argument is the number of tiles in the episode's graphics. With 0 the
                // game's own count is used, which the TileCount() check below relies on.
                const TilePropertiesResult read = TilePropertiesFromProgram(c.file, "KEEN.EXE", episode, 0);
                ASSERT_TRUE(read.ok) << what << ": " << read.message;
                EXPECT_EQ(read.table.Entries(), entries) << what;
                EXPECT_EQ(read.table.source, "KEEN.EXE");
                EXPECT_NE(read.place.find(std::string("version ") + place.version), std::string::npos) << what;
                // The same address can be counted from the image or from the file, and the place
                // text must say which of the two matched.
                EXPECT_NE(read.place.find(c.place), std::string::npos) << what << ": " << read.place;
                EXPECT_EQ(read.table.TileCount(), GameTileCount(episode));
            }
        }
    }
}

TEST(TileTableRead, RefusedWhereNoPlacePasses) {
    const int episode = 1;
    const uint32_t at = TileTablePlaces(episode)[0].address;
    const size_t size = at + 9000;
    // Builds a packed program whose table has one thing wrong. The lambdas passed in capture
    // nothing, so they convert to a plain function pointer.
    auto withChange = [&](void (*change)(std::vector<TileProperty>&)) {
        std::vector<TileProperty> entries = Table(episode);
        change(entries);
        return Packed(ImageWith(EncodeTileTable(entries), at, size));
    };
    // The table is 611 * 12 = 7332 bytes, so cutting the program 7000 bytes past its start loses
    // the last 332.
    const Bytes whole = ImageWith(EncodeTileTable(Table(episode)), at, size);
    // Each case breaks one rule of the search. Moving the table by 2 bytes must be enough to miss
    // it. A loop of 4 at tile 609 would need tiles up to 612, but the last is 610. TileProperties
    // would just let such a tile stand still, whereas the search refuses the whole table.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"no table anywhere", Packed(Noise(size, 1))},
        {"the table somewhere else", Packed(ImageWith(EncodeTileTable(Table(episode)), at + 2, size))},
        {"a program ending inside the table", Plain(Bytes(whole.begin(), whole.begin() + at + 7000))},
        {"an animation of 3", withChange([](auto& e) { e[610].animation = 3; })},
        {"a behaviour of 32", withChange([](auto& e) { e[300].behaviour = 32; })},
        {"a behaviour of -3", withChange([](auto& e) { e[300].behaviour = -3; })},
        {"a top of 5", withChange([](auto& e) { e[0].top = 5; })},
        {"a left side of 2", withChange([](auto& e) { e[1].left = 2; })},
        {"a loop past the last tile", withChange([](auto& e) { e[609].animation = 4; })},
        {"one record for every tile", withChange([](auto& e) { e.assign(e.size(), TileProperty{1, 0, 1, 1, 1, 1}); })},
    };
    for (const Case& c : cases) {
        const TilePropertiesResult read = TilePropertiesFromProgram(c.file, "KEEN1.EXE", episode, 611);
        EXPECT_FALSE(read.ok) << c.what;
        // All cases share one message: a table that fails a check counts as no table, and the
        // broken rule is not named.
        EXPECT_EQ(read.message, "KEEN1.EXE: no tile table found; this version is not known") << c.what;
    }
}

TEST(TileTableRead, WhatTheSearchJudges) {
    // Episode 3's entries past its 624 tiles are nobody's, so they are not judged.
    std::vector<TileProperty> entries = Table(3);
    // Both values would be refused within the tile count: 9 is no loop length and 7 no side value.
    // Past it they are kept as read, as the check of entry 700 shows.
    entries[700].animation = 9;
    entries[650].left = 7;
    const uint32_t at = TileTablePlaces(3)[1].address;
    const Bytes file = Packed(ImageWith(EncodeTileTable(entries), at, at + 9000));
    const TilePropertiesResult read = TilePropertiesFromProgram(file, "KEEN3.EXE", 3, 624);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.table.Entries()[700].animation, 9);

    // A table of only 0s and 1s with zeros after it reads as a table 256 bytes on, at the
    // other version's place, too: two different tables, and no telling which the game reads.
    const TileTablePlace* places = TileTablePlaces(1).data();
    // The two places are 0x131F8 - 0x130F8 = 256 bytes apart, which is 128 words. Read from the
    // second place, each field is shifted by 128 tiles, but with only 0s and 1s every value still
    // passes.
    std::vector<TileProperty> flat(611);
    for (size_t i = 100; i < 140; ++i) flat[i] = {1, 1, 1, 1, 1, 1};
    Bytes image = ImageWith(EncodeTileTable(flat), places[0].address, places[1].address + 9000);
    // The reading from the second place ends 256 bytes after the first table does. Without zeros
    // there it would run into noise and be refused, and only one table would be found.
    std::fill(image.begin() + places[0].address + 611 * 12, image.begin() + places[1].address + 611 * 12, 0);
    const TilePropertiesResult both = TilePropertiesFromProgram(Packed(image), "KEEN1.EXE", 1, 611);
    EXPECT_FALSE(both.ok);
    EXPECT_EQ(both.message, "KEEN1.EXE: two different tile tables found (version 1.31, at 0x130F8 of the program image "
                            "and version 1.1, at 0x131F8 of the program image); this version is not known");

    // A damaged program is named with what is wrong with it.
    Bytes cut = Packed(ImageWith(EncodeTileTable(Table(1)), places[0].address, places[0].address + 9000));
    // XOR with 0xFF flips every bit, so both bytes are sure to change whatever the packer wrote
    // there.
    cut[0x20] ^= 0xFF;
    cut[0x21] ^= 0xFF;
    const TilePropertiesResult damaged = TilePropertiesFromProgram(cut, "KEEN1.EXE", 1, 611);
    EXPECT_FALSE(damaged.ok);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file's name.
    EXPECT_EQ(damaged.message.rfind("KEEN1.EXE: ", 0), 0u) << damaged.message;
}

TEST(TileTableRead, TileInfoFileWinsOverTheProgram) {
    ScratchFolder folder("tileinfo");
    std::vector<TileProperty> fromFile = Table(2), fromProgram = Table(2);
    // One changed behaviour makes the two tables differ, so the entries show which source was
    // read: tile 5 is worth 5000 points in the file and 100 in the program.
    fromFile[5].behaviour = 10;
    const Bytes tileInfo = EncodeTileTable(fromFile);
    const Bytes program = Plain(ImageWith(EncodeTileTable(fromProgram), TileTablePlaces(2)[0].address, 0x17828 + 9000));
    folder.MakeFile("keen2.exe", std::string(program.begin(), program.end()));

    // The program is read alone first, which proves it would be accepted and that the later result
    // is a real choice between two good sources.
    TilePropertiesResult read = ReadTileProperties(folder.Path(), 2, 689);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.table.source, "keen2.exe");
    EXPECT_EQ(read.table.Entries(), fromProgram);

    // The mixed case of both names shows that files are found whatever their letter case, and the
    // source keeps the name as it is on disk.
    folder.MakeFile("TileInfo.Ck2", std::string(tileInfo.begin(), tileInfo.end()));
    read = ReadTileProperties(folder.Path(), 2, 689);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.table.source, "TileInfo.Ck2");
    EXPECT_EQ(read.table.Entries(), fromFile);
    EXPECT_EQ(read.table.Points(5), 5000);

    // The other episodes' files are not this one's.
    EXPECT_TRUE(ReadTileProperties(folder.Path(), 1, 611).noFile);
}

TEST(TileTableRead, WrongFilesGiveOneLineNamingThem) {
    ScratchFolder folder("tileinfo");
    const Bytes table = EncodeTileTable(Table(1));
    // One record of 12 bytes too few gives 7320. The long file below is one byte over, so the size
    // must match exactly in both directions.
    folder.MakeFile("short/TILEINFO.CK1", std::string(table.begin(), table.end() - 12));
    folder.MakeFile("long/TILEINFO.CK1", std::string(table.begin(), table.end()) + "x");
    // This file is sound by itself. It fails below only because the graphics are said to have 612
    // tiles, one more than it holds.
    folder.MakeFile("good/TILEINFO.CK1", std::string(table.begin(), table.end()));
    folder.MakeFolder("folder/TILEINFO.CK1");
    folder.MakeFile("text/KEEN1.EXE", "not a program");
    folder.MakeFolder("none");
    // One entry for each of the 624 tiles is still too short, since the file must hold all 715
    // entries of episode 3's table.
    const Bytes ep3 = EncodeTileTable(std::vector<TileProperty>(624));
    folder.MakeFile("ep3/TILEINFO.CK3", std::string(ep3.begin(), ep3.end()));

    struct Case {
        const char* folder;
        int episode, tiles;
        const char* message;
    } cases[] = {
        {"short", 1, 611, "TILEINFO.CK1: 7320 bytes, but episode 1's table is 7332 (611 tiles of 12 bytes)"},
        {"long", 1, 611, "TILEINFO.CK1: 7333 bytes, but episode 1's table is 7332 (611 tiles of 12 bytes)"},
        {"good", 1, 612, "TILEINFO.CK1: the table holds 611 tiles, fewer than the 612 of the episode's graphics"},
        {"folder", 1, 611, "TILEINFO.CK1: is a directory"},
        {"text", 1, 611, "KEEN1.EXE: not a DOS program (no MZ header)"},
        {"ep3", 3, 624, "TILEINFO.CK3: 7488 bytes, but episode 3's table is 8580 (715 tiles of 12 bytes)"},
    };
    for (const Case& c : cases) {
        const TilePropertiesResult read = ReadTileProperties(folder.File(c.folder), c.episode, c.tiles);
        EXPECT_FALSE(read.ok) << c.folder;
        // A file that is there but wrong is an error to report and must not be taken for a folder
        // without one.
        EXPECT_FALSE(read.noFile) << c.folder;
        EXPECT_EQ(read.message, c.message) << c.folder;
        EXPECT_FALSE(read.table.Known()) << c.folder;
    }
    // An empty folder also gives ok = false, so a caller has to look at noFile to tell "nothing
    // there" from "unreadable".
    const TilePropertiesResult none = ReadTileProperties(folder.File("none"), 1, 611);
    EXPECT_TRUE(none.noFile);
    EXPECT_FALSE(none.ok);
}

} // namespace
