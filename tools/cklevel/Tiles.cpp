// cklevel tiles --graphics DIR [--episode N] [--json]
//
// Lists what each tile of an episode does, from the tile table in DIR: TILEINFO.CKn when it
// is there (what a modder edits), else the game's program KEENn.EXE, packed or not. The
// episode is the one whose table files DIR holds, or --episode N. Text: one line a tile with
// its number and what it does; JSON: each entry's six words and their names.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "FileLookup.h"
#include "TileTable.h"

#ifdef CKLEVEL_WITH_GRAPHICS
#include "TileSet.h"
#endif

namespace cklevel {

// Reads an episode's tile table from a folder and lists it, and gives other commands the same
// table. RunTiles parses the arguments, settles the episode, counts the tiles in the graphics,
// since ReadTileProperties takes that count, and then builds the whole listing as one string
// before writing it. The two functions outside the unnamed namespace serve commands such as stats
// and check, which can go on without a table, whereas RunTiles fails without one.
int GraphicsTileCount(const std::string& folder, int episode) {
#ifdef CKLEVEL_WITH_GRAPHICS
    TileSet tiles;
    if (tiles.LoadFromFolder(folder, episode)) return tiles.Count();
#else
    (void)folder, (void)episode;
#endif
    return 0;
}

TileProperties FolderTileProperties(const std::string& folder, int episode, int tileCount) {
    TilePropertiesResult read = ReadTileProperties(folder, episode, tileCount);
    // Only a file that is there but cannot be read earns a warning; a folder without one passes
    // silently. The caller gets a default table in both cases and cannot tell them apart.
    if (!read.ok && !read.noFile) std::fprintf(stderr, "cklevel: warning: %s\n", read.message.c_str());
    return read.ok ? std::move(read.table) : TileProperties();
}

namespace {

using nlohmann::json;

struct TilesArgs {
    std::string folder;
    // 0 means that --episode was not given; the parser accepts only 1 to 3, so a user cannot enter
    // it.
    int episode = 0;
    bool json = false;
};

// On false, why holds the reason and t may be partly filled, so the caller must not use it.
// Options may come in any order, and a repeated one replaces the earlier value.
bool ParseTilesArgs(const Args& args, TilesArgs& t, std::string& why) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--graphics" || a == "--episode") {
            // Empty values are refused here, so an empty t.folder after the loop can only mean
            // that --graphics was missing.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                why = a + (a == "--graphics" ? " needs a folder" : " needs 1, 2 or 3");
                return false;
            }
            const std::string& value = args[++i];
            long episode = 0;
            if (a == "--graphics") {
                t.folder = value;
            } else if (ParseNumber(value, 1, 3, episode)) {
                t.episode = static_cast<int>(episode);
            } else {
                why = "--episode needs 1, 2 or 3, not " + value;
                return false;
            }
        } else if (a == "--json") {
            t.json = true;
        } else {
            // A lone "-" counts as an unexpected argument, not as an option.
            why = a.size() > 1 && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a;
            return false;
        }
    }
    if (t.folder.empty()) {
        why = "missing --graphics DIR";
        return false;
    }
    return true;
}

// The episodes whose table files the folder holds.
std::vector<int> EpisodesWithTables(const std::string& folder) {
    std::vector<int> found;
    for (int e = 1; e <= 3; ++e) {
        const std::string digit = std::to_string(e);
        // Either file is enough, and an episode with both is added once. A folder with
        // TILEINFO.CK1, KEEN1.EXE and KEEN3.EXE gives 1, 3.
        if (!fileio::FindFileIgnoringCase(folder, "TILEINFO.CK" + digit).empty() ||
            !fileio::FindFileIgnoringCase(folder, "KEEN" + digit + ".EXE").empty())
            found.push_back(e);
    }
    return found;
}

std::string TileLine(const TileProperties& table, int tile) {
    std::string what = table.Describe(tile);
    std::string text = "tile " + std::to_string(tile) + ": " + (what.empty() ? "nothing" : what);
    if (table.Animates(tile)) {
        // The range starts at the tile itself and widens over slots 1 to 3, because a tile need
        // not be the first of its loop. If tile 11 gives 10, 11, 10 for those slots, the text is
        // "loop of 2, tiles 10-11". The length is last - first + 1, so it is the span of the
        // numbers, not a count of different tiles.
        int first = tile, last = tile;
        for (int slot = 1; slot < 4; ++slot) {
            first = std::min(first, table.AnimatedTile(tile, slot));
            last = std::max(last, table.AnimatedTile(tile, slot));
        }
        text += "; loop of " + std::to_string(last - first + 1) + ", tiles " + std::to_string(first) + "-" +
                std::to_string(last);
    }
    return text + "\n";
}

int RunTiles(const Args& args) {
    TilesArgs t;
    std::string why;
    if (!ParseTilesArgs(args, t, why)) return UsageError(why);
    // Without --episode the folder must settle the matter alone. No table files is a failure of
    // the work, while several are a usage error, since the user can solve that with an option.
    if (t.episode == 0) {
        const std::vector<int> episodes = EpisodesWithTables(t.folder);
        if (episodes.empty()) return Fail(t.folder, "no TILEINFO.CKn or KEENn.EXE here");
        if (episodes.size() > 1)
            return UsageError(t.folder + " holds the tile tables of several episodes; say which with --episode");
        t.episode = episodes.front();
    }
    const TilePropertiesResult read = ReadTileProperties(t.folder, t.episode, GraphicsTileCount(t.folder, t.episode));
    // A missing file is reported against the folder; any other message goes out as it is, without
    // the folder in front.
    if (!read.ok) return read.noFile ? Fail(t.folder, read.message) : Report(read.message);
    const TileProperties& table = read.table;

    std::string text;
    if (t.json) {
        json doc = {{"folder", t.folder},       {"episode", t.episode},
                    {"source", table.source},   {"place", read.place},
                    {"tileCount", table.TileCount()}, {"tiles", json::array()}};
        // JSON lists every entry of the table, while the text form below stops at TileCount(), so
        // the two may differ in length. Find's result is dereferenced at once, so it must yield an
        // entry for each number below EntryCount().
        for (int tile = 0; tile < table.EntryCount(); ++tile) {
            const TileProperty& p = *table.Find(tile);
            doc["tiles"].push_back({{"tile", tile},
                                    {"animation", p.animation},
                                    {"behaviour", p.behaviour},
                                    {"top", p.top},
                                    {"right", p.right},
                                    {"bottom", p.bottom},
                                    {"left", p.left},
                                    {"behaviourName", TileProperties::BehaviourName(p.behaviour, t.episode)},
                                    {"sides", TileProperties::SidesName(p)}});
        }
        // The folder name may hold bytes that are not UTF-8; with the default error handler dump
        // would throw on them, so they are replaced instead.
        text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    } else {
        for (int tile = 0; tile < table.TileCount(); ++tile) text += TileLine(table, tile);
    }
    return WriteOutput("-", std::vector<uint8_t>(text.begin(), text.end()));
}

const RegisterCommand registered{{"tiles", "tiles --graphics DIR [--episode N] [--json]",
                                  "list what each tile of an episode does, from the game's tile table in DIR",
                                  &RunTiles}};

}  // namespace
}  // namespace cklevel
