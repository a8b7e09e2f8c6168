// The reader of vortale.dat: blocks read back as written, limits of 690 tiles and 18
// sprites, and a short or damaged file that keeps what could be read.
#include "DataFile.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"
#include "vortale_dat_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include <sys/stat.h>
#include <ostream>

namespace vortale {
namespace {

using dattest::BuildDat;
using dattest::DatContents;
using dattest::DatLayout;
using dattest::ExpectSame;
using dattest::MakePicture;
using dattest::WriteFile;

// The fixture object is built anew for each test, so a file written by one test is not the one
// another test reads.
class DataFileTest : public ::testing::Test {
protected:
    // The bytes go to disk before the DataFile is made on the same path, so it makes no difference
    // whether the reader opens the file at once or at its first read. The name is fixed: a test
    // that needs two files at the same time has to build its own paths.
    DataFile Write(const std::vector<uint8_t>& bytes) {
        WriteFile(Path("vortale.dat"), bytes);
        return DataFile(Path("vortale.dat"));
    }
    std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }
    ScratchFolder folder;
};

TEST_F(DataFileTest, EveryBlockReadsBackAsWritten) {
    const DatContents c = DatContents::Small();
    const DataFile data = Write(BuildDat(c));

    std::array<Picture, kGlyphs> font;
    EXPECT_TRUE(data.ReadFont(font));
    // The glyphs are compared with the pictures that went into the builder, not with the bytes, so
    // the builder and the reader have to agree on the layout as well as on the pixels.
    for (size_t g = 0; g < 128; ++g) ExpectSame(c.font[g], font[g]);

    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        std::array<Picture, kMaxTiles> tiles;
        // Minus one is a count no file gives, so a reader that returned true without setting the
        // count would fail the comparison below.
        int32_t tileCount = -1;
        EXPECT_TRUE(data.ReadTiles(episode, tiles, tileCount));
        const auto& wantTiles = c.tiles[size_t(episode - 1)];
        // A wrong count ends the test here. The loop below would otherwise report every missing
        // picture on its own and hide the one cause.
        ASSERT_EQ(int32_t(wantTiles.size()), tileCount);
        for (size_t i = 0; i < wantTiles.size(); ++i) ExpectSame(wantTiles[i], tiles[i]);
        // The slot just past the last tile has to stay empty. This needs fewer tiles in the
        // fixture than kMaxTiles, as the index would otherwise lie outside the array.
        EXPECT_TRUE(tiles[wantTiles.size()].Empty());

        std::array<Picture, kMaxSprites> sprites;
        int32_t spriteCount = -1;
        EXPECT_TRUE(data.ReadSprites(episode, sprites, spriteCount));
        const auto& wantSprites = c.sprites[size_t(episode - 1)];
        ASSERT_EQ(int32_t(wantSprites.size()), spriteCount);
        for (size_t i = 0; i < wantSprites.size(); ++i) ExpectSame(wantSprites[i], sprites[i]);
    }

    Picture marker, title;
    EXPECT_TRUE(data.ReadMarkers(marker, title));
    ExpectSame(c.startMarker, marker);
    ExpectSame(c.title, title);
    EXPECT_EQ(c.exitScreen, data.ReadExitScreen());
}

TEST_F(DataFileTest, EpisodeOutsideOneToThreeReadsNothing) {
    const DataFile data = Write(BuildDat(DatContents::Small()));
    // The values sit just below the range, just above it, and below zero, where an unchecked
    // episode - 1 would index an offset table at -2.
    for (int episode : {0, 4, -1}) {
        std::array<Picture, kMaxTiles> tiles;
        // Old contents are put in on purpose. A refused read must clear the caller's array and
        // count, so that pictures of an earlier episode can't be shown as if they belonged to this
        // one.
        tiles[0] = MakePicture(16, 16, 1);
        int32_t count = 99;
        EXPECT_FALSE(data.ReadTiles(episode, tiles, count));
        EXPECT_EQ(0, count);
        EXPECT_TRUE(tiles[0].Empty());
    }
}

TEST_F(DataFileTest, OnlyTheFirst690TilesAnd18SpritesAreKeptAndCounted) {
    DatContents c = DatContents::Small();
    c.tiles[1].clear();
    // The third argument wraps at 256, so tile 0 gets 0 and tile 689 gets 689 - 512 = 177. The
    // first and the last kept tile are therefore made from different values.
    for (int i = 0; i < 700; ++i) c.tiles[1].push_back(MakePicture(16, 16, uint8_t(i)));
    c.sprites[1].clear();
    // Sprite i is 4 wide and 1 + i high, so each record has its own length and a sprite can only
    // be found by walking over those before it. The last one kept, number 17, is 18 high.
    for (int i = 0; i < 21; ++i) c.sprites[1].push_back(MakePicture(4, uint8_t(1 + i), uint8_t(i)));
    const DataFile data = Write(BuildDat(c));

    std::array<Picture, kMaxTiles> tiles;
    int32_t tileCount = 0;
    // The return value is left unchecked here; the test fixes only the count, which must be the
    // number kept and not the 700 written, and the pictures at both ends.
    data.ReadTiles(2, tiles, tileCount);
    EXPECT_EQ(690, tileCount);
    ExpectSame(c.tiles[1][0], tiles[0]);
    ExpectSame(c.tiles[1][689], tiles[689]);

    std::array<Picture, kMaxSprites> sprites;
    int32_t spriteCount = 0;
    data.ReadSprites(2, sprites, spriteCount);
    EXPECT_EQ(18, spriteCount);
    ExpectSame(c.sprites[1][17], sprites[17]);

    // The blocks after the long ones are still found through the header.
    Picture marker, title;
    EXPECT_TRUE(data.ReadMarkers(marker, title));
    ExpectSame(c.title, title);
}

TEST_F(DataFileTest, ZeroSpritesGiveAnEpisodeWithoutSpritePictures) {
    DatContents c = DatContents::Small();
    c.sprites[0].clear();
    const DataFile data = Write(BuildDat(c));
    std::array<Picture, kMaxSprites> sprites;
    // A leftover picture and the count of 5 show that an episode with no sprites still overwrites
    // what the caller had. The read counts as a success, unlike one that fails and also gives 0.
    sprites[0] = MakePicture(2, 2, 0);
    int32_t count = 5;
    EXPECT_TRUE(data.ReadSprites(1, sprites, count));
    EXPECT_EQ(0, count);
    for (const auto& s : sprites) EXPECT_TRUE(s.Empty());
}

TEST_F(DataFileTest, MissingFileLeavesEverythingEmpty) {
    const DataFile data(Path("nothing-here.dat"));
    std::array<Picture, kGlyphs> font;
    // Each output is filled before its read, so the checks prove that a failed read clears it
    // rather than merely leaving it alone.
    font[65] = MakePicture(8, 8, 1);
    EXPECT_FALSE(data.ReadFont(font));
    EXPECT_TRUE(font[65].Empty());
    std::array<Picture, kMaxTiles> tiles;
    int32_t count = 7;
    EXPECT_FALSE(data.ReadTiles(1, tiles, count));
    EXPECT_EQ(0, count);
    Picture marker = MakePicture(2, 2, 2), title = MakePicture(2, 2, 2);
    EXPECT_FALSE(data.ReadMarkers(marker, title));
    EXPECT_TRUE(marker.Empty());
    EXPECT_TRUE(title.Empty());
    EXPECT_TRUE(data.ReadExitScreen().empty());
}

// A file cut short at a given byte keeps every record that lies wholly before the cut.
struct Cut {
    // The test name is made from this text with everything but letters and digits turned into
    // underscores, so two cases must still differ after that.
    const char* name;
    // The cut is a function because the block offsets are known only once the file has been built.
    // A plain function pointer is enough as the lambdas in the table capture nothing.
    size_t (*at)(const DatLayout&);
    size_t sprites1;  // episode-1 sprites kept
    bool marker;      // start marker kept
    bool title;       // title kept
    size_t tiles1;    // episode-1 tiles kept
    size_t glyphs;    // glyphs kept
    const char* warning;  // the first problem named
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

// Small(): episode 1 has 2 sprites (8x12 and 9x12) and 3 tiles.
const Cut kCuts[] = {
    {"inside the header", [](const DatLayout&) -> size_t { return 20; }, 0, false, false, 0, 0, "header past the end of the file (20 bytes)"},
    {"inside the second sprite", [](const DatLayout& l) { return l.spriteBlock[0] + 4 + 98 + 50; }, 1, false, false, 0, 0, "episode 1 sprites past the end of the file"},
    {"between marker and title", [](const DatLayout& l) { return l.markerBlock + 4 + 2 + 16 * 24 + 1; }, 2, true, false, 0, 0, "markers past the end of the file"},
    {"inside the third tile", [](const DatLayout& l) { return l.tileBlock[0] + 4 + 2 * 258 + 100; }, 2, true, true, 2, 0, "episode 1 tiles past the end of the file"},
    {"inside the eleventh glyph", [](const DatLayout& l) { return l.fontBlock + 4 + 10 * 66 + 3; }, 2, true, true, 3, 10, "font past the end of the file"},
    {"before the exit screen", [](const DatLayout& l) { return l.exitScreen; }, 2, true, true, 3, 128, "no exit screen: the last 3680 bytes hold other data"},
};

// DataFileTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class TruncatedDataFile : public DataFileTest, public ::testing::WithParamInterface<Cut> {};

// The blocks lie in the order sprites, markers, tiles, font, exit screen, so each later cut keeps
// all that the earlier ones kept. A new case has to fill its fields by that order.
TEST_P(TruncatedDataFile, KeepsWhatWasReadAndLeavesTheRestEmpty) {
    const Cut& cut = GetParam();
    const DatContents c = DatContents::Small();
    DatLayout layout;
    auto bytes = BuildDat(c, &layout);
    // For the second sprite the cut is 4 bytes of count, 98 for the first record (2 size bytes and
    // 8 x 12 pixels), then 50 of the 110 bytes of the 9 x 12 one. One sprite is whole, and the
    // half one must not appear. Tiles work alike with 2 + 16 x 16 = 258 bytes and glyphs with 2 +
    // 8 x 8 = 66.
    bytes.resize(cut.at(layout));
    const DataFile data = Write(bytes);

    std::array<Picture, kMaxSprites> sprites;
    int32_t spriteCount = 0;
    data.ReadSprites(1, sprites, spriteCount);
    for (size_t i = 0; i < kMaxSprites; ++i) {
        if (i < cut.sprites1) ExpectSame(c.sprites[0][i], sprites[i]);
        else EXPECT_TRUE(sprites[i].Empty()) << i;
    }

    Picture marker, title;
    data.ReadMarkers(marker, title);
    EXPECT_EQ(cut.marker, !marker.Empty());
    EXPECT_EQ(cut.title, !title.Empty());
    if (cut.title) ExpectSame(c.title, title);

    std::array<Picture, kMaxTiles> tiles;
    int32_t tileCount = 0;
    data.ReadTiles(1, tiles, tileCount);
    // Four slots cover the three tiles of the episode and one beyond them, which must be empty
    // even when nothing was lost.
    for (size_t i = 0; i < 4; ++i) {
        if (i < cut.tiles1) ExpectSame(c.tiles[0][i], tiles[i]);
        else EXPECT_TRUE(tiles[i].Empty()) << i;
    }

    std::array<Picture, kGlyphs> font;
    data.ReadFont(font);
    // When only the exit screen is cut off, 128 glyphs are kept, and slots from 128 on, if the
    // array has them, must be empty.
    for (size_t g = 0; g < kGlyphs; ++g) {
        if (g < cut.glyphs) ExpectSame(c.font[g], font[g]);
        else EXPECT_TRUE(font[g].Empty()) << g;
    }
    // What lies at the end of a cut file is never taken for the exit screen.
    EXPECT_TRUE(data.ReadExitScreen().empty());
    const std::string warnings = data.TakeWarnings();
    // rfind with position 0 looks only at the start, so this is a test for the prefix; the
    // position of the warning itself is left open by the next check.
    EXPECT_EQ(warnings.rfind("vortale.dat: ", 0), 0u) << warnings;
    EXPECT_NE(warnings.find(cut.warning), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find('\n'), std::string::npos);
    EXPECT_EQ(data.TakeWarnings(), "") << "each problem is told once";
}

INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedDataFile, ::testing::ValuesIn(kCuts),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here:
                             // "inside the header" becomes "inside_the_header". The cast matters
                             // because isalnum is undefined for a negative char.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(DataFileTest, OffsetsAndCountsPointingOutsideTheFileAreSkipped) {
    const DatContents c = DatContents::Small();
    auto bytes = BuildDat(c);
    // This offset is so near the top of 32 bits that adding 16 would wrap to 0. A bounds check
    // that adds in 32 bits could take it for a place inside the file.
    dattest::Put32(bytes, 0, 0xFFFFFFF0u);                   // episode-1 sprites far past the end
    // An offset equal to the file size leaves no byte for even the count, so the check can't let
    // the end itself pass as a valid start.
    dattest::Put32(bytes, 28, uint32_t(bytes.size()));        // font block exactly at the end
    DatLayout layout;
    // The second build is done only for its layout. It uses the same contents, so its offsets also
    // hold for the bytes already damaged above.
    BuildDat(c, &layout);
    dattest::Put32(bytes, layout.tileBlock[0], 0x7FFFFFFF);   // a huge tile count
    const DataFile data = Write(bytes);

    std::array<Picture, kMaxSprites> sprites;
    int32_t spriteCount = 1;
    EXPECT_FALSE(data.ReadSprites(1, sprites, spriteCount));
    EXPECT_EQ(0, spriteCount);

    std::array<Picture, kGlyphs> font;
    EXPECT_FALSE(data.ReadFont(font));

    // Of the huge count, the records that are there are read and counted (the block runs
    // into the episode-2 tiles and the font, so more than 3 are whole), and no more: the
    // editor's arithmetic and its painting see only tiles that exist.
    std::array<Picture, kMaxTiles> tiles;
    int32_t tileCount = 0;
    EXPECT_FALSE(data.ReadTiles(1, tiles, tileCount));
    // The bytes after the 4-byte count are divided by the record size and the remainder dropped,
    // since a partial record is not counted. The count includes slots that overlap other blocks,
    // whether or not they hold a valid picture.
    EXPECT_EQ(int32_t((bytes.size() - (layout.tileBlock[0] + 4)) / DataFile::kTileRecordBytes), tileCount);
    EXPECT_GT(tileCount, 3);
    ExpectSame(c.tiles[0][2], tiles[2]);
    // Holds only while the small file has room for fewer than kMaxTiles records after this block's
    // start; a bigger fixture would need another check.
    EXPECT_TRUE(tiles[kMaxTiles - 1].Empty());

    // Episode 2 is untouched by the damage elsewhere.
    sprites = {};
    EXPECT_TRUE(data.ReadSprites(2, sprites, spriteCount));
    ExpectSame(c.sprites[1][2], sprites[2]);
}

TEST_F(DataFileTest, AFixedRecordWhoseSizeDoesNotFitItsSlotIsEmptyButTheNextIsRead) {
    DatContents c = DatContents::Small();
    DatLayout layout;
    auto bytes = BuildDat(c, &layout);
    // Four bytes of count and five records of 66 bytes lead to glyph 5, whose first byte is its
    // width.
    const size_t glyph5 = layout.fontBlock + 4 + 5 * 66;
    bytes[glyph5] = 9; // 9x8 does not fit a 66-byte slot
    const size_t tile1 = layout.tileBlock[0] + 4 + 258;
    // The second byte is the height. A 16 x 17 picture needs 2 + 272 = 274 bytes, more than the
    // 258 of a tile's slot.
    bytes[tile1 + 1] = 17;
    const DataFile data = Write(bytes);

    std::array<Picture, kGlyphs> font;
    data.ReadFont(font);
    EXPECT_TRUE(font[5].Empty());
    // The next record is found by the fixed slot length, not by the sizes in the damaged one, so a
    // single bad byte costs a single picture.
    ExpectSame(c.font[6], font[6]);

    std::array<Picture, kMaxTiles> tiles;
    int32_t count = 0;
    data.ReadTiles(1, tiles, count);
    EXPECT_TRUE(tiles[1].Empty());
    ExpectSame(c.tiles[0][2], tiles[2]);
}

TEST(DataFileLookup, TheWorkingDirectoryComesFirstThenTheInstalledCopies) {
    ScratchFolder root;
    const std::string here = root.MakeFolder("here"), installed = root.MakeFolder("installed"),
                      empty = root.MakeFolder("empty");
    const std::string installedFile = root.MakeFile("installed/vortale.dat", "dat");
    const std::vector<std::string> installs = {empty, installed};

    // At this point only the second install folder holds the file, so the search must go on past
    // the working directory and past an install folder without it.
    EXPECT_EQ(installedFile, FindDataFile(here, installs));
    const std::string hereFile = root.MakeFile("here/vortale.dat", "dat");
    EXPECT_EQ(hereFile, FindDataFile(here, installs));
    EXPECT_EQ("", FindDataFile(empty, {empty, ""}));

    // A folder of that name is not a data file.
    root.MakeFolder("empty/vortale.dat");
    // A lookup that asked only whether the path exists would return the folder here.
    EXPECT_EQ("", FindDataFile(empty, {}));
}

TEST(DataFileLookup, TheMissingFileMessageSaysHowToBuildOne) {
    const std::string message = MissingDataFileMessage();
    EXPECT_NE(std::string::npos, message.find("vortale.dat"));
    // The space is part of what is looked for: the command must be followed by something on its
    // line, and its hyphen keeps it from matching the name of the data file.
    EXPECT_NE(std::string::npos, message.find("vortale-dat "));
}

} // namespace
} // namespace vortale

namespace vortale {
namespace {

// Random bytes are no data file: nothing is read, no exit screen is made of the tail,
// and one line says why.
TEST_F(DataFileTest, RandomBytesGiveNothingAndOneWarningLine) {
    std::vector<uint8_t> bytes(50000);
    uint32_t x = 12345;
    // A fixed start value and unsigned arithmetic that wraps at 32 bits give the same bytes on
    // every run, which the exact warning below depends on. The top byte is taken because the low
    // bits of such a generator repeat quickly.
    for (auto& b : bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    const DataFile data = Write(bytes);
    std::array<Picture, kGlyphs> font;
    EXPECT_FALSE(data.ReadFont(font));
    std::array<Picture, kMaxTiles> tiles;
    int32_t count = 0;
    EXPECT_FALSE(data.ReadTiles(1, tiles, count));
    EXPECT_TRUE(data.ReadExitScreen().empty());
    const std::string warnings = data.TakeWarnings();
    // The text names the font before the tiles, the order in which they were read above, so
    // swapping those reads would change it.
    EXPECT_EQ(warnings.rfind("vortale.dat: font past the end of the file (50000 bytes); episode 1 tiles", 0), 0u)
        << warnings;
    EXPECT_EQ(warnings.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace vortale

namespace vortale {
namespace {

// A path that is no regular file reads as a missing one, says so, and never blocks.
TEST_F(DataFileTest, AFifoOrAFolderReadsAsNothingWithItsReason) {
    // Opening a fifo for reading normally waits for a writer, and none ever comes here, so a
    // reader that just opened the path would hang the test. The assertion stops the test if the
    // fifo can't be made, as that case would then be one of a missing file.
    ASSERT_EQ(::mkfifo(Path("fifo.dat").c_str(), 0644), 0);
    std::filesystem::create_directory(Path("folder.dat"));
    const struct {
        const char* name;
        const char* warning;
    } cases[] = {{"fifo.dat", "fifo.dat: not a regular file"},
                 {"folder.dat", "folder.dat: is a directory"},
                 {"missing.dat", "missing.dat: cannot open: No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFile data(Path(c.name));
        std::array<Picture, kGlyphs> font;
        EXPECT_FALSE(data.ReadFont(font));
        Picture marker, title;
        EXPECT_FALSE(data.ReadMarkers(marker, title));
        EXPECT_TRUE(data.ReadExitScreen().empty());
        // The comparison is exact: three failed reads give one reason, headed by the file's own
        // name. The text for the missing file is the system's error message and so depends on the
        // locale.
        EXPECT_EQ(data.TakeWarnings(), c.warning);
    }
}

}  // namespace
}  // namespace vortale
