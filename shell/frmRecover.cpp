/*
 * Builds a list with one ticked row per entry, to be run modally by the caller. Row order is the
 * contract between the two sides: the caller hands over its entries, runs the dialog, tests
 * Cancelled and then asks Chosen with the same indexes. No level is opened or deleted here.
 */
#include "frmRecover.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmRecover::frmRecover(const QList<Entry>& entries, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Recover Levels"));
    lblExplanation = new QLabel(
        QStringLiteral("These levels had changes that were not saved when Tessarine last ended.\n"
                       "The ticked levels open again with their changes, still to be saved; the others are "
                       "deleted.\nLater keeps them all until the next start."),
        this);
    lblExplanation->setWordWrap(true);

    lstLevels = new QTreeWidget(this);
    lstLevels->setHeaderLabels({QStringLiteral("Level"), QStringLiteral("Episode"), QStringLiteral("Changed")});
    lstLevels->setRootIsDecorated(false);
    lstLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are appended in the order of the entries and sorting stays off. Chosen finds a row by
    // its entry's index, so a sorted list would report the ticks of the wrong levels.
    for (const Entry& e : entries) {
        auto* item = new QTreeWidgetItem(lstLevels);
        item->setText(0, e.FileName.isEmpty() ? QStringLiteral("Untitled") : e.FileName);
        item->setToolTip(0, item->text(0));
        item->setText(1, QString::number(e.Episode));
        item->setText(2, TimeText(e.Written));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box shows only once a state is set. Starting ticked means that pressing
        // Recover at once reopens every level.
        item->setCheckState(0, Qt::Checked);
    }
    lstLevels->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstLevels->header()->setStretchLastSection(false);
    for (int column : {1, 2}) lstLevels->resizeColumnToContents(column);
    if (lstLevels->topLevelItemCount() > 0) lstLevels->setCurrentItem(lstLevels->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(this);
    cmdRecover = buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    cmdLater = buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole);
    cmdRecover->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Cancelled = false;
        accept();
    });
    // Esc ends in reject() too, so Cancelled keeps its initial true.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplanation);
    layout->addWidget(lstLevels, 1);
    layout->addWidget(buttons);
    resize(620, 320);
}

bool frmRecover::Chosen(int index) const {
    const QTreeWidgetItem* item = lstLevels->topLevelItem(index);
    // topLevelItem gives null for an index outside the list, which counts as not ticked.
    return item && item->checkState(0) == Qt::Checked;
}

QString frmRecover::TimeText(const QDateTime& written) {
    return written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
