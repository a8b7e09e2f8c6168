// The "Level Statistics" screen, driven through the scripted platform with a data file
// whose tiles and sprites are all different, so every picture can be found on screen.
#include "KnownLevels.h"
#include "LevelData.h"
#include "LevelStats.h"
#include "Program.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"
#include "StatisticsScreen.h"
#include "vortale_dat_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace vortale {
namespace {

using dattest::BuildDat;
using dattest::DatContents;
using dattest::MakePicture;
using dattest::WriteFile;

// The colour the statistics screen leaves wherever nothing is drawn, so it also stands for a mark
// or sprite that is absent.
constexpr uint8_t kWhite = 15;

// Enough tiles and sprites for every row of the three tables; tile i of episode e has
// pixels from seed e * 50 + i, so neighbouring tiles differ in every pixel.
DatContents StatisticsContents() {
    // Small() supplies the font, title, start marker and exit screen that a complete file needs;
    // only the tiles and sprites are replaced.
    DatContents c = DatContents::Small();
    // The tests look up pictures by index, up to sprite 9 in episode 1 and sprite 12 in episode 3,
    // so those two counts cannot shrink.
    const int sprites[3] = {10, 7, 13};
    for (int e = 0; e < 3; ++e) {
        c.tiles[size_t(e)].clear();
        // The seed wraps at 256, so tiles 256 apart in one episode have equal pixels: in the
        // second episode tile 306 has seed 50 + 306 - 256 = 100, the same as tile 50.
        for (int i = 0; i < 320; ++i) c.tiles[size_t(e)].push_back(MakePicture(16, 16, uint8_t(e * 50 + i)));
        c.sprites[size_t(e)].clear();
        for (int i = 0; i < sprites[e]; ++i)
            c.sprites[size_t(e)].push_back(MakePicture(uint8_t(10 + i), uint8_t(12 + e), uint8_t(90 + 9 * e + i)));
    }
    return c;
}

class StatisticsScreenTest : public ::testing::Test {
protected:
    // The folder must be mapped and the data file written before StartUp runs, because the program
    // is started against that file.
    void SetUp() override {
        platform.SetDrive('C', folder.Path());
        platform.ChangeWorkingDirectory(folder.Path());
        WriteFile(folder.Path() + "/vortale.dat", BuildDat(contents));
        program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors);
        ASSERT_TRUE(program->StartUp());
    }

    // A new level of the episode (border 144 or 245, interior 143), with its graphics.
    void NewLevel(int16_t episode, int16_t width = 20, int16_t height = 13) {
        ProgramState& s = program->State();
        if (s.episode != episode) {
            s.episode = episode;
            program->LoadEpisodeGraphics();
        }
        CreateLevel(*program, width, height);
    }
    void Tile(int x, int y, int16_t v) { program->State().document.SetTile(x, y, v); }
    void Info(int x, int y, int16_t v) { program->State().document.SetInfo(x, y, v); }

    // Shows the screen and returns once the scripted key has closed it.
    const Screen& Show() {
        // The key is queued first because ShowStatistics does not return until a key closes the
        // screen. No keys left afterwards shows that it was this key that was consumed.
        platform.After(1).Key("x");
        ShowStatistics(*program);
        EXPECT_EQ(platform.KeysLeft(), 0u);
        return program->GetScreen();
    }

    // The shadow is one string of 40 characters per row, so column 2 of row 18 starts at 18 * 40 +
    // 2 = 722. A length that passes column 39 runs on into the next row.
    std::string TextAt(int column, int row, size_t length) const {
        return program->Text().Shadow().substr(size_t(row * 40 + column), length);
    }
    // The count printed at a cell: the shadow text up to the next space, each glyph on screen.
    std::string CountAt(const Screen& screen, int column, int row) const {
        // An empty cell gives an empty string, which differs from "0", so a count that was never
        // printed fails the comparison. A glyph that is wrong on screen is reported, but the
        // digits are still collected and returned.
        std::string digits;
        for (int c = column; c < 40 && program->Text().Cell(c, row) != ' '; ++c) {
            const char ch = program->Text().Cell(c, row);
            EXPECT_TRUE(dattest::CellShows(screen, contents, c, row, static_cast<unsigned char>(ch)))
                << "cell " << c << "," << row;
            digits += ch;
        }
        return digits;
    }
    bool TileShown(const Screen& screen, int16_t episode, int n, int x, int y) const {
        // Episodes count from 1 and the arrays from 0; n is the picture's index within its
        // episode.
        return PictureShown(screen, contents.tiles[size_t(episode - 1)][size_t(n)], x, y, false);
    }
    bool SpriteShown(const Screen& screen, int16_t episode, int n, int x, int y) const {
        return PictureShown(screen, contents.sprites[size_t(episode - 1)][size_t(n)], x, y, true);
    }
    // The picture is on screen at (x, y). Tiles are drawn opaque; sprites keyed, so that
    // their pixels of 255 show the white background.
    static bool PictureShown(const Screen& screen, const Picture& p, int x, int y, bool keyed) {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) {
                const uint8_t want = p.pixels[size_t(j * p.width + i)];
                // Sprite 1 of episode 1 is 11 wide with seed 91, so its pixel 60 is 91 + 420 =
                // 511, which wraps to 255. That is column 5, row 5 of the picture, and the screen
                // must be white there.
                if (screen.Pixel(x + i, y + j) != (keyed && want == kTransparent ? kWhite : want)) return false;
            }
        return true;
    }
    static bool AllWhite(const Screen& screen, int x, int y, int w, int h) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (screen.Pixel(x + i, y + j) != kWhite) return false;
        return true;
    }

    ScratchFolder folder;
    ScriptedPlatform platform;
    std::ostringstream errors;
    DatContents contents = StatisticsContents();
    std::unique_ptr<Program> program;
};

// With the game's table the total is what the level's item tiles give by it.
TEST_F(StatisticsScreenTest, WithTheTileTableTheTotalFollowsIt) {
    NewLevel(1);
    Tile(2, 2, 202);
    Tile(3, 2, 50); // no row lists it; the table says 5000
    std::vector<TileProperty> entries(611);
    entries[202].behaviour = tilebehaviour::kPoints500; // 500 where the row says 100
    entries[50].behaviour = tilebehaviour::kPoints5000;
    program->State().properties = TileProperties(1, std::move(entries), 320);
    Show();
    EXPECT_EQ(TextAt(2, 18, 18), "Total Score: 5500 ");
}

// The total adds up as three items at 100, one at 200 and one at 5000. Tile 223 and the four info
// values add nothing to it.
TEST_F(StatisticsScreenTest, EpisodeOneCountsScoreAndPictures) {
    NewLevel(1);
    Tile(2, 2, 202);
    Tile(3, 2, 202);
    Tile(0, 0, 202); // a border cell counts too
    Tile(4, 2, 203);
    Tile(5, 2, 205);
    Tile(6, 2, 223); // one of the tiles the mark at (72, 52) stands for
    Info(2, 3, 1);
    Info(3, 3, 7);
    Info(4, 3, 8);
    Info(5, 3, 255);
    const Screen& screen = Show();

    // Positions are text cells of 8 pixels: the count at (4, 1) starts at pixel (32, 8), to the
    // right of the tile picture at (8, 4). Four info values were placed but the counts add up to
    // three, so one of them belongs to no row.
    const struct {
        int column, row;
        const char* count;
    } counts[] = {{4, 1, "3"},  {4, 4, "1"},  {4, 7, "0"},  {4, 10, "0"}, {4, 13, "1"}, {12, 1, "0"}, {21, 3, "1"},
                  {21, 7, "0"}, {21, 12, "0"}, {28, 2, "0"}, {28, 5, "0"}, {28, 9, "2"}, {28, 12, "0"}};
    for (const auto& c : counts) EXPECT_EQ(CountAt(screen, c.column, c.row), c.count) << c.column << "," << c.row;
    EXPECT_EQ(TextAt(2, 18, 18), "Total Score: 5500 ");
    EXPECT_TRUE(dattest::CellShows(screen, contents, 2, 18, 'T'));

    // Tiles 201 and 204 are not in the level, yet their pictures must show beside a count of 0.
    // For the mark at (72, 52) the level holds 223, but the picture drawn is 222.
    const struct {
        int tile, x, y;
    } tiles[] = {{202, 8, 4}, {203, 8, 28}, {201, 8, 52}, {204, 8, 76}, {205, 8, 100}, {175, 72, 4}, {222, 72, 52}};
    for (const auto& t : tiles) EXPECT_TRUE(TileShown(screen, 1, t.tile, t.x, t.y)) << "tile " << t.tile;
    // Marks whose tiles the level does not hold leave their place white.
    EXPECT_TRUE(AllWhite(screen, 72, 28, 16, 16));
    EXPECT_TRUE(AllWhite(screen, 96, 52, 16, 16));
    // The 40 pixels cover two mark places, at x 72 and x 96, and the gap between them.
    EXPECT_TRUE(AllWhite(screen, 72, 76, 40, 16));

    const struct {
        int picture, x, y;
    } sprites[] = {{0, 140, 4}, {1, 136, 44}, {2, 136, 84}, {3, 200, 12}, {4, 200, 28}, {5, 200, 68}, {9, 200, 92}};
    for (const auto& s : sprites)
        EXPECT_TRUE(SpriteShown(screen, 1, s.picture, s.x, s.y)) << "sprite " << s.picture;

    // No other text: thirteen one-digit counts and the 15 letters and digits of the total.
    const std::string& shadow = program->Text().Shadow();
    // The total line gives 5 characters for "Total", 6 for "Score:" with its colon, and 4 for
    // "5500".
    EXPECT_EQ(std::count_if(shadow.begin(), shadow.end(), [](char ch) { return ch != ' '; }), 13 + 15);
}

// Episode 2 counts tile 306 with the 500-point item; episode 3 has an item in every row
// of its tile sheet.
TEST_F(StatisticsScreenTest, EpisodesTwoAndThreeCountTheirOwnItems) {
    struct Value {
        int16_t x, y, value;
    };
    struct Count {
        int column, row;
        const char* count;
    };
    struct Shown {
        int number, x, y;
    };
    const struct {
        int16_t episode;
        std::vector<Value> tiles, infos;
        std::vector<Count> counts;
        const char* score;
        std::vector<Shown> tilesShown, spritesShown;
    } cases[] = {
        {2,
         {{2, 2, 306}, {3, 2, 306}, {4, 2, 201}, {5, 2, 176}},
         {{2, 3, 6}},
         {{4, 7, "3"}, {28, 9, "1"}},
         "Total Score: 1500 ",
         {{201, 8, 52}, {176, 72, 28}},
         {{5, 188, 68}, {1, 144, 36}}},
        {3,
         {{2, 2, 157}, {3, 2, 209}, {4, 2, 161}},
         {{2, 3, 11}, {3, 3, 1}, {4, 3, 13}},
         {{4, 1, "2"}, {4, 13, "1"}, {12, 7, "0"}, {21, 2, "2"}, {28, 12, "1"}},
         "Total Score: 5200 ",
         {{209, 8, 4}, {215, 72, 52}},
         {{11, 200, 68}, {12, 200, 92}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.episode);
        NewLevel(c.episode);
        for (const Value& t : c.tiles) Tile(t.x, t.y, t.value);
        for (const Value& i : c.infos) Info(i.x, i.y, i.value);
        const Screen& screen = Show();
        for (const Count& n : c.counts) EXPECT_EQ(CountAt(screen, n.column, n.row), n.count) << n.column << "," << n.row;
        EXPECT_EQ(TextAt(2, 18, 18), c.score);
        for (const Shown& t : c.tilesShown)
            EXPECT_TRUE(TileShown(screen, c.episode, t.number, t.x, t.y)) << "tile " << t.number;
        for (const Shown& p : c.spritesShown)
            EXPECT_TRUE(SpriteShown(screen, c.episode, p.number, p.x, p.y)) << "sprite " << p.number;
    }
}

// On the world map the info plane marks places: where the object rows stand, the cells of
// the start, the entrances and the blocks are counted, and no entrance counts as an object.
TEST_F(StatisticsScreenTest, TheWorldMapCountsItsPlacesInsteadOfObjects) {
    for (const bool map : {true, false}) {
        SCOPED_TRACE(map ? "the map" : "level 1");
        NewLevel(1);
        if (map) program->State().document.Recover(program->State().document.CurrentLevel(), "C:/LEVEL80.CK1");
        Info(3, 3, 255);
        Info(4, 4, 1);
        Info(5, 4, 1); // two entrances to level 1 count twice
        Info(6, 4, 2);
        Info(4, 5, int16_t(0x8001));
        Info(7, 7, 200); // no place
        Tile(2, 2, 202);
        const Screen& screen = Show();
        EXPECT_EQ(CountAt(screen, 4, 1), "1") << "the tile rows stay";
        if (map) {
            EXPECT_EQ(TextAt(17, 2, 16), "Player start  1 ");
            EXPECT_EQ(TextAt(17, 4, 16), "Entrances     3 ");
            EXPECT_EQ(TextAt(17, 6, 16), "Blocks        1 ");
            EXPECT_EQ(CountAt(screen, 31, 4), "3");
            EXPECT_EQ(TextAt(21, 3, 2), "  ") << "no Yorp count";
            EXPECT_FALSE(SpriteShown(screen, 1, 0, 140, 4));
        } else {
            EXPECT_EQ(CountAt(screen, 21, 3), "2") << "value 1 is a Yorp";
            EXPECT_EQ(CountAt(screen, 21, 7), "1");
            EXPECT_TRUE(SpriteShown(screen, 1, 0, 140, 4));
            EXPECT_EQ(TextAt(17, 4, 9), "         ");
        }
    }
}

TEST_F(StatisticsScreenTest, ANewLevelShowsOnlyNoughts) {
    for (int16_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        NewLevel(episode, 30, 20);
        const Screen& screen = Show();
        // Episode 3 prints three more counts than the others. The scan below stops before row 18,
        // where the total stands.
        const int rowsWithCounts[3] = {13, 13, 16};
        int noughts = 0;
        for (int r = 0; r < 18; ++r)
            for (int c = 0; c < 40; ++c)
                if (program->Text().Cell(c, r) != ' ') {
                    // Every cell that is not a space must begin a count of exactly "0". A longer
                    // number such as 10 would fail at its first digit.
                    EXPECT_EQ(CountAt(screen, c, r), "0") << c << "," << r;
                    ++noughts;
                }
        EXPECT_EQ(noughts, rowsWithCounts[episode - 1]);
        // The space after the 0 is part of the comparison, so a total with further digits fails.
        EXPECT_EQ(TextAt(2, 18, 15), "Total Score: 0 ");
    }
}

TEST_F(StatisticsScreenTest, SpritesTheDataFileLacksAreLeftOutButCounted) {
    // Episode 1 with only three sprite pictures: pictures 3, 4, 5 and 9 are missing.
    contents.sprites[0].resize(3);
    WriteFile(folder.Path() + "/vortale.dat", BuildDat(contents));
    // The Program made in SetUp started with the full file, so a new one is needed to see the
    // shortened one. It is constructed before the assignment destroys the old one, so both exist
    // briefly on the same platform.
    program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors);
    ASSERT_TRUE(program->StartUp());
    NewLevel(1);
    Info(2, 2, 10);
    Info(3, 2, 3);
    const Screen& screen = Show();
    EXPECT_EQ(CountAt(screen, 28, 12), "1");
    EXPECT_EQ(CountAt(screen, 21, 12), "1");
    EXPECT_TRUE(SpriteShown(screen, 1, 2, 136, 84));
    // The place of picture 9 stays white although its count at (28, 12) is 1.
    EXPECT_TRUE(AllWhite(screen, 200, 92, 8, 8));
    EXPECT_TRUE(AllWhite(screen, 200, 12, 8, 8));
}

TEST_F(StatisticsScreenTest, TheKnownLevelsShowTheirCountsAndScore) {
    for (const levelstats::known::KnownLevel& k : levelstats::known::KnownLevels()) {
        SCOPED_TRACE(k.episode);
        NewLevel(k.episode, k.width, k.height);
        for (size_t i = 0; i < k.tiles.size(); ++i) Tile(k.X(i), k.Y(i), k.tiles[i]);
        for (size_t i = 0; i < k.info.size(); ++i) Info(k.X(i), k.Y(i), k.info[i]);
        const Screen& screen = Show();
        // Entry r of the rows and entry r of k.counts describe the same thing, so their order must
        // match. Positions are taken from the table here; the episode tests above check them as
        // fixed numbers.
        const auto& rows = levelstats::StatRows(k.episode);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].IsMark()) {
                // A mark has no number, only a picture that appears when its count is above 0. No
                // test tile is entirely colour 15, so a place that is not all white means
                // something was drawn.
                EXPECT_EQ(!AllWhite(screen, rows[r].pictureX, rows[r].pictureY, 16, 16), k.counts[r] > 0) << "row " << r;
                continue;
            }
            EXPECT_EQ(CountAt(screen, rows[r].countColumn, rows[r].countRow), std::to_string(k.counts[r])) << "row " << r;
        }
        EXPECT_EQ(TextAt(2, 18, 13), "Total Score: ");
        // The label is 13 characters from column 2, so the score begins at column 15.
        EXPECT_EQ(CountAt(screen, 15, 18), std::to_string(k.totalScore));
    }
}

TEST_F(StatisticsScreenTest, TheScreenIsShownBeforeTheKeyAndLeftAsItIs) {
    NewLevel(1);
    Tile(2, 2, 204);
    const Screen& screen = Show();
    ASSERT_TRUE(platform.HasPresented());
    // The last presented picture equals the final screen, so nothing was painted after it, not
    // even when the key closed the screen.
    EXPECT_EQ(platform.LastScreen().Pixels(), screen.Pixels());
    EXPECT_EQ(TextAt(2, 18, 18), "Total Score: 1000 ");
}

bool InTileRow(const std::vector<levelstats::StatRow>& rows, int x, int y) {
    for (const levelstats::StatRow& row : rows)
        if (!row.sprite && x >= row.pictureX && x < row.pictureX + 16 && y >= row.pictureY && y < row.pictureY + 16)
            return true;
    return false;
}

// Sprites far larger than their places are drawn small: every sprite's colour stays left
// of its count and above the next picture below it, and every count and the total stay
// readable.
TEST_F(StatisticsScreenTest, LargeSpritesStayInTheirPlacesAndLeaveTheCountsReadable) {
    program->Text().Font()[' '] = Picture::Filled(8, 8, kWhite); // only the pictures have colours
    for (const int16_t episode : {1, 2, 3}) {
        SCOPED_TRACE(episode);
        NewLevel(episode);
        ProgramState& s = program->State();
        for (int k = 0; k < s.spriteCount; ++k) s.sprites[size_t(k)] = Picture::Filled(96, 120, uint8_t(160 + k));
        const Screen& screen = Show();
        const auto& rows = levelstats::StatRows(episode);
        for (size_t r = 0; r < rows.size(); ++r) {
            const levelstats::StatRow& row = rows[r];
            if (!row.IsMark()) {
                EXPECT_EQ("0", CountAt(screen, row.countColumn, row.countRow)) << r;
            }
            if (!row.sprite) continue;
            // The top of the next picture below that overlaps this one's columns.
            int below = levelstats::kTotalRow * 8;
            for (const levelstats::StatRow& other : rows)
                if (other.pictureY > row.pictureY && other.pictureX < row.countColumn * 8 &&
                    row.pictureX < (other.sprite ? other.countColumn * 8 : other.pictureX + 16))
                    below = std::min(below, other.pictureY);
            const uint8_t colour = uint8_t(160 + row.picture);
            int drawn = 0;
            for (int y = 0; y < Screen::kHeight; ++y)
                for (int x = 0; x < Screen::kWidth; ++x) {
                    // Text and tiles have colours of their own.
                    if (program->Text().Cell(x / 8, y / 8) != ' ' || InTileRow(rows, x, y)) continue;
                    if (screen.Pixel(x, y) != colour) continue;
                    ++drawn;
                    EXPECT_TRUE(x >= row.pictureX && x < row.countColumn * 8 && y >= row.pictureY && y < below)
                        << "row " << r << " at " << x << "," << y;
                }
            EXPECT_GT(drawn, 0) << "row " << r;
        }
        EXPECT_EQ("0", CountAt(screen, levelstats::kTotalColumn + 13, levelstats::kTotalRow));
    }
}

} // namespace
} // namespace vortale
