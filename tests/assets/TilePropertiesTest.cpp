/*
 * Builds small property tables in memory and checks the animation loops, descriptions and points
 * read from them, then the bytes EncodeTileTable writes. An entry's place in the vector is its
 * tile number. The brace lists rely on the field order, with animation and behaviour first, top
 * next and left last.
 */
#include "TileProperties.h"

#include <gtest/gtest.h>

namespace {

std::vector<TileProperty> Still(int count) { return std::vector<TileProperty>(static_cast<size_t>(count)); }

TEST(TileProperties, LoopsComeFromOneScanFromTileZero) {
    // Tiles 1-2 a pair; 3 says 4 and takes 3-6 whatever 4-6 say; 8 says 4 but the table
    // ends at 10 tiles, so it is no loop.
    std::vector<TileProperty> entries = Still(11);
    entries[1].animation = 2;
    entries[2].animation = 2;
    entries[3].animation = 4;
    entries[4].animation = 2;
    entries[5].animation = 1;
    entries[8].animation = 4;
    // The tile count is passed apart from the entries: 11 entries but 10 tiles. Tile 8 would need
    // tiles 8 to 11, so it stands still.
    const TileProperties table(1, entries, 10);

    // Each row starts at the tile's own place in its loop and wraps round, so tile 5, the third of
    // 3 to 6, gives 5, 6, 3, 4.
    struct Case { int tile; int frames[4]; } cases[] = {
        {0, {0, 0, 0, 0}}, {1, {1, 2, 1, 2}}, {2, {2, 1, 2, 1}}, {3, {3, 4, 5, 6}},
        {5, {5, 6, 3, 4}}, {7, {7, 7, 7, 7}}, {8, {8, 8, 8, 8}}, {10, {10, 10, 10, 10}},
    };
    for (const Case& c : cases)
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(table.AnimatedTile(c.tile, slot), c.frames[slot]) << "tile " << c.tile << " slot " << slot;
    EXPECT_FALSE(TileProperties().Animates(1));
}

TEST(TileProperties, DescribeNamesBehaviourAndSides) {
    std::vector<TileProperty> entries = Still(5);
    entries[0] = {1, 7, 0, 0, 0, 0};
    entries[1] = {1, 0, 1, 1, 1, 1};
    entries[2] = {1, 1, 1, 0, 0, 0};
    entries[3] = {1, 13, 3, 0, 0, 1};
    const TileProperties one(1, entries, 5), two(2, entries, 5);
    EXPECT_EQ(one.Describe(0), "100 points");
    EXPECT_EQ(one.Describe(1), "blocking top and sides");
    EXPECT_EQ(one.Describe(2), "deadly, blocking top");
    EXPECT_EQ(one.Describe(3), "vacuum cleaner, ice top, blocking left");
    EXPECT_EQ(two.Describe(3), "ice top, blocking left"); // the ship's parts are episode 1's
    EXPECT_EQ(one.Describe(4), "");
    // A tile past the table gives an empty text, just as a plain tile does.
    EXPECT_EQ(one.Describe(99), "");
    EXPECT_EQ(one.Points(0), 100);
    EXPECT_EQ(TileProperties().Describe(0), "");
}

TEST(TileProperties, TableBytesArePlanesOfLittleEndianWords) {
    const std::vector<TileProperty> entries = {{2, -1, 1, 0, 1, 0}, {2, 300, 0, 1, 0, 1}};
    const std::vector<uint8_t> bytes = EncodeTileTable(entries);
    // Each line holds two fields, and a field's words for both tiles come before the next field.
    // -1 is FF FF and 300 (0x012C) is 2C 01.
    const std::vector<uint8_t> expected = {2, 0, 2, 0,  0xFF, 0xFF, 0x2C, 0x01, 1, 0, 0, 0,
                                           0, 0, 1, 0,  1, 0, 0, 0,             0, 0, 1, 0};
    EXPECT_EQ(bytes, expected);
}

} // namespace
