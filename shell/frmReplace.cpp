/*
 * Asks for two signed 16-bit numbers, the one to look for and the one to write in its place. The
 * two constructor flags change only the wording; the range and the way the result is read stay the
 * same. The caller reads both boxes after the modal run, once Cancelled is false.
 */
#include "frmReplace.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmReplace::frmReplace(bool objects, bool inSelection, QWidget* parent) : QDialog(parent) {
    setWindowTitle(objects ? QStringLiteral("Replace Object") : QStringLiteral("Replace Tile"));
    const QString what = objects ? QStringLiteral("object value") : QStringLiteral("tile");
    auto number = [this] {
        auto* box = new QSpinBox(this);
        box->setRange(-32768, 32767);  // any word a cell can hold, as a signed number
        return box;
    };
    txtFind = number();
    txtReplace = number();
    lblFind = new QLabel(QStringLiteral("&Replace %1:").arg(what), this);
    lblReplace = new QLabel(QStringLiteral("&With %1:").arg(what), this);
    // The & in a label works as a shortcut only through its buddy: Alt+R goes to the first box,
    // Alt+W to the second.
    lblFind->setBuddy(txtFind);
    lblReplace->setBuddy(txtReplace);
    lblWhere = new QLabel(inSelection ? QStringLiteral("In the selected cells.") : QStringLiteral("In the whole level."), this);

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(lblFind, txtFind);
    form->addRow(lblReplace, txtReplace);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblWhere);
    layout->addWidget(buttons);
    // The number starts out selected, so typing replaces it.
    txtFind->setFocus();
    txtFind->selectAll();
}
