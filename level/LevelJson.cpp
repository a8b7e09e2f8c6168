/*
 * Converts a level to JSON text and back. On the way in, parser events drive a handler that tracks
 * the nesting depth and the current top-level key and records what it finds for four single
 * numbers and two planes; a value of the wrong kind is noted there and does not stop the parse.
 * Once the text has parsed to its end the checks run in a fixed order, sides, cell limit, planes,
 * because the plane check relies on a cell count already within the limit. The caller's level is
 * assigned last, so a failure leaves it as it was.
 */
#include "LevelJson.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace leveljson {
namespace {

using json = nlohmann::json;

// One plane as read: its values (never more than a level can hold) and the first value
// that is not a whole number 0..65535.
struct PlaneRead {
    bool present = false;
    bool isArray = false;
    // Goes on counting past the storage limit, so the length message can give the array's real
    // length.
    std::size_t count = 0;
    std::vector<uint16_t> values;
    std::optional<std::size_t> badIndex;
    std::string badWhat;
};

// A key seen with a string, a fraction or an array has present set and no value; a missing key has
// neither.
struct SideRead {
    bool present = false;
    std::optional<long long> value;  // set only for a whole number
};

// Reads the document as it streams past, without building it in memory: nesting is
// bounded, and a plane keeps at most kMaxCells + 1 values however long its array is.
PlaneRead Found(bool isArray) {
    // A fresh record replaces the old one whole, so when a key is repeated the last value wins and
    // no count or bad index carries over.
    PlaneRead p;
    p.present = true;
    p.isArray = isArray;
    return p;
}

class LevelSax final : public json::json_sax_t {
public:
    // Stays empty unless the parse is stopped, by bad syntax or by nesting that is too deep.
    std::string error;
    bool topIsObject = false;
    SideRead width, height, episode, number;
    PlaneRead tiles, info;

    bool null() override { return Value("null"); }
    bool boolean(bool v) override { return Value(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Number(v, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // Larger numbers go on as text alone, which keeps the cast in range. A side given as 70000
        // therefore has no value, and a plane element is reported by its digits.
        return v <= 65535 ? Number(static_cast<long long>(v), std::to_string(v)) : Value(std::to_string(v));
    }
    // The parser hands over a number with a fraction or exponent as a float, so 5.0 in a plane
    // counts as a bad element.
    bool number_float(number_float_t, const string_t& s) override { return Value(Excerpt(s)); }
    bool string(string_t& v) override { return Value("a string \"" + Excerpt(v) + "\""); }
    bool binary(binary_t&) override { return Value("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) topIsObject = true;
        return Open("an object", false);
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open("an array", true); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // Keys of nested objects are ignored, so key_ still names the top-level member while its
        // contents stream past.
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The parser quotes what it last read, which may be the whole of a long token.
        error = "not valid JSON: " + Excerpt(e.what(), 160);
        return false;
    }

private:
    PlaneRead* Plane() {
        if (key_ == "tiles") return &tiles;
        if (key_ == "info") return &info;
        return nullptr;
    }
    SideRead* Side() {
        if (key_ == "width") return &width;
        if (key_ == "height") return &height;
        if (key_ == "episode") return &episode;
        if (key_ == "number") return &number;
        return nullptr;
    }

    // A value at depth 1 is a member of the top object; at depth 2 directly inside it,
    // an element of a plane when the member is one.
    bool Value(const std::string& what) { return Item(std::nullopt, what); }
    bool Number(long long v, const std::string& what) { return Item(v, what); }
    bool Item(std::optional<long long> number, const std::string& what) {
        if (depth_ == 1) {
            if (SideRead* s = Side()) *s = SideRead{true, number};
            if (PlaneRead* p = Plane()) *p = Found(false);
        } else if (depth_ == 2 && inPlane_) {
            Element(number, what);
        }
        return true;
    }
    void Element(std::optional<long long> number, const std::string& what) {
        // Not null here: inPlane_ is set only under a plane key, and key_ cannot change before
        // that array closes.
        PlaneRead& p = *Plane();
        const std::size_t index = p.count++;
        const bool good = number && *number >= 0 && *number <= 65535;
        if (!good && !p.badIndex) {
            p.badIndex = index;
            p.badWhat = what;
        }
        // A bad element is stored as 0, so that positions in values still match the element
        // indexes.
        if (p.values.size() <= levelfile::kMaxCells) p.values.push_back(good ? static_cast<uint16_t>(*number) : 0);
    }
    bool Open(const char* what, bool array) {
        // depth_ is the number of containers already open, so 64 levels are accepted and the 65th
        // stops the parse.
        if (depth_ >= kMaxJsonDepth) {
            error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        if (depth_ == 1) {
            if (SideRead* s = Side()) *s = SideRead{true, std::nullopt};
            if (PlaneRead* p = Plane()) {
                *p = Found(array);
                inPlane_ = p->isArray;
            }
        } else if (depth_ == 2 && inPlane_) {
            // A container inside a plane counts as one bad element; whatever it holds lies deeper
            // than depth 2 and is skipped.
            Element(std::nullopt, what);
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        // The plane's own array has closed. Closing a container nested inside it returns to depth
        // 2 and leaves the flag set.
        if (depth_ == 1) inPlane_ = false;
        return true;
    }

    int depth_ = 0;
    std::string key_;
    bool inPlane_ = false;
};

// The upper bound is the largest int16_t, so the narrowing below keeps the value. On failure out
// is not touched.
bool CheckSide(const SideRead& s, const char* key, int16_t& out, std::string& why) {
    if (!s.present || !s.value || *s.value < 1 || *s.value > 32767) {
        why = std::string("\"") + key + "\" must be a whole number 1..32767";
        return false;
    }
    out = static_cast<int16_t>(*s.value);
    return true;
}

// A side value that a whole number in the int range gave.
std::optional<int> WholeNumber(const SideRead& s) {
    if (!s.present || !s.value || *s.value < INT_MIN || *s.value > INT_MAX) return std::nullopt;
    return static_cast<int>(*s.value);
}

// cells must not exceed kMaxCells: then a matching count proves that no element was dropped by the
// storage limit, and the values can be moved out complete. The count is tested before the content,
// so a wrong length is reported ahead of a bad element.
bool CheckPlane(PlaneRead& p, const char* key, std::size_t cells, std::vector<uint16_t>& out, std::string& why) {
    if (!p.present || !p.isArray) {
        why = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    if (p.count != cells) {
        why = std::string("\"") + key + "\" has " + std::to_string(p.count) + " values, the size needs " +
              std::to_string(cells);
        return false;
    }
    if (p.badIndex) {
        why = std::string("\"") + key + "\"[" + std::to_string(*p.badIndex) + "] is " + p.badWhat +
              ", not a whole number 0..65535";
        return false;
    }
    out = std::move(p.values);
    return true;
}

}  // namespace

// The limit counts input bytes, and an escaped byte grows to four characters: a newline becomes
// \x0A. Quotes and backslashes are escaped as well; bytes from 0x80 up pass unchanged.
std::string Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

bool LevelFromJson(std::string_view text, JsonLevel& level, std::string& why) {
    LevelSax sax;
    const bool parsed = json::sax_parse(text.begin(), text.end(), &sax);
    if (!parsed) {
        why = sax.error.empty() ? "not valid JSON" : sax.error;
        return false;
    }
    // A top-level array or plain value is valid JSON but records no member, so it gets its own
    // message before the sides are tested.
    if (!sax.topIsObject) {
        why = "expected a JSON object with width, height, tiles and info";
        return false;
    }
    levelfile::LevelImage read;
    if (!CheckSide(sax.width, "width", read.width, why) || !CheckSide(sax.height, "height", read.height, why))
        return false;
    const std::size_t cells = static_cast<std::size_t>(read.width) * static_cast<std::size_t>(read.height);
    // Sides that pass one by one can still be too large together: 200 x 200 is 40000 cells, over
    // the limit of 32760.
    why = levelfile::CheckLevelSize(read.width, read.height);
    if (!why.empty()) return false;
    if (!CheckPlane(sax.tiles, "tiles", cells, read.tiles, why) || !CheckPlane(sax.info, "info", cells, read.info, why))
        return false;
    level.image = std::move(read);
    // Episode and number are optional: a missing or unsuitable value gives an empty optional, not
    // a failure.
    level.episode = WholeNumber(sax.episode);
    level.number = WholeNumber(sax.number);
    return true;
}

bool LevelFromJson(std::string_view text, levelfile::LevelImage& image, std::string& why) {
    JsonLevel level;
    if (!LevelFromJson(text, level, why)) return false;
    image = std::move(level.image);
    return true;
}

// ordered_json keeps the keys as inserted, where plain json would sort them. The planes are
// written as given, without a check against the size.
std::string LevelToJson(const levelfile::LevelImage& image, int episode, int number) {
    nlohmann::ordered_json doc;
    doc["width"] = image.width;
    doc["height"] = image.height;
    doc["episode"] = episode;
    doc["number"] = number;
    doc["tiles"] = image.tiles;
    doc["info"] = image.info;
    return doc.dump();
}

}  // namespace leveljson
