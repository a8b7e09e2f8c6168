#include "StatisticsScreen.h"

#include "Dialogs.h"
#include "LevelStats.h"
#include "Program.h"
#include "TileDrawing.h"

#include <string>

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
    return view;
}

// A sprite picture the episode's sprite block does not hold is left out.
void DrawSprite(Screen& screen, const ProgramState& state, int index, int x, int y) {
    if (index < 0 || index >= state.spriteCount || index >= kMaxSprites) return;
    screen.DrawKeyed(x, y, state.sprites[size_t(index)]);
}

} // namespace

void ShowStatistics(Program& program) {
    const ProgramState& state = program.State();
    const auto& rows = levelstats::StatRows(state.episode);
    const levelstats::Statistics stats = levelstats::Count(ViewOf(state));

    TextLayer& text = program.Text();
    Screen& screen = program.GetScreen();
    text.ClearScreen();
    for (size_t r = 0; r < rows.size(); ++r) {
        const levelstats::StatRow& row = rows[r];
        if (row.IsMark()) {
            if (stats.counts[r] > 0) DrawTile(screen, state, row.picture, row.pictureX, row.pictureY);
            continue;
        }
        if (row.sprite)
            DrawSprite(screen, state, row.picture, row.pictureX, row.pictureY);
        else
            DrawTile(screen, state, row.picture, row.pictureX, row.pictureY);
        text.Print(std::to_string(stats.counts[r]), row.countColumn, row.countRow);
    }
    text.Print(levelstats::kTotalLabel + std::to_string(stats.totalScore), levelstats::kTotalColumn,
               levelstats::kTotalRow);
    WaitForKey(program.GetPlatform(), text);
}

} // namespace vortale
