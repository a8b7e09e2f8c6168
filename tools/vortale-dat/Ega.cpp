/*
 * Finds the table entry closest to a colour by measuring all 16 in turn; 0xAA5000 misses entry 6
 * by 5 in green, distance 25, and so gives 6.
 */
#include "Ega.h"

namespace vortaledat {

uint8_t NearestEga(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    uint8_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < kEgaRgb.size(); ++i) {
        const int dr = r - int(kEgaRgb[i] >> 16 & 0xFF);
        const int dg = g - int(kEgaRgb[i] >> 8 & 0xFF);
        const int db = b - int(kEgaRgb[i] & 0xFF);
        const long distance = long(dr) * dr + long(dg) * dg + long(db) * db;
        // The starting -1 lets entry 0 in unconditionally.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(i);
        }
    }
    return best;
}

} // namespace vortaledat
