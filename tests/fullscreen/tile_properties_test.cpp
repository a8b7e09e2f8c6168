// What vortale shows of the game's tile properties: the glyphs of the cursor cell's sides and
// behaviour in the status row, and the blocking sides drawn over the view with "b", on every
// path that draws a cell (a whole redraw, a painted cell, a scrolled-in column).
#include "editor_fixture.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace vortale {
namespace {

using edittest::EditorFixture;

constexpr int16_t kWall = 5, kSmoothItem = 6, kIceDoor = 7, kDeadly = 8, kPlatform = 9;

TileProperties Table(int tiles) {
    std::vector<TileProperty> entries(static_cast<size_t>(tiles));
    entries[kWall] = {1, 0, 1, 1, 1, 1};
    entries[kSmoothItem] = {1, int16_t(tilebehaviour::kPoints500 + 1), 2, 0, 0, 0};
    entries[kIceDoor] = {1, int16_t(tilebehaviour::kDoor1 + 1), 3, 0, 0, 0};
    entries[kDeadly].behaviour = tilebehaviour::kDeadly;
    entries[kPlatform].top = 1;
    return TileProperties(1, std::move(entries), tiles);
}

class TilePropertiesTest : public EditorFixture {
protected:
    void SetUp() override {
        Start();
        if (HasFatalFailure()) return;
        State().properties = Table(700);
        NewLevel(40, 20);
        Document().BeginStep("Plain");
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) SetTile(x, y, 0);
        Document().EndStep();
    }
    // The tile's own pixel at (dx, dy) of the cell.
    uint8_t TilePixel(int tile, int dx, int dy) { return contents.tiles[0][size_t(tile)].pixels[size_t(dy) * 16 + dx]; }
    uint8_t CellPixel(int column, int row, int dx, int dy) { return Shown().Pixel(16 * column + dx, 16 * row + dy); }
};

TEST_F(TilePropertiesTest, StatusRowShowsTheCursorCellsSidesAndBehaviour) {
    const struct {
        int16_t tile;
        std::string shown;
    } cases[] = {
        {kWall, "^>v<  "},
        {kSmoothItem, "=---$1"},
        {kIceDoor, "~---D2"},
        {kDeadly, "----!!"},
        {kPlatform, "^---  "},
    };
    for (const auto& c : cases) {
        SetTile(2, 2, c.tile); // the cell under the cursor
        DrawStatusArea(*program);
        EXPECT_EQ(TextAt(kCellPropertiesColumn, 24, 6), c.shown) << "tile " << c.tile;
    }
    // Through the editing loop: the cursor moves onto a deadly tile.
    SetTile(3, 2, kDeadly);
    Keys({Right()});
    RunLoop();
    EXPECT_EQ(TextAt(kCellPropertiesColumn, 24, 6), "----!!");
    EXPECT_EQ(TextAt(kCellPropertiesColumn - 1, 24, 1), " ") << "apart from the y field";

    // Without a table the place stays blank.
    State().properties = TileProperties();
    DrawStatusArea(*program);
    EXPECT_EQ(TextAt(kCellPropertiesColumn, 24, 6), "      ");
}

TEST_F(TilePropertiesTest, BKeyDrawsTheBlockingSidesOverTheView) {
    SetTile(5, 5, kWall);
    SetTile(7, 5, kSmoothItem);
    SetTile(9, 5, kIceDoor);
    SetTile(22, 5, kWall); // beyond the view's right edge
    Keys({"b"});
    RunLoop();
    ASSERT_TRUE(State().blockingShown);
    const struct {
        const char* what;
        int column, dx, dy;
        int expected; // a colour, or -1: the tile's own pixel
    } cases[] = {
        {"wall left", 5, 0, 8, 12},   {"wall left, inner", 5, 1, 8, 12}, {"wall right", 5, 15, 8, 12},
        {"wall bottom", 5, 8, 14, 12}, {"wall top", 5, 8, 0, 12},        {"wall inside", 5, 8, 8, -1},
        {"wall past left", 5, 2, 8, -1}, {"smooth dash", 7, 0, 0, 14},   {"smooth gap", 7, 2, 0, -1},
        {"smooth next dash", 7, 4, 1, 14}, {"smooth no sides", 7, 0, 8, -1}, {"ice top", 9, 8, 1, 11},
        {"ice no sides", 9, 15, 8, -1},
    };
    const int16_t tiles[] = {0, 0, 0, 0, 0, kWall, 0, kSmoothItem, 0, kIceDoor};
    for (const auto& c : cases) {
        const int expected = c.expected >= 0 ? c.expected : TilePixel(tiles[c.column], c.dx, c.dy);
        EXPECT_EQ(CellPixel(c.column, 5, c.dx, c.dy), expected) << c.what;
    }
    EXPECT_TRUE(ShowsTile(16 * 6, 16 * 5, 0)) << "a tile that blocks nothing";

    // A cell painted while they are shown gets its lines; so does a column scrolled in.
    State().currentTile = kWall;
    Repeat(Right(), 4).Keys({Down(), " "}); // (6, 3)
    Repeat(Right(), 13 + 4);               // to view column 19, then four scrolls
    RunLoop();
    ASSERT_EQ(State().viewX, 4);
    ASSERT_EQ(TileAt(6, 3), kWall);
    EXPECT_EQ(CellPixel(2, 3, 0, 8), 12) << "painted cell, moved with the view: left line";
    EXPECT_EQ(CellPixel(2, 3, 8, 8), TilePixel(kWall, 8, 8));
    EXPECT_EQ(CellPixel(22 - 4, 5, 0, 8), 12) << "scrolled-in column's wall";
    EXPECT_EQ(CellPixel(22 - 4, 5, 8, 0), 12);

    // Off again: every cell shows its tile alone.
    Keys({"b"});
    RunLoop();
    EXPECT_FALSE(State().blockingShown);
    EXPECT_TRUE(ShowsTile(16 * 1, 16 * 5, kWall)) << "the wall at (5, 5), four columns left";
}

TEST_F(TilePropertiesTest, HelpNamesTheKeyAndTheGlyphs) {
    const std::vector<std::string>& lines = HelpLines();
    auto has = [&](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has(" b: the tiles' blocking sides"));
    EXPECT_TRUE(has("THE CELL UNDER THE CURSOR"));
}

// The table comes from the folder VORTALE starts in; one that is there and cannot be read
// is one line on stderr, and the program goes on without it.
class TilePropertiesLoadTest : public EditorFixture {
protected:
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder.Path() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(TilePropertiesLoadTest, TheStartFoldersTableIsReadWithTheGraphics) {
    std::vector<TileProperty> entries(static_cast<size_t>(TileTableEntries(1)));
    entries[kWall] = {1, 0, 1, 1, 1, 1};
    Write("TileInfo.Ck1", EncodeTileTable(entries));
    Start(611);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(State().properties.Known());
    EXPECT_EQ(State().properties.Describe(kWall), "blocking top and sides");
    EXPECT_EQ(errors.str(), "");
}

TEST_F(TilePropertiesLoadTest, ATableThatCannotBeReadIsOneLine) {
    Write("TILEINFO.CK1", std::vector<uint8_t>(100, 1));
    Start(611);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(State().properties.Known());
    const std::string told = errors.str();
    EXPECT_NE(told.find("TILEINFO.CK1"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

} // namespace
} // namespace vortale
