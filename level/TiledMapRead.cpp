// The reader of Tiled maps (TiledMap.h): TMX through the strict XML reader of TiledXml.h,
// Tiled JSON through nlohmann_json after a streaming pass that bounds its nesting and
// size. Both fill one plain model of the map, which one importer turns into a level.
#include "TiledMap.h"

#include "InputFile.h"
#include "LevelJson.h"
#include "LevelStats.h"
#include "TiledXml.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>
#ifdef KEEN_WITH_ZSTD
#include <zstd.h>
#include <zstd_errors.h>
#endif

namespace tiledmap {
namespace {

using json = nlohmann::json;
using leveljson::Excerpt;

// Reads TMX or Tiled JSON text into a level in two stages. The first character picks a parser,
// which fills a MapData model; Importer then checks the model and writes the tile and info planes.
// Its steps depend on order: tilesets are sorted before gids are looked up, and Tiles sizes both
// planes before Sprites fills one. External tilesets are fetched when a gid first needs them.
// Functions that can fail return false with one line in why, and the caller's level changes only
// after the whole import has succeeded.
constexpr uint32_t kFlipBits = 0xF0000000u;  // flipped horizontally, vertically, diagonally; hexagonal turn
// Most values a JSON map may hold: an object of every cell of the largest level takes
// about seventeen.
constexpr std::size_t kMaxJsonValues = std::size_t{1} << 21;

// ---------------------------------------------------------------------------------------
// The model both formats are read into.

struct Property {
    std::string name, type, text;  // text: the value as TMX writes it ("12", "true", "a b")
};
using Properties = std::vector<Property>;

// Names are compared exactly. The first of several properties with the same name wins, and the
// pointer stays valid while the vector is unchanged.
const Property* FindProperty(const Properties& properties, std::string_view name) {
    for (const Property& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

struct TileInfo {
    long long id = 0;
    Properties properties;
    // Empty when the file gives no picture height, which Sprites tells apart from a height of 0
    // when it looks for an object's top edge.
    std::optional<double> imageHeight;
};

struct TilesetData {
    std::string name;
    // Kept optional so that a missing number is not mistaken for one that was given; the code that
    // needs it picks the fallback.
    std::optional<long long> tileWidth, tileHeight, tileCount;
    bool hasImage = false;  // one image cut into tiles, as opposed to a collection of images
    std::vector<TileInfo> tiles;
};

struct TilesetEntry {
    // A tileset without a firstgid keeps 0 here, which TilesetsInOrder refuses later.
    long long firstgid = 0;
    std::string source;  // an external tileset when not empty
    // Set while parsing for a tileset embedded in the map, and by Importer::Holder once an
    // external one has been read.
    bool loaded = false;
    TilesetData data;
    // Filled once the tileset is read: whether it is a sprite set, and its tiles by id.
    bool prepared = false;
    bool spriteSet = false;
    // Points into data.tiles, so that vector must not grow or be replaced once this is filled.
    std::map<long long, const TileInfo*> byId;

    // Finds nothing until Holder has prepared the entry, since byId is empty before that.
    const TileInfo* Tile(long long id) const {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
};

struct MapObject {
    // Names the object in messages, by its id or else by its position in the layer.
    std::string label;  // "object 12"
    // No gid and gid 0 are treated alike: the object shows no tile.
    std::optional<uint64_t> gid;
    std::optional<double> x, y, height;
    double rotation = 0;
    bool fromTemplate = false;
    Properties properties;
};

// Holds the data still encoded. DecodeLayer looks at chunks and present first, then prefers
// numbers over text.
struct LayerData {
    bool present = false;
    std::string encoding, compression;
    std::string text;                      // CSV or base64
    std::optional<std::vector<uint64_t>> numbers;  // a JSON array, or TMX <tile> elements
    bool chunks = false;
};

struct MapLayer {
    // The names are those of Tiled JSON; ReadTmx renames its <layer> to "tilelayer" so that the
    // importer deals with one set.
    std::string name, kind;  // kind: "tilelayer", "objectgroup", "imagelayer", "group"
    std::optional<long long> width, height;
    Properties properties;
    LayerData data;
    std::vector<MapObject> objects;
};

struct MapData {
    // The defaults are what a map means when it leaves these out, so a file without an orientation
    // passes as orthogonal.
    std::string orientation = "orthogonal";
    std::optional<long long> width, height, tileWidth, tileHeight;
    bool infinite = false;
    Properties properties;
    std::vector<TilesetEntry> tilesets;
    std::vector<MapLayer> layers;
};

std::string Quoted(std::string_view text) { return "\"" + Excerpt(text, 40) + "\""; }

// Takes the text as a whole or not at all: "-1" is read, while "12 ", "+5" and an empty text are
// refused. A number too large for long long also returns false but sets overflow, which lets
// callers report it as out of range. After false, out must not be used.
bool WholeNumber(std::string_view text, long long& out, bool& overflow) {
    overflow = false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    if (r.ec == std::errc::result_out_of_range && r.ptr == end) overflow = true;
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool WholeNumber(std::string_view text, long long& out) {
    bool overflow;
    return WholeNumber(text, out, overflow);
}

// Exponents such as "1e3" are accepted. from_chars also reads "inf" and "nan", so the result has
// to be checked for being finite.
bool Decimal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty() && std::isfinite(out);
}

std::string Number(double v) {
    char buf[32];
    // Ten significant digits drop needless zeros: 48 prints as "48" and 16.5 as "16.5". The
    // longest result, with sign and exponent, fits well inside the buffer.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// ---------------------------------------------------------------------------------------
// TMX and TSX.

using xml::Element;

// An absent attribute counts as success and leaves out unchanged, so the caller sees an empty
// optional and decides what that means. Only a value that is present but malformed fails.
bool IntAttribute(const Element& e, const char* name, std::optional<long long>& out, std::string& why) {
    const std::string* text = e.Attribute(name);
    if (!text) return true;
    long long v;
    if (!WholeNumber(*text, v)) {
        why = "<" + e.name + "> (line " + std::to_string(e.line) + ") has " + name + "=" + Quoted(*text) +
              ", not a whole number";
        return false;
    }
    out = v;
    return true;
}

// Treats a missing attribute as IntAttribute does: success, with out left empty.
bool DecimalAttribute(const Element& e, const char* name, std::optional<double>& out, std::string& why) {
    const std::string* text = e.Attribute(name);
    if (!text) return true;
    double v;
    if (!Decimal(*text, v)) {
        why = "<" + e.name + "> (line " + std::to_string(e.line) + ") has " + name + "=" + Quoted(*text) +
              ", not a number";
        return false;
    }
    out = v;
    return true;
}

// The fallback is for a missing attribute only; one that is present but empty comes back empty.
std::string AttributeOr(const Element& e, const char* name, const char* otherwise = "") {
    const std::string* v = e.Attribute(name);
    return v ? *v : otherwise;
}

// Appends the properties of this element alone, not those of elements nested in its children.
void XmlProperties(const Element& e, Properties& out) {
    for (const Element& list : e.children) {
        if (list.name != "properties") continue;
        for (const Element& p : list.children) {
            if (p.name != "property") continue;
            // Tiled keeps a string with line breaks as the element's text instead of a value
            // attribute. A missing type means string.
            const std::string* value = p.Attribute("value");
            out.push_back({AttributeOr(p, "name"), AttributeOr(p, "type", "string"), value ? *value : p.text});
        }
    }
}

// Serves tilesets embedded in a map as well as the root of an external TSX file.
bool XmlTileset(const Element& e, TilesetData& t, std::string& why) {
    t.name = AttributeOr(e, "name");
    if (!IntAttribute(e, "tilewidth", t.tileWidth, why) || !IntAttribute(e, "tileheight", t.tileHeight, why) ||
        !IntAttribute(e, "tilecount", t.tileCount, why))
        return false;
    for (const Element& c : e.children) {
        // Only an image directly below the tileset makes it a sheet. In a collection the images
        // sit inside the tiles, and Holder checks ids differently for the two.
        if (c.name == "image") t.hasImage = true;
        if (c.name != "tile") continue;
        TileInfo tile;
        std::optional<long long> id;
        if (!IntAttribute(c, "id", id, why)) return false;
        tile.id = id.value_or(0);
        XmlProperties(c, tile.properties);
        for (const Element& image : c.children)
            if (image.name == "image" && !DecimalAttribute(image, "height", tile.imageHeight, why)) return false;
        t.tiles.push_back(std::move(tile));
    }
    return true;
}

// Only collects the data. The number of tiles and the encoding are checked in DecodeLayer, which
// knows the size of the map.
bool XmlLayerData(const Element& e, LayerData& d, std::string& why) {
    d.present = true;
    d.encoding = AttributeOr(e, "encoding");
    d.compression = AttributeOr(e, "compression");
    d.text = e.text;
    // Without an encoding the cells are <tile> elements, and one without a gid stands for an empty
    // cell, read as 0.
    if (d.encoding.empty()) {
        std::vector<uint64_t> gids;
        for (const Element& c : e.children) {
            if (c.name == "chunk") d.chunks = true;
            if (c.name != "tile") continue;
            std::optional<long long> gid;
            if (!IntAttribute(c, "gid", gid, why)) return false;
            if (gid.value_or(0) < 0) {
                why = "<tile> (line " + std::to_string(c.line) + ") has a negative gid";
                return false;
            }
            gids.push_back(static_cast<uint64_t>(gid.value_or(0)));
        }
        // Set even when the list is empty, so that DecodeLayer reports zero tiles instead of an
        // unknown encoding.
        d.numbers = std::move(gids);
    } else {
        // Chunks are noted here as well, because their cells are in child elements and e.text
        // alone would give a misleading count.
        for (const Element& c : e.children) d.chunks = d.chunks || c.name == "chunk";
    }
    return true;
}

// index counts from 0 and is used only for the label of an object without an id: the first is
// called "object #1".
bool XmlObject(const Element& e, MapObject& o, std::size_t index, std::string& why) {
    const std::string* id = e.Attribute("id");
    o.label = id ? "object " + Excerpt(*id, 20) : "object #" + std::to_string(index + 1);
    std::optional<long long> gid;
    std::optional<double> rotation;
    if (!IntAttribute(e, "gid", gid, why) || !DecimalAttribute(e, "x", o.x, why) ||
        !DecimalAttribute(e, "y", o.y, why) || !DecimalAttribute(e, "height", o.height, why) ||
        !DecimalAttribute(e, "rotation", rotation, why))
        return false;
    if (gid) {
        // The upper bound is the full 32 bits, flip flags included, so that Sprites can name a
        // flipped object as such. It also makes the cast to 32 bits there lossless.
        if (*gid < 0 || *gid > 0xFFFFFFFFLL) {
            why = "Sprites: " + o.label + " has the gid " + std::to_string(*gid) + ", which no tileset can have";
            return false;
        }
        o.gid = static_cast<uint64_t>(*gid);
    }
    o.rotation = rotation.value_or(0);
    // The presence of the attribute is enough; the template itself is not read.
    o.fromTemplate = e.Attribute("template") != nullptr;
    XmlProperties(e, o.properties);
    return true;
}

bool ReadTmx(std::string_view text, MapData& m, std::string& why) {
    Element root;
    if (!xml::Parse(text, root, why)) return false;
    if (root.name != "map") {
        why = "not a Tiled map: the XML holds <" + Excerpt(root.name, 20) + ">, not <map>";
        return false;
    }
    m.orientation = AttributeOr(root, "orientation", "orthogonal");
    // Any value other than "0" counts as infinite.
    m.infinite = AttributeOr(root, "infinite", "0") != "0";
    if (!IntAttribute(root, "width", m.width, why) || !IntAttribute(root, "height", m.height, why) ||
        !IntAttribute(root, "tilewidth", m.tileWidth, why) || !IntAttribute(root, "tileheight", m.tileHeight, why))
        return false;
    XmlProperties(root, m.properties);
    for (const Element& c : root.children) {
        if (c.name == "tileset") {
            // Tested before the tileset is added, so the list stops at kMaxTilesets entries.
            if (m.tilesets.size() >= kMaxTilesets) {
                why = "the map names more than " + std::to_string(kMaxTilesets) + " tilesets";
                return false;
            }
            TilesetEntry t;
            std::optional<long long> firstgid;
            if (!IntAttribute(c, "firstgid", firstgid, why)) return false;
            t.firstgid = firstgid.value_or(0);
            t.source = AttributeOr(c, "source");
            // Without a source the tileset is embedded and is parsed at once. An external one
            // keeps loaded at false, so a tileset that no cell or object uses is not fetched.
            if (t.source.empty()) {
                if (!XmlTileset(c, t.data, why)) return false;
                t.loaded = true;
            }
            m.tilesets.push_back(std::move(t));
        } else if (c.name == "layer" || c.name == "objectgroup" || c.name == "imagelayer" || c.name == "group") {
            // Image and group layers are kept as well, so that Importer::Layers can refuse them by
            // name instead of dropping them silently.
            MapLayer layer;
            layer.name = AttributeOr(c, "name");
            layer.kind = c.name == "layer" ? "tilelayer" : c.name;
            if (!IntAttribute(c, "width", layer.width, why) || !IntAttribute(c, "height", layer.height, why))
                return false;
            XmlProperties(c, layer.properties);
            for (const Element& part : c.children) {
                if (layer.kind == "tilelayer" && part.name == "data" && !XmlLayerData(part, layer.data, why)) return false;
                if (layer.kind == "objectgroup" && part.name == "object") {
                    // The object is added first and filled in place, which is why its index is the
                    // size less one.
                    layer.objects.emplace_back();
                    if (!XmlObject(part, layer.objects.back(), layer.objects.size() - 1, why)) return false;
                }
            }
            m.layers.push_back(std::move(layer));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Tiled JSON.

// Bounds the nesting and the number of values before the document is built in memory.
class BoundsSax final : public json::json_sax_t {
public:
    // Holds the first reason for stopping; a callback that returns false ends the parse.
    std::string error;
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Keys are not counted, only the values that belong to them.
    bool key(string_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = "not valid JSON: " + Excerpt(e.what(), 160);
        return false;
    }

private:
    // {"a":[1,2]} counts as four values: the object, the array and the two numbers.
    bool Value() {
        if (++values_ <= kMaxJsonValues) return true;
        error = "more than " + std::to_string(kMaxJsonValues) + " JSON values, far more than a level's map needs";
        return false;
    }
    bool Open() {
        // Depth is checked before the container is counted. It goes up here and down in Close, so
        // siblings do not add up.
        if (++depth_ > leveljson::kMaxJsonDepth) {
            error = "nested more than " + std::to_string(leveljson::kMaxJsonDepth) + " levels deep";
            return false;
        }
        return Value();
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    std::size_t values_ = 0;
};

// Parses twice on purpose: the first pass keeps nothing but counters, and a document is built only
// from text that has passed its limits.
bool ParseJson(std::string_view text, json& doc, std::string& why) {
    BoundsSax sax;
    if (!json::sax_parse(text.begin(), text.end(), &sax)) {
        why = sax.error.empty() ? "not valid JSON" : sax.error;
        return false;
    }
    // The last argument turns exceptions off, so a failure shows as a discarded value.
    doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    return true;
}

// Returns null for a missing key and also when j is not an object, so callers can ask any value
// without testing its type first. The pointer is into j.
const json* Member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A member of another type is treated as missing, unlike in JsonInt and JsonDecimal, where a wrong
// type is an error.
std::string JsonString(const json& j, const char* key, const char* otherwise = "") {
    const json* v = Member(j, key);
    return v && v->is_string() ? v->get<std::string>() : otherwise;
}

bool JsonInt(const json& j, const char* key, const std::string& where, std::optional<long long>& out,
             std::string& why) {
    const json* v = Member(j, key);
    if (!v) return true;
    // The library stores non-negative numbers as unsigned, so one above LLONG_MAX would turn
    // negative in the conversion. A number written 12.0 is a float and is refused.
    if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{LLONG_MAX})) {
        out = v->get<long long>();
        return true;
    }
    why = where + "'s \"" + key + "\" is not a whole number";
    return false;
}

bool JsonDecimal(const json& j, const char* key, const std::string& where, std::optional<double>& out,
                 std::string& why) {
    const json* v = Member(j, key);
    if (!v) return true;
    // Whole numbers and fractions both pass, since a position may be written either way.
    if (v->is_number() && std::isfinite(v->get<double>())) {
        out = v->get<double>();
        return true;
    }
    why = where + "'s \"" + key + "\" is not a number";
    return false;
}

// Gives a JSON value the text TMX would hold, so the importer parses one form for both formats.
// Null, arrays and objects give an empty text.
std::string JsonText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // Tested before the integer case, because is_number_integer is also true for unsigned numbers
    // and the largest of them do not fit long long.
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    // A float keeps its point: 255.0 becomes "255.0", which WholeNumber then refuses as an
    // object's value.
    if (v.is_number_float()) return v.dump();
    return {};
}

// Appends to out like XmlProperties. A "properties" member that is not an array is passed over.
void JsonProperties(const json& j, Properties& out) {
    const json* list = Member(j, "properties");
    if (!list || !list->is_array()) return;
    for (const json& p : *list) {
        const json* value = Member(p, "value");
        out.push_back({JsonString(p, "name"), JsonString(p, "type", "string"), value ? JsonText(*value) : ""});
    }
}

bool JsonTileset(const json& j, TilesetData& t, std::string& why) {
    const std::string where = "the tileset";
    t.name = JsonString(j, "name");
    if (!JsonInt(j, "tilewidth", where, t.tileWidth, why) || !JsonInt(j, "tileheight", where, t.tileHeight, why) ||
        !JsonInt(j, "tilecount", where, t.tileCount, why))
        return false;
    // A collection has no image at this level; its tiles bring their own.
    t.hasImage = Member(j, "image") != nullptr;
    const json* tiles = Member(j, "tiles");
    // A plain sheet often lists no tiles, so a missing list is not an error.
    if (!tiles || !tiles->is_array()) return true;
    for (const json& tj : *tiles) {
        TileInfo tile;
        std::optional<long long> id;
        if (!JsonInt(tj, "id", "a tile of the tileset", id, why) ||
            !JsonDecimal(tj, "imageheight", "a tile of the tileset", tile.imageHeight, why))
            return false;
        tile.id = id.value_or(0);
        JsonProperties(tj, tile.properties);
        t.tiles.push_back(std::move(tile));
    }
    return true;
}

bool JsonObject(const json& j, MapObject& o, std::size_t index, std::string& why) {
    std::optional<long long> id;
    const json* idj = Member(j, "id");
    if (idj && idj->is_number_integer()) id = idj->get<long long>();
    o.label = id ? "object " + std::to_string(*id) : "object #" + std::to_string(index + 1);
    const std::string where = "Sprites: " + o.label;
    if (const json* g = Member(j, "gid")) {
        // The type is tested first because get throws on a string. The signed test then catches
        // negative numbers and also unsigned ones above LLONG_MAX, which come out negative.
        if (!g->is_number_integer() || g->get<long long>() < 0 || g->get<uint64_t>() > 0xFFFFFFFFull) {
            why = where + " has a gid that is not a whole number 0 .. 4294967295";
            return false;
        }
        o.gid = g->get<uint64_t>();
    }
    std::optional<double> rotation;
    if (!JsonDecimal(j, "x", where, o.x, why) || !JsonDecimal(j, "y", where, o.y, why) ||
        !JsonDecimal(j, "height", where, o.height, why) || !JsonDecimal(j, "rotation", where, rotation, why))
        return false;
    o.rotation = rotation.value_or(0);
    o.fromTemplate = Member(j, "template") != nullptr;
    JsonProperties(j, o.properties);
    return true;
}

bool JsonLayer(const json& j, MapLayer& layer, std::string& why) {
    layer.name = JsonString(j, "name");
    // JSON already uses the kind names of the model. A layer of another kind keeps its name and
    // kind, with no contents read, for the importer to refuse.
    layer.kind = JsonString(j, "type");
    const std::string where = "layer " + Quoted(layer.name);
    if (!JsonInt(j, "width", where, layer.width, why) || !JsonInt(j, "height", where, layer.height, why)) return false;
    JsonProperties(j, layer.properties);
    if (layer.kind == "tilelayer") {
        LayerData& d = layer.data;
        d.chunks = Member(j, "chunks") != nullptr;
        d.encoding = JsonString(j, "encoding");
        d.compression = JsonString(j, "compression");
        if (const json* data = Member(j, "data")) {
            d.present = true;
            if (data->is_string()) {
                d.text = data->get<std::string>();
                // Text without an encoding is taken as base64, since JSON writes CSV data as an
                // array.
                if (d.encoding.empty()) d.encoding = "base64";
            } else if (data->is_array()) {
                std::vector<uint64_t> gids;
                gids.reserve(data->size());
                for (std::size_t i = 0; i < data->size(); ++i) {
                    const json& g = (*data)[i];
                    // The same test as for an object's gid, in the same order. The flip bits pass
                    // here and are refused in Importer::Tiles.
                    if (!g.is_number_integer() || g.get<long long>() < 0 || g.get<uint64_t>() > 0xFFFFFFFFull) {
                        why = Excerpt(layer.name, 40) + ": data[" + std::to_string(i) + "] is not a gid (a whole number 0 .. 4294967295)";
                        return false;
                    }
                    gids.push_back(g.get<uint64_t>());
                }
                d.numbers = std::move(gids);
                // DecodeLayer takes the numbers before it looks at the encoding, so this only
                // keeps the model consistent.
                d.encoding = "csv";
            } else {
                why = Excerpt(layer.name, 40) + ": the layer data is neither an array of gids nor base64 text";
                return false;
            }
        }
    } else if (layer.kind == "objectgroup") {
        const json* objects = Member(j, "objects");
        if (objects && objects->is_array()) {
            for (const json& oj : *objects) {
                layer.objects.emplace_back();
                if (!JsonObject(oj, layer.objects.back(), layer.objects.size() - 1, why)) return false;
            }
        }
    }
    return true;
}

bool ReadJsonMap(std::string_view text, MapData& m, std::string& why) {
    json doc;
    if (!ParseJson(text, doc, why)) return false;
    // A missing type is accepted as a map, while a tileset or other document that states its type
    // is turned away.
    if (!doc.is_object() || JsonString(doc, "type", "map") != "map") {
        why = "not a Tiled map: the JSON is not an object of type \"map\"";
        return false;
    }
    m.orientation = JsonString(doc, "orientation", "orthogonal");
    const json* infinite = Member(doc, "infinite");
    // Anything but a JSON true, such as the text "true", leaves the map finite.
    m.infinite = infinite && infinite->is_boolean() && infinite->get<bool>();
    const std::string where = "the map";
    if (!JsonInt(doc, "width", where, m.width, why) || !JsonInt(doc, "height", where, m.height, why) ||
        !JsonInt(doc, "tilewidth", where, m.tileWidth, why) || !JsonInt(doc, "tileheight", where, m.tileHeight, why))
        return false;
    JsonProperties(doc, m.properties);
    if (const json* tilesets = Member(doc, "tilesets"); tilesets && tilesets->is_array()) {
        // The array's size is known beforehand, so one that is too long is refused before any of
        // its tilesets is parsed.
        if (tilesets->size() > kMaxTilesets) {
            why = "the map names more than " + std::to_string(kMaxTilesets) + " tilesets";
            return false;
        }
        for (const json& tj : *tilesets) {
            TilesetEntry t;
            std::optional<long long> firstgid;
            if (!JsonInt(tj, "firstgid", "a tileset of the map", firstgid, why)) return false;
            t.firstgid = firstgid.value_or(0);
            t.source = JsonString(tj, "source");
            // As in ReadTmx, an embedded tileset is ready now and an external one waits until a
            // gid needs it.
            if (t.source.empty()) {
                if (!JsonTileset(tj, t.data, why)) return false;
                t.loaded = true;
            }
            m.tilesets.push_back(std::move(t));
        }
    }
    if (const json* layers = Member(doc, "layers"); layers && layers->is_array()) {
        for (const json& lj : *layers) {
            m.layers.emplace_back();
            if (!JsonLayer(lj, m.layers.back(), why)) return false;
        }
    }
    return true;
}

bool FirstIs(std::string_view text, char c) {
    // Skips a UTF-8 byte order mark and then blanks, so a file that starts with either is still
    // recognised.
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i < text.size() && text[i] == c;
}

// The format is judged from the text and not from the file name, so a TMX map may use a JSON
// tileset and the other way round.
bool ReadTilesetText(std::string_view text, TilesetData& t, std::string& why) {
    if (FirstIs(text, '<')) {
        Element root;
        if (!xml::Parse(text, root, why)) return false;
        if (root.name != "tileset") {
            why = "not a tileset: the XML holds <" + Excerpt(root.name, 20) + ">, not <tileset>";
            return false;
        }
        return XmlTileset(root, t, why);
    }
    if (FirstIs(text, '{')) {
        json doc;
        if (!ParseJson(text, doc, why)) return false;
        // A document without a type passes as a tileset.
        if (JsonString(doc, "type", "tileset") != "tileset") {
            why = "not a tileset: the JSON is not of type \"tileset\"";
            return false;
        }
        return JsonTileset(doc, t, why);
    }
    why = "not a tileset: neither TSX nor JSON";
    return false;
}

// ---------------------------------------------------------------------------------------
// Layer data.

bool Base64(std::string_view text, std::vector<uint8_t>& out, std::size_t maxBytes) {
    // Maps a character to its six bits, or to -1 when it is not in the alphabet.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    // Collects up to four characters of six bits, 24 in all, and starts again at 0 after each full
    // group.
    uint32_t group = 0;
    int have = 0, padding = 0;
    for (const char c : text) {
        // Blanks may stand anywhere, since layer data is usually indented and may be broken into
        // lines.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') {
            if (++padding > 2) return false;
            continue;
        }
        const int v = value(c);
        // Once padding has been seen, further data characters are an error.
        if (v < 0 || padding) return false;
        group = group << 6 | static_cast<uint32_t>(v);
        if (++have == 4) {
            // Checked before each group is added, so out does not grow past maxBytes however long
            // the text is.
            if (out.size() + 3 > maxBytes) return false;
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            have = 0;
        }
    }
    // The last group has to be complete with its padding: "QUI=" has three characters and one
    // sign, while "QUI" alone is refused.
    if (have + padding != 0 && have + padding != 4) return false;
    if (have == 1 || (have > 1 && out.size() + static_cast<std::size_t>(have - 1) > maxBytes)) return false;
    // Two characters hold 12 bits, of which the lowest four are spare. "QQ==" gives 16 * 64 + 16 =
    // 1040, and shifted right by four that is 65, the letter A.
    if (have == 2) out.push_back(static_cast<uint8_t>(group >> 4));
    // Three characters hold 18 bits: two bytes and two spare bits. "QUI=" gives 66824, which
    // splits into 65 and 66, the letters A and B.
    if (have == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    }
    return true;
}

// Inflates a zlib or gzip stream into out, at most `limit` bytes; more is an error.
bool Inflate(const std::vector<uint8_t>& in, bool gzip, std::size_t limit, std::vector<uint8_t>& out,
             std::string& why) {
    z_stream s{};
    // 15 is the largest window. Adding 16 makes zlib expect a gzip header in place of its own.
    if (inflateInit2(&s, gzip ? 15 + 16 : 15) != Z_OK) {
        why = "cannot start the decompressor";
        return false;
    }
    // One byte of room beyond the limit shows whether the stream holds more than the layer may,
    // without inflating the rest of it.
    out.assign(limit + 1, 0);
    // zlib declares its input pointer without const but does not write through it.
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    int r;
    do {
        // Input and output are each handed over whole. The loop goes on only while the result is
        // Z_OK and both buffers have something left, so it cannot spin on a stream that is cut
        // off.
        r = inflate(&s, Z_FINISH);
    } while (r == Z_OK && s.avail_out > 0 && s.avail_in > 0);
    const std::size_t produced = out.size() - s.avail_out;
    // Comes before the result is examined, so that the failure path below also frees the inflater.
    inflateEnd(&s);
    if (r != Z_STREAM_END) {
        // "more" is not a message for the user but a signal: DecodeLayer compares it and words the
        // error as a tile count. The two places must keep the same word.
        why = produced > limit ? "more" : (gzip ? "damaged gzip data" : "damaged zlib data");
        return false;
    }
    out.resize(produced);
    return true;
}

#ifdef KEEN_WITH_ZSTD
// One call into a buffer one byte larger than the layer: the output is the decoder's
// window, so a frame that declares a large one allocates nothing for it.
bool Unzstd(const std::vector<uint8_t>& in, std::size_t limit, std::vector<uint8_t>& out, std::string& why) {
    // The deleter frees the context on each way out, including when decompression fails.
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!ctx) {
        why = "cannot start the decompressor";
        return false;
    }
    out.assign(limit + 1, 0);
    const std::size_t r = ZSTD_decompressDCtx(ctx.get(), out.data(), out.size(), in.data(), in.size());
    if (ZSTD_isError(r)) {
        // The same "more" signal as in Inflate, for a frame that does not fit the buffer.
        why = ZSTD_getErrorCode(r) == ZSTD_error_dstSize_tooSmall ? "more" : "damaged zstd data";
        return false;
    }
    // A frame of exactly limit + 1 bytes fits the buffer without an error, so its size still has
    // to be compared.
    if (r > limit) {
        why = "more";
        return false;
    }
    out.resize(r);
    return true;
}
#endif

// When more is true the exact count is unknown, because decoding stopped early; got is then
// ignored and callers pass 0.
std::string CountProblem(const std::string& layer, std::size_t got, bool more, std::size_t cells) {
    return layer + ": the layer data holds " + (more ? "more than " + std::to_string(cells) : std::to_string(got)) +
           " tiles, the map " + std::to_string(cells);
}

// Turns one layer's data into exactly `cells` gids in row order, whichever way it was stored.
// After false, gids may hold part of the data and must not be used.
bool DecodeLayer(const MapLayer& layer, std::size_t cells, std::vector<uint32_t>& gids, std::string& why) {
    const LayerData& d = layer.data;
    const std::string& name = layer.name;
    // Asked first, because chunked data would otherwise be reported as having the wrong number of
    // tiles.
    if (d.chunks) {
        why = name + ": the layer data is in chunks, as an infinite map keeps it";
        return false;
    }
    if (!d.present) {
        why = name + ": the layer has no data";
        return false;
    }
    // Covers the array of a JSON map and the <tile> elements of TMX; both were turned into numbers
    // while parsing.
    if (d.numbers) {
        if (d.numbers->size() != cells) {
            why = CountProblem(name, d.numbers->size(), false, cells);
            return false;
        }
        gids.assign(d.numbers->begin(), d.numbers->end());
        return true;
    }
    if (d.encoding == "csv") {
        if (!d.compression.empty()) {
            why = name + ": CSV layer data cannot be compressed";
            return false;
        }
        gids.clear();
        gids.reserve(cells);
        std::size_t i = 0;
        const std::string& t = d.text;
        auto space = [&](std::size_t k) { return t[k] == ' ' || t[k] == '\t' || t[k] == '\n' || t[k] == '\r'; };
        // Each round reads one item up to the next comma. Blanks around it are trimmed, so line
        // breaks between rows do not matter.
        for (;;) {
            while (i < t.size() && space(i)) ++i;
            // Blank data ends here with zero tiles. After a comma there is at least one gid, so
            // "1,2," goes on to an empty third item and is refused.
            if (i >= t.size() && gids.empty()) break;
            std::size_t end = i;
            while (end < t.size() && t[end] != ',') ++end;
            std::size_t last = end;
            while (last > i && space(last - 1)) --last;
            long long v;
            // The lower and upper bounds make the cast to 32 bits below lossless.
            if (!WholeNumber(std::string_view(t).substr(i, last - i), v) || v < 0 || v > 0xFFFFFFFFLL) {
                why = name + ": CSV item " + std::to_string(gids.size() + 1) + " " +
                      Quoted(std::string_view(t).substr(i, last - i)) + " is not a gid";
                return false;
            }
            // Stops at the first item too many, so gids stays within the space reserved for it.
            if (gids.size() == cells) {
                why = CountProblem(name, 0, true, cells);
                return false;
            }
            gids.push_back(static_cast<uint32_t>(v));
            if (end >= t.size()) break;
            i = end + 1;
        }
        if (gids.size() != cells) {
            why = CountProblem(name, gids.size(), false, cells);
            return false;
        }
        return true;
    }
    if (d.encoding != "base64") {
        why = name + ": the layer data's encoding " + Quoted(d.encoding) + " is not csv or base64";
        return false;
    }
    const std::size_t bytes = cells * 4;
    std::vector<uint8_t> raw, plain;
    // Uncompressed data has a known size, and three spare bytes let a slightly longer text through
    // to the clearer message about its size below. The size of compressed data cannot be told from
    // the map, so the general limit applies.
    if (!Base64(d.text, raw, d.compression.empty() ? bytes + 3 : kMaxMapBytes)) {
        why = name + ": the layer data is not valid base64" + (d.compression.empty() ? " of " + std::to_string(cells) + " tiles" : "");
        return false;
    }
    std::string problem;
    bool ok = true;
    if (d.compression.empty()) {
        // Without compression the decoded bytes are the gids themselves.
        plain = std::move(raw);
    } else if (d.compression == "zlib" || d.compression == "gzip") {
        ok = Inflate(raw, d.compression == "gzip", bytes, plain, problem);
    } else if (d.compression == "zstd") {
#ifdef KEEN_WITH_ZSTD
        ok = Unzstd(raw, bytes, plain, problem);
#else
        // Returns before the size check, since nothing has been decompressed in a build without
        // zstd.
        why = name + ": zstd layer data cannot be read by this build; save the map with zlib or gzip compression";
        return false;
#endif
    } else {
        why = name + ": the layer data's compression " + Quoted(d.compression) + " is not zlib, gzip or zstd";
        return false;
    }
    if (!ok && problem == "more") {
        why = CountProblem(name, 0, true, cells);
        return false;
    }
    if (!ok) {
        why = name + ": " + problem;
        return false;
    }
    // For 100 cells, 400 bytes are needed. 396 bytes are reported as 99 tiles, while 401 are not
    // whole gids. Data that is one byte too long and still got through Inflate also ends here.
    if (plain.size() != bytes) {
        if (plain.size() % 4 != 0) why = name + ": the layer data's " + std::to_string(plain.size()) + " bytes are not whole gids";
        else why = CountProblem(name, plain.size() / 4, false, cells);
        return false;
    }
    gids.resize(cells);
    // Gids are stored with the lowest byte first. They are put together by shifts, so the result
    // does not depend on the machine: 1, 1, 0, 0 gives 257.
    for (std::size_t i = 0; i < cells; ++i)
        gids[i] = static_cast<uint32_t>(plain[4 * i]) | static_cast<uint32_t>(plain[4 * i + 1]) << 8 |
                  static_cast<uint32_t>(plain[4 * i + 2]) << 16 | static_cast<uint32_t>(plain[4 * i + 3]) << 24;
    return true;
}

// ---------------------------------------------------------------------------------------
// From the model to a level.

bool IsTrue(const Property* p) { return p && p->text == "true"; }


// Checks a parsed map against what a level can hold and fills the two planes. It serves a single
// run: the layer pointers and the tileset byte count are not reset.
class Importer {
public:
    // Keeps references, so the map and the function must outlive the importer. The map is changed
    // on the way: tilesets are sorted, loaded and prepared in place.
    Importer(MapData& map, const TilesetText& fetch) : m_(map), fetch_(fetch) {}

    bool Run(ImportedLevel& level, std::string& why) {
        // The chain stops at the first step that fails. The order matters: the cell count comes
        // from CheckMap, the layer pointers from Layers, the sorted list for Holder from
        // TilesetsInOrder, and the info plane that Sprites fills is sized in Tiles.
        return CheckMap(why) && MapProperties(level, why) && Layers(why) && TilesetsInOrder(why) &&
               Tiles(level.image, why) && Sprites(level.image, why);
    }

private:
    bool CheckMap(std::string& why) {
        if (m_.infinite) {
            why = "the map is infinite; a level has a fixed size (untick Infinite in the map's properties)";
            return false;
        }
        if (m_.orientation != "orthogonal") {
            why = "the map is " + Excerpt(m_.orientation, 20) + ", not orthogonal as a level is";
            return false;
        }
        // The optionals are read without a test from here on, so all four must be present.
        if (!m_.width || !m_.height || !m_.tileWidth || !m_.tileHeight) {
            why = "the map does not give its width, height, tilewidth and tileheight";
            return false;
        }
        if (*m_.tileWidth != kTileSide || *m_.tileHeight != kTileSide) {
            why = "the map's tiles are " + std::to_string(*m_.tileWidth) + " x " + std::to_string(*m_.tileHeight) +
                  " pixels; a level's are 16 x 16";
            return false;
        }
        // Gets the sizes as read, before they are narrowed. An empty answer means the size is
        // accepted, and it also leaves why empty, which Tiles and Sprites need to tell Holder's
        // two kinds of failure apart.
        why = levelfile::CheckLevelSize(*m_.width, *m_.height);
        if (!why.empty()) {
            why = "the map is " + std::to_string(*m_.width) + " x " + std::to_string(*m_.height) + ": " + why;
            return false;
        }
        width_ = static_cast<int>(*m_.width);
        height_ = static_cast<int>(*m_.height);
        // Multiplied as size_t, so the product is not formed in int.
        cells_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        return true;
    }

    // Each property is optional, and a missing one leaves its field in level empty. One that is
    // present but malformed is refused instead of ignored. Whether the values suit each other is
    // not checked here.
    bool MapProperties(ImportedLevel& level, std::string& why) {
        long long v;
        if (const Property* p = FindProperty(m_.properties, "episode")) {
            if (!WholeNumber(p->text, v) || v < 1 || v > 3) {
                why = "the map property episode is " + Quoted(p->text) + ", not 1, 2 or 3";
                return false;
            }
            level.episode = static_cast<int>(v);
        }
        if (const Property* p = FindProperty(m_.properties, "level")) {
            if (!WholeNumber(p->text, v) || v < 0 || v > 99) {
                why = "the map property level is " + Quoted(p->text) + ", not a level number 0 .. 99";
                return false;
            }
            level.number = static_cast<int>(v);
        }
        if (const Property* p = FindProperty(m_.properties, "mapLevel")) {
            if (p->text != "true" && p->text != "false") {
                why = "the map property mapLevel is " + Quoted(p->text) + ", not true or false";
                return false;
            }
            level.mapLevel = p->text == "true";
        }
        return true;
    }

    bool Layers(std::string& why) {
        for (MapLayer& layer : m_.layers) {
            // A reference to the member pointer, so one piece of code handles both layers. A layer
            // of another name briefly selects sprites_ but is refused before the pointer is used.
            MapLayer*& slot = layer.name == "Tiles" ? tiles_ : sprites_;
            const char* kind = layer.name == "Tiles" ? "tilelayer" : "objectgroup";
            if (layer.name != "Tiles" && layer.name != "Sprites") {
                why = "layer " + Quoted(layer.name) +
                      " is not one a level holds (only the tile layer \"Tiles\" and the object layer \"Sprites\")";
                return false;
            }
            if (slot) {
                why = "two layers are named " + Quoted(layer.name);
                return false;
            }
            if (layer.kind != kind) {
                why = "layer " + Quoted(layer.name) + " is not " +
                      (layer.name == "Tiles" ? "a tile layer" : "an object layer");
                return false;
            }
            // Points into m_.layers, which is not changed after parsing.
            slot = &layer;
        }
        // Only the tile layer is required; without "Sprites" the info plane stays zero.
        if (!tiles_) {
            why = "the map has no tile layer \"Tiles\"";
            return false;
        }
        // A layer that leaves out its size is taken to have the map's. One of another size is
        // refused, because the cell index is computed from the map's width.
        if (tiles_->width.value_or(*m_.width) != *m_.width || tiles_->height.value_or(*m_.height) != *m_.height) {
            why = "layer \"Tiles\" is " + std::to_string(tiles_->width.value_or(0)) + " x " +
                  std::to_string(tiles_->height.value_or(0)) + ", the map " + std::to_string(width_) + " x " +
                  std::to_string(height_);
            return false;
        }
        return true;
    }

    // Holder picks the last tileset that starts at or below a gid, which is right only when the
    // list is sorted.
    bool TilesetsInOrder(std::string& why) {
        std::sort(m_.tilesets.begin(), m_.tilesets.end(),
                  [](const TilesetEntry& a, const TilesetEntry& b) { return a.firstgid < b.firstgid; });
        for (std::size_t i = 0; i < m_.tilesets.size(); ++i) {
            const long long first = m_.tilesets[i].firstgid;
            // The upper bound keeps firstgid clear of the four flag bits. After sorting, equal
            // values are neighbours, so comparing with the entry before finds duplicates.
            if (first < 1 || first > 0x0FFFFFFFLL || (i > 0 && m_.tilesets[i - 1].firstgid == first)) {
                why = "a tileset of the map has the firstgid " + std::to_string(first) +
                      (first >= 1 && first <= 0x0FFFFFFFLL ? ", as another one has" : ", outside 1 .. 268435455");
                return false;
            }
        }
        return true;
    }

    // The tileset holding gid and the tile's id in it; nullptr (why left empty) when no
    // tileset has it, nullptr with why when a tileset cannot be read.
    TilesetEntry* Holder(uint32_t gid, long long& id, std::string& why) {
        // With tilesets starting at 1 and 101, gid 105 falls to the second one and becomes id 4
        // there. In a set written by the exporter that is slot 3.
        TilesetEntry* found = nullptr;
        for (TilesetEntry& t : m_.tilesets)
            if (t.firstgid <= gid) found = &t;
        if (!found) return nullptr;
        // Happens once for each tileset in use, since loaded stays set afterwards.
        if (!found->loaded) {
            std::string text, problem;
            // An empty function counts as a failed fetch.
            bool ok = fetch_ && fetch_(found->source, text, problem);
            // However many tilesets a map names, together they are read as one map file is.
            tilesetBytes_ += text.size();
            if (ok && tilesetBytes_ > kMaxMapBytes) {
                problem = "the map's tilesets are larger than " + std::to_string(kMaxMapBytes) + " bytes together";
                ok = false;
            }
            if (!ok || !ReadTilesetText(text, found->data, problem)) {
                // A filled why is how callers tell a tileset that cannot be read from a gid that
                // belongs to no tileset.
                why = "tileset " + Quoted(found->source) + ": " + problem;
                return nullptr;
            }
            found->loaded = true;
        }
        if (!found->prepared) {
            for (const TileInfo& tile : found->data.tiles) {
                // emplace keeps the first of two tiles with the same id.
                found->byId.emplace(tile.id, &tile);
                // A single tile carrying either property marks the whole tileset as a sprite set.
                if (FindProperty(tile.properties, "slot") || FindProperty(tile.properties, "filler"))
                    found->spriteSet = true;
            }
            found->prepared = true;
        }
        id = gid - found->firstgid;
        const TilesetData& d = found->data;
        // A sheet has the ids 0 to tilecount - 1, and without a tilecount it has none. A
        // collection may have gaps, so there the tile must be listed. Gids that run past the end
        // of a tileset are caught here.
        if (d.hasImage ? id >= d.tileCount.value_or(0) : found->Tile(id) == nullptr) return nullptr;
        return found;
    }

    std::string TilesetName(const TilesetEntry& t) const {
        return Quoted(t.data.name.empty() ? t.source : t.data.name);
    }

    // Fills the tile plane cell by cell. Cells with the filler are set aside, because their
    // numbers come from a property of the layer and not from the gid.
    bool Tiles(levelfile::LevelImage& image, std::string& why) {
        std::vector<uint32_t> gids;
        if (!DecodeLayer(*tiles_, cells_, gids, why)) return false;
        image.width = static_cast<int16_t>(width_);
        image.height = static_cast<int16_t>(height_);
        image.tiles.assign(cells_, 0);
        // Sized and zeroed here even though Sprites fills it, so a map without that layer still
        // gives a complete level.
        image.info.assign(cells_, 0);
        std::vector<std::size_t> fillers;
        const TilesetEntry* sheet = nullptr;
        for (std::size_t i = 0; i < cells_; ++i) {
            const std::string cell = "Tiles: cell " + std::to_string(i % width_) + "," + std::to_string(i / width_);
            const uint32_t gid = gids[i];
            // Tiled keeps flips in the top four bits of a gid: gid 5 flipped horizontally is
            // 0x80000005. Testing this first keeps such numbers out of the tileset lookup.
            if (gid & kFlipBits) {
                why = cell + " is flipped or rotated; a level holds its tiles only as they are";
                return false;
            }
            if (gid == 0) {
                why = cell + " is empty; every cell of a level holds a tile";
                return false;
            }
            long long id = 0;
            // why is still empty at this point, so if it is empty after a failure, the gid belongs
            // to no tileset.
            const TilesetEntry* t = Holder(gid, id, why);
            if (!t) {
                if (why.empty()) why = cell + " holds the gid " + std::to_string(gid) + ", which no tileset of the map has";
                return false;
            }
            if (t->spriteSet) {
                const TileInfo* tile = t->Tile(id);
                if (tile && IsTrue(FindProperty(tile->properties, "filler"))) {
                    // The cell keeps 0 for now and gets its number in OutOfRange.
                    fillers.push_back(i);
                    continue;
                }
                why = cell + " holds a sprite of tileset " + TilesetName(*t) + ", not a tile";
                return false;
            }
            // The first cell that does not hold the filler decides which tileset is the tile
            // sheet, so the tile size is checked once. A map made of fillers alone has no sheet at
            // all.
            if (!sheet) {
                if (t->data.tileWidth.value_or(0) != kTileSide || t->data.tileHeight.value_or(0) != kTileSide) {
                    why = "tileset " + TilesetName(*t) + " has tiles of " + std::to_string(t->data.tileWidth.value_or(0)) +
                          " x " + std::to_string(t->data.tileHeight.value_or(0)) + " pixels; a level's are 16 x 16";
                    return false;
                }
                sheet = t;
            }
            // Comparing addresses is enough, since the tileset list is neither resized nor
            // reordered after TilesetsInOrder.
            if (t != sheet) {
                why = cell + " holds a tile of tileset " + TilesetName(*t) + ", not of the tile sheet " + TilesetName(*sheet);
                return false;
            }
            // A tileset may hold more tiles than the 16 bits of a cell can number.
            if (id > 65535) {
                why = cell + " holds the tile " + std::to_string(id) + ", outside 16 bits";
                return false;
            }
            // The id counts from the start of its own tileset, so the tile number stays right even
            // if Tiled has given the sheet another firstgid.
            image.tiles[i] = static_cast<uint16_t>(id);
        }
        return fillers.empty() || OutOfRange(fillers, image, why);
    }

    // The tiles that cells showing the filler stand for, from the layer's "outOfRange".
    bool OutOfRange(const std::vector<std::size_t>& fillers, levelfile::LevelImage& image, std::string& why) {
        // Keyed by cell index. If a cell is named twice, the later entry wins.
        std::map<std::size_t, uint16_t> given;
        if (const Property* p = FindProperty(tiles_->properties, "outOfRange")) {
            const std::string& t = p->text;
            std::size_t i = 0;
            // Entries are split at blanks and line breaks, so the property may have been wrapped
            // by hand.
            while (i < t.size()) {
                if (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r') {
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < t.size() && t[end] != ' ' && t[end] != '\t' && t[end] != '\n' && t[end] != '\r') ++end;
                const std::string_view item = std::string_view(t).substr(i, end - i);
                i = end;
                const std::size_t comma = item.find(','), equals = item.find('=');
                long long x, y, v;
                bool overflow = false;
                // In "3,2=900" the comma is at 1 and the equals sign at 3, which gives x = 3, y =
                // 2 and v = 900. A tile number too large for long long is let through here, so
                // that the range check below can name it.
                if (comma == std::string_view::npos || equals == std::string_view::npos || equals < comma ||
                    !WholeNumber(item.substr(0, comma), x) || !WholeNumber(item.substr(comma + 1, equals - comma - 1), y) ||
                    (!WholeNumber(item.substr(equals + 1), v, overflow) && !overflow)) {
                    why = "Tiles: outOfRange is not a list of x,y=tile: " + Quoted(item);
                    return false;
                }
                const std::string cell = std::to_string(x) + "," + std::to_string(y);
                // Has to come before the index is computed: an x beyond the width would otherwise
                // name a cell in another row.
                if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                    why = "Tiles: outOfRange names the cell " + cell + ", outside the level";
                    return false;
                }
                // overflow is asked first because v has no value in that case.
                if (overflow || v < 0 || v > 65535) {
                    why = "Tiles: outOfRange gives the cell " + cell + " the tile " + std::string(item.substr(equals + 1)) +
                          ", outside 16 bits";
                    return false;
                }
                // On a level 40 cells wide, "3,2" is index 2 * 40 + 3 = 83.
                given[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)] = static_cast<uint16_t>(v);
            }
        }
        // Only cells that show the filler are looked up. An entry for a cell that was painted over
        // with a normal tile has no effect.
        for (const std::size_t i : fillers) {
            const auto it = given.find(i);
            if (it == given.end()) {
                why = "Tiles: cell " + std::to_string(i % width_) + "," + std::to_string(i / width_) +
                      " holds the filler tile, and outOfRange gives no tile for it";
                return false;
            }
            image.tiles[i] = it->second;
        }
        return true;
    }

    // Fills the info plane from the objects. Each one has to yield a value and a single cell, and
    // it is checked in full before anything is stored for it.
    bool Sprites(levelfile::LevelImage& image, std::string& why) {
        if (!sprites_) return true;
        // Remembers which object took each cell, with SIZE_MAX for none. The info plane cannot
        // tell this, since an object may carry the value 0.
        std::vector<std::size_t> owner(cells_, SIZE_MAX);
        for (std::size_t n = 0; n < sprites_->objects.size(); ++n) {
            const MapObject& o = sprites_->objects[n];
            const std::string what = "Sprites: " + o.label;
            if (o.fromTemplate) {
                why = what + " comes from a template; detach it first (Tiled's Detach Template)";
                return false;
            }
            // Both readers limit an object's gid to 32 bits, so the cast loses nothing.
            const uint32_t gid = static_cast<uint32_t>(o.gid.value_or(0));
            if (gid & kFlipBits) {
                why = what + " is flipped; a level shows its sprites only as they are";
                return false;
            }
            if (o.rotation != 0) {
                why = what + " is rotated; a level shows its sprites only as they are";
                return false;
            }
            const TilesetEntry* t = nullptr;
            long long id = 0;
            // Looked up even when the object has its own value, because the tile may be needed for
            // its height and an unknown gid is refused either way.
            if (gid != 0) {
                t = Holder(gid, id, why);
                if (!t) {
                    if (why.empty()) why = what + " shows the gid " + std::to_string(gid) + ", which no tileset of the map has";
                    return false;
                }
            }
            long long value = 0;
            // The property has priority over the picture, so an object keeps its number even when
            // it shows another sprite. This is also how values without a picture come back from an
            // export.
            if (const Property* p = FindProperty(o.properties, "value")) {
                bool overflow = false;
                // A number too large to parse passes this test and is reported as outside 16 bits
                // by the next one.
                if (!WholeNumber(p->text, value, overflow) && !overflow) {
                    why = what + " has the value " + Quoted(p->text) + ", not a whole number";
                    return false;
                }
                if (overflow || value < 0 || value > 65535) {
                    why = what + " has the value " + Excerpt(p->text, 24) + ", outside 16 bits (0 .. 65535)";
                    return false;
                }
            } else if (!t) {
                why = what + " has no value property and shows no sprite";
                return false;
            } else {
                const TileInfo* tile = t->Tile(id);
                const Property* slot = tile ? FindProperty(tile->properties, "slot") : nullptr;
                long long s;
                // The filler tile ends here too unless it carries a slot, since it stands for no
                // sprite.
                if (!slot || !WholeNumber(slot->text, s) || s < -1 || s > 65535) {
                    why = what + " shows a tile of tileset " + TilesetName(*t) + " that is no sprite, and has no value property";
                    return false;
                }
                // Slots -1 and 0 are both the player, as SlotOf shows the start value on the map
                // level and elsewhere. Any other slot is the value itself.
                value = s <= 0 ? levelstats::kStartValue : s;
            }
            double height = 0;
            if (t) {
                const TileInfo* tile = t->Tile(id);
                // Tiled's own height for the object comes first, then the picture's, then the tile
                // height of the set. A rectangle keeps 0, because its y is already its top edge.
                height = o.height ? *o.height
                                  : (tile && tile->imageHeight ? *tile->imageHeight
                                                               : static_cast<double>(t->data.tileHeight.value_or(0)));
            }
            // Tiled leaves out a position of 0.
            const double x = o.x.value_or(0), y = o.y.value_or(0), top = y - height;
            // Positions must be multiples of 16: 16.5 leaves a remainder and is refused. -16
            // passes here and is reported as outside the level below. The limit of 1e9 keeps the
            // casts to long long within range.
            if (!std::isfinite(top) || std::fmod(x, kTileSide) != 0 || std::fmod(top, kTileSide) != 0 ||
                std::fabs(x) > 1e9 || std::fabs(top) > 1e9) {
                why = what + " at " + Number(x) + "," + Number(y) + " is off the grid; its " +
                      (t ? "picture's " : "") + "top-left corner must be on a cell's corner";
                return false;
            }
            // The divisions are exact after the grid test. An object at y = 80 with a picture 32
            // high has its top at 48, so it is in row 3.
            const long long cx = static_cast<long long>(x) / kTileSide, cy = static_cast<long long>(top) / kTileSide;
            const std::string cell = std::to_string(cx) + "," + std::to_string(cy);
            if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) {
                why = what + " is on the cell " + cell + ", outside the level (" + std::to_string(width_) + " x " +
                      std::to_string(height_) + ")";
                return false;
            }
            const std::size_t i = static_cast<std::size_t>(cy) * width_ + static_cast<std::size_t>(cx);
            // A second object on the same cell would silently replace the first one's value, so
            // the message names both.
            if (owner[i] != SIZE_MAX) {
                why = what + " is on the cell " + cell + ", which " + sprites_->objects[owner[i]].label +
                      " holds already; a cell holds one value";
                return false;
            }
            owner[i] = n;
            image.info[i] = static_cast<uint16_t>(value);
        }
        return true;
    }

    MapData& m_;
    const TilesetText& fetch_;
    MapLayer* tiles_ = nullptr;
    MapLayer* sprites_ = nullptr;
    int width_ = 0, height_ = 0;
    std::size_t cells_ = 0;
    // Adds up the text of all external tilesets fetched in this run, for the common limit in
    // Holder.
    std::size_t tilesetBytes_ = 0;
};

}  // namespace

bool LevelFromMap(std::string_view text, const TilesetText& tileset, ImportedLevel& level, std::string& why) {
    why.clear();
    // Checked here as well as in the file reader, since text can also be passed in directly.
    if (text.size() > kMaxMapBytes) {
        why = "the map is larger than " + std::to_string(kMaxMapBytes) + " bytes";
        return false;
    }
    MapData map;
    if (FirstIs(text, '<')) {
        if (!ReadTmx(text, map, why)) return false;
    } else if (FirstIs(text, '{')) {
        if (!ReadJsonMap(text, map, why)) return false;
    } else {
        why = "not a Tiled map: neither TMX nor Tiled JSON";
        return false;
    }
    // The import goes into a local level, so a map refused halfway leaves the caller's level as it
    // was.
    ImportedLevel read;
    Importer importer(map, tileset);
    if (!importer.Run(read, why)) return false;
    level = std::move(read);
    return true;
}

bool LevelFromMapFile(const std::string& path, ImportedLevel& level, std::string& why) {
    namespace fs = std::filesystem;
    // Reads the map and its tilesets alike, each up to kMaxMapBytes; Holder limits the tilesets
    // together as well.
    auto text = [](const std::string& file, std::string& out, std::string& problem) {
        std::vector<uint8_t> bytes;
        if (const auto read = fileio::ReadWholeFile(file, bytes, kMaxMapBytes); !read) {
            problem = read.message;
            return false;
        }
        out.assign(bytes.begin(), bytes.end());
        return true;
    };
    std::string map;
    if (!text(path, map, why)) return false;
    // Empty for a bare file name, and joining it with a source then gives the source alone,
    // relative to the working directory.
    const fs::path folder = fs::path(path).parent_path();
    const TilesetText tileset = [&](const std::string& source, std::string& out, std::string& problem) {
        if (source.empty()) {
            problem = "the tileset names no file";
            return false;
        }
        // An absolute source is used as it stands. A relative one such as "../sets/a.tsx" is taken
        // from the map's folder, so the result does not depend on where the program was started.
        const fs::path file = fs::path(source).is_absolute() ? fs::path(source) : folder / source;
        return text(file.string(), out, problem);
    };
    return LevelFromMap(map, tileset, level, why);
}

}  // namespace tiledmap
