// The demo graphics as game files: the folders game1..3 give pixel for pixel the tiles
// and sprites of the bitmap folders k1..k3, in either coding; the writer's LZW coder
// round-trips through the editors' decoder.
#include "DemoData.h"
#include "GameFiles.h"
#include "GameGraphics.h"
#include "Lzw.h"
#include "SpriteSet.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kDemo = KEEN_DEMO_DIR;

std::string Folder(const char* kind, int episode) { return (kDemo / (kind + std::to_string(episode))).string(); }

// Returns an empty string for equal pictures and otherwise a description, so a failed comparison
// with "" shows at once where they differ.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Sizes come first because the loops run over a's dimensions and would read outside a smaller
    // b.
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// Both sets of an episode, from the two folders, are the same pictures.
void ExpectSameGraphics(const std::string& bitmaps, const std::string& game, int episode) {
    TileSet fromBitmaps, fromGame;
    AssetResult r = fromBitmaps.LoadFromFolder(bitmaps, episode);
    // An ASSERT in this helper ends the helper only. The calling test carries on with its next
    // step.
    ASSERT_TRUE(r) << r.message;
    r = fromGame.LoadFromFolder(game, episode);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(fromGame.Count(), fromBitmaps.Count());
    EXPECT_EQ(fromGame.TilesPerRow(), 13);
    EXPECT_EQ(FirstDifference(fromGame.Tiles(), fromBitmaps.Tiles()), "") << "tile sheet";

    SpriteSet spritesFromBitmaps, spritesFromGame;
    r = spritesFromBitmaps.LoadFromFolder(bitmaps, episode);
    ASSERT_TRUE(r) << r.message;
    r = spritesFromGame.LoadFromFolder(game, episode);
    ASSERT_TRUE(r) << r.message;
    ASSERT_EQ(spritesFromGame.Count(), spritesFromBitmaps.Count());
    // Slot -1 is compared as well, though Count does not include it.
    for (int16_t slot = -1; slot < spritesFromGame.Count(); ++slot) {
        // Two null images have equal sizes and no pixels, so they would pass the comparisons below
        // as identical.
        ASSERT_FALSE(spritesFromBitmaps.Sprites(slot).isNull()) << "slot " << slot;
        EXPECT_EQ(FirstDifference(spritesFromGame.Sprites(slot), spritesFromBitmaps.Sprites(slot)), "")
            << "sprite of slot " << slot;
        EXPECT_EQ(FirstDifference(spritesFromGame.SpriteMasks(slot), spritesFromBitmaps.SpriteMasks(slot)), "")
            << "mask of slot " << slot;
    }
}

// Owns a temporary folder for the length of a scope: the constructor makes it, and the destructor
// removes it with everything in it, also when an ASSERT leaves the test early.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "gamefiles-test-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable
        // string, and pattern then holds the real name.
        path_ = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the whole test program.
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class DemoGameFolder : public testing::TestWithParam<int> {};

TEST_P(DemoGameFolder, GivesTheTilesAndSpritesOfTheBitmapFolderInEitherCoding) {
    const int episode = GetParam();
    {
        // The braces end this trace before the second half, whose failures carry a trace of their
        // own.
        SCOPED_TRACE("as built");
        ExpectSameGraphics(Folder("k", episode), Folder("game", episode), episode);
    }
    // The build codes episode 1 only; the other coding of each episode is written here.
    ScratchFolder other;
    std::map<int, QImage> sprites;
    // Sprites are keyed by file number, the four digits after the prefix: 1spr0032.bmp gives 32.
    // stoi reads decimal, so leading zeros do no harm.
    for (const demo::SpriteBitmap& s : demo::SpriteBitmaps(episode)) sprites[std::stoi(s.fileName.substr(4, 4))] = s.image;
    // The last argument chooses LZW coding. It is true for episodes 2 and 3 and false for episode
    // 1, the reverse of what the build writes, so both codings are tried for each episode.
    const demo::GameFileSet files = demo::BuildGameFiles(demo::TileSheet(episode), demo::TileCount(episode), sprites,
                                                         demo::GameSpriteCount(episode), episode != 1);
    std::string error;
    ASSERT_TRUE(demo::WriteGameFiles(other.Path(), episode, files, error)) << error;
    SCOPED_TRACE(episode == 1 ? "plain" : "LZW coded");
    ExpectSameGraphics(Folder("k", episode), other.Path(), episode);
}

INSTANTIATE_TEST_SUITE_P(Episodes, DemoGameFolder, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Episode" + std::to_string(info.param); });

TEST(DemoGameFolder, EpisodeOneIsCodedAndTheOthersPlainAsInTheReleasedGames) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        const std::string suffix = ".CK" + std::to_string(episode);
        GameGraphics game;
        const AssetResult r = game.Open(Folder("game", episode), episode);
        ASSERT_TRUE(r) << r.message;
        const EgaHeader& h = game.Header();
        EXPECT_EQ(h.flags, episode == 1 ? 3 : 0);
        EXPECT_EQ(h.tileCount, demo::TileCount(episode));
        EXPECT_EQ(h.spriteCount, demo::GameSpriteCount(episode));
        EXPECT_EQ(h.tileStart, 2048u);
        // The header file is 48 bytes and then 128 for each sprite, so ten sprites would make 1328
        // bytes.
        EXPECT_EQ(fs::file_size(Folder("game", episode) + "/EGAHEAD" + suffix), 48u + 128u * h.spriteCount);
        const auto latch = fs::file_size(Folder("game", episode) + "/EGALATCH" + suffix);
        const auto sprites = fs::file_size(Folder("game", episode) + "/EGASPRIT" + suffix);
        if (episode == 1) {
            // Coded files have no fixed size to expect. Being smaller than the four or five planes
            // they unpack to shows that coding took place, while plain files must match those
            // sizes exactly.
            EXPECT_LT(latch, 4u * h.latchPlaneSize);
            EXPECT_LT(sprites, 5u * h.spritePlaneSize);
        } else {
            EXPECT_EQ(latch, 4u * h.latchPlaneSize);
            EXPECT_EQ(sprites, 5u * h.spritePlaneSize);
        }
    }
}

// ---- The LZW coder ----

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& data) {
    // The writer's coder is paired with the editors' own decoder, so the two separate pieces of
    // code must agree. The length stored in the coded data is checked first, because Decode is
    // told how many bytes to produce.
    const std::vector<uint8_t> coded = demo::LzwEncode(data);
    uint32_t length = 0;
    EXPECT_TRUE(lzw::CodedLength(coded, length));
    EXPECT_EQ(length, data.size());
    std::vector<uint8_t> back;
    std::string why;
    EXPECT_TRUE(lzw::Decode(coded, length, back, why)) << why;
    return back;
}

TEST(LzwCoder, CodesTheWorkedExampleToItsKnownBytes) {
    const std::string text = "ABABABA";
    const std::vector<uint8_t> coded = demo::LzwEncode(std::vector<uint8_t>(text.begin(), text.end()));
    // Exact bytes are compared because a round trip alone would not notice a mistake that coder
    // and decoder share.
    EXPECT_EQ(coded, (std::vector<uint8_t>{0x07, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x20, 0x90, 0xA0, 0x50, 0x48, 0x08}));
}

TEST(LzwCoder, EveryLengthAroundEachWidthChangeComesBackWhole) {
    // Bytes that rarely repeat send about one code each, so these lengths end the data
    // on every code number around the widenings at 511, 1023 and 2047, where the end
    // code's width depends on the string the reader adds for the last code.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(2600);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    for (std::size_t n : {1u, 2u, 3u}) {
        const std::vector<uint8_t> data(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(RoundTrip(data), data) << n;
    }
    // With about one code a byte and 256 codes taken by the single bytes, n bytes reach code
    // number n + 256 or so. Each centre is therefore a widening less 256: 511 gives 255, 1023
    // gives 767 and 2047 gives 1791.
    for (const std::size_t centre : {255u, 767u, 1791u})
        for (std::size_t n = centre - 12; n <= centre + 12; ++n) {
            const std::vector<uint8_t> data(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_EQ(RoundTrip(data), data) << n << " bytes";
        }
}

TEST(LzwCoder, LargeInputsFillTheTableAndStillComeBack) {
    std::mt19937 random(11);
    std::vector<uint8_t> patterned(300000);
    for (std::size_t i = 0; i < patterned.size(); ++i)
        patterned[i] = static_cast<uint8_t>((random() % 5 == 0) ? random() : i / 7);
    EXPECT_EQ(RoundTrip(patterned), patterned);

    // A long blank area: strings stop growing at 64 bytes, so it takes many codes.
    const std::vector<uint8_t> blank(200000, 0);
    EXPECT_EQ(RoundTrip(blank), blank);
    // A code stands for at most 64 bytes, so 200000 bytes need at least 3125 codes, and a code
    // takes more than one byte. A smaller result would mean that strings grew past the limit.
    EXPECT_GT(demo::LzwEncode(blank).size(), blank.size() / 64);

    // Empty input still has to give a readable length, 0, and decode to nothing.
    EXPECT_EQ(RoundTrip({}), std::vector<uint8_t>{});
}

}  // namespace
