// Which bitmap each sprite picture of vortale.dat is cut from. The editor draws sprite
// picture k for info value k + 1, so the list of an episode starts at the windowed
// editor's slot 1; slot 0 (the player) becomes the start marker instead.
#pragma once

#include <array>
#include <vector>

namespace vortaledat {

// File numbers of <episode>sprNNNN.bmp, for info values 1, 2, ... of each episode.
inline const std::array<std::vector<int>, 3> kSpriteFiles = {{
    {48, 60, 75, 88, 98, 112, 112, 112, 112, 114},
    {74, 48, 96, 103, 112, 126, 128},
    {63, 47, 85, 122, 77, 93, 109, 111, 107, 107, 67, 114, 146, 103, 104, 0, 0, 0},
}};

// The player picture that marks the start position. The marker block is one for all
// three episodes, so it is taken from episode 1's player, 1spr0000.bmp.
inline constexpr int kStartMarkerEpisode = 1;
inline constexpr int kStartMarkerFile = 0;

} // namespace vortaledat
