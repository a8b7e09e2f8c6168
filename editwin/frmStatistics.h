// Level/Statistics: what the level is worth and what is wrong with it, in a window that
// stays open beside the level and follows its changes. One row per row of vortale's
// statistics screen (the item or sprite picture from the edit window's graphics, what it
// counts, the points of one, the count), on a map the item rows and then one row per marker
// (the player start, each entrance and block, by name) instead of the sprite rows, the total
// score, and the level check's findings
// below, each with every cell it concerns. Double-clicking a finding (its first cell) or
// one of its cells hands the cell to GoToCell, so that the edit window can select it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "LevelStats.h"
#include "SpriteSet.h"
#include "TileSet.h"

class Level;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmStatistics : public QDialog {
public:
    // The pictures come from tiles and sprites, drawn at natural size.
    frmStatistics(const TileSet& tiles, const SpriteSet& sprites, QWidget* parent = nullptr);

    // Shows the level's counts and the check's findings (context: what the check may know
    // beside the level).
    void ShowLevel(const Level& level, const levelstats::CheckContext& context);

    std::function<void(int16_t x, int16_t y)> GoToCell;

    // Columns of lstCounts.
    enum Column { colItem, colPoints, colCount };

    QTreeWidget* lstCounts;
    QLabel* lblTotalScore;
    QLabel* lblFindings;
    // One top-level item per finding, its cells as children.
    QTreeWidget* lstFindings;
    QPushButton* cmdClose;

    const levelstats::Statistics& Statistics() const { return stats_; }
    const std::vector<levelstats::Finding>& Findings() const { return findings_; }

    // A double-click on finding Index: on its cell `Cell` (-1 for the finding's own row,
    // which stands for its first cell).
    void lstFindings_DblClick(int Index, int Cell = -1);

protected:
    // The findings' rows take the height their wrapped text needs at the new width.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FindingDoubleClicked(QTreeWidgetItem* item);

    TileSet tiles_;
    SpriteSet sprites_;
    levelstats::Statistics stats_;
    std::vector<levelstats::Finding> findings_;
};
