// The text screen shown when the editor quits: 80 columns by 23 rows of cells, each a
// code page 437 character and a colour attribute (background << 4 | foreground).
#pragma once

#include "DataFile.h"

#include <cstdint>
#include <vector>

namespace vortaledat {

// The vortale::kExitScreenBytes bytes of the screen, row by row from the top.
std::vector<uint8_t> BuildExitScreen();

} // namespace vortaledat
