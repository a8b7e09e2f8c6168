// The demo levels: a few platform levels and the map level of each episode, built from
// the tiles of the episode's kit and written with the level file writer.
#include "DemoData.h"

#include "Level.h"

#include <QDir>
#include <QImage>

#include <cstdint>
#include <map>

namespace demo {

namespace {

// A small fixed random sequence, so every run writes the same levels.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    int Roll(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

// How many cells wide and tall each sprite slot is, from the bitmaps the episode gets.
struct Cells {
    int w, h;
};
std::map<int, Cells> SlotCells(int episode) {
    std::map<std::string, Cells> sizes;
    for (const SpriteBitmap& b : SpriteBitmaps(episode)) sizes[b.fileName] = {b.image.width() / 3, b.image.height()};
    std::map<int, Cells> cells;
    for (int slot = -1; slot < SpriteCount(episode); ++slot) {
        const Cells px = sizes[SpriteFileName(episode, slot)];
        cells[slot] = {(px.w + kTileSize - 1) / kTileSize, (px.h + kTileSize - 1) / kTileSize};
    }
    return cells;
}

void Row(Level& level, int x0, int x1, int y, int16_t tile) {
    for (int x = x0; x <= x1; ++x) level.SetTile(static_cast<int16_t>(x), static_cast<int16_t>(y), tile);
}

Level PlatformLevel(int episode, int number, int width, int height, uint32_t seed) {
    const KitTiles& kit = Kit(episode);
    const std::map<int, Cells> cells = SlotCells(episode);
    Dice dice(seed);
    Level level;
    level.Create(static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(episode),
                 static_cast<int16_t>(number));
    const int right = width - 3;   // last interior column
    const int top = 2;             // first interior row
    const int surface = height - 4;

    // Ground: grass on top, earth below, with a few pits of water.
    Row(level, 2, right, surface, kit.grassTop);
    Row(level, 2, right, surface + 1, kit.ground);
    std::vector<bool> pit(static_cast<size_t>(width), false);
    for (int x = 12; x + 3 < right; x += 11 + dice.Roll(5)) {
        const int w = 2 + dice.Roll(2);
        Row(level, x, x + w - 1, surface, kit.sky);
        Row(level, x, x + w - 1, surface + 1, kit.water);
        for (int i = x; i < x + w; ++i) pit[static_cast<size_t>(i)] = true;
    }

    // Platforms in bands above the ground, each carrying a row of items.
    struct Span {
        int x0, x1, y;
    };
    std::vector<Span> platforms;
    size_t item = 0;
    for (int band = surface - 4; band >= top + 2; band -= 4) {
        for (int x = 4 + dice.Roll(4); x + 3 < right; x += 6 + dice.Roll(6)) {
            const int len = 3 + dice.Roll(4);
            const int x1 = std::min(x + len - 1, right - 1);
            Row(level, x, x1, band, kit.platform);
            platforms.push_back({x, x1, band});
            for (int i = x; i <= x1; i += 2) {
                level.SetTile(static_cast<int16_t>(i), static_cast<int16_t>(band - 1), kit.items[item % kit.items.size()]);
                ++item;
            }
            x = x1;
        }
    }

    // A brick pillar, a pole and a metal staircase at the right end.
    for (int y = surface - 3; y < surface; ++y) level.SetTile(8, static_cast<int16_t>(y), kit.brick);
    for (int y = surface - 3; y < surface; ++y) level.SetTile(static_cast<int16_t>(width / 2), static_cast<int16_t>(y), kit.pole);
    for (int step = 0; step < 3; ++step)
        for (int y = surface - 1 - step; y < surface; ++y) level.SetTile(static_cast<int16_t>(right - 3 + step), static_cast<int16_t>(y), kit.metal);

    // The exit beside the top of the staircase.
    level.SetTile(static_cast<int16_t>(right), static_cast<int16_t>(surface - 1), kit.exit);

    // Every object type stands on firm ground, left to right, as far as there is room.
    auto blocked = [&](int x) { return pit[static_cast<size_t>(x)] || x == width / 2 || x == 8; };
    int x = 5;
    int slot = 1;
    for (; slot < SpriteCount(episode); ++slot) {
        const Cells size = cells.at(slot);
        auto fits = [&](int at) {
            for (int i = at; i < at + size.w; ++i)
                if (blocked(i)) return false;
            return true;
        };
        while (x + size.w < right - 3 && !fits(x)) ++x;
        if (x + size.w >= right - 3) break;
        level.SetInfo(static_cast<int16_t>(x), static_cast<int16_t>(surface - size.h), static_cast<int16_t>(slot));
        x += size.w + 1;
    }
    // The rest stand on platforms, in place of the items there.
    for (size_t i = 0; slot < SpriteCount(episode) && i < platforms.size(); ++i) {
        const Span& p = platforms[i];
        const Cells size = cells.at(slot);
        if (p.x1 - p.x0 + 1 < size.w || p.y - size.h < top) continue;
        for (int dy = 1; dy <= size.h; ++dy) Row(level, p.x0, p.x0 + size.w - 1, p.y - dy, kit.sky);
        level.SetInfo(static_cast<int16_t>(p.x0), static_cast<int16_t>(p.y - size.h), static_cast<int16_t>(slot));
        ++slot;
    }
    // The player starts at the left, standing on the ground.
    level.SetInfo(3, static_cast<int16_t>(surface - cells.at(0).h), 255);
    return level;
}

Level MapLevel(int episode, int width, int height, uint32_t seed) {
    const KitTiles& kit = Kit(episode);
    Dice dice(seed);
    Level level;
    level.Create(static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(episode), 80);
    // An island of grass in the sea, with trees and rocks about.
    const int cx2 = width - 1, cy2 = height - 1;              // centre, in half cells
    const long rx2 = width - 6, ry2 = height - 6;             // radii, in half cells
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const long dx = 2 * x - cx2, dy = 2 * y - cy2;
            const bool land = dx * dx * ry2 * ry2 + dy * dy * rx2 * rx2 <= rx2 * rx2 * ry2 * ry2;
            int16_t tile = land ? kit.mapGrass : kit.mapWater;
            if (land) {
                const int r = dice.Roll(12);
                tile = r == 0 ? kit.mapTree : r == 1 ? kit.mapRock : kit.mapGrass;
            }
            level.SetTile(static_cast<int16_t>(x), static_cast<int16_t>(y), tile);
        }
    // Towns joined by paths, first along, then down.
    const int towns[][2] = {{width / 4, height / 2}, {width / 2 - 2, height / 3}, {width / 2 + 3, height / 2 + 3},
                            {3 * width / 4, height / 3 + 1}, {3 * width / 4 - 1, 2 * height / 3}};
    for (size_t i = 0; i + 1 < std::size(towns); ++i) {
        const int x0 = towns[i][0], y0 = towns[i][1], x1 = towns[i + 1][0], y1 = towns[i + 1][1];
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) level.SetTile(static_cast<int16_t>(x), static_cast<int16_t>(y0), kit.mapPath);
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) level.SetTile(static_cast<int16_t>(x1), static_cast<int16_t>(y), kit.mapPath);
    }
    for (const auto& t : towns) level.SetTile(static_cast<int16_t>(t[0]), static_cast<int16_t>(t[1]), kit.mapTown);
    level.SetInfo(static_cast<int16_t>(towns[0][0] - 1), static_cast<int16_t>(towns[0][1]), 255);
    return level;
}

}  // namespace

bool WriteLevels(const std::string& dir, std::string& error) {
    const QString folder = QString::fromStdString(dir) + QStringLiteral("/levels");
    if (!QDir().mkpath(folder)) {
        error = "cannot create folder " + folder.toStdString();
        return false;
    }
    const struct {
        const char* name;
        Level level;
    } levels[] = {
        {"Level01.ck1", PlatformLevel(1, 1, 48, 20, 101)},
        {"Level02.ck1", PlatformLevel(1, 2, 30, 17, 102)},
        {"Level80.ck1", MapLevel(1, 40, 30, 180)},
        {"Level01.ck2", PlatformLevel(2, 1, 44, 20, 201)},
        {"Level80.ck2", MapLevel(2, 36, 24, 280)},
        {"Level01.ck3", PlatformLevel(3, 1, 44, 22, 301)},
        {"Level80.ck3", MapLevel(3, 36, 24, 380)},
    };
    for (const auto& entry : levels) {
        const std::string path = folder.toStdString() + "/" + entry.name;
        const LevelResult saved = entry.level.Save(path);
        if (!saved) {
            error = "cannot write " + path + ": " + saved.message;
            return false;
        }
    }
    return true;
}

}  // namespace demo
