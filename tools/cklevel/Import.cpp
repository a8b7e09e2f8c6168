// cklevel import MAP.tmx|MAP.json -o LEVEL [--literal]
//
// Reads a Tiled map (TiledMap.h: as export wrote it, or as Tiled saved it again) and writes
// the level file. The tilesets the map names are read from beside the map. A level file
// keeps its episode and number in its name, so LEVEL's name gives them; when the map's
// properties say otherwise, a warning tells so and the level is written all the same.
#include <optional>
#include <string>

#include "Commands.h"
#include "LevelFile.h"
#include "LevelStats.h"
#include "TiledMap.h"

namespace cklevel {
namespace {

struct ImportArgs {
    std::string map, out;
    bool literal = false;
};

bool ParseImportArgs(const Args& args, ImportArgs& a, std::string& why) {
    int positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (i + 1 >= args.size()) {
                why = "-o needs a value";
                return false;
            }
            a.out = args[++i];
        } else if (arg == "--literal") {
            a.literal = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            why = "unknown option " + arg;
            return false;
        } else if (positionals++ == 0) {
            a.map = arg;
        }
    }
    if (positionals != 1) {
        why = positionals == 0 ? "missing the map file" : "too many arguments";
        return false;
    }
    if (a.out.empty()) {
        why = "missing -o LEVEL (the level file to write, - for standard output)";
        return false;
    }
    return true;
}

// The differences between what the map says of the level and what the file's name makes it.
void WarnOfTheName(const std::string& out, const tiledmap::ImportedLevel& level) {
    if (out == "-") return;
    const int episode = levelfile::EpisodeFromPath(out), number = levelfile::NumberFromPath(out);
    if (level.episode && *level.episode != episode)
        Report(out + ": warning: the map is a level of episode " + std::to_string(*level.episode) + ", the file's name " +
               (episode >= 1 && episode <= 3 ? "makes it episode " + std::to_string(episode)
                                             : std::string("gives no episode (LevelNN.ck1 .. .ck3)")));
    const std::optional<int> mapNumber =
        level.number ? level.number
                     : (level.mapLevel && *level.mapLevel ? std::optional<int>(levelstats::kMapLevelNumber) : std::nullopt);
    if (mapNumber && *mapNumber != number)
        Report(out + ": warning: the map is level " + std::to_string(*mapNumber) + ", the file's name makes it level " +
               std::to_string(number));
}

int RunImport(const Args& args) {
    ImportArgs a;
    std::string why;
    if (!ParseImportArgs(args, a, why)) return UsageError(why);

    tiledmap::ImportedLevel level;
    if (!tiledmap::LevelFromMapFile(a.map, level, why)) return Fail(a.map, why);
    const auto encoded =
        levelfile::Encode(level.image, a.literal ? levelfile::PlaneCoding::Literal : levelfile::PlaneCoding::RunLength);
    if (!encoded.ok) return Fail(a.out, encoded.message);
    if (const int status = WriteOutput(a.out, encoded.bytes); status != kOk) return status;
    WarnOfTheName(a.out, level);
    return kOk;
}

const RegisterCommand registered{{"import", "import MAP.tmx|MAP.json -o LEVEL [--literal]",
                                  "write a level file from a Tiled map (TMX or JSON) and its tilesets", &RunImport}};

}  // namespace
}  // namespace cklevel
