// Feeds arbitrary text to the JSON level reader (cklevel build, tessarine's paste). What
// it accepts must be a level the codec can write, and must decode again to the same planes
// in either coding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "LevelFile.h"
#include "LevelJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    levelfile::LevelImage image;
    std::string why;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!leveljson::LevelFromJson(text, image, why)) {
        // A refusal is one short line, whatever the input.
        if (why.empty() || why.size() > 300 || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    for (auto coding : {levelfile::PlaneCoding::RunLength, levelfile::PlaneCoding::Literal}) {
        const auto e = levelfile::Encode(image, coding);
        if (!e.ok) std::abort();
        const auto back = levelfile::Decode(e.bytes);
        if (!back.ok || !back.complete || back.image.width != image.width || back.image.height != image.height ||
            back.image.tiles != image.tiles || back.image.info != image.info)
            std::abort();
    }
    return 0;
}
