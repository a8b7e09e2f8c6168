// The edit window as part of the workbench: its title with the modified mark, the planes
// View shows, the mode commands of the Tools menu, File/Export Image, and what the main
// window's docks read from the window and choose in it.
#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "AtomicFile.h"
#include "CommandTrace.h"
#include "EditHost.h"
#include "FileNames.h"
#include "LevelFiles.h"
#include "LevelView.h"
#include "MessageBox.h"
#include "PickerMath.h"
#include "Pickers.h"
#include "PictureBox.h"
#include "SelectTool.h"
#include "ToolHost.h"
#include "Utils.h"
#include "ZoomedGraphics.h"
#include "cCommonDialog.h"
#include "frmEdit.h"
#include "frmExportImage.h"

namespace {

// Makes a menu command owned by the given widget, so Qt deletes it along with that widget. The
// action is put in no menu here; the caller places it. An empty key sequence leaves it without a
// shortcut.
QAction* MenuItem(QWidget* owner, const QString& text, QKeySequence key, std::function<void()> handler) {
    auto* action = new QAction(text, owner);
    if (!key.isEmpty()) action->setShortcut(key);
    ConnectCommand(action, owner, std::move(handler));
    return action;
}

// Pixels a side of cells drawn 16 x 2^zoom pixels each.
long long PictureSide(int cells, int zoom) {
    // The 16LL makes the product 64-bit, so a huge level at a high zoom gives its true size for
    // LevelPicture to reject instead of overflowing. Shifting by a negative count is undefined,
    // hence the two branches: 100 cells give 3200 pixels at zoom 1 and 400 at zoom -2.
    const long long pixels = 16LL * cells;
    return zoom >= 0 ? pixels << zoom : pixels >> -zoom;
}

}  // namespace

// Adds this window's commands to menus that are already filled. mnuFileClose must exist by now,
// because it serves as an insertion point; the mode buttons are touched only when a mode command
// runs.
void frmEdit::BuildWorkbenchItems(QMenu* file, QMenu* view, QMenu* tools) {
    // Beside the Export submenu when there is one, else before Close.
    mnuFileExportImage = MenuItem(this, QStringLiteral("Export &Image..."), QKeySequence(), [this] { mnuFileExportImage_Click(); });
    // The loop stops one short of the end because it takes the item after the Export submenu. If
    // that submenu is the last entry, before stays null and the item goes ahead of Close.
    const QList<QAction*> items = file->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        if (items[i]->menu() && items[i]->menu()->title() == QStringLiteral("&Export")) before = items[i + 1];
    if (before) {
        file->insertAction(before, mnuFileExportImage);
    } else {
        file->insertAction(mnuFileClose, mnuFileExportImage);
        file->insertSeparator(mnuFileClose);
    }

    view->addSeparator();
    mnuViewShowTiles = MenuItem(this, QStringLiteral("Show &Tiles"), QKeySequence(Qt::CTRL | Qt::Key_1),
                                [this] { mnuViewShowTiles_Click(); });
    mnuViewShowSprites = MenuItem(this, QStringLiteral("Show &Sprites"), QKeySequence(Qt::CTRL | Qt::Key_2),
                                  [this] { mnuViewShowSprites_Click(); });
    // Both items start checked, which has to agree with a view that begins by showing both planes.
    // From then on the click handlers derive the shown planes from the check marks.
    for (QAction* a : {mnuViewShowTiles, mnuViewShowSprites}) {
        a->setCheckable(true);
        a->setChecked(true);
        view->addAction(a);
    }

    // The mode buttons as menu items with keys; either side follows the other.
    tools->addSeparator();
    // An action group is exclusive by default, so checking one mode item unchecks the other.
    auto* modes = new QActionGroup(this);
    // The command checks the mode button instead of setting Mode itself, so the menu, the key and
    // the button all take the same path.
    mnuToolsTileMode = MenuItem(this, QStringLiteral("&Tile Mode"), QKeySequence(Qt::Key_T), [this] { optMode[0]->setChecked(true); });
    mnuToolsSpriteMode =
        MenuItem(this, QStringLiteral("&Sprite Mode"), QKeySequence(Qt::Key_S), [this] { optMode[1]->setChecked(true); });
    for (QAction* a : {mnuToolsTileMode, mnuToolsSpriteMode}) {
        a->setCheckable(true);
        modes->addAction(a);
        tools->addAction(a);
    }
    // The group checks nothing by itself, so the first state is taken from the current Mode.
    mnuToolsTileMode->setChecked(Mode == 0);
    mnuToolsSpriteMode->setChecked(Mode == 1);
}

// ---- Title ------------------------------------------------------------------------

void frmEdit::UpdateTitle() {
    // Qt replaces the [*] placeholder with the modified mark while the window is flagged as
    // modified, and drops it otherwise. Without the placeholder the flag would not show in the
    // title.
    setWindowTitle(DocumentName() + QStringLiteral("[*]"));
    setWindowModified(document_.IsModified());
}

// Gives the name without its folder. A level that has no file yet is "Untitled 3" when its number
// is 3, and plain "Untitled" when the number is zero or less.
QString frmEdit::DocumentName() const {
    if (document_.FileName().empty())
        return untitledNumber_ > 0 ? QStringLiteral("Untitled %1").arg(untitledNumber_) : QStringLiteral("Untitled");
    return FileNameForDisplay(QFileInfo(FileName()).fileName());
}

// ---- Planes -----------------------------------------------------------------------

void frmEdit::mnuViewShowTiles_Click() {
    // Sets or clears just the tile bit, so the choice made for the sprites survives. With both
    // planes shown, unchecking this item leaves kInfoPlane alone.
    const unsigned planes = view_->PlanesShown();
    view_->SetPlanesShown(mnuViewShowTiles->isChecked() ? planes | Level::kTilePlane : planes & ~unsigned{Level::kTilePlane});
}

void frmEdit::mnuViewShowSprites_Click() {
    const unsigned planes = view_->PlanesShown();
    view_->SetPlanesShown(mnuViewShowSprites->isChecked() ? planes | Level::kInfoPlane
                                                          : planes & ~unsigned{Level::kInfoPlane});
}

// Returns true when the stroke must be dropped, after telling the user why in the status bar. Ctrl
// has to be the sole modifier to be let through: Ctrl with Shift is tested like ordinary painting.
bool frmEdit::RefusePaintInHiddenPlane(Qt::KeyboardModifiers Shift) {
    // Ctrl picks, and a selection writes nothing: both work on hidden planes.
    if (Shift == Qt::ControlModifier) return false;
    // The cast gives null for any other tool, and also when there is no current tool, so both go
    // on to the plane test.
    if (dynamic_cast<const SelectTool*>(tools_->CurrentTool())) return false;
    // The stamp writes both planes, the other tools the plane of the mode.
    const unsigned written = tools_->Stamp() != nullptr ? Level::kBothPlanes
                             : Mode == 0                ? Level::kTilePlane
                                                        : Level::kInfoPlane;
    return RefuseHiddenPlanes(written, QStringLiteral("painted"));
}

// Returns false without a message when every plane to be written is shown. Tiles are tested first:
// if a stamp meets two hidden planes, the message names the tiles, and the sprites are reported on
// the next try once the tiles are back. The word in done completes the sentence, as "painted"
// does.
bool frmEdit::RefuseHiddenPlanes(unsigned written, const QString& done) {
    const unsigned shown = view_->PlanesShown();
    QString hidden, item;
    if ((written & Level::kTilePlane) && !(shown & Level::kTilePlane)) {
        hidden = QStringLiteral("tiles");
        item = QStringLiteral("Show Tiles");
    } else if ((written & Level::kInfoPlane) && !(shown & Level::kInfoPlane)) {
        hidden = QStringLiteral("sprites");
        item = QStringLiteral("Show Sprites");
    } else {
        return false;
    }
    StatusMessage(QStringLiteral("The %1 are hidden, so nothing is %2 there: View/%3 shows them again.").arg(hidden, done, item));
    return true;
}

// ---- The docks' view of the window ------------------------------------------------

const TileSet& frmEdit::ShownTiles() const { return view_->Tiles(); }

const SpriteSet& frmEdit::ShownSprites() const { return view_->Sprites(); }

const TileProperties& frmEdit::ShownProperties() const { return view_->Properties(); }

// The pickers hold the choice, so the docks and the window read the same value and no second copy
// has to be kept in step.
int16_t frmEdit::ChosenTile(int slot) const { return pickers_->SelectedTile(slot); }

int16_t frmEdit::ChosenSprite() const { return pickers_->SelectedSprite(); }

// Selects the tile for the slot, then switches to tile mode through its button, so a choice made
// in a dock while in sprite mode can be painted at once.
void frmEdit::ChooseTile(int slot, int16_t tile) {
    SetSelectedTile(slot, tile);
    optMode[0]->setChecked(true);
}

// The counterpart of ChooseTile: the sprite is selected first, then sprite mode is switched on
// through its button.
void frmEdit::ChooseSprite(int16_t sprite) {
    SetSelectedSprite(sprite);
    optMode[1]->setChecked(true);
}

// The scroll bars count in cells, so their values are the first column and row on view. The far
// edges are cut to the level: with 20 columns on view from column 50 of a level 64 wide, right is
// 64 and the width 14.
QRect frmEdit::CellsOnView() const {
    const Level& level = CurrentLevel();
    const TileSet& tiles = view_->Tiles();
    const int columns = CellsCovering(view_->picEdit()->width(), DrawnPixels(tiles.RenderWidth()));
    const int rows = CellsCovering(view_->picEdit()->height(), DrawnPixels(tiles.RenderHeight()));
    const int left = view_->scrEditX()->value(), top = view_->scrEditY()->value();
    const int right = std::min(left + columns, int(level.Width())), bottom = std::min(top + rows, int(level.Height()));
    // A scroll position beyond the level would make the differences negative; the floor of 0 turns
    // that into an empty rectangle, which LevelPicture recognises.
    return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

// Puts the cell in the middle by scrolling to half a view before it: with 20 columns on view, x =
// 30 gives a left column of 20. Near the level's edges the clamp wins, and the cell ends up off
// centre.
void frmEdit::CentreViewOn(int x, int y) {
    const TileSet& tiles = view_->Tiles();
    const PictureBox* holder = view_->picEditHolder();
    QScrollBar* sx = view_->scrEditX();
    QScrollBar* sy = view_->scrEditY();
    sx->setValue(std::clamp(x - CellsCovering(holder->ClientWidth(), DrawnPixels(tiles.RenderWidth())) / 2, sx->minimum(),
                            sx->maximum()));
    sy->setValue(std::clamp(y - CellsCovering(holder->ClientHeight(), DrawnPixels(tiles.RenderHeight())) / 2,
                            sy->minimum(), sy->maximum()));
}

// ---- File/Export Image ------------------------------------------------------------

QImage frmEdit::LevelPicture(const PictureOptions& options) const {
    const Level& level = CurrentLevel();
    // The part in view is measured at the window's own zoom, while the picture is drawn at the
    // zoom in the options. The same cells are exported, at whatever size was chosen.
    const QRect cells = options.wholeLevel ? QRect(0, 0, level.Width(), level.Height()) : CellsOnView();
    if (cells.isEmpty()) return {};
    const long long w = PictureSide(cells.width(), options.zoom), h = PictureSide(cells.height(), options.zoom);
    // The order matters: the product is evaluated only after both sides have passed their limit,
    // which keeps it small. A side below 1 can arise when a strong reduction shifts a few cells
    // down to nothing.
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return {};
    // The picture gets tile and sprite sets of its own at the export zoom, so the view keeps its
    // sets. The sprites take their zoom from the new tile set, which keeps the two in step.
    const TileSet tiles = TilesAtZoom(view_->Tiles(), static_cast<int16_t>(options.zoom));
    const SpriteSet sprites = SpritesAtZoom(view_->Sprites(), tiles.Zoom());
    QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    // QImage is null when its memory cannot be had, so this failure reaches the caller in the same
    // way as a refused size.
    if (picture.isNull()) return {};
    // A new QImage holds undefined pixels, so whatever the planes leave undrawn needs a defined
    // colour.
    picture.fill(Qt::black);
    // The cells are drawn from the picture's top left corner. Whether sprites appear depends on
    // the options alone, not on the planes the view is showing.
    level.Display(picture, static_cast<int16_t>(cells.left()), static_cast<int16_t>(cells.top()), tiles, sprites, 0, 0,
                  static_cast<int16_t>(cells.width()), static_cast<int16_t>(cells.height()),
                  options.sprites ? Level::kBothPlanes : Level::kTilePlane);
    // The grid as the edit area draws it, where cells are large enough for it.
    const int rw = DrawnPixels(tiles.RenderWidth()), rh = DrawnPixels(tiles.RenderHeight());
    // Below 4 pixels a cell the lines would cover much of the picture: 16-pixel cells reduced to a
    // quarter still get a grid, reduced to an eighth they do not.
    if (options.grid && rw >= 4 && rh >= 4) {
        QPainter painter(&picture);
        painter.setPen(QColor(128, 128, 128, 150));
        // Each line runs along the left or top edge of a cell, so there is no closing line at the
        // right and bottom. The pen is partly transparent and lets the picture show through.
        for (int x = 0; x < picture.width(); x += rw) painter.drawLine(x, 0, x, picture.height() - 1);
        for (int y = 0; y < picture.height(); y += rh) painter.drawLine(0, y, picture.width() - 1, y);
    }
    return picture;
}

// Runs the whole export: ask for the options, draw, ask for the file name, encode and write. The
// picture is made before the file dialog opens, so a size that cannot be drawn is reported before
// the user has picked a name.
void frmEdit::mnuFileExportImage_Click() {
    QWidget* owner = host_ ? host_->DialogOwner() : this;
    frmExportImage dialog(owner);
    // The dialog starts from what the window shows now. SetZoom limits the value to the zooms on
    // offer, so a view zoomed further in starts at the largest of them.
    dialog.SetZoom(view_->Zoom());
    dialog.chkSprites->setChecked(view_->PlanesShown() & Level::kInfoPlane);
    dialog.chkGrid->setChecked(view_->GridShown());
    dialog.exec();
    if (dialog.Cancelled) return;
    PictureOptions options;
    options.wholeLevel = dialog.optWholeLevel->isChecked();
    options.zoom = dialog.Zoom();
    options.sprites = dialog.chkSprites->isChecked();
    options.grid = dialog.chkGrid->isChecked();

    // The size is worked out again because a null picture carries none, and the message needs the
    // numbers that were refused.
    const QRect cells = options.wholeLevel ? QRect(0, 0, CurrentLevel().Width(), CurrentLevel().Height()) : CellsOnView();
    const long long w = PictureSide(cells.width(), options.zoom), h = PictureSide(cells.height(), options.zoom);
    const QImage picture = LevelPicture(options);
    if (picture.isNull()) {
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("A picture of %1 x %2 pixels cannot be made (at most %3 pixels, and %4 a side).\n\n"
                                   "Choose a smaller zoom or the part in view.")
                        .arg(w)
                        .arg(h)
                        .arg(kMaxPicturePixels)
                        .arg(kMaxPictureSide),
                    MsgButtons::OK);
        return;
    }

    cCommonDialog files;
    // Only the last extension is dropped for the suggestion, so "cave.old.lvl" suggests
    // "cave.old.png".
    const QString base = document_.FileName().empty() ? QStringLiteral("level") : QFileInfo(FileName()).completeBaseName();
    QString filename = base + QStringLiteral(".png"), title, filter = QStringLiteral("PNG Pictures|*.png");
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    if (!files.ChooseSaveFileName(filename, title, true, filter, filterIndex, LevelDialogFolder(FileName()),
                                  QStringLiteral("Export Image"), QStringLiteral("png"), owner, flags))
        return;
    // The extension is added only to a name without any dot; "map.v2" stays as typed. The contents
    // are PNG either way, since the format is named when saving.
    if (!QFileInfo(filename).fileName().contains(QLatin1Char('.'))) filename += QStringLiteral(".png");

    // Encoded in memory, then written in one step: a failed write leaves no cut picture.
    QByteArray png;
    // The buffer writes into png, so png must outlive it and is complete once save has returned.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fileio::FileResult written;
    if (picture.save(&buffer, "PNG")) {
        written = fileio::WriteFileAtomic(
            FileNameBytes(filename),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<std::size_t>(png.size())));
    } else {
        written = fileio::FileResult(false, "the picture could not be encoded as PNG");
    }
    // An encoding failure and a write failure both arrive here as a false result, with the cause
    // in its message.
    if (!written) {
        ShowMessage(this, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The picture could not be written to\n%1\n\n%2")
                        .arg(FileNameForDisplay(filename), QString::fromStdString(written.message)),
                    MsgButtons::OK);
        return;
    }
    StatusMessage(QStringLiteral("Exported a picture of %1 x %2 pixels to %3.")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(FileNameForDisplay(QFileInfo(filename).fileName())));
}
