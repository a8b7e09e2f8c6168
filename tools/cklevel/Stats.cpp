// cklevel stats FILE [--graphics DIR] [--json]
// cklevel check FILE [--graphics DIR] [--json]
//
// "stats" prints what the level is worth: the count of each row of the episode's
// statistics table (the same rows vortale's statistics screen shows) and the total score;
// on a map also the places it marks (the player start, each entrance and block) by name.
// "check" prints one line for each finding of the level check and exits 1 when there is
// any, so a script can refuse a level before it is played. With --graphics the tile
// numbers are checked against the tile count of the episode's tile bitmap in DIR, and
// the game's tile table in DIR (TILEINFO.CKn or KEENn.EXE), when it is there, tells the
// check what each tile does and the score what each item gives.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "Commands.h"
#include "FileLookup.h"
#include "Level.h"
#include "LevelStats.h"
#include "TileTable.h"

#include <filesystem>
#include <system_error>

#ifdef CKLEVEL_WITH_GRAPHICS
#include "TileSet.h"
#endif

namespace cklevel {
namespace {

using nlohmann::json;

levelstats::LevelView ViewOf(const Level& level) {
    return {level.Episode(),     level.Width(),     level.Height(),
            level.TilePlane(),   level.InfoPlane(), level.Number() == levelstats::kMapLevelNumber};
}

int Print(const std::string& text) { return WriteOutput("-", std::vector<uint8_t>(text.begin(), text.end())); }

// File names need not be UTF-8; bytes that are not become U+FFFD instead of an error.
int PrintJson(const json& doc) { return Print(doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n"); }

std::string RowText(const levelstats::StatRow& row, int episode) {
    std::string text = row.Title(episode);
    if (row.points > 0) text += " (" + std::to_string(row.points) + " points)";
    return text;
}

struct CheckArgs {
    std::string level, graphics;
    bool json = false;
};

bool ParseCheckArgs(const Args& args, CheckArgs& c, std::string& why);

int RunStats(const Args& args) {
    CheckArgs c;
    std::string why;
    if (!ParseCheckArgs(args, c, why)) return UsageError(why);
    const std::string& path = c.level;
    Level level;
    if (const int status = LoadEpisodeLevel(path, level); status != kOk) return status;
    TileProperties table;
    if (!c.graphics.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(c.graphics, ec)) return Fail(path, "folder " + c.graphics + " does not exist");
        table = FolderTileProperties(c.graphics, level.Episode(), GraphicsTileCount(c.graphics, level.Episode()));
    }

    const auto& rows = levelstats::StatRows(level.Episode());
    const levelstats::Statistics stats = levelstats::Count(ViewOf(level), &table);
    const std::vector<levelstats::MapMarker> markers = levelstats::MapMarkers(ViewOf(level));
    if (c.json) {
        json doc = {{"file", path}, {"episode", level.Episode()}, {"rows", json::array()}};
        for (std::size_t r = 0; r < rows.size(); ++r)
            doc["rows"].push_back({{"label", rows[r].Label()},
                                   {"name", rows[r].Names(level.Episode())},
                                   {"kind", rows[r].sprite ? "sprite" : "tile"},
                                   {"values", rows[r].values},
                                   {"points", rows[r].points},
                                   {"count", stats.counts[r]}});
        doc["totalScore"] = stats.totalScore;
        // Where the item tiles' worth came from: the game's table, or the rows above.
        doc["tileTable"] = table.Known() ? json(table.source) : json(nullptr);
        if (level.Number() == levelstats::kMapLevelNumber) {
            doc["markers"] = json::array();
            for (const auto& marker : markers) {
                json cells = json::array();
                for (const auto& cell : marker.cells) cells.push_back({{"x", cell.x}, {"y", cell.y}});
                doc["markers"].push_back({{"value", marker.value},
                                          {"name", marker.name},
                                          {"count", marker.cells.size()},
                                          {"cells", cells}});
            }
        }
        return PrintJson(doc);
    }
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r)
        text += RowText(rows[r], level.Episode()) + ": " + std::to_string(stats.counts[r]) + "\n";
    text += levelstats::kTotalLabel + std::to_string(stats.totalScore) + "\n";
    // A map's places, each with where it is.
    for (const auto& marker : markers)
        text += marker.name + ": " + std::to_string(marker.cells.size()) + " at " + levelstats::CellsText(marker.cells) +
                "\n";
    return Print(text);
}

bool ParseCheckArgs(const Args& args, CheckArgs& c, std::string& why) {
    int positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--graphics") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                why = "--graphics needs a folder";
                return false;
            }
            c.graphics = args[++i];
        } else if (a == "--json") {
            c.json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            why = "unknown option " + a;
            return false;
        } else if (positionals++ == 0) {
            c.level = a;
        }
    }
    if (positionals != 1) {
        why = positionals == 0 ? "missing the level file" : "too many arguments";
        return false;
    }
    return true;
}

// The number of tiles of the episode's graphics in folder (its tile bitmap or the game's
// files); kOk or the exit status.
int TileCountIn(const std::string& folder, const std::string& level, int episode, std::optional<int>& count) {
#ifdef CKLEVEL_WITH_GRAPHICS
    TileSet tiles;
    const AssetResult loaded = tiles.LoadFromFolder(folder, episode);
    if (!loaded) return Fail(level, "episode " + std::to_string(episode) + " tiles: " + loaded.message);
    count = tiles.Count();
    return kOk;
#else
    (void)folder, (void)episode, (void)count;
    return Fail(level, "this cklevel was built without the graphics code; --graphics cannot be used");
#endif
}

int RunCheck(const Args& args) {
    CheckArgs c;
    std::string why;
    if (!ParseCheckArgs(args, c, why)) return UsageError(why);
    Level level;
    if (const int status = LoadEpisodeLevel(c.level, level); status != kOk) return status;
    std::optional<int> tileCount;
    TileProperties table;
    if (!c.graphics.empty()) {
        if (const int status = TileCountIn(c.graphics, c.level, level.Episode(), tileCount); status != kOk)
            return status;
        table = FolderTileProperties(c.graphics, level.Episode(), *tileCount);
    }

    levelstats::CheckContext context;
    context.tileCount = tileCount;
    context.properties = &table;
    // A map's entrances lead to the level files beside it.
    std::string folder, name;
    fileio::SplitPath(c.level, folder, name);
    const int episode = level.Episode();
    context.levelFileExists = [&](int number) { return levelfile::LevelFileInFolder(folder, episode, number); };
    const std::vector<levelstats::Finding> findings = levelstats::Check(ViewOf(level), context);
    int written = kOk;
    if (c.json) {
        json doc = {{"file", c.level}, {"findings", json::array()}};
        for (const auto& f : findings) {
            json cells = json::array();
            for (const auto& cell : f.cells) cells.push_back({{"x", cell.x}, {"y", cell.y}});
            doc["findings"].push_back({{"rule", levelstats::RuleName(f.rule)}, {"message", f.message}, {"cells", cells}});
        }
        written = PrintJson(doc);
    } else if (!findings.empty()) {
        std::string text;
        for (const auto& f : findings) text += c.level + ": " + f.message + "\n";
        written = Print(text);
    }
    if (written != kOk) return written;
    return findings.empty() ? kOk : kFailed;
}

const RegisterCommand registeredStats{
    {"stats", "stats FILE [--graphics DIR] [--json]", "count the items and sprites of a level and its total score",
     &RunStats}};
const RegisterCommand registeredCheck{{"check", "check FILE [--graphics DIR] [--json]",
                                       "list what would keep a level from playing well; exit 1 when anything is found",
                                       &RunCheck}};

}  // namespace
}  // namespace cklevel
