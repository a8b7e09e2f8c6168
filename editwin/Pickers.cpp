#include "Pickers.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <vector>

#include "EditIcons.h"
#include "EditTool.h"
#include "Level.h"
#include "LevelStats.h"
#include "LevelView.h"
#include "MapMarkerPicture.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "PopupPalette.h"
#include "PressButton.h"
#include "TileText.h"
#include "ZoomedGraphics.h"

namespace {

constexpr int kBarThickness = 17;
constexpr int kTilesHeight = 61, kTilesDesignWidth = 552;
constexpr int kPaletteButtonWidth = 25, kPaletteButtonHeight = 57;
constexpr int kPreviewSide = 97;

QLabel* NumberLabel(QWidget* parent, int x, int y) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(x, y, 33, 17);
    return label;
}

PictureBox* PreviewBox(QWidget* parent, int x, int y) {
    auto* box = new PictureBox(parent);
    box->SetBackColor(qRgb(255, 255, 255));
    box->SetSunkenBorder(true);
    box->setGeometry(x, y, 36, 36);
    return box;
}

// A pop-up palette: hidden, sunken border, button-face background, with its scroll bar.
PictureBox* Palette(QWidget* parent, QScrollBar*& bar) {
    auto* palette = new PictureBox(parent);
    palette->SetSunkenBorder(true);
    palette->hide();
    bar = new QScrollBar(Qt::Vertical, palette);
    bar->resize(kBarThickness, bar->height());
    return palette;
}

}  // namespace

Pickers::Pickers(QWidget* window, QWidget* toolStrip, LevelView& view, const ToolCanvas& canvas)
    : QObject(window), window_(window), view_(view), canvas_(canvas) {
    CreateControls(toolStrip);
    CreatePalettes();
}

Pickers::~Pickers() = default;

void Pickers::CreateControls(QWidget* toolStrip) {
    // The tile strip, designed 552 pixels wide until the first layout.
    picTiles_ = new PictureBox(window_);
    picTiles_->SetSunkenBorder(true);
    picTiles_->setGeometry(0, 0, kTilesDesignWidth, kTilesHeight);
    picTiles_->onResize = [this] { picTiles_Resize(); };
    scrTiles_ = new QScrollBar(Qt::Horizontal, picTiles_);
    scrTiles_->setFocusPolicy(Qt::NoFocus);
    scrTiles_->resize(scrTiles_->width(), kBarThickness);
    cmdTiles_ = new PressButton(picTiles_);
    cmdSprites_ = new PressButton(picTiles_);
    cmdTiles_->setIcon(QPixmap::fromImage(TilesButtonPicture()));
    cmdSprites_->setIcon(QPixmap::fromImage(SpritesButtonPicture()));
    for (PressButton* b : {cmdTiles_, cmdSprites_}) {
        b->resize(kPaletteButtonWidth, kPaletteButtonHeight);
        b->setIconSize(QSize(16, 32));
    }
    picTiles_->onPaint = [this](QImage& surface) { picTiles_Paint(surface); };
    picTiles_->onMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        picTiles_MouseDown(b, s, x, y);
    };
    // The strip follows the thumb while it is dragged as well as every change of value.
    connect(scrTiles_, &QScrollBar::valueChanged, picTiles_, [this] { picTiles_->update(); });
    picTiles_->installEventFilter(this);  // its tooltips

    // The selected tiles and sprite, in the tool strip.
    for (int i = 0; i < 2; ++i) {
        picSelectedTile_[i] = PreviewBox(toolStrip, 6 + 40 * i, 6);
        lblSelectedTile_[i] = NumberLabel(toolStrip, 8 + 40 * i, 40);
        picSelectedTile_[i]->onPaint = [this, i](QImage& surface) { picSelectedTile_Paint(i, surface); };
    }
    picSelectedSprite_ = PreviewBox(toolStrip, 88, 6);
    lblSelectedSprite_ = NumberLabel(toolStrip, 90, 40);
    picSelectedSprite_->onPaint = [this](QImage& surface) { picSelectedSprite_Paint(surface); };

    // Pop-ups over the edit area, and the preview; hidden until used.
    picTileSelector_ = Palette(window_, scrTileSelector_);
    picSpriteSelector_ = Palette(window_, scrSpriteSelector_);
    picLevelPreview_ = new PictureBox(window_);
    picLevelPreview_->resize(kPreviewSide, kPreviewSide);
    picLevelPreview_->hide();
    picLevelPreview_->onPaint = [this](QImage& surface) { picLevelPreview_Paint(surface); };
    picLevelPreview_->onPaintPart = [this](QPainter& painter, const QRect& part) { PaintPreviewPart(painter, part); };
    PressButton* preview = view_.cmdLevelPreview();
    preview->onMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        cmdLevelPreview_MouseDown(b, s, x, y);
    };
    preview->onMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        cmdLevelPreview_MouseMove(b, s, x, y);
    };
    preview->onMouseUp = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        cmdLevelPreview_MouseUp(b, s, x, y);
    };
    // A hold whose release a menu or dialog took closes the preview as the release does.
    preview->onReleaseLost = [this] { cmdLevelPreview_MouseUp(Qt::NoButton, Qt::NoModifier, 0, 0); };
}

void Pickers::CreatePalettes() {
    // The two pop-up palettes: one mechanism, tiles or sprites, drawn at the pickers' zoom.
    tilePalette_ = std::make_unique<PopupPalette>(window_, cmdTiles_, picTileSelector_, scrTileSelector_);
    tilePalette_->itemSize = [this] { return TileSizeAtZoom(view_.Tiles(), kPickerZoom); };
    tilePalette_->itemCount = [this] { return int(view_.Tiles().Count()); };
    tilePalette_->itemDrawer = [this] {
        return [tiles = TilesAtZoom(view_.Tiles(), kPickerZoom)](const BlitTarget& dest, int item, int x, int y) {
            tiles.DrawOn(dest, ClampToInt16(item), x, y, ButtonShadowColour());
        };
    };
    tilePalette_->opening = [this] {
        if (chooseMode) chooseMode(0);
    };
    tilePalette_->currentItem = [this](Qt::MouseButtons Button) { return selectedTiles_[ButtonSlot(Button)]; };
    tilePalette_->selectAt = [this](Qt::MouseButtons Button, int16_t X, int16_t Y) { SelectTileAt(Button, X, Y); };
    tilePalette_->marks = [this](int item) { return HeldMarks(item); };
    tilePalette_->describe = [this](int item) { return TileText(item, view_.Properties()); };

    spritePalette_ = std::make_unique<PopupPalette>(window_, cmdSprites_, picSpriteSelector_, scrSpriteSelector_);
    spritePalette_->itemSize = [this] {
        const SpriteSet sprites = SpritesAtZoom(view_.Sprites(), kPickerZoom);
        return QSize(sprites.MaxRenderWidth(), sprites.MaxRenderHeight());
    };
    spritePalette_->itemCount = [this] {
        return OnMap() ? int(levelstats::MapPaletteValues().size()) : int(view_.Sprites().Count());
    };
    spritePalette_->itemDrawer = [this] {
        const QRgb back = picSpriteSelector_->BackColor();
        const bool map = OnMap();
        return [sprites = SpritesAtZoom(view_.Sprites(), kPickerZoom), back, map, this](const BlitTarget& dest,
                                                                                       int item, int x, int y) {
            const QSize box(sprites.MaxRenderWidth() + 1, sprites.MaxRenderHeight() + 1);
            if (map && item > 0 && item < int(levelstats::MapPaletteValues().size()))
                DrawMapMarker(dest, MapSelection(item), x, y, box, back);
            else if (item >= -1 && item < sprites.Count())
                sprites.DrawOn(dest, static_cast<int16_t>(item), x, y, true, back);
            else  // past the last sprite: the empty box an opaque sprite would have had
                FillBox(dest, x, y, box.width(), box.height(), back);
        };
    };
    spritePalette_->opening = [this] {
        if (chooseMode) chooseMode(1);
    };
    spritePalette_->currentItem = [this](Qt::MouseButtons) {
        return OnMap() ? ClampToInt16(MapItem(selectedSprite_)) : selectedSprite_;
    };
    spritePalette_->selectAt = [this](Qt::MouseButtons, int16_t X, int16_t Y) { SelectSpriteAt(X, Y); };
    spritePalette_->marks = [this](int item) {
        return item == (OnMap() ? MapItem(selectedSprite_) : int(selectedSprite_)) ? 1 : 0;
    };
    spritePalette_->describe = [this](int item) {
        return SpriteText(OnMap() ? MapSelection(item) : ClampToInt16(item));
    };
}

// ---- Selected tiles and the strip ------------------------------------------------

void Pickers::TilesChanged() {
    // The strip's range, from its width at this moment.
    const int w = picTiles_->ClientWidth();
    const int cell = TileSizeAtZoom(view_.Tiles(), kPickerZoom).width() + 4;
    const int visible = CellsCovering(w, cell);
    // A set with fewer tiles than the strip shows, or a strip narrower than two cells,
    // still gives a range the bar can take.
    SetScrollRange(scrTiles_, view_.Tiles().Count() - visible + 1, visible / 2);
    scrTiles_->setEnabled(true);
}

void Pickers::LevelChanged() {
    if (!picLevelPreview_->isVisible()) return;
    const QRegion drawn = UpdatePreviewShown();
    if (!drawn.isEmpty()) picLevelPreview_->update(drawn.translated(picLevelPreview_->contentsRect().topLeft()));
}

void Pickers::picTiles_Resize() {
    const int w = picTiles_->ClientWidth(), h = picTiles_->ClientHeight();
    const QPoint origin = picTiles_->contentsRect().topLeft();
    const int buttons = cmdTiles_->width() + cmdSprites_->width();
    scrTiles_->setGeometry(origin.x(), origin.y() + h - scrTiles_->height(), w - buttons, scrTiles_->height());
    cmdTiles_->move(origin.x() + w - buttons, origin.y());
    cmdSprites_->move(origin.x() + w - cmdSprites_->width(), origin.y());
}

void Pickers::SetSelectedTile(int Index, int16_t Tile) {
    if (Index < 0 || Index > 1) return;
    selectedTiles_[Index] = Tile;
    picSelectedTile_[Index]->update();
    lblSelectedTile_[Index]->setText(QString::number(Tile));
    // The marks of the held tiles move.
    picTiles_->update();
    if (picTileSelector_->isVisible()) picTileSelector_->update();
    // Bring the tile near the middle of the strip. The half-width counts tiles without
    // their margins, so the tile lands somewhat right of the middle.
    const int rw = std::max(TileSizeAtZoom(view_.Tiles(), kPickerZoom).width(), 1);
    const int v = Tile - (scrTiles_->width() / rw) / 2;
    scrTiles_->setValue(std::clamp(v, scrTiles_->minimum(), scrTiles_->maximum()));
    if (choiceChanged) choiceChanged();
}

void Pickers::picSelectedTile_Paint(int Index, QImage& surface) {
    TilesAtZoom(view_.Tiles(), kPickerZoom).Draw(selectedTiles_[Index], surface, 0, 0);
}

void Pickers::picTiles_Paint(QImage& surface) {
    BlitTarget target;
    if (!BlitTargetOf(surface, target)) return;
    const TileSet tiles = TilesAtZoom(view_.Tiles(), kPickerZoom);
    const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
    const int cell = rw + 4;
    const QRgb outline = picTiles_->palette().color(QPalette::ButtonText).rgb();
    const QRgb filler = ButtonShadowColour();
    // One cell more than can be seen; whatever lies beyond the edge is cut off.
    const int n = tiles.PixelWToTiles(surface.width()) + 1;
    const int first = scrTiles_->value();
    for (int i = 0; i < n; ++i) {
        const int left = 3 + i * cell;
        if (left >= target.width) break;
        tiles.DrawOn(target, ClampToInt16(first + i), left + 1, 2, filler);
        OutlineBox(target, left, 1, rw + 2, rh + 2, outline);
        MarkBox(target, left, 1, rw + 2, rh + 2, HeldMarks(first + i));
    }
}

int Pickers::StripTileAt(double X) const {
    const int cell = TileSizeAtZoom(view_.Tiles(), kPickerZoom).width() + 4;
    // Each column starts one pixel left of its outline: of the two background pixels
    // between outlines, the left belongs to the left tile and the right to the right.
    int t = (RoundPixel(X) - 2) / cell + scrTiles_->value();
    if (t < 0) t = 0;
    if (t >= view_.Tiles().Count()) t = view_.Tiles().Count() - 1;
    return t;
}

void Pickers::picTiles_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double) {
    SetSelectedTile(ButtonSlot(Button), ClampToInt16(StripTileAt(X)));
}

bool Pickers::OnMap() const { return canvas_.CanvasLevel().Number() == levelstats::kMapLevelNumber; }

int16_t Pickers::MapSelection(int item) const {
    const std::vector<int16_t>& values = levelstats::MapPaletteValues();
    if (item <= 0 || item >= int(values.size())) return 0;  // the start is sprite 0
    return values[size_t(item)];
}

int Pickers::MapItem(int16_t selected) const {
    const std::vector<int16_t>& values = levelstats::MapPaletteValues();
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] == selected) return int(i);
    return selected == 0 || selected == levelstats::kStartValue ? 0 : -1;
}

int Pickers::HeldMarks(int tile) const {
    return (tile == selectedTiles_[0] ? 1 : 0) | (tile == selectedTiles_[1] ? 2 : 0);
}

QString Pickers::SpriteText(int16_t sprite) const {
    const Level& level = canvas_.CanvasLevel();
    // Sprite 0 of the palette is the player, placed as the start value.
    const int16_t value = sprite == 0 ? levelstats::kStartValue : sprite;
    return QString::fromStdString(
        levelstats::ObjectLabel(level.Episode(), value, level.Number() == levelstats::kMapLevelNumber));
}

void Pickers::SelectTileAt(Qt::MouseButtons Button, int16_t X, int16_t Y) {
    int16_t t;
    if (tilePalette_->ItemAt(X, Y, t)) SetSelectedTile(ButtonSlot(Button), t);
}

bool Pickers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picTiles_ && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const double x = help->pos().x() - picTiles_->contentsRect().left();
        if (view_.Tiles().Count() > 0)
            QToolTip::showText(help->globalPos(), TileText(StripTileAt(x), view_.Properties()), picTiles_);
        else
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- Selected sprite --------------------------------------------------------------

void Pickers::SetSelectedSprite(int16_t Sprite) {
    selectedSprite_ = Sprite;
    picSelectedSprite_->update();
    lblSelectedSprite_->setText(QString::number(Sprite));
    if (picSpriteSelector_->isVisible()) picSpriteSelector_->update();
    if (choiceChanged) choiceChanged();
}

// A sprite larger than the box shows its top-left part; one that cannot be drawn
// leaves the box white.
void Pickers::picSelectedSprite_Paint(QImage& surface) {
    BlitTarget target;
    if (OnMap() && MapItem(selectedSprite_) > 0 && BlitTargetOf(surface, target)) {
        DrawMapMarker(target, selectedSprite_, 0, 0, QSize(32, 32), picSelectedSprite_->BackColor());
        return;
    }
    SpritesAtZoom(view_.Sprites(), kPickerZoom)
        .Draw(selectedSprite_, surface, 0, 0, true, picSelectedSprite_->BackColor());
}

void Pickers::SelectSpriteAt(int16_t X, int16_t Y) {
    int16_t t;
    if (spritePalette_->ItemAt(X, Y, t)) SetSelectedSprite(OnMap() ? MapSelection(t) : t);
}

// ---- Level preview ----------------------------------------------------------------

void Pickers::cmdLevelPreview_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, double, double) {
    const Level& level = canvas_.CanvasLevel();
    const QSize cell = TileSizeAtZoom(view_.Tiles(), kPreviewZoom);
    // The inside is the whole level at the preview zoom, whatever the border is.
    const int frameW = picLevelPreview_->width() - picLevelPreview_->ClientWidth();
    const int frameH = picLevelPreview_->height() - picLevelPreview_->ClientHeight();
    const int w = frameW + level.Width() * cell.width();
    const int h = frameH + level.Height() * cell.height();
    picLevelPreview_->resize(w, h);
    // Centred on the button's top-left corner, kept inside the window on the right and
    // at the bottom; a preview larger than the window is cut off at the left and top.
    const QPoint button = view_.cmdLevelPreview()->mapTo(window_, QPoint(0, 0));
    int left = button.x() - w / 2;
    int top = button.y() - h / 2;
    if (left + w > window_->width()) left = window_->width() - w;
    if (top + h > window_->height()) top = window_->height() - h;
    picLevelPreview_->move(left, top);
    previewShown_ = QImage();  // drawn afresh for each hold
    picLevelPreview_->raise();
    picLevelPreview_->show();
    previewActive_ = true;
}

void Pickers::cmdLevelPreview_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers, double X, double Y) {
    if (Button == Qt::NoButton || !previewActive_) return;
    const QSize cell = TileSizeAtZoom(view_.Tiles(), kPreviewZoom);
    const QPointF pointer = view_.cmdLevelPreview()->mapTo(window_, QPointF(X, Y));
    const QPoint inner = picLevelPreview_->pos() + picLevelPreview_->contentsRect().topLeft();
    const int cx = RoundPixel(pointer.x() - inner.x()) / std::max(cell.width(), 1);
    const int cy = RoundPixel(pointer.y() - inner.y()) / std::max(cell.height(), 1);
    // The pointed cell goes to the middle of the view at the present zoom.
    const TileSet& viewTiles = view_.Tiles();
    const PictureBox* holder = view_.picEditHolder();
    const int vx = cx - CellsCovering(holder->ClientWidth(), DrawnPixels(viewTiles.RenderWidth())) / 2;
    const int vy = cy - CellsCovering(holder->ClientHeight(), DrawnPixels(viewTiles.RenderHeight())) / 2;
    // While the preview is held the bars' own change handling does not redraw, so
    // this is the one redraw of the move.
    QScrollBar* sx = view_.scrEditX();
    QScrollBar* sy = view_.scrEditY();
    const QRect before = PreviewOutline();
    sx->setValue(std::clamp(vx, sx->minimum(), sx->maximum()));
    sy->setValue(std::clamp(vy, sy->minimum(), sy->maximum()));
    view_.RedrawLevel();
    // Its outline of the part on view moves along: the pixels of the old one and the new.
    const QRect after = PreviewOutline();
    if (after != before) {
        const QPoint client = picLevelPreview_->contentsRect().topLeft();
        picLevelPreview_->update(QRegion(before.translated(client)) + QRegion(after.translated(client)));
    }
}

void Pickers::cmdLevelPreview_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, double, double) {
    picLevelPreview_->hide();
    previewActive_ = false;
}

void Pickers::picLevelPreview_Paint(QImage& surface) {
    const Level& level = canvas_.CanvasLevel();
    const TileSet tiles = TilesAtZoom(view_.Tiles(), kPreviewZoom);
    level.Display(surface, 0, 0, tiles, SpritesAtZoom(view_.Sprites(), kPreviewZoom), 0, 0, -1, -1);
    DrawPreviewOutline(surface);
}

QRect Pickers::PreviewOutline() const {
    // The part of the level that the edit area shows, as far as the level reaches.
    const Level& level = canvas_.CanvasLevel();
    const QSize cell = TileSizeAtZoom(view_.Tiles(), kPreviewZoom);
    const TileSet& viewTiles = view_.Tiles();
    const int pw = cell.width(), ph = cell.height();
    const int columns = CellsCovering(view_.picEdit()->width(), DrawnPixels(viewTiles.RenderWidth()));
    const int rows = CellsCovering(view_.picEdit()->height(), DrawnPixels(viewTiles.RenderHeight()));
    const int left = view_.scrEditX()->value(), top = view_.scrEditY()->value();
    const int right = std::min(left + columns, int(level.Width())), bottom = std::min(top + rows, int(level.Height()));
    if (right <= left || bottom <= top) return {};
    // The white line lies just inside the cells, the black one around it.
    return QRect(left * pw - 1, top * ph - 1, (right - left) * pw + 2, (bottom - top) * ph + 2);
}

void Pickers::DrawPreviewOutline(QImage& surface, QPoint origin) const {
    const QRect outline = PreviewOutline();
    if (outline.isEmpty()) return;
    QPainter painter(&surface);
    painter.translate(-origin);
    const QRect box = outline.adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(box);
}

QRegion Pickers::UpdatePreviewShown() {
    const Level& level = canvas_.CanvasLevel();
    const QSize size(picLevelPreview_->ClientWidth(), picLevelPreview_->ClientHeight());
    const TileSet tiles = TilesAtZoom(view_.Tiles(), kPreviewZoom);
    const SpriteSet sprites = SpritesAtZoom(view_.Sprites(), kPreviewZoom);
    // The level is drawn once a hold, and again if its size or the graphics changed meanwhile.
    const bool fits = !previewShown_.isNull() && previewShown_.size() == size &&
                      previewTiles_ == view_.Tiles().Tiles().cacheKey() && previewSprites_ == view_.Sprites().Count() &&
                      previewLevelSize_ == QSize(level.Width(), level.Height());
    QRegion drawn;
    if (!fits) {
        previewShown_ = QImage(size, QImage::Format_RGB32);
        if (previewShown_.isNull()) return {};
        previewShown_.fill(picLevelPreview_->BackColor());
        level.Display(previewShown_, 0, 0, tiles, sprites, 0, 0, -1, -1);
        previewTiles_ = view_.Tiles().Tiles().cacheKey();
        previewSprites_ = view_.Sprites().Count();
        previewLevelSize_ = QSize(level.Width(), level.Height());
        drawn = previewShown_.rect();
    } else {
        // Otherwise only the cells that changed, with what objects changed among them cover.
        BlitTarget target;
        if (!BlitTargetOf(previewShown_, target)) return {};
        const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
        const int reachX = std::max(CellsCovering(sprites.MaxRenderWidth() + 1, rw), 1);
        const int reachY = std::max(CellsCovering(sprites.MaxRenderHeight() + 1, rh), 1);
        const levelcells::CellRect window{0, 0, tiles.PixelWToTiles(size.width()), tiles.PixelHToTiles(size.height())};
        const std::vector<levelcells::CellRect> cells = levelcells::ChangedAreas(
            {previewTileCells_, previewInfoCells_, level.Width(), level.Height()},
            {level.TilePlane(), level.InfoPlane(), level.Width(), level.Height()}, window, {reachX - 1, reachY - 1});
        for (const levelcells::CellRect& r : cells) {
            const QRect pixels = QRect(r.left * rw, r.top * rh, r.width * rw, r.height * rh).intersected(previewShown_.rect());
            if (pixels.isEmpty()) continue;
            BlitTarget part = target;
            part.bits = target.bits + pixels.top() * target.stride + pixels.left() * qsizetype{4};
            part.width = pixels.width();
            part.height = pixels.height();
            level.DisplayCells(part, r.left, r.top, r.width, r.height, r.left - reachX, r.top - reachY, tiles, sprites, 0,
                               0);
            drawn += pixels;
        }
    }
    previewTileCells_ = level.TilePlane();
    previewInfoCells_ = level.InfoPlane();
    return drawn;
}

void Pickers::PaintPreviewPart(QPainter& painter, const QRect& part) {
    // What changed outside this part is painted next.
    const QRegion drawn = UpdatePreviewShown() - QRegion(part);
    if (!drawn.isEmpty()) picLevelPreview_->update(drawn.translated(picLevelPreview_->contentsRect().topLeft()));
    if (previewShown_.isNull()) return;
    // The part with the outline over it, as a whole paint draws it.
    QImage shown = previewShown_.copy(part);
    DrawPreviewOutline(shown, part.topLeft());
    painter.drawImage(part.topLeft(), shown);
}
