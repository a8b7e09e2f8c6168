// The pickers of the edit window: the tile strip with the two selected tiles (left and
// right button) and their previews, the selected sprite and its preview, the pop-up tile
// and sprite palettes (PopupPalette), and the level preview that scrolls the edit area
// while it is held. They draw the view's pictures at their own zoom (ZoomedGraphics.h).
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LevelView;
class PictureBox;
class PopupPalette;
class PressButton;
class QImage;
class QLabel;
class QPainter;
class QScrollBar;
class QWidget;
class ToolCanvas;

class Pickers : public QObject {
public:
    // window: the edit window, whose client coordinates the palettes' picks use; toolStrip:
    // where the selected tile and sprite previews go; canvas: the level.
    Pickers(QWidget* window, QWidget* toolStrip, LevelView& view, const ToolCanvas& canvas);
    ~Pickers() override;

    // A palette opens in its mode: 0 tiles, 1 sprites.
    std::function<void(int mode)> chooseMode;
    // A tile or the sprite was chosen.
    std::function<void()> choiceChanged;

    // ---- Selections ----
    int16_t SelectedTile(int slot) const { return selectedTiles_[slot]; }
    int16_t SelectedSprite() const { return selectedSprite_; }
    void SetSelectedTile(int Index, int16_t Tile);
    void SetSelectedSprite(int16_t Sprite);
    // Choose the palette item under (X, Y), in window client pixels, if the point lies
    // on that palette: for the slot of Button, or the one selected sprite.
    void SelectTileAt(Qt::MouseButtons Button, int16_t X, int16_t Y);
    void SelectSpriteAt(int16_t X, int16_t Y);
    // The view has another tile set: the strip's range follows.
    void TilesChanged();
    // The level changed: a preview held open shows it as it now is.
    void LevelChanged();

    // ---- Surfaces ----
    void picTiles_Resize();
    void picTiles_Paint(QImage& surface);
    void picTiles_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void picSelectedTile_Paint(int Index, QImage& surface);
    void picSelectedSprite_Paint(QImage& surface);
    bool PreviewActive() const { return previewActive_; }
    void cmdLevelPreview_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void cmdLevelPreview_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void cmdLevelPreview_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void picLevelPreview_Paint(QImage& surface);

    PictureBox* picTiles() const { return picTiles_; }
    QScrollBar* scrTiles() const { return scrTiles_; }
    PressButton* cmdTiles() const { return cmdTiles_; }
    PressButton* cmdSprites() const { return cmdSprites_; }
    PictureBox* picSelectedTile(int slot) const { return picSelectedTile_[slot]; }
    QLabel* lblSelectedTile(int slot) const { return lblSelectedTile_[slot]; }
    PictureBox* picSelectedSprite() const { return picSelectedSprite_; }
    QLabel* lblSelectedSprite() const { return lblSelectedSprite_; }
    PictureBox* picTileSelector() const { return picTileSelector_; }
    QScrollBar* scrTileSelector() const { return scrTileSelector_; }
    PictureBox* picSpriteSelector() const { return picSpriteSelector_; }
    QScrollBar* scrSpriteSelector() const { return scrSpriteSelector_; }
    PictureBox* picLevelPreview() const { return picLevelPreview_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(QWidget* toolStrip);
    void CreatePalettes();
    // The strip's tile under x (clamped into the tile set), the marks of the buttons that
    // hold a tile (1 left, 2 right), and the tooltip text of a sprite palette slot.
    int StripTileAt(double X) const;
    int HeldMarks(int tile) const;
    QString SpriteText(int16_t sprite) const;
    // On a map the sprite palette offers the places it marks: the start (as sprite 0), then
    // the entrances to levels 1-16, each followed by its block. The selected sprite is then
    // the info value itself (0 for the start).
    bool OnMap() const;
    int16_t MapSelection(int item) const;
    int MapItem(int16_t selected) const;
    // The preview's outline of the view: the pixels its two lines cover (none when the
    // view shows no cell of the level).
    QRect PreviewOutline() const;
    // Draws it on surface, whose top-left pixel is the preview's pixel origin.
    void DrawPreviewOutline(QImage& surface, QPoint origin = QPoint()) const;
    // A paint of part of the preview: the level from the picture kept of it while the
    // preview is held, drawn again whenever the level or its graphics differ, and the
    // outline over it.
    void PaintPreviewPart(QPainter& painter, const QRect& part);
    // Brings that picture up to date: all of it for a new hold, a level of another size or
    // other graphics, else the cells that changed. The pixels drawn.
    QRegion UpdatePreviewShown();

    QWidget* window_;
    LevelView& view_;
    const ToolCanvas& canvas_;
    int16_t selectedTiles_[2] = {0, 0};
    int16_t selectedSprite_ = 0;
    bool previewActive_ = false;

    PictureBox* picTiles_;
    QScrollBar* scrTiles_;
    PressButton* cmdTiles_;
    PressButton* cmdSprites_;
    PictureBox* picSelectedTile_[2];
    QLabel* lblSelectedTile_[2];
    PictureBox* picSelectedSprite_;
    QLabel* lblSelectedSprite_;
    PictureBox* picTileSelector_;
    QScrollBar* scrTileSelector_;
    PictureBox* picSpriteSelector_;
    QScrollBar* scrSpriteSelector_;
    PictureBox* picLevelPreview_;
    std::unique_ptr<PopupPalette> tilePalette_, spritePalette_;
    QImage previewShown_;  // the level at the preview's zoom, without the outline
    qint64 previewTiles_ = 0;
    int previewSprites_ = -1;
    QSize previewLevelSize_;
    std::vector<int16_t> previewTileCells_, previewInfoCells_;
};
