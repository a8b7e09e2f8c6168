// The "Level Statistics" screen of the main menu: the episode's items, sprites and total
// score for the level in memory, shown until a key is pressed.
#pragma once

namespace vortale {

class Program;

// Clears the screen, draws the episode's table (pictures, counts and "Total Score: "),
// waits for a key and returns with the screen left as it is.
void ShowStatistics(Program& program);

} // namespace vortale
