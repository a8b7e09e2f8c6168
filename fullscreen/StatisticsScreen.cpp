#include "StatisticsScreen.h"

#include "Dialogs.h"
#include "Editor.h"
#include "LevelStats.h"
#include "Program.h"
#include "TileDrawing.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vortale {

namespace {

levelstats::LevelView ViewOf(const ProgramState& state) {
    levelstats::LevelView view;
    view.episode = state.episode;
    const Level& level = state.document.CurrentLevel();
    view.width = level.Width();
    view.height = level.Height();
    view.tiles = level.TilePlane();
    view.info = level.InfoPlane();
    view.mapLevel = OnWorldMap(state);
    return view;
}

constexpr int kTileSize = 16;
constexpr int kCellSize = 8; // of a text cell

struct Box {
    int x0, y0, x1, y1; // inclusive
};

// The place of each row's picture: a tile's 16 x 16 square; for a sprite, from its top-left
// to just before its count on the right and just above the next picture below it (or the
// total's row), so that a large sprite is drawn small instead of over its neighbours and
// the numbers.
std::vector<Box> PictureBoxes(const std::vector<levelstats::StatRow>& rows) {
    std::vector<Box> boxes;
    for (const levelstats::StatRow& row : rows) {
        Box box{row.pictureX, row.pictureY, row.pictureX + kTileSize - 1, row.pictureY + kTileSize - 1};
        if (row.sprite && row.countColumn * kCellSize > row.pictureX + 1) box.x1 = row.countColumn * kCellSize - 2;
        boxes.push_back(box);
    }
    const int totalTop = levelstats::kTotalRow * kCellSize;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].sprite) continue;
        Box& box = boxes[r];
        box.y1 = totalTop - 2;
        for (size_t o = 0; o < rows.size(); ++o) {
            const Box& other = boxes[o];
            const bool across = other.x0 <= box.x1 && box.x0 <= other.x1;
            if (o != r && across && other.y0 > box.y0) box.y1 = std::min(box.y1, other.y0 - 2);
        }
    }
    return boxes;
}

// A sprite picture the episode's sprite block does not hold is left out.
void DrawSprite(Screen& screen, const ProgramState& state, int index, const Box& box) {
    if (index < 0 || index >= state.spriteCount || index >= kMaxSprites) return;
    DrawKeyedWithin(screen, state.sprites[size_t(index)], box.x0, box.y0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1);
}

// On the world map the info plane marks places, not objects: in the place of the object
// rows, how many cells hold the start, an entrance and a block.
constexpr int kMarkerColumn = 17, kMarkerCountColumn = 31, kMarkerFirstRow = 2, kMarkerRowStep = 2;

void ShowMarkerCounts(TextLayer& text, const levelstats::LevelView& view) {
    size_t starts = 0, entrances = 0, blocks = 0;
    for (const levelstats::MapMarker& marker : levelstats::MapMarkers(view)) {
        size_t& count = marker.value == levelstats::kStartValue         ? starts
                        : levelstats::EntranceLevel(marker.value) != 0 ? entrances
                                                                         : blocks;
        count += marker.cells.size();
    }
    const std::pair<std::string, size_t> lines[] = {
        {levelstats::ObjectLabel(view.episode, levelstats::kStartValue, true), starts},
        {"Entrances", entrances},
        {"Blocks", blocks},
    };
    int row = kMarkerFirstRow;
    for (const auto& [label, count] : lines) {
        text.Print(label, kMarkerColumn, row);
        text.Print(std::to_string(count), kMarkerCountColumn, row);
        row += kMarkerRowStep;
    }
}

} // namespace

void ShowStatistics(Program& program) {
    const ProgramState& state = program.State();
    const auto& rows = levelstats::StatRows(state.episode);
    // With the game's table the item tiles count by what it says they give.
    const levelstats::LevelView view = ViewOf(state);
    const levelstats::Statistics stats = levelstats::Count(view, state.properties.Known() ? &state.properties : nullptr);
    const std::vector<Box> boxes = PictureBoxes(rows);

    TextLayer& text = program.Text();
    Screen& screen = program.GetScreen();
    text.ClearScreen();
    for (size_t r = 0; r < rows.size(); ++r) {
        const levelstats::StatRow& row = rows[r];
        if (row.sprite && view.mapLevel) continue;
        if (row.IsMark()) {
            if (stats.counts[r] > 0) DrawTile(screen, state, row.picture, row.pictureX, row.pictureY);
            continue;
        }
        if (row.sprite)
            DrawSprite(screen, state, row.picture, boxes[r]);
        else
            DrawTile(screen, state, row.picture, row.pictureX, row.pictureY);
        text.Print(std::to_string(stats.counts[r]), row.countColumn, row.countRow);
    }
    if (view.mapLevel) ShowMarkerCounts(text, view);
    text.Print(levelstats::kTotalLabel + std::to_string(stats.totalScore), levelstats::kTotalColumn,
               levelstats::kTotalRow);
    WaitForKey(program.GetPlatform(), text);
}

} // namespace vortale
