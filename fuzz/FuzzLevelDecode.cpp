// Feeds arbitrary bytes to the level file decoder. Reading them from a file must give what
// decoding them in memory gives; whatever decodes must be writable in both codings and
// must decode again to the same image.
#include <cstdint>
#include <cstdlib>

#include "LevelFile.h"
#include "MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto r = levelfile::Decode(std::span<const uint8_t>(data, size));
    const MemoryFile file(data, size);
    const auto fromFile = levelfile::DecodeFile(file.Path());
    if (fromFile.ok != r.ok || fromFile.message != r.message || fromFile.complete != r.complete ||
        fromFile.image.width != r.image.width || fromFile.image.height != r.image.height ||
        fromFile.image.tiles != r.image.tiles || fromFile.image.info != r.image.info)
        std::abort();
    if (!r.ok) {
        if (r.message.empty()) std::abort();
        return 0;
    }
    const std::size_t cells = static_cast<std::size_t>(r.image.width) * static_cast<std::size_t>(r.image.height);
    if (r.image.width < 1 || r.image.height < 1 || cells > levelfile::kMaxCells || r.image.tiles.size() != cells ||
        r.image.info.size() != cells)
        std::abort();
    for (auto coding : {levelfile::PlaneCoding::RunLength, levelfile::PlaneCoding::Literal}) {
        const auto e = levelfile::Encode(r.image, coding);
        if (!e.ok) std::abort();
        const auto again = levelfile::Decode(e.bytes);
        if (!again.ok || !again.complete || again.image.width != r.image.width ||
            again.image.height != r.image.height || again.image.tiles != r.image.tiles ||
            again.image.info != r.image.info)
            std::abort();
    }
    return 0;
}
