/*
 * Draws the three docks: a small picture of the level, a grid of tiles and a grid of sprites.
 * ItemGrid knows nothing of levels; it lays out cells and asks its callbacks for counts, sizes,
 * pictures and marks, which WorkbenchDocks supplies from the window it follows. Minimap keeps a
 * picture together with a copy of the cells it was drawn from, so that a change redraws just the
 * part that differs. Follow sets the window; from then on Changed takes its reports and gathers
 * level changes into one delayed refresh. Without a window the docks are empty.
 */
#include "WorkbenchDocks.h"

#include <QDockWidget>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "Level.h"
#include "LevelStats.h"
#include "MapMarkerPicture.h"
#include "Picture.h"
#include "PickerMath.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "TileText.h"
#include "ZoomedGraphics.h"

namespace {

// Around each item: a one-pixel gap, its outline, then the item.
constexpr int kCellMargin = 6;
// With a 16-pixel item the cell is 22 wide: the outline covers pixels 2 to 19 and the item 3 to
// 18, leaving two pixels free on either side. Margin and offset have to change together.
constexpr int kItemOffset = 2;

}  // namespace

// ---- ItemGrid ---------------------------------------------------------------------

ItemGrid::ItemGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click on an item leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// Callers may pass a zoom out of range, as the wheel does at either end. Refresh follows because
// another cell size gives other columns, rows and scroll range.
void ItemGrid::SetZoom(int zoom) {
    zoom_ = static_cast<int16_t>(std::clamp(zoom, int(kMinZoom), int(kMaxZoom)));
    Refresh();
}

// At least 7 x 7, since an empty item counts as one pixel; the layout divides by this size. Until
// itemSize is set, items count as 16 x 16.
QSize ItemGrid::CellSize() const {
    const QSize item = itemSize ? itemSize(zoom_) : QSize(16, 16);
    return {std::max(item.width(), 1) + kCellMargin, std::max(item.height(), 1) + kCellMargin};
}

// A viewport narrower than a cell still gets one column, which keeps the divisions in Refresh and
// ItemRect away from zero.
int ItemGrid::Columns() const { return std::max(viewport()->width() / CellSize().width(), 1); }

// Recomputes the scroll range and has to run after the item count, the cell size or the viewport
// has changed. Where the scroll bar's coming or going changes the viewport's width, resizeEvent
// calls this again with the new number of columns.
void ItemGrid::Refresh() {
    const int count = itemCount ? itemCount() : 0;
    // Rounded up for a last row that is partly filled: 30 items in 11 columns give (30 + 10) / 11
    // = 3 rows.
    const int rows = (count + Columns() - 1) / Columns();
    const int cellHeight = CellSize().height();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(rows * cellHeight - viewport()->height(), 0));
    bar->setPageStep(std::max(viewport()->height(), 1));
    bar->setSingleStep(cellHeight);
    viewport()->update();
}

// The reverse of ItemRect: the item under a viewport point, or -1 for none.
int ItemGrid::ItemAt(QPoint point) const {
    const QSize cell = CellSize();
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / cell.width();
    const int row = (point.y() + verticalScrollBar()->value()) / cell.height();
    // The strip right of the last column belongs to no item; without this test it would name the
    // first item of the next row.
    if (column >= Columns()) return -1;
    const int item = row * Columns() + column;
    return item < (itemCount ? itemCount() : 0) ? item : -1;
}

// In viewport coordinates, so a row scrolled off has a negative top, which ShowItem relies on.
QRect ItemGrid::ItemRect(int item) const {
    const QSize cell = CellSize();
    const int columns = Columns();
    return QRect((item % columns) * cell.width(), (item / columns) * cell.height() - verticalScrollBar()->value(),
                 cell.width(), cell.height());
}

// Scrolls by the least that brings the row into view. In an unscrolled viewport 100 high with
// cells 22 high, row 5 spans 110 to 131, so the bar moves by 131 - 100 + 1 = 32 and the row ends
// at 99. The bar holds values to its range, so Refresh must have set that first.
void ItemGrid::ShowItem(int item) {
    const QRect box = ItemRect(item);
    QScrollBar* bar = verticalScrollBar();
    if (box.top() < 0)
        bar->setValue(bar->value() + box.top());
    else if (box.bottom() >= viewport()->height())
        bar->setValue(bar->value() + box.bottom() - viewport()->height() + 1);
}

void ItemGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

// Draws the rows on view into an image, since the blitting routines write to pixel memory, then
// paints that image on the viewport.
void ItemGrid::paintEvent(QPaintEvent*) {
    QImage surface(viewport()->size(), QImage::Format_RGB32);
    if (surface.isNull()) return;
    surface.fill(palette().color(QPalette::Window));
    BlitTarget target;
    const int count = itemCount ? itemCount() : 0;
    // The drawer is asked for only when there are items, so a drawer that needs a window can count
    // on one as long as itemCount is 0 without it.
    if (count > 0 && itemDrawer && BlitTargetOf(surface, target)) {
        const ItemDrawer draw = itemDrawer(zoom_);
        const QSize cell = CellSize();
        const QSize item(cell.width() - kCellMargin, cell.height() - kCellMargin);
        const QRgb outline = palette().color(QPalette::ButtonText).rgb();
        const int columns = Columns();
        const int firstRow = verticalScrollBar()->value() / cell.height();
        // A row that shows just its first pixels at the bottom counts too; the loop stops at count
        // when the last row is not full.
        const int lastRow = (verticalScrollBar()->value() + surface.height()) / cell.height();
        // Begun at the first label, as a grid may have none. It lives in this block so that it has
        // ended before the image is painted on the viewport.
        QPainter text;
        for (int i = firstRow * columns; i < std::min((lastRow + 1) * columns, count); ++i) {
            const QRect box = ItemRect(i);
            draw(target, i, box.left() + kItemOffset + 1, box.top() + kItemOffset + 1);
            OutlineBox(target, box.left() + kItemOffset, box.top() + kItemOffset, item.width() + 2, item.height() + 2,
                       outline);
            if (marks)
                MarkBox(target, box.left() + kItemOffset, box.top() + kItemOffset, item.width() + 2, item.height() + 2,
                        marks(i));
            const QString label = itemText ? itemText(i) : QString();
            if (label.isEmpty()) continue;
            if (!text.isActive()) text.begin(&surface);
            text.setPen(palette().color(QPalette::ButtonText));
            text.drawText(box.adjusted(kItemOffset, kItemOffset, -kItemOffset, -kItemOffset), Qt::AlignCenter, label);
        }
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, surface);
}

// A press beside the items or with another button does nothing; what the two buttons mean is left
// to the callback.
void ItemGrid::mousePressEvent(QMouseEvent* event) {
    const int item = ItemAt(event->position().toPoint());
    if (item >= 0 && picked && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        picked(event->button(), item);
}

void ItemGrid::wheelEvent(QWheelEvent* event) {
    // Ctrl+wheel zooms the grid, a step a notch; the wheel alone scrolls it.
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch is 120 units, so a delta of 240 zooms by two steps. Accepting the event keeps
        // the same turn from scrolling the grid as well.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) SetZoom(zoom_ + steps);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool ItemGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The position comes in viewport coordinates, as ItemAt expects. Passing the item's
        // rectangle along makes the tip go away when the pointer leaves that item.
        auto* help = static_cast<QHelpEvent*>(event);
        const int item = ItemAt(help->pos());
        if (item >= 0 && describe)
            QToolTip::showText(help->globalPos(), describe(item), viewport(), ItemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- Minimap ----------------------------------------------------------------------

Minimap::Minimap(QWidget* parent) : QWidget(parent) {
    setMinimumSize(64, 48);
    setCursor(Qt::PointingHandCursor);
}

// The kept picture belongs to the former window, and DrawChangedCells does not compare windows, so
// it is dropped here. With null, LevelRect is empty and just the background is painted.
void Minimap::Follow(frmEdit* window) {
    window_ = window;
    pictureValid_ = false;
    update();
}

void Minimap::LevelChanged() {
    // Only the part of the widget whose cells changed is painted again.
    QRect cells;
    // The order of the tests below matters: an empty area also stands for a null window_, which
    // PictureZoom would dereference. When DrawChangedCells succeeds, the picture is up to date and
    // the coming paint finds no difference. When the widget is hidden or the call fails, Picture
    // does the work at the next paint.
    const QRectF area = LevelRect();
    if (!isVisible() || area.isEmpty() || !DrawChangedCells(PictureZoom(), &cells)) {
        update();
        return;
    }
    // A report that left all cells as they were costs no painting.
    if (cells.isEmpty()) return;
    const Level& level = window_->ShownLevel();
    const double cw = area.width() / level.Width(), ch = area.height() / level.Height();
    // A pixel more each way for the smoothing, and the outline's width.
    update(QRectF(area.left() + cells.left() * cw, area.top() + cells.top() * ch, cells.width() * cw, cells.height() * ch)
               .toAlignedRect()
               .adjusted(-3, -3, 3, 3));
}

int16_t Minimap::PictureZoom() const {
    const Level& level = window_->ShownLevel();
    // The smallest zoom from one pixel a cell up to the tiles' own size that is at least
    // as large as the widget: the picture is drawn scaled down, never much up.
    int16_t zoom = -4;
    // For 100 cells across in a widget 250 wide, tiles 2 pixels wide give 200 and are passed over,
    // while 4 pixels give 400 and will do if the height fits too. Zoom 0 ends the search whatever
    // its size.
    while (zoom < 0) {
        const QSize cell = TileSizeAtZoom(window_->ShownTiles(), zoom);
        if (level.Width() * cell.width() >= width() && level.Height() * cell.height() >= height()) break;
        ++zoom;
    }
    return zoom;
}

// Brings the kept picture up to date, by its changed cells where that is possible and else as a
// whole. The result is null when the image could not be made; pictureValid_ is then false and the
// next call tries again.
const QImage& Minimap::Picture() {
    const Level& level = window_->ShownLevel();
    const TileSet& viewTiles = window_->ShownTiles();
    const int16_t zoom = PictureZoom();
    if (DrawChangedCells(zoom)) return picture_;
    const TileSet tiles = TilesAtZoom(viewTiles, zoom);
    const QSize size(level.Width() * DrawnPixels(tiles.RenderWidth()), level.Height() * DrawnPixels(tiles.RenderHeight()));
    picture_ = QImage(size, QImage::Format_RGB32);
    pictureValid_ = !picture_.isNull();
    if (pictureValid_) {
        picture_.fill(Qt::black);
        // The sprites take the zoom the tile set reports, so that objects and tiles are drawn to
        // one scale.
        level.Display(picture_, 0, 0, tiles, SpritesAtZoom(window_->ShownSprites(), tiles.Zoom()), 0, 0, level.Width(),
                      level.Height());
        // What DrawChangedCells compares is noted here, the two planes as copies, so that later
        // edits show up as differences. The tiles are known by the cache key of the unscaled
        // picture, the same one the comparison asks for.
        pictureZoom_ = zoom;
        pictureTiles_ = viewTiles.Tiles().cacheKey();
        pictureSprites_ = window_->ShownSprites().Count();
        pictureTileCells_ = level.TilePlane();
        pictureInfoCells_ = level.InfoPlane();
    }
    return picture_;
}

// Redraws the box of cells that differ from the level and sets drawn to it, in cells; the box is
// empty when nothing differs. False means the picture cannot be patched, because the zoom, the
// graphics or the size is another, and has to be drawn whole.
bool Minimap::DrawChangedCells(int16_t zoom, QRect* drawn) {
    const Level& level = window_->ShownLevel();
    if (!pictureValid_ || zoom != pictureZoom_ || window_->ShownTiles().Tiles().cacheKey() != pictureTiles_ ||
        window_->ShownSprites().Count() != pictureSprites_ || pictureTileCells_.size() != level.TilePlane().size() ||
        pictureInfoCells_.size() != level.InfoPlane().size())
        return false;
    const TileSet tiles = TilesAtZoom(window_->ShownTiles(), zoom);
    const SpriteSet sprites = SpritesAtZoom(window_->ShownSprites(), tiles.Zoom());
    const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
    // Planes of equal length may still differ in shape: 20 x 30 and 30 x 20 cells are both 600,
    // and the picture's size tells them apart.
    if (picture_.size() != QSize(level.Width() * rw, level.Height() * rh)) return false;
    // The box of the cells that differ: its first and last rows found by comparing rows
    // from either end, its columns from the rows between.
    const int width = level.Width(), height = level.Height();
    const std::vector<int16_t>& tilePlane = level.TilePlane();
    const std::vector<int16_t>& infoPlane = level.InfoPlane();
    const auto rowDiffers = [&](int y) {
        const std::size_t at = std::size_t(y) * std::size_t(width), bytes = std::size_t(width) * sizeof(int16_t);
        return std::memcmp(&pictureTileCells_[at], &tilePlane[at], bytes) != 0 ||
               std::memcmp(&pictureInfoCells_[at], &infoPlane[at], bytes) != 0;
    };
    if (drawn) *drawn = QRect();
    int top = 0;
    while (top < height && !rowDiffers(top)) ++top;
    if (top == height) return true;  // nothing changed
    int bottom = height - 1;
    while (bottom > top && !rowDiffers(bottom)) --bottom;
    // Row top is known to differ, so at least one cell is found and left ends no greater than
    // right. Changes at (4, 2) and (9, 5) give columns 4 to 9 in rows 2 to 5.
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (pictureTileCells_[i] == tilePlane[i] && pictureInfoCells_[i] == infoPlane[i]) continue;
            left = std::min(left, x), right = std::max(right, x);
        }
    // An object reaches right and down from its cell: the cells it may cover, old or new,
    // are drawn too, with every object that may reach them.
    const int reachX = std::max(CellsCovering(sprites.MaxRenderWidth() + 1, rw), 1);
    const int reachY = std::max(CellsCovering(sprites.MaxRenderHeight() + 1, rh), 1);
    // Held to the last column and row of the level: right 9 with a reach of 2 becomes 11, or less
    // at the edge.
    right = std::min(right + reachX, int(level.Width()) - 1);
    bottom = std::min(bottom + reachY, int(level.Height()) - 1);
    BlitTarget target;
    if (!BlitTargetOf(picture_, target)) return false;
    BlitTarget part = target;
    // The part shares the picture's memory and stride and begins at the box's first pixel, at 4
    // bytes a pixel. With cells of 4 x 4 pixels, top 3 and left 5 lie 12 lines down and 80 bytes
    // in.
    part.bits = target.bits + qsizetype{top} * rh * target.stride + qsizetype{left} * rw * 4;
    part.width = (right - left + 1) * rw;
    part.height = (bottom - top + 1) * rh;
    // Objects are taken from kSpriteReach cells left of and above the box on, since one standing
    // outside may reach in and the redrawn tiles would cut it off.
    level.DisplayCells(part, left, top, right - left + 1, bottom - top + 1, left - Level::kSpriteReach,
                       top - Level::kSpriteReach, tiles, sprites, 0, 0);
    // The kept cells take the level's, as far as they differed.
    const auto from = std::ptrdiff_t(top) * width, to = std::ptrdiff_t(bottom + 1) * width;
    // Whole rows are copied; outside the box they were equal already. Without this the next call
    // would find the same difference and draw it again.
    std::copy(tilePlane.begin() + from, tilePlane.begin() + to, pictureTileCells_.begin() + from);
    std::copy(infoPlane.begin() + from, infoPlane.begin() + to, pictureInfoCells_.begin() + from);
    if (drawn) *drawn = QRect(left, top, right - left + 1, bottom - top + 1);
    return true;
}

// The level scaled to fit at its own proportions and centred, at least two pixels from each edge.
// 100 x 50 cells of 16 pixels in a widget of 204 x 154 get the scale min(200 / 1600, 150 / 800) =
// 0.125 and a rectangle of 200 x 100 at (2, 27). It is empty without a window, and the other
// methods use that as their test for one.
QRectF Minimap::LevelRect() const {
    if (!window_) return {};
    const Level& level = window_->ShownLevel();
    const TileSet& tiles = window_->ShownTiles();
    const double w = double(level.Width()) * std::max(int(tiles.Width()), 1);
    const double h = double(level.Height()) * std::max(int(tiles.Height()), 1);
    if (w <= 0 || h <= 0) return {};
    const double scale = std::min((width() - 4) / w, (height() - 4) / h);
    if (scale <= 0) return {};
    return QRectF((width() - w * scale) / 2, (height() - h * scale) / 2, w * scale, h * scale);
}

// The cells on view in the edit window, scaled by the size one cell has in LevelRect.
QRectF Minimap::OutlineRect() const {
    const QRectF area = LevelRect();
    if (area.isEmpty()) return {};
    const Level& level = window_->ShownLevel();
    const QRect cells = window_->CellsOnView();
    const double cw = area.width() / level.Width(), ch = area.height() / level.Height();
    return QRectF(area.left() + cells.left() * cw, area.top() + cells.top() * ch, cells.width() * cw, cells.height() * ch);
}

void Minimap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF area = LevelRect();
    if (area.isEmpty()) return;
    // Picture needs a window, which the test of the area has just made sure of.
    const QImage& picture = Picture();
    if (picture.isNull()) return;
    // Smoothed when scaled down, sharp cells when scaled up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, area.width() < picture.width());
    painter.drawImage(area, picture);
    // The part on view: a white line with a black one around it, as the preview has it.
    const QRectF outline = OutlineRect();
    if (outline.isEmpty()) return;
    // The wide black line goes first, so that it shows on both sides of the white one drawn over
    // its middle.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
}

// Turns a widget point into a cell and centres the edit window on it. With the area at x = 2 and
// 200 wide for 100 cells, x = 51 gives 49 / 200 * 100 = 24.5, so column 24. A drag may leave the
// picture; the clamp then takes the nearest edge cell.
void Minimap::MoveViewTo(QPointF point) {
    const QRectF area = LevelRect();
    if (area.isEmpty()) return;
    const Level& level = window_->ShownLevel();
    const int x = std::clamp(int(std::floor((point.x() - area.left()) / area.width() * level.Width())), 0, level.Width() - 1);
    const int y =
        std::clamp(int(std::floor((point.y() - area.top()) / area.height() * level.Height())), 0, level.Height() - 1);
    window_->CentreViewOn(x, y);
}

void Minimap::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) MoveViewTo(event->position());
}

// A move event names no single button, so the held ones are asked.
void Minimap::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) MoveViewTo(event->position());
}

// ---- The docks --------------------------------------------------------------------

WorkbenchDocks::WorkbenchDocks(QMainWindow* main) : context_(new QObject(main)) {
    const auto dock = [main](const QString& title, const QString& name, QWidget* content) {
        auto* d = new QDockWidget(title, main);
        // QMainWindow's saveState and restoreState know a dock by this name, so it has to stay
        // unique and unchanged.
        d->setObjectName(name);
        d->setWidget(content);
        main->addDockWidget(Qt::RightDockWidgetArea, d);
        return d;
    };
    minimap = new Minimap;
    tiles = new ItemGrid;
    sprites = new ItemGrid;
    sprites->SetZoom(0);  // the larger objects are several tiles big
    minimapDock = dock(QStringLiteral("Minimap"), QStringLiteral("minimapDock"), minimap);
    tilesDock = dock(QStringLiteral("Tiles"), QStringLiteral("tilesDock"), tiles);
    spritesDock = dock(QStringLiteral("Sprites"), QStringLiteral("spritesDock"), sprites);
    main->resizeDocks({minimapDock, tilesDock, spritesDock}, {150, 320, 200}, Qt::Vertical);
    main->resizeDocks({tilesDock}, {250}, Qt::Horizontal);
    SetUpTiles();
    SetUpSprites();
}

// The callbacks read window_ whenever they are called, so Follow need not set them again. They
// capture this object, which has to live as long as the grid may call them.
void WorkbenchDocks::SetUpTiles() {
    tiles->itemCount = [this] { return window_ ? int(window_->ShownTiles().Count()) : 0; };
    tiles->itemSize = [this](int16_t zoom) { return window_ ? TileSizeAtZoom(window_->ShownTiles(), zoom) : QSize(16, 16); };
    tiles->itemDrawer = [this](int16_t zoom) -> ItemGrid::ItemDrawer {
        // The scaled set is made once for a paint and kept in the returned function, not made anew
        // for each tile. window_ needs no test: without one itemCount is 0 and the grid asks for
        // no drawer.
        return [set = TilesAtZoom(window_->ShownTiles(), zoom)](const BlitTarget& dest, int item, int x, int y) {
            set.DrawOn(dest, ClampToInt16(item), x, y, ButtonShadowColour());
        };
    };
    tiles->marks = [this](int item) {
        if (!window_) return 0;
        // Bit 1 marks the left button's tile and bit 2 the right button's; a tile chosen for both
        // gets 3.
        return (item == window_->ChosenTile(0) ? 1 : 0) | (item == window_->ChosenTile(1) ? 2 : 0);
    };
    // Named as the status bar names them, with what they do when the game's table is known.
    tiles->describe = [this](int item) {
        return window_ ? TileText(item, window_->ShownProperties()) : QStringLiteral("tile %1").arg(item);
    };
    tiles->picked = [this](Qt::MouseButton button, int item) {
        if (window_) window_->ChooseTile(button == Qt::RightButton ? 1 : 0, ClampToInt16(item));
    };
}

void WorkbenchDocks::SetUpSprites() {
    sprites->itemCount = [this] { return window_ ? int(spriteValues_.size()) : 0; };
    sprites->itemSize = [this](int16_t zoom) {
        if (!window_) return QSize(16, 16);
        const SpriteSet set = SpritesAtZoom(window_->ShownSprites(), zoom);
        // At least 16 x 16, which leaves room for a number where pictures are small or missing.
        // The drawer below computes the same box, and the two must agree or the fill would not
        // match the outline.
        return QSize(std::max(set.MaxRenderWidth(), 16), std::max(set.MaxRenderHeight(), 16));
    };
    sprites->itemDrawer = [this](int16_t zoom) -> ItemGrid::ItemDrawer {
        const SpriteSet set = SpritesAtZoom(window_->ShownSprites(), zoom);
        const bool map = window_->ShownLevel().Number() == levelstats::kMapLevelNumber;
        const QSize box(std::max(set.MaxRenderWidth(), 16), std::max(set.MaxRenderHeight(), 16));
        const QRgb back = sprites->palette().color(QPalette::Base).rgb();
        return [this, set, map, box, back](const BlitTarget& dest, int item, int x, int y) {
            // Filled first, because a sprite smaller than the box leaves part of it uncovered.
            FillBox(dest, x, y, box.width(), box.height(), back);
            const int16_t value = spriteValues_.at(static_cast<std::size_t>(item));
            // A map's entrances and blocks have no picture: a numbered box, as in the palette.
            if (map && (levelstats::EntranceLevel(value) || levelstats::BlockLevel(value))) {
                DrawMapMarker(dest, value, x, y, box, back);
                return;
            }
            // The player is drawn as the level shows it: on the map with its map picture.
            const int16_t slot = value == 0 && map ? int16_t{-1} : value;
            // A value past the last picture draws nothing here; itemText writes its number into
            // the box.
            if (slot >= -1 && slot < set.Count()) set.DrawOn(dest, slot, x, y, false, 0);
        };
    };
    // A number for values outside 0 to Count - 1. Map markers get none, as DrawMapMarker has drawn
    // their box.
    sprites->itemText = [this](int item) {
        const int16_t value = spriteValues_.at(static_cast<std::size_t>(item));
        if (!window_ || IsMapMarker(value)) return QString();
        return value >= window_->ShownSprites().Count() || value < 0 ? QString::number(value) : QString();
    };
    sprites->marks = [this](int item) {
        // Both mouse buttons choose the same sprite, so one mark is enough.
        return window_ && spriteValues_.at(static_cast<std::size_t>(item)) == window_->ChosenSprite() ? 1 : 0;
    };
    sprites->describe = [this](int item) {
        if (!window_) return QString();
        const Level& level = window_->ShownLevel();
        const int16_t value = spriteValues_.at(static_cast<std::size_t>(item));
        // The list holds the player as 0, while its label is asked for under kStartValue.
        return QString::fromStdString(levelstats::ObjectLabel(level.Episode(), value == 0 ? levelstats::kStartValue : value,
                                                              level.Number() == levelstats::kMapLevelNumber));
    };
    sprites->picked = [this](Qt::MouseButton, int item) {
        if (window_) window_->ChooseSprite(spriteValues_.at(static_cast<std::size_t>(item)));
    };
}

// On an ordinary level the list holds sprite numbers, so the answer there is false whatever the
// value.
bool WorkbenchDocks::IsMapMarker(int16_t value) const {
    return window_ && window_->ShownLevel().Number() == levelstats::kMapLevelNumber &&
           (levelstats::EntranceLevel(value) != 0 || levelstats::BlockLevel(value) != 0);
}

// Builds the list that the sprite grid's item numbers index. On an ordinary level item n is sprite
// n; on the map an item number says nothing about its value, so the callbacks look it up.
void WorkbenchDocks::CollectSpriteValues() {
    spriteValues_.clear();
    if (!window_) return;
    const Level& level = window_->ShownLevel();
    if (level.Number() != levelstats::kMapLevelNumber) {
        const int count = window_->ShownSprites().Count();
        for (int v = 0; v < count; ++v) spriteValues_.push_back(static_cast<int16_t>(v));
        return;
    }
    // On the map the values mark places, not objects: the start (the player, placed as the
    // start value), the entrances with their blocks as the palette offers them, then any
    // other value placed there.
    const std::vector<int16_t>& offered = levelstats::MapPaletteValues();
    // 0 takes the place of the first offered value, which begin() + 1 leaves out; the offered list
    // must hold at least one value for that.
    spriteValues_.push_back(0);
    spriteValues_.insert(spriteValues_.end(), offered.begin() + 1, offered.end());
    // A set lists each extra value once and in rising order: cells holding 50, 7 and 50, neither
    // of them offered, add 7 and 50. The start value is left out because the first item stands for
    // it.
    std::set<int16_t> marks;
    for (int16_t v : level.InfoPlane())
        if (v != 0 && v != levelstats::kStartValue && std::find(offered.begin(), offered.end(), v) == offered.end())
            marks.insert(v);
    spriteValues_.insert(spriteValues_.end(), marks.begin(), marks.end());
}

// The values are collected before the sprite grid is refreshed, since its item count comes from
// them. What is shown is noted so that RefreshLater can tell whether a grid needs a new layout.
void WorkbenchDocks::Follow(frmEdit* window) {
    window_ = window;
    CollectSpriteValues();
    spriteValuesShown_ = spriteValues_;
    tilesShown_ = window ? window->ShownTiles().Tiles().cacheKey() : 0;
    tileCountShown_ = window ? window->ShownTiles().Count() : -1;
    tiles->Refresh();
    sprites->Refresh();
    minimap->Follow(window);
    // The left button's tile on view, as the strip brings it.
    if (window) tiles->ShowItem(window->ChosenTile(0));
}

// Reports from a window that is not followed are dropped; Follow reads everything anew when that
// window's turn comes.
void WorkbenchDocks::Changed(frmEdit* window, frmEdit::Shown what) {
    if (!window || window != window_) return;
    switch (what) {
        case frmEdit::Shown::Level: RefreshLater(); break;
        case frmEdit::Shown::View: minimap->ViewMoved(); break;
        case frmEdit::Shown::Choice:
            // Only the marks differ after a new choice, so a repaint will do without a new layout.
            tiles->viewport()->update();
            sprites->viewport()->update();
            break;
    }
}

void WorkbenchDocks::RefreshLater() {
    // A command may change the level and then the graphics (Level/Properties to another
    // episode): the docks draw once it is done, from what it left.
    if (refreshPending_) return;
    refreshPending_ = true;
    // A zero timer fires once control is back in the event loop. Reports arriving before that find
    // refreshPending_ set and add nothing, so ten changes in one command cost one refresh.
    QTimer::singleShot(0, context_, [this] {
        // Cleared before the work, so that a change reported from here on asks for a refresh of
        // its own.
        refreshPending_ = false;
        // The docks may have stopped following a window between the request and now.
        if (!window_) return;
        // The grids only when what they list changed (another episode, a map's new mark).
        const qint64 tileKey = window_->ShownTiles().Tiles().cacheKey();
        const bool otherGraphics = tileKey != tilesShown_ || window_->ShownTiles().Count() != tileCountShown_;
        tilesShown_ = tileKey;
        tileCountShown_ = window_->ShownTiles().Count();
        if (otherGraphics) tiles->Refresh();
        // Collected each time, as an object placed on the map can add a value; the grid is laid
        // out again only when the list or the graphics differ.
        CollectSpriteValues();
        if (otherGraphics || spriteValues_ != spriteValuesShown_) {
            spriteValuesShown_ = spriteValues_;
            sprites->Refresh();
        }
        // Called whatever the grids needed, since the minimap finds out by itself which cells
        // differ.
        minimap->LevelChanged();
    });
}
