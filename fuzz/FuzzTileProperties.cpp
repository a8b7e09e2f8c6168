// Feeds arbitrary bytes to the readers of the game's tile table: the TILEINFO.CKn file,
// the program KEENn.EXE (plain MZ or packed with LZEXE 0.91) and the packed stream alone.
// Byte 0 picks what the rest is: bits 0-1 the episode (0 is episode 1), bit 2 a TILEINFO
// file, bit 3 a bare stream; byte 1 the tile count of the graphics (times 3; 0 for the
// game's own). Cut streams, copies before the start, lying headers and tables shorter than
// the tiles must give a message, never a crash, a hang or an allocation past the program
// size DOS allows.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "Lzexe.h"
#include "TileProperties.h"

namespace {

void Use(const TilePropertiesResult& read, int episode) {
    if (!read.ok) {
        if (read.message.empty() || read.table.Known()) std::abort();
        return;
    }
    const TileProperties& table = read.table;
    if (table.EntryCount() != TileTableEntries(episode) || table.TileCount() > table.EntryCount()) std::abort();
    for (int tile = -1; tile <= table.EntryCount(); ++tile) {
        (void)table.Describe(tile);
        for (int slot = 0; slot < 4; ++slot) {
            const int shown = table.AnimatedTile(tile, slot);
            if (tile >= 0 && tile < table.TileCount() && (shown < 0 || shown >= table.TileCount())) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int episode = (data[0] & 3) == 0 ? 1 : data[0] & 3;
    const int tileCount = data[1] * 3;
    const std::span<const uint8_t> rest(data + 2, size - 2);

    if (data[0] & 8) {
        std::vector<uint8_t> out;
        constexpr std::size_t kLimit = 1 << 18;
        std::size_t used = 0;
        const std::string why = lzexe::DecodeStream(rest, kLimit, out, &used);
        if (out.size() > kLimit || (why.empty() && used > rest.size())) std::abort();
        return 0;
    }
    if (data[0] & 4) {
        Use(TilePropertiesFromTileInfo(rest, "TILEINFO.CK1", episode, tileCount), episode);
        return 0;
    }
    const lzexe::ProgramResult program = lzexe::ReadProgram(rest);
    if (program.ok) {
        if (program.program.image.size() > lzexe::kMaxImageBytes) std::abort();
        for (const uint32_t at : program.program.relocations)
            if (at + 2ull > program.program.image.size()) std::abort();
    } else if (program.message.empty() || !program.program.image.empty()) {
        std::abort();
    }
    Use(TilePropertiesFromProgram(rest, "KEEN1.EXE", episode, tileCount), episode);
    return 0;
}
