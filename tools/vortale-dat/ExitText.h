// The text screen shown when the editor quits: 80 columns by 23 rows of cells, each a
// code page 437 character and a colour attribute (background << 4 | foreground).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortaledat {

inline constexpr int kExitColumns = 80;
inline constexpr int kExitRows = 23;
inline constexpr std::size_t kExitScreenBytes = std::size_t(kExitColumns) * kExitRows * 2; // 3680

std::vector<uint8_t> BuildExitScreen();

} // namespace vortaledat
