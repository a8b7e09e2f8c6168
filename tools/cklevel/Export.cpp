// cklevel export FILE --graphics DIR -o MAP.tmx
//
// Writes the level as a Tiled map with its episode's two tilesets beside it
// (TiledExport.h).
#include <string>

#include "Commands.h"
#include "EpisodeGraphics.h"
#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "TiledExport.h"

namespace cklevel {
namespace {

struct ExportArgs {
    std::string level, graphics, out;
};

// Options and the level file may come in any order, and a repeated option keeps its last value.
// Each false return sets why, which RunExport passes to UsageError.
bool ParseExportArgs(const Args& args, ExportArgs& e, std::string& why) {
    int positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before the branches below so that their ++i cannot step past the end of args.
        if ((a == "--graphics" || a == "-o") && i + 1 >= args.size()) {
            why = a + " needs a value";
            return false;
        }
        if (a == "--graphics") {
            // The next argument is taken whatever it looks like: "--graphics -o" makes "-o" the
            // folder.
            e.graphics = args[++i];
        } else if (a == "-o") {
            e.out = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            why = "unknown option " + a;
            return false;
        } else if (positionals++ == 0) {
            // Only the first positional is kept, but each one is counted: "A B" leaves positionals
            // at 2 and is refused below.
            e.level = a;
        }
    }
    if (positionals != 1) {
        why = positionals == 0 ? "missing the level file" : "too many arguments";
        return false;
    }
    // An empty value, as in --graphics "", counts as missing too.
    if (e.graphics.empty()) {
        why = "missing --graphics DIR (the episode's game folder or its folder of bitmaps)";
        return false;
    }
    if (e.out.empty() || e.out == "-") {
        why = "missing -o MAP.tmx (a file: the tilesets are written beside it)";
        return false;
    }
    return true;
}

int RunExport(const Args& args) {
    ExportArgs e;
    std::string why;
    if (!ParseExportArgs(args, e, why)) return UsageError(why);

    Level level;
    // The level has to be loaded before the graphics, because its episode selects which tiles and
    // sprites are read.
    if (const int status = LoadEpisodeLevel(e.level, level); status != kOk) return status;
    TileSet tiles;
    SpriteSet sprites;
    if (const int status = LoadEpisodeGraphics(e.level, e.graphics, level.Episode(), tiles, sprites); status != kOk)
        return status;
    const tiledmap::ExportResult written = tiledmap::ExportLevel(level, tiles, sprites, e.out);
    // Printed before the result is checked, so warnings show even when the export fails. Report's
    // kFailed is ignored here: warnings alone still end in kOk.
    for (const auto& [file, what] : written.warnings) Report(file + ": warning: " + what);
    if (!written.ok) return Fail(written.file, written.message);
    return kOk;
}

const RegisterCommand registered{{"export", "export FILE --graphics DIR -o MAP.tmx",
                                  "write a level as a Tiled map with its episode's tilesets beside it", &RunExport}};

}  // namespace
}  // namespace cklevel
