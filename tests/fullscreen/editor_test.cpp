// vortale's editing loop driven by scripted keys: moving and scrolling, painting, shapes,
// fill, sprites, map mode, grid and the status area, checked on the screen and in the planes.
#include "editor_fixture.h"

#include "LevelFile.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace vortale {
namespace {

using edittest::EditorFixture;

class EditorTest : public EditorFixture {
protected:
    void SetUp() override { Start(); }
};

TEST_F(EditorTest, CursorStopsAtTheViewsEdgesAndScrollsTheLevelToItsOwn) {
    NewLevel(30, 15);
    Pattern();
    // Up and Left at the top-left corner do nothing; 17 Rights reach column 19, the next
    // 10 scroll to left = W - 20 and the rest do nothing; likewise down to top = H - 10.
    Keys({Up(), Left()}).Repeat(Up(), 2).Repeat(Left(), 2);
    RunLoop();
    EXPECT_EQ(0, State().cursorX);
    EXPECT_EQ(0, State().cursorY);
    EXPECT_EQ(0, State().viewX);
    EXPECT_EQ(0, State().viewY);
    ExpectViewShowsLevel();

    Repeat(Right(), 19 + 10 + 3).Repeat(Down(), 9 + 5 + 3);
    RunLoop();
    EXPECT_EQ(19, State().cursorX);
    EXPECT_EQ(9, State().cursorY);
    EXPECT_EQ(10, State().viewX);
    EXPECT_EQ(5, State().viewY);
    ExpectViewShowsLevel();

    // Back the other way: the view scrolls back with the cursor on the top-left cell.
    Repeat(Left(), 19 + 4).Repeat(Up(), 9 + 2);
    RunLoop();
    EXPECT_EQ(0, State().cursorX);
    EXPECT_EQ(0, State().cursorY);
    EXPECT_EQ(6, State().viewX);
    EXPECT_EQ(3, State().viewY);
    ExpectViewShowsLevel();
}

TEST_F(EditorTest, ScrollingMovesTheViewAndDrawsOnlyTheNewRowOrColumn) {
    NewLevel(30, 15);
    Pattern();
    Repeat(Right(), 17).Keys({Right()}); // from view column 2 to 19, then one scroll
    // A mark made on a view cell just before the scroll moves with the block copy; a
    // full redraw would have erased it.
    platform.onPresent = [&](const Screen&, double) {
        if (State().cursorX == 19 && State().viewX == 0) program->GetScreen().Fill(32, 32, 47, 47, 3);
    };
    RunLoop();
    platform.onPresent = nullptr;
    EXPECT_EQ(1, State().viewX);
    EXPECT_EQ(3, Shown().Pixel(16, 32)) << "the marked cell moved one tile left";
    EXPECT_TRUE(ShowsTile(16 * 19, 16 * 3, TileAt(20, 3))) << "the new column";
}

TEST_F(EditorTest, PlusAndMinusStopAtTheEpisodesTiles) {
    NewLevel(24, 17); // the data file holds 700 tiles; the first 690 are loaded
    State().currentTile = 687;
    Repeat("+", 4);
    RunLoop();
    EXPECT_EQ(689, State().currentTile);
    State().currentTile = 2;
    Repeat("-", 4);
    RunLoop();
    EXPECT_EQ(0, State().currentTile);
}

TEST_F(EditorTest, SpaceAndSlotKeysPaintTheCellAndMarkTheLevelUnsaved) {
    NewLevel(24, 17);
    MarkSaved();
    State().slotZ = 10;
    State().slotX = 11;
    State().slotC = 12;
    State().currentTile = 9;
    // cursor starts on level cell (2, 2)
    Keys({" ", Right(), "z", Right(), "x", Right(), "c", Right(), "Z"});
    RunLoop();
    EXPECT_EQ(9, TileAt(2, 2));
    EXPECT_EQ(10, TileAt(3, 2));
    EXPECT_EQ(11, TileAt(4, 2));
    EXPECT_EQ(12, TileAt(5, 2));
    EXPECT_EQ(143, TileAt(6, 2)) << "keys compare exactly: Z is no command";
    for (int x = 2; x <= 5; ++x) EXPECT_TRUE(ShowsTile(16 * x, 32, TileAt(x, 2))) << x;
    EXPECT_FALSE(Saved());
}

TEST_F(EditorTest, PickingKeysTakeTheCellsTileAndInfo) {
    NewLevel(24, 17);
    SetTile(2, 2, 77);
    SetInfo(2, 2, 5);
    SetTile(3, 2, 78);
    MarkSaved();
    Keys({".", Right(), Ctrl('z'), Ctrl('x'), Ctrl('c'), Left(), Ctrl('a')});
    RunLoop();
    EXPECT_EQ(77, State().currentTile);
    EXPECT_EQ(78, State().slotZ);
    EXPECT_EQ(78, State().slotX);
    EXPECT_EQ(78, State().slotC);
    EXPECT_EQ(5, State().currentSprite);
    EXPECT_TRUE(Saved()) << "picking changes no plane";
    State().currentSprite = 0;
    Keys({Ctrl('s')});
    RunLoop();
    EXPECT_EQ(5, State().currentSprite);
}

TEST_F(EditorTest, RectangleKeysDrawFromTheAnchorToTheCursorInEitherDirection) {
    const struct {
        const char* key; // "r" filled, "R" outline
        int moves;       // Rights then Downs after the key from cell (2+a, 2+a)
        int a;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {"r", 0, 0, {{2, 2}}},
        {"r", 2, 0, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {"r", -1, 2, {{3, 3}, {4, 3}, {3, 4}, {4, 4}}},
        {"R", 2, 0, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {"R", -3, 4, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {3, 4}, {6, 4}, {3, 5}, {6, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}},
        {"R", 0, 0, {{2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.moves));
        NewLevel(24, 17);
        State().currentTile = 5;
        Repeat(Right(), c.a).Repeat(Down(), c.a).Keys({c.key});
        if (c.moves >= 0) Repeat(Right(), c.moves).Repeat(Down(), c.moves);
        else Repeat(Left(), -c.moves).Repeat(Up(), -c.moves);
        Keys({"\r"});
        RunLoop();
        EXPECT_EQ(0, State().lineOrRectangleMode);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 24; ++x)
                EXPECT_EQ(c.cells.count({x, y}) ? 5 : (x >= 2 && x < 22 && y >= 2 && y < 15 ? 143 : 144),
                          TileAt(x, y))
                    << x << "," << y;
    }
}

TEST_F(EditorTest, LineKeyPaintsTheCellsOfTheLineFromTheAnchor) {
    // "l" at (3,3), the cursor to (8,5), Enter.
    NewLevel(24, 17);
    State().currentTile = 6;
    Keys({Right(), Down(), "l"}).Repeat(Right(), 5).Repeat(Down(), 2).Keys({"\r"});
    RunLoop();
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 24; ++x)
            if (TileAt(x, y) == 6) painted.insert({x, y});
    EXPECT_EQ((std::set<std::pair<int, int>>{{8, 5}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 4}}), painted);
}

// Glyphs with a shape of their own (the test font's glyphs have no transparent pixel):
// ink where (x + 2y) mod 5 is `phase`, paper elsewhere.
Picture ShapedGlyph(int phase) {
    Picture p = Picture::Filled(8, 8, kTransparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + 2 * y) % 5 == phase) p.Set(x, y, 0);
    return p;
}

TEST_F(EditorTest, ShapeModesShowOnTheCursorAndEscClearsThemWithoutDrawing) {
    NewLevel(24, 17);
    State().currentTile = 5;
    auto& font = program->Text().Font();
    font['R'] = ShapedGlyph(0);
    font['O'] = ShapedGlyph(1);
    font['L'] = ShapedGlyph(2);
    // The glyph's ink in the cursor's outer colour on a patch of its inner one.
    auto showsGlyph = [&](int x, int y, const Picture& glyph) {
        const uint8_t outer = Shown().Pixel(x, y), inner = Shown().Pixel(x + 1, y + 1);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                if (Shown().Pixel(x + 4 + i, y + 4 + j) != (glyph.At(i, j) == kTransparent ? inner : outer)) return false;
        return CursorDrawnAt(Shown(), x, y);
    };
    const struct {
        const char* key;
        int16_t mode;
        char glyph;
    } cases[] = {{"r", kFilledRectangleMode, 'R'}, {"R", kOutlineRectangleMode, 'O'}, {"l", kLineMode, 'L'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Keys({c.key});
        RunLoop();
        EXPECT_EQ(c.mode, State().lineOrRectangleMode);
        EXPECT_TRUE(showsGlyph(32, 32, font[size_t(c.glyph)]));
        // Esc forgets the shape; Enter then draws nothing.
        Keys({Right(), "\x1b", "\r", Left()});
        RunLoop();
        EXPECT_EQ(0, State().lineOrRectangleMode);
    }
    for (int x = 0; x < 24; ++x) EXPECT_NE(5, TileAt(x, 2));
}

TEST_F(EditorTest, FillChangesExactlyTheFourConnectedRegion) {
    NewLevel(24, 17);
    // A wall of tile 7 closes cells (3..5, 3..5) off, touching the rest only at corners.
    for (int i = 2; i <= 6; ++i) {
        SetTile(i, 2, 7);
        SetTile(i, 6, 7);
        SetTile(2, i, 7);
        SetTile(6, i, 7);
    }
    SetTile(2, 2, 143); // a corner gap: diagonal, not connected
    SetTile(6, 6, 143);
    SetInfo(4, 4, 3);
    MarkSaved();
    State().currentTile = 9;
    Repeat(Right(), 2).Repeat(Down(), 2).Keys({"f", Right()});
    RunLoop();
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 24; ++x) {
            int expected = x < 2 || x > 21 || y < 2 || y > 14 ? 144 : 143;
            if ((x == 2 || x == 6) && y >= 2 && y <= 6) expected = 7;
            if ((y == 2 || y == 6) && x >= 2 && x <= 6) expected = 7;
            if ((x == 2 && y == 2) || (x == 6 && y == 6)) expected = 143;
            if (x >= 3 && x <= 5 && y >= 3 && y <= 5) expected = 9;
            EXPECT_EQ(expected, TileAt(x, y)) << x << "," << y;
        }
    EXPECT_FALSE(Saved());
    // The sprite on the filled cell is drawn again over its new tile.
    EXPECT_TRUE(ShowsSpriteOver(64, 64, contents.sprites[0][2], 9));
}

TEST_F(EditorTest, FillWithTheTileUnderTheCursorChangesNothing) {
    NewLevel(24, 17);
    MarkSaved();
    const std::vector<int16_t> before = Document().CurrentLevel().TilePlane();
    Keys({"f"});
    RunLoop();
    EXPECT_EQ(before, Document().CurrentLevel().TilePlane());
    EXPECT_TRUE(Saved());
}

TEST_F(EditorTest, FillCoversTheLargestLevelOfOneTile) {
    ASSERT_EQ(32760u, levelfile::kMaxCells);
    NewLevel(180, 182);
    const std::vector<int16_t>& tiles = Document().CurrentLevel().TilePlane();
    // Each as one step, as a command is.
    auto fill = [&](int x, int y) {
        Document().BeginStep("f");
        FloodFill(*program, x, y, 8);
        Document().EndStep();
    };
    Document().BeginStep("Level");
    for (int y = 0; y < 182; ++y)
        for (int x = 0; x < 180; ++x) SetTile(x, y, 4);
    Document().EndStep();
    fill(100, 100);
    EXPECT_EQ(32760, std::count(tiles.begin(), tiles.end(), 8));
    // A one-cell-wide snake through the whole level: the deepest fill there is.
    Document().BeginStep("Snake");
    for (int y = 0; y < 182; ++y)
        for (int x = 0; x < 180; ++x) {
            const bool wall = (y % 2 == 1) && (y % 4 == 1 ? x != 179 : x != 0);
            SetTile(x, y, wall ? 1 : 4);
        }
    Document().EndStep();
    const auto snake = std::count(tiles.begin(), tiles.end(), 4);
    fill(0, 0);
    EXPECT_EQ(snake, std::count(tiles.begin(), tiles.end(), 8));
    EXPECT_EQ(0, std::count(tiles.begin(), tiles.end(), 4));
}

TEST_F(EditorTest, SpritesAndTheStartMarkerAreDrawnOverTheTiles) {
    NewLevel(24, 17);
    State().currentSprite = 2;
    MarkSaved();
    Keys({"a", Right(), "k"});
    RunLoop();
    EXPECT_EQ(2, InfoAt(2, 2));
    EXPECT_EQ(255, InfoAt(3, 2));
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(ShowsSpriteOver(32, 32, contents.sprites[0][1], 143));

    // "a" with sprite 0 clears the cell and redraws the whole view; "A" clears too.
    State().currentSprite = 0;
    Keys({Left(), "a", Right(), Right()});
    RunLoop();
    EXPECT_EQ(0, InfoAt(2, 2));
    EXPECT_TRUE(ShowsTile(32, 32, 143));
    EXPECT_TRUE(ShowsSpriteOver(48, 32, contents.startMarker, 143));
    for (const char* key : {"A", "K", "S"}) {
        SetInfo(4, 2, 255);
        Keys({key});
        RunLoop();
        EXPECT_EQ(0, InfoAt(4, 2)) << key;
    }
}

// A level has one start: k moves it, the cell it left shows its tile again, and u brings it
// back in one step.
TEST_F(EditorTest, PlacingTheStartMovesItAndUndoBringsItBack) {
    NewLevel(24, 17);
    SetInfo(6, 4, 255);
    Keys({"k", Right()}); // the cursor was on (2, 2)
    RunLoop();
    EXPECT_EQ(255, InfoAt(2, 2));
    EXPECT_EQ(0, InfoAt(6, 4));
    EXPECT_TRUE(ShowsSpriteOver(32, 32, contents.startMarker, 143));
    EXPECT_TRUE(ShowsTile(96, 64, 143));
    Keys({"u", Left()});
    RunLoop();
    EXPECT_EQ(0, InfoAt(2, 2));
    EXPECT_EQ(255, InfoAt(6, 4));
    EXPECT_TRUE(ShowsSpriteOver(96, 64, contents.startMarker, 143));
    // "a" with the start as the current sprite moves it too.
    State().currentSprite = 255;
    Keys({Right(), "a"}); // on (3, 2)
    RunLoop();
    EXPECT_EQ(255, InfoAt(3, 2));
    EXPECT_EQ(0, InfoAt(6, 4));
    EXPECT_TRUE(ShowsTile(96, 64, 143));
}

TEST_F(EditorTest, SpritesOnTheLastViewRowStopAtTheView) {
    NewLevel(24, 17);
    SetInfo(5, 9, 1); // sprite picture 0 is 24 rows tall
    SetInfo(5, 8, 2);
    SetInfo(7, 3, 40); // no such sprite: its number
    SetInfo(8, 3, -3);
    Keys({"g", "g"});
    RunLoop();
    const Picture& tall = contents.sprites[0][0];
    EXPECT_TRUE(ShowsSpriteOver(80, 128, contents.sprites[0][1], 143));
    // The picture on row 9 shows its top 16 rows, and nothing reaches the status area.
    EXPECT_TRUE(ShowsSpriteOver(80, 144, tall, 143));
    for (int y = 160; y < 168; ++y)
        for (int x = 80; x < 96; ++x) EXPECT_NE(tall.pixels[0], Shown().Pixel(x, y)) << x << "," << y;
    EXPECT_EQ("40", TextAt(14, 6, 2));
    EXPECT_EQ("-3", TextAt(16, 6, 2));
}

TEST_F(EditorTest, MapModeOutlinesObjectsAndShowsMarkedValuesWithAStar) {
    NewLevel(24, 17);
    SetInfo(2, 2, int16_t(0x8005));
    SetInfo(4, 3, 2);
    Keys({"m"});
    RunLoop();
    EXPECT_TRUE(State().mapMode);
    // Under the cursor: glyph 127, then 5 and "*".
    EXPECT_EQ(std::string("\x7f") + "5*    ", TextAt(26, 23, 7));
    // Objects are outlined in colour 14, no picture.
    EXPECT_EQ(14, Shown().Pixel(64, 48));
    EXPECT_EQ(14, Shown().Pixel(79, 63));
    EXPECT_TRUE(ShowsTile(64, 48, 143) == false);
    const Picture& tile = contents.tiles[0][143];
    EXPECT_EQ(tile.pixels[17], Shown().Pixel(65, 49)) << "inside the outline the tile shows";
    Keys({"m"});
    RunLoop();
    EXPECT_FALSE(State().mapMode);
    EXPECT_EQ(std::string("\x7f") + "-32763", TextAt(26, 23, 7));
    EXPECT_TRUE(ShowsSpriteOver(64, 48, contents.sprites[0][1], 143));
}

// On the world map the status rows name the place under the cursor and the current
// sprite's, and the preview shows an entrance's or a block's box; on another level the
// same values show their numbers and pictures as before.
TEST_F(EditorTest, OnTheWorldMapTheStatusRowsNameItsPlaces) {
    const struct {
        int16_t value;
        const char* onMap;
        const char* elsewhere;
    } cases[] = {
        {3, "Ent 3 ", "3     "},
        {int16_t(0x8003), "Blk 3 ", "-32765"},
        {255, "Start ", "255   "},
        {16, "Ent 16", "16    "},
        {int16_t(0x8000 + 99), "Blk 99", "-32669"},
        {200, "200   ", "200   "}, // no level has that number
        {0, "0     ", "0     "},
    };
    for (const bool map : {true, false}) {
        NewLevel(24, 17);
        if (map) NameLevel("C:/LEVEL80.CK1");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(map ? "map, " : "level 1, ") + std::to_string(c.value));
            SetInfo(2, 2, c.value);
            State().currentSprite = c.value;
            RunLoop();
            const std::string text = map ? c.onMap : c.elsewhere;
            EXPECT_EQ(std::string("\x7f") + text, TextAt(26, 23, 7)) << "under the cursor";
            EXPECT_EQ(std::string("\x11") + text, TextAt(32, 24, 7)) << "the current sprite";
        }
    }
    // The preview: on the map an entrance's box in yellow and a block's in light red,
    // outlined in black; elsewhere value 3 is sprite picture 2.
    const struct {
        bool map;
        int16_t value;
        int inside; // colour just inside the box's outline, -1 for the sprite's picture
    } previews[] = {{true, 3, 14}, {true, int16_t(0x8003), 12}, {false, 3, -1}};
    for (const auto& p : previews) {
        SCOPED_TRACE(p.value);
        NewLevel(24, 17);
        if (p.map) NameLevel("C:/LEVEL80.CK1");
        State().currentSprite = p.value;
        RunLoop();
        if (p.inside < 0) {
            EXPECT_EQ(contents.sprites[0][2].pixels[0], Shown().Pixel(287, 166));
            continue;
        }
        EXPECT_EQ(0, Shown().Pixel(287, 166));
        EXPECT_EQ(0, Shown().Pixel(319, 191));
        EXPECT_EQ(p.inside, Shown().Pixel(288, 167));
        EXPECT_EQ(p.inside, Shown().Pixel(318, 190));
    }
}

TEST_F(EditorTest, GridLinesFollowTheToggle) {
    NewLevel(24, 17);
    State().currentTile = 5;
    Keys({"g", Right(), Right(), Right(), " ", Right()}); // the cursor off the painted cell
    RunLoop();
    EXPECT_TRUE(State().gridShown);
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 16}, {319, 144}, {16, 77}, {304, 159}}) EXPECT_EQ(8, Shown().Pixel(x, y));
    // A painted cell gets its top and left edge back.
    EXPECT_EQ(8, Shown().Pixel(80 + 7, 32));
    EXPECT_EQ(8, Shown().Pixel(80, 32 + 7));
    EXPECT_EQ(contents.tiles[0][5].pixels[17], Shown().Pixel(81, 33));
    Keys({"g"});
    RunLoop();
    EXPECT_FALSE(State().gridShown);
    ExpectViewShowsLevel();
}

TEST_F(EditorTest, StatusAreaShowsTheStripSlotsNumbersAndPosition) {
    NewLevel(24, 17);
    State().currentTile = 3;
    State().slotX = 650;
    State().currentSprite = 255;
    SetTile(0, 0, 12);
    SetInfo(0, 0, 7);
    Keys({Left(), Left(), Up(), Up()});
    RunLoop();
    // Cursor on the border cell (0, 0): position -2, -2.
    EXPECT_EQ("x-2  ", TextAt(16, 24, 5));
    EXPECT_EQ("y-2  ", TextAt(21, 24, 5));
    EXPECT_EQ(std::string("\x0f") + "3  ", TextAt(16, 23, 4));
    EXPECT_EQ(std::string("\x09") + "12 ", TextAt(21, 23, 4));
    EXPECT_EQ(std::string("\x7f") + "7     ", TextAt(26, 23, 7));
    EXPECT_EQ(std::string("\x11") + "255   ", TextAt(32, 24, 7));
    EXPECT_EQ("Z   X   C  ", TextAt(0, 24, 11));
    EXPECT_EQ(std::string(40, char(24)), TextAt(0, 20, 40));
    // The strip: tiles 0..10 around tile 3, blank boxes before tile 0, the frame in 9.
    for (int k = -7; k <= 7; ++k) {
        const int px = 124 + 17 * k;
        if (3 + k < 0)
            EXPECT_EQ(15, Shown().Pixel(px + 8, 174)) << k;
        else
            EXPECT_TRUE(ShowsTile(px, 166, 3 + k)) << k;
    }
    EXPECT_EQ(9, Shown().Pixel(123, 165));
    EXPECT_EQ(9, Shown().Pixel(140, 182));
    // Slot X's tile; the start marker drawn opaque in the preview box.
    EXPECT_EQ(contents.tiles[0][650].pixels[0], Shown().Pixel(41, 183));
    EXPECT_EQ(contents.tiles[0][650].pixels[5 * 16 + 3], Shown().Pixel(44, 188));
    EXPECT_EQ(contents.startMarker.pixels[0], Shown().Pixel(287, 166));
    EXPECT_EQ(kTransparent, Shown().Pixel(287 + 7, 166 + 7)) << "opaque: the hole shows colour 255";
    EXPECT_EQ(15, Shown().Pixel(319, 191)) << "the preview box";
}

TEST_F(EditorTest, EscClearsAPendingShapeOrOpensTheMenu) {
    NewLevel(24, 17);
    Pattern();
    bool menuShown = false;
    platform.onPresent = [&](const Screen&, double) { menuShown |= !ShowsTile(0, 0, TileAt(0, 0)); };
    Keys({"r", "\x1b"});
    RunLoop();
    EXPECT_EQ(0, State().lineOrRectangleMode);
    EXPECT_FALSE(menuShown) << "the first Esc only clears the rectangle";
    Keys({"l", "\x1b", "\x1b", "\x1b"}); // clears the line; opens the menu; Esc there goes back
    RunLoop();
    platform.onPresent = nullptr;
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(0, State().lineOrRectangleMode);
    ExpectViewShowsLevel();
    EXPECT_EQ(std::string(40, char(24)), TextAt(0, 20, 40));
}

TEST_F(EditorTest, AfterTheMenuTheEditingScreenIsAsBefore) {
    NewLevel(30, 20);
    Pattern();
    State().currentSprite = 2;
    std::vector<Screen> presented;
    platform.onPresent = [&](const Screen& screen, double) { presented.push_back(screen); };
    Keys({"\x1b", "\x1b"}); // the menu, and Esc there goes back to editing
    RunLoop();
    platform.onPresent = nullptr;
    ASSERT_GE(presented.size(), 3u);
    for (int y = 0, shown = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            if (presented.front().Pixel(x, y) != presented.back().Pixel(x, y) && shown++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(presented.front().Pixel(x, y)) << " then "
                              << int(presented.back().Pixel(x, y));
    EXPECT_TRUE(std::any_of(presented.begin(), presented.end(),
                            [&](const Screen& s) { return s.Pixels() != presented.front().Pixels(); }))
        << "the menu was never shown";
}

TEST_F(EditorTest, KeysPressedWhileACommandRunsAreDropped) {
    NewLevel(24, 17);
    State().currentTile = 5;
    platform.After(0.1).Key("f").Key(" ").Key("+").After(0.1).Key("+");
    RunLoop();
    EXPECT_EQ(6, State().currentTile) << "only the later + counted";
}

TEST_F(EditorTest, CursorBlinksEveryQuarterSecondWhileWaiting) {
    NewLevel(24, 17);
    std::vector<std::pair<double, bool>> shown;
    platform.onPresent = [&](const Screen& screen, double now) { shown.push_back({now, CursorDrawnAt(screen, 32, 32)}); };
    platform.At(1.05).Key("+");
    RunLoop();
    platform.onPresent = nullptr;
    ASSERT_GE(shown.size(), 4u);
    for (const auto& [t, on] : shown) {
        if (t >= 1.05) break;
        EXPECT_EQ(int(t / 0.25 + 1e-9) % 2 == 0, on) << t;
    }
}

// The cursor stands out on every tile: in a frame where it is shown, most pixels of its
// ring differ in brightness by half the range or more from the tile beneath, and in the
// other frames the cell is the tile itself. Black (tile 143 in the game), two whites (15,
// and 255 drawn opaque), the grey of the old cursor, and a tile half black, half white.
TEST_F(EditorTest, TheCursorShowsOnDarkLightAndMixedTilesInItsBlinkingFrames) {
    const Screen palette; // the default palette, which the editor keeps
    auto brightness = [&](uint8_t index) {
        const Rgb6& c = palette.Palette()[index];
        return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    };
    auto halves = [] {
        Picture p = Picture::Filled(16, 16, 0);
        p.FillRect(8, 0, 8, 16, 15);
        return p;
    };
    const struct {
        const char* name;
        Picture tile;
    } cases[] = {
        {"black", Picture::Filled(16, 16, 0)},   {"white", Picture::Filled(16, 16, 15)},
        {"white 255", Picture::Filled(16, 16, kTransparent)}, {"grey", Picture::Filled(16, 16, 7)},
        {"halves", halves()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(24, 17);
        State().tiles[143] = c.tile;
        State().lineOrRectangleMode = 0;
        int framesWith = 0, framesWithout = 0;
        platform.onPresent = [&](const Screen& screen, double) {
            int standOut = 0, same = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const uint8_t tile = c.tile.At(x, y), shown = screen.Pixel(32 + x, 32 + y);
                    same += shown == tile;
                    standOut += std::abs(brightness(shown) - brightness(tile)) >= 32;
                }
            if (same == 256) ++framesWithout;
            if (standOut >= 40) ++framesWith;
        };
        platform.After(1.05).Key("+");
        RunLoop();
        platform.onPresent = nullptr;
        EXPECT_GE(framesWith, 2) << "the cursor stands out in its frames";
        EXPECT_GE(framesWithout, 2) << "and blinks";
    }
}

TEST_F(EditorTest, ASmallLevelShowsBlackPastItsEdgesAndIgnoresEditsThere) {
    NewLevel(9, 6);
    State().currentTile = 5;
    MarkSaved();
    Repeat(Right(), 10).Keys({" ", "f", "a", "k", ".", Down()});
    RunLoop();
    EXPECT_EQ(12, State().cursorX);
    EXPECT_EQ(0, State().viewX) << "nothing to scroll";
    EXPECT_TRUE(Saved());
    EXPECT_EQ(5, State().currentTile);
    EXPECT_EQ(0, Shown().Pixel(16 * 15, 16 * 7));
    EXPECT_EQ(std::string("\x09") + "   ", TextAt(21, 23, 4)) << "no tile shown for a cell outside";
}

} // namespace
} // namespace vortale

namespace vortale {
namespace {

// Every command that changes a plane leaves the level not saved; one that changes
// nothing leaves it saved.
TEST_F(EditorTest, EveryCommandThatChangesAPlaneMarksTheLevelUnsaved) {
    const struct {
        std::vector<std::string> keys;
        bool changes;
    } cases[] = {
        {{" "}, true}, {{"z"}, true}, {{"x"}, true}, {{"c"}, true}, {{"f"}, true},
        {{"r", EditorFixture::Right(), "\r"}, true}, {{"l", EditorFixture::Down(), "\r"}, true},
        {{"a"}, true}, {{"k"}, true}, {{"A"}, true}, {{"K"}, true}, {{"S"}, true},
        {{"."}, false}, {{EditorFixture::Right(), "+", "-"}, false}, {{"m", "g", "m", "g"}, false},
        {{"r", "\x1b"}, false}, {{EditorFixture::Ctrl('z'), EditorFixture::Ctrl('a')}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.front());
        NewLevel(24, 17);
        // The cell under the cursor holds something else than every key would put there.
        SetInfo(2, 2, 3);
        SetInfo(2, 3, 3);
        SetInfo(3, 2, 3);
        State().currentTile = 9;
        State().slotZ = State().slotX = State().slotC = 10;
        State().currentSprite = 5;
        MarkSaved();
        for (const auto& k : c.keys) Keys({k});
        RunLoop();
        EXPECT_EQ(!c.changes, Saved());
    }
}

} // namespace
} // namespace vortale
