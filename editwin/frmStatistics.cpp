/*
 * Shows a level's item counts, total score and problems in a dialog that can stay open beside the
 * editor. ShowLevel has levelstats do the counting and checking, keeps the results and rebuilds
 * both lists from them. A double click in the problem list is turned back into indexes into those
 * kept findings and ends in the GoToCell callback. The list rows must therefore stay in the order
 * of the findings and their cells.
 */
#include "frmStatistics.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace {

constexpr int kIconSide = 48; // larger sprites are shown scaled down to this

// Sprite picture k of the statistics table is the picture of info value k + 1, which
// is sprite slot k + 1 of a sprite set.
int16_t SpriteSlot(const levelstats::StatRow& row) { return int16_t(row.picture + 1); }

// The picture of a row at natural size; null when the graphics have none.
QImage RowImage(const levelstats::StatRow& row, const TileSet& tiles, const SpriteSet& sprites,
                const QColor& background) {
    // Tiles and sprites differ in size: a tile takes the set's common width and height, while each
    // sprite slot has its own.
    if (!row.sprite) {
        QImage image(tiles.Width(), tiles.Height(), QImage::Format_RGB32);
        image.fill(background);
        tiles.Draw(row.picture, image, 0, 0);
        return image;
    }
    const int16_t slot = SpriteSlot(row);
    const int w = sprites.Width(slot), h = sprites.Height(slot);
    // A null image means there is no picture, and ShowLevel then leaves the row without an icon.
    if (slot >= sprites.Count() || w <= 0 || h <= 0) return {};
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    sprites.Draw(slot, image, 0, 0, false);
    return image;
}

// The picture centred in a box kIconSide wide (shrunk to fit when larger, pixels kept
// sharp), so that the texts of all rows line up.
QPixmap RowPicture(const levelstats::StatRow& row, const TileSet& tiles, const SpriteSet& sprites,
                   const QColor& background) {
    QImage image = RowImage(row, tiles, sprites, background);
    if (image.isNull()) return {};
    if (image.width() > kIconSide || image.height() > kIconSide)
        image = image.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Only the width is padded; the height stays that of the picture. A 16 x 16 tile gets 16
    // pixels of background on its left, (48 - 16) / 2, while a 96 x 64 sprite is first shrunk to
    // 48 x 32 and fills the width.
    QImage box(kIconSide, image.height(), QImage::Format_RGB32);
    box.fill(background);
    QPainter painter(&box);
    painter.drawImage((kIconSide - image.width()) / 2, 0, image);
    // The painter has to let go of the image before it is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(box);
}

QString CellLabel(const levelstats::Cell& cell) { return QString::fromStdString(levelstats::CellText(cell)); }

// Rows as high as their text needs when it wraps at the column's width.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A finding has depth 1 and a cell beneath it depth 2; each level moves the text right by
        // one indentation.
        int depth = 1;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++depth;
        // With a column of 300 and an indentation of 20, a cell row has 300 - 40 - 8 = 252 pixels
        // for its text. The floor of 40 keeps the width usable while the column is still tiny.
        const int width = std::max(40, tree_->columnWidth(0) - depth * tree_->indentation() - 8);
        // The rectangle is made so tall that only its width limits the text, and the height that
        // comes back is what the wrapped lines need.
        const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                                                           index.data(Qt::DisplayRole).toString());
        return QSize(width, text.height() + 4);
    }

protected:
    // Painting has to wrap as sizeHint measured, or a tall row would show its text on a single
    // line.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    // Not owned: the tree is this delegate's parent and deletes it.
    QTreeWidget* tree_;
};

} // namespace

// The dialog keeps clones of both sets, so it does not depend on the caller's sets after
// construction.
frmStatistics::frmStatistics(const TileSet& tiles, const SpriteSet& sprites, QWidget* parent)
    : QDialog(parent), tiles_(tiles.Clone()), sprites_(sprites.Clone()) {
    setWindowTitle(QStringLiteral("Level Statistics"));
    // Not modal, so the level window stays usable while the user works through the findings.
    setModal(false);

    lstCounts = new QTreeWidget(this);
    lstCounts->setRootIsDecorated(false);
    lstCounts->setSelectionMode(QAbstractItemView::NoSelection);
    lstCounts->setFocusPolicy(Qt::NoFocus);
    lstCounts->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Points"), QStringLiteral("Count")});
    lstCounts->setIconSize(QSize(kIconSide, kIconSide));
    lstCounts->header()->setSectionResizeMode(colItem, QHeaderView::Stretch);
    lstCounts->header()->setSectionResizeMode(colPoints, QHeaderView::ResizeToContents);
    lstCounts->header()->setSectionResizeMode(colCount, QHeaderView::ResizeToContents);

    lblTotalScore = new QLabel(this);
    lblFindings = new QLabel(this);
    lstFindings = new QTreeWidget(this);
    lstFindings->setHeaderHidden(true);
    // A message wraps to the window's width rather than being cut short.
    lstFindings->setWordWrap(true);
    lstFindings->setTextElideMode(Qt::ElideNone);
    lstFindings->setUniformRowHeights(false);
    lstFindings->header()->setStretchLastSection(true);
    lstFindings->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // setItemDelegate takes no ownership; the delegate is freed because the tree was given as its
    // parent.
    lstFindings->setItemDelegate(new WrappingDelegate(lstFindings));
    connect(lstFindings, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { FindingDoubleClicked(item); });

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCounts, 3);
    layout->addWidget(lblTotalScore);
    layout->addWidget(lblFindings);
    layout->addWidget(lstFindings, 2);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    resize(560, 640);
}

// Can be called again to refresh the dialog: both lists are cleared and refilled, and the stored
// results replaced.
void frmStatistics::ShowLevel(const Level& level, const levelstats::CheckContext& context) {
    const levelstats::LevelView view{level.Episode(), level.Width(), level.Height(), level.TilePlane(),
                                     level.InfoPlane(), level.Number() == levelstats::kMapLevelNumber};
    // With the game's table the item tiles count by what it says they give.
    stats_ = levelstats::Count(view, context.properties);
    // Kept as a member because a later double click looks its cells up here by row number.
    findings_ = levelstats::Check(view, context);

    lstCounts->clear();
    const QColor background = lstCounts->palette().color(QPalette::Base);
    const auto& rows = levelstats::StatRows(level.Episode());
    const bool map = view.mapLevel;
    // r indexes the row table and the counts alike, so rows skipped on a map do not shift the
    // counts of those that follow.
    for (size_t r = 0; r < rows.size(); ++r) {
        // On a map the info values mark places, listed by name below, not objects.
        if (map && rows[r].sprite) continue;
        auto* item = new QTreeWidgetItem(lstCounts);
        item->setText(colItem, QString::fromStdString(rows[r].Title(level.Episode())));
        const QPixmap picture = RowPicture(rows[r], tiles_, sprites_, background);
        if (!picture.isNull()) item->setIcon(colItem, QIcon(picture));
        // An item worth no points has its Points column left blank instead of showing 0.
        if (rows[r].points > 0) item->setText(colPoints, QString::number(rows[r].points));
        item->setText(colCount, QString::number(stats_.counts[r]));
        item->setTextAlignment(colPoints, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A map's places, by name, after the items.
    for (const levelstats::MapMarker& marker : levelstats::MapMarkers(view)) {
        auto* item = new QTreeWidgetItem(lstCounts);
        item->setText(colItem, QString::fromStdString(marker.name + " at " + levelstats::CellsText(marker.cells)));
        item->setText(colCount, QString::number(marker.cells.size()));
        item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTotalScore->setText(QString::fromLatin1(levelstats::kTotalLabel) + QString::number(stats_.totalScore));

    lblFindings->setText(findings_.empty() ? QStringLiteral("No problems found.") : QStringLiteral("Problems:"));
    lstFindings->clear();
    for (const auto& finding : findings_) {
        auto* item = new QTreeWidgetItem(lstFindings, QStringList{QString::fromStdString(finding.message)});
        item->setToolTip(0, QString::fromStdString(finding.message) +
                                (finding.cells.empty() ? QString() : QStringLiteral("\nDouble-click to select the cell")));
        // The children are added in the order of the cells, which lets a child's index serve as
        // the cell's index when it is double-clicked.
        for (const levelstats::Cell& cell : finding.cells) {
            auto* at = new QTreeWidgetItem(item, QStringList{CellLabel(cell)});
            at->setToolTip(0, QStringLiteral("Double-click to select the cell"));
        }
    }
    // With no findings the list is hidden, and the layout gives its room to the counts.
    lstFindings->setVisible(!findings_.empty());
}

// Row heights depend on the column width through sizeHint, so a new width needs a new layout. The
// base class goes first, so that the dialog has handled its own resize.
void frmStatistics::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    lstFindings->doItemsLayout();
}

// Rows may have been filled before the dialog was visible, when the column did not yet have its
// final width, so they are measured again on showing.
void frmStatistics::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    lstFindings->doItemsLayout();
}

// Translates the clicked row into indexes: a cell row passes its finding and its own position, so
// the second cell under the first finding gives 0 and 1. A finding's own row passes only the
// finding.
void frmStatistics::FindingDoubleClicked(QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item->parent())
        lstFindings_DblClick(lstFindings->indexOfTopLevelItem(parent), parent->indexOfChild(item));
    else
        lstFindings_DblClick(lstFindings->indexOfTopLevelItem(item));
}

// A negative Cell stands for the first cell of the finding. Nothing happens for an index out of
// range, for a finding without cells, or while no GoToCell callback is set.
void frmStatistics::lstFindings_DblClick(int Index, int Cell) {
    if (Index < 0 || size_t(Index) >= findings_.size()) return;
    const auto& cells = findings_[size_t(Index)].cells;
    const size_t which = Cell < 0 ? 0 : size_t(Cell);
    if (which >= cells.size() || !GoToCell) return;
    GoToCell(int16_t(cells[which].x), int16_t(cells[which].y));
}
