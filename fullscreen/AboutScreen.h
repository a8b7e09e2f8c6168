// "About the Editor" of the main menu: the program's name and version, the episode whose
// graphics are loaded, the data file they came from and the keys that show the help.
#pragma once

#include <string>
#include <vector>

namespace vortale {

class Program;

// "vortale" and the version, as `vortale --version` prints it.
std::string VersionText();

// The lines of the screen (each at most 36 characters), for the program as it stands.
std::vector<std::string> AboutLines(Program& program);

// Shows the lines in a frame over the screen until a key is pressed; the text cells are
// put back, the caller redraws its pixels.
void AboutScreen(Program& program);

} // namespace vortale
