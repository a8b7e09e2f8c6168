// Checks the demo episode data the build generates: the files the editors look for,
// tile sheets of the episodes' sizes, sprite bitmaps whose masks fit their sprites,
// levels that load, and a generator that writes the same bytes every run.
#include "Level.h"
#include "ScratchFolder.h"
#include "SpriteSet.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds what the build wrote under the demo folder against tables kept here. kEpisodes drives the
// checks: the parameterised tests take one entry at a time and read that episode's folder, both as
// plain QImages and through TileSet and SpriteSet, while the level test loops over the same
// entries and picks out the level files of each. The last two tests run the generator program
// itself, once into a scratch folder for a byte comparison and once without an argument. The tests
// share only constants, so none depends on another having run.
const fs::path kDemo = KEEN_DEMO_DIR;

// The expected facts of one episode. The number also serves in names: it is the digit in the
// folder name, at the start of the bitmap names and at the end of the level file names.
struct Episode {
    int number;
    int tileCount;
    // Slot s is at index s + 1, so the sprite set's count is the size less one: the 12 entries of
    // episode 1 cover slots -1 to 10 and give a count of 11.
    std::vector<int> slotFiles;  // file numbers of slots -1, 0, 1, ...
};

// The sprite table the sprite sets load from, slot -1 first.
const Episode kEpisodes[] = {
    {1, 611, {32, 0, 48, 60, 75, 88, 98, 112, 112, 112, 112, 114}},
    {2, 689, {32, 0, 74, 48, 96, 103, 112, 126, 128}},
    {3, 715, {31, 0, 63, 47, 85, 122, 77, 93, 109, 111, 107, 107, 67, 114, 146, 103, 104, 0, 0, 0}},
};

// The top byte is 0 here, so a pixel has to lose its alpha byte before it is looked up.
const std::set<QRgb> kEgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Episode.
void PrintTo(const Episode& e, std::ostream* os) { *os << "episode " << e.number; }

fs::path Folder(int episode) { return kDemo / ("k" + std::to_string(episode)); }

std::string SpriteFile(int episode, int number) {
    char name[32];
    // The number is padded to four digits: episode 1 and number 32 give 1spr0032.bmp.
    std::snprintf(name, sizeof name, "%dspr%04d.bmp", episode, number);
    return name;
}

// A file that cannot be read gives a null QImage and no other error, so a caller has to test
// isNull.
QImage LoadImage(const fs::path& path) { return QImage(QString::fromStdString(path.string())); }

// The first pixel that is not one of the 16 EGA colours, or an empty string.
std::string NonEgaPixel(const QImage& image) {
    // A null image has no rows and so gives the empty string too; callers assert first that the
    // image loaded.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!kEgaColours.count(image.pixel(x, y) & 0xFFFFFF))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

class EpisodeData : public testing::TestWithParam<Episode> {};

TEST_P(EpisodeData, TileSheetHasThirteenTilesARowAndTheEpisodesCount) {
    const Episode& e = GetParam();
    const QImage sheet = LoadImage(Folder(e.number) / (std::to_string(e.number) + "til0000.bmp"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.width(), 208);
    // Rounds up to whole rows: 611 tiles give 623 / 13 = 47 rows, or 752 pixels.
    EXPECT_EQ(sheet.height(), (e.tileCount + 12) / 13 * 16);
    // Holds only when the last row is full, as in 13 * 47 = 611.
    EXPECT_EQ((sheet.width() / 16) * (sheet.height() / 16), e.tileCount);
    EXPECT_EQ(NonEgaPixel(sheet), "");
}

TEST_P(EpisodeData, TheEditorsGraphicsClassesLoadTheFolder) {
    const Episode& e = GetParam();
    const std::string digit = std::to_string(e.number);
    TileSet tiles;
    const AssetResult t = tiles.LoadFromBitmap((Folder(e.number) / (digit + "til0000.bmp")).string());
    ASSERT_TRUE(t) << t.message;
    EXPECT_EQ(tiles.TilesPerRow(), 13);
    EXPECT_EQ(tiles.Count(), e.tileCount);

    SpriteSet sprites;
    const AssetResult s = sprites.LoadFromBitmaps((Folder(e.number) / (digit + "spr0000.bmp")).string());
    ASSERT_TRUE(s) << s.message;
    ASSERT_EQ(sprites.Count(), static_cast<int>(e.slotFiles.size()) - 1);
    // Only file 0 was named to the loader, so matching sizes show that it found the files of the
    // other slots itself.
    for (int16_t slot = -1; slot < sprites.Count(); ++slot) {
        const QImage bitmap = LoadImage(Folder(e.number) / SpriteFile(e.number, e.slotFiles[static_cast<size_t>(slot + 1)]));
        EXPECT_EQ(sprites.Width(slot), bitmap.width() / 3) << "slot " << slot;
        EXPECT_EQ(sprites.Height(slot), bitmap.height()) << "slot " << slot;
    }
}

TEST_P(EpisodeData, EveryTileLooksDifferent) {
    // Each tile carries its number, so no two tiles of a sheet are alike.
    const Episode& e = GetParam();
    const QImage sheet = LoadImage(Folder(e.number) / (std::to_string(e.number) + "til0000.bmp"))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sheet.isNull());
    std::set<std::vector<QRgb>> seen;
    for (int i = 0; i < e.tileCount; ++i) {
        std::vector<QRgb> pixels;
        // Tile 14 lies in column 14 % 13 = 1 and row 14 / 13 = 1, so its pixels start at (16, 16).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pixels.push_back(sheet.pixel(i % 13 * 16 + x, i / 13 * 16 + y));
        EXPECT_TRUE(seen.insert(pixels).second) << "tile " << i << " repeats an earlier tile";
    }
}

TEST_P(EpisodeData, EverySpriteSlotHasAThreePanelBitmapWithAFittingMask) {
    const Episode& e = GetParam();
    // The set drops repeats: episode 1 names file 112 for four slots, but it is checked once.
    for (int number : std::set<int>(e.slotFiles.begin(), e.slotFiles.end())) {
        const std::string name = SpriteFile(e.number, number);
        SCOPED_TRACE(name);
        const QImage bitmap = LoadImage(Folder(e.number) / name).convertToFormat(QImage::Format_RGB32);
        // Converting a null image gives a null image again, so this still catches a file that did
        // not load.
        ASSERT_FALSE(bitmap.isNull());
        ASSERT_EQ(bitmap.width() % 3, 0);
        const int p = bitmap.width() / 3, h = bitmap.height();
        EXPECT_GE(p, 16);
        EXPECT_LE(p, 48);
        EXPECT_GE(h, 16);
        EXPECT_LE(h, 32);
        EXPECT_EQ(NonEgaPixel(bitmap), "");
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < p; ++x) {
                // The left panel is the sprite and the middle one its mask, so the same spot in
                // the mask is p pixels further right.
                const QRgb sprite = bitmap.pixel(x, y) & 0xFFFFFF, mask = bitmap.pixel(p + x, y) & 0xFFFFFF;
                ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF) << "mask pixel (" << x << ", " << y << ")";
                // White in the mask means outside the shape, black means inside.
                if (mask == 0xFFFFFF) {
                    ++outside;
                    ASSERT_EQ(sprite, 0u) << "sprite not black outside its shape at (" << x << ", " << y << ")";
                } else {
                    ++inside;
                }
            }
        // A visible shape with some ground showing around it.
        EXPECT_GT(inside, p * h / 4);
        // Fails for a mask that is black all over, which the count of inside pixels alone would
        // let through.
        EXPECT_GT(outside, 0);
    }
}

TEST_P(EpisodeData, SpriteSizesVary) {
    const Episode& e = GetParam();
    std::set<std::pair<int, int>> sizes;
    for (int number : e.slotFiles) {
        const QImage bitmap = LoadImage(Folder(e.number) / SpriteFile(e.number, number));
        sizes.insert({bitmap.width() / 3, bitmap.height()});
    }
    EXPECT_GE(sizes.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Episodes, EpisodeData, testing::ValuesIn(kEpisodes),
                         [](const testing::TestParamInfo<Episode>& info) { return "Episode" + std::to_string(info.param.number); });

TEST(DemoLevels, EachEpisodeHasLevelsAndAMapThatLoadWithAStartAndValidCells) {
    for (const Episode& e : kEpisodes) {
        int maps = 0, levels = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(kDemo / "levels")) {
            const std::string name = entry.path().filename().string();
            // The last character of the file name tells the episode: '0' + 2 is '2'. Files of the
            // other episodes are left for their own pass.
            if (name.back() != '0' + e.number) continue;
            SCOPED_TRACE(name);
            Level level;
            ASSERT_TRUE(level.Load(entry.path().string())) << "does not load";
            EXPECT_EQ(level.Episode(), e.number);
            EXPECT_GE(level.Width(), 24);
            EXPECT_LE(level.Width(), 170);
            EXPECT_GE(level.Height(), 17);
            EXPECT_LE(level.Height(), 170);
            // Leaves out slot -1. With a count of 11, the info values allowed below are 1 to 10,
            // besides 0 for an empty cell and 255 for the start.
            const int spriteCount = static_cast<int>(e.slotFiles.size()) - 1;
            int starts = 0;
            std::set<int> objects;
            for (int16_t y = 0; y < level.Height(); ++y)
                for (int16_t x = 0; x < level.Width(); ++x) {
                    const int tile = level.Tile(x, y), info = level.Info(x, y);
                    ASSERT_TRUE(tile >= 0 && tile < e.tileCount) << "tile " << tile << " at " << x << "," << y;
                    if (info == 255)
                        ++starts;
                    else if (info != 0) {
                        ASSERT_TRUE(info >= 1 && info < spriteCount) << "info " << info << " at " << x << "," << y;
                        objects.insert(info);
                    }
                }
            EXPECT_EQ(starts, 1);
            // Number 80 is the episode's map, which may be without objects; the others must have
            // at least one.
            if (level.Number() == 80) {
                ++maps;
            } else {
                ++levels;
                EXPECT_FALSE(objects.empty()) << "a platform level with no objects";
            }
        }
        EXPECT_EQ(maps, 1) << "episode " << e.number;
        EXPECT_GE(levels, 1) << "episode " << e.number;
    }
}

// Binary mode keeps line ends from being translated, so the strings compare byte for byte. A file
// that does not open reads as empty.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoGenerator, WritesTheSameBytesAsTheBuildEveryRun) {
    const ScratchFolder scratch;
    const fs::path out = scratch.File("demo");
    // The single quotes keep a path with spaces in it one shell argument.
    const std::string command = std::string("'") + KEEN_DEMODATA_EXE + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Other tools put their own files into the demo folder; the generator owns these.
    size_t compared = 0;
    for (const char* folder : {"k1", "k2", "k3", "game1", "game2", "game3", "levels"}) {
        size_t built = 0, written = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(kDemo / folder)) {
            const fs::path again = out / folder / entry.path().filename();
            SCOPED_TRACE(again.string());
            ASSERT_TRUE(fs::exists(again));
            // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both
            // files.
            EXPECT_TRUE(Slurp(entry.path()) == Slurp(again)) << "differs between runs";
            ++built;
        }
        // The loop above shows that each built file was written again; equal counts then show that
        // this run wrote no extra ones.
        for (const fs::directory_entry& entry : fs::directory_iterator(out / folder)) written += entry.is_regular_file();
        EXPECT_EQ(written, built) << folder;
        compared += built;
    }
    // Empty folders would pass all the comparisons above, so a minimum number of files is
    // required.
    EXPECT_GT(compared, 40u);
}

TEST(DemoGenerator, RejectsAMissingOutputFolderArgument) {
    // The error output is dropped because this run is meant to fail; only its exit status counts.
    const std::string command = std::string("'") + KEEN_DEMODATA_EXE + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
