/*
 * Builds two modal list dialogs and decides how damaged copies are reported. frmRecover turns its
 * entries into ticked rows in the same order, so the caller can ask Chosen about an entry by its
 * index once the dialog has closed with Cancelled false. TellDamagedCopies takes the message box
 * or frmDamagedCopies by the number of copies. Both dialogs take their starting size from
 * FitToScreen after their layout is built.
 */
#include "frmRecover.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "MessageBox.h"

namespace {

// Ends in a colon because the copies follow: after a blank line in the message box, in the list
// below in the dialog.
const QString kDamagedIntro = QStringLiteral(
    "These recovery copies are damaged and cannot be opened; they were set aside and will not be offered again:");

// A dialog of width x height, made smaller where the screen it opens on is smaller.
void FitToScreen(QDialog* dialog, int width, int height) {
    // A dialog not yet shown has no place of its own, so the parent's screen is taken where there
    // is a parent. With no screen at all the wanted size is used as it is.
    const QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen() : dialog->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The limit also keeps the user from dragging the dialog larger than the room. A wish of
        // 620 x 420 with 800 x 400 available gives 620 x 400.
        dialog->setMaximumSize(room.size());
        width = std::min(width, room.width());
        height = std::min(height, room.height());
    }
    dialog->resize(width, height);
}

}  // namespace

// Rows are appended in the order of entries and the list is never sorted here, so row n is entry
// n. Chosen depends on that; sorting the list would tie the ticks to the wrong levels.
frmRecover::frmRecover(const QList<Entry>& entries, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Recover Levels"));
    lblExplanation = new QLabel(
        QStringLiteral("These levels had changes that were not saved when Tessarine last ended.\n"
                       "The ticked levels open again with their changes, still to be saved; the others are "
                       "deleted.\nLater keeps them all until the next start."),
        this);
    lblExplanation->setWordWrap(true);
    lblCount = new QLabel(QStringLiteral("%1 levels").arg(entries.size()), this);
    // Ten entries show no count, eleven do.
    lblCount->setVisible(entries.size() > kListedWithoutCount);

    lstLevels = new QTreeWidget(this);
    lstLevels->setHeaderLabels({QStringLiteral("Level"), QStringLiteral("Episode"), QStringLiteral("Changed")});
    lstLevels->setRootIsDecorated(false);
    lstLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const Entry& e : entries) {
        auto* item = new QTreeWidgetItem(lstLevels);
        item->setText(0, e.FileName.isEmpty() ? QStringLiteral("Untitled") : e.FileName);
        item->setToolTip(0, e.Note.isEmpty() ? item->text(0) : item->text(0) + QStringLiteral(": ") + e.Note);
        item->setText(1, QString::number(e.Episode));
        item->setText(2, TimeText(e.Written));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the tick box appear; everything starts ticked, so pressing
        // Recover at once loses no level.
        item->setCheckState(0, Qt::Checked);
    }
    // The name column takes the room that is left. The stretch of the last column, which is on by
    // default, has to go off for that, and the other two are fitted after the rows are in, since
    // their width comes from the texts.
    lstLevels->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstLevels->header()->setStretchLastSection(false);
    for (int column : {1, 2}) lstLevels->resizeColumnToContents(column);
    if (lstLevels->topLevelItemCount() > 0) lstLevels->setCurrentItem(lstLevels->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(this);
    cmdRecover = buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    cmdLater = buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole);
    cmdRecover->setDefault(true);
    // Cancelled is cleared on this path alone, so Later, Esc and the window's close button all
    // leave it true.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplanation);
    layout->addWidget(lblCount);
    layout->addWidget(lstLevels, 1);
    layout->addWidget(buttons);
    FitToScreen(this, 620, 320);
}

// An index outside the list has no item and counts as not ticked.
bool frmRecover::Chosen(int index) const {
    const QTreeWidgetItem* item = lstLevels->topLevelItem(index);
    return item && item->checkState(0) == Qt::Checked;
}

// Shown in the user's local time, whatever zone the stored time is in. An invalid time gives an
// empty text.
QString frmRecover::TimeText(const QDateTime& written) {
    return written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

frmDamagedCopies::frmDamagedCopies(const QStringList& copies, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ProgramTitle());
    lblExplanation = new QLabel(kDamagedIntro, this);
    lblExplanation->setWordWrap(true);
    // Shown without a condition, unlike the count in frmRecover, because TellDamagedCopies opens
    // this dialog for long lists only.
    lblCount = new QLabel(QStringLiteral("%1 copies").arg(copies.size()), this);
    lstCopies = new QListWidget(this);
    lstCopies->addItems(copies);
    lstCopies->setSelectionMode(QAbstractItemView::NoSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplanation);
    layout->addWidget(lblCount);
    layout->addWidget(lstCopies, 1);
    layout->addWidget(buttons);
    FitToScreen(this, 620, 420);
}

// No copies, no message; up to 10 go into one box, and 11 or more open the dialog. Either way the
// call returns after the user has closed it.
void TellDamagedCopies(QWidget* owner, const QStringList& copies) {
    if (copies.isEmpty()) return;
    if (copies.size() <= kListedInABox) {
        ShowMessage(owner, MsgIcon::Exclamation, ProgramTitle(),
                    kDamagedIntro + QStringLiteral("\n\n") + copies.join(QLatin1Char('\n')), MsgButtons::OK);
        return;
    }
    frmDamagedCopies dialog(copies, owner);
    dialog.exec();
}
