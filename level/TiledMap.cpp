// The TMX and TSX texts of a level exported to Tiled (TiledMap.h).
#include "TiledMap.h"

#include "LevelStats.h"

#include <cstddef>
#include <string>

namespace tiledmap {
namespace {

// Builds the TMX and TSX texts by joining strings, without touching a file. Attr and Property form
// the small pieces and send their names and values through XmlEscaped; the three public functions
// put these together. MapTmx numbers the tiles of both sets in one range: the sheet from gid 1,
// then the sprite pictures by slot, then the filler. That numbering holds only if the tileset
// texts are made from the same tile count and the same picture vector as the map.
std::string Attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + XmlEscaped(value) + "\"";
}
std::string Attr(const char* name, long long value) { return Attr(name, std::to_string(value)); }

std::string Property(const std::string& name, const char* type, const std::string& value) {
    return "<property" + Attr("name", name) + (type ? Attr("type", type) : std::string()) + Attr("value", value) + "/>";
}

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The picture slot an info value shows, as the editors draw it: the player at the start
// (its map form on the map level), objects 1 .. count - 1 as themselves; -2 for none.
int SlotOf(uint16_t value, int count, bool mapLevel) {
    // Tested before the object range, so the start value shows the player even when count is large
    // enough to have an object of that number.
    if (value == static_cast<uint16_t>(levelstats::kStartValue)) return mapLevel ? -1 : 0;
    if (value >= 1 && static_cast<int>(value) <= count - 1) return value;
    return -2;
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just written is not escaped again:
    // "a<b" gives "a&lt;b".
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TileSheetTsx(const TileSheet& sheet) {
    std::string t = kHeader;
    t += "<tileset version=\"1.8\" tiledversion=\"1.8.2\"" + Attr("name", sheet.name) + Attr("tilewidth", kTileSide) +
         Attr("tileheight", kTileSide) + Attr("tilecount", sheet.count) + Attr("columns", sheet.columns) + ">\n";
    t += " <image" + Attr("source", sheet.image) + Attr("width", sheet.imageWidth) + Attr("height", sheet.imageHeight) +
         "/>\n";
    t += "</tileset>\n";
    return t;
}

std::string SpritePicturesTsx(const SpritePictures& sprites) {
    // Starts at 1, so a set without any picture still gets a tile size above zero.
    int maxW = 1, maxH = 1;
    for (const SpritePicture& p : sprites.pictures) {
        if (p.width > maxW) maxW = p.width;
        if (p.height > maxH) maxH = p.height;
    }
    // The filler is counted too, and so are slots without a picture, which get no <tile> element
    // below.
    const std::size_t count = sprites.pictures.size() + 1;
    std::string t = kHeader;
    t += "<tileset version=\"1.8\" tiledversion=\"1.8.2\"" + Attr("name", sprites.name) + Attr("tilewidth", maxW) +
         Attr("tileheight", maxH) + Attr("tilecount", static_cast<long long>(count)) + " columns=\"0\">\n";
    t += " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    auto tile = [&t](std::size_t id, const SpritePicture& p, const std::string& properties) {
        // A slot without a picture leaves a gap in the ids instead of moving later ones down.
        // MapTmx computes gids from slots and depends on this.
        if (p.image.empty()) return;
        t += " <tile" + Attr("id", static_cast<long long>(id)) + ">\n";
        if (!properties.empty()) t += "  <properties>\n   " + properties + "\n  </properties>\n";
        t += "  <image" + Attr("width", p.width) + Attr("height", p.height) + Attr("source", p.image) + "/>\n";
        t += " </tile>\n";
    };
    // The "slot" property is what the reader goes by: index 0 is written as slot -1, index 4 as
    // slot 3.
    for (std::size_t i = 0; i < sprites.pictures.size(); ++i)
        tile(i, sprites.pictures[i], Property("slot", "int", std::to_string(static_cast<long long>(i) - 1)));
    tile(sprites.pictures.size(), sprites.filler, Property("filler", "bool", "true"));
    t += "</tileset>\n";
    return t;
}

std::string MapTmx(const MapInput& map) {
    const bool mapLevel = map.number == levelstats::kMapLevelNumber;
    const int spriteCount = static_cast<int>(map.spritePictures.size()) - 1;
    // With a sheet of 100 tiles the sprite set starts at gid 101. If it has 50 picture entries,
    // they take 101 to 150 and the filler is 151.
    const long long spritesFirst = 1LL + map.tileCount;
    const long long fillerGid = spritesFirst + static_cast<long long>(map.spritePictures.size());
    const std::size_t cells = static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);

    std::string csv, outOfRange;
    csv.reserve(cells * 4);
    for (std::size_t i = 0; i < cells; ++i) {
        // A plane shorter than width * height reads as zeros past its end.
        const uint16_t tile = i < map.tiles.size() ? map.tiles[i] : 0;
        const int x = static_cast<int>(i % map.width), y = static_cast<int>(i / map.width);
        // Gid 0 means an empty cell in Tiled, so tile 0 is written as 1, and the reader takes the
        // 1 off again.
        if (static_cast<int>(tile) < map.tileCount) {
            csv += std::to_string(tile + 1LL);
        } else {
            csv += std::to_string(fillerGid);
            if (!outOfRange.empty()) outOfRange += ' ';
            // The filler gid is the same for all such cells, so the real number is kept here; tile
            // 900 at column 3, row 2 becomes "3,2=900".
            outOfRange += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(tile);
        }
        // A comma follows each gid but the last, since the reader takes a trailing comma for an
        // empty item and refuses it.
        if (i + 1 < cells) csv += (x == map.width - 1) ? ",\n" : ",";
    }

    std::string objects;
    int nextId = 1;
    for (std::size_t i = 0; i < cells; ++i) {
        const uint16_t value = i < map.info.size() ? map.info[i] : 0;
        if (value == 0) continue;
        const int x = static_cast<int>(i % map.width), y = static_cast<int>(i / map.width);
        const int slot = SlotOf(value, spriteCount, mapLevel);
        const std::string name =
            levelstats::ObjectLabel(map.episode, static_cast<int16_t>(value), mapLevel);
        // Slot -1 is entry 0. The start value yields slot -1 or 0 whatever the count, so the
        // vector must hold both of these entries.
        const SpritePicture* picture =
            slot >= -1 ? &map.spritePictures[static_cast<std::size_t>(slot + 1)] : nullptr;
        objects += "  <object" + Attr("id", nextId++) + Attr("name", name);
        if (picture && !picture->image.empty()) {
            // Tiled anchors a tile object at its bottom-left corner. A picture 32 high in row 3
            // gets y = 48 + 32 = 80, and the reader subtracts the height to find row 3 again.
            objects += Attr("gid", spritesFirst + slot + 1) + Attr("x", x * kTileSide) +
                       Attr("y", static_cast<long long>(y) * kTileSide + picture->height) +
                       Attr("width", picture->width) + Attr("height", picture->height);
        } else {
            // A rectangle is anchored at its top-left corner, so no height is added to y.
            objects += Attr("x", x * kTileSide) + Attr("y", y * kTileSide) + Attr("width", kTileSide) +
                       Attr("height", kTileSide);
        }
        objects += ">\n   <properties>\n    " + Property("value", "int", std::to_string(value)) +
                   "\n   </properties>\n  </object>\n";
    }

    std::string t = kHeader;
    // Written after the objects are built, because nextobjectid has to be above the ids they were
    // given.
    t += "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\"" +
         Attr("width", map.width) + Attr("height", map.height) + Attr("tilewidth", kTileSide) +
         Attr("tileheight", kTileSide) + " infinite=\"0\" nextlayerid=\"3\"" + Attr("nextobjectid", nextId) + ">\n";
    t += " <properties>\n  " + Property("episode", "int", std::to_string(map.episode)) + "\n  " +
         Property("level", "int", std::to_string(map.number)) + "\n  " +
         Property("mapLevel", "bool", mapLevel ? "true" : "false") + "\n </properties>\n";
    t += " <tileset firstgid=\"1\"" + Attr("source", map.tilesTsx) + "/>\n";
    t += " <tileset" + Attr("firstgid", spritesFirst) + Attr("source", map.spritesTsx) + "/>\n";
    t += " <layer id=\"1\" name=\"Tiles\"" + Attr("width", map.width) + Attr("height", map.height) + ">\n";
    if (!outOfRange.empty())
        t += "  <properties>\n   " + Property("outOfRange", nullptr, outOfRange) + "\n  </properties>\n";
    t += "  <data encoding=\"csv\">\n" + csv + "\n</data>\n </layer>\n";
    t += " <objectgroup id=\"2\" name=\"Sprites\" draworder=\"index\">\n" + objects + " </objectgroup>\n";
    t += "</map>\n";
    return t;
}

}  // namespace tiledmap
