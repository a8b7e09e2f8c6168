#include "LevelView.h"

#include <QCursor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "EditIcons.h"
#include "EditTool.h"
#include "Level.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "PressButton.h"
#include "ToolHost.h"

namespace {

constexpr int kBarThickness = 17;
// Zoom In stops once cells are this many pixels wide or high.
constexpr int kLargestCell = 256;
constexpr int kWheelPerCell = 40;  // wheel delta that scrolls one cell

const QCursor& PickerCursor() {
    static const QCursor cursor(QPixmap::fromImage(PickerPointerPicture()), PickerPointerHotSpot().x(),
                                PickerPointerHotSpot().y());
    return cursor;
}

}  // namespace

LevelView::LevelView(QWidget* window, const ToolCanvas& canvas) : QObject(window), canvas_(canvas) {
    picEditHolder_ = new PictureBox(window);
    picEditHolder_->SetBackColor(qRgb(255, 255, 255));
    picEditHolder_->onResize = [this] { picEditHolder_Resize(); };
    picEdit_ = new PictureBox(picEditHolder_);
    picEdit_->SetBackColor(qRgb(192, 192, 192));
    picEdit_->onPaint = [this](QImage& surface) { picEdit_Paint(surface); };
    picEdit_->onPaintPart = [this](QPainter& painter, const QRect& part) { PaintPart(painter, part); };
    picEdit_->installEventFilter(this);
    scrEditX_ = new QScrollBar(Qt::Horizontal, picEditHolder_);
    scrEditX_->resize(scrEditX_->width(), kBarThickness);
    scrEditY_ = new QScrollBar(Qt::Vertical, picEditHolder_);
    scrEditY_->resize(kBarThickness, scrEditY_->height());
    for (QScrollBar* bar : {scrEditX_, scrEditY_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!holdsRedraw || !holdsRedraw()) RedrawLevel();
            if (viewMoved) viewMoved();
        });
    }
    cmdLevelPreview_ = new PressButton(picEditHolder_);
    cmdLevelPreview_->resize(kBarThickness, kBarThickness);
    cmdLevelPreview_->setIcon(QPixmap::fromImage(LevelPreviewPicture()));
    cmdLevelPreview_->setIconSize(QSize(13, 13));
    animationTimer_ = new QTimer(this);
    animationTimer_->setInterval(TileProperties::kFrameMilliseconds);
    connect(animationTimer_, &QTimer::timeout, this, [this] { NextFrame(); });
}

LevelView::~LevelView() = default;

// ---- Graphics and zoom ------------------------------------------------------------

void LevelView::SetTiles(const TileSet& tiles) {
    tiles_ = tiles.Clone();
    ++graphics_;
}

void LevelView::SetSprites(const SpriteSet& sprites) {
    sprites_ = sprites.Clone();
    ++graphics_;
}

void LevelView::SetViewZoom(int zoom) {
    // Upwards one step at a time, as Zoom In goes, so that no stored or asked-for zoom
    // passes its bound; downwards the tile set keeps a cell at least one pixel.
    zoom = std::clamp(zoom, -16, 16);
    tiles_.SetZoom(static_cast<int16_t>(std::min(zoom, 0)));
    while (tiles_.Zoom() < zoom && tiles_.RenderWidth() < kLargestCell && tiles_.RenderHeight() < kLargestCell)
        tiles_.SetZoom(static_cast<int16_t>(tiles_.Zoom() + 1));
    sprites_.SetZoom(tiles_.Zoom());
    ++graphics_;
}

void LevelView::ZoomBy(int steps) {
    // At -4 (one pixel a cell) a step out changes nothing.
    SetViewZoom(tiles_.Zoom() + steps);
    picEditHolder_Resize();
    RedrawLevel();
}

void LevelView::Zoom1x() {
    SetViewZoom(0);
    picEditHolder_Resize();
    RedrawLevel();
}

void LevelView::WheelZoom(int angle, QPointF position) {
    wheelZoom_ += angle;
    const int steps = wheelZoom_ / 120;
    wheelZoom_ -= steps * 120;
    if (steps == 0) return;
    const int px = RoundPixel(position.x()), py = RoundPixel(position.y());
    const int cellX = px / DrawnPixels(tiles_.RenderWidth()) + scrEditX_->value();
    const int cellY = py / DrawnPixels(tiles_.RenderHeight()) + scrEditY_->value();
    for (int i = 0; i < std::abs(steps); ++i) ZoomBy(steps > 0 ? 1 : -1);
    // The cell that was under the pointer comes back under it, as far as the bars allow.
    scrEditX_->setValue(cellX - px / DrawnPixels(tiles_.RenderWidth()));
    scrEditY_->setValue(cellY - py / DrawnPixels(tiles_.RenderHeight()));
}

void LevelView::SetGridShown(bool shown) {
    gridShown_ = shown;
    RedrawLevel();
}

// ---- What the tiles do ------------------------------------------------------------

void LevelView::SetTileProperties(const TileProperties& properties) {
    properties_ = properties;
    ++graphics_;
    UpdateAnimationTimer();
}

void LevelView::SetPropertiesShown(bool shown) {
    propertiesShown_ = shown;
    RedrawLevel();
}

void LevelView::SetAnimating(bool on) {
    animating_ = on;
    // Stopped, the cells show the tiles placed in them.
    if (!on) frameSlot_ = 0;
    UpdateAnimationTimer();
    RedrawLevel();
}

bool LevelView::AnimationTimerRunning() const { return animationTimer_->isActive(); }

void LevelView::SetFrameInterval(int milliseconds) { animationTimer_->setInterval(milliseconds); }

void LevelView::NextFrame() {
    frameSlot_ = (frameSlot_ + 1) % 4;
    RedrawLevel();
    UpdateAnimationTimer();
}

TileLook LevelView::Look() const {
    TileLook look;
    look.properties = &properties_;
    look.overlay = propertiesShown_;
    look.frameSlot = animating_ ? frameSlot_ : 0;
    if (overlayGraphics_ != graphics_) {
        overlayCache_.Clear();
        overlayGraphics_ = graphics_;
    }
    look.cache = &overlayCache_;
    return look;
}

bool LevelView::LoopInView() const {
    if (!properties_.Known()) return false;
    const Level& level = canvas_.CanvasLevel();
    const int sx = scrEditX_->value(), sy = scrEditY_->value();
    const int right = std::min<int>(level.Width(), sx + tiles_.PixelWToTiles(picEdit_->width()));
    const int bottom = std::min<int>(level.Height(), sy + tiles_.PixelHToTiles(picEdit_->height()));
    const std::vector<int16_t>& cells = level.TilePlane();
    for (int y = std::max(sy, 0); y < bottom; ++y)
        for (int x = std::max(sx, 0); x < right; ++x)
            if (properties_.Animates(cells[static_cast<std::size_t>(y) * level.Width() + x])) return true;
    return false;
}

void LevelView::UpdateAnimationTimer() {
    const bool run = animating_ && LoopInView();
    if (run && !animationTimer_->isActive())
        animationTimer_->start();
    else if (!run && animationTimer_->isActive())
        animationTimer_->stop();
}

void LevelView::SetPlanesShown(unsigned planes) {
    planesShown_ = planes & Level::kBothPlanes;
    RedrawLevel();
}

// ---- Layout and drawing -----------------------------------------------------------

void LevelView::picEditHolder_Resize() {
    const Level& level = canvas_.CanvasLevel();
    const int w = picEditHolder_->ClientWidth(), h = picEditHolder_->ClientHeight();
    const int bx = scrEditX_->height(), by = scrEditY_->width();
    const int pw = cmdLevelPreview_->width(), ph = cmdLevelPreview_->height();
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());

    // A value above a new maximum moves back and redraws. A cell larger than the holder
    // would give a page step of 0, which makes page clicks do nothing: it is held at 1.
    scrEditX_->setGeometry(0, h - bx, w - pw, bx);
    const int maxX = level.Width() - tiles_.PixelWToTiles(w - by) + 1;
    scrEditX_->setEnabled(maxX >= 1);
    SetScrollRange(scrEditX_, maxX, CellsCovering(w, rw) / 2);

    scrEditY_->setGeometry(w - by, 0, by, h - ph);
    const int maxY = level.Height() - tiles_.PixelHToTiles(h - bx) + 1;
    scrEditY_->setEnabled(maxY >= 1);
    SetScrollRange(scrEditY_, maxY, CellsCovering(h, rh) / 2);

    cmdLevelPreview_->move(w - pw, h - ph);
    picEdit_->setGeometry(0, 0, w - by, h - bx);
    if (viewMoved) viewMoved();
}

void LevelView::RedrawLevel() {
    shownValid_ = false;
    unpainted_ = QRegion();
    picEdit_->repaint();
}

void LevelView::UpdateLater() {
    shownValid_ = false;
    picEdit_->update();
}

void LevelView::ShowChanges(bool now) {
    // What an earlier call left to the next paint is painted now with the rest.
    unpainted_ += UpdateShown();
    if (unpainted_.isEmpty()) return;
    if (now) {
        const QRegion drawn = unpainted_;
        unpainted_ = QRegion();
        picEdit_->repaint(drawn);
    } else {
        picEdit_->update(unpainted_);
    }
}

void LevelView::InvalidateCells(const levelcells::CellRect& cells) {
    if (!cells.Empty()) stale_.push_back(cells);
}

void LevelView::RedrawCells(const levelcells::CellRect& cells) {
    InvalidateCells(cells);
    ShowChanges(true);
}

LevelView::ShownFrom LevelView::ShownNow() const {
    const Level& level = canvas_.CanvasLevel();
    return {picEdit_->size(),
            scrEditX_->value(),
            scrEditY_->value(),
            tiles_.Zoom(),
            graphics_,
            gridShown_,
            planesShown_,
            canvas_.Marked(),
            level.Width(),
            level.Height(),
            level.Number(),
            ButtonShadowColour(),
            propertiesShown_ && properties_.Known(),
            animating_ ? frameSlot_ : 0};
}

const Level& LevelView::ShownLevel(std::optional<Level>& copy) const {
    const Level& level = canvas_.CanvasLevel();
    // A tool that draws on release shows its cells over a copy of the level.
    const EditTool* tool = tools_ ? tools_->ShownTool() : nullptr;
    if (!tool || !tool->Previewing()) return level;
    copy.emplace(level);
    tool->Preview(*copy);
    return *copy;
}

void LevelView::DrawShown() {
    const QSize size = picEdit_->size();
    if (shown_.size() != size) shown_ = QImage(size, QImage::Format_RGB32);
    shownValid_ = false;
    stale_.clear();
    if (shown_.isNull()) return;
    std::optional<Level> copy;
    const Level& level = ShownLevel(copy);
    // As PictureBox::Render draws it.
    shown_.fill(picEdit_->BackColor());
    DrawWhole(shown_, level);
    shownFrom_ = ShownNow();
    shownTiles_ = level.TilePlane();
    shownInfo_ = level.InfoPlane();
    shownSelection_ = canvas_.Selection();
    const EditTool* tool = tools_ ? tools_->CurrentTool() : nullptr;
    shownOutline_ = tool ? tool->Outline() : levelcells::CellRect{};
    shownValid_ = true;
    // The view may have moved onto loops or off them.
    UpdateAnimationTimer();
}

QRegion LevelView::UpdateShown() {
    if (!shownValid_ || shown_.isNull() || !(ShownNow() == shownFrom_)) {
        DrawShown();
        return shown_.isNull() ? QRegion() : QRegion(shown_.rect());
    }
    std::optional<Level> copy;
    const Level& level = ShownLevel(copy);
    const int sx = scrEditX_->value(), sy = scrEditY_->value();
    const levelcells::CellRect window{sx, sy, tiles_.PixelWToTiles(shown_.width()), tiles_.PixelHToTiles(shown_.height())};
    // An object reaches right and down from its cell by up to the largest picture.
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());
    const levelcells::Cell reach{std::max(CellsCovering(sprites_.MaxRenderWidth() + 1, rw), 1) - 1,
                                 std::max(CellsCovering(sprites_.MaxRenderHeight() + 1, rh), 1) - 1};
    std::vector<levelcells::CellRect> cells =
        levelcells::ChangedAreas({shownTiles_, shownInfo_, level.Width(), level.Height()},
                                 {level.TilePlane(), level.InfoPlane(), level.Width(), level.Height()}, window, reach);
    for (const levelcells::CellRect& r : stale_) cells.push_back(r.Intersected(window));
    stale_.clear();
    // An outline that moved: the cells under its four sides, where it was and where it is.
    const EditTool* tool = tools_ ? tools_->CurrentTool() : nullptr;
    const levelcells::CellRect selection = canvas_.Selection();
    const levelcells::CellRect outline = tool ? tool->Outline() : levelcells::CellRect{};
    auto sides = [&](const levelcells::CellRect& r) {
        if (r.Empty()) return;
        for (const levelcells::CellRect& side : {levelcells::CellRect{r.left, r.top, r.width, 1},
                                                 levelcells::CellRect{r.left, r.Bottom(), r.width, 1},
                                                 levelcells::CellRect{r.left, r.top, 1, r.height},
                                                 levelcells::CellRect{r.Right(), r.top, 1, r.height}})
            cells.push_back(side.Intersected(window));
    };
    if (!(selection == shownSelection_)) sides(shownSelection_), sides(selection);
    if (!(outline == shownOutline_)) sides(shownOutline_), sides(outline);
    shownSelection_ = selection;
    shownOutline_ = outline;

    QRegion drawn;
    for (const levelcells::CellRect& r : cells)
        if (!r.Empty()) drawn += DrawCellsOfShown(level, r);
    if (drawn.isEmpty()) return drawn;
    // The cells changed out of view are drawn when they come into it, which is a scroll:
    // a whole redraw.
    shownTiles_ = level.TilePlane();
    shownInfo_ = level.InfoPlane();
    // The grid and the outlines over the cells drawn.
    DrawOverlays(shown_, drawn);
    // A tile of a loop may have been painted into view.
    UpdateAnimationTimer();
    return drawn;
}

void LevelView::PaintPart(QPainter& painter, const QRect& part) {
    // What changed since the picture was drawn and this paint does not cover is painted next.
    const QRegion drawn = UpdateShown();
    if (!drawn.isEmpty()) {
        const QRegion rest = drawn - painting_;
        if (!rest.isEmpty()) picEdit_->update(rest);
    }
    unpainted_ -= QRegion(part);
    if (!shown_.isNull()) painter.drawImage(part.topLeft(), shown_, part);
}

QRect LevelView::DrawCellsOfShown(const Level& level, const levelcells::CellRect& cells) {
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());
    const int sx = scrEditX_->value(), sy = scrEditY_->value();
    const QRect pixels =
        QRect((cells.left - sx) * rw, (cells.top - sy) * rh, cells.width * rw, cells.height * rh).intersected(shown_.rect());
    if (pixels.isEmpty()) return {};
    BlitTarget target;
    if (!BlitTargetOf(shown_, target)) return {};
    // Drawn onto just those pixels, so that the objects that reach out of them leave the
    // pixels outside as they are.
    BlitTarget part = target;
    part.bits = target.bits + pixels.top() * target.stride + pixels.left() * qsizetype{4};
    part.width = pixels.width();
    part.height = pixels.height();
    // The objects that can reach those cells, but none the whole area leaves out.
    const int reachX = std::max(CellsCovering(sprites_.MaxRenderWidth() + 1, rw), 1);
    const int reachY = std::max(CellsCovering(sprites_.MaxRenderHeight() + 1, rh), 1);
    const int left = sx + pixels.left() / rw, top = sy + pixels.top() / rh;
    const int across = CellsCovering(pixels.right() + 1, rw) - pixels.left() / rw;
    const int down = CellsCovering(pixels.bottom() + 1, rh) - pixels.top() / rh;
    const int spriteX = std::max(sx - Level::kSpriteReach, left - reachX);
    const int spriteY = std::max(sy - Level::kSpriteReach, top - reachY);
    const TileLook look = Look();
    level.DisplayCells(part, left, top, across, down, spriteX, spriteY, tiles_, sprites_, 0, 0, planesShown_, &look);
    return pixels;
}

void LevelView::picEdit_Paint(QImage& surface) {
    std::optional<Level> copy;
    DrawWhole(surface, ShownLevel(copy));
}

void LevelView::DrawWhole(QImage& surface, const Level& level) const {
    const TileLook look = Look();
    level.Display(surface, static_cast<int16_t>(scrEditX_->value()), static_cast<int16_t>(scrEditY_->value()), tiles_,
                  sprites_, 0, 0, -1, -1, planesShown_, &look);
    DrawOverlays(surface);
}

void LevelView::DrawOverlays(QImage& surface, const QRegion& clip) const {
    const Level& level = canvas_.CanvasLevel();
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());
    const int sx = scrEditX_->value(), sy = scrEditY_->value();
    QPainter painter(&surface);
    if (!clip.isEmpty()) painter.setClipRegion(clip);
    // Cell lines over the level, half-see-through grey so that they show on dark tiles and
    // light ones; at the smallest zooms they would cover it.
    if (gridShown_ && rw >= 4 && rh >= 4) {
        painter.setPen(QColor(128, 128, 128, 150));
        const int right = std::min(surface.width(), (level.Width() - sx) * rw);
        const int bottom = std::min(surface.height(), (level.Height() - sy) * rh);
        for (int x = 0; x <= right && right > 0; x += rw) painter.drawLine(x, 0, x, bottom - 1);
        for (int y = 0; y <= bottom && bottom > 0; y += rh) painter.drawLine(0, y, right - 1, y);
    }
    // A selection or a stamp: a black and white dashed outline just inside its cells.
    auto outline = [&](const levelcells::CellRect& r, QColor dash) {
        if (r.Empty()) return;
        const QRect box((r.left - sx) * rw, (r.top - sy) * rh, r.width * rw - 1, r.height * rh - 1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box);
        QPen dashes(dash, 1, Qt::CustomDashLine);
        dashes.setDashPattern({4, 4});
        painter.setPen(dashes);
        painter.drawRect(box);
    };
    outline(canvas_.Selection(), Qt::black);
    if (const EditTool* tool = tools_ ? tools_->CurrentTool() : nullptr) outline(tool->Outline(), QColor(200, 0, 160));
    // A cell the statistics window points at: a bold red frame around it, easy to find.
    if (const levelcells::CellRect& m = canvas_.Marked(); !m.Empty()) {
        painter.setPen(QPen(QColor(230, 0, 0), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect((m.left - sx) * rw - 2, (m.top - sy) * rh - 2, m.width * rw + 3, m.height * rh + 3));
    }
}

levelcells::Cell LevelView::CellAt(double X, double Y) const {
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());
    return {RoundPixel(X) / rw + scrEditX_->value(), RoundPixel(Y) / rh + scrEditY_->value()};
}

levelcells::Cell LevelView::FirstCell() const { return {scrEditX_->value(), scrEditY_->value()}; }

QRect LevelView::CellPixels(const levelcells::CellRect& cells) const {
    const int rw = DrawnPixels(tiles_.RenderWidth()), rh = DrawnPixels(tiles_.RenderHeight());
    return {(cells.left - scrEditX_->value()) * rw, (cells.top - scrEditY_->value()) * rh, cells.width * rw,
            cells.height * rh};
}

void LevelView::ShowPickerCursor(bool picking) {
    // Only a change touches the pointer: setting it again on every move would hand the
    // same cursor to the window system each time.
    if (picking == picEdit_->testAttribute(Qt::WA_SetCursor)) return;
    if (picking)
        picEdit_->setCursor(PickerCursor());
    else
        picEdit_->unsetCursor();
}

bool LevelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picEdit_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) painting_ = static_cast<QPaintEvent*>(event)->region();
    if (event->type() == QEvent::Leave && pointerLeft) pointerLeft();
    // The wheel scrolls the level: up and down, or sideways with Shift or a tilted wheel;
    // with Ctrl it zooms about the cell under the pointer.
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            WheelZoom(wheel->angleDelta().y(), wheel->position());
            return true;
        }
        QPoint delta = wheel->angleDelta();
        if (wheel->modifiers() & Qt::ShiftModifier) delta = QPoint(delta.y(), delta.x());
        // A notch (120) is three cells. Touchpads and fine wheels send much smaller
        // deltas: what is left below a cell is kept for the next event.
        wheelRemainder_ += delta;
        const int stepsX = wheelRemainder_.x() / kWheelPerCell, stepsY = wheelRemainder_.y() / kWheelPerCell;
        wheelRemainder_ -= QPoint(stepsX, stepsY) * kWheelPerCell;
        if (stepsX) scrEditX_->setValue(scrEditX_->value() - stepsX);
        if (stepsY) scrEditY_->setValue(scrEditY_->value() - stepsY);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
