// How the edit window names a tile wherever it shows one (status bar, tile strip, palette,
// Replace): its number, and what it does when the game's table says ("tile 202: 100 points",
// "tile 143: blocking top and sides"; "tile 5" for a tile that does nothing or an unknown table).
#pragma once

#include <QString>

#include "TileProperties.h"

inline QString TileText(int tile, const TileProperties& properties) {
    const std::string does = properties.Describe(tile);
    QString text = QStringLiteral("tile %1").arg(tile);
    if (!does.empty()) text += QStringLiteral(": ") + QString::fromStdString(does);
    return text;
}
