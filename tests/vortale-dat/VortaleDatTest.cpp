// vortale-dat is run as a program on episode folders built here, and what it writes is
// read back with the editor's own reader of vortale.dat.
#include "DataFile.h"
#include "ScratchFolder.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <algorithm>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this. RunTool hands it to posix_spawn so that the tool
// runs in the test's own environment.
extern char** environ;

namespace fs = std::filesystem;
using vortale::DataFile;
using vortale::Picture;

namespace {

// The position in the table is the palette index that the data file stores for a pixel. Entry 6 is
// brown, with half the green the other dark colours would suggest.
constexpr std::array<uint32_t, 16> kEga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The bitmap behind each info value 1, 2, ... of the episodes (the windowed editor's
// sprite slots from 1 up).
const std::array<std::vector<int>, 3> kSlotFiles = {{
    {48, 60, 75, 88, 98, 112, 112, 112, 112, 114},
    {74, 48, 96, 103, 112, 126, 128},
    {63, 47, 85, 122, 77, 93, 109, 111, 107, 107, 67, 114, 146, 103, 104, 0, 0, 0},
}};

// This bitmap is drawn larger than a picture record can hold.
constexpr int kHugeSprite = 146;

// Gives the whole file unchanged, since stream buffer iterators skip no white space. A file that
// cannot be opened gives an empty vector, not an error, so callers have to compare the contents or
// the size.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream closes it before the function returns, so a
// tool started next sees all of the text.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// An exit code of -1 stands for a tool that could not be started or was ended by a signal. No
// assertion here expects it, so both show up as failures.
struct ToolRun {
    int exitCode = -1;
    std::string err;
};

// Starts the tool directly, without a shell, so arguments reach it exactly as given, and waits for
// it to end. Its error output goes to stderr.txt in the scratch folder, emptied at each run.
// stdoutTo is opened without O_CREAT, so it must name something that exists, such as /dev/null or
// /dev/full.
ToolRun RunTool(const std::vector<std::string>& args, const fs::path& scratch, const char* stdoutTo = "/dev/null") {
    const fs::path errPath = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutTo, O_WRONLY, 0);
    // The list has to be complete before argv takes pointers into it: adding a string later could
    // move the others and leave those pointers dangling.
    std::vector<std::string> all = {VORTALE_DAT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    // A return value other than 0 is an error number and leaves no child to wait for.
    if (posix_spawn(&pid, VORTALE_DAT_EXE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The status is a packed value: the exit code can be taken out only when the child ended
        // by exiting.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid, when the tool has written all it will write.
    const auto err = ReadBytes(errPath);
    run.err.assign(err.begin(), err.end());
    return run;
}

// Adds the opaque alpha byte that a QRgb carries in its top 8 bits.
QRgb Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

// Tile n of a test sheet: its number in binary along row 0 (white for a set bit), the
// rest a diagonal pattern through all 16 colours.
uint8_t TileColour(int n, int x, int y) {
    // Column x shows bit x, lowest first: tile 5 has white at columns 0 and 2. Ten columns count
    // to 1023, more than the 702 tiles of the largest sheet here.
    if (y == 0 && x < 10) return (n >> x & 1) ? 15 : 0;
    // For example, tile 5 at (3, 2) is 5 + 3 + 6 = 14.
    return uint8_t((n + x + 3 * y) % 16);
}

// Draws as many whole tiles as fit, numbered row by row from the top left. What is left over at
// the right and bottom keeps the fill colour, so a partial tile cut by mistake would not match
// TileColour.
QImage TileSheet(int width, int height) {
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Rgb(0x00AA00));
    const int perRow = width / 16;
    // The integer division rounds down to whole tiles: a height of 871 gives 54 rows, 864 pixels,
    // and leaves 7 undrawn.
    for (int y = 0; y < height / 16 * 16; ++y)
        for (int x = 0; x < perRow * 16; ++x)
            sheet.setPixel(x, y, Rgb(kEga[TileColour((y / 16) * perRow + x / 16, x % 16, y % 16)]));
    return sheet;
}

// Sprite bitmaps: the panel is (number + 5) pixels wide, so the picture's width tells
// which file it was cut from. Inside the mask's shape (columns 1..3, rows 1..3) the
// sprite has white at (1,1), black at (2,1) and pattern colours elsewhere; the mask is
// white around it, one pixel of it only nearly white; the right panel is junk.
struct SpriteShape {
    // Beyond 255 in both directions, which the sprite test expects to be cut off at 255.
    static int Panel(int number) { return number == kHugeSprite ? 300 : number + 5; }
    // Heights are 7, 8 and 9 for episodes 1 to 3, so a picture's height tells its episode as its
    // width tells its file.
    static int Height(int episode, int number) { return number == kHugeSprite ? 260 : 6 + episode; }
    static bool Inside(int x, int y) { return x >= 1 && x <= 3 && y >= 1 && y <= 3; }
    // The fixed black pixel lies inside the shape, where it must stay black and not turn
    // see-through. Elsewhere file 48 at (3, 3), for example, has (48 + 3 + 6) % 16 = 9.
    static uint8_t Colour(int number, int x, int y) {
        if (x == 1 && y == 1) return 15;
        if (x == 2 && y == 1) return 0;
        return uint8_t((number + x + 2 * y) % 16);
    }
};

// Lays out sprite, mask and junk panels side by side, with one column more than the three need.
// The width is therefore no multiple of three, yet the picture cut from it must be exactly one
// panel wide.
QImage SpriteBitmap(int episode, int number) {
    const int panel = SpriteShape::Panel(number), height = SpriteShape::Height(episode, number);
    QImage image(panel * 3 + 1, height, QImage::Format_RGB32);
    // This fill is what remains as the junk panel and the extra column; were any of it taken into
    // a sprite, the pixel checks would fail.
    image.fill(Rgb(0xAA00AA));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < panel; ++x) {
            const bool inside = SpriteShape::Inside(x, y);
            // Black is used outside the shape as well, so the first panel alone cannot tell a
            // black pixel of the sprite from its surroundings. Only the mask can.
            image.setPixel(x, y, Rgb(inside ? kEga[SpriteShape::Colour(number, x, y)] : 0));
            image.setPixel(panel + x, y, Rgb(inside ? 0x000000 : 0xFFFFFF));
        }
    // The mask's top right corner, outside the shape: a mask pixel this close to white must still
    // count as see-through.
    image.setPixel(panel + panel - 1, 0, Rgb(0xF4F4F4));
    return image;
}

// A file name spelt differently in each episode's folder: lower, upper, mixed case.
std::string Spelt(int episode, std::string name) {
    // Only letters change. In episode 3 every second character is raised, so 3til0000.bmp becomes
    // 3TiL0000.BmP. The tool is given folders only and has to find the files whatever their case.
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = episode == 2 || (episode == 3 && i % 2 == 1);
        if (upper && name[i] >= 'a' && name[i] <= 'z') name[i] = char(name[i] - 'a' + 'A');
    }
    return name;
}

// File 126 of episode 2 becomes 2spr0126.bmp, before Spelt changes the case.
std::string SpriteName(int episode, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%dspr%04d.bmp", episode, number);
    return name;
}

// Off-EGA colours of the episode 2 sheet and the palette entries they come out as.
struct NearCase {
    uint32_t rgb;
    uint8_t index;
};
// One case for each palette entry, in order, filling exactly one 16-pixel row. For example,
// 0x222222 is 0x22 a channel away from black but 0x33 away from 0x555555, so it becomes 0. Entry 6
// is an exact match.
constexpr NearCase kNearCases[] = {
    {0x222222, 0}, {0x0000C0, 1}, {0x00B000, 2}, {0x10A0B0, 3}, {0x800000, 4}, {0xA010A0, 5},
    {0xAA5500, 6}, {0xA0A0A0, 7}, {0x606060, 8}, {0x5050F0, 9}, {0x40FF40, 10}, {0x60F0F0, 11},
    {0xF06060, 12}, {0xFF50FF, 13}, {0xFFFF00, 14}, {0xF0F0F0, 15},
};

// Gives each test a fresh set of three episode folders and an empty output folder, so a test may
// delete or damage what it likes. The tests run the tool through Build or BuildOrFail and read the
// result back from out_.
class VortaleDat : public ::testing::Test {
public:
    void SetUp() override {
        for (int e = 1; e <= 3; ++e) {
            fs::create_directory(Folder(e));
            // Some numbers occur more than once in the slot table; the same bitmap is then simply
            // written again.
            for (int number : Numbers(e))
                ASSERT_TRUE(SpriteBitmap(e, number).save(QString::fromStdString(SpritePath(e, number).string()), "BMP"));
        }
        // 208 by 48 pixels make 13 tiles a row in 3 rows: 39 tiles with nothing left over.
        SaveSheet(1, TileSheet(208, 48));
        // Two tiles a row: the colour cases, then plain yellow.
        QImage sheet(32, 16, QImage::Format_RGB32);
        // This is palette entry 14, so the second tile must come out as 14 throughout.
        sheet.fill(Rgb(0xFFFF55));
        // All 16 cases fall in row 0 of the first tile, since i / 16 is 0 for each of them.
        for (size_t i = 0; i < std::size(kNearCases); ++i) sheet.setPixel(int(i % 16), int(i / 16), Rgb(kNearCases[i].rgb));
        SaveSheet(2, sheet);
        // 13 whole tiles a row and 54 whole rows (702 tiles) with partial ones around.
        SaveSheet(3, TileSheet(215, 54 * 16 + 7));
        // The output has a folder to itself, so tests can count its entries to find leftover
        // temporaries. The tool's stderr.txt goes to root_ and does not disturb the count.
        out_ = root_ / "out" / "vortale.dat";
        fs::create_directory(out_.parent_path());
    }

    fs::path Folder(int episode) const { return root_ / ("k" + std::to_string(episode)); }
    // The path as it is spelt on disk, which is what a test needs to remove or overwrite the
    // sheet. Messages about a missing file use the plain lower-case name instead.
    fs::path SheetPath(int episode) const {
        return Folder(episode) / Spelt(episode, std::to_string(episode) + "til0000.bmp");
    }
    fs::path SpritePath(int episode, int number) const {
        return Folder(episode) / Spelt(episode, SpriteName(episode, number));
    }
    static std::vector<int> Numbers(int episode) {
        std::vector<int> numbers = kSlotFiles[size_t(episode - 1)];
        // Episode 3 has file 0 in its slot table already. Episode 2 gets none here, so a test that
        // takes the start marker from it has to write one first.
        if (episode == 1) numbers.push_back(0); // the start marker
        return numbers;
    }
    void SaveSheet(int episode, const QImage& sheet) {
        ASSERT_TRUE(sheet.save(QString::fromStdString(SheetPath(episode).string()), "BMP"));
    }
    // Returns the run unchecked, for tests that expect a failure.
    ToolRun Build() { return RunTool({Folder(1), Folder(2), Folder(3), out_}, root_); }
    // A good run must also be silent: anything on the error output fails the test, even with exit
    // code 0.
    void BuildOrFail() {
        const ToolRun run = Build();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.err, "");
    }

    // Must stay declared before root_, as members are initialised in the order of their
    // declaration and root_ is taken from it.
    const ScratchFolder scratch_{"vortale-dat"};
    const fs::path root_ = scratch_.Path();
    fs::path out_;
};

// Compares every pixel of the sheet of episode 1, so a tile cut from the wrong place, or stored by
// columns, is found at its first differing pixel.
TEST_F(VortaleDat, TilesAreCutRowByRowIntoEgaIndexes) {
    BuildOrFail();
    const DataFile file(out_.string());
    std::array<Picture, vortale::kMaxTiles> tiles;
    int32_t count = 0;
    ASSERT_TRUE(file.ReadTiles(1, tiles, count));
    // 13 tiles a row times 3 rows.
    ASSERT_EQ(count, 39);
    for (int n = 0; n < count; ++n) {
        ASSERT_EQ(tiles[size_t(n)].width, 16);
        ASSERT_EQ(tiles[size_t(n)].height, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(tiles[size_t(n)].pixels[size_t(y * 16 + x)], TileColour(n, x, y))
                    << "tile " << n << " at " << x << "," << y;
    }
}

// Each case pixel is compared with the index beside it in kNearCases, with the colour printed in
// hex on a mismatch.
TEST_F(VortaleDat, ColoursOffTheEgaPaletteTakeTheNearestEntry) {
    BuildOrFail();
    std::array<Picture, vortale::kMaxTiles> tiles;
    int32_t count = 0;
    ASSERT_TRUE(DataFile(out_.string()).ReadTiles(2, tiles, count));
    ASSERT_EQ(count, 2); // a 32-pixel-wide sheet holds two tiles a row
    for (size_t i = 0; i < std::size(kNearCases); ++i)
        EXPECT_EQ(int(tiles[0].pixels[i]), int(kNearCases[i].index)) << std::hex << kNearCases[i].rgb;
    // The plain yellow tile also shows that the second tile starts at column 16 and takes in
    // nothing of the colour cases.
    for (uint8_t pixel : tiles[1].pixels) ASSERT_EQ(pixel, 14);
}

TEST_F(VortaleDat, TileCountStopsAt690AndPartialTilesAreDropped) {
    BuildOrFail();
    std::array<Picture, vortale::kMaxTiles> tiles;
    int32_t count = 0;
    ASSERT_TRUE(DataFile(out_.string()).ReadTiles(3, tiles, count));
    // The sheet has 702 whole tiles, so 12 are dropped. Tiles 12 and 13 lie on either side of the
    // first row's end: if the partial column were counted as a tile, 13 would already be wrong.
    ASSERT_EQ(count, 690);
    // Tile 689 is the sheet's tile at row 53, column 0, with its number in its top row.
    for (int n : {0, 12, 13, 688, 689})
        for (int x = 0; x < 16; ++x) ASSERT_EQ(tiles[size_t(n)].pixels[size_t(x)], TileColour(n, x, 0)) << n;
    // The block holds exactly 690 records: the next block starts right after them.
    const auto bytes = ReadBytes(out_);
    // Reads four bytes, lowest first. The top byte is widened before the shift, because as an int
    // a value of 128 or more would run into the sign bit.
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
    // The header's values at 24 and 28 are the starts of this block and the next. Each tile takes
    // 258 bytes, its 256 pixels and two more, so the block is 4 + 178020 = 178024 bytes long.
    EXPECT_EQ(u32(28) - u32(24), 4u + 690u * 258u);
}

// Size and pixels together identify the source: the width gives the file number, the height the
// episode. Picture k is checked against entry k of kSlotFiles, so repeated files must be stored
// again for each slot.
TEST_F(VortaleDat, SpritePictureKIsSlotKPlusOneWithItsMaskAsTransparency) {
    BuildOrFail();
    const DataFile file(out_.string());
    for (int e = 1; e <= 3; ++e) {
        SCOPED_TRACE("episode " + std::to_string(e));
        std::array<Picture, vortale::kMaxSprites> sprites;
        int32_t count = 0;
        ASSERT_TRUE(file.ReadSprites(e, sprites, count));
        const auto& files = kSlotFiles[size_t(e - 1)];
        ASSERT_EQ(count, int32_t(files.size()));
        for (size_t k = 0; k < files.size(); ++k) {
            const int number = files[k];
            const Picture& sprite = sprites[k];
            SCOPED_TRACE("sprite " + std::to_string(k) + " from file " + std::to_string(number));
            // Only the huge sprite is affected: its 300 by 260 panel comes out as 255 by 255, the
            // top left part of it.
            const int width = std::min(SpriteShape::Panel(number), 255);
            const int height = std::min(SpriteShape::Height(e, number), 255);
            ASSERT_EQ(sprite.width, width);
            ASSERT_EQ(sprite.height, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // 255 marks a see-through pixel. Black inside the shape must stay 0, and the
                    // nearly white mask pixel at the top right must give 255 too.
                    const uint8_t expected = SpriteShape::Inside(x, y) ? SpriteShape::Colour(number, x, y) : 255;
                    // Rows are stored at the cut width, so for the huge sprite the step from row
                    // to row is 255, not 300.
                    ASSERT_EQ(int(sprite.pixels[size_t(y * width + x)]), int(expected)) << x << "," << y;
                }
        }
    }
}

// The marker is file 0 of episode 1, which is 5 wide and 7 high by SpriteShape.
TEST_F(VortaleDat, StartMarkerIsEpisodeOnesPlayerAndTitleFitsTheScreen) {
    BuildOrFail();
    Picture marker, title;
    ASSERT_TRUE(DataFile(out_.string()).ReadMarkers(marker, title));
    ASSERT_EQ(marker.width, SpriteShape::Panel(0));
    ASSERT_EQ(marker.height, SpriteShape::Height(1, 0));
    EXPECT_EQ(marker.pixels[0], 255);
    EXPECT_EQ(marker.pixels[size_t(1 * marker.width + 1)], 15);
    // Pattern colour at (3, 3): 0 + 3 + 6 = 9.
    EXPECT_EQ(marker.pixels[size_t(3 * marker.width + 3)], SpriteShape::Colour(0, 3, 3));

    // The menu draws the title at (1, 0) of the 320x200 screen, opaque, over colour 4.
    ASSERT_FALSE(title.Empty());
    // Drawing starts at column 1, which leaves 319 columns for the picture.
    EXPECT_LE(1 + title.width, 320);
    EXPECT_LE(title.height, 200);
    std::map<uint8_t, int> colours;
    for (uint8_t pixel : title.pixels) ++colours[pixel];
    // The map is sorted by key, so its last entry is the highest colour. Being below 16 also rules
    // out 255, the see-through value.
    EXPECT_EQ(colours.rbegin()->first < 16, true) << "only the 16 screen colours, no transparency";
    EXPECT_GE(colours.size(), 4u);
}

// Glyphs the editor prints for a purpose of its own, beside the printable characters.
constexpr int kUsedGlyphs[] = {9, 10, 11, 12, 15, 17, 19, 21, 23, 24, 25, 26, 27, 28, 29, 30, 127};

// A glyph pixel that is not see-through counts as ink. The row step of 8 relies on glyphs being 8
// pixels wide.
bool Ink(const Picture& glyph, int x, int y) { return glyph.pixels[size_t(y * 8 + x)] != 255; }

// Checks in both directions: a glyph in use must have ink and one not in use must be blank. A
// glyph newly drawn in the font therefore has to be entered in kUsedGlyphs as well.
TEST_F(VortaleDat, FontHasEveryGlyphTheEditorPrints) {
    BuildOrFail();
    std::array<Picture, vortale::kGlyphs> font;
    ASSERT_TRUE(DataFile(out_.string()).ReadFont(font));
    std::vector<bool> used(128, false);
    for (int c : kUsedGlyphs) used[size_t(c)] = true;
    // The space, 32, is left out on purpose of the check: it has to be blank.
    for (int c = 33; c <= 126; ++c) used[size_t(c)] = true;
    for (int c = 0; c < 128; ++c) {
        const Picture& glyph = font[size_t(c)];
        ASSERT_EQ(glyph.width, 8) << c;
        ASSERT_EQ(glyph.height, 8) << c;
        int ink = 0;
        for (uint8_t pixel : glyph.pixels) {
            ASSERT_TRUE(pixel == 0 || pixel == 255) << "glyph " << c << ": black ink on see-through paper";
            // The comparison adds 1 for each black pixel.
            ink += pixel == 0;
        }
        if (used[size_t(c)])
            EXPECT_GT(ink, 0) << "glyph " << c << " is blank";
        else
            EXPECT_EQ(ink, 0) << "glyph " << c << " should be blank";
    }
    // The four marker frames differ, or the marker would not move.
    for (int a = 9; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) EXPECT_NE(font[size_t(a)].pixels, font[size_t(b)].pixels) << a << " " << b;
    // Confusable pairs stay apart.
    EXPECT_NE(font['0'].pixels, font['O'].pixels);
    EXPECT_NE(font['1'].pixels, font['l'].pixels);
    EXPECT_NE(font['I'].pixels, font['l'].pixels);
}

// The pairs show the frame's layout: 23, 24, 25 are the top left corner, top edge and top right
// corner, 26 and 27 the left and right sides, and 28, 29, 30 the bottom row. An edge is also
// paired with itself, because it repeats along a longer frame.
TEST_F(VortaleDat, FramePiecesJoinWithoutGaps) {
    BuildOrFail();
    std::array<Picture, vortale::kGlyphs> font;
    ASSERT_TRUE(DataFile(out_.string()).ReadFont(font));
    // Left glyph's last column against the right glyph's first, row by row.
    const std::pair<int, int> sideBySide[] = {{23, 24}, {24, 24}, {24, 25}, {28, 29}, {29, 29}, {29, 30}};
    // Ink must meet ink and blank must meet blank, so a line that shifts by a row between two
    // pieces fails. Two blank sides would match as well, which is why the last check asks for ink
    // at the side.
    for (auto [left, right] : sideBySide)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(Ink(font[size_t(left)], 7, y), Ink(font[size_t(right)], 0, y)) << left << "|" << right << " row " << y;
    // Upper glyph's last row against the lower glyph's first, column by column.
    const std::pair<int, int> stacked[] = {{23, 26}, {26, 26}, {26, 28}, {25, 27}, {27, 27}, {27, 30}};
    // The same comparison turned by a quarter: row 7 of the upper glyph against row 0 of the
    // lower, for the frame's two sides.
    for (auto [upper, lower] : stacked)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Ink(font[size_t(upper)], x, 7), Ink(font[size_t(lower)], x, 0)) << upper << "/" << lower << " col " << x;
    // The edges do reach the cell's sides.
    EXPECT_TRUE(Ink(font[24], 0, 2) || Ink(font[24], 0, 3));
}

// Finds the screen both through the reader and by counting bytes, so nothing may stand between the
// font and the screen or after it.
TEST_F(VortaleDat, FileEndsWithTheExitScreenRightAfterTheFont) {
    BuildOrFail();
    const auto bytes = ReadBytes(out_);
    const auto screen = DataFile(out_.string()).ReadExitScreen();
    ASSERT_EQ(screen.size(), 3680u);
    ASSERT_TRUE(std::equal(screen.begin(), screen.end(), bytes.end() - 3680));
    const uint32_t font = uint32_t(bytes[28]) | bytes[29] << 8 | bytes[30] << 16 | uint32_t(bytes[31]) << 24;
    // The font starts at the offset stored at byte 28 and takes 4 bytes and 128 glyphs of 66
    // bytes, 64 pixels and two more. With the screen that makes 12132 bytes from the font's start
    // to the end of the file.
    EXPECT_EQ(bytes.size(), size_t(font) + 4 + 128 * 66 + 3680);

    std::string text;
    std::set<uint8_t> attributes;
    // The screen is a run of pairs, character then attribute: 3680 bytes make 1840 cells.
    for (size_t i = 0; i < screen.size(); i += 2) {
        text += char(screen[i]);
        attributes.insert(screen[i + 1]);
    }
    EXPECT_NE(text.find("Thanks for using Vortale"), std::string::npos);
    // In the PC's character set these bytes are a double-lined top left corner followed by two
    // horizontal bars.
    EXPECT_NE(text.find("\xC9\xCD\xCD"), std::string::npos) << "a box-drawn frame";
    EXPECT_EQ(attributes.count(0), 0u) << "no black-on-black cells";
    EXPECT_GE(attributes.size(), 3u);
}

TEST_F(VortaleDat, ReplacesAnExistingFileAndLeavesNoTemporaries) {
    WriteText(out_, "old");
    // What a run killed while writing leaves beside the file: the next run removes it.
    WriteText(out_.string() + ".tmpK1ll3d", "half a data file");
    BuildOrFail();
    // The exit screen alone takes 3680 bytes, so a larger file can no longer be the three bytes
    // written above.
    EXPECT_GT(fs::file_size(out_), 3680u);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out_.parent_path())) ++entries;
    // Only vortale.dat may remain: both the planted leftover and the tool's own temporary have to
    // be gone.
    EXPECT_EQ(entries, 1u);
}

// One way to make a build fail. The functions take the fixture as an argument because the paths
// exist only once a test has been set up, and they can reach its members because those are public.
struct Breakage {
    const char* name;
    std::function<void(VortaleDat&)> breakIt;
    // Asked for after the run, so it sees the changes breakIt made, such as a new out_.
    std::function<std::string(VortaleDat&)> blamed; // the path the message must name
};

// Runs one test body over the table of breakages. The parameter is an index into Cases, so a new
// case needs only a new row.
class VortaleDatFailure : public VortaleDat, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Breakage>& Cases() {
        // Built at the first call. The instantiation below asks for the size and the names outside
        // any test, when no fixture exists.
        static const std::vector<Breakage> cases = {
            {"missing_folder", [](VortaleDat& t) { fs::remove_all(t.Folder(2)); },
             [](VortaleDat& t) { return t.Folder(2).string(); }},
            {"missing_tile_bitmap", [](VortaleDat& t) { fs::remove(t.SheetPath(3)); },
             [](VortaleDat&) { return std::string("3til0000.bmp"); }},
            {"unreadable_tile_bitmap", [](VortaleDat& t) { WriteText(t.SheetPath(1), "not a bitmap"); },
             [](VortaleDat& t) { return t.SheetPath(1).filename().string(); }},
            {"missing_sprite_bitmap", [](VortaleDat& t) { fs::remove(t.SpritePath(2, 126)); },
             [](VortaleDat&) { return std::string("2spr0126.bmp"); }},
            {"missing_start_marker", [](VortaleDat& t) { fs::remove(t.SpritePath(1, 0)); },
             [](VortaleDat&) { return std::string("1spr0000.bmp"); }},
            {"output_folder_missing", [](VortaleDat& t) { t.out_ = t.root_ / "nowhere" / "vortale.dat"; },
             [](VortaleDat& t) { return t.out_.string(); }},
            // No write bit at all: refused even for the superuser.
            {"read_only_output", [](VortaleDat& t) { fs::permissions(t.out_, fs::perms::owner_read | fs::perms::group_read); },
             [](VortaleDat& t) { return t.out_.string() + ": read-only file, left as it was"; }},
        };
        return cases;
    }
};

TEST_P(VortaleDatFailure, OneLineNamingThePathExitOneOldFileKept) {
    const Breakage& breakage = Cases()[size_t(GetParam())];
    // The old file has to be there before the breakage, since one case takes away its write
    // permission.
    WriteText(out_, "old");
    breakage.breakIt(*this);
    const ToolRun run = Build();
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.err.empty());
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(run.err.rfind("vortale-dat: ", 0), 0u) << run.err;
    // The message has to end its line and may hold no other line break.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(breakage.blamed(*this)), std::string::npos) << run.err;
    // Spelt out instead of using out_, because the case with the missing output folder points out_
    // somewhere else. The old file must survive there too.
    const fs::path kept = root_ / "out" / "vortale.dat";
    const auto bytes = ReadBytes(kept);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(kept.parent_path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

// The end of Range is not included, so the indexes run from 0 to the last row. The row's name
// becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VortaleDatFailure, ::testing::Range(0, int(VortaleDatFailure::Cases().size())),
                         [](const auto& info) { return std::string(VortaleDatFailure::Cases()[size_t(info.param)].name); });

// "-" for an episode the user does not have: its blocks hold nothing, and the start
// marker is the player of the first episode given.
TEST_F(VortaleDat, AnEpisodeGivenAsDashHasNoPicturesAndTheFirstGivenHasTheMarker) {
    fs::remove_all(Folder(1));  // neither its folder nor its player is needed
    // SetUp writes no file 0 for episode 2, which is needed now that it is the first episode
    // given.
    ASSERT_TRUE(SpriteBitmap(2, 0).save(QString::fromStdString(SpritePath(2, 0).string()), "BMP"));
    const ToolRun run = RunTool({"-", Folder(2), "-", out_}, root_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DataFile file(out_.string());
    for (int e : {1, 3}) {
        std::array<Picture, vortale::kMaxTiles> tiles;
        std::array<Picture, vortale::kMaxSprites> sprites;
        // Starting at -1 shows that the reader itself sets the count to 0 for an empty block.
        int32_t tileCount = -1, spriteCount = -1;
        EXPECT_TRUE(file.ReadTiles(e, tiles, tileCount));
        EXPECT_TRUE(file.ReadSprites(e, sprites, spriteCount));
        EXPECT_EQ(tileCount, 0) << e;
        EXPECT_EQ(spriteCount, 0) << e;
    }
    std::array<Picture, vortale::kMaxTiles> tiles;
    int32_t tileCount = 0;
    ASSERT_TRUE(file.ReadTiles(2, tiles, tileCount));
    EXPECT_EQ(tileCount, 2);
    Picture marker, title;
    ASSERT_TRUE(file.ReadMarkers(marker, title));
    EXPECT_EQ(marker.width, SpriteShape::Panel(0)) << "episode 2's player";
    // The height is what tells the episodes apart: 8 here, 7 for episode 1, while the width is 5
    // for file 0 in either.
    EXPECT_EQ(marker.height, SpriteShape::Height(2, 0));

    const ToolRun none = RunTool({"-", "-", "-", out_}, root_);
    // The argument count is right, so this is a failed run with code 1, not a usage error with
    // code 2.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "vortale-dat: -: no episode has graphics; give the folder of at least one\n");
}

TEST_F(VortaleDat, WrongArgumentCountIsAUsageError) {
    for (size_t n : {0u, 3u, 5u}) {
        // Cut down to n arguments: none, the three folders without an output, or one more than the
        // four that are wanted.
        std::vector<std::string> args = {Folder(1), Folder(2), Folder(3), out_, out_};
        args.resize(n);
        const ToolRun run = RunTool(args, root_);
        EXPECT_EQ(run.exitCode, 2) << n;
        EXPECT_NE(run.err.find("usage: vortale-dat"), std::string::npos) << n;
    }
    // A refused call must not have created the output.
    EXPECT_FALSE(fs::exists(out_));
}

TEST_F(VortaleDat, HelpOrVersionThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(RunTool({option}, root_).exitCode, 0);
        // On Linux each write to /dev/full fails as if the disk were full. Output is usually
        // buffered, so the error may appear only when it is flushed, and the tool must notice it
        // even then.
        const ToolRun full = RunTool({option}, root_, "/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_EQ(full.err, "vortale-dat: stdout: cannot write: No space left on device\n");
    }
}

// The demo's game folders hold the same pictures as its bitmap folders: the same file.
TEST(VortaleDatDemo, GameFoldersGiveTheSameFileAsTheBitmapFolders) {
    const fs::path demo = KEEN_DEMO_DIR;
    const ScratchFolder folder("vortale-dat-game");
    const fs::path scratch = folder.Path();
    const fs::path fromBitmaps = scratch / "bitmaps.dat", fromGame = scratch / "game.dat", mixed = scratch / "mixed.dat";
    ToolRun run = RunTool({demo / "k1", demo / "k2", demo / "k3", fromBitmaps}, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunTool({demo / "game1", demo / "game2", demo / "game3", fromGame}, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunTool({demo / "game1", demo / "k2", demo / "game3", mixed}, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> expected = ReadBytes(fromBitmaps);
    // Guards the comparisons below: ReadBytes gives nothing for a file it cannot open, and two
    // empty results would be equal.
    EXPECT_GT(expected.size(), 100000u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both files.
    EXPECT_TRUE(ReadBytes(fromGame) == expected);
    EXPECT_TRUE(ReadBytes(mixed) == expected);
}

// The graphics the build draws for the demo: whatever their pictures, the file built
// from them holds every sprite of the table and the sheets' tiles.
TEST(VortaleDatDemo, BuildsFromTheDemoGraphics) {
    const fs::path demo = KEEN_DEMO_DIR;
    if (!fs::is_directory(demo / "k1") || !fs::is_directory(demo / "k2") || !fs::is_directory(demo / "k3"))
        GTEST_SKIP() << "no demo graphics in " << demo;
    const ScratchFolder folder("vortale-dat-demo");
    const fs::path scratch = folder.Path(), out = scratch / "vortale.dat";
    const ToolRun run = RunTool({demo / "k1", demo / "k2", demo / "k3", out}, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DataFile file(out.string());
    for (int e = 1; e <= 3; ++e) {
        std::array<Picture, vortale::kMaxTiles> tiles;
        std::array<Picture, vortale::kMaxSprites> sprites;
        int32_t tileCount = 0, spriteCount = 0;
        ASSERT_TRUE(file.ReadTiles(e, tiles, tileCount));
        ASSERT_TRUE(file.ReadSprites(e, sprites, spriteCount));
        // The sheet is opened here as well, so the expected count follows from its real size.
        const QImage sheet(QString::fromStdString((demo / ("k" + std::to_string(e)) / (std::to_string(e) + "til0000.bmp")).string()));
        ASSERT_FALSE(sheet.isNull());
        // Whole tiles only, and no more than the 690 that the file holds for an episode.
        EXPECT_EQ(tileCount, std::min((sheet.width() / 16) * (sheet.height() / 16), 690)) << e;
        EXPECT_EQ(spriteCount, int32_t(kSlotFiles[size_t(e - 1)].size())) << e;
        for (int k = 0; k < spriteCount; ++k) {
            EXPECT_FALSE(sprites[size_t(k)].Empty()) << e << ":" << k;
            // A sprite without a single 255 would mean that its mask was not applied.
            EXPECT_TRUE(std::count(sprites[size_t(k)].pixels.begin(), sprites[size_t(k)].pixels.end(), 255) > 0)
                << "sprite " << e << ":" << k << " has no see-through pixel";
        }
    }
    Picture marker, title;
    EXPECT_TRUE(file.ReadMarkers(marker, title));
    EXPECT_FALSE(marker.Empty());
}

} // namespace
