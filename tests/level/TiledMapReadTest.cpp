// Reading Tiled maps back into levels: an export reads back exactly, in every layer
// encoding of both formats; the sprite plane comes from the value property or else the
// sprite's slot; every map a level cannot hold is refused with its one line.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>
#ifdef KEEN_WITH_ZSTD
#include <zstd.h>
#endif

#include "TiledMap.h"
#include "TiledMapFixture.h"
#include "TiledXml.h"

namespace {

using tiledmap::ImportedLevel;

// The small map with its two tilesets, read from memory instead of beside the map.
struct Fixture : SmallTiledMap {
    // Keyed by the exact source string the map's <tileset> elements carry. A test swaps or adds an
    // entry here to change what the importer gets to read, without touching the map itself.
    std::map<std::string, std::string> tilesets;
    // The sheet picture is 160 x 16 pixels, so its 10 tiles of 16 pixels stand in one row and take
    // the gids 1 .. 10. The sprites follow from 11: slot -1 is 11, slot 0 is 12, slot 1 is 13, 14
    // stays without a picture, and the filler is 15. The gids written out in the tests below rest
    // on this count.
    explicit Fixture(int number = 1) : SmallTiledMap(number) {
        tilesets["ck1-tiles.tsx"] = tiledmap::TileSheetTsx({"ck1 tiles", "ck1-tiles.png", 160, 16, 10, 10});
        tiledmap::SpritePictures sprites{"ck1 sprites", map.spritePictures, {"s/filler.png", 16, 16}};
        tilesets["ck1-sprites.tsx"] = tiledmap::SpritePicturesTsx(sprites);
    }
    // Exports the map as it is at the call, so a test may change the fields of map first and
    // export afterwards.
    std::string Tmx() const { return tiledmap::MapTmx(map); }
    // The returned function holds a pointer to this fixture and looks the tilesets up when it is
    // called. The fixture must therefore outlive it, and a tileset changed after Reader() is still
    // seen.
    tiledmap::TilesetText Reader() const {
        return [this](const std::string& source, std::string& text, std::string& why) {
            const auto it = tilesets.find(source);
            if (it == tilesets.end()) {
                // The importer puts the tileset's name before this text, which is how the expected
                // message 'tileset "gone.tsx": cannot open: ...' comes about.
                why = "cannot open: No such file or directory";
                return false;
            }
            text = it->second;
            return true;
        };
    }
};

// The gids of the fixture's tile layer as the export writes them (the filler is 15).
const std::vector<uint32_t> kGids{1, 10, 15, 4, 15, 2};

// Changes the first place where from stands and leaves later ones alone, so from must be long
// enough to meet the intended element first. If it is not found, the test fails with the text
// looked for, and the unchanged text goes on to the caller. That way a change in the export's
// wording shows up here rather than as a puzzling import result.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Turns the importer's result into one string to compare: empty for success, otherwise the reason.
// That only works if a refusal gives a reason, so an empty one fails the test here, as does one of
// more than a single line.
std::string Import(const std::string& text, const tiledmap::TilesetText& reader, ImportedLevel* out = nullptr) {
    ImportedLevel level;
    std::string why;
    if (!tiledmap::LevelFromMap(text, reader, level, why)) {
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        return why;
    }
    // Reached on success only. After a refusal *out still holds what the caller had in it, so a
    // caller that reuses a level has to clear it between imports.
    if (out) *out = level;
    return {};
}

// The size is compared with plain numbers and the two planes with the fixture's own vectors, cell
// by cell in rows from the top. Episode and level number are left to the tests that care about
// them.
void ExpectFixtureLevel(const Fixture& f, const ImportedLevel& level) {
    EXPECT_EQ(level.image.width, 3);
    EXPECT_EQ(level.image.height, 2);
    EXPECT_EQ(level.image.tiles, f.tiles);
    EXPECT_EQ(level.image.info, f.info);
}

// Lays each gid out as four bytes, lowest first, which is the form Tiled's base64 data has before
// compression. The gid 15 becomes 0F 00 00 00, and the six gids of the fixture make 24 bytes.
// Shifting instead of copying memory keeps the order the same on any machine.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> b;
    for (const uint32_t g : gids)
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(g >> (8 * k)));
    return b;
}

// Compresses in a single call, so the output buffer has to hold the whole result from the start.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& in, bool gzip) {
    z_stream s{};
    // The window bits choose the wrapper: 15 is the largest window with a zlib header, and adding
    // 16, which makes 31, asks zlib for a gzip header and trailer instead.
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, as the bound depends on its settings and wrapper.
    // The 32 bytes on top are spare room.
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
    // zlib declares next_in without const unless told otherwise, though deflate only reads from
    // it.
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END says that the input was used up and the trailer written. With too small a
    // buffer deflate would return Z_OK here, and the data would be cut short.
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // avail_out now counts the bytes left unused, so the difference is the compressed length.
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

// Takes three bytes at a time as one 24-bit number and writes it as four digits of 6 bits. A last
// group of one or two bytes is filled up with zero bits, and '=' stands for the digits that hold
// no input: the single byte 1 gives "AQ==". The 24 bytes of the fixture's gids divide evenly into
// 32 digits without padding.
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // The size checks keep the last group from reading past the end of the input; absent bytes
        // count as 0.
        const uint32_t n = static_cast<uint32_t>(in[i]) << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        // The shift binds tighter than the &, so this is (n >> 18) & 63, the highest 6 of the 24
        // bits.
        out += a[n >> 18 & 63];
        out += a[n >> 12 & 63];
        out += i + 1 < in.size() ? a[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? a[n & 63] : '=';
    }
    return out;
}

// The layer data in each encoding: (name, the <data ...> element's TMX, the JSON members).
struct Encoding {
    std::string name, tmx;
    nlohmann::json json;
};

// Writes the same gids once for each encoding, each time for both formats. The zstd entry is there
// only when the tests are built with that library, so callers must not count on a fixed number of
// entries without the same check.
std::vector<Encoding> Encodings(const std::vector<uint32_t>& gids) {
    std::vector<Encoding> e;
    std::string csv, tiles;
    for (std::size_t i = 0; i < gids.size(); ++i) {
        // Breaks the line before every third gid, since the fixture is 3 cells wide:
        // "1,10,15,\n4,15,2". A map of another width would need another divisor to keep one row to
        // a line.
        csv += (i ? (i % 3 == 0 ? ",\n" : ",") : "") + std::to_string(gids[i]);
        tiles += "<tile gid=\"" + std::to_string(gids[i]) + "\"/>";
    }
    // The JSON half names no encoding here, and the next entry names "csv" outright; both mean a
    // plain array of numbers.
    e.push_back({"csv", "<data encoding=\"csv\">\n" + csv + "\n</data>", {{"data", gids}}});
    // Single <tile> elements exist in TMX only, so this entry's JSON half is the number array
    // again.
    e.push_back({"xml", "<data>" + tiles + "</data>", {{"data", gids}, {"encoding", "csv"}}});
    const std::string plain = Base64(Bytes(gids));
    // The line breaks and spaces around the digits belong to the case: the importer has to pass
    // over them before it decodes. The zstd entry below has none, so both forms are read.
    e.push_back({"base64", "<data encoding=\"base64\">\n   " + plain + "\n  </data>",
                 {{"data", plain}, {"encoding", "base64"}}});
    for (const bool gzip : {false, true}) {
        const char* c = gzip ? "gzip" : "zlib";
        // Compression comes first and base64 second, so a reader has to undo them in the opposite
        // order.
        const std::string z = Base64(Deflated(Bytes(gids), gzip));
        e.push_back({c, "<data encoding=\"base64\" compression=\"" + std::string(c) + "\">\n   " + z + "\n  </data>",
                     {{"data", z}, {"encoding", "base64"}, {"compression", c}}});
    }
#ifdef KEEN_WITH_ZSTD
    const std::vector<uint8_t> raw = Bytes(gids);
    // ZSTD_compressBound gives the worst-case size, so the one call below has room enough.
    // ZSTD_compress returns the length it used, and the buffer is cut to that, or the stream would
    // be followed by zero bytes.
    std::vector<uint8_t> z(ZSTD_compressBound(raw.size()));
    z.resize(ZSTD_compress(z.data(), z.size(), raw.data(), raw.size(), 3));
    e.push_back({"zstd", "<data encoding=\"base64\" compression=\"zstd\">" + Base64(z) + "</data>",
                 {{"data", Base64(z)}, {"encoding", "base64"}, {"compression", "zstd"}}});
#endif
    return e;
}

// Puts data in place of the first <data> element, tags and attributes included, so data must be a
// whole element itself. The 7 is the length of "</data>", which moves the end past the closing
// tag. The text must contain such an element; this is not checked here.
std::string TmxWithData(const std::string& tmx, const std::string& data) {
    const std::size_t from = tmx.find("<data"), to = tmx.find("</data>") + 7;
    return tmx.substr(0, from) + data + tmx.substr(to);
}

// The fixture's map as Tiled JSON, as Tiled 1.8 writes it, with the layer data given.
nlohmann::json JsonMap(const nlohmann::json& data) {
    using nlohmann::json;
    // Properties are objects with a name, a type and a value in an array, not members named after
    // the property. The importer has to search them by name.
    auto prop = [](const char* name, const char* type, json v) { return json{{"name", name}, {"type", type}, {"value", v}}; };
    // The outOfRange property supplies the tiles for the two cells that hold the filler gid 15:
    // cell 2,0 is tile 10 and cell 1,1 is tile 65535, both too large for a sheet of 10 tiles.
    json tiles = {{"id", 1}, {"name", "Tiles"}, {"type", "tilelayer"}, {"width", 3}, {"height", 2}, {"x", 0}, {"y", 0},
                  {"opacity", 1}, {"visible", true},
                  {"properties", json::array({prop("outOfRange", "string", "2,0=10 1,1=65535")})}};
    // Adds the members of the chosen encoding ("data" and, where given, "encoding" and
    // "compression") to the layer. The layer has no data of its own, so the argument must bring
    // it.
    tiles.update(data);
    // An object without a picture gets no gid member at all, rather than a gid of 0 or null.
    auto object = [&](int id, std::optional<int> gid, double x, double y, double w, double h, int value) {
        json o = {{"id", id}, {"name", ""}, {"type", ""}, {"rotation", 0}, {"visible", true}, {"x", x}, {"y", y},
                  {"width", w}, {"height", h}, {"properties", json::array({prop("value", "int", value)})}};
        if (gid) o["gid"] = *gid;
        return o;
    };
    // With a picture, y is the bottom edge; without one, it is the top. Object 1 has y 32 and
    // height 32, so its top is 0 and it is on cell 1,0. Object 2 has y 24 and height 8, top 16,
    // cell 0,1. Objects 3 and 4 have no gid and start at y 16, on cells 1,1 and 2,1. Together they
    // give the fixture's info plane, whose zeros have no object.
    json sprites = {{"id", 2}, {"name", "Sprites"}, {"type", "objectgroup"}, {"draworder", "index"},
                    {"objects", json::array({object(1, 12, 16, 32, 16, 32, 255), object(2, 13, 0, 24, 24, 8, 1),
                                             object(3, std::nullopt, 16, 16, 16, 16, 2),
                                             object(4, std::nullopt, 32, 16, 16, 16, 65535)})}};
    // The level number is fixed at 1 and mapLevel at false, so this matches a Fixture made with
    // its default number only. The firstgid values 1 and 11 must agree with the gids in the tile
    // data and the objects.
    return {{"compressionlevel", -1}, {"height", 2}, {"width", 3}, {"infinite", false},
            {"layers", json::array({tiles, sprites})}, {"nextlayerid", 3}, {"nextobjectid", 5},
            {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"tiledversion", "1.8.2"},
            {"tileheight", 16}, {"tilewidth", 16}, {"type", "map"}, {"version", "1.8"},
            {"properties", json::array({prop("episode", "int", 1), prop("level", "int", 1), prop("mapLevel", "bool", false)})},
            {"tilesets", json::array({{{"firstgid", 1}, {"source", "ck1-tiles.tsx"}},
                                      {{"firstgid", 11}, {"source", "ck1-sprites.tsx"}}})}};
}

TEST(TiledMapRead, AnExportReadsBackAsTheSameLevelWithItsProperties) {
    // Both kinds of level are tried: 1 is an ordinary one, and 80 is the number for which the
    // import must report mapLevel.
    for (const int number : {1, 80}) {
        const Fixture f(number);
        ImportedLevel level;
        // ASSERT stops the test here, as the checks below would only compare an empty level after
        // a refusal.
        ASSERT_EQ(Import(f.Tmx(), f.Reader(), &level), "");
        ExpectFixtureLevel(f, level);
        EXPECT_EQ(level.episode, 1);
        EXPECT_EQ(level.number, number);
        EXPECT_EQ(level.mapLevel, number == 80);
    }
}

TEST(TiledMapRead, EveryLayerEncodingOfBothFormatsGivesTheSameCells) {
    const Fixture f;
    const std::vector<Encoding> encodings = Encodings(kGids);
#ifdef KEEN_WITH_ZSTD
    // Guards the list itself: an encoding dropped from Encodings would otherwise go untested
    // without a failure.
    EXPECT_EQ(encodings.size(), 6u);
#endif
    for (const Encoding& e : encodings) {
        ImportedLevel level;
        EXPECT_EQ(Import(TmxWithData(f.Tmx(), e.tmx), f.Reader(), &level), "") << "TMX " << e.name;
        ExpectFixtureLevel(f, level);
        // Without this reset, a refused JSON import would leave the TMX result in place, and the
        // comparison below would pass on it.
        level = {};
        EXPECT_EQ(Import(JsonMap(e.json).dump(1), f.Reader(), &level), "") << "JSON " << e.name;
        ExpectFixtureLevel(f, level);
        EXPECT_EQ(level.number, 1);
    }
}

TEST(TiledMapRead, EmbeddedTilesetsAndJsonTilesetsReadAsExternalOnes) {
    const Fixture f;
    // The tilesets inside the map, as Tiled's "Embed Tileset" leaves them.
    std::string tmx = f.Tmx();
    // Each reference to a file is replaced by the tileset's own content. The cut starts 8
    // characters into the match, the length of "<tileset", so the attributes of the file's root
    // follow directly on the firstgid kept from the map. Whatever stands before the root is
    // dropped, as an XML declaration may not stand inside an element.
    for (const auto& [name, tsx] : f.tilesets) {
        const std::string ref = "firstgid=\"" + std::string(name == "ck1-tiles.tsx" ? "1" : "11") + "\" source=\"" + name + "\"/>";
        std::string body = tsx.substr(tsx.find("<tileset") + 8);
        body = body.substr(0, body.find("</tileset>")) + "</tileset>";
        tmx = Replaced(tmx, ref, "firstgid=\"" + std::string(name == "ck1-tiles.tsx" ? "1" : "11") + "\"" + body);
    }
    ImportedLevel level;
    // There is no reader at all here, so the import succeeds only if it asks for no file.
    EXPECT_EQ(Import(tmx, nullptr, &level), "");
    ExpectFixtureLevel(f, level);

    // A JSON tileset for the sprites, by the file name Tiled gives one.
    Fixture j;
    // The ids count from firstgid 11, so they must match the exported gids: ids 0, 1 and 2 are the
    // slots -1, 0 and 1, and id 4 is the filler, gid 15. Id 3, slot 2, is left out because it has
    // no picture. The image heights are the fixture's, since the height of a picture can decide
    // the cell.
    j.tilesets["ck1-sprites.tsj"] = R"({"type": "tileset", "name": "ck1 sprites", "tilewidth": 24, "tileheight": 32,
        "tilecount": 5, "columns": 0, "tiles": [
        {"id": 0, "image": "a.png", "imageheight": 16, "properties": [{"name": "slot", "type": "int", "value": -1}]},
        {"id": 1, "image": "b.png", "imageheight": 32, "properties": [{"name": "slot", "type": "int", "value": 0}]},
        {"id": 2, "image": "c.png", "imageheight": 8, "properties": [{"name": "slot", "type": "int", "value": 1}]},
        {"id": 4, "image": "f.png", "imageheight": 16, "properties": [{"name": "filler", "type": "bool", "value": true}]}]})";
    level = {};
    // The export still names the .tsx file, so the reference in its text is changed to the new
    // name. The old entry stays in the fixture unused.
    EXPECT_EQ(Import(Replaced(j.Tmx(), "ck1-sprites.tsx", "ck1-sprites.tsj"), j.Reader(), &level), "");
    ExpectFixtureLevel(j, level);
}

TEST(TiledMapRead, TheValueWinsOverThePictureAndAPictureAloneGivesItsSlotsValue) {
    const Fixture f;
    // These two are the properties exactly as the export writes them. The name "value" keeps the
    // search away from the map's own episode and level properties, which are ints with the value 1
    // as well.
    const std::string value1 = "<property name=\"value\" type=\"int\" value=\"1\"/>";
    const std::string value255 = "<property name=\"value\" type=\"int\" value=\"255\"/>";
    struct Case {
        std::string tmx;
        std::vector<uint16_t> info;
    };
    // Each case edits the export and gives the info plane expected from it, while the tiles must
    // stay as they were. In the plane, index 1 is cell 1,0 and index 3 is cell 0,1. In the last
    // case the picture of slot 1 is 8 pixels high, so y 24 gives the top 16 and row 1; taking the
    // height as 0 would put the object off the grid.
    for (const Case& c : std::vector<Case>{
             // Without its value, the object of slot 1 is 1 and that of slot 0 the start.
             {Replaced(Replaced(f.Tmx(), value1, ""), value255, ""), f.info},
             // A value placed on a picture's object is what the cell holds.
             {Replaced(f.Tmx(), value255, "<property name=\"value\" type=\"int\" value=\"7\"/>"), {0, 7, 0, 1, 2, 65535}},
             // Slot -1, the map's player, is the start too; a value of 0 leaves the cell empty.
             {Replaced(Replaced(f.Tmx(), "gid=\"12\" x=\"16\" y=\"32\" width=\"16\" height=\"32\"",
                                "gid=\"11\" x=\"16\" y=\"16\" width=\"16\" height=\"16\""), value255, ""), f.info},
             {Replaced(f.Tmx(), value1, "<property name=\"value\" type=\"int\" value=\"0\"/>"), {0, 255, 0, 0, 2, 65535}},
             // A position left out is 0.
             {Replaced(f.Tmx(), "x=\"0\" y=\"24\" width=\"24\" height=\"8\"", "y=\"24\" width=\"24\" height=\"8\""), f.info},
             // Without height, a tile object is as high as its picture.
             {Replaced(f.Tmx(), "x=\"0\" y=\"24\" width=\"24\" height=\"8\"", "x=\"0\" y=\"24\""), f.info},
         }) {
        ImportedLevel level;
        EXPECT_EQ(Import(c.tmx, f.Reader(), &level), "");
        EXPECT_EQ(level.image.info, c.info);
        EXPECT_EQ(level.image.tiles, f.tiles);
    }
}

TEST(TiledMapRead, OnlyTheTilesetsInUseAreRead) {
    const Fixture f;
    std::vector<std::string> asked;
    // Notes each request before passing it on, so the list shows the order of the requests and any
    // file asked for twice.
    const auto reader = [&](const std::string& source, std::string& text, std::string& why) {
        asked.push_back(source);
        return f.Reader()(source, text, why);
    };
    // No cell or object has a gid of 500 or more, so nothing uses this tileset. The fixture has no
    // text for it either: asking for it would also make the import fail.
    const std::string tmx = Replaced(f.Tmx(), "<layer", "<tileset firstgid=\"500\" source=\"unused.tsx\"/>\n <layer");
    EXPECT_EQ(Import(tmx, reader), "");
    // Each file is asked for once, the tile sheet before the sprites.
    EXPECT_EQ(asked, (std::vector<std::string>{"ck1-tiles.tsx", "ck1-sprites.tsx"}));
}

TEST(TiledMapRead, TheLargestLevelReadsAndOneCellMoreIsRefused) {
    Fixture f;
    // 182 x 180 is 32760 cells, exactly the limit. Tile 3 is on the sheet and info 0 is an empty
    // cell, so the map needs neither fillers nor objects.
    std::vector<uint16_t> tiles(182 * 180, 3), info(182 * 180, 0);
    f.map.width = 182;
    f.map.height = 180;
    f.map.tiles = tiles;
    f.map.info = info;
    ImportedLevel level;
    EXPECT_EQ(Import(f.Tmx(), f.Reader(), &level), "");
    EXPECT_EQ(level.image.tiles, tiles);
    // 32761 x 1 is one cell over the limit. The pattern ends in tilewidth so that only the map's
    // own size changes and the layer stays 182 x 180. The expected message shows that the map's
    // size is judged before the layer is compared with it.
    EXPECT_EQ(Import(Replaced(f.Tmx(), "width=\"182\" height=\"180\" tilewidth", "width=\"32761\" height=\"1\" tilewidth"),
                     f.Reader()),
              "the map is 32761 x 1: level size 32761 x 1 has 32761 cells, more than the 32760 a level file can hold");
}

// One refused map: a label for the failure output, a function that makes the map's text from a
// fixture, and the exact reason expected. The whole message is compared, so rewording one in the
// importer means changing it here too.
struct Hostile {
    const char* what;
    std::function<std::string(const Fixture&)> map;
    std::string message;
};

std::string R(const Fixture& f, const std::string& from, const std::string& to) { return Replaced(f.Tmx(), from, to); }
// The tile data as the export writes it, row break included. Cases replace the whole of it, as a
// single gid such as 15 would also be found elsewhere in the text.
const char* const kCsv = "1,10,15,\n4,15,2";
// The object on cell 1,0: gid 12 is the picture of slot 0, 32 pixels high, and y is its bottom
// edge.
const char* const kObject1 = "gid=\"12\" x=\"16\" y=\"32\" width=\"16\" height=\"32\"";
// Belongs to object 3, which has no picture, so this property is the only source of its value.
const char* const kValue2 = "<property name=\"value\" type=\"int\" value=\"2\"/>";

TEST(TiledMapRead, WhatALevelCannotHoldIsRefusedWithOneLineNamingIt) {
    using nlohmann::json;
    const std::vector<Hostile> cases{
        {"flipped tile", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,15,2147483650"); },
         "Tiles: cell 2,1 is flipped or rotated; a level holds its tiles only as they are"},
        {"rotated hexagonal tile", [](auto& f) { return R(f, kCsv, "268435457,10,15,\n4,15,2"); },
         "Tiles: cell 0,0 is flipped or rotated; a level holds its tiles only as they are"},
        {"empty cell", [](auto& f) { return R(f, kCsv, "1,10,15,\n0,15,2"); },
         "Tiles: cell 0,1 is empty; every cell of a level holds a tile"},
        {"gid of no tileset", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,15,99"); },
         "Tiles: cell 2,1 holds the gid 99, which no tileset of the map has"},
        {"sprite in the tile layer", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,13,2"); },
         "Tiles: cell 1,1 holds a sprite of tileset \"ck1 sprites\", not a tile"},
        {"filler without its tile", [](auto& f) { return R(f, "2,0=10 1,1=65535", "2,0=10"); },
         "Tiles: cell 1,1 holds the filler tile, and outOfRange gives no tile for it"},
        {"outOfRange not a list", [](auto& f) { return R(f, "2,0=10 1,1=65535", "2,0=10 1;1=65535"); },
         "Tiles: outOfRange is not a list of x,y=tile: \"1;1=65535\""},
        {"outOfRange tile beyond 16 bits", [](auto& f) { return R(f, "2,0=10 1,1=65535", "2,0=10 1,1=65536"); },
         "Tiles: outOfRange gives the cell 1,1 the tile 65536, outside 16 bits"},
        {"outOfRange cell outside", [](auto& f) { return R(f, "2,0=10 1,1=65535", "2,0=10 1,1=65535 3,0=4"); },
         "Tiles: outOfRange names the cell 3,0, outside the level"},
        {"object off the grid", [](auto& f) { return R(f, kObject1, "gid=\"12\" x=\"17\" y=\"32\" width=\"16\" height=\"32\""); },
         "Sprites: object 1 at 17,32 is off the grid; its picture's top-left corner must be on a cell's corner"},
        {"picture not standing on a cell's corner",
         [](auto& f) { return R(f, kObject1, "gid=\"12\" x=\"16\" y=\"40\" width=\"16\" height=\"32\""); },
         "Sprites: object 1 at 16,40 is off the grid; its picture's top-left corner must be on a cell's corner"},
        {"rectangle off the grid", [](auto& f) { return R(f, "x=\"16\" y=\"16\" width=\"16\"", "x=\"16\" y=\"16.5\" width=\"16\""); },
         "Sprites: object 3 at 16,16.5 is off the grid; its top-left corner must be on a cell's corner"},
        {"object right of the level", [](auto& f) { return R(f, "x=\"32\" y=\"16\"", "x=\"48\" y=\"16\""); },
         "Sprites: object 4 is on the cell 3,1, outside the level (3 x 2)"},
        {"object above the level", [](auto& f) { return R(f, kObject1, "gid=\"12\" x=\"16\" y=\"16\" width=\"16\" height=\"32\""); },
         "Sprites: object 1 is on the cell 1,-1, outside the level (3 x 2)"},
        {"two objects on a cell", [](auto& f) { return R(f, "x=\"32\" y=\"16\"", "x=\"16\" y=\"16\""); },
         "Sprites: object 4 is on the cell 1,1, which object 3 holds already; a cell holds one value"},
        {"value beyond 16 bits", [](auto& f) { return R(f, kValue2, "<property name=\"value\" type=\"int\" value=\"65536\"/>"); },
         "Sprites: object 3 has the value 65536, outside 16 bits (0 .. 65535)"},
        {"negative value", [](auto& f) { return R(f, kValue2, "<property name=\"value\" type=\"int\" value=\"-1\"/>"); },
         "Sprites: object 3 has the value -1, outside 16 bits (0 .. 65535)"},
        {"huge value", [](auto& f) { return R(f, kValue2, "<property name=\"value\" value=\"99999999999999999999\"/>"); },
         "Sprites: object 3 has the value 99999999999999999999, outside 16 bits (0 .. 65535)"},
        {"value not a number", [](auto& f) { return R(f, kValue2, "<property name=\"value\" value=\"two\"/>"); },
         "Sprites: object 3 has the value \"two\", not a whole number"},
        {"neither value nor picture", [](auto& f) { return R(f, kValue2, ""); },
         "Sprites: object 3 has no value property and shows no sprite"},
        {"flipped object", [](auto& f) { return R(f, "gid=\"12\"", "gid=\"2147483660\""); },
         "Sprites: object 1 is flipped; a level shows its sprites only as they are"},
        {"rotated object", [](auto& f) { return R(f, kObject1, std::string(kObject1) + " rotation=\"90\""); },
         "Sprites: object 1 is rotated; a level shows its sprites only as they are"},
        {"object from a template", [](auto& f) { return R(f, "<object id=\"3\"", "<object id=\"3\" template=\"t.tx\""); },
         "Sprites: object 3 comes from a template; detach it first (Tiled's Detach Template)"},
        {"infinite map", [](auto& f) { return R(f, "infinite=\"0\"", "infinite=\"1\""); },
         "the map is infinite; a level has a fixed size (untick Infinite in the map's properties)"},
        {"isometric map", [](auto& f) { return R(f, "orientation=\"orthogonal\"", "orientation=\"isometric\""); },
         "the map is isometric, not orthogonal as a level is"},
        {"tiles of 32 pixels", [](auto& f) { return R(f, "tilewidth=\"16\" tileheight=\"16\" infinite", "tilewidth=\"32\" tileheight=\"32\" infinite"); },
         "the map's tiles are 32 x 32 pixels; a level's are 16 x 16"},
        {"no size", [](auto& f) { return R(f, " width=\"3\" height=\"2\" tilewidth", " tilewidth"); },
         "the map does not give its width, height, tilewidth and tileheight"},
        {"a side of 0", [](auto& f) { return R(f, " width=\"3\" height=\"2\" tilewidth", " width=\"0\" height=\"2\" tilewidth"); },
         "the map is 0 x 2: invalid level size 0 x 2 (width and height must be at least 1)"},
        {"no layer Tiles", [](auto& f) { return R(f, "name=\"Tiles\"", "name=\"Ground\""); },
         "layer \"Ground\" is not one a level holds (only the tile layer \"Tiles\" and the object layer \"Sprites\")"},
        {"only Sprites", [](auto& f) { auto t = f.Tmx(); return t.erase(t.find(" <layer"), t.find("<objectgroup") - t.find(" <layer")); },
         "the map has no tile layer \"Tiles\""},
        {"two Tiles layers", [](auto& f) { return R(f, "<objectgroup id=\"2\" name=\"Sprites\"", "<objectgroup id=\"2\" name=\"Tiles\""); },
         "two layers are named \"Tiles\""},
        {"Sprites as a tile layer", [](auto& f) { return R(f, "</layer>", "</layer><layer name=\"Sprites\"/>"); },
         "layer \"Sprites\" is not an object layer"},
        {"an image layer", [](auto& f) { return R(f, "</layer>", "</layer><imagelayer name=\"Backdrop\"/>"); },
         "layer \"Backdrop\" is not one a level holds (only the tile layer \"Tiles\" and the object layer \"Sprites\")"},
        {"layer of another size", [](auto& f) { return R(f, "name=\"Tiles\" width=\"3\"", "name=\"Tiles\" width=\"4\""); },
         "layer \"Tiles\" is 4 x 2, the map 3 x 2"},
        {"one tile short", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,15"); },
         "Tiles: the layer data holds 5 tiles, the map 6"},
        {"one tile more", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,15,2,2"); },
         "Tiles: the layer data holds more than 6 tiles, the map 6"},
        {"CSV item not a gid", [](auto& f) { return R(f, kCsv, "1,10,15,\n4,x15,2"); },
         "Tiles: CSV item 5 \"x15\" is not a gid"},
        {"chunks", [](auto& f) { return R(f, kCsv, "<chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\">1,1,1,1,1,1</chunk>"); },
         "Tiles: the layer data is in chunks, as an infinite map keeps it"},
        {"bad base64", [](auto& f) { return TmxWithData(f.Tmx(), "<data encoding=\"base64\">AQAA*AAA</data>"); },
         "Tiles: the layer data is not valid base64 of 6 tiles"},
        {"damaged zlib", [](auto& f) { return TmxWithData(f.Tmx(), "<data encoding=\"base64\" compression=\"zlib\">eJwBAgM=</data>"); },
         "Tiles: damaged zlib data"},
        {"zlib of too many tiles",
         [](auto& f) {
             // A megabyte of bytes, or 262144 gids, packs into a very short stream. The message
             // says "more than 6" and not the full count, so the importer need not unpack the rest
             // to refuse it.
             return TmxWithData(f.Tmx(), "<data encoding=\"base64\" compression=\"zlib\">" +
                                             Base64(Deflated(std::vector<uint8_t>(1 << 20, 1), false)) + "</data>");
         },
         "Tiles: the layer data holds more than 6 tiles, the map 6"},
        {"gzip of too few tiles",
         [](auto& f) {
             // The stream itself is whole and valid but holds 12 bytes, which is 3 gids. The
             // refusal must come from the count, not from the decompression.
             return TmxWithData(f.Tmx(), "<data encoding=\"base64\" compression=\"gzip\">" +
                                             Base64(Deflated(Bytes({1, 2, 3}), true)) + "</data>");
         },
         "Tiles: the layer data holds 3 tiles, the map 6"},
        {"unknown compression", [](auto& f) { return TmxWithData(f.Tmx(), "<data encoding=\"base64\" compression=\"lzma\">AAAA</data>"); },
         "Tiles: the layer data's compression \"lzma\" is not zlib, gzip or zstd"},
        {"unknown encoding", [](auto& f) { return TmxWithData(f.Tmx(), "<data encoding=\"hex\">00</data>"); },
         "Tiles: the layer data's encoding \"hex\" is not csv or base64"},
        {"episode 7", [](auto& f) { return R(f, "name=\"episode\" type=\"int\" value=\"1\"", "name=\"episode\" type=\"int\" value=\"7\""); },
         "the map property episode is \"7\", not 1, 2 or 3"},
        {"missing tileset file", [](auto& f) { return R(f, "source=\"ck1-tiles.tsx\"", "source=\"gone.tsx\""); },
         "tileset \"gone.tsx\": cannot open: No such file or directory"},
        {"not a map", [](auto&) { return std::string("<tileset/>"); }, "not a Tiled map: the XML holds <tileset>, not <map>"},
        {"neither format", [](auto&) { return std::string("map"); }, "not a Tiled map: neither TMX nor Tiled JSON"},
        {"JSON of another type", [](auto&) { return std::string(R"({"type": "tileset"})"); },
         "not a Tiled map: the JSON is not an object of type \"map\""},
        {"JSON nested too deep", [](auto&) { return std::string(70, '[') + std::string(70, ']'); },
         "not a Tiled map: neither TMX nor Tiled JSON"},
        {"JSON map nested too deep", [](auto&) { return "{\"a\":" + std::string(70, '[') + std::string(70, ']') + "}"; },
         "nested more than 64 levels deep"},
        {"JSON gid beyond 32 bits",
         [](auto&) {
             // The last gid is 2 to the power 32, one more than 32 bits hold; cut to 32 bits it
             // would be 0, an empty cell. data[5] counts from 0, while the CSV message above
             // counts its items from 1.
             auto m = JsonMap({{"data", {1, 10, 15, 4, 15, 4294967296ull}}});
             return m.dump();
         },
         "Tiles: data[5] is not a gid (a whole number 0 .. 4294967295)"},
        {"JSON object off the grid",
         [](auto&) {
             auto m = JsonMap({{"data", kGids}});
             // Layer 1 is Sprites, and index 2 is the object with the id 3. It has no gid, so its
             // position is the top-left corner as it stands.
             m["layers"][1]["objects"][2]["x"] = 3.5;
             return m.dump();
         },
         "Sprites: object 3 at 3.5,16 is off the grid; its top-left corner must be on a cell's corner"},
        {"JSON value beyond 16 bits",
         [](auto&) {
             auto m = JsonMap({{"data", kGids}});
             // Index 3 is the object with the id 4, and its first property is its value. The
             // message names the id and not the index.
             m["layers"][1]["objects"][3]["properties"][0]["value"] = 65536;
             return m.dump();
         },
         "Sprites: object 4 has the value 65536, outside 16 bits (0 .. 65535)"},
        {"JSON infinite",
         [](auto&) {
             auto m = JsonMap({{"data", kGids}});
             m["infinite"] = true;
             return m.dump();
         },
         "the map is infinite; a level has a fixed size (untick Infinite in the map's properties)"},
        {"XML with a document type",
         [](auto&) { return std::string("<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaa\">]><map/>"); },
         "not well-formed XML: line 1: a document type declaration is not read"},
        {"XML nested too deep",
         [](auto&) {
             // 65 elements inside each other are one more than the 64 allowed, and they are closed
             // properly, so depth is the only thing to refuse. The JSON cases above use 70
             // brackets for the same purpose.
             std::string t;
             for (int i = 0; i < 65; ++i) t += "<map>";
             for (int i = 0; i < 65; ++i) t += "</map>";
             return t;
         },
         "not well-formed XML: line 1: nested more than 64 levels deep"},
        {"XML unclosed", [](auto& f) { auto t = f.Tmx(); return t.substr(0, t.size() - 8); },
         "not well-formed XML: line 40: the document ends inside <map>"},
        {"XML unknown entity", [](auto& f) { return R(f, "name=\"Tiles\"", "name=\"&nbsp;\""); },
         "not well-formed XML: line 10: an unknown entity (only lt, gt, amp, quot and apos are defined)"},
    };
    for (const Hostile& c : cases) {
        // A new fixture for each case keeps them independent. It also has to live until Import
        // returns, because the reader looks into it.
        const Fixture f;
        EXPECT_EQ(Import(c.map(f), f.Reader()), c.message) << c.what;
    }
}

TEST(TiledMapRead, ATileOfASecondSheetOrAnObjectOfATileIsRefused) {
    const Fixture f;
    // The second sheet has 4 tiles from gid 40, so gid 41 in the layer is its tile 1. It is
    // embedded, so no file is needed for it, and it stands before the layer among the other
    // tilesets.
    const std::string other = "<tileset firstgid=\"40\" name=\"other\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                              "columns=\"4\"><image source=\"o.png\" width=\"64\" height=\"16\"/></tileset>\n <layer";
    const std::string twoSheets = Replaced(Replaced(f.Tmx(), " <layer", other), kCsv, "1,10,15,\n4,15,41");
    EXPECT_EQ(Import(twoSheets, f.Reader()),
              "Tiles: cell 2,1 holds a tile of tileset \"other\", not of the tile sheet \"ck1 tiles\"");
    // Gid 3 is tile 2 of the tile sheet, and the object is moved to y 16 with height 16, which
    // keeps it on cell 1,0. Its value has to go too, since a value is taken before the picture is
    // looked at.
    const std::string tileObject = Replaced(Replaced(f.Tmx(), kObject1, "gid=\"3\" x=\"16\" y=\"16\" width=\"16\" height=\"16\""),
                                            "<property name=\"value\" type=\"int\" value=\"255\"/>", "");
    EXPECT_EQ(Import(tileObject, f.Reader()),
              "Sprites: object 1 shows a tile of tileset \"ck1 tiles\" that is no sprite, and has no value property");
    // A tileset file that holds something else is named with what is wrong with it.
    Fixture g;
    // The reader succeeds here; it is the content that is wrong, and the message must still name
    // the tileset it came from.
    g.tilesets["ck1-tiles.tsx"] = "<map/>";
    EXPECT_EQ(Import(g.Tmx(), g.Reader()), "tileset \"ck1-tiles.tsx\": not a tileset: the XML holds <map>, not <tileset>");
    // Tilesets larger than a map may be together are refused, however they are shared out.
    Fixture h;
    // The padding brings the two texts to the limit plus the sprites' original length, so together
    // they are over it. Spaces after the root element are allowed in XML, which leaves the size as
    // the only reason to refuse. The sprites are named because they are read second, when the sum
    // passes the limit.
    h.tilesets["ck1-sprites.tsx"] += std::string(tiledmap::kMaxMapBytes - h.tilesets["ck1-tiles.tsx"].size(), ' ');
    EXPECT_EQ(Import(h.Tmx(), h.Reader()), "tileset \"ck1-sprites.tsx\": the map's tilesets are larger than 67108864 bytes together");
}

// " a0='' a1='' ...": n attributes of a start tag.
std::string ManyAttributes(int n) {
    std::string text;
    // The names differ from one another, so a doubled attribute in a test comes only from the one
    // added after these. The space in front lets the text follow directly on "<a".
    for (int i = 0; i < n; ++i) text += " a" + std::to_string(i) + "=''";
    return text;
}

TEST(TiledXml, EntitiesCharacterReferencesCdataAndCommentsAreRead) {
    tiledmap::xml::Element root;
    std::string why;
    // The text starts with a UTF-8 byte order mark, which must be skipped before the declaration.
    // The tab in y has to come out as a space, as XML normalises attribute values.
    ASSERT_TRUE(tiledmap::xml::Parse("\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- c --><a x='&lt;&amp;&quot;&apos;&gt;' "
                                     "y=\"a\tb\">t&#65;&#x42;&#x20AC;<![CDATA[<&>]]><!-- in --><b/>\n<c z=\"1\"></c></a>\n",
                                     root, why))
        << why;
    EXPECT_EQ(root.name, "a");
    EXPECT_EQ(*root.Attribute("x"), "<&\"'>");
    EXPECT_EQ(*root.Attribute("y"), "a b");
    // The text of the root is joined across the comment and the child elements: "t", the
    // characters 65 and 0x42 as "AB", 0x20AC as three bytes of UTF-8, the CDATA content unchanged,
    // and the line break between <b/> and <c>. The break after </a> is outside the root and does
    // not count.
    EXPECT_EQ(root.text, "tAB\xE2\x82\xAC<&>\n");
    // ASSERT, because children[1] is used below and would be out of range with fewer children.
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[1].name, "c");
    // Lines count from 1: the declaration is on the first, <a> on the second, and <c> follows the
    // line break inside <a>.
    EXPECT_EQ(root.children[1].line, 3);
    EXPECT_EQ(*root.children[1].Attribute("z"), "1");
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"<a x='1' x='2'/>", "line 1: the attribute x twice in <a>"},
             // A doubled attribute is found among many, as among a few.
             {"<a" + ManyAttributes(40) + " a7='x'/>", "line 1: the attribute a7 twice in <a>"},
             {"<a" + ManyAttributes(40) + " a39=''/>", "line 1: the attribute a39 twice in <a>"},
             {"<a><b></a>", "line 1: </a> closes <b>"},
             {"<a/><b/>", "line 1: text after the root element"},
             {"<a>&#0;</a>", "line 1: a character reference to a character XML does not allow"},
             {"<a>&#x110000;</a>", "line 1: a character reference beyond Unicode"},
             {"<a x=1/>", "line 1: expected a quoted attribute value"},
             {"<a x='<'/>", "line 1: a '<' inside an attribute value"},
             {"<a>\n]]></a>", "line 2: ']]>' in text"},
             {"<a><!-- x</a>", "line 1: unterminated comment"},
             {"", "line 1: expected the root element"},
             // Names are quoted short, however long they are.
             {"<a " + std::string(100, 'b') + "/>", "line 1: expected '=' after the attribute " + std::string(32, 'b') + "..."},
         }) {
        EXPECT_FALSE(tiledmap::xml::Parse(text, root, why)) << text;
        // The list holds only what differs between the messages; the part they share is added
        // here.
        EXPECT_EQ(why, "not well-formed XML: " + message) << text;
    }
    // The same 40 attributes without a double are accepted, which shows that the two refusals
    // above come from the repeated name and not from the number of attributes.
    ASSERT_TRUE(tiledmap::xml::Parse("<a" + ManyAttributes(40) + "/>", root, why)) << why;
    EXPECT_EQ(root.attributes.size(), 40u);
}

}  // namespace
