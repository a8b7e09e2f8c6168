/*
 * Builds the form of two number boxes with a hint below them. The caller gives the limits, runs
 * the dialog and reads txtAcross and txtDown if Cancelled is false; the shift itself happens
 * elsewhere.
 */
#include "frmShift.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmShift::frmShift(int maxAcross, int maxDown, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Shift Level"));
    auto number = [this](int most) {
        auto* box = new QSpinBox(this);
        // The same limit both ways: 18 allows -18 to 18. Both boxes start at 0, which means no
        // move along that side.
        box->setRange(-most, most);
        box->setSuffix(QStringLiteral(" cells"));
        return box;
    };
    txtAcross = number(maxAcross);
    txtDown = number(maxDown);
    lblAcross = new QLabel(QStringLiteral("Move &right by:"), this);
    lblDown = new QLabel(QStringLiteral("Move &down by:"), this);
    lblAcross->setBuddy(txtAcross);
    lblDown->setBuddy(txtDown);
    lblHow = new QLabel(QStringLiteral("Negative numbers move left and up. The border stays; cells moved "
                                       "past it are dropped, and the cells left behind are emptied."),
                        this);
    lblHow->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    OKButton->setDefault(true);
    // Cancelled changes here and nowhere else, so Esc and the close button count as Cancel.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(lblAcross, txtAcross);
    form->addRow(lblDown, txtDown);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblHow);
    layout->addWidget(buttons);
    // The first number is selected, so it can be typed over at once.
    txtAcross->setFocus();
    txtAcross->selectAll();
}
