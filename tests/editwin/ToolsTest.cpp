// The drawing tools on the real edit window: gap-free strokes, bucket fill, line and
// rectangle with their previews, Esc during a gesture, the selection with the clipboard
// and the stamp, Replace, one undo step per gesture, and the status bar.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

#include <optional>
#include <set>

#include "EditFixture.h"
#include "LevelJson.h"
#include "StampTool.h"
#include "frmReplace.h"

namespace {

using Cells = std::set<std::pair<int, int>>;
// The tools in the order of the Tools menu and the tool bar.
enum class Tool { Brush, Fill, Line, Rectangle, Select };

class ToolsTest : public edittest::EditWindowTest {
protected:
    // The window with its menu bar and, in every cell, a distinct tile and no object, so
    // that every write shows.
    void OpenPainted(int16_t w = 40, int16_t h = 30, int16_t episode = 1) {
        OpenWithMenuBar(w, h, episode);
        if (HasFatalFailure()) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Probe(window).LevelToSetUp().SetTile(int16_t(x), int16_t(y), int16_t(300 + (x + y) % 7));
        window->SetSelectedTile(0, 11);
        window->SetSelectedTile(1, 22);
    }
    // The middle of cell (cx, cy) at the present zoom and scroll, in edit area pixels.
    QPoint Mid(int cx, int cy) const {
        const int side = Probe(window).Tiles().RenderWidth();
        return {(cx - Probe(window).scrEditX()->value()) * side + side / 2, (cy - Probe(window).scrEditY()->value()) * side + side / 2};
    }
    void PressCell(Qt::MouseButton b, int cx, int cy, Qt::KeyboardModifiers m = {}) {
        Press(b, Mid(cx, cy).x(), Mid(cx, cy).y(), m);
    }
    void MoveCell(int cx, int cy) { Move(Mid(cx, cy).x(), Mid(cx, cy).y()); }
    void ReleaseCell(Qt::MouseButton b, int cx, int cy, Qt::KeyboardModifiers m = {}) {
        Release(b, Mid(cx, cy).x(), Mid(cx, cy).y(), m);
    }
    // A press on one cell, one move to another and the release there.
    void Drag(Qt::MouseButton b, QPoint from, QPoint to, Qt::KeyboardModifiers releaseMods = {}) {
        PressCell(b, from.x(), from.y());
        MoveCell(to.x(), to.y());
        ReleaseCell(b, to.x(), to.y(), releaseMods);
    }
    void Choose(Tool tool) { Probe(window).cmdTool(int(tool))->click(); }
    // The tool in use; the stamp is none of the menu's.
    std::optional<Tool> Current() const {
        const int i = Probe(window).ToolIndex();
        return i < 0 ? std::nullopt : std::optional<Tool>(Tool(i));
    }

    // The cells whose tile (or info) differs from `before`.
    Cells Changed(const std::vector<int16_t>& before, bool info = false) const {
        const auto& now = info ? Probe(window).CurrentLevel().InfoPlane() : Probe(window).CurrentLevel().TilePlane();
        Cells cells;
        const int w = Probe(window).CurrentLevel().Width();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != before[i]) cells.insert({int(i) % w, int(i) / w});
        return cells;
    }
    QImage Shown() const { return Probe(window).picEdit()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage TilePicture(int16_t tile) const {
        QImage picture(16, 16, QImage::Format_RGB32);
        Probe(window).Tiles().Draw(tile, picture, 0, 0);
        return picture;
    }
    // Whether cell (cx, cy) shows the tile, its edge pixels aside (a grid or an outline may
    // lie on them).
    bool ShowsTile(const QImage& shown, int cx, int cy, int16_t tile) const {
        return shown.copy(cx * 16 + 1, cy * 16 + 1, 14, 14) == TilePicture(tile).copy(1, 1, 14, 14);
    }
};

// Both ends are included, so Row(5, 2, 12) holds eleven cells. An x1 below x0 gives an empty set.
Cells Row(int y, int x0, int x1) {
    Cells cells;
    for (int x = x0; x <= x1; ++x) cells.insert({x, y});
    return cells;
}

// ---- Strokes --------------------------------------------------------------------------

TEST_F(ToolsTest, AOneEventJumpPaintsEveryCellOnTheLineBetween) {
    const struct {
        Qt::MouseButton button;
        bool sprites;
        QPoint from, to;
        Cells cells;
        int16_t value;
    } cases[] = {
        {Qt::LeftButton, false, {2, 5}, {12, 5}, Row(5, 2, 12), 11},  // ten cells in one move: all eleven
        {Qt::RightButton, false, {12, 8}, {2, 8}, Row(8, 2, 12), 22},
        {Qt::LeftButton, false, {3, 3}, {8, 5}, {{3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 5}}, 11},
        {Qt::LeftButton, false, {20, 2}, {16, 6}, {{20, 2}, {19, 3}, {18, 4}, {17, 5}, {16, 6}}, 11},
        {Qt::LeftButton, true, {2, 10}, {12, 10}, Row(10, 2, 12), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.x() * 100 + c.to.x());
        OpenPainted();
        window->SetSelectedSprite(4);
        if (c.sprites) Probe(window).optMode(1)->click();
        const std::vector<int16_t> before = c.sprites ? Probe(window).CurrentLevel().InfoPlane() : Probe(window).CurrentLevel().TilePlane();
        Drag(c.button, c.from, c.to);
        EXPECT_EQ(Changed(before, c.sprites), c.cells);
        for (const auto& [x, y] : c.cells)
            EXPECT_EQ(c.sprites ? Probe(window).CurrentLevel().Info(x, y) : Probe(window).CurrentLevel().Tile(x, y), c.value);
    }
}

TEST_F(ToolsTest, AStrokeThatLeavesTheLevelPaintsOnlyInsideIt) {
    OpenPainted(24, 17);  // 384 pixels wide, less than the edit area
    const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
    PressCell(Qt::LeftButton, 20, 3);
    MoveCell(30, 3);  // past the right edge
    MoveCell(30, 6);
    MoveCell(21, 6);  // back in
    ReleaseCell(Qt::LeftButton, 21, 6);
    // Only the level's cells of the lines (20..23 on row 3, then 21..23 on row 6) are painted.
    Cells expected = Row(3, 20, 23);
    for (const auto& cell : Row(6, 21, 23)) expected.insert(cell);
    EXPECT_EQ(Changed(before), expected);
}

// ---- Bucket fill ----------------------------------------------------------------------

TEST_F(ToolsTest, BucketFillTakesTheAreaOfTheClickedTileOnly) {
    OpenWithMenuBar(40, 30);
    Level& level = Probe(window).LevelToSetUp();
    // A box of tile 7 around (10..14, 10..12), open to nothing; its corner gaps do not connect.
    for (int x = 9; x <= 15; ++x) level.SetTile(int16_t(x), 9, 7), level.SetTile(int16_t(x), 13, 7);
    for (int y = 9; y <= 13; ++y) level.SetTile(9, int16_t(y), 7), level.SetTile(15, int16_t(y), 7);
    level.SetTile(9, 9, 143);
    level.SetInfo(12, 11, 3);
    window->SetSelectedTile(1, 5);
    Key(Qt::Key_F);
    ASSERT_EQ(Current(), Tool::Fill);
    const std::vector<int16_t> tiles = level.TilePlane(), info = level.InfoPlane();
    PressCell(Qt::RightButton, 12, 11);
    ReleaseCell(Qt::RightButton, 12, 11);
    Cells inside;
    for (int y = 10; y <= 12; ++y)
        for (const auto& cell : Row(y, 10, 14)) inside.insert(cell);
    EXPECT_EQ(Changed(tiles), inside);
    for (const auto& [x, y] : inside) EXPECT_EQ(level.Tile(x, y), 5);
    EXPECT_EQ(level.InfoPlane(), info);  // objects stay

    // In sprite mode the fill works on the info plane: the empty area around the box.
    Probe(window).optMode(1)->click();
    window->SetSelectedSprite(2);
    PressCell(Qt::LeftButton, 12, 11);  // the object's own cell: an area of one
    ReleaseCell(Qt::LeftButton, 12, 11);
    EXPECT_EQ(Changed(info, true), (Cells{{12, 11}}));
    EXPECT_EQ(level.Info(12, 11), 2);
}

TEST_F(ToolsTest, BucketFillFollowsAOneCellWideSnakeThroughTheLevel) {
    OpenWithMenuBar(40, 30);
    Level& level = Probe(window).LevelToSetUp();
    // Walls of tile 1 on every odd row, open at alternate ends: one path through the level.
    Cells snake;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool wall = (y % 2 == 1) && (y % 4 == 1 ? x != 39 : x != 0);
            level.SetTile(int16_t(x), int16_t(y), wall ? 1 : 4);
            if (!wall) snake.insert({x, y});
        }
    window->SetSelectedTile(0, 9);
    Choose(Tool::Fill);

    const std::vector<int16_t> before = level.TilePlane();
    PressCell(Qt::LeftButton, 0, 0);
    ReleaseCell(Qt::LeftButton, 0, 0);
    EXPECT_EQ(Changed(before), snake);
    EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
}

// ---- Line and rectangle ---------------------------------------------------------------

TEST_F(ToolsTest, LineAndRectanglesAreShownWhileDraggedAndWrittenOnRelease) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers atRelease;
        // A button pressed and released at the end of the drag, before the left one goes up:
        // the shape stays the left button's from its first cell, written at that release.
        Qt::MouseButton second;
        std::vector<std::string> picture;  // rows 3..7, columns 3..8 after the drag (3,3)-(8,7)
    } cases[] = {
        {Qt::Key_L, {}, Qt::NoButton, {"#.....", ".##...", "...#..", "....#.", ".....#"}},
        {Qt::Key_P, {}, Qt::NoButton, {"######", "#....#", "#....#", "#....#", "######"}},
        {Qt::Key_P, Qt::ShiftModifier, Qt::NoButton, {"######", "######", "######", "######", "######"}},
        {Qt::Key_L, {}, Qt::RightButton, {"#.....", ".##...", "...#..", "....#.", ".....#"}},
        {Qt::Key_P, {}, Qt::RightButton, {"######", "#....#", "#....#", "#....#", "######"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key) * 100 + int(c.atRelease != Qt::NoModifier) * 10 + int(c.second));
        OpenPainted();
        Key(c.key);
        const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
        PressCell(Qt::LeftButton, 3, 3);
        MoveCell(8, 7);
        // Shown, not written yet.
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
        const QImage during = Shown();
        EXPECT_TRUE(ShowsTile(during, 8, 7, 11));
        EXPECT_TRUE(ShowsTile(during, 3, 3, 11));
        if (c.second != Qt::NoButton) {
            PressCell(c.second, 8, 7);
            EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
            EXPECT_TRUE(ShowsTile(Shown(), 3, 3, 11));
            ReleaseCell(c.second, 8, 7, c.atRelease);
        }
        ReleaseCell(Qt::LeftButton, 8, 7, c.atRelease);
        Cells expected;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 6; ++col)
                if (c.picture[size_t(r)][size_t(col)] == '#') expected.insert({3 + col, 3 + r});
        EXPECT_EQ(Changed(before), expected);
        for (const auto& [x, y] : expected) EXPECT_EQ(Probe(window).CurrentLevel().Tile(x, y), 11) << x << "," << y;
        EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
    }
}

TEST_F(ToolsTest, ARectangleDraggedPastTheEdgeIsClosedAlongIt) {
    OpenPainted(24, 17);
    Choose(Tool::Rectangle);
    const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
    PressCell(Qt::LeftButton, 20, 14);
    MoveCell(30, 25);
    ReleaseCell(Qt::LeftButton, 30, 25);
    EXPECT_EQ(Changed(before), (Cells{{20, 14}, {21, 14}, {22, 14}, {23, 14}, {20, 15}, {23, 15}, {20, 16}, {21, 16}, {22, 16}, {23, 16}}));
}

TEST_F(ToolsTest, EscDuringALineRectangleOrSelectionChangesNothing) {
    for (Tool tool : {Tool::Line, Tool::Rectangle, Tool::Select}) {
        SCOPED_TRACE(int(tool));
        OpenPainted();
        Probe(window).SetSelection({1, 1, 3, 3});
        Choose(tool);
        const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
        PressCell(Qt::LeftButton, 5, 5);
        MoveCell(12, 9);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(Probe(window).Painting());
        MoveCell(14, 10);  // the button is still down: nothing follows it any more
        ReleaseCell(Qt::LeftButton, 14, 10);
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
        EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{1, 1, 3, 3}));
        EXPECT_FALSE(Probe(window).History().CanUndo());
        EXPECT_FALSE(Probe(window).Changed());
        EXPECT_TRUE(ShowsTile(Shown(), 12, 9, Probe(window).CurrentLevel().Tile(12, 9)));
    }
}

TEST_F(ToolsTest, EachToolsGestureIsOneUndoStepBackToTheLevelBefore) {
    OpenPainted();
    Probe(window).optMode(0)->click();
    const struct {
        Tool tool;
        QPoint from, to;
        const char* name;
    } gestures[] = {
        {Tool::Brush, {2, 2}, {20, 9}, "Paint"},
        {Tool::Fill, {30, 20}, {30, 20}, "Fill"},
        {Tool::Line, {3, 12}, {25, 18}, "Line"},
        {Tool::Rectangle, {5, 5}, {15, 15}, "Rectangle"},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        Choose(g.tool);
        const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
        const std::size_t steps = Probe(window).History().UndoCount();
        PressCell(Qt::LeftButton, g.from.x(), g.from.y());
        for (int i = 1; i <= 3; ++i)
            MoveCell(g.from.x() + (g.to.x() - g.from.x()) * i / 3, g.from.y() + (g.to.y() - g.from.y()) * i / 3);
        ReleaseCell(Qt::LeftButton, g.to.x(), g.to.y());
        ASSERT_NE(Probe(window).CurrentLevel().TilePlane(), before);
        EXPECT_EQ(Probe(window).History().UndoCount(), steps + 1);
        EXPECT_EQ(Probe(window).mnuEditUndo()->text().toStdString(), std::string("&Undo ") + g.name);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
        Key(Qt::Key_Y, Qt::ControlModifier);
    }
    // A selection is no step at all.
    Choose(Tool::Select);
    const std::size_t steps = Probe(window).History().UndoCount();
    Drag(Qt::LeftButton, {2, 2}, {6, 6});
    EXPECT_EQ(Probe(window).History().UndoCount(), steps);
}

TEST_F(ToolsTest, ToolsComeFromTheKeysTheMenuAndTheToolBar) {
    OpenWithMenuBar(40, 30);
    const struct {
        Qt::Key key;
        Tool tool;
        const char* text;
    } keys[] = {{Qt::Key_F, Tool::Fill, "Bucket &Fill"},     {Qt::Key_L, Tool::Line, "&Line"},
                {Qt::Key_P, Tool::Rectangle, "Rec&tangle"},  {Qt::Key_R, Tool::Select, "&Rectangular Select"},
                {Qt::Key_B, Tool::Brush, "&Brush"}};
    for (const auto& k : keys) {
        Key(k.key);
        EXPECT_EQ(Current(), k.tool) << k.text;
        EXPECT_TRUE(Probe(window).mnuTools(int(k.tool))->isChecked());
        EXPECT_TRUE(Probe(window).cmdTool(int(k.tool))->isChecked());
        EXPECT_EQ(Probe(window).mnuTools(int(k.tool))->text(), k.text);
    }
    Probe(window).mnuTools(int(Tool::Line))->trigger();
    EXPECT_EQ(Current(), Tool::Line);
    Choose(Tool::Fill);
    EXPECT_EQ(Current(), Tool::Fill);
}

TEST_F(ToolsTest, CtrlClickPicksWithEveryTool) {
    OpenPainted();
    Probe(window).LevelToSetUp().SetTile(6, 6, 77);
    for (Tool tool : {Tool::Fill, Tool::Line, Tool::Rectangle, Tool::Select}) {
        Choose(tool);
        window->SetSelectedTile(0, 1);
        const std::vector<int16_t> before = Probe(window).CurrentLevel().TilePlane();
        PressCell(Qt::LeftButton, 6, 6, Qt::ControlModifier);
        ReleaseCell(Qt::LeftButton, 6, 6, Qt::ControlModifier);
        EXPECT_EQ(Probe(window).SelectedTile(0), 77) << int(tool);
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), before);
    }
}

// ---- Selection and clipboard -------------------------------------------------------------

TEST_F(ToolsTest, SelectCopyAndPasteAsAStampThatStaysForMoreClicks) {
    OpenPainted();
    Level& level = Probe(window).LevelToSetUp();
    level.SetInfo(4, 3, 2);  // an object inside the copied cells keeps its value
    level.SetInfo(3, 4, 255);
    Key(Qt::Key_R);
    Drag(Qt::LeftButton, {3, 2}, {5, 4});
    EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{3, 2, 3, 3}));
    ASSERT_TRUE(Probe(window).mnuEditCopy()->isEnabled());
    Key(Qt::Key_C, Qt::ControlModifier);
    const Level copied = level;

    MoveCell(20, 10);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(Probe(window).Stamp(), nullptr);
    EXPECT_EQ(Probe(window).Stamp()->At(), (levelcells::Cell{20, 10}));
    MoveCell(21, 12);  // the stamp follows the pointer, shown but not written
    EXPECT_EQ(level.TilePlane(), copied.TilePlane());
    EXPECT_TRUE(ShowsTile(Shown(), 21, 12, copied.Tile(3, 2)));
    PressCell(Qt::LeftButton, 21, 12);
    ReleaseCell(Qt::LeftButton, 21, 12);
    PressCell(Qt::LeftButton, 30, 20);  // a second click places it again
    ReleaseCell(Qt::LeftButton, 30, 20);
    for (QPoint at : {QPoint(21, 12), QPoint(30, 20)})
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(level.Tile(at.x() + x, at.y() + y), copied.Tile(3 + x, 2 + y));
                if (copied.Info(3 + x, 2 + y) != 255) {
                    EXPECT_EQ(level.Info(at.x() + x, at.y() + y), copied.Info(3 + x, 2 + y));
                }
            }
    EXPECT_EQ(level.Info(22, 13), 2);
    // The level's one start went with each stamp: it stands in the last one only.
    EXPECT_EQ(level.Info(3, 4), 0);
    EXPECT_EQ(level.Info(21, 14), 0);
    EXPECT_EQ(level.Info(30, 22), 255);
    EXPECT_EQ(Probe(window).History().UndoCount(), 2u);  // one step a click
    // One Esc leaves the stamp for the tool before it and clears the selection.
    ASSERT_FALSE(Probe(window).Selection().Empty());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Probe(window).Stamp(), nullptr);
    EXPECT_EQ(Current(), Tool::Select);
    EXPECT_TRUE(Probe(window).Selection().Empty());
    EXPECT_FALSE(Probe(window).mnuEditCopy()->isEnabled());
}

// Only a plain left click places the stamp; with Shift or Alt, or with another button, the
// click writes nothing and makes no step, and the stamp stays.
TEST_F(ToolsTest, OnlyAPlainLeftClickPlacesTheStamp) {
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool placed;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, true},
        {Qt::LeftButton, Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::AltModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, false},
        {Qt::RightButton, Qt::NoModifier, false},
        {Qt::MiddleButton, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.button) * 1000 + int(c.modifiers >> 24));
        OpenPainted();
        Probe(window).SetSelection({3, 2, 2, 2});
        Key(Qt::Key_C, Qt::ControlModifier);
        MoveCell(20, 10);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(Probe(window).Stamp(), nullptr);
        const Level before = Probe(window).CurrentLevel();
        PressCell(c.button, 20, 10, c.modifiers);
        ReleaseCell(c.button, 20, 10, c.modifiers);
        const Level& level = Probe(window).CurrentLevel();
        EXPECT_EQ(level.Tile(21, 11) == before.Tile(4, 3) && level.Tile(20, 10) == before.Tile(3, 2), c.placed);
        if (!c.placed) {
            EXPECT_EQ(level.TilePlane(), before.TilePlane());
        }
        EXPECT_EQ(Probe(window).History().UndoCount(), c.placed ? 1u : 0u);
        EXPECT_NE(Probe(window).Stamp(), nullptr);
    }
}

// A stamp held partly above or left of the level shows, inside the level, the rows and
// columns of the block that would land there: its lower and right ones.
TEST_F(ToolsTest, AStampPastTheTopOrLeftEdgeShowsThePartThatLandsInTheLevel) {
    const struct {
        QPoint pointer;  // edit area pixels the stamp's top-left cell follows
        levelcells::Cell at;
    } cases[] = {
        {{10 * 16 + 8, -20}, {10, -1}},   // one row above the top
        {{10 * 16 + 8, -40}, {10, -2}},   // two rows above
        {{-20, 6 * 16 + 8}, {-1, 6}},     // one column left of the level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x * 100 + c.at.y);
        OpenPainted();
        Probe(window).SetSelection({3, 2, 3, 3});
        Key(Qt::Key_C, Qt::ControlModifier);
        const Level copied = Probe(window).CurrentLevel();
        MoveCell(12, 8);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(Probe(window).Stamp(), nullptr);
        // The right button places nothing: held, it carries the stamp out of the edit area.
        PressCell(Qt::RightButton, 12, 8);
        Move(c.pointer.x(), c.pointer.y());
        ASSERT_EQ(Probe(window).Stamp()->At(), c.at);
        const QImage shown = Shown();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                const int x = c.at.x + col, y = c.at.y + r;
                if (x < 0 || y < 0) continue;
                EXPECT_TRUE(ShowsTile(shown, x, y, copied.Tile(3 + col, 2 + r))) << x << "," << y;
            }
        ReleaseCell(Qt::RightButton, 12, 8);
        EXPECT_EQ(Probe(window).CurrentLevel().TilePlane(), copied.TilePlane());
    }
}

TEST_F(ToolsTest, CutAndDeleteLeaveTheRightButtonsTileAndNoObjects) {
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        OpenPainted();
        Level& level = Probe(window).LevelToSetUp();
        level.SetInfo(6, 6, 3);
        level.SetInfo(9, 6, 4);  // outside the selection
        QApplication::clipboard()->clear();
        Probe(window).SetSelection({5, 5, 4, 3});
        const Level before = level;
        Key(cut ? Qt::Key_X : Qt::Key_Delete, cut ? Qt::ControlModifier : Qt::NoModifier);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool in = x >= 5 && x <= 8 && y >= 5 && y <= 7;
                EXPECT_EQ(level.Tile(x, y), in ? 22 : before.Tile(x, y)) << x << "," << y;
                EXPECT_EQ(level.Info(x, y), in ? 0 : before.Info(x, y)) << x << "," << y;
            }
        EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
        EXPECT_TRUE(Probe(window).Changed());
        CellBlock onClipboard;
        std::string why;
        const bool copied = CellBlock::FromJson(QApplication::clipboard()->text().toStdString(), onClipboard, why);
        EXPECT_EQ(copied, cut);
        if (cut && copied) {
            EXPECT_EQ(onClipboard.info[1 * 4 + 1], 3);
        }
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(level.TilePlane(), before.TilePlane());
        EXPECT_EQ(level.InfoPlane(), before.InfoPlane());
    }
}

TEST_F(ToolsTest, SelectAllTakesTheWholeLevelAndAClickClearsTheSelection) {
    OpenWithMenuBar(40, 30);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{0, 0, 40, 30}));
    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Probe(window).Selection().Empty());
    Key(Qt::Key_R);
    Drag(Qt::LeftButton, {10, 10}, {60, 50});  // dragged past the level: kept to it
    EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{10, 10, 30, 20}));
    PressCell(Qt::LeftButton, 4, 4);
    ReleaseCell(Qt::LeftButton, 4, 4);
    EXPECT_TRUE(Probe(window).Selection().Empty());
    // A smaller level keeps the selection inside it.
    Probe(window).SetSelection({20, 10, 10, 10});
    window->NewLevel(24, 17, 1, 1);
    EXPECT_EQ(Probe(window).Selection(), (levelcells::CellRect{20, 10, 4, 7}));
}

TEST_F(ToolsTest, CopiesPasteIntoAnotherWindowAndAnotherEpisodeSaysSo) {
    OpenPainted();
    Probe(window).LevelToSetUp().SetInfo(2, 2, 5);
    Probe(window).SetSelection({1, 1, 2, 2});
    Key(Qt::Key_C, Qt::ControlModifier);
    const Level source = Probe(window).CurrentLevel();

    // A second window, of episode 3, pastes the copy.
    frmEdit other(&host);
    other.SetTiles(host.TileSets(2));
    other.SetSprites(host.SpriteSets(2));
    other.NewLevel(30, 20, 3, 1);
    other.ShowEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    Probe(other).mnuEditPaste()->trigger();
    ASSERT_NE(Probe(other).Stamp(), nullptr);
    EXPECT_TRUE(Probe(other).staEdit()->currentMessage().contains("Keen 1 level")) << Probe(other).staEdit()->currentMessage().toStdString();
    EXPECT_TRUE(Probe(other).staEdit()->currentMessage().contains("Keen 3 level"));
    const QPoint at = Probe(other).picEdit()->mapTo(&other, QPoint(10 * 16 + 8, 6 * 16 + 8));
    QTest::mouseMove(other.windowHandle(), at);
    QTest::mousePress(other.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, at);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(Probe(other).CurrentLevel().Tile(10 + x, 6 + y), source.Tile(1 + x, 1 + y));
            EXPECT_EQ(Probe(other).CurrentLevel().Info(10 + x, 6 + y), source.Info(1 + x, 1 + y));
        }
}

TEST_F(ToolsTest, TheClipboardsTextIsCklevelDumpJsonAndPastesBack) {
    OpenPainted();
    Probe(window).LevelToSetUp().SetInfo(7, 4, 9);
    Probe(window).SetSelection({6, 4, 3, 2});
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasText());
    EXPECT_TRUE(data->hasFormat("application/x-tessarine-cells"));
    const std::string text = data->text().toStdString();
    EXPECT_EQ(text.rfind("{\"width\":3,\"height\":2,\"episode\":1,\"number\":1,\"tiles\":[", 0), 0u) << text;

    // Text from elsewhere (a text editor, a dump cut down by hand) pastes as cells.
    QApplication::clipboard()->setText(
        R"({"width": 2, "height": 1, "tiles": [65535, 33], "info": [255, 0], "comment": "by hand"})");
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(Probe(window).Stamp(), nullptr);
    PressCell(Qt::LeftButton, 15, 15);
    ReleaseCell(Qt::LeftButton, 15, 15);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(15, 15), -1);
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(16, 15), 33);
    EXPECT_EQ(Probe(window).CurrentLevel().Info(15, 15), 255);

    // Text that is not a level's JSON pastes nothing and says so.
    Key(Qt::Key_Escape);
    QApplication::clipboard()->setText("hello");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).Stamp(), nullptr);
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), "The clipboard holds no cells to paste.");
}

namespace {

// Clipboard data that notes what the status bar said when the window asked for it.
class WatchedMimeData : public QMimeData {
public:
    explicit WatchedMimeData(QStatusBar* bar) : bar_(bar) {}
    mutable QString shownWhileRead;

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        shownWhileRead = bar_->currentMessage();
        return QMimeData::retrieveData(type, meta);
    }

private:
    QStatusBar* bar_;
};

}  // namespace

// The clipboard's owner may be slow to hand its data over: the status bar says what the
// window waits for. Cells larger than the JSON cklevel builds levels from are not pasted,
// however well formed.
TEST_F(ToolsTest, PasteSaysItReadsTheClipboardAndTakesNoMoreThanCklevelBuilds) {
    OpenPainted();
    const std::string cell = R"({"width": 1, "height": 1, "tiles": [77], "info": [0]})";
    const struct {
        std::size_t size;  // the JSON, padded with spaces before its closing brace
        bool pasted;
    } cases[] = {{cell.size(), true}, {leveljson::kMaxJsonBytes, true}, {leveljson::kMaxJsonBytes + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray json = QByteArray::fromStdString(cell);
        json.insert(json.size() - 1, QByteArray(qsizetype(c.size - cell.size()), ' '));
        ASSERT_EQ(std::size_t(json.size()), c.size);
        auto* data = new WatchedMimeData(Probe(window).staEdit());
        data->setData("application/x-tessarine-cells", json);
        json.clear();
        QApplication::clipboard()->setMimeData(data);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(data->shownWhileRead, "Reading the clipboard...");
        EXPECT_EQ(Probe(window).Stamp() != nullptr, c.pasted);
        if (!c.pasted) {
            EXPECT_EQ(Probe(window).staEdit()->currentMessage(),
                      "The clipboard's text is larger than 64 MB: it is not pasted.");
        }
        Key(Qt::Key_Escape);
        QApplication::clipboard()->clear();
    }
}

// ---- Replace ----------------------------------------------------------------------------

TEST_F(ToolsTest, ReplaceWorksInTheSelectionOrTheWholeLevelAsOneStep) {
    OpenWithMenuBar(40, 30);
    const Level& level = Probe(window).CurrentLevel();  // a new level: a border of 144 around 143
    window->SetSelectedTile(0, 143);
    window->SetSelectedTile(1, 50);
    auto answer = [&](bool* inSelection, int16_t find, int16_t with) {
        modals.Then(guitest::ModalDriver::On<frmReplace>([=](frmReplace* d) {
            *inSelection = d->lblWhere->text().contains("selected");
            // The defaults are the two buttons' tiles.
            EXPECT_EQ(d->txtFind->value(), 143);
            EXPECT_EQ(d->txtReplace->value(), 50);
            d->txtFind->setValue(find);
            d->txtReplace->setValue(with);
            d->OKButton->click();
        }));
    };
    bool inSelection = false;
    Probe(window).SetSelection({0, 0, 5, 5});
    answer(&inSelection, 144, 60);
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(inSelection);
    // The selection's border cells: 5 x 5 less the 3 x 3 interior part at (2..4, 2..4).
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (level.Tile(x, y) != 60) continue;
            (x < 5 && y < 5 ? inside : outside) += 1;
        }
    EXPECT_EQ(inside, 25 - 9);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), "16 cells changed.");

    Probe(window).SetSelection({});
    answer(&inSelection, 143, 50);
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(inSelection);
    EXPECT_EQ(std::count(level.TilePlane().begin(), level.TilePlane().end(), 50), 36 * 26);
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), QStringLiteral("%1 cells changed.").arg(36 * 26));
    EXPECT_EQ(Probe(window).History().UndoCount(), 2u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(std::count(level.TilePlane().begin(), level.TilePlane().end(), 50), 0);

    // A tile replaced by itself changes no cell and makes no step: the step undone above
    // can still be redone.
    answer(&inSelection, 144, 144);
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), "0 cells changed.");
    EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
    EXPECT_TRUE(Probe(window).History().CanRedo());
    EXPECT_EQ(modals.Pending(), 0u);
}

TEST_F(ToolsTest, ReplaceInSpriteModeReplacesObjectValues) {
    OpenWithMenuBar(40, 30);
    Level& level = Probe(window).LevelToSetUp();
    level.SetInfo(3, 3, 2);
    level.SetInfo(8, 9, 2);
    level.SetInfo(5, 5, 3);
    Probe(window).optMode(1)->click();
    window->SetSelectedSprite(2);
    modals.Then(guitest::ModalDriver::On<frmReplace>([](frmReplace* d) {
        EXPECT_EQ(d->windowTitle(), "Replace Object");
        EXPECT_EQ(d->txtFind->value(), 2);
        EXPECT_EQ(d->txtReplace->value(), 0);  // the right button takes objects away
        d->txtReplace->setValue(4);
        d->OKButton->click();
    }));
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(level.Info(3, 3), 4);
    EXPECT_EQ(level.Info(8, 9), 4);
    EXPECT_EQ(level.Info(5, 5), 3);
    EXPECT_EQ(Probe(window).staEdit()->currentMessage(), "2 cells changed.");
    // Cancel changes nothing.
    modals.Then(guitest::ModalDriver::On<frmReplace>([](frmReplace* d) { d->CancelButton->click(); }));
    const std::vector<int16_t> info = level.InfoPlane();
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(modals.Pending(), 0u);
    EXPECT_EQ(level.InfoPlane(), info);
    EXPECT_EQ(Probe(window).History().UndoCount(), 1u);
}

TEST_F(ToolsTest, GridDrawsCellLinesOverTheLevelOnly) {
    OpenWithMenuBar(24, 17);  // 384 x 272 pixels: the edit area reaches past the level
    const QImage plain = Shown();
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(Probe(window).GridShown());
    EXPECT_TRUE(Probe(window).mnuViewGrid()->isChecked());
    const QImage grid = Shown();
    // The lines darken the cells' first row and column; the cells' insides and what lies
    // outside the level stay as they were.
    EXPECT_NE(grid.pixel(16 * 5, 16 * 5 + 7), plain.pixel(16 * 5, 16 * 5 + 7));
    EXPECT_NE(grid.pixel(16 * 5 + 7, 16 * 5), plain.pixel(16 * 5 + 7, 16 * 5));
    EXPECT_EQ(grid.copy(16 * 5 + 1, 16 * 5 + 1, 15, 15), plain.copy(16 * 5 + 1, 16 * 5 + 1, 15, 15));
    EXPECT_EQ(grid.copy(24 * 16 + 1, 0, grid.width() - 24 * 16 - 1, grid.height()),
              plain.copy(24 * 16 + 1, 0, plain.width() - 24 * 16 - 1, plain.height()));
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Shown(), plain);
}

// ---- Status bar -------------------------------------------------------------------------

TEST_F(ToolsTest, StatusBarTellsTheCellItsTileAndItsObject) {
    OpenWithMenuBar(40, 30);
    Level& level = Probe(window).LevelToSetUp();
    level.SetTile(4, 5, 210);
    level.SetInfo(4, 5, 1);
    level.SetInfo(6, 5, 255);
    level.SetInfo(7, 5, 10);
    level.SetInfo(8, 5, 300);
    const struct {
        int x, y;
        const char* text;
    } cases[] = {
        {3, 5, "3, 5   tile 143"},
        {4, 5, "4, 5   tile 210   Yorp (object 1)"},
        {6, 5, "6, 5   tile 143   Player start"},
        {7, 5, "7, 5   tile 143   object 10"},
        {8, 5, "8, 5   tile 143   object 300"},
        {41, 5, "41, 5   outside the level"},
    };
    for (const auto& c : cases) {
        MoveCell(c.x, c.y);
        EXPECT_EQ(Probe(window).lblPointer()->text().toStdString(), c.text);
    }
    // Leaving the edit area empties it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Probe(window).picEdit(), &leave);
    EXPECT_EQ(Probe(window).lblPointer()->text(), "");
}

// The status bar tells what a gesture or an undo left under the pointer without waiting
// for the pointer to move, and the selection's size while it is dragged and after.
TEST_F(ToolsTest, StatusBarFollowsAGestureAtOnceAndTellsTheSelectionsSize) {
    OpenWithMenuBar(40, 30);
    window->SetSelectedTile(0, 210);
    MoveCell(5, 5);
    EXPECT_EQ(Probe(window).lblPointer()->text(), "5, 5   tile 143");
    PressCell(Qt::LeftButton, 5, 5);
    EXPECT_EQ(Probe(window).lblPointer()->text(), "5, 5   tile 210") << "during the press";
    ReleaseCell(Qt::LeftButton, 5, 5);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).lblPointer()->text(), "5, 5   tile 143") << "after the undo";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Probe(window).lblPointer()->text(), "5, 5   tile 210") << "after the redo";

    Choose(Tool::Select);
    EXPECT_EQ(Probe(window).lblSelection()->text(), "");
    PressCell(Qt::LeftButton, 10, 10);
    MoveCell(14, 12);
    EXPECT_EQ(Probe(window).lblSelection()->text(), "5 x 3 selected") << "while dragged";
    // Beside the selection too, below and right of its last cell.
    const QLabel* beside = Probe(window).lblDragSize();
    EXPECT_TRUE(beside->isVisible());
    EXPECT_EQ(beside->text(), "5 x 3");
    EXPECT_GE(beside->x(), 15 * 16);
    EXPECT_GE(beside->y(), 13 * 16);
    MoveCell(11, 19);
    EXPECT_EQ(Probe(window).lblSelection()->text(), "2 x 10 selected");
    EXPECT_EQ(beside->text(), "2 x 10");
    ReleaseCell(Qt::LeftButton, 11, 19);
    EXPECT_EQ(Probe(window).lblSelection()->text(), "2 x 10 selected");
    EXPECT_FALSE(Probe(window).lblSelection()->isHidden());
    EXPECT_FALSE(beside->isVisible()) << "the drag is over";
    Key(Qt::Key_Escape);
    EXPECT_EQ(Probe(window).lblSelection()->text(), "");
}

}  // namespace
