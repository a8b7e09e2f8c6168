// vortale's level files around the level document: new levels, reading and writing with
// vortale's rules and messages.
#include "LevelFile.h"
#include "editor_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vortale {
namespace {

using edittest::EditorFixture;

// The file is opened in binary so that no byte is translated. A file that cannot be opened gives
// an empty vector, which shows up as a wrong size in the callers' checks.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins two bytes with the low one first: 0x30 followed by 0x03 gives 0x0330, which is 816.
// Nothing checks the range, so callers assert the size of the file before they look at its words.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

class LevelDataTest : public EditorFixture {
protected:
    void SetUp() override { Start(); }
};

// The level is the program's episode's, plays as level 1 and, never saved, is asked about
// before it is dropped although nothing in it changed.
TEST_F(LevelDataTest, NewLevelHasTheEpisodesBorderAroundTile143AndNoFile) {
    for (const int16_t episode : {1, 2, 3}) {
        SCOPED_TRACE(episode);
        State().episode = episode;
        CreateLevel(*program, 24, 17);
        ASSERT_EQ(24, Document().Width());
        ASSERT_EQ(17, Document().Height());
        // Only episode 3 has another border tile. The tile inside is 143 for all three.
        const int16_t border = episode == 3 ? 245 : 144;
        int interior = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 24; ++x) {
                // The border is two cells thick on each side, so 24 x 17 leaves columns 2 to 21
                // and rows 2 to 14, which is 20 x 13 = 260 cells inside.
                const bool inside = x >= 2 && x <= 21 && y >= 2 && y <= 14;
                interior += inside;
                EXPECT_EQ(inside ? 143 : border, TileAt(x, y)) << x << "," << y;
                EXPECT_EQ(0, InfoAt(x, y));
            }
        EXPECT_EQ(260, interior);
        EXPECT_EQ(episode, Document().CurrentLevel().Episode());
        EXPECT_EQ(1, Document().PlayNumber());
        EXPECT_EQ("", Document().FileName());
        EXPECT_FALSE(Document().IsModified()) << "nothing to keep a recovery copy of";
        EXPECT_FALSE(Saved());
    }
}

TEST_F(LevelDataTest, ALevelTheFileCannotDescribeIsTooBigAndBecomes24x17) {
    // The limit counts stored cells, border included, and does not care about the shape. A plane
    // is padded to a multiple of 8 words and its size in bytes goes into one 16-bit header word:
    // 32760 cells make 65520 bytes, which fits, while 32761 would be padded to 32768 words, or
    // 65536 bytes, which does not.
    const struct {
        int16_t w, h;
        bool tooBig;
    } cases[] = {
        {180, 182, false}, // 32760 cells, the most a file holds
        {180, 180, false}, // the largest square: 176 x 176 inside
        {181, 181, true},  // 32761
        {184, 184, true},  // 180 x 180 inside
        {184, 181, true},
        {5, 6552, false},
        {5, 6553, true},
    };
    std::vector<std::string> shown; // the text of the screen at each present
    platform.onPresent = [&](const Screen&, double) { shown.push_back(program->Text().Shadow()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        shown.clear();
        // The key has to be in the script before CreateLevel runs, because the message box waits
        // inside that call. The check for no keys left then proves that the box took it.
        if (c.tooBig) Keys({"q"}); // closes the message box
        CreateLevel(*program, c.w, c.h);
        EXPECT_EQ(0u, platform.KeysLeft());
        const bool messageShown = std::any_of(shown.begin(), shown.end(), [](const std::string& text) {
            return text.find("Too big! Defaulting to 20x13") != std::string::npos;
        });
        EXPECT_EQ(c.tooBig, messageShown);
        // The message names the inside size, 20 x 13. The document counts the border too, hence 24
        // x 17.
        EXPECT_EQ(c.tooBig ? 24 : c.w, Document().Width());
        EXPECT_EQ(c.tooBig ? 17 : c.h, Document().Height());
        EXPECT_EQ(TileAt(0, 0), 144);
        EXPECT_EQ(TileAt(2, 2), 143);
    }
    // The hook refers to the local vector above, so it must be gone before that vector is.
    platform.onPresent = nullptr;
}

TEST_F(LevelDataTest, WrittenLevelIsLiteralWordsInTheGamesLayout) {
    NewLevel(24, 17);
    SetInfo(5, 6, 255);
    // 0xFEFE is also the word that starts a run in the file, so this cell cannot be stored as
    // itself.
    SetTile(7, 3, int16_t(0xFEFE));
    // An existing file of that name in another case is the one written.
    const std::string real = folder.MakeFile("LEVEL05.CK1", "old contents");
    ASSERT_TRUE(WriteLevel(*program, "C:/level05.ck1"));
    // The two entries are vortale.dat and LEVEL05.CK1. A third would mean that the lower-case name
    // was created as a new file.
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(folder.Path()), {}))
        << "a second level file was made beside vortale.dat";
    const std::vector<uint8_t> bytes = ReadBytes(real);
    // 26 bytes before the planes, two planes of 408 words, and the 0xFEFE cell's token
    // four bytes longer than a literal word.
    ASSERT_EQ(1658u + 4, bytes.size());
    // The length is that of the unpacked data: 8 header words, 8 zero words from the run and 2 x
    // 408 plane words make 832 words, or 1664 bytes. The run for the 0xFEFE cell counts as the one
    // word it stands for.
    EXPECT_EQ(1664u, uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24));
    EXPECT_EQ(24, Word(bytes, 4));
    EXPECT_EQ(17, Word(bytes, 6));
    EXPECT_EQ(2, Word(bytes, 8));
    // The size of one plane in bytes, 408 words of 2 bytes each.
    EXPECT_EQ(816, Word(bytes, 18));
    // A run is the marker 0xFEFE, a count and a value, each a word with its low byte first. This
    // one stands for eight zero words, the rest of the header.
    const std::vector<uint8_t> headerRun{0xFE, 0xFE, 8, 0, 0, 0};
    EXPECT_TRUE(std::equal(headerRun.begin(), headerRun.end(), bytes.begin() + 20));
    // Plane words follow one by one: cell 0 is the border tile 144.
    EXPECT_EQ(144, Word(bytes, 26));
    EXPECT_EQ(144, Word(bytes, 28));
    // Cells are stored row by row, so (7, 3) is cell 3 * 24 + 7 = 79 and starts at byte 26 + 158 =
    // 184. That holds only because the 79 cells before it are literal words of two bytes.
    const size_t token = 26 + 2 * (3 * 24 + 7);
    // A run of length one whose value is the marker itself, which takes six bytes where a literal
    // word takes two.
    const std::vector<uint8_t> run{0xFE, 0xFE, 1, 0, 0xFE, 0xFE};
    EXPECT_TRUE(std::equal(run.begin(), run.end(), bytes.begin() + std::ptrdiff_t(token)));

    // Any reader of the format gets the planes back.
    const levelfile::DecodeResult back = levelfile::DecodeFile(real);
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_TRUE(back.complete);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 24; ++x) {
            // The document holds signed cells, so 0xFEFE is -258 there. The cast brings back the
            // unsigned word the decoder gives.
            EXPECT_EQ(uint16_t(TileAt(x, y)), back.image.tiles[size_t(y) * 24 + x]);
            EXPECT_EQ(uint16_t(InfoAt(x, y)), back.image.info[size_t(y) * 24 + x]);
        }
}

TEST_F(LevelDataTest, PlanesArePaddedToEightWordsWithLiteralZeros) {
    NewLevel(25, 17); // 425 cells, P = 432
    // A mark in the first info cell shows where the second plane begins.
    SetInfo(0, 0, 7);
    ASSERT_TRUE(WriteLevel(*program, "C:/level01.ck1"));
    const std::vector<uint8_t> bytes = ReadBytes(folder.Path() + "/level01.ck1");
    ASSERT_EQ(26u + 4 * 432, bytes.size());
    EXPECT_EQ(864, Word(bytes, 18));
    // Words 425 to 431 are the seven that fill each plane up to 432. The info plane's copy lies
    // 864 bytes, one whole padded plane, further on.
    for (size_t i = 425; i < 432; ++i) {
        EXPECT_EQ(0, Word(bytes, 26 + 2 * i)) << "tile plane padding " << i;
        EXPECT_EQ(0, Word(bytes, 26 + 864 + 2 * i)) << "info plane padding " << i;
    }
    EXPECT_EQ(7, Word(bytes, 26 + 864)) << "the info plane starts right after the padding";
    EXPECT_EQ(0, Word(bytes, 26 + 864 + 2 * 50)) << "info cell 50";
}

// Read back under the name it was opened by, with the program's episode whatever the
// name says, and unchanged since its file.
TEST_F(LevelDataTest, ReadingAFileFindsItsNameInAnyCaseAndTheLevelCountsAsSaved) {
    NewLevel(30, 20);
    Pattern();
    SetInfo(4, 4, 3);
    // The last cell of the level with a negative value, so both the end of the plane and the sign
    // have to survive the file.
    SetInfo(29, 19, -5);
    ASSERT_FALSE(WriteLevel(*program, "C:/maps/level07.ck2")) << "no folder maps yet";
    // A failed write must not give the level the name it could not be written under.
    EXPECT_EQ("", Document().FileName());
    folder.MakeFolder("Maps");
    ASSERT_TRUE(WriteLevel(*program, "C:/maps/level07.ck2"));
    EXPECT_EQ("C:/maps/level07.ck2", Document().FileName());
    EXPECT_TRUE(Saved());
    // These are copies, taken before the next new level replaces the planes.
    const std::vector<int16_t> tiles = Document().CurrentLevel().TilePlane(),
                               info = Document().CurrentLevel().InfoPlane();

    // Another size than the saved level, so nothing left over in the document can pass for loaded
    // data.
    NewLevel(24, 17);
    const LevelLoad load = LoadLevel(*program, "C:/MAPS/LEVEL07.CK2");
    ASSERT_EQ(LevelLoad::Loaded, load.outcome) << load.message;
    EXPECT_EQ(30, Document().Width());
    EXPECT_EQ(20, Document().Height());
    EXPECT_EQ(tiles, Document().CurrentLevel().TilePlane());
    EXPECT_EQ(info, Document().CurrentLevel().InfoPlane());
    EXPECT_EQ("C:/MAPS/LEVEL07.CK2", Document().FileName());
    EXPECT_EQ(1, Document().CurrentLevel().Episode()) << "shown with the program's graphics";
    // The play number comes from the digits in the name, while the .CK2 ending does not change the
    // episode.
    EXPECT_EQ(7, Document().PlayNumber());
    EXPECT_TRUE(Saved());
}

TEST_F(LevelDataTest, TheLargestLevelIsWrittenAndReadBack) {
    NewLevel(180, 182); // 32760 cells: header word 7 is 65520
    Pattern();
    // The very last cell, number 32759, which a plane cut short would lose.
    SetTile(179, 181, 611);
    const std::vector<int16_t> tiles = Document().CurrentLevel().TilePlane();
    ASSERT_TRUE(WriteLevel(*program, "C:/level09.ck1"));
    // 32760 is a multiple of 8, so there is no padding, and the size also shows that no cell
    // needed a run.
    EXPECT_EQ(26u + 4 * 32760, std::filesystem::file_size(folder.Path() + "/level09.ck1"));
    NewLevel(24, 17);
    ASSERT_EQ(LevelLoad::Loaded, LoadLevel(*program, "C:/LEVEL09.CK1").outcome);
    EXPECT_EQ(180, Document().Width());
    EXPECT_EQ(182, Document().Height());
    EXPECT_EQ(tiles, Document().CurrentLevel().TilePlane());
}

TEST_F(LevelDataTest, AMissingFileOrADirectoryLeavesTheLevelAsItWas) {
    NewLevel(24, 17);
    Pattern();
    const std::vector<int16_t> tiles = Document().CurrentLevel().TilePlane();
    folder.MakeFolder("level02.ck1");
    // In turn a name that is not there, a folder with a level's name and a drive without a folder.
    // All three count as Missing and not as Refused.
    for (const char* path : {"C:/level01.ck1", "C:/level02.ck1", "Q:/level01.ck1"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LevelLoad::Missing, LoadLevel(*program, path).outcome);
        EXPECT_EQ(24, Document().Width());
        EXPECT_EQ(tiles, Document().CurrentLevel().TilePlane());
        EXPECT_TRUE(Document().IsModified());
    }
}

// Level files built by hand: the 4-byte length, then words.
std::string LevelBytes(std::initializer_list<uint16_t> words) {
    // The length stays zero. The short file further down loads all the same, so the loader does
    // not depend on it.
    std::string out(4, '\0');
    for (const uint16_t w : words) {
        out += char(w & 0xFF);
        out += char(w >> 8);
    }
    return out;
}

TEST_F(LevelDataTest, AFileDeclaringMoreCellsThanTheFormatHoldsIsRefused) {
    NewLevel(24, 17);
    SetTile(3, 3, 9);
    const std::vector<int16_t> tiles = Document().CurrentLevel().TilePlane();
    // In turn 181 x 181 = 32761 cells, one more than fits, a width of zero, and three bytes, too
    // few even for the length. Each has its own message.
    folder.MakeFile("big.ck1", LevelBytes({181, 181, 2, 0, 0, 0, 0, 0xFFF8, 0xFEFE, 8, 0}));
    folder.MakeFile("flat.ck1", LevelBytes({0, 13}));
    folder.MakeFile("stub.ck1", "abc");
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"C:/big.ck1", "Too big: 181x181!"},
        {"C:/flat.ck1", "Not a level file!"},
        {"C:/stub.ck1", "Error loading level!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LevelLoad load = LoadLevel(*program, c.path);
        EXPECT_EQ(LevelLoad::Refused, load.outcome);
        EXPECT_EQ(c.message, load.message);
        EXPECT_LE(load.message.size(), 36u) << "must fit a message box";
        EXPECT_EQ(24, Document().Width());
        EXPECT_EQ(tiles, Document().CurrentLevel().TilePlane());
        EXPECT_TRUE(Document().IsModified());
        EXPECT_EQ("", Document().FileName());
    }
}

TEST_F(LevelDataTest, AShortFileIsReadAsFarAsItGoes) {
    // 3 x 2 cells; the stream ends after two tile cells.
    folder.MakeFile("short.ck3", LevelBytes({3, 2, 2, 0, 0, 0, 0, 16, 0xFEFE, 8, 0, 7, 9}));
    ASSERT_EQ(LevelLoad::Loaded, LoadLevel(*program, "C:/short.ck3").outcome);
    EXPECT_EQ(3, Document().Width());
    EXPECT_EQ(2, Document().Height());
    // The two cells that were read keep their places and the other four are zero. The file counts
    // as Loaded, not Refused.
    EXPECT_EQ((std::vector<int16_t>{7, 9, 0, 0, 0, 0}), Document().CurrentLevel().TilePlane());
    EXPECT_EQ((std::vector<int16_t>(6, 0)), Document().CurrentLevel().InfoPlane());
}

TEST_F(LevelDataTest, AFailedWriteReportsFalseAndKeepsTheFileOnDisk) {
    NewLevel(24, 17);
    ASSERT_TRUE(WriteLevel(*program, "C:/level03.ck1"));
    const std::vector<uint8_t> before = ReadBytes(folder.Path() + "/level03.ck1");
    // A level the format cannot describe is not written over the good file.
    Document().New(200, 200, 1, 1);
    // The 200 x 200 level was made on the document itself because CreateLevel would have turned it
    // into 24 x 17.
    EXPECT_FALSE(WriteLevel(*program, "C:/level03.ck1"));
    EXPECT_EQ(before, ReadBytes(folder.Path() + "/level03.ck1"));
    EXPECT_EQ("", Document().FileName());
    // Nor is anything written where a folder stands or on a drive that does not exist.
    folder.MakeFolder("level04.ck1");
    // A level that fits the format again, so that only the path can make the next two writes fail.
    NewLevel(24, 17);
    EXPECT_FALSE(WriteLevel(*program, "C:/level04.ck1"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/level04.ck1"));
    EXPECT_FALSE(WriteLevel(*program, "Q:/level04.ck1"));
}

} // namespace
} // namespace vortale
