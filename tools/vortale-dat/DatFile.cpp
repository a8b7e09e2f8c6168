/*
 * Gathers the contents of the data file and saves finished bytes to disk. LoadEpisodes fills the
 * tiles, sprites and start marker from the user's folders, and AddBuiltIns fills the remaining
 * pictures and text without needing any folder. The two set different members, so neither depends
 * on the other having run.
 */
#include "DatFile.h"

#include "AtomicFile.h"
#include "ExitText.h"
#include "Font.h"
#include "Title.h"

#include <cstdio>

namespace vortaledat {

bool LoadEpisodes(const std::array<std::filesystem::path, 3>& folders, Contents& contents, Failure& failure) {
    // Every folder is checked before any is loaded, so a wrong third path fails with contents
    // still untouched.
    for (int e = 0; e < 3; ++e) {
        if (folders[size_t(e)] == kNoEpisode) continue;
        std::error_code error;
        if (!std::filesystem::is_directory(folders[size_t(e)], error)) {
            failure = {folders[size_t(e)].string(), "not a folder"};
            return false;
        }
    }
    bool haveMarker = false;
    for (int e = 0; e < 3; ++e) {
        contents.tiles[size_t(e)].clear();
        contents.sprites[size_t(e)].clear();
        // An episode the user does not have: its blocks hold no pictures.
        if (folders[size_t(e)] == kNoEpisode) continue;
        EpisodePictures pictures;
        // The player is requested only until one episode has loaded: with episode 1 absent,
        // episode 2 supplies the marker and episode 3 loads without a player. A failure here
        // leaves earlier episodes' pictures in contents.
        if (!LoadEpisode(folders[size_t(e)], e + 1, !haveMarker, pictures, failure)) return false;
        contents.tiles[size_t(e)] = std::move(pictures.tiles);
        contents.sprites[size_t(e)] = std::move(pictures.sprites);
        // The marker block is one for all three episodes: the start marker is the player
        // of the first episode given.
        if (!haveMarker) contents.startMarker = std::move(pictures.player);
        haveMarker = true;
    }
    if (!haveMarker) {
        failure = {kNoEpisode, "no episode has graphics; give the folder of at least one"};
        return false;
    }
    return true;
}

void AddBuiltIns(Contents& contents) {
    contents.font = BuildFont();
    contents.title = BuildTitle();
    contents.exitScreen = BuildExitScreen();
}

bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, Failure& failure) {
    const fileio::FileResult written = fileio::WriteFileAtomic(path.string(), bytes);
    if (!written.ok) failure = {path.string(), written.message};
    // A warning accompanies a successful write, so it is printed and the result stays true.
    if (written.ok && !written.warning.empty())
        std::fprintf(stderr, "vortale-dat: %s: warning: %s\n", path.string().c_str(), written.warning.c_str());
    return written.ok;
}

} // namespace vortaledat
