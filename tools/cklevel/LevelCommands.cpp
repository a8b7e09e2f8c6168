// The built-in subcommands: info, dump, build, new, convert.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "Level.h"
#include "LevelFile.h"

namespace cklevel {
namespace {

using levelfile::LevelImage;
using levelfile::PlaneCoding;

// Checks one plane of the JSON input: an array of W * H whole numbers 0..65535.
bool ReadPlane(const nlohmann::json& doc, const char* key, std::size_t cells, std::vector<uint16_t>& out,
               std::string& why) {
    if (!doc.contains(key) || !doc[key].is_array()) {
        why = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    const auto& a = doc[key];
    if (a.size() != cells) {
        why = std::string("\"") + key + "\" has " + std::to_string(a.size()) + " values, the size needs " +
              std::to_string(cells);
        return false;
    }
    out.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        const auto& v = a[i];
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 65535) {
            why = std::string("\"") + key + "\"[" + std::to_string(i) + "] is " + v.dump() +
                  ", not a whole number 0..65535";
            return false;
        }
        out[i] = static_cast<uint16_t>(v.get<long long>());
    }
    return true;
}

bool ReadSide(const nlohmann::json& doc, const char* key, int16_t& out, std::string& why) {
    if (!doc.contains(key) || !doc[key].is_number_integer() || doc[key].get<long long>() < 1 ||
        doc[key].get<long long>() > 32767) {
        why = std::string("\"") + key + "\" must be a whole number 1..32767";
        return false;
    }
    out = static_cast<int16_t>(doc[key].get<long long>());
    return true;
}

}  // namespace

int RunInfo(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 1, {}, pos, flags, why)) return UsageError(why);
    const std::string& path = pos[0];
    const auto r = levelfile::DecodeFile(path);
    if (!r.ok) return Fail(path, r.message);
    struct stat st {};
    const long long bytes = ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    const std::set<uint16_t> distinct(r.image.tiles.begin(), r.image.tiles.end());
    std::size_t objects = 0;
    for (uint16_t v : r.image.info) objects += v != 0;
    std::printf("file: %s\n", path.c_str());
    std::printf("size: %d x %d (%zu cells)\n", r.image.width, r.image.height, r.image.tiles.size());
    std::printf("episode: %d\n", levelfile::EpisodeFromPath(path));
    std::printf("number: %d\n", levelfile::NumberFromPath(path));
    std::printf("distinct tiles: %zu\n", distinct.size());
    std::printf("objects: %zu\n", objects);
    std::printf("bytes: %lld\n", bytes);
    std::printf("complete: %s\n", r.complete ? "yes" : "no (the file ends before the last info cell)");
    return kOk;
}

int RunDump(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 1, {}, pos, flags, why)) return UsageError(why);
    const std::string& path = pos[0];
    const auto r = levelfile::DecodeFile(path);
    if (!r.ok) return Fail(path, r.message);
    nlohmann::ordered_json doc;
    doc["width"] = r.image.width;
    doc["height"] = r.image.height;
    doc["episode"] = levelfile::EpisodeFromPath(path);
    doc["number"] = levelfile::NumberFromPath(path);
    doc["tiles"] = r.image.tiles;
    doc["info"] = r.image.info;
    std::cout << doc.dump() << '\n';
    return std::cout.good() ? kOk : Fail("stdout", "cannot write");
}

int RunBuild(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 2, {"--literal"}, pos, flags, why)) return UsageError(why);
    const std::string &in = pos[0], &out = pos[1];
    std::ifstream file(in, std::ios::binary);
    if (!file) return Fail(in, "cannot open");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return Fail(in, "cannot read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        return Fail(in, std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) return Fail(in, "expected a JSON object with width, height, tiles and info");
    LevelImage image;
    if (!ReadSide(doc, "width", image.width, why) || !ReadSide(doc, "height", image.height, why))
        return Fail(in, why);
    const std::size_t cells = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (cells > levelfile::kMaxCells) return Fail(in, levelfile::CheckEncodable(image));
    if (!ReadPlane(doc, "tiles", cells, image.tiles, why) || !ReadPlane(doc, "info", cells, image.info, why))
        return Fail(in, why);
    const auto coding = flags.count("--literal") ? PlaneCoding::Literal : PlaneCoding::RunLength;
    const auto w = levelfile::WriteLevelFile(out, image, coding);
    return w.ok ? kOk : Fail(out, w.message);
}

int RunNew(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 4, {"--map"}, pos, flags, why)) return UsageError(why);
    long w, h, episode;
    if (!ParseNumber(pos[0], -32768, 32767, w)) return UsageError("W must be a number: " + pos[0]);
    if (!ParseNumber(pos[1], -32768, 32767, h)) return UsageError("H must be a number: " + pos[1]);
    if (!ParseNumber(pos[2], 1, 3, episode)) return UsageError("EPISODE must be 1, 2 or 3: " + pos[2]);
    Level level;
    level.Create(static_cast<int16_t>(w), static_cast<int16_t>(h), static_cast<int16_t>(episode),
                 flags.count("--map") ? 80 : 1);
    const LevelResult r = level.Save(pos[3]);
    return r ? kOk : Fail(pos[3], r.message);
}

int RunConvert(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 2, {"--literal"}, pos, flags, why)) return UsageError(why);
    Level level;
    const LevelResult loaded = level.Load(pos[0]);
    if (!loaded) return Fail(pos[0], loaded.message);
    if (flags.count("--literal")) {
        const auto w = levelfile::WriteLevelFile(pos[1], level.Image(), PlaneCoding::Literal);
        return w.ok ? kOk : Fail(pos[1], w.message);
    }
    const LevelResult saved = level.Save(pos[1]);
    return saved ? kOk : Fail(pos[1], saved.message);
}

}  // namespace cklevel
