// `cklevel render` on the demo graphics: picture sizes per zoom, pixels that match a
// plain reference drawing (tiles, then masked sprites), and the one-line errors for
// bad zooms, missing graphics and missing levels.
#include "Level.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These tests run the real program through a shell, load the PNG it writes and compare it with a
// picture drawn here from the same level and the same bitmaps. Most cases start from one small
// level that the fixture saves in a scratch folder, and add their own pictures beside it. Exit
// status 0 means a picture was made, 1 that the work failed, and 2 that the command line was
// wrong. Refusals are checked by their text as well, and by the absence of an output file where
// one could have been left.
const fs::path kDemo = KEEN_DEMO_DIR;

// The status stays -1 when the pipe could not be opened or the command did not exit normally, so
// it matches none of the codes 0, 1 and 2 the tests expect.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Single quotes keep spaces and wildcards from the shell, and turn an empty string into '' so that
// it still arrives as an argument. The text itself must hold no single quote, which would end the
// quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

Outcome Cklevel(const std::vector<std::string>& args) {
    std::string command = Quote(CKLEVEL_EXE);
    for (const std::string& a : args) command += " " + Quote(a);
    // popen hands back standard output alone, so error messages have to be joined to it by the
    // shell.
    command += " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // The bytes read are appended by count, not as a C string, so a PNG sent to standard output
    // keeps its zero bytes.
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.output.append(buffer, n);
    // pclose waits for the command and returns a wait status, not an exit code; the macros below
    // unpack it.
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// One fixed format lets pictures compare by colour whatever depth their files use. A file that
// cannot be read gives a null image of size 0 x 0, which the size checks in the tests catch.
QImage Load(const fs::path& path) {
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

// File numbers of sprite slots -1, 0, 1, ... per episode.
const std::vector<int> kSlotFiles[3] = {
    {32, 0, 48, 60, 75, 88, 98, 112, 112, 112, 112, 114},
    {32, 0, 74, 48, 96, 103, 112, 126, 128},
    {31, 0, 63, 47, 85, 122, 77, 93, 109, 111, 107, 107, 67, 114, 146, 103, 104, 0, 0, 0},
};

// The level as it should look at natural size: every tile, then every object's sprite
// ANDed through its mask and ORed on, row by row.
QImage Reference(const Level& level, const fs::path& graphics) {
    // Episodes count from 1: the number goes into file names as it is, and into the slot table
    // less one.
    const int e = level.Episode();
    const QImage sheet = Load(graphics / (std::to_string(e) + "til0000.bmp"));
    QImage out(level.Width() * 16, level.Height() * 16, QImage::Format_RGB32);
    for (int16_t y = 0; y < level.Height(); ++y)
        for (int16_t x = 0; x < level.Width(); ++x) {
            // The sheet holds 13 tiles a row. Tile 202, for example, is column 202 % 13 = 7 and
            // row 202 / 13 = 15, so its corner is at pixel (112, 240).
            const int t = level.Tile(x, y);
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i)
                    out.setPixel(x * 16 + i, y * 16 + j, sheet.pixel(t % 13 * 16 + i, t / 13 * 16 + j));
        }
    const std::vector<int>& files = kSlotFiles[e - 1];
    // The first entry belongs to slot -1, so it is left out of the count. Episode 1 has 12
    // entries, which gives 11: values 1 to 10 name a slot, and 11 draws nothing.
    const int count = static_cast<int>(files.size()) - 1;
    // Objects wait until the whole tile layer is down, because a sprite may reach into cells to
    // its right and below, whose tiles would otherwise paint over it.
    for (int16_t y = 0; y < level.Height(); ++y)
        for (int16_t x = 0; x < level.Width(); ++x) {
            const int v = level.Info(x, y);
            int slot;
            // 255 marks the start. On level 80 it takes slot -1, the table's first entry;
            // elsewhere slot 0. In episode 1 that is file 32 against file 0.
            if (v == 255)
                slot = level.Number() == 80 ? -1 : 0;
            else if (v >= 1 && v < count)
                slot = v;
            else
                continue;
            char name[32];
            // The + 1 makes slot -1 index 0. Value 10 in episode 1 reads index 11, which is 114,
            // and so names "1spr0114.bmp".
            std::snprintf(name, sizeof name, "%dspr%04d.bmp", e, files[static_cast<size_t>(slot + 1)]);
            const QImage bitmap = Load(graphics / name);
            // A sprite bitmap is three equal parts side by side. The left one is the picture and
            // the middle one the mask; the right one is not used here.
            const int p = bitmap.width() / 3;
            for (int j = 0; j < bitmap.height(); ++j)
                for (int i = 0; i < p; ++i) {
                    const int px = x * 16 + i, py = y * 16 + j;
                    // Sprites grow right and down from their cell, so just the right and bottom
                    // edges need clipping.
                    if (px >= out.width() || py >= out.height()) continue;
                    // The pixel is read back from the output and not from the tile sheet, so a
                    // sprite that overlaps an earlier one is laid over it. White in the mask keeps
                    // what is below, black clears it, and the picture is then ORed in.
                    const QRgb under = out.pixel(px, py);
                    out.setPixel(px, py, 0xFF000000u | (under & bitmap.pixel(p + i, j)) | bitmap.pixel(i, j));
                }
        }
    return out;
}

// Pixel positions where two pictures differ, at most a few, for the failure message.
std::string Differences(const QImage& a, const QImage& b) {
    // The positions walked are those of the first picture, so the text describes both properly
    // when their sizes agree. The assertions call this on failure alone, so passing tests don't
    // pay for a second walk.
    std::string out;
    int shown = 0;
    // Both loops test the count, so the fifth difference ends the whole walk and not just its row.
    for (int y = 0; y < a.height() && shown < 5; ++y)
        for (int x = 0; x < a.width() && shown < 5; ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d,%d) %06X vs %06X", x, y, a.pixel(x, y) & 0xFFFFFF,
                              b.pixel(x, y) & 0xFFFFFF);
                out += line;
                ++shown;
            }
    return out;
}

// Saves one level to a file for the program and keeps the same level in memory for the reference
// drawing, so both sides start from equal data.
class Render : public testing::Test {
protected:
    void SetUp() override {
        // A small episode-1 level: items, a key, three objects and the start.
        level_.Create(24, 17, 1, 5);
        level_.SetTile(4, 4, 202);
        level_.SetTile(5, 4, 205);
        level_.SetTile(12, 8, 221);
        // Tile 260 is an exact multiple of 13, so it sits in column 0 of sheet row 20 and would
        // show a wrong division of tile numbers into rows.
        for (int16_t x = 3; x < 21; ++x) level_.SetTile(x, 13, 260);
        level_.SetInfo(6, 11, 3);
        level_.SetInfo(3, 11, 255);
        // 10 is the highest value that draws in episode 1. It needs 1spr0114.bmp, the file
        // MissingGraphicsAreNamed leaves out, so that test depends on this object.
        level_.SetInfo(19, 2, 10);
        level_.SetInfo(21, 14, 6);  // reaches over the border and off the picture
        level_.SetInfo(10, 5, 11);  // no such object in episode 1: nothing drawn
        // The name agrees with the episode 1 and number 5 given to Create.
        path_ = (dir_ / "Level05.ck1").string();
        // A failed save ends the set-up fatally, and the test body is then not run on a missing
        // file.
        ASSERT_TRUE(level_.Save(path_));
    }

    // Members are built in the order they are declared, so the folder must come before the path
    // taken from it.
    const ScratchFolder scratch_{"cklevel-render"};
    const fs::path dir_ = scratch_.Path();
    Level level_;
    std::string path_;
};

TEST_F(Render, NaturalSizeMatchesTilesThenMaskedSprites) {
    const fs::path png = dir_ / "out.png";
    // No zoom is given, so this also fixes the default at 16 pixels a cell.
    const Outcome r = Cklevel({"render", path_, "--graphics", (kDemo / "k1").string(), "-o", png.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    const QImage got = Load(png);
    ASSERT_EQ(got.size(), QSize(24 * 16, 17 * 16));
    const QImage want = Reference(level_, kDemo / "k1");
    EXPECT_TRUE(got == want) << "differs at" << Differences(got, want);
    // The player's helmet stands where the start is, over the interior tile.
    const QImage sheet = Load(kDemo / "k1" / "1til0000.bmp");
    // This check does not lean on the reference drawing, so it would still fail if both left the
    // start out. It compares pixel (54, 177) of the picture with (6, 177) of the sheet, since tile
    // 143 is column 0, row 11.
    EXPECT_NE(got.pixel(3 * 16 + 6, 11 * 16 + 1), sheet.pixel(143 % 13 * 16 + 6, 143 / 13 * 16 + 1));
}

// --no-sprites: the tiles alone, as the level with no objects at all draws.
TEST_F(Render, NoSpritesDrawsTheTilesAlone) {
    const fs::path png = dir_ / "tiles.png";
    const Outcome r =
        Cklevel({"render", path_, "--graphics", (kDemo / "k1").string(), "--zoom", "1", "--no-sprites", "-o", png.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    // The copy loses its objects but keeps its tiles. It is saved under another name so that the
    // fixture's own file still has its objects for the last part of the test.
    Level bare = level_;
    for (int16_t y = 0; y < bare.Height(); ++y)
        for (int16_t x = 0; x < bare.Width(); ++x) bare.SetInfo(x, y, 0);
    const std::string barePath = (dir_ / "Level06.ck1").string();
    ASSERT_TRUE(bare.Save(barePath));
    const fs::path bareOut = dir_ / "bare.png";
    // This run has no --no-sprites, so the expected picture does not depend on the option being
    // tested.
    ASSERT_EQ(Cklevel({"render", barePath, "--graphics", (kDemo / "k1").string(), "--zoom", "1", "-o", bareOut.string()}).status,
              0);
    const QImage got = Load(png), want = Load(bareOut);
    EXPECT_TRUE(got == want) << "differs at" << Differences(got, want);
    const fs::path withSprites = dir_ / "with.png";
    ASSERT_EQ(Cklevel({"render", path_, "--graphics", (kDemo / "k1").string(), "--zoom", "1", "-o", withSprites.string()}).status,
              0);
    // Without this, the test would also pass if the program drew no sprites at any time.
    EXPECT_FALSE(Load(withSprites) == got);
}

TEST_F(Render, ZoomSetsThePictureSize) {
    // A cell is 16 pixels at zoom 0 and doubles or halves with each step: zoom -4 gives 16 / 16 =
    // 1 pixel, and zoom 2 gives 16 * 4 = 64.
    const struct {
        const char* zoom;
        int cell;
    } cases[] = {{"-4", 1}, {"-2", 4}, {"-1", 8}, {"0", 16}, {"1", 32}, {"2", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("zoom ") + c.zoom);
        // A file of its own for each zoom keeps an earlier picture from being measured by mistake.
        const fs::path png = dir_ / (std::string("z") + c.zoom + ".png");
        const Outcome r = Cklevel({"render", path_, "--graphics", (kDemo / "k1").string(), "--zoom", c.zoom,
                                   "-o", png.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Load(png).size(), QSize(24 * c.cell, 17 * c.cell));
    }
}

// A long, thin level makes a picture too high or wide for PNG at a large zoom: refused
// before any picture is made, naming the largest zoom that fits, which then works.
TEST_F(Render, APictureTooLargeForPngIsRefusedWithAZoomThatFits) {
    // The zoom offered is the largest that fits, not simply the next one down. 32760 cells at zoom
    // 2 are 2096640 pixels, and at zoom 1 still 1048320, so 0 is named; 20000 cells fit at zoom 1
    // with 640000.
    const struct {
        int16_t w, h;
        const char* zoom;
        std::string message;
    } cases[] = {
        {1, 32760, "2", "a picture of 64 x 2096640 pixels cannot be stored as PNG (at most 1000000 pixels a side); "
                        "--zoom 0 would fit"},
        {32760, 1, "1", "a picture of 1048320 x 32 pixels cannot be stored as PNG (at most 1000000 pixels a side); "
                        "--zoom 0 would fit"},
        {20000, 1, "2", "a picture of 1280000 x 64 pixels cannot be stored as PNG (at most 1000000 pixels a side); "
                        "--zoom 1 would fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Level thin;
        thin.Create(c.w, c.h, 1, 7);
        const std::string level = (dir_ / "Level07.ck1").string();
        ASSERT_TRUE(thin.Save(level));
        const fs::path png = dir_ / "thin.png";
        const Outcome r = Cklevel({"render", level, "--graphics", (kDemo / "k1").string(), "--zoom", c.zoom,
                                   "-o", png.string()});
        EXPECT_EQ(r.status, 1);
        // The whole output is compared, so an extra warning or a second line would fail too.
        EXPECT_EQ(r.output, "cklevel: " + level + ": " + c.message + "\n");
        EXPECT_FALSE(fs::exists(png));
    }
    // The loop wrote this file anew on each pass, so it now holds the last case, 20000 x 1. That
    // case has to stay last for the check of zoom 1 to match its message.
    const std::string level = (dir_ / "Level07.ck1").string();
    const Outcome fits = Cklevel({"render", level, "--graphics", (kDemo / "k1").string(), "--zoom", "1",
                                  "-o", (dir_ / "fits.png").string()});
    ASSERT_EQ(fits.status, 0) << fits.output;
    EXPECT_EQ(Load(dir_ / "fits.png").size(), QSize(20000 * 32, 32));
}

TEST_F(Render, ReducedPictureTakesEachCellsPixelsFromThatCell) {
    const fs::path big = dir_ / "big.png", small = dir_ / "small.png";
    const std::string graphics = (kDemo / "k1").string();
    ASSERT_EQ(Cklevel({"render", path_, "--graphics", graphics, "-o", big.string()}).status, 0);
    ASSERT_EQ(Cklevel({"render", path_, "--graphics", graphics, "--zoom", "-2", "-o", small.string()}).status, 0);
    const QImage full = Load(big), reduced = Load(small);
    // Zoom -2 makes a cell 4 pixels wide: 24 * 4 = 96 and 17 * 4 = 68.
    ASSERT_EQ(reduced.size(), QSize(96, 68));
    // Cells clear of every object: each of their 4 x 4 pixels is one of the cell's own.
    for (int16_t y = 0; y < 17; ++y)
        for (int16_t x = 0; x < 24; ++x) {
            // A sprite covers cells right of and below its own, so the search looks up to three
            // cells left and two up. For cell (0, 0) it starts at (-3, -2), so Info must answer
            // for positions outside the level. A nonzero value that draws nothing also rules a
            // cell out.
            bool nearObject = false;
            for (int16_t oy = y - 2; oy <= y; ++oy)
                for (int16_t ox = x - 3; ox <= x; ++ox) nearObject |= level_.Info(ox, oy) != 0;
            if (nearObject) continue;
            // The 256 colours of the full-size cell are the permitted ones. Which of them the
            // reduction picks is left open, but a blend of colours or a pixel from a neighbouring
            // cell fails.
            std::vector<QRgb> own;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i) own.push_back(full.pixel(x * 16 + i, y * 16 + j));
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    ASSERT_NE(std::find(own.begin(), own.end(), reduced.pixel(x * 4 + i, y * 4 + j)), own.end())
                        << "cell " << x << "," << y;
        }
}

TEST(RenderDemo, DemoLevelsAndMapsMatchTheReference) {
    // The map level draws its start with the map picture; episode 3 has its own table.
    const struct {
        const char* level;
        const char* graphics;
    } cases[] = {{"Level80.ck1", "k1"}, {"Level01.ck2", "k2"}, {"Level01.ck3", "k3"}, {"Level80.ck3", "k3"}};
    const ScratchFolder scratch("cklevel-render");
    // The cases share one output file; the status check after each run keeps the previous case's
    // picture from being read in its place.
    const fs::path out = scratch.File("demo.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const fs::path file = kDemo / "levels" / c.level;
        // The zoom is left at its default because the reference is drawn at 16 pixels a cell.
        const Outcome r = Cklevel({"render", file.string(), "--graphics", (kDemo / c.graphics).string(), "-o",
                                   out.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        Level level;
        ASSERT_TRUE(level.Load(file.string()));
        const QImage got = Load(out), want = Reference(level, kDemo / c.graphics);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want) << "differs at" << Differences(got, want);
    }
}

// The same pictures as game files: cklevel writes the very same PNG.
TEST(RenderDemo, AGameFolderGivesTheSamePictureAsItsBitmapFolder) {
    const ScratchFolder scratch("cklevel-render");
    const fs::path out = scratch.Path();
    for (const char* name : {"Level01.ck1", "Level80.ck1", "Level01.ck2", "Level80.ck3"}) {
        SCOPED_TRACE(name);
        // In a name such as "Level01.ck1" the character at index 10 is the last one, the episode
        // digit.
        const std::string episode(1, name[10]);
        const fs::path file = kDemo / "levels" / name;
        const fs::path fromBitmaps = out / "bitmaps.png", fromGame = out / "game.png";
        Outcome r = Cklevel({"render", file.string(), "--graphics", (kDemo / ("k" + episode)).string(), "--zoom",
                             "-1", "-o", fromBitmaps.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        r = Cklevel({"render", file.string(), "--graphics", (kDemo / ("game" + episode)).string(), "--zoom", "-1",
                     "-o", fromGame.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream a(fromBitmaps, std::ios::binary), b(fromGame, std::ios::binary);
        const std::string bytesA{std::istreambuf_iterator<char>(a), {}}, bytesB{std::istreambuf_iterator<char>(b), {}};
        // Two files that could not be read would both give empty strings and compare equal, so a
        // minimum size is asked for first.
        EXPECT_GT(bytesA.size(), 100u);
        // Comparing inside EXPECT_TRUE keeps the raw PNG bytes out of the failure message.
        EXPECT_TRUE(bytesA == bytesB) << "the two pictures differ";
    }
}

TEST_F(Render, BadZoomsAreRefused) {
    // 3 and -5 lie one step outside the range. "1.5" must not pass as 1, and the empty string
    // reaches the program as an empty argument thanks to Quote.
    for (const char* zoom : {"3", "-5", "x", "1.5", ""}) {
        SCOPED_TRACE(std::string("zoom '") + zoom + "'");
        const fs::path png = dir_ / "bad.png";
        const Outcome r = Cklevel({"render", path_, "--graphics", (kDemo / "k1").string(), "--zoom", zoom,
                                   "-o", png.string()});
        EXPECT_EQ(r.status, 2) << "a command-line error";
        // A search backwards from position 0 can match at the very start alone, so this means
        // "begins with".
        EXPECT_EQ(r.output.rfind("cklevel: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find("--zoom must be a whole number from -4 to 2"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(png));
    }
}

TEST_F(Render, MissingGraphicsAreNamed) {
    // A folder that does not exist, one without the tile sheet, one short of a sprite.
    const fs::path noTiles = dir_ / "notiles", noSprite = dir_ / "nosprite";
    fs::create_directories(noTiles);
    fs::create_directories(noSprite);
    // Both folders are full copies of the demo graphics less one file, so the missing file is the
    // sole reason for the refusal.
    for (const fs::directory_entry& f : fs::directory_iterator(kDemo / "k1")) {
        const std::string name = f.path().filename().string();
        if (name != "1til0000.bmp") fs::copy_file(f.path(), noTiles / name);
        if (name != "1spr0114.bmp") fs::copy_file(f.path(), noSprite / name);
    }
    const struct {
        fs::path folder;
        std::string named;
    } cases[] = {{dir_ / "absent", "absent"}, {noTiles, "1til0000.bmp"}, {noSprite, "1spr0114.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const fs::path png = dir_ / "out.png";
        const Outcome r = Cklevel({"render", path_, "--graphics", c.folder.string(), "-o", png.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output.rfind("cklevel: " + path_ + ": ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        // One newline in all means the failure is told in a single line, even where a whole folder
        // is absent.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(fs::exists(png));
    }
}

TEST_F(Render, MissingLevelOrOutputIsAnError) {
    const std::string graphics = (kDemo / "k1").string();
    const std::string absent = (dir_ / "Level09.ck1").string();
    Outcome r = Cklevel({"render", absent, "--graphics", graphics, "-o", (dir_ / "a.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("cklevel: " + absent + ": ", 0), 0u) << r.output;

    // The episode comes from the name's last character; 4 has no graphics.
    const std::string wrongEpisode = (dir_ / "Level05.ck4").string();
    // The bytes are those of a valid level, so the name alone causes the refusal.
    fs::copy_file(path_, wrongEpisode);
    r = Cklevel({"render", wrongEpisode, "--graphics", graphics, "-o", (dir_ / "e.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("cklevel: " + wrongEpisode + ": ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("episode"), std::string::npos) << r.output;

    // Leaving out a required option is a command-line error with status 2, unlike the files above
    // that could not be used.
    r = Cklevel({"render", path_, "--graphics", graphics});
    EXPECT_EQ(r.status, 2) << "no output file given";
    r = Cklevel({"render", path_, "-o", (dir_ / "b.png").string()});
    EXPECT_EQ(r.status, 2) << "no graphics folder given";
    EXPECT_FALSE(fs::exists(dir_ / "b.png"));

    // The parent folders do not exist; the message must name the output file here, not the level.
    r = Cklevel({"render", path_, "--graphics", graphics, "-o", (dir_ / "no" / "such" / "c.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("c.png"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The picture goes through the one-step writer: what is not a regular file is refused and
// left alone, and "-" sends the same bytes to standard output.
TEST_F(Render, OutputsThatAreNotRegularFilesAreRefusedAndDashIsStandardOutput) {
    const std::string graphics = (kDemo / "k1").string();
    const fs::path fifo = dir_ / "pipe.png", full = dir_ / "full.png", png = dir_ / "ok.png";
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so a program
    // that did not check the file type first could hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The link leads to a device on which writes fail for lack of space, so it stands for an
    // output that can be opened but not filled.
    fs::create_symlink("/dev/full", full);
    for (const fs::path& out : {fifo, full}) {
        SCOPED_TRACE(out.string());
        const Outcome r = Cklevel({"render", path_, "--graphics", graphics, "--zoom", "-4", "-o", out.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "cklevel: " + out.string() + ": not a regular file\n");
    }
    // A writer that renamed a finished file over its target would have replaced the FIFO or the
    // link, so both are looked at again afterwards.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(full));

    ASSERT_EQ(Cklevel({"render", path_, "--graphics", graphics, "-o", png.string()}).status, 0);
    std::ifstream in(png, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Outcome piped = Cklevel({"render", path_, "--graphics", graphics, "-o", "-"});
    EXPECT_EQ(piped.status, 0);
    // The captured output includes standard error, so equality also shows that no message was
    // mixed into the picture.
    EXPECT_EQ(piped.output, file);
}

}  // namespace
