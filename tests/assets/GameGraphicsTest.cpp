// Reading the game's EGAHEAD, EGALATCH and EGASPRIT: plane and bit order from bytes set
// by hand, sprites starting inside a paragraph, which coding is read, names in any
// case, the folder kinds, damaged files refused with their message, and the bound on
// what one episode's pictures may take.
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "EpisodeFolder.h"
#include "GameFileFixtures.h"
#include "GameGraphics.h"
#include "SpriteSet.h"
#include "TileSet.h"

using namespace fixtures;

namespace {

// Checks the readers of game graphics against files whose bytes are set by hand. A test starts
// from a small in-memory episode, changes or damages its bytes, writes the three files into a
// scratch folder and loads them through TileSet, SpriteSet or GameGraphics. It then compares
// pixels, or looks for the expected text in the refusal message. With GameGraphics, Open has to
// succeed before ReadTiles or ReadSprites is called. The last tests cover the pixel budget, which
// adds up over several loads when the same PictureBudget is passed to each.
constexpr QRgb kBlack = 0xFF000000, kBlue = 0xFF0000AA, kGreen = 0xFF00AA00, kBrown = 0xFFAA5500,
               kDarkGrey = 0xFF555555, kWhite = 0xFFFFFFFF;

// The tiny episode with a few pixels set in each file.
TinyEpisode Painted() {
    // Bytes not set below stay 0: black in the colour planes and, in the sprites' fifth plane,
    // drawn rather than see-through. The tests count non-black pixels, so a pixel added here
    // changes the totals they expect.
    TinyEpisode e;
    // Tile 0, row 0, pixels 0-7: blue on the left half (plane 0), dark grey on the right (plane 3).
    e.Latch(0, 0) = 0xF0;
    e.Latch(3, 0) = 0x0F;
    // Tile 1, row 5, pixel 15: green and red planes, brown.
    e.Latch(1, 32 + 2 * 5 + 1) = 0x01;
    // A tile takes 32 bytes in each plane, 16 rows of two, so 32 + 2 * 5 + 1 = 43 is the
    // right-hand byte of row 5 of tile 1, and its bit 0 is pixel 15.
    e.Latch(2, 32 + 2 * 5 + 1) = 0x01;
    // Tile 13 (second row of the sheet), row 15, pixel 0: every plane, white.
    for (int p = 0; p < 4; ++p) e.Latch(p, 13 * 32 + 2 * 15) = 0x80;

    // Sprite 0 (16 x 3 at 0): row 1, pixel 15 dark grey; all of it drawn (mask 0).
    e.Sprites(3, 2 * 1 + 1) = 0x01;
    // Sprite 1 (8 x 2 at 6): row 0 red planes set everywhere, but pixels 4-7 see-through;
    // row 1, pixel 0 blue.
    e.Sprites(2, 6) = 0xFF;
    // Plane 4 is the mask, where a set bit lets the ground show. The red bits under pixels 4-7
    // stay set on purpose, so that the sprite test can tell whether the reader blackens them.
    e.Sprites(4, 6) = 0x0F;
    // Sprite 1 has one byte a row, so its row 1 is byte 7. The mask byte there stays 0 and the
    // whole row is drawn.
    e.Sprites(0, 7) = 0x80;
    // Sprite 2 (8 x 3 at 22, paragraph 1 + 6): see-through but for row 2, pixel 7, green.
    e.Sprites(4, 22) = e.Sprites(4, 23) = 0xFF;
    // 0xFE clears only bit 0 of the mask, which leaves pixel 7 as the one drawn pixel of the
    // sprite. Byte 24 is the start, 22, plus two rows of one byte.
    e.Sprites(4, 24) = 0xFE;
    e.Sprites(1, 24) = 0x01;
    return e;
}

// A failed ASSERT returns from this helper only, and the calling test runs on. The names are
// parameters so that a test can write them in another letter case.
void WriteEpisode(const ScratchFolder& dir, const TinyEpisode& e, const char* head = "EGAHEAD.CK1",
                  const char* latch = "EGALATCH.CK1", const char* sprites = "EGASPRIT.CK1") {
    ASSERT_TRUE(WriteBytes(dir.File(head), e.head));
    ASSERT_TRUE(WriteBytes(dir.File(latch), e.latch));
    ASSERT_TRUE(WriteBytes(dir.File(sprites), e.sprites));
}

// Counting complements the checks of single pixels: it catches stray pixels that a wrong offset or
// bit order would set elsewhere. The comparison includes alpha, so a transparent black pixel would
// count too.
int NonBlack(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != kBlack;
    return n;
}

void ExpectPaintedTiles(const TileSet& tiles) {
    ASSERT_EQ(tiles.Count(), 14);
    const QImage& sheet = tiles.Tiles();
    // The sheet is 13 tiles of 16 pixels wide, 208 in all. The 14th tile opens a second row, which
    // makes it 32 high, and the rest of that row has to stay black for the count below to hold.
    ASSERT_EQ(sheet.width(), 208);
    ASSERT_EQ(sheet.height(), 32);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(sheet.pixel(x, 0), kBlue) << x;
    for (int x = 4; x < 8; ++x) EXPECT_EQ(sheet.pixel(x, 0), kDarkGrey) << x;
    EXPECT_EQ(sheet.pixel(16 + 15, 5), kBrown);
    EXPECT_EQ(sheet.pixel(0, 16 + 15), kWhite);
    // Four blue, four dark grey, one brown and one white.
    EXPECT_EQ(NonBlack(sheet), 10);
}

// Opens episode 1 and reads the numbered sprites under a fresh budget. The outcome comes back in
// result, which the caller checks before indexing the bitmaps: when Open fails, the list is empty.
std::vector<QImage> ReadSprites(const ScratchFolder& dir, const std::vector<int>& numbers, AssetResult& result) {
    GameGraphics game;
    std::vector<QImage> bitmaps;
    PictureBudget budget;
    result = game.Open(dir.Path(), 1);
    if (result) result = game.ReadSprites(numbers, bitmaps, budget);
    return bitmaps;
}

}  // namespace

TEST(GameGraphics, TilesComeFromTheFourPlanesLeftmostPixelInBitSeven) {
    ScratchFolder dir;
    WriteEpisode(dir, Painted());
    TileSet tiles;
    const AssetResult r = tiles.LoadFromFolder(dir.Path(), 1);
    ASSERT_TRUE(r) << r.message;
    ExpectPaintedTiles(tiles);
}

TEST(GameGraphics, SpritesAreThreePanelBitmapsWithTheMaskWhiteWhereTheGroundShows) {
    ScratchFolder dir;
    WriteEpisode(dir, Painted());
    AssetResult r;
    // The order and the repeat are deliberate: bitmaps come back in the order asked for, not in
    // table order, and a number given twice gives two equal pictures.
    const std::vector<QImage> b = ReadSprites(dir, {1, 2, 0, 1}, r);
    ASSERT_TRUE(r) << r.message;
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].size(), QSize(24, 2));
    EXPECT_EQ(b[1].size(), QSize(24, 3));
    EXPECT_EQ(b[2].size(), QSize(48, 3));
    EXPECT_EQ(b[3], b[0]);

    // Sprite 1: red where drawn; black under the see-through half although its red bit is set.
    const QImage& one = b[0];
    // The panels lie side by side, each 8 pixels wide here: colour from x = 0, mask from 8, the
    // unused one from 16. The colour has to be black where the mask is white, because drawing ANDs
    // the mask and then ORs the colour, and leftover red would tint the ground.
    for (int x = 0; x < 8; ++x) {
        const bool shows = x >= 4;
        EXPECT_EQ(one.pixel(x, 0), shows ? kBlack : 0xFFAA0000) << x;
        EXPECT_EQ(one.pixel(8 + x, 0), shows ? kWhite : kBlack) << x;
        EXPECT_EQ(one.pixel(16 + x, 0), kBlack) << "unused panel " << x;
    }
    EXPECT_EQ(one.pixel(0, 1), kBlue);
    EXPECT_EQ(one.pixel(8, 1), kBlack);
    // Sprite 2 starts at paragraph 1 + 6 bytes.
    const QImage& two = b[1];
    EXPECT_EQ(two.pixel(7, 2), kGreen);
    EXPECT_EQ(two.pixel(8 + 7, 2), kBlack);
    // The see-through neighbour of the green pixel shows that the mask is read bit by bit, not
    // byte by byte.
    EXPECT_EQ(two.pixel(8 + 6, 2), kWhite);
    EXPECT_EQ(two.pixel(8 + 0, 0), kWhite);
    EXPECT_EQ(NonBlack(two.copy(0, 0, 8, 3)), 1);
    // Sprite 0, two bytes a row.
    const QImage& zero = b[2];
    EXPECT_EQ(zero.pixel(15, 1), kDarkGrey);
    EXPECT_EQ(NonBlack(zero.copy(0, 0, 16, 3)), 1);
    EXPECT_EQ(NonBlack(zero.copy(16, 0, 16, 3)), 0) << "all of sprite 0 is drawn";
}

TEST(GameGraphics, FlagsSayWhichFileIsCodedAndAFileOfThePlanesSizeIsPlain) {
    const TinyEpisode painted = Painted();
    struct Case {
        const char* name;
        uint16_t flags;
        bool codeLatch, codeSprites;
        const char* refusal;  // "" when it loads
    };
    // Bit 0 of the flags word stands for the sprites and bit 1 for the latch. The cases where
    // flags and files disagree show that the flags alone do not decide how a file is read.
    const Case cases[] = {
        {"both plain, flags 0", 0, false, false, ""},
        {"both coded, flags 3", 3, true, true, ""},
        {"latch coded, flag 2", 2, true, false, ""},
        {"sprites coded, flag 1", 1, false, true, ""},
        {"flagged but plain-sized", 3, false, false, ""},
        {"coded but not flagged", 0, true, true, ""},
        {"latch flag only, both coded", 2, true, true, ""},
        {"flagged, of another length", 3, false, false, "EGALATCH.CK1 is damaged: its LZW length field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyEpisode e = painted;
        PutU16(e.head, 46, c.flags);
        // Literal codes take at least 9 bits, so a coded file is longer than its planes. The 240
        // sprite bytes become 241 codes with the end code, 2169 bits or 272 bytes, and 278 with
        // the six-byte head.
        if (c.codeLatch) e.latch = LiteralCoded(e.latch);
        // At 1791 bytes the flagged file no longer has the size of its planes, so it is taken as
        // coded. Its first four bytes, F0 00 00 00, then read as a length of 240 instead of 1792.
        if (*c.refusal) e.latch.pop_back();
        if (c.codeSprites) e.sprites = LiteralCoded(e.sprites);
        ScratchFolder dir;
        WriteEpisode(dir, e);
        TileSet tiles;
        AssetResult r = tiles.LoadFromFolder(dir.Path(), 1);
        // The sprites are read only after the tiles have loaded, so r ends up holding the first
        // failure of the two.
        if (r) {
            AssetResult s;
            const std::vector<QImage> b = ReadSprites(dir, {1}, s);
            r = s;
            if (s) {
                EXPECT_EQ(b[0].pixel(0, 1), kBlue);
            }
        }
        if (*c.refusal) {
            EXPECT_FALSE(r);
            EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
        } else {
            ASSERT_TRUE(r) << r.message;
            ExpectPaintedTiles(tiles);
        }
    }
}

TEST(GameGraphics, AnUncodedFileLongerThanItsPlanesIsReadUpToThem) {
    TinyEpisode e = Painted();
    // The planes have to be found by the header's plane size. Dividing the file's 1892 bytes by
    // four would give 473 instead of 448 and shift every plane after the first.
    e.latch.resize(e.latch.size() + 100, 0xAB);
    ScratchFolder dir;
    WriteEpisode(dir, e);
    TileSet tiles;
    const AssetResult r = tiles.LoadFromFolder(dir.Path(), 1);
    ASSERT_TRUE(r) << r.message;
    ExpectPaintedTiles(tiles);
}

TEST(GameGraphics, NamesAreFoundInAnyLetterCase) {
    const char* const names[][3] = {
        {"egahead.ck1", "egalatch.ck1", "egasprit.ck1"},
        {"EgaHead.Ck1", "EGALatch.ck1", "egaSPRIT.CK1"},
    };
    for (const auto& n : names) {
        ScratchFolder dir;
        WriteEpisode(dir, Painted(), n[0], n[1], n[2]);
        EXPECT_EQ(EpisodeFolder::Find(dir.Path(), 1).kind, EpisodeFolder::Kind::GameFiles) << n[0];
        TileSet tiles;
        const AssetResult r = tiles.LoadFromFolder(dir.Path(), 1);
        ASSERT_TRUE(r) << r.message;
        ExpectPaintedTiles(tiles);
        AssetResult s;
        ReadSprites(dir, {0, 1, 2}, s);
        EXPECT_TRUE(s) << s.message;
    }
}

TEST(GameGraphics, AFolderWithBothKindsIsReadAsBitmaps) {
    ScratchFolder dir;
    WriteEpisode(dir, Painted());
    // This sheet has 26 tiles and the game files 14, so the count alone tells which kind was read.
    ASSERT_TRUE(SaveBmp(FlatTileSheet(13, 2), dir.File("1TIL0000.BMP")));
    EXPECT_EQ(EpisodeFolder::Find(dir.Path(), 1).kind, EpisodeFolder::Kind::Bitmaps);
    TileSet tiles;
    const AssetResult r = tiles.LoadFromFolder(dir.Path(), 1);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(tiles.Count(), 26);
    // x = 20 lies in tile 1, which covers columns 16 to 31.
    EXPECT_EQ(tiles.Tiles().pixel(20, 3), TileColour(1) | 0xFF000000u);
}

TEST(GameGraphics, FolderKindsAndWhyAFolderCannotBeUsed) {
    ScratchFolder dir;
    const std::string game = dir.File("game"), other = dir.File("episode2"), empty = dir.File("empty");
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(other);
    std::filesystem::create_directories(empty);
    // The header alone makes a folder of the game kind; Find does not ask for the other two files.
    ASSERT_TRUE(WriteBytes(game + "/EGAHEAD.CK1", Painted().head));
    // A header of episode 2 does not count when episode 1 is looked for.
    ASSERT_TRUE(WriteBytes(other + "/EGAHEAD.CK2", Painted().head));
    ASSERT_TRUE(WriteBytes(dir.File("plain.txt"), {1, 2, 3}));
    struct Case {
        std::string folder;
        EpisodeFolder::Kind kind;
        const char* message;
    };
    const Case cases[] = {
        {game, EpisodeFolder::Kind::GameFiles, ""},
        {other, EpisodeFolder::Kind::Unusable, "holds neither the game file EGAHEAD.CK1 nor the bitmap 1til0000.bmp"},
        {empty, EpisodeFolder::Kind::Unusable, "holds neither the game file EGAHEAD.CK1 nor the bitmap 1til0000.bmp"},
        {dir.File("nowhere"), EpisodeFolder::Kind::Unusable, "does not exist"},
        {dir.File("plain.txt"), EpisodeFolder::Kind::Unusable, "is not a folder"},
    };
    for (const Case& c : cases) {
        const EpisodeFolder f = EpisodeFolder::Find(c.folder, 1);
        EXPECT_EQ(f.kind, c.kind) << c.folder;
        EXPECT_NE(f.message.find(c.message), std::string::npos) << c.folder << ": " << f.message;
        if (c.kind == EpisodeFolder::Kind::Unusable) {
            TileSet tiles;
            SpriteSet sprites;
            // Both loaders have to hand on the message of Find word for word, hence equality and
            // not a search.
            EXPECT_EQ(tiles.LoadFromFolder(c.folder, 1).message, f.message);
            EXPECT_EQ(sprites.LoadFromFolder(c.folder, 1).message, f.message);
        }
    }
}

TEST(GameGraphics, DamagedFilesAreRefusedWithOneMessageNamingTheFile) {
    // Header cases have to fail in Open. The others have to pass Open and fail in the read named,
    // so a check moved from one stage to another shows up here.
    enum Step { Header, Tiles, Sprites };
    struct Case {
        const char* name;
        std::function<void(TinyEpisode&)> damage;
        Step step;  // the load that finds it
        const char* file;
        const char* reason;
    };
    // Some values are chosen to wrap in 32-bit sums. A sprite table at 4294967280 plus 3 * 128
    // bytes would wrap to 368, inside the 432-byte header, and tiles from 4294967295 plus 448
    // would wrap to 447, inside the plane. The range checks must not add in 32 bits.
    const Case cases[] = {
        {"header cut", [](TinyEpisode& e) { e.head.resize(20); }, Header, "EGAHEAD.CK1",
         "20 bytes are too short for its 48-byte header"},
        {"huge latch plane", [](TinyEpisode& e) { PutU32(e.head, 0, 0x7FFFFFFF); }, Header, "EGAHEAD.CK1",
         "its latch plane size of 2147483647 bytes is more than the 1048576 a game can use"},
        {"huge sprite plane", [](TinyEpisode& e) { PutU32(e.head, 4, 0xFFFFFFFF); }, Header, "EGAHEAD.CK1",
         "its sprite plane size of 4294967295 bytes is more than"},
        {"sprite count past the end", [](TinyEpisode& e) { PutU16(e.head, 40, 200); }, Header, "EGAHEAD.CK1",
         "its table of 200 sprites at byte 48 runs past its end at 432 bytes"},
        {"sprite table past the end", [](TinyEpisode& e) { PutU32(e.head, 12, 0xFFFFFFF0); }, Header, "EGAHEAD.CK1",
         "its table of 3 sprites at byte 4294967280 runs past its end"},
        {"bitmap count past the end", [](TinyEpisode& e) { PutU16(e.head, 34, 100); }, Header, "EGAHEAD.CK1",
         "its table of 100 bitmaps at byte 48 runs past its end"},
        {"tiles past the plane", [](TinyEpisode& e) { PutU16(e.head, 28, 15); }, Header, "EGAHEAD.CK1",
         "its 15 tiles from byte 0 of a latch plane run past the plane's 448 bytes"},
        {"no tiles", [](TinyEpisode& e) { PutU16(e.head, 28, 0); }, Header, "EGAHEAD.CK1", "it declares no tiles"},
        {"tile start past the plane", [](TinyEpisode& e) { PutU32(e.head, 30, 0xFFFFFFFF); }, Header, "EGAHEAD.CK1",
         "its 14 tiles from byte 4294967295"},
        {"sprite past the plane", [](TinyEpisode& e) { PutU16(e.head, 48 + 2 * 128 + 6, 100); }, Sprites,
         "EGAHEAD.CK1", "its sprite 2 (1 x 3 bytes from byte 1606 of a sprite plane) runs past the plane's 48 bytes"},
        // Three panels of 8 pixels a byte: 683 bytes make a bitmap wider than can be drawn.
        {"sprite 683 bytes wide",
         [](TinyEpisode& e) {
             // The larger plane makes room for the 683-byte row, so that the size of the picture
             // is refused and not its place in the plane. Three panels come to 683 * 8 * 3 = 16392
             // pixels across.
             PutU32(e.head, 4, 4096);
             e.Sprite(0, 683, 1, 0);
         },
         Sprites, "EGAHEAD.CK1", "its sprite 0 of 5464 x 1 pixels is larger than can be used"},
        {"sprite 2048 bytes wide",
         [](TinyEpisode& e) {
             PutU32(e.head, 4, 4096);
             e.Sprite(0, 2048, 1, 0);
         },
         Sprites, "EGAHEAD.CK1", "its sprite 0 of 16384 x 1 pixels is larger than can be used"},
        {"latch cut", [](TinyEpisode& e) { e.latch.pop_back(); }, Tiles, "EGALATCH.CK1",
         "it has 1791 bytes, but its 4 planes of 448 bytes need 1792"},
        {"sprites cut", [](TinyEpisode& e) { e.sprites.resize(200); }, Sprites, "EGASPRIT.CK1",
         "it has 200 bytes, but its 5 planes of 48 bytes need 240"},
        {"cut, of no length field", [](TinyEpisode& e) { e.latch.resize(5); }, Tiles, "EGALATCH.CK1",
         "it has 5 bytes, but its 4 planes of 448 bytes need 1792"},
        {"coded length disagrees",
         [](TinyEpisode& e) {
             PutU16(e.head, 46, 2);
             // The code stream is sound in itself; only its length, 1000, disagrees with the
             // header.
             e.latch = LiteralCoded(std::vector<uint8_t>(1000, 0));
         },
         Tiles, "EGALATCH.CK1", "its LZW length field gives 1000 bytes, but its 4 planes of 448 bytes make 1792"},
        {"code past the table",
         [](TinyEpisode& e) {
             PutU16(e.head, 46, 2);
             // After the literals 1 and 2 the next free code is 259, so 300 stands for no string.
             // The length field is right, so that the reader gets as far as the codes.
             e.latch = CodeStream().Put(1, 9).Put(2, 9).Put(300, 9).File(1792);
         },
         Tiles, "EGALATCH.CK1", "past the table (the next free code is 259)"},
        {"coded file cut to its length field",
         [](TinyEpisode& e) {
             PutU16(e.head, 46, 1);
             e.sprites = {0xF0, 0, 0};
         },
         Sprites, "EGASPRIT.CK1", "3 bytes are too short for the 6 bytes before its LZW codes"},
        {"sprite codes end early",
         [](TinyEpisode& e) {
             PutU16(e.head, 46, 1);
             // The length field promises 240 bytes, but one literal is followed at once by the end
             // code, 257.
             e.sprites = CodeStream().Put(1, 9).Put(257, 9).File(240);
         },
         Sprites, "EGASPRIT.CK1", "reaches its end code after 1 of the 240 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyEpisode e = Painted();
        c.damage(e);
        ScratchFolder dir;
        WriteEpisode(dir, e);
        GameGraphics game;
        AssetResult r = game.Open(dir.Path(), 1);
        QImage sheet;
        int count = 0;
        std::vector<QImage> bitmaps;
        PictureBudget budget;
        if (c.step == Header) {
            EXPECT_FALSE(r);
        } else {
            ASSERT_TRUE(r) << r.message;
            r = c.step == Tiles ? game.ReadTiles(sheet, count, budget) : game.ReadSprites({0, 1, 2}, bitmaps, budget);
            EXPECT_FALSE(r);
        }
        EXPECT_NE(r.message.find(dir.File(c.file)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        // A caller can go on using its budget after a refusal, since a refused file has taken
        // nothing from it.
        EXPECT_EQ(budget.Left(), kMaxEpisodePixels) << "nothing taken for a refused file";
    }
}

TEST(GameGraphics, MissingFilesAndSpritesTheTableLacksAreNamed) {
    ScratchFolder dir;
    WriteEpisode(dir, Painted());
    // The file is gone before the first load, yet that load complains of the header: sprite
    // numbers are checked against the table before EGASPRIT is looked for.
    std::filesystem::remove(dir.File("EGASPRIT.CK1"));
    SpriteSet sprites;
    AssetResult r = sprites.LoadFromFolder(dir.Path(), 1);
    // The episode's sprite table asks for sprites 32, 0, 48, ...: the tiny header has 3.
    EXPECT_NE(r.message.find("EGAHEAD.CK1 is damaged: it has 3 sprites, but sprite 32 is needed"), std::string::npos)
        << r.message;
    GameGraphics game;
    // Open succeeds without EGASPRIT; its absence shows only when sprites are read.
    ASSERT_TRUE(game.Open(dir.Path(), 1));
    std::vector<QImage> bitmaps;
    PictureBudget budget;
    r = game.ReadSprites({0}, bitmaps, budget);
    EXPECT_EQ(r.message, "The game file " + dir.File("EGASPRIT.CK1") + " does not exist.");
}

// ---- The bound on one episode's pictures ----

TEST(EpisodeBudget, SmallBitmapsDeclaringHugePicturesStopAtTheBound) {
    // Two run-length bitmaps of 64 bytes, each a little over 4096 x 2048 pixels: either
    // is allowed, the two together pass what one episode may take.
    ScratchFolder dir;
    // 4096 * 2056 is 8421376 pixels. Twice that is 16842752, which is 65536 more than the bound of
    // 16777216.
    ASSERT_TRUE(SaveRle8Bmp(dir.File("1til0000.bmp"), 4096, 2056));
    for (const std::string& name : SpriteSet::SpriteFiles(1))
        ASSERT_TRUE(name == "1spr0032.bmp" ? SaveRle8Bmp(dir.File(name), 4096, 2056)
                                           : SaveBmp(SpriteBitmap(8, 8, 1), dir.File(name)));
    // The same budget goes to both loads; that is what makes the tiles count against the sprites.
    PictureBudget budget;
    TileSet tiles;
    AssetResult r = tiles.LoadFromFolder(dir.Path(), 1, budget);
    ASSERT_TRUE(r) << r.message;
    SpriteSet sprites;
    r = sprites.LoadFromFolder(dir.Path(), 1, budget);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find(dir.File("1spr0032.bmp")), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("would pass 16777216 pixels"), std::string::npos) << r.message;
    // The refused load leaves no sprites behind.
    EXPECT_TRUE(sprites.Sprites(-1).isNull());

    // Alone, each set is within the bound.
    SpriteSet alone;
    r = alone.LoadFromFolder(dir.Path(), 1);
    EXPECT_TRUE(r) << r.message;
}

TEST(EpisodeBudget, GameSpritesThatAllShareOneLargeAreaStopAtTheBound) {
    // Every sprite of the table is the same 1600 x 1000 area: 4.8 million pixels as a
    // three-panel bitmap, so the fourth slot passes the bound.
    TinyEpisode e;
    // 200 bytes a row are 1600 pixels, and a plane of 200000 bytes stays under the 1048576 that
    // Open accepts. Three slots take 14400000 pixels; the fourth would make 19200000.
    constexpr uint16_t kWidth = 200, kHeight = 1000;
    constexpr uint32_t kPlane = kWidth * kHeight;
    const int count = 115;
    // This clears the fields set by the constructor, so they are written again. The 14 tiles are
    // needed although none is read, because Open refuses a header without tiles. Both tables can
    // start at byte 48 because the bitmap count is 0.
    e.head.assign(48 + 128 * std::size_t(count), 0);
    PutU32(e.head, 0, TinyEpisode::kLatchPlane);
    PutU32(e.head, 4, kPlane);
    PutU32(e.head, 8, 48);
    PutU32(e.head, 12, 48);
    PutU16(e.head, 28, 14);
    PutU16(e.head, 40, count);
    // All entries share one area, so the file stays at 1000000 bytes; the budget counts the
    // pictures made, not the bytes read.
    for (int n = 0; n < count; ++n) e.Sprite(n, kWidth, kHeight, 0);
    e.sprites.assign(5 * std::size_t(kPlane), 0);
    ScratchFolder dir;
    WriteEpisode(dir, e);
    SpriteSet sprites;
    const AssetResult r = sprites.LoadFromFolder(dir.Path(), 1);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("4800 x 1000 of " + dir.File("EGASPRIT.CK1")), std::string::npos) << r.message;
    // Three slots would have fitted, but none of them is kept.
    EXPECT_EQ(sprites.Count(), 0) << "a game folder loads all slots or none";
}
