// Feeds arbitrary text to the Tiled map reader (cklevel import, tessarine's File/Import) as
// a map, TMX or JSON, followed by the tilesets it names: the input is cut at NUL bytes into
// the map and the texts handed out, in turn, for each tileset the reader asks for. What it
// accepts must be a level the codec writes and reads back the same; a refusal is one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "LevelFile.h"
#include "TiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t nul = all.find('\0', from);
        parts.push_back(all.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from));
        if (nul == std::string_view::npos) break;
        from = nul + 1;
    }
    std::size_t next = 1;
    const tiledmap::TilesetText tilesets = [&](const std::string&, std::string& text, std::string& why) {
        if (next >= parts.size()) {
            why = "cannot open: No such file or directory";
            return false;
        }
        text = std::string(parts[next++]);
        return true;
    };
    tiledmap::ImportedLevel level;
    std::string why;
    if (!tiledmap::LevelFromMap(parts[0], tilesets, level, why)) {
        if (why.empty() || why.size() > 400 || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if ((level.episode && (*level.episode < 1 || *level.episode > 3)) || (level.number && (*level.number < 0 || *level.number > 99)))
        std::abort();
    const auto e = levelfile::Encode(level.image, levelfile::PlaneCoding::RunLength);
    if (!e.ok) std::abort();
    const auto back = levelfile::Decode(e.bytes);
    if (!back.ok || !back.complete || back.image.tiles != level.image.tiles || back.image.info != level.image.info)
        std::abort();
    return 0;
}
