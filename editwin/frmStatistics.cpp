#include "frmStatistics.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

#include "Level.h"
#include "SpriteSet.h"
#include "TileProperties.h"
#include "TileSet.h"

namespace {

constexpr int kIconSide = 48; // larger sprites are shown scaled down to this

// Sprite picture k of the statistics table is the picture of info value k + 1, which
// is sprite slot k + 1 of a sprite set.
int16_t SpriteSlot(const levelstats::StatRow& row) { return int16_t(row.picture + 1); }

// The picture of a row at natural size; null when the graphics have none.
QImage RowImage(const levelstats::StatRow& row, const TileSet& tiles, const SpriteSet& sprites,
                const QColor& background) {
    if (!row.sprite) {
        QImage image(tiles.Width(), tiles.Height(), QImage::Format_RGB32);
        image.fill(background);
        tiles.Draw(row.picture, image, 0, 0);
        return image;
    }
    const int16_t slot = SpriteSlot(row);
    const int w = sprites.Width(slot), h = sprites.Height(slot);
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
    QImage box(kIconSide, image.height(), QImage::Format_RGB32);
    box.fill(background);
    QPainter painter(&box);
    painter.drawImage((kIconSide - image.width()) / 2, 0, image);
    painter.end();
    return QPixmap::fromImage(box);
}

QString CellText(const levelstats::Cell& cell) { return QStringLiteral("(%1, %2)").arg(cell.x).arg(cell.y); }

} // namespace

frmStatistics::frmStatistics(const Level& level, const TileSet& tiles, const SpriteSet& sprites, QWidget* parent,
                             const TileProperties* properties)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Level Statistics"));

    const levelstats::LevelView view{level.Episode(), level.Width(), level.Height(), level.TilePlane(),
                                     level.InfoPlane(), level.Number() == levelstats::kMapLevelNumber};
    levelstats::CheckContext context;
    if (tiles.Count() > 0)
        context.tileCount = tiles.Count();
    // With the game's table the item tiles count by what it says they give.
    if (properties && properties->Known()) context.properties = properties;
    stats_ = levelstats::Count(view, context.properties);
    findings_ = levelstats::Check(view, context);

    // Drawn at natural size, whatever zoom the window's copies have.
    const TileSet naturalTiles = tiles.Clone();
    const SpriteSet naturalSprites = sprites.Clone();

    lstCounts = new QTreeWidget(this);
    lstCounts->setRootIsDecorated(false);
    lstCounts->setSelectionMode(QAbstractItemView::NoSelection);
    lstCounts->setFocusPolicy(Qt::NoFocus);
    lstCounts->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Points"), QStringLiteral("Count")});
    lstCounts->setIconSize(QSize(kIconSide, kIconSide));
    const QColor background = lstCounts->palette().color(QPalette::Base);
    const auto& rows = levelstats::StatRows(level.Episode());
    for (size_t r = 0; r < rows.size(); ++r) {
        auto* item = new QTreeWidgetItem(lstCounts);
        item->setText(colItem, QString::fromStdString(rows[r].Title(level.Episode())));
        const QPixmap picture = RowPicture(rows[r], naturalTiles, naturalSprites, background);
        if (!picture.isNull()) item->setIcon(colItem, QIcon(picture));
        if (rows[r].points > 0) item->setText(colPoints, QString::number(rows[r].points));
        item->setText(colCount, QString::number(stats_.counts[r]));
        item->setTextAlignment(colPoints, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
    }
    lstCounts->header()->setSectionResizeMode(colItem, QHeaderView::Stretch);
    lstCounts->header()->setSectionResizeMode(colPoints, QHeaderView::ResizeToContents);
    lstCounts->header()->setSectionResizeMode(colCount, QHeaderView::ResizeToContents);

    lblTotalScore = new QLabel(QString::fromLatin1(levelstats::kTotalLabel) + QString::number(stats_.totalScore), this);

    lblFindings = new QLabel(findings_.empty() ? QStringLiteral("No problems found.") : QStringLiteral("Problems:"), this);
    lstFindings = new QListWidget(this);
    for (const auto& finding : findings_) {
        QString text = QString::fromStdString(finding.message);
        if (!finding.cells.empty()) text += QStringLiteral(", first at ") + CellText(finding.cells.front());
        auto* item = new QListWidgetItem(text, lstFindings);
        if (!finding.cells.empty()) item->setToolTip(QStringLiteral("Double-click to scroll there"));
    }
    lstFindings->setVisible(!findings_.empty());
    connect(lstFindings, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstFindings_DblClick(lstFindings->row(item)); });

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCounts, 3);
    layout->addWidget(lblTotalScore);
    layout->addWidget(lblFindings);
    layout->addWidget(lstFindings, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    resize(560, 640);
}

void frmStatistics::lstFindings_DblClick(int Index) {
    if (Index < 0 || size_t(Index) >= findings_.size()) return;
    const auto& cells = findings_[size_t(Index)].cells;
    if (cells.empty() || !GoToCell) return;
    GoToCell(int16_t(cells.front().x), int16_t(cells.front().y));
}
