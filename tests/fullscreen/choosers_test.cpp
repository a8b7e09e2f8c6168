// The tile and sprite choosers, opened from the editing loop with "t" and "s".
#include "Choosers.h"
#include "editor_fixture.h"

#include <algorithm>

namespace vortale {
namespace {

using edittest::EditorFixture;

// A chooser left by the end of the script puts the editing screen back on its way out,
// so these tests look at what was presented while it waited for a key.
class ChooserTest : public EditorFixture {
protected:
    void Start(int tiles, int sprites = 8) {
        EditorFixture::Start(tiles, sprites);
        platform.onPresent = [this](const Screen&, double) { presentedText = program->Text().Shadow(); };
    }
    const Screen& Presented() { return platform.LastScreen(); }
    char PresentedCell(int column, int row) { return presentedText[size_t(row * 40 + column)]; }
    std::string PresentedText(int column, int row, int length) {
        return presentedText.substr(size_t(row * 40 + column), size_t(length));
    }
    bool PresentedTile(int px, int py, int n) {
        const Picture& tile = contents.tiles[0][size_t(n)];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (Presented().Pixel(px + x, py + y) != tile.pixels[size_t(y) * 16 + x]) return false;
        return true;
    }
    // The number the tile chooser shows as selected, read from its text.
    int SelectedTile() { return std::stoi(PresentedText(7, 21, 4)); }

    // Opens the chooser with the current tile and runs the keys; the script ends inside it.
    void InTileChooser(int current, const std::vector<std::string>& keys) {
        State().currentTile = int16_t(current);
        for (const std::string& k : keys) Keys({k});
        EXPECT_THROW(TileChooser(*program), ScriptExhausted);
    }
    void InSpriteChooser(int current, std::initializer_list<std::string> keys) {
        State().currentSprite = int16_t(current);
        Keys(keys);
        EXPECT_THROW(SpriteChooser(*program), ScriptExhausted);
    }
    // True when the sprite chooser's cursor is on picture k.
    bool SpriteCursorOn(int k) {
        const int x = 33 * (k % 6) + 57, y = 33 * (k / 6) + 49;
        return CursorDrawnAt(Presented(), x, y);
    }

    std::string presentedText;
};

TEST_F(ChooserTest, TileChooserOpensWithTheCurrentTilesRowInTheMiddle) {
    Start(611);
    NewLevel(24, 17);
    const struct {
        int current;
        int firstRow; // s
        int a, b;
    } cases[] = {
        {0, 0, 0, 0},
        {143, 7, 4, 0},   // 143 = 11 * 13
        {40, 0, 3, 1},
        {610, 38, 8, 12}, // the last tile: the grid cannot scroll past row 38
        {689, 38, 8, 0},  // past the episode's tiles: the bottom row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        InTileChooser(c.current, {});
        EXPECT_EQ((c.a + c.firstRow) * 13 + c.b, SelectedTile());
        EXPECT_TRUE(PresentedTile(17 * 12 + 49, 17 + 9, (c.firstRow + 1) * 13 + 12)) << "grid cell (1, 12)";
        const int x = 17 * c.b + 49, y = 17 * c.a + 9;
        EXPECT_TRUE(CursorDrawnAt(Presented(), x, y)) << "the cursor";
        EXPECT_EQ(c.firstRow > 0 ? char(15) : ' ', PresentedCell(33, 21));
        EXPECT_EQ(c.firstRow < 38 ? char(19) : ' ', PresentedCell(33, 22));
    }
}

TEST_F(ChooserTest, TileChooserScrollsBetweenTheFirstAndTheLastRow) {
    Start(611); // 47 full rows: the last first row is 38
    NewLevel(24, 17);
    std::vector<std::string> downs(60, Down());
    State().currentTile = 0;
    for (const auto& k : downs) Keys({k});
    EXPECT_THROW(TileChooser(*program), ScriptExhausted);
    EXPECT_EQ((38 + 8) * 13, SelectedTile());
    EXPECT_TRUE(PresentedTile(49, 9, 38 * 13));
    EXPECT_EQ(' ', PresentedCell(33, 22));
    EXPECT_EQ(0, State().currentTile) << "nothing chosen yet";
    InTileChooser(600, {Up(), Up(), Up(), Up(), Up(), Left(), Left()});
    EXPECT_EQ(600 - 5 * 13 - 2, SelectedTile());
}

TEST_F(ChooserTest, APartialLastRowCanBeReachedAndItsEmptyCellsChosen) {
    Start(620); // 47 full rows and 9 tiles on row 47
    NewLevel(24, 17);
    State().currentTile = 0;
    for (int i = 0; i < 60; ++i) Keys({Down()});
    EXPECT_THROW(TileChooser(*program), ScriptExhausted);
    EXPECT_EQ(47 * 13, SelectedTile());
    EXPECT_TRUE(PresentedTile(49, 9 + 17 * 7, 46 * 13));
    EXPECT_TRUE(PresentedTile(49 + 17 * 8, 9 + 17 * 8, 619)) << "the last tile";
    // Past the last tile the grid keeps what was under it (the frame's blank inside),
    // not the box of a missing tile.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_NE(12, Presented().Pixel(49 + 17 * 10 + x, 9 + 17 * 8 + y));
    State().currentTile = 611;
    Keys({Right(), Right(), Right(), Right(), Right(), Right(), Right(), Right(), Right(), Right(), "\r"});
    TileChooser(*program);
    EXPECT_EQ(621, State().currentTile);
}

TEST_F(ChooserTest, SlotKeysSetSlotsAtOnceAndEnterTheCurrentTile) {
    Start(611);
    NewLevel(24, 17);
    // 250 = 19 * 13 + 3: from 247 three to the right.
    State().currentTile = 247;
    Keys({Right(), Right(), Right(), "x", Right(), "Z", Down(), "c", "\x1b"});
    TileChooser(*program);
    EXPECT_EQ(247, State().currentTile) << "Esc keeps the current tile";
    EXPECT_EQ(250, State().slotX);
    EXPECT_EQ(251, State().slotZ);
    EXPECT_EQ(264, State().slotC);
    Keys({Up(), "\r"});
    TileChooser(*program);
    EXPECT_EQ(234, State().currentTile);
    EXPECT_FALSE(Document().IsModified()) << "choosing changes no cell";
}

TEST_F(ChooserTest, TileChooserPutsTheEditingScreenBack) {
    Start(611);
    NewLevel(30, 20);
    Pattern();
    Keys({"t"}).Keys({Right(), "\r", Right()});
    RunLoop();
    EXPECT_EQ(144, State().currentTile);
    ExpectViewShowsLevel();
    EXPECT_EQ(std::string(1, char(15)) + "144", TextAt(16, 23, 4));
    EXPECT_EQ(std::string(40, char(24)), TextAt(0, 20, 40));
    EXPECT_EQ(std::string(28, ' '), TextAt(6, 0, 28)) << "the frame's text is gone";
}

TEST_F(ChooserTest, ASmallTileSetNeverScrollsTheChooser) {
    Start(30); // fewer than nine rows of tiles
    NewLevel(24, 17);
    InTileChooser(143, {Down(), Down(), Down(), Down(), Down(), Down(), Down(), Down(), Down(), Down()});
    EXPECT_TRUE(PresentedTile(49, 9, 0));
    EXPECT_EQ(8 * 13, SelectedTile());
}

// A damaged data file whose tile count is huge: the count is held to the tiles that were
// really read, so the chooser scrolls to the last of them and "+" stops there.
TEST_F(ChooserTest, AHugeTileCountInTheDataFileIsHeldToTheTilesLoaded) {
    Start(60);
    dattest::DatLayout layout;
    std::vector<uint8_t> bytes = dattest::BuildDat(contents, &layout);
    dattest::Put32(bytes, layout.tileBlock[0], 0x7FFFFFFF);
    dattest::WriteFile(folder.Path() + "/vortale.dat", bytes);
    program->LoadEpisodeGraphics();
    // The block runs on through the rest of the file: every whole record there is a tile.
    const int loaded = int((bytes.size() - (layout.tileBlock[0] + 4)) / DataFile::kTileRecordBytes);
    ASSERT_EQ(loaded, State().tileCount);
    const int lastFirstRow = (loaded + 12) / 13 - 9;
    ASSERT_GT(lastFirstRow, 0) << "the chooser must have rows to scroll";
    NewLevel(24, 17);

    InTileChooser(0, std::vector<std::string>(200, Down()));
    EXPECT_EQ((lastFirstRow + 8) * 13, SelectedTile());
    EXPECT_EQ(' ', PresentedCell(33, 22)) << "nothing more below";

    State().currentTile = int16_t(loaded - 2);
    Repeat("+", 3);
    RunLoop();
    EXPECT_EQ(loaded - 1, State().currentTile);
}

TEST_F(ChooserTest, SpriteChooserMovesOverThePicturesAndDownToTheCustomField) {
    Start(700, 8);
    NewLevel(24, 17);
    const struct {
        int current;
        std::vector<std::string> keys;
        int picture; // the cursor's picture, or -1 for the custom field
    } cases[] = {
        {3, {Down()}, -1},               // from picture 2: 0 + 2 + 6 = 8 is not below 8
        {2, {Down()}, 7},                // from picture 1 to 7
        {8, {Right()}, 7},               // the last picture stops Right
        {1, {Left(), Up()}, 0},
        {6, {Right(), Right()}, 5},
        {0, {}, -1},                     // 0 opens on the custom field
        {0, {Up()}, 7},                  // up from the field to the last picture
        {9, {}, -1},                     // no such picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        State().currentSprite = int16_t(c.current);
        for (const auto& k : c.keys) Keys({k});
        EXPECT_THROW(SpriteChooser(*program), ScriptExhausted);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(k == c.picture, SpriteCursorOn(k)) << k;
        EXPECT_EQ(c.picture < 0 ? char(9) : ' ', PresentedCell(7, 20));
        // The value shown is the picture's, or on the field the current sprite's.
        const std::string value = std::to_string(c.picture >= 0 ? c.picture + 1 : c.current);
        EXPECT_EQ(value, PresentedText(17, 20, int(value.size())));
    }
}

TEST_F(ChooserTest, SpriteChooserTakesThePictureOrTheTypedValueWithEnter) {
    Start(700, 8);
    NewLevel(24, 17);
    // A picture: the one right of sprite 3.
    Keys({Right(), "\r"});
    SpriteChooser(*program);
    EXPECT_EQ(0, State().currentSprite) << "from sprite 0 Right stays on the field";
    State().currentSprite = 3;
    Keys({Right(), "\r"});
    SpriteChooser(*program);
    EXPECT_EQ(4, State().currentSprite);
    // Esc changes nothing.
    Keys({Right(), "\x1b"});
    SpriteChooser(*program);
    EXPECT_EQ(4, State().currentSprite);

    // The custom field: 255 is the start position.
    State().currentSprite = 0;
    Keys({"\b"}).Typed("255").Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(255, State().currentSprite);
    // Moving off the field keeps the typed value until a picture is reached.
    State().currentSprite = 0;
    Keys({"\b"}).Typed("40").Keys({Down(), "\r"});
    SpriteChooser(*program);
    EXPECT_EQ(40, State().currentSprite);
}

TEST_F(ChooserTest, InMapModeAStarSetsBit15) {
    Start(700, 8);
    NewLevel(24, 17);
    State().mapMode = true;
    State().currentSprite = 3; // map mode always opens on the field
    Keys({"\b"}).Typed("12*").Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(int16_t(0x800C), State().currentSprite);
    // Shown again as 12*, and kept when Enter comes straight away.
    InSpriteChooser(State().currentSprite, {});
    EXPECT_EQ("12*", PresentedText(17, 20, 3));
    Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(int16_t(0x800C), State().currentSprite);
    // Without map mode a star is only text after the number.
    State().mapMode = false;
    State().currentSprite = 0;
    Keys({"\b"}).Typed("12*").Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(12, State().currentSprite);
}

// On the world map the grid offers the start, then each of the entrances 1 to 16 followed
// by its block, six to a row and scrolling; what Enter chooses is what "a" places.
TEST_F(ChooserTest, OnTheWorldMapTheSpriteChooserOffersTheStartEntrancesAndBlocks) {
    Start(700, 8);
    NewLevel(24, 17);
    NameLevel("C:/LEVEL80.CK1");
    // From the start (item 0) down a row and right four: item 10, the block of level 5.
    State().currentSprite = 255;
    Keys({"s", Down(), Right(), Right(), Right(), Right(), "\r", "a"});
    RunLoop();
    EXPECT_EQ(int16_t(0x8005), State().currentSprite);
    EXPECT_EQ(int16_t(0x8005), InfoAt(2, 2));

    // Opening on it again: the cursor on its box, its name beside the field.
    InSpriteChooser(int16_t(0x8005), {});
    EXPECT_TRUE(SpriteCursorOn(10));
    EXPECT_EQ("-32763", PresentedText(17, 20, 6));
    EXPECT_EQ("Blk 5 ", PresentedText(24, 20, 6));
    EXPECT_EQ(' ', PresentedCell(30, 19)) << "nothing above";
    EXPECT_EQ(char(19), PresentedCell(31, 19)) << "more below";
    // The start's picture in the first cell; boxes yellow for entrances, light red for blocks.
    EXPECT_EQ(contents.startMarker.pixels[0], Presented().Pixel(57, 49));
    const auto inside = [&](int k) { return Presented().Pixel(33 * (k % 6) + 57 + 1, 33 * (k / 6) + 49 + 1); };
    EXPECT_EQ(14, inside(1)) << "entrance 1";
    EXPECT_EQ(12, inside(2)) << "block 1";
    EXPECT_EQ(14, inside(17)) << "entrance 9";
    EXPECT_EQ(0, Presented().Pixel(33 * 5 + 57 + 31, 33 * 2 + 49 + 31)) << "the last box's outline";

    // Up from the field goes to the last item, the block of level 16, with the grid scrolled
    // to its last row; Up on the top row scrolls back.
    const struct {
        std::vector<std::string> keys;
        int16_t chosen;
        int cell; // the cursor's grid cell
    } cases[] = {
        {{Up()}, int16_t(0x8010), 14},                   // items 18..32 shown, 32 in cell 14
        {{Up(), Up(), Up()}, int16_t(0x800A), 2},        // item 20 on the top row
        {{Up(), Up(), Up(), Up()}, int16_t(0x8007), 2},  // scrolled up a row: item 14
        {{Up(), Down()}, int16_t(0x8010), -1},            // no row below: the field, keeping it
        {{Up(), Right()}, int16_t(0x8010), 14},          // Right stops at the last item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chosen));
        State().currentSprite = 0;
        for (const auto& k : c.keys) Keys({k});
        EXPECT_THROW(SpriteChooser(*program), ScriptExhausted);
        for (int k = 0; k < 18; ++k) EXPECT_EQ(k == c.cell, SpriteCursorOn(k)) << k;
        State().currentSprite = 0;
        for (const auto& k : c.keys) Keys({k});
        Keys({"\r"});
        SpriteChooser(*program);
        EXPECT_EQ(c.chosen, State().currentSprite);
    }
    // Down on the field stays there and leaves the grid as it is.
    InSpriteChooser(0, {Down(), Down()});
    EXPECT_EQ(char(9), PresentedCell(7, 20));
    EXPECT_EQ(contents.startMarker.pixels[0], Presented().Pixel(57, 49));
    EXPECT_EQ(' ', PresentedCell(30, 19));
    InSpriteChooser(0, {Up()});
    EXPECT_EQ(char(15), PresentedCell(30, 19)) << "more above";
    EXPECT_EQ(' ', PresentedCell(31, 19)) << "nothing below";
    EXPECT_EQ(12, Presented().Pixel(57 + 1, 49 + 1)) << "the first cell shows item 18, the block of level 9";

    // The custom field still takes any value.
    State().mapMode = true;
    State().currentSprite = 0;
    Keys({"\b"}).Typed("40*").Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(int16_t(0x8028), State().currentSprite);

    // Another level of a file keeps the episode's pictures, and no names.
    NameLevel("C:/LEVEL08.CK1");
    State().mapMode = false;
    InSpriteChooser(2, {});
    EXPECT_TRUE(SpriteCursorOn(1));
    EXPECT_EQ(contents.sprites[0][1].pixels[3 * 16 + 3], Presented().Pixel(33 + 57 + 3, 49 + 3)) << "inside the cursor";
    EXPECT_EQ("2     ", PresentedText(17, 20, 6));
    EXPECT_EQ(std::string(6, ' '), PresentedText(24, 20, 6));
}

TEST_F(ChooserTest, TypedValuesAreReadAsNumbers) {
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {
        {"255", 255}, {"0255", 255}, {"-7", -7}, {" 42", 42}, {"12*", 12}, {"", 0},
        {"abc", 0},   {"2.5", 2},    {"3.5", 4}, {"99999", 32767}, {"-99999", -32768}, {"+6", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, TypedValue(c.text)) << '"' << c.text << '"';
}

TEST_F(ChooserTest, AnEpisodeWithoutSpritesOffersOnlyTheField) {
    Start(700, 0);
    NewLevel(24, 17);
    State().currentSprite = 0;
    Keys({Up(), Left(), Down()}).Typed("7").Keys({"\r"});
    SpriteChooser(*program);
    EXPECT_EQ(7, State().currentSprite);
}

// Sprites larger than the chooser's cells of 32 x 32 are drawn shrunk into them: each
// picture's colour lies in its own cell only, and fills it across its wider side.
TEST_F(ChooserTest, SpritesLargerThanACellAreShrunkIntoIt) {
    Start(700, 8);
    const int sizes[][2] = {{64, 64}, {80, 20}, {20, 100}, {255, 255}, {32, 32}, {33, 16}, {16, 16}, {40, 40}};
    for (int k = 0; k < 8; ++k) State().sprites[size_t(k)] = Picture::Filled(sizes[k][0], sizes[k][1], uint8_t(100 + k));
    // The chooser's frame is filled with spaces: white ones, so that only the pictures
    // have colours there.
    program->Text().Font()[' '] = Picture::Filled(8, 8, 15);
    NewLevel(24, 17);
    InSpriteChooser(1, {});
    const Screen& s = Presented();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("picture " + std::to_string(k));
        const int x0 = 33 * (k % 6) + 57, y0 = 33 * (k / 6) + 49;
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        // Inside the frame, above its text row.
        for (int y = 48; y < 160; ++y)
            for (int x = 56; x < 256; ++x)
                if (s.Pixel(x, y) == 100 + k) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // The cursor covers picture 0's ring; its colour still shows inside.
        ASSERT_GE(maxX, 0) << "drawn";
        EXPECT_GE(minX, x0);
        EXPECT_GE(minY, y0);
        EXPECT_LE(maxX, x0 + 31);
        EXPECT_LE(maxY, y0 + 31);
        const int w = sizes[k][0], h = sizes[k][1];
        if (k > 0 && (w > 32 || h > 32)) {
            EXPECT_EQ(31, w >= h ? maxX - x0 : maxY - y0) << "as large as fits";
        }
        if (k > 0 && w <= 32 && h <= 32) {
            EXPECT_EQ(w - 1, maxX - minX) << "a picture that fits keeps its size";
        }
    }
}

} // namespace
} // namespace vortale
