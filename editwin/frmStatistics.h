// Level/Statistics: what the level is worth and what is wrong with it. One row per row
// of vortale's statistics screen (the item or sprite picture from the edit window's
// graphics, what it counts, the points of one, the count), the total score, and the level
// check's findings below. Double-clicking a finding with cells hands its first cell to
// GoToCell, so the edit window can scroll there while the dialog stays open.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "LevelStats.h"

class Level;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class SpriteSet;
class TileProperties;
class TileSet;

class frmStatistics : public QDialog {
public:
    // The pictures come from tiles and sprites; the tile numbers are checked against
    // tiles.Count() when the set holds any tiles, and the rules that need the game's tile
    // properties run when properties is a known table.
    frmStatistics(const Level& level, const TileSet& tiles, const SpriteSet& sprites, QWidget* parent = nullptr,
                  const TileProperties* properties = nullptr);

    std::function<void(int16_t x, int16_t y)> GoToCell;

    // Columns of lstCounts.
    enum Column { colItem, colPoints, colCount };

    QTreeWidget* lstCounts;
    QLabel* lblTotalScore;
    QLabel* lblFindings;
    QListWidget* lstFindings;
    QPushButton* cmdClose;

    const levelstats::Statistics& Statistics() const { return stats_; }
    const std::vector<levelstats::Finding>& Findings() const { return findings_; }

    void lstFindings_DblClick(int Index);

private:
    levelstats::Statistics stats_;
    std::vector<levelstats::Finding> findings_;
};
