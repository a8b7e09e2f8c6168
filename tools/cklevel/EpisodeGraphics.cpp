/*
 * Checks that the graphics folder exists, then loads the episode's tiles and after them its
 * sprites, stopping at the first failure and reporting it against the level file.
 */
#include "EpisodeGraphics.h"

#include <filesystem>
#include <system_error>

#include "Commands.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace cklevel {

int LoadEpisodeGraphics(const std::string& level, const std::string& folder, int episode, TileSet& tiles,
                        SpriteSet& sprites) {
    std::error_code ec;
    // With an error code passed in, the check does not throw: a path that cannot be examined is
    // reported like a missing one.
    if (!std::filesystem::is_directory(folder, ec)) return Fail(level, "graphics folder " + folder + " does not exist");
    // The asset classes work on plain QImages: no application object needed.
    const std::string digit = std::to_string(episode);
    PictureBudget budget;
    AssetResult a = tiles.LoadFromFolder(folder, episode, budget);
    if (!a) return Fail(level, "episode " + digit + " tiles: " + a.message);
    a = sprites.LoadFromFolder(folder, episode, budget);
    if (!a) return Fail(level, "episode " + digit + " sprites: " + a.message);
    return kOk;
}

}  // namespace cklevel
