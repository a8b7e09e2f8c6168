// The built-in subcommands: info, dump, build, new, convert.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <set>

#include "Commands.h"
#include "InputFile.h"
#include "LevelJson.h"
#include "Level.h"
#include "LevelFile.h"
#include "LevelSize.h"
#include "LevelStats.h"

namespace cklevel {
namespace {

using levelfile::LevelImage;
using levelfile::PlaneCoding;

// Encodes and writes a level to a file or, for "-", to standard output.
int WriteLevel(const std::string& out, const LevelImage& image, PlaneCoding coding) {
    // Encoding finishes in memory before WriteOutput is called, so an image that cannot be encoded
    // never touches the output.
    const auto e = levelfile::Encode(image, coding);
    if (!e.ok) return Fail(out, e.message);
    return WriteOutput(out, e.bytes);
}

}  // namespace

// Shared by the commands that need an episode, such as play, render, stats and check. It returns
// kOk, or the status the caller should hand straight back, because Fail has already been called.
// When only the episode test fails, level has already been loaded. After kOk, callers may rely on
// Episode() being 1, 2 or 3.
int LoadEpisodeLevel(const std::string& path, Level& level) {
    const LevelResult loaded = level.Load(path);
    if (!loaded) return Fail(path, loaded.message);
    if (level.Episode() < 1 || level.Episode() > 3)
        return Fail(path, "the name must end in the episode digit 1, 2 or 3 (LevelNN.ck1 .. .ck3)");
    return kOk;
}

// Decodes the file directly instead of going through LoadEpisodeLevel, so a name without an
// episode digit is no error here, and a file that ends early can still be described through
// r.complete.
int RunInfo(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 1, {}, pos, flags, why)) return UsageError(why);
    const std::string& path = pos[0];
    const auto r = levelfile::DecodeFile(path);
    if (!r.ok) return Fail(path, r.message);
    struct stat st {};
    // The decoded image does not tell the file's length, so the path is looked up a second time.
    // If that lookup fails, -1 is printed and the command still succeeds.
    const long long bytes = ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    const std::set<uint16_t> distinct(r.image.tiles.begin(), r.image.tiles.end());
    std::size_t objects = 0;
    // Each comparison adds 0 or 1, so this counts the info cells that are not zero: the values 0,
    // 3, 3 give 2 objects, repeats included.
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
    std::cout << leveljson::LevelToJson(r.image, levelfile::EpisodeFromPath(path), levelfile::NumberFromPath(path)) << '\n'
              << std::flush;
    // The flush above has to come first: buffered output may only fail when it is really written,
    // and a test made earlier would miss a full disk.
    return std::cout.good() ? kOk : FailStdout(errno);
}

int RunBuild(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 2, {"--literal"}, pos, flags, why)) return UsageError(why);
    const std::string &in = pos[0], &out = pos[1];
    std::vector<uint8_t> bytes;
    // The size limit goes to the reader, so an oversized file is refused before any parsing.
    // Errors up to the end of parsing name the input; later ones come from WriteLevel and name the
    // output.
    if (const auto read = fileio::ReadWholeFile(in, bytes, leveljson::kMaxJsonBytes); !read) return Fail(in, read.message);
    LevelImage image;
    if (!leveljson::LevelFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), image, why))
        return Fail(in, why);
    return WriteLevel(out, image, flags.count("--literal") ? PlaneCoding::Literal : PlaneCoding::RunLength);
}

int RunNew(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 4, {"--map"}, pos, flags, why)) return UsageError(why);
    long w, h, episode;
    // The bounds are those of int16_t, so the casts passed to Create lose nothing. They are not
    // the size rule: a W of 40000 is a usage error here, while 10 parses and is refused by
    // SizeProblem through Fail, which gives a different exit status.
    if (!ParseNumber(pos[0], -32768, 32767, w)) return UsageError("W must be a number: " + pos[0]);
    if (!ParseNumber(pos[1], -32768, 32767, h)) return UsageError("H must be a number: " + pos[1]);
    if (!ParseNumber(pos[2], 1, 3, episode)) return UsageError("EPISODE must be 1, 2 or 3: " + pos[2]);
    // The rule both editors keep, checked before the level is made: a size outside it
    // allocates nothing.
    if (const std::string bad = levelsize::SizeProblem(w, h); !bad.empty()) return Fail(pos[3], bad);
    Level level;
    // The level number is 1 unless --map asks for the map's number; the name of the output file
    // plays no part in it.
    level.Create(static_cast<int16_t>(w), static_cast<int16_t>(h), static_cast<int16_t>(episode),
                 flags.count("--map") ? levelstats::kMapLevelNumber : int16_t{1});
    return WriteLevel(pos[3], level.Image(), PlaneCoding::RunLength);
}

// IN is loaded completely before WriteLevel starts on OUT. The planes are encoded anew, run-length
// coded unless --literal is given, whatever coding IN used. The episode is not checked, so IN may
// have a name that LoadEpisodeLevel would refuse.
int RunConvert(const Args& args) {
    Args pos;
    std::set<std::string> flags;
    std::string why;
    if (!SplitArgs(args, 2, {"--literal"}, pos, flags, why)) return UsageError(why);
    Level level;
    const LevelResult loaded = level.Load(pos[0]);
    if (!loaded) return Fail(pos[0], loaded.message);
    return WriteLevel(pos[1], level.Image(), flags.count("--literal") ? PlaneCoding::Literal : PlaneCoding::RunLength);
}

}  // namespace cklevel
