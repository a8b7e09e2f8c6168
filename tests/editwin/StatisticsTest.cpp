// Level/Statistics on a shown edit window: the rows, counts and total score of the known
// levels, the pictures from the window's graphics, a map's markers, the findings with every
// cell, a double-clicked finding or cell selecting and outlining it, and the window staying
// open beside the level as it changes.
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <set>
#include <vector>

#include "EditFixture.h"
#include "KnownLevels.h"
#include "LevelStats.h"
#include "TileProperties.h"
#include "frmStatistics.h"

using edittest::EditWindowTest;
using guitest::ModalDriver;

namespace {

// Picture comparisons here go through this on both sides: QImage's == calls two images of
// different formats unequal, even when they show the same colours.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A row without an icon gives a null image, which then fails the size check of
// ExpectCentredPicture.
QImage IconImage(const QTreeWidgetItem* item) {
    const QIcon icon = item->icon(frmStatistics::colItem);
    return icon.isNull() ? QImage() : Rgb(icon.pixmap(QSize(48, 48)).toImage());
}

// A row's picture is centred in a box 48 pixels wide of the list's background colour.
void ExpectCentredPicture(const QTreeWidgetItem* item, const QImage& expected, const QColor& background) {
    // QIcon may give a smaller pixmap than the 48 x 48 asked for but does not enlarge one, so a
    // picture of lesser height keeps it.
    const QImage icon = IconImage(item);
    ASSERT_EQ(icon.size(), QSize(48, expected.height()));
    // A tile 16 pixels wide gives left = 16: the picture fills columns 16 to 31, and columns 0 to
    // 15 and 32 to 47 must be background. A picture 48 pixels wide gives left = 0 and leaves no
    // column for the loop to check.
    const int left = (48 - expected.width()) / 2;
    EXPECT_EQ(icon.copy(left, 0, expected.width(), expected.height()), Rgb(expected));
    for (int x = 0; x < 48; ++x) {
        if (x < left || x >= left + expected.width()) {
            ASSERT_EQ(icon.pixel(x, 0), background.rgb()) << "column " << x;
        }
    }
}

}  // namespace

class StatisticsTest : public EditWindowTest {
protected:
    // Opens Level/Statistics through its menu item and runs check on the shown window,
    // which stays open beside the level (no modal) until it is closed here.
    void ShowStatistics(std::function<void(frmStatistics*)> check) {
        Probe(window).mnuLevelStatistics()->trigger();
        frmStatistics* d = Probe(window).Statistics();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        check(d);
        d->close();
        QApplication::processEvents();
        EXPECT_TRUE(modals.Unexpected().empty()) << modals.Unexpected().front();
    }
};

TEST_F(StatisticsTest, TheLevelMenuOpensIt) {
    Open(30, 20);
    const QMenu* level = nullptr;
    for (const QMenu* menu : window->Menus())
        if (menu->title() == QStringLiteral("&Level")) level = menu;
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->actions().contains(Probe(window).mnuLevelStatistics()));
    EXPECT_EQ(Probe(window).mnuLevelStatistics()->text(), QStringLiteral("&Statistics..."));
}

TEST_F(StatisticsTest, TheKnownLevelsShowTheirRowsCountsAndScore) {
    for (const auto& k : levelstats::known::KnownLevels()) {
        SCOPED_TRACE(k.episode);
        Open(k.width, k.height, k.episode);
        for (size_t i = 0; i < k.tiles.size(); ++i)
            Probe(window).LevelToSetUp().SetTile(int16_t(k.X(i)), int16_t(k.Y(i)), k.tiles[i]);
        for (size_t i = 0; i < k.info.size(); ++i)
            Probe(window).LevelToSetUp().SetInfo(int16_t(k.X(i)), int16_t(k.Y(i)), k.info[i]);
        ShowStatistics([&](frmStatistics* d) {
            const auto& rows = levelstats::StatRows(k.episode);
            ASSERT_EQ(d->lstCounts->topLevelItemCount(), int(rows.size()));
            for (size_t r = 0; r < rows.size(); ++r) {
                const QTreeWidgetItem* item = d->lstCounts->topLevelItem(int(r));
                EXPECT_EQ(item->text(frmStatistics::colItem).toStdString(), rows[r].Title(k.episode));
                EXPECT_EQ(item->text(frmStatistics::colCount), QString::number(k.counts[r])) << "row " << r;
                EXPECT_EQ(item->text(frmStatistics::colPoints),
                          rows[r].points ? QString::number(rows[r].points) : QString()) << "row " << r;
            }
            EXPECT_EQ(d->lblTotalScore->text(), QStringLiteral("Total Score: %1").arg(k.totalScore));
        });
    }
}

TEST_F(StatisticsTest, PicturesComeFromTheWindowsGraphicsAtNaturalSize) {
    Open(30, 20, 1);
    Probe(window).mnuViewZoomIn()->trigger(); // the window's own copies are zoomed; the pictures are not
    ShowStatistics([&](frmStatistics* d) {
        const TileSet tiles = Probe(window).Tiles().Clone();
        QImage tile(16, 16, QImage::Format_RGB32);
        tiles.Draw(202, tile, 0, 0);
        const QColor background = d->lstCounts->palette().color(QPalette::Base);
        ExpectCentredPicture(d->lstCounts->topLevelItem(0), tile, background);

        // The "sprites 6-9" row shows the picture of info value 6, over the list's background.
        const auto& rows = levelstats::StatRows(1);
        ASSERT_EQ(rows[16].Label(), "sprites 6-9");
        const SpriteSet sprites = Probe(window).Sprites().Clone();
        QImage sprite(sprites.Width(6), sprites.Height(6), QImage::Format_RGB32);
        sprite.fill(background);
        sprites.Draw(6, sprite, 0, 0, false);
        ASSERT_FALSE(sprite.isNull());
        ASSERT_LE(sprite.width(), 48);
        ExpectCentredPicture(d->lstCounts->topLevelItem(16), sprite, background);
        EXPECT_NE(IconImage(d->lstCounts->topLevelItem(16)), IconImage(d->lstCounts->topLevelItem(17)));
    });
}

TEST_F(StatisticsTest, ADemoLevelHasNoFindings) {
    window = std::make_unique<frmEdit>(&host);
    window->SetTiles(host.TileSets(1));
    window->SetSprites(host.SpriteSets(1));
    ASSERT_TRUE(window->LoadLevel(QString::fromStdString(std::string(KEEN_DEMO_DIR) + "/levels/Level01.ck2")).ok);
    window->ShowEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ShowStatistics([&](frmStatistics* d) {
        EXPECT_TRUE(d->Findings().empty());
        EXPECT_EQ(d->lblFindings->text(), QStringLiteral("No problems found."));
        // The dialog is already exposed here, so false means that the list itself is hidden.
        EXPECT_FALSE(d->lstFindings->isVisible());
    });
}

TEST_F(StatisticsTest, FindingsListEveryCellAndADoubleClickSelectsAndOutlinesOne) {
    Open(120, 90, 1);
    Probe(window).LevelToSetUp().SetInfo(3, 3, 255);
    Probe(window).LevelToSetUp().SetTile(100, 70, 5000); // past the demo tiles of the window
    Probe(window).LevelToSetUp().SetInfo(90, 60, 42);
    Probe(window).LevelToSetUp().SetInfo(91, 60, 42);
    ASSERT_EQ(Probe(window).scrEditX()->value(), 0);
    int pageX = 0, pageY = 0;
    ShowStatistics([&](frmStatistics* d) {
        ASSERT_EQ(d->lstFindings->topLevelItemCount(), 2);
        EXPECT_TRUE(d->lstFindings->isVisible());
        const QTreeWidgetItem* objects = d->lstFindings->topLevelItem(0);
        EXPECT_EQ(objects->text(0), QStringLiteral("Sprite value 42 in 2 cells, at (90, 60) and (91, 60) is no object "
                                                   "of episode 1 (objects are 1-10): remove it or place an object"));
        ASSERT_EQ(objects->childCount(), 2);
        EXPECT_EQ(objects->child(1)->text(0), QStringLiteral("(91, 60)"));
        EXPECT_TRUE(d->lstFindings->topLevelItem(1)->text(0).startsWith(QStringLiteral("Tile 5000 at (100, 70) is not ")));

        pageX = Probe(window).scrEditX()->pageStep();
        pageY = Probe(window).scrEditY()->pageStep();
        QTreeWidgetItem* item = d->lstFindings->topLevelItem(1);
        const QPoint at = d->lstFindings->viewport()->mapTo(d, d->lstFindings->visualItemRect(item).center());
        QTest::mouseDClick(d->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Probe(window).scrEditX()->value(), 100 - pageX);
        EXPECT_EQ(Probe(window).scrEditY()->value(), 70 - pageY);
        EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{100, 70, 1, 1}));
        EXPECT_EQ(Probe(window).Marked(), (levelcells::CellRect{100, 70, 1, 1}));

        d->lstFindings_DblClick(0, 1); // the second cell of the first finding
        EXPECT_EQ(Probe(window).scrEditX()->value(), 91 - pageX);
        EXPECT_EQ(Probe(window).scrEditY()->value(), 60 - pageY);
        EXPECT_EQ(Probe(window).Marked(), (levelcells::CellRect{91, 60, 1, 1}));
        EXPECT_FALSE(Probe(window).Changed()); // looking changes nothing

        // The outline is drawn over the edit area, and the next press takes it away.
        QImage before = Probe(window).picEdit()->grab().toImage();
        const QPoint centre = Probe(window).picEdit()->rect().center();
        Probe(window).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, centre.x(), centre.y());
        Probe(window).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, centre.x(), centre.y());
        EXPECT_TRUE(Probe(window).Marked().Empty());
        EXPECT_NE(before, Probe(window).picEdit()->grab().toImage());
    });
    EXPECT_GT(pageX, 0);
    EXPECT_GT(pageY, 0);
}

// The window stays open while the level is edited and shows each change; placing a start
// moves the one the level has, as one step.
TEST_F(StatisticsTest, TheWindowStaysOpenAndFollowsTheLevel) {
    Open(60, 40, 1);
    Probe(window).LevelToSetUp().SetInfo(10, 10, 255);
    Probe(window).mnuLevelStatistics()->trigger();
    frmStatistics* d = Probe(window).Statistics();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->lstFindings->topLevelItemCount(), 0);
    EXPECT_EQ(d->lblFindings->text(), QStringLiteral("No problems found."));
    // A second start painted in the edit window shows at once, with both cells.
    window->SetSelectedSprite(0); // the player
    Probe(window).optMode(1)->click();
    Probe(window).picEdit_MouseDown(Qt::LeftButton, Qt::NoModifier, 5 * 16 + 4, 6 * 16 + 4);
    Probe(window).picEdit_MouseUp(Qt::LeftButton, Qt::NoModifier, 5 * 16 + 4, 6 * 16 + 4);
    EXPECT_EQ(Probe(window).LevelToSetUp().Info(10, 10), 0) << "the start moved";
    ASSERT_EQ(Probe(window).LevelToSetUp().Info(5, 6), 255);
    EXPECT_EQ(d->lstFindings->topLevelItemCount(), 0);
    // One step: undo puts it back where it was, redo moves it again.
    EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
    Probe(window).mnuEditUndo()->trigger();
    EXPECT_EQ(Probe(window).LevelToSetUp().Info(10, 10), 255);
    EXPECT_EQ(Probe(window).LevelToSetUp().Info(5, 6), 0);
    Probe(window).mnuEditRedo()->trigger();
    EXPECT_EQ(Probe(window).LevelToSetUp().Info(10, 10), 0);
    EXPECT_EQ(Probe(window).LevelToSetUp().Info(5, 6), 255);
    Probe(window).LevelToSetUp().SetInfo(12, 12, 255); // a second one, as a file might hold
    Probe(window).LevelToSetUp().SetInfo(20, 20, 1);    // which a right click takes away
    Probe(window).picEdit_MouseDown(Qt::RightButton, Qt::NoModifier, 20 * 16 + 4, 20 * 16 + 4);
    Probe(window).picEdit_MouseUp(Qt::RightButton, Qt::NoModifier, 20 * 16 + 4, 20 * 16 + 4);
    ASSERT_EQ(d->lstFindings->topLevelItemCount(), 1);
    EXPECT_EQ(d->lstFindings->topLevelItem(0)->text(0),
              QStringLiteral("Two player starts, at (5, 6) and (12, 12): remove one"));
    // The same window is raised again by the menu.
    Probe(window).mnuLevelStatistics()->trigger();
    EXPECT_EQ(Probe(window).Statistics(), d);
    d->close();
    QApplication::processEvents();
    EXPECT_EQ(Probe(window).Statistics(), nullptr);
}

TEST_F(StatisticsTest, AMapsMarkersAreListedByName) {
    Open(40, 30, 1, 80);
    Probe(window).LevelToSetUp().SetInfo(10, 10, 255);
    Probe(window).LevelToSetUp().SetInfo(20, 20, 3);
    Probe(window).LevelToSetUp().SetInfo(21, 20, int16_t(0x8003));
    ShowStatistics([&](frmStatistics* d) {
        // The item rows, then the markers in place of the sprite rows.
        int rows = 0;
        for (const auto& row : levelstats::StatRows(1)) rows += row.sprite ? 0 : 1;
        ASSERT_EQ(d->lstCounts->topLevelItemCount(), rows + 3);
        EXPECT_EQ(d->lstCounts->topLevelItem(rows)->text(frmStatistics::colItem), QStringLiteral("Player start at (10, 10)"));
        EXPECT_EQ(d->lstCounts->topLevelItem(rows + 1)->text(frmStatistics::colItem),
                  QStringLiteral("Entrance to level 3 at (20, 20)"));
        EXPECT_EQ(d->lstCounts->topLevelItem(rows + 2)->text(frmStatistics::colItem),
                  QStringLiteral("Block until level 3 at (21, 20)"));
        EXPECT_EQ(d->lstCounts->topLevelItem(rows + 2)->text(frmStatistics::colCount), QStringLiteral("1"));
    });
}

TEST_F(StatisticsTest, FindingsWithoutCellsAndCellsNearTheOriginScrollNoFurtherThanTheBars) {
    Open(60, 40, 1);
    Probe(window).LevelToSetUp().SetInfo(1, 1, 300); // and no start
    Probe(window).scrEditX()->setValue(10);
    Probe(window).scrEditY()->setValue(8);
    ASSERT_EQ(Probe(window).scrEditX()->value(), 10);
    ASSERT_EQ(Probe(window).scrEditY()->value(), 8);
    ShowStatistics([&](frmStatistics* d) {
        ASSERT_EQ(d->lstFindings->topLevelItemCount(), 2);
        EXPECT_EQ(d->lstFindings->topLevelItem(0)->text(0),
                  QStringLiteral("No player start: place one (sprite 255) where the player is to begin"));
        d->lstFindings_DblClick(0); // nothing to scroll to
        EXPECT_EQ(Probe(window).scrEditX()->value(), 10);
        EXPECT_EQ(Probe(window).scrEditY()->value(), 8);
        d->lstFindings_DblClick(1);
        EXPECT_EQ(Probe(window).scrEditX()->value(), 0);
        EXPECT_EQ(Probe(window).scrEditY()->value(), 0);
    });
}

// With the game's table the window's statistics score the item tiles by it and the check
// runs its tile rules: here a start inside a wall and no exit.
TEST_F(StatisticsTest, WithTheTileTableTheScoreAndTheTileRulesFollowIt) {
    Open(30, 20, 1);
    std::vector<TileProperty> entries(static_cast<std::size_t>(Probe(window).Tiles().Count()));
    entries[144] = {1, 0, 1, 1, 1, 1};                          // the border
    entries[50].behaviour = tilebehaviour::kPoints5000;
    window->SetTileProperties(TileProperties(1, std::move(entries), Probe(window).Tiles().Count()));
    Level& level = Probe(window).LevelToSetUp();
    level.SetTile(5, 5, 50);
    level.SetTile(6, 5, 50);
    level.SetInfo(0, 0, 255);  // the start, in the border
    ShowStatistics([&](frmStatistics* d) {
        EXPECT_EQ(d->Statistics().totalScore, 10000);
        std::set<levelstats::Rule> rules;
        for (const levelstats::Finding& f : d->Findings()) rules.insert(f.rule);
        EXPECT_TRUE(rules.count(levelstats::Rule::StartInWall));
        EXPECT_TRUE(rules.count(levelstats::Rule::NoExit));
    });
}
