// A brush step draws again only the part of the edit area it changed: after many small
// edits, what the area shows is what a whole redraw of the level draws, pixel for pixel,
// with objects larger than a cell overlapping the changed cells, the grid and a selection
// over them, and the empty area beside and below the level.
#include <QAction>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QToolButton>

#include <random>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "TileProperties.h"

using edittest::EditWindowTest;

namespace {

// A three-panel sprite bitmap: a w x h ellipse (or the whole box) of colours varying
// with seed, black outside it; the mask black inside, white outside.
QImage Sprite(int w, int h, int seed, bool box = false) {
    QImage bmp(w * 3, h, QImage::Format_RGB32);
    bmp.fill(qRgb(0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const bool in = box || dx * dx + dy * dy <= 0.25;
            bmp.setPixel(x, y, in ? qRgb((seed * 71 + x * 9) & 0xff, (seed * 29 + y * 13) & 0xff, 40 + seed * 30) : 0);
            bmp.setPixel(w + x, y, in ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return bmp;
}

// Slots -1 .. 6: besides cell-sized ones, one smaller than a cell and two (1 and 3) that reach more
// cells right and down than the area starts its objects early.
SpriteSet TestSprites() {
    SpriteSet sprites;
    sprites.LoadFromPictures({Sprite(16, 16, 0), Sprite(16, 32, 1), Sprite(80, 56, 2, true), Sprite(8, 6, 3),
                              Sprite(24, 72, 4, true), Sprite(48, 16, 5), Sprite(32, 32, 6), Sprite(70, 70, 7)});
    return sprites;
}

// Records the rectangles the edit area is painted in, and all it painted.
class PaintRects : public QObject {
public:
    std::vector<QRect> rects;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

class PartialRedrawTest : public EditWindowTest {
protected:
    // A 30 x 20 level of random tiles with objects on a tenth of its cells, in a holder of
    // the given size at zoom, scrolled as far right and down as the bars go.
    void OpenAt(int zoom, QSize holder = {400, 300}) {
        Open(30, 20);
        if (HasFatalFailure()) return;
        window->SetSprites(TestSprites());
        SetHolderSize(holder.width(), holder.height());
        if (HasFatalFailure()) return;
        Level& level = Probe(window).LevelToSetUp();
        const int tiles = Probe(window).Tiles().Count();
        for (int16_t y = 0; y < level.Height(); ++y)
            for (int16_t x = 0; x < level.Width(); ++x) {
                level.SetTile(x, y, static_cast<int16_t>(random() % tiles));
                if (random() % 10 == 0) level.SetInfo(x, y, static_cast<int16_t>(1 + random() % 7));
            }
        Probe(window).SetZoom(zoom);
        Probe(window).scrEditX()->setValue(Probe(window).scrEditX()->maximum());
        Probe(window).scrEditY()->setValue(Probe(window).scrEditY()->maximum());
        // Objects anchored more cells left of and above the view than it starts its objects
        // early, large enough to reach into it: a whole redraw leaves them out.
        const int sx = Probe(window).scrEditX()->value(), sy = Probe(window).scrEditY()->value();
        if (sx >= 4) level.SetInfo(static_cast<int16_t>(sx - 4), static_cast<int16_t>(sy + 1), 1);
        if (sy >= 4) level.SetInfo(static_cast<int16_t>(sx + 1), static_cast<int16_t>(sy - 4), 3);
        QApplication::processEvents();
        rw = DrawnPixels(Probe(window).Tiles().RenderWidth());
        rh = DrawnPixels(Probe(window).Tiles().RenderHeight());
    }
    // Edit-area pixel of the middle of cell (cx, cy).
    int PixelX(int cx) const { return (cx - Probe(window).scrEditX()->value()) * rw + rw / 2; }
    int PixelY(int cy) const { return (cy - Probe(window).scrEditY()->value()) * rh + rh / 2; }
    // A drag from cell `from` through the cells of `path`, with button b.
    void Drag(Qt::MouseButton b, levelcells::Cell from, const std::vector<levelcells::Cell>& path) {
        Press(b, PixelX(from.x), PixelY(from.y));
        levelcells::Cell last = from;
        for (const levelcells::Cell& c : path) {
            QMouseEvent move(QEvent::MouseMove, QPointF(PixelX(c.x), PixelY(c.y)), QPointF(), QPointF(), Qt::NoButton, b,
                             Qt::NoModifier);
            QApplication::sendEvent(Probe(window).picEdit(), &move);
            last = c;
        }
        Release(b, PixelX(last.x), PixelY(last.y));
    }
    // A move with no button held (a stamp follows it).
    void Hover(levelcells::Cell c) {
        QMouseEvent move(QEvent::MouseMove, QPointF(PixelX(c.x), PixelY(c.y)), QPointF(), QPointF(), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Probe(window).picEdit(), &move);
    }
    void Choose(int tool) { Probe(window).cmdTool(tool)->click(); }
    // Whether the area shows, pixel for pixel, what a whole redraw draws; the first few
    // pixels that differ are told.
    void ExpectShownIsWhole() {
        const QImage shown = Shown();
        const QImage whole = Probe(window).picEdit()->Render();
        ASSERT_EQ(shown.size(), whole.size());
        if (shown == whole) return;
        int wrong = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
    // The first visible cell and one past the last visible cell of the level.
    levelcells::Cell First() const { return {Probe(window).scrEditX()->value(), Probe(window).scrEditY()->value()}; }
    levelcells::Cell End() const {
        const QSize area = Probe(window).picEdit()->size();
        return {std::min(First().x + area.width() / rw, 30), std::min(First().y + area.height() / rh, 20)};
    }
    // What the window shows of the edit area, as its paints left it.
    QImage Shown() const {
        const QRect area(Probe(window).picEdit()->mapTo(window.get(), QPoint(0, 0)), Probe(window).picEdit()->size());
        return window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // A table of random sides and behaviours with a loop every few tiles, shown over the
    // level in the second frame of its animation; the frames wait for the test.
    void ShowTileProperties() {
        const int count = Probe(window).Tiles().Count();
        std::vector<TileProperty> entries(static_cast<std::size_t>(count));
        const int16_t behaviours[] = {0, 0, 0, 1, 3, 7, 17, 19, 24};
        for (TileProperty& p : entries) {
            p.behaviour = behaviours[random() % 9];
            p.top = static_cast<uint16_t>(random() % 4);
            p.right = static_cast<uint16_t>(random() % 2);
            p.bottom = static_cast<uint16_t>(random() % 2);
            p.left = static_cast<uint16_t>(random() % 2);
            if (random() % 5 == 0) p.animation = random() % 2 ? 2 : 4;
        }
        window->SetTileProperties(TileProperties(1, std::move(entries), count));
        Probe(window).SetFrameInterval(3600 * 1000);
        Probe(window).mnuViewTileProperties()->trigger();
        Probe(window).mnuViewAnimateTiles()->trigger();
        Probe(window).NextFrame();
        ASSERT_TRUE(Probe(window).PropertiesShown());
        ASSERT_EQ(Probe(window).FrameSlot(), 1);
    }

    std::minstd_rand random{12345};
    int rw = 16, rh = 16;
};

TEST_F(PartialRedrawTest, ManySmallEditsShowWhatAWholeRedrawDraws) {
    const struct {
        int zoom;
        bool grid, properties;
    } cases[] = {{1, true, false}, {0, true, false}, {0, false, false}, {-4, false, false}, {0, true, true}, {-2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + (c.grid ? ", grid" : "") + (c.properties ? ", tile properties" : ""));
        OpenAt(c.zoom);
        if (HasFatalFailure()) return;
        if (c.grid) Probe(window).mnuViewGrid()->trigger();
        ASSERT_EQ(Probe(window).GridShown(), c.grid);
        if (c.properties) ShowTileProperties();
        const levelcells::Cell first = First(), end = End();
        Probe(window).SetSelection({first.x + 1, first.y + 1, 4, 3});
        const QSize area = Probe(window).picEdit()->size();
        QApplication::processEvents();
        (void)Shown();

        PaintRects paints;
        Probe(window).picEdit()->installEventFilter(&paints);
        // Edits at the level's last column and row, beside the empty area, and next to
        // the largest objects, then random short drags in both modes.
        std::vector<std::vector<levelcells::Cell>> drags = {
            {{29, end.y - 1}, {29, end.y - 2}},
            {{end.x - 1, 19}, {end.x - 2, 19}},
            {{29, 19}},
            {{first.x, first.y + 1}, {first.x, first.y + 2}},
            {{first.x + 1, first.y}, {first.x + 2, first.y}},
        };
        for (int i = 0; i < 60; ++i) {
            std::vector<levelcells::Cell> d;
            levelcells::Cell at{first.x + int(random() % (end.x - first.x)), first.y + int(random() % (end.y - first.y))};
            d.push_back(at);
            for (int steps = int(random() % 4); steps > 0; --steps) {
                at.x = std::clamp(at.x + int(random() % 3) - 1, first.x, end.x - 1);
                at.y = std::clamp(at.y + int(random() % 3) - 1, first.y, end.y - 1);
                d.push_back(at);
            }
            drags.push_back(d);
        }
        for (std::size_t i = 0; i < drags.size(); ++i) {
            const bool sprites = i % 3 != 0;
            Probe(window).optMode(sprites ? 1 : 0)->click();
            if (sprites)
                window->SetSelectedSprite(static_cast<int16_t>(random() % 8));  // 0 places the start
            else
                window->SetSelectedTile(0, static_cast<int16_t>(random() % Probe(window).Tiles().Count()));
            const Qt::MouseButton b = sprites && i % 4 == 1 ? Qt::RightButton : Qt::LeftButton;
            const std::vector<levelcells::Cell> path(drags[i].begin() + 1, drags[i].end());
            Drag(b, drags[i].front(), path);
        }
        QApplication::processEvents();
        Probe(window).picEdit()->removeEventFilter(&paints);

        // The steps painted parts of the area, never the whole of it (which would have
        // drawn every pixel again and hidden what the parts left wrong).
        ASSERT_GT(paints.rects.size(), drags.size());
        for (const QRect& r : paints.rects) ASSERT_NE(r.size(), area) << "a whole paint during the edits";
        ExpectShownIsWhole();
        window.reset();
    }
}

TEST_F(PartialRedrawTest, AChangeTheAreaIsNotToldOfIsShownByTheNextStep) {
    OpenAt(0);
    if (HasFatalFailure()) return;
    (void)Shown();
    // Written behind the window's back, then a brush click elsewhere.
    Probe(window).LevelToSetUp().SetTile(First().x, First().y, 5);
    Probe(window).LevelToSetUp().SetInfo(First().x + 1, First().y, 2);
    window->SetSelectedTile(0, 9);
    Drag(Qt::LeftButton, {29, 19}, {});
    EXPECT_EQ(Shown(), Probe(window).picEdit()->Render());
}

// The tools indices of the tool bar.
constexpr int kBrush = 0, kFill = 1, kLine = 2, kRectangle = 3, kSelect = 4;

// Fills, lines and rectangles (shown over the level while held), the stamp following the
// pointer and placed, Delete and Cut, undo and redo: each draws what it changed, and the
// area ends as a whole redraw draws it.
TEST_F(PartialRedrawTest, EveryKindOfStepShowsWhatAWholeRedrawDraws) {
    for (const int zoom : {1, 0, -4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        OpenAt(zoom, {800, 600});
        if (HasFatalFailure()) return;
        if (zoom == 1) Probe(window).mnuViewGrid()->trigger();
        const levelcells::Cell first = First(), end = End();
        // A block of one tile at the last row and column, for fills larger than a cell.
        Level& level = Probe(window).LevelToSetUp();
        for (int16_t y = 16; y < 20; ++y)
            for (int16_t x = 25; x < 30; ++x) level.SetTile(x, y, 1), level.SetInfo(x, y, 0);
        level.SetInfo(27, 17, 2);  // the 80 x 56 object inside it
        Probe(window).SetZoom(zoom);
        QApplication::processEvents();
        (void)Shown();
        PaintRects paints;
        Probe(window).picEdit()->installEventFilter(&paints);
        auto random_cell = [&] {
            return levelcells::Cell{first.x + int(random() % (end.x - first.x)), first.y + int(random() % (end.y - first.y))};
        };
        // Copies what it selects, for the stamp.
        auto select = [&](levelcells::Cell a, levelcells::Cell b) {
            Choose(kSelect);
            Drag(Qt::LeftButton, a, {b});
        };
        const QSize area = Probe(window).picEdit()->size();
        // A step, with the paints it caused: together they leave part of the area as it was,
        // and the area then shows what a whole redraw draws.
        auto step = [&](const std::string& what, auto act) {
            SCOPED_TRACE(what);
            paints.painted = QRegion();
            act();
            QApplication::processEvents();
            ASSERT_FALSE((QRegion(QRect(QPoint(), area)) - paints.painted).isEmpty()) << "the whole area painted";
            ExpectShownIsWhole();
        };
        for (int round = 0; round < 6 && !HasFatalFailure(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const bool sprites = round % 2 == 1;
            Probe(window).optMode(sprites ? 1 : 0)->click();
            window->SetSelectedTile(0, static_cast<int16_t>(2 + round));
            window->SetSelectedTile(1, static_cast<int16_t>(9 + round));
            window->SetSelectedSprite(static_cast<int16_t>(1 + round % 7));
            Choose(kFill);
            // Objects are filled where one stands (the cells without one are most of the level).
            levelcells::Cell fillAt = round == 0 ? levelcells::Cell{29, 19} : random_cell();
            for (int tries = 0; sprites && tries < 200 && Probe(window).CurrentLevel().Info(fillAt.x, fillAt.y) == 0; ++tries)
                fillAt = random_cell();
            step("fill", [&] { Drag(Qt::LeftButton, fillAt, {}); });
            Choose(kLine);
            step("line", [&] { Drag(Qt::LeftButton, random_cell(), {random_cell(), random_cell(), {29, 19}}); });
            Choose(kRectangle);
            step("rectangle",
                 [&] { Drag(sprites ? Qt::RightButton : Qt::LeftButton, random_cell(), {random_cell(), random_cell()}); });
            Choose(kBrush);
            step("brush", [&] { Drag(Qt::LeftButton, random_cell(), {random_cell()}); });
            // A copy of cells with objects in them, stamped as it follows the pointer, over
            // the last column and row and beyond them.
            step("select", [&] { select({end.x - 3, end.y - 3}, {end.x - 1, end.y - 1}); });
            Probe(window).mnuEditCopy()->trigger();
            step("paste", [&] { Probe(window).mnuEditPaste()->trigger(); });
            for (int i = 0; i < 4; ++i) step("stamp moved", [&] { Hover(random_cell()); });
            step("stamp moved", [&] { Hover({29, 19}); });
            step("stamp moved", [&] { Hover({30, 20}); });  // wholly beside and below the level: only its outline shows
            step("stamp moved", [&] { Hover(first); });
            step("stamp moved", [&] { Hover({28, 18}); });
            step("stamp placed", [&] { Drag(Qt::LeftButton, {28, 18}, {}); });
            const levelcells::Cell at = random_cell();
            step("stamp moved", [&] { Hover(at); });
            step("stamp placed", [&] { Drag(Qt::LeftButton, at, {}); });
            step("stamp's end", [&] { Choose(kBrush); });
            // A selection that moves off cells leaves them as they were.
            step("selection", [&] {
                select(random_cell(), random_cell());
                select(random_cell(), random_cell());
            });
            step("delete", [&] {
                if (round % 2 == 0)
                    Probe(window).mnuEditDelete()->trigger();
                else
                    Probe(window).mnuEditCut()->trigger();
                select({29, 19}, {28, 18});
                Probe(window).mnuEditDelete()->trigger();
                Probe(window).mnuEditSelectNone()->trigger();
            });
            for (int i = 0; i < 3 + round; ++i) step("undo", [&] { Probe(window).mnuEditUndo()->trigger(); });
            for (int i = 0; i < 2; ++i) step("redo", [&] { Probe(window).mnuEditRedo()->trigger(); });
        }
        Probe(window).picEdit()->removeEventFilter(&paints);
        if (HasFatalFailure()) return;
        window.reset();
    }
}

// A fill paints the cells it filled, and its undo and redo paint them again: no more.
TEST_F(PartialRedrawTest, AFillAndItsUndoPaintOnlyTheFilledCells) {
    OpenAt(0);
    if (HasFatalFailure()) return;
    Level& level = Probe(window).LevelToSetUp();
    const levelcells::Cell f = First();
    // A block of 4 x 3 cells of one tile with other tiles and no objects around it.
    for (int16_t y = 0; y < 20; ++y)
        for (int16_t x = 0; x < 30; ++x) level.SetInfo(x, y, 0), level.SetTile(x, y, static_cast<int16_t>(3 + (x + y) % 2));
    for (int y = f.y + 2; y < f.y + 5; ++y)
        for (int x = f.x + 3; x < f.x + 7; ++x) level.SetTile(static_cast<int16_t>(x), static_cast<int16_t>(y), 7);
    Probe(window).SetZoom(0);
    QApplication::processEvents();
    const QRegion block(QRect(3 * rw, 2 * rh, 4 * rw, 3 * rh));
    PaintRects paints;
    Probe(window).picEdit()->installEventFilter(&paints);
    auto painted = [&](const char* what, auto step) {
        SCOPED_TRACE(what);
        paints.painted = QRegion();
        step();
        QApplication::processEvents();
        EXPECT_EQ(paints.painted, block);
        ExpectShownIsWhole();
    };
    window->SetSelectedTile(0, 9);
    Probe(window).cmdTool(kFill)->click();
    QApplication::processEvents();
    painted("fill", [&] { Drag(Qt::LeftButton, {f.x + 4, f.y + 3}, {}); });
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(f.x + 3, f.y + 2), 9);
    painted("undo", [&] { Probe(window).mnuEditUndo()->trigger(); });
    EXPECT_EQ(Probe(window).CurrentLevel().Tile(f.x + 3, f.y + 2), 7);
    painted("redo", [&] { Probe(window).mnuEditRedo()->trigger(); });
    Probe(window).picEdit()->removeEventFilter(&paints);
}

}  // namespace
