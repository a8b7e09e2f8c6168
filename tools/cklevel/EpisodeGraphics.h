// The episode graphics the drawing commands (render, export) take from --graphics: a folder
// of exported bitmaps or the game's own folder.
#pragma once

#include <string>

class SpriteSet;
class TileSet;

namespace cklevel {

// Reads the tiles and sprites of `episode` from `folder`; kOk, or the status to exit with
// after reporting the failure with Fail(level, ...), naming the folder or what is wrong.
int LoadEpisodeGraphics(const std::string& level, const std::string& folder, int episode, TileSet& tiles,
                        SpriteSet& sprites);

}  // namespace cklevel
