// The demo graphics as game files: the folders game1..3 give pixel for pixel the tiles
// and sprites of the bitmap folders k1..k3, in either coding.
#include "DemoData.h"
#include "GameGraphics.h"
#include "GameGraphicsWriter.h"
#include "ScratchFolder.h"
#include "SpriteSet.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>


namespace fs = std::filesystem;

namespace {

// Loads each episode's graphics twice, from its bitmap folder and from a folder of game files, and
// compares the resulting tile and sprite sets pixel by pixel. The game files come first from the
// build and then from BuildGameFiles and WriteGameFiles, run here with the opposite coding, so
// both codings are held against the same bitmaps. A last test opens the built game files directly
// and checks their header values and file sizes, which tell a coded episode from a plain one.
const fs::path kDemo = KEEN_DEMO_DIR;

std::string Folder(const char* kind, int episode) { return (kDemo / (kind + std::to_string(episode))).string(); }

// An empty result means equal. Sizes are compared first, so the pixel loop cannot read outside the
// second image; alpha is ignored.
std::string FirstDifference(const QImage& a, const QImage& b) {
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
    // A failed ASSERT leaves only this helper, not the test that called it.
    AssetResult r = fromBitmaps.LoadFromFolder(bitmaps, episode);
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
    // Has to stop here on a mismatch, since the loop below asks both sets for the same slots.
    ASSERT_EQ(spritesFromGame.Count(), spritesFromBitmaps.Count());
    for (int16_t slot = -1; slot < spritesFromGame.Count(); ++slot) {
        // Two null images would count as equal, so the reference sprite must exist before the
        // comparison means anything.
        ASSERT_FALSE(spritesFromBitmaps.Sprites(slot).isNull()) << "slot " << slot;
        EXPECT_EQ(FirstDifference(spritesFromGame.Sprites(slot), spritesFromBitmaps.Sprites(slot)), "")
            << "sprite of slot " << slot;
        EXPECT_EQ(FirstDifference(spritesFromGame.SpriteMasks(slot), spritesFromBitmaps.SpriteMasks(slot)), "")
            << "mask of slot " << slot;
    }
}

class DemoGameFolder : public testing::TestWithParam<int> {};

TEST_P(DemoGameFolder, GivesTheTilesAndSpritesOfTheBitmapFolderInEitherCoding) {
    const int episode = GetParam();
    {
        // The inner block ends this trace, so failures of the second comparison carry only their
        // own label.
        SCOPED_TRACE("as built");
        ExpectSameGraphics(Folder("k", episode), Folder("game", episode), episode);
    }
    // The build codes episode 1 only; the other coding of each episode is written here.
    ScratchFolder other;
    std::map<int, QImage> sprites;
    // The map is keyed by the file number, taken from characters 4 to 7 of the name: 1spr0032.bmp
    // gives "0032", so 32.
    for (const demo::SpriteBitmap& s : demo::SpriteBitmaps(episode)) sprites[std::stoi(s.fileName.substr(4, 4))] = s.image;
    // The last argument asks for coding. It is false for episode 1, which the build already codes,
    // and true for episodes 2 and 3.
    const GameFileSet files = BuildGameFiles(demo::TileSheet(episode), demo::TileCount(episode), sprites,
                                             demo::GameSpriteCount(episode), episode != 1);
    std::string error;
    ASSERT_TRUE(WriteGameFiles(other.Path(), episode, files, error)) << error;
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
        // The size follows from the sprite count, 128 bytes for each sprite on top of 48: 10
        // sprites would give 1328 bytes.
        EXPECT_EQ(fs::file_size(Folder("game", episode) + "/EGAHEAD" + suffix), 48u + 128u * h.spriteCount);
        const auto latch = fs::file_size(Folder("game", episode) + "/EGALATCH" + suffix);
        const auto sprites = fs::file_size(Folder("game", episode) + "/EGASPRIT" + suffix);
        if (episode == 1) {
            // Coded files have no fixed size, so they need only be smaller than their planes laid
            // out plainly, four for the tiles' file and five for the sprites'.
            EXPECT_LT(latch, 4u * h.latchPlaneSize);
            EXPECT_LT(sprites, 5u * h.spritePlaneSize);
        } else {
            // Without coding the files are exactly the planes, with nothing before or after them.
            EXPECT_EQ(latch, 4u * h.latchPlaneSize);
            EXPECT_EQ(sprites, 5u * h.spritePlaneSize);
        }
    }
}

}  // namespace
