// The demo tile sheets. Every tile carries its own number in small digits at its
// top-left, so a user can tell tiles apart in the editors.
#include "Canvas.h"
#include "DemoData.h"
#include "TileProperties.h"

#include <map>

namespace demo {

namespace {

// Draws each episode's tile sheet and builds the table of what its tiles do, both from the same
// lookup. SpecialLooks maps the tiles with a fixed part to a Look, and ThemeLook supplies a Look
// for the numbers that map lacks. TileSheet hands each Look to DrawTile through a Canvas over that
// tile's cell; TileTable hands only its kind to PropertyOf, then overrides single entries for
// items, keys, doors and animation. Tile numbers are written out in the kits, SpecialLooks and
// TileTable, so a tile that moves must move in all of them. The episode must be 1, 2 or 3, as the
// constant tables are indexed with episode - 1.
enum class Kind {
    Sky, Stars, Wall, Brick, Platform, GrassTop, Ground, Metal, Water, Pole, Window, Item,
    Door, Exit, MapGrass, MapPath, MapWater, MapTown, MapTree, MapRock
};

// The picture on an Item tile; DrawTile reads it for that kind alone. A new value needs its own
// case in DrawArt, or the tile shows just its ground and number.
enum class Art { None, Lollipop, Bottle, Pizza, Book, Bear, Raygun, Star, Key, Gem, Battery, Joystick };

// All that DrawTile needs besides the tile number. Several kinds, among them Water, GrassTop,
// Ground and the Map ones, paint fixed colours and ignore `colour`, so changing it in a table has
// no effect on them.
struct Look {
    Kind kind = Kind::Sky;
    int colour = Black;   // main colour
    int ground = Black;   // background behind items, poles and platforms
    Art art = Art::None;
    int frame = 0;        // which picture of an animated loop (the water's waves move)
};

// Leaves `frame` at 0; a Look with another frame has to be written out in full, as AddKit does for
// the second water picture.
Look Of(Kind kind, int colour, int ground = Black, Art art = Art::None) { return {kind, colour, ground, art}; }
Look ItemOn(Art art, int colour, int ground = Black) { return {Kind::Item, colour, ground, art}; }

// Tiles every episode's sheet has beyond its kit: the second picture of the water, which
// the game alternates with the first.
constexpr int kWaterFrame = 273;
// Where each episode keeps its doors, keys and the four gems that cycle their colours.
struct Lockables {
    // Each is the first of four consecutive tiles in the order of kKeyColours: keys = 221 means
    // 221 yellow, 222 light red, 223 light green and 224 light blue. Door i, key i and gem i share
    // a colour through that common index.
    int doors, keys, gems;
};
// Episode 1's numbers appear again as literals in SpecialLooks, which reads this table only for
// the other two episodes, while TileTable reads it for all three. Change both together, or a
// door's picture and its behaviour end up on different tiles.
constexpr Lockables kLockables[3] = {{233, 221, 237}, {307, 311, 315}, {234, 238, 247}};

// Values follow the field order of KitTiles, from sky and border to mapRock and then the items;
// the exit is left out and so keeps its default, 274. The platform levels place the items by
// cycling through the list in this order, so reordering it changes the written levels.
const KitTiles kKits[3] = {
    {143, 144, 260, 261, 262, 263, 264, 265, 272, 266, 267, 268, 269, 270, 271, {201, 202, 203, 204, 205, 175, 176, 222, 238, 242, 246}},
    {143, 144, 260, 261, 262, 263, 264, 265, 272, 266, 267, 268, 269, 270, 271, {201, 202, 203, 204, 205, 306, 175, 176}},
    {143, 245, 260, 261, 262, 263, 264, 265, 272, 266, 267, 268, 269, 270, 271, {144, 146, 145, 147, 148, 149, 151, 150}},
};

// Covers the kit's single tiles except the border, which SpecialLooks adds as a wall (144 in
// episodes 1 and 2, 245 in episode 3) along with the items.
void AddKit(std::map<int, Look>& looks, const KitTiles& kit) {
    looks[kit.sky] = Of(Kind::Sky, Black);
    looks[kit.grassTop] = Of(Kind::GrassTop, Brown);
    looks[kit.ground] = Of(Kind::Ground, Brown);
    looks[kit.platform] = Of(Kind::Platform, Brown);
    looks[kit.brick] = Of(Kind::Brick, Red);
    looks[kit.pole] = Of(Kind::Pole, LightGrey);
    looks[kit.metal] = Of(Kind::Metal, LightGrey);
    looks[kit.water] = Of(Kind::Water, Blue);
    looks[kit.mapGrass] = Of(Kind::MapGrass, Green);
    looks[kit.mapPath] = Of(Kind::MapPath, Brown);
    looks[kit.mapWater] = Of(Kind::MapWater, Blue);
    looks[kit.mapTown] = Of(Kind::MapTown, LightRed);
    looks[kit.mapTree] = Of(Kind::MapTree, Green);
    looks[kit.mapRock] = Of(Kind::MapRock, LightGrey);
    // Same kind and colours as the kit's water but frame 1, which DrawTile turns into shifted
    // waves. Being of kind Water also makes it deadly in TileTable, so both pictures of the loop
    // act alike.
    looks[kWaterFrame] = {Kind::Water, Blue, Black, Art::None, 1};
    looks[kit.exit] = Of(Kind::Exit, Green);
}

// The four colours of keys, gems and the like.
constexpr int kKeyColours[4] = {Yellow, LightRed, LightGreen, LightBlue};

// Later assignments replace earlier ones for the same tile, so the kit goes in first and the
// episode's own tiles after it. Both TileSheet and TileTable call this, which keeps picture and
// behaviour in step.
std::map<int, Look> SpecialLooks(int episode) {
    std::map<int, Look> looks;
    AddKit(looks, kKits[episode - 1]);
    if (episode == 1 || episode == 2) {
        looks[144] = Of(Kind::Wall, LightGrey);
        looks[202] = ItemOn(Art::Lollipop, LightRed);
        looks[203] = ItemOn(Art::Bottle, LightBlue);
        looks[201] = ItemOn(Art::Pizza, Yellow);
        looks[204] = ItemOn(Art::Book, Red);
        looks[205] = ItemOn(Art::Bear, Brown);
        looks[175] = ItemOn(Art::Raygun, LightGrey);
        looks[176] = ItemOn(Art::Star, Yellow);
    }
    if (episode == 1) {
        for (int i = 0; i < 4; ++i) {
            // The offset i picks the colour in all four groups: i = 1 gives the light red key 222,
            // gem 238, battery 242 and joystick 246, which are the ones listed in the episode 1
            // kit.
            looks[221 + i] = ItemOn(Art::Key, kKeyColours[i]);
            looks[237 + i] = ItemOn(Art::Gem, kKeyColours[i]);
            looks[241 + i] = ItemOn(Art::Battery, kKeyColours[i]);
            looks[245 + i] = ItemOn(Art::Joystick, kKeyColours[i]);
        }
        looks[233] = Of(Kind::Door, Yellow);
        looks[234] = Of(Kind::Door, LightRed);
        looks[235] = Of(Kind::Door, LightGreen);
        looks[236] = Of(Kind::Door, LightBlue);
    }
    if (episode != 1) {
        const Lockables& l = kLockables[episode - 1];
        for (int i = 0; i < 4; ++i) {
            looks[l.doors + i] = Of(Kind::Door, kKeyColours[i]);
            looks[l.keys + i] = ItemOn(Art::Key, kKeyColours[i]);
            looks[l.gems + i] = ItemOn(Art::Gem, kKeyColours[i]);
        }
    }
    if (episode == 2) {
        looks[245] = Of(Kind::Wall, LightGrey);
        looks[306] = ItemOn(Art::Pizza, LightMagenta);
        for (int i = 0; i < 4; ++i) looks[307 + i] = Of(Kind::Door, kKeyColours[i]);
    }
    if (episode == 3) {
        looks[245] = Of(Kind::Wall, LightGrey);
        // Rows 11 to 16 of the sheet: the same eight items, each row on its own ground.
        constexpr int grounds[6] = {Black, Blue, DarkGrey, Magenta, Cyan, Green};
        // This order has to match the behaviours in TileTable's episode 3 loop, where entry i
        // describes the same tile. Pizza comes before bottle here, unlike the numbering 202, 203
        // of lollipop and bottle in the other episodes.
        constexpr Art items[8] = {Art::Lollipop, Art::Pizza, Art::Bottle, Art::Book,
                                  Art::Bear, Art::Raygun, Art::Key, Art::Gem};
        constexpr int colours[8] = {LightRed, Yellow, LightBlue, Red, Brown, LightGrey, Yellow, LightGreen};
        for (int row = 0; row < 6; ++row) {
            // 143 is 11 * 13, the first column of row 11, so each pass fills one whole row: sky in
            // column 0, items in 1 to 8, stars in 9 to 12. Row 2 starts at 169, which makes 172 (i
            // = 2) the bottle on dark grey.
            const int first = 143 + row * kTilesPerRow;
            looks[first] = Of(Kind::Sky, grounds[row]);
            for (int i = 0; i < 8; ++i) looks[first + 1 + i] = ItemOn(items[i], colours[i], grounds[row]);
            for (int i = 9; i < 13; ++i) looks[first + i] = Of(Kind::Stars, grounds[row]);
        }
        looks[143] = Of(Kind::Sky, Black);
    }
    return looks;
}

// Tiles without a part of their own: each sheet row has a theme, varied along the row.
Look ThemeLook(int index) {
    // The theme repeats every eight rows. Index 30 is row 2, column 4: a light grey platform (4 %
    // 3 == 1) on black (dark[0]).
    const int row = index / kTilesPerRow, col = index % kTilesPerRow;
    static constexpr int bright[6] = {LightGrey, LightRed, LightGreen, LightBlue, Yellow, LightCyan};
    static constexpr int dark[4] = {Black, Blue, DarkGrey, Black};
    switch (row % 8) {
        case 0: return Of(col % 2 ? Kind::Stars : Kind::Sky, dark[col % 4]);
        // Adding row / 8 swaps the two colours at each repeat of the theme: row 1 starts with
        // brown, row 9 with red.
        case 1: return Of(Kind::Brick, (row / 8 + col) % 2 ? Red : Brown);
        case 2: return Of(Kind::Platform, col % 3 == 0 ? Brown : col % 3 == 1 ? LightGrey : Green, dark[col % 4]);
        case 3: return Of(col < 5 ? Kind::GrassTop : col < 10 ? Kind::Ground : Kind::Water, col < 10 ? Brown : Blue);
        case 4: return Of(Kind::Metal, col % 2 ? LightGrey : Cyan);
        case 5: return Of(Kind::Wall, bright[col % 6]);
        case 6: return Of(col % 3 == 0 ? Kind::Pole : col % 3 == 1 ? Kind::Window : Kind::Door,
                          bright[col % 6], dark[col % 4]);
        default: {
            static constexpr Kind map[6] = {Kind::MapGrass, Kind::MapPath, Kind::MapWater,
                                            Kind::MapTown, Kind::MapTree, Kind::MapRock};
            // The map kinds paint fixed colours, so the green passed here does not show.
            return Of(map[col % 6], Green);
        }
    }
}

// Digits that stand out a little from the tile without shouting.
int DigitColourOn(int ground) {
    switch (ground) {
        case Black: return DarkGrey;
        case Blue: return LightBlue;
        case DarkGrey: return LightGrey;
        case Brown: return Yellow;
        case Cyan: return LightCyan;
        case Green: return LightGreen;
        case Magenta: return LightMagenta;
        case Red: return LightRed;
        case LightGrey: return DarkGrey;
        // Reached by the light colours other than light grey, and by white, where black digits
        // stand out.
        default: return Black;
    }
}

// Pictures start at row 6 or lower, clear of the tile number in rows 1 to 5; keep new ones there
// and within the 16 x 16 cell. Lollipop, bottle, bear and raygun have their colours built in and
// ignore `colour`.
void DrawArt(Canvas& c, Art art, int colour) {
    switch (art) {
        case Art::None: break;
        case Art::Lollipop:
            c.Art(3, 6, {"...cccc...", "..cffccc..", "..cfcccc..", "..cccccc..", "...cccc...",
                         ".....7....", ".....7....", ".....7....", ".....7...."});
            break;
        case Art::Bottle:
            c.Art(3, 6, {"....ff....", "....77....", "...9999...", "..99bb99..", "..9bbbb9..",
                         "..9bbbb9..", "..99bb99..", "..999999..", "...9999..."});
            break;
        case Art::Pizza:
            c.Art(3, 6, {"6666666666", "6eeeeeeee6", ".eceeecee.", ".eeeceeee.", "..eeeece..",
                         "..eceeee..", "...eeee...", "...ece....", "....e....."});
            // Recolours the eight 'e' pixels of the second row, between the crust ends at columns
            // 3 and 12. With Yellow nothing visible changes; LightMagenta gives episode 2's tile
            // 306 a band that tells it from 201.
            c.ArtIn(4, 7, {"xxxxxxxx"}, colour);
            break;
        case Art::Book:
            c.Art(3, 7, {".444444444", "4ffffffff4", "4f888888f4", "4ffffffff4", "4f88888ff4",
                         "4ffffffff4", "4444444444", ".ffffffff."});
            c.ArtIn(4, 7, {"xxxxxxxxx"}, colour);
            break;
        case Art::Bear:
            c.Art(3, 6, {".66....66.", "6666666666", ".66666666.", ".60666606.", ".66666666.",
                         "..666066..", "...6666...", ".66666666.", "66.6666.66", "...6..6..."});
            break;
        case Art::Raygun:
            c.Art(2, 7, {"...........", ".888888888bb", "87777777777b", "8777777778..",
                         "877788888...", "877.8.......", "8778........", "888........."});
            break;
        case Art::Star:
            c.ArtIn(3, 6, {".....x....", "....xxx...", "xxxxxxxxxx", ".xxxxxxxx.", "..xxxxxx..",
                           "..xxx.xx..", ".xx....xx.", "x........x"}, colour);
            break;
        case Art::Key:
            c.ArtIn(2, 8, {".xxx........", "x...x.......", "x...xxxxxxxx", "x...x...x.x.",
                           ".xxx....x.x."}, colour);
            break;
        case Art::Gem:
            c.ArtIn(3, 6, {"...xxxx...", "..xxxxxx..", ".xxxxxxxx.", "xxxxxxxxxx", ".xxxxxxxx.",
                           "..xxxxxx..", "...xxxx...", "....xx...."}, colour);
            // The glint must come after the body, which would otherwise paint over it.
            c.Art(3, 6, {"..........", "...f......", "..f.......", ".f........"});
            break;
        case Art::Battery:
            c.ArtIn(4, 6, {"...xx...", ".xxxxxx.", ".x....x.", ".xxxxxx.", ".xxxxxx.",
                           ".xxxxxx.", ".xxxxxx.", ".x....x.", ".xxxxxx."}, colour);
            // Fills the gaps the body leaves in its third and eighth rows: a white label at row 8
            // and a dark strip at row 13.
            c.Art(4, 6, {"........", "........", "..ffff..", "........", "........", "........",
                         "........", "..8888.."});
            break;
        case Art::Joystick:
            c.Art(3, 6, {"....cc....", "...cccc...", "....88....", "....88....", "....88...."});
            c.ArtIn(3, 11, {"..xxxxxx..", ".xxxxxxxx.", ".xxxxxxxx.", "..8888888."}, colour);
            break;
    }
}

void DrawTile(Canvas& c, int index, const Look& look) {
    // The Item case relies on this value; the other kinds choose their own, since their digits lie
    // on something other than `ground`.
    int digits = DigitColourOn(look.ground);
    switch (look.kind) {
        case Kind::Sky:
            c.Clear(look.colour);
            digits = DigitColourOn(look.colour);
            break;
        case Kind::Stars:
            c.Clear(look.colour);
            c.Set(12, 3, White);
            c.Set(4, 10, Yellow);
            c.Set(13, 13, LightGrey);
            c.Set(8, 7, LightGrey);
            digits = DigitColourOn(look.colour);
            break;
        case Kind::Wall: {
            // The lit edge needs to differ from the face, so a light grey wall gets white instead
            // of light grey. Yellow gets white as well.
            const int light = look.colour == LightGrey ? White : look.colour == Yellow ? White : LightGrey;
            c.Clear(look.colour);
            c.Fill(0, 0, 16, 1, light);
            c.Fill(0, 0, 1, 16, light);
            // Drawn after the light edges, so the shadow wins the two shared corners, (15, 0) and
            // (0, 15).
            c.Fill(0, 15, 16, 1, DarkGrey);
            c.Fill(15, 0, 1, 16, DarkGrey);
            c.Fill(1, 14, 14, 1, look.colour == LightGrey ? DarkGrey : Black);
            digits = look.colour == LightGrey ? DarkGrey : Black;
            break;
        }
        case Kind::Brick:
            c.Clear(LightGrey);
            for (int row = 0; row < 4; ++row) {
                const int shift = row % 2 ? 4 : 0;
                // Starts at -8 so that shifted rows get their cut brick at the left: -8 + 4 covers
                // columns -4 to 2, and the canvas clips it to 0 to 2. In unshifted rows that first
                // brick falls wholly outside. Bricks of 7 x 3 on an 8 x 4 grid leave one pixel of
                // mortar.
                for (int x = -8; x < 16; x += 8) c.Fill(x + shift, row * 4, 7, 3, look.colour);
            }
            digits = White;
            break;
        case Kind::Platform:
            c.Clear(look.ground);
            c.Fill(0, 0, 16, 7, look.colour);
            c.Fill(0, 0, 16, 1, look.colour == LightGrey ? White : Yellow);
            c.Fill(0, 7, 16, 1, DarkGrey);
            c.Fill(3, 8, 2, 3, DarkGrey);
            c.Fill(11, 8, 2, 3, DarkGrey);
            digits = look.colour == LightGrey ? DarkGrey : White;
            break;
        case Kind::GrassTop:
            c.Clear(Brown);
            c.Fill(0, 0, 16, 4, Green);
            c.Fill(0, 0, 16, 1, LightGreen);
            for (int x = 1; x < 16; x += 3) c.Set(x, 4, Green);
            c.Set(5, 10, Red);
            c.Set(12, 13, DarkGrey);
            digits = Black;
            break;
        case Kind::Ground:
            c.Clear(Brown);
            c.Set(3, 9, Red);
            c.Set(11, 4, DarkGrey);
            c.Set(13, 12, Red);
            c.Set(6, 14, DarkGrey);
            digits = Yellow;
            break;
        case Kind::Metal:
            c.Clear(look.colour);
            c.Frame(0, 0, 16, 16, DarkGrey);
            for (int y : {2, 12})
                for (int x : {2, 12}) {
                    c.Fill(x, y, 2, 2, White);
                    c.Set(x + 1, y + 1, DarkGrey);
                }
            digits = Black;
            break;
        case Kind::Water:
            c.Clear(Blue);
            for (int y = 3; y < 16; y += 5)
                for (int x = 0; x < 16; ++x)
                    if ((x + y + 3 * look.frame) % 6 < 3) c.Set(x, y + ((x / 3 + look.frame) % 2), LightBlue);
            digits = LightCyan;
            break;
        case Kind::Pole:
            c.Clear(look.ground);
            c.Fill(6, 0, 4, 16, look.colour);
            c.Fill(6, 0, 1, 16, White);
            c.Fill(9, 0, 1, 16, DarkGrey);
            digits = DigitColourOn(look.ground);
            break;
        case Kind::Window:
            c.Clear(DarkGrey);
            c.Fill(3, 6, 10, 8, look.colour);
            c.Frame(3, 6, 10, 8, LightGrey);
            c.Fill(7, 6, 1, 8, LightGrey);
            digits = LightGrey;
            break;
        case Kind::Item:
            c.Clear(look.ground);
            DrawArt(c, look.art, look.colour);
            break;
        case Kind::Door:
            c.Clear(DarkGrey);
            c.Fill(2, 6, 12, 10, look.colour);
            c.Frame(2, 6, 12, 10, Black);
            c.Fill(10, 10, 2, 3, Black);
            c.Fill(4, 8, 4, 5, White);
            c.Frame(4, 8, 4, 5, Black);
            digits = LightGrey;
            break;
        case Kind::Exit:  // a green sign with an arrow out through a doorway
            c.Clear(DarkGrey);
            c.Fill(3, 5, 10, 11, Black);
            c.Frame(3, 5, 10, 11, look.colour);
            // The shaft's rows 10 and 11 meet the two widest rows of the arrow head, whose art
            // starts at row 8; move both together.
            c.Fill(5, 10, 6, 2, White);
            c.ArtIn(9, 8, {"x..", "xx.", "xxx", "xxx", "xx.", "x.."}, White);
            digits = LightGrey;
            break;
        case Kind::MapGrass:
            c.Clear(Green);
            c.Set(3, 9, LightGreen);
            c.Set(11, 13, LightGreen);
            c.Set(13, 6, LightGreen);
            digits = LightGreen;
            break;
        case Kind::MapPath:  // open to all four sides, so paths join in any direction
            c.Clear(Brown);
            for (int y : {0, 14})
                for (int x : {0, 14}) c.Fill(x, y, 2, 2, Green);
            c.Set(5, 11, Yellow);
            c.Set(11, 8, Yellow);
            digits = Yellow;
            break;
        case Kind::MapWater:
            c.Clear(Blue);
            c.Fill(2, 8, 4, 1, LightBlue);
            c.Fill(9, 12, 4, 1, LightBlue);
            digits = LightBlue;
            break;
        case Kind::MapTown:
            c.Clear(Green);
            c.Fill(4, 8, 8, 6, LightGrey);
            c.Art(3, 5, {"...cccc...", "..cccccc..", ".cccccccc."});
            c.Fill(7, 10, 2, 4, Brown);
            digits = LightGreen;
            break;
        case Kind::MapTree:
            c.Clear(Green);
            c.Art(4, 6, {"..aaaa..", ".aaaaaa.", "aa2aaaaa", ".aaaa2a.", "..aaaa..", "...66...", "...66..."});
            digits = LightGreen;
            break;
        case Kind::MapRock:
            c.Clear(Green);
            c.Art(2, 7, {"....7777....", "..77777777..", ".7777f77777.", "777777777778", "888888888888"});
            digits = LightGreen;
            break;
    }
    // Drawn last, so that the picture cannot cover the number. Three digits of three pixels with a
    // gap between them take columns 1 to 11.
    c.Number(1, 1, index, digits);
}

}  // namespace

int TileCount(int episode) {
    static constexpr int counts[3] = {611, 689, 715};
    return counts[episode - 1];
}

// The reference is to a constant table that lasts for the whole run, so callers can hold it
// without copying.
const KitTiles& Kit(int episode) { return kKits[episode - 1]; }

QImage TileSheet(int episode) {
    const int count = TileCount(episode);
    // Rounds up, so a partly filled last row would still get its space. The present counts fill
    // their rows exactly: 611 makes 47, 689 makes 53 and 715 makes 55.
    const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
    QImage sheet(kTilesPerRow * kTileSize, rows * kTileSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the fill gives a definite colour to cells that no tile
    // would cover.
    sheet.fill(EgaRgb(Black));
    const std::map<int, Look> special = SpecialLooks(episode);
    for (int i = 0; i < count; ++i) {
        // Tile 272 is column 12 of row 20, so its canvas starts at (192, 320). DrawTile works in 0
        // to 15 and does not need to know where it is on the sheet.
        Canvas c(sheet, (i % kTilesPerRow) * kTileSize, (i / kTilesPerRow) * kTileSize, kTileSize, kTileSize);
        const auto it = special.find(i);
        DrawTile(c, i, it != special.end() ? it->second : ThemeLook(i));
    }
    return sheet;
}

namespace {

// What a tile of a kind does in the game: walls, ground and blocks stop Keen on every
// side, a platform only from above, water kills, a window is drawn in front of sprites.
TileProperty PropertyOf(Kind kind) {
    TileProperty p;
    switch (kind) {
        case Kind::Wall: case Kind::Brick: case Kind::GrassTop: case Kind::Ground: case Kind::Metal:
        case Kind::MapWater: case Kind::MapTree: case Kind::MapRock:
            p.top = p.right = p.bottom = p.left = 1;
            break;
        case Kind::Platform: p.top = 1; break;
        case Kind::Water: p.behaviour = tilebehaviour::kDeadly; break;
        case Kind::Window: p.behaviour = tilebehaviour::kMasked; break;
        case Kind::Exit: p.behaviour = tilebehaviour::kExit; break;
        // Kinds such as Sky, Pole, Item and Door keep what a new TileProperty holds. TileTable
        // fills in the episode's own items and four doors; doors that come from ThemeLook stay as
        // they are here.
        default: break;
    }
    return p;
}

}  // namespace

std::vector<TileProperty> TileTable(int episode) {
    using namespace tilebehaviour;
    const int count = TileCount(episode);
    const std::map<int, Look> special = SpecialLooks(episode);
    std::vector<TileProperty> table(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto it = special.find(i);
        // Must choose between the special look and the theme exactly as TileSheet does, or a tile
        // would act differently from what it shows.
        table[static_cast<size_t>(i)] = PropertyOf(it != special.end() ? it->second.kind : ThemeLook(i).kind);
    }
    // Changes the behaviour alone; the sides and animation already in the entry stay.
    auto set = [&](int tile, int16_t behaviour) { table[static_cast<size_t>(tile)].behaviour = behaviour; };
    // The point items, as the statistics score them: lollipop 100, bottle 200, pizza 500,
    // book 1000, bear 5000; then the raygun and (episodes 1 and 2) the pogo stick.
    if (episode == 3) {
        for (int row = 0; row < 6; ++row) {
            const int first = 143 + row * kTilesPerRow;
            // Entry i belongs to the tile drawn from entry i of the item list in SpecialLooks:
            // lollipop, pizza, bottle, book, bear, raygun, key, gem. Hence kPoints500 + 1
            // (lollipop) stands before kPoints500 (pizza).
            const int16_t items[8] = {kPoints500 + 1, kPoints500, kPoints500 + 2, kPoints500 + 3, kPoints5000,
                                      kRaygun, kKey1, kAnkh};
            for (int i = 0; i < 8; ++i) set(first + 1 + i, items[i]);
        }
    } else {
        set(202, kPoints500 + 1);
        set(203, kPoints500 + 2);
        set(201, kPoints500);
        set(204, kPoints500 + 3);
        set(205, kPoints5000);
        set(175, kRaygun);
        set(176, kPogo);
        if (episode == 2) set(306, kPoints500);
    }
    if (episode == 1)
        for (int i = 0; i < 4; ++i) {
            set(241 + i, kBattery);
            set(245 + i, kJoystick);
        }
    const Lockables& l = kLockables[episode - 1];
    for (int i = 0; i < 4; ++i) {
        // Replaces the whole entry, because PropertyOf gives a door no solid sides. The values are
        // positional and must follow the field order of TileProperty.
        table[static_cast<size_t>(l.doors + i)] = {1, static_cast<int16_t>(kDoor1 + i), 1, 1, 1, 1};
        set(l.keys + i, static_cast<int16_t>(kKey1 + i));
        table[static_cast<size_t>(l.gems + i)].animation = 4;  // the gems cycle through the four colours
    }
    // Tiles 272 and 273 hold wave frames 0 and 1, and both are marked as part of a loop of two.
    // Water tiles that come from ThemeLook are deadly too but get no such mark, as no second
    // picture is drawn for them.
    for (const int water : {static_cast<int>(Kit(episode).water), kWaterFrame})
        table[static_cast<size_t>(water)].animation = 2;
    return table;
}

}  // namespace demo
