/*
 * Builds the form of two number boxes, each with a picture and a name beside it. The constructor
 * makes all widgets but leaves pictures and names blank; ShowItems, called once afterwards,
 * connects them to the numbers. The caller reads the boxes after the dialog has closed with
 * Cancelled false.
 */
#include "frmReplace.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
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
    // The buddies make Alt+R and Alt+W jump to the boxes, as a label cannot take the focus itself.
    lblFind->setBuddy(txtFind);
    lblReplace->setBuddy(txtReplace);
    lblWhere = new QLabel(inSelection ? QStringLiteral("In the selected cells.") : QStringLiteral("In the whole level."), this);

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    OKButton->setDefault(true);
    // Only OK clears Cancelled; Esc and the close button go through reject and leave it true.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Each number with what it stands for beside it.
    auto row = [this](QSpinBox* box, QLabel*& picture, QLabel*& name) {
        // picture and name are references to the dialog's members, so this fills imgFind,
        // lblFindName and their counterparts. They hold no valid pointer before row has run.
        picture = new QLabel(this);
        name = new QLabel(this);
        // A fixed size keeps the row from moving when pictures of other sizes come up.
        picture->setFixedSize(34, 34);
        picture->setAlignment(Qt::AlignCenter);
        name->setMinimumWidth(200);
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(picture);
        line->addWidget(name, 1);
        return line;
    };
    auto* form = new QFormLayout;
    form->addRow(lblFind, row(txtFind, imgFind, lblFindName));
    form->addRow(lblReplace, row(txtReplace, imgReplace, lblReplaceName));
    for (QLabel* picture : {imgFind, imgReplace}) picture->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblWhere);
    layout->addWidget(buttons);
    // With the number selected, typing replaces it.
    txtFind->setFocus();
    txtFind->selectAll();
}

// Either function may be null; its label then stays as it is. A second call would add connections
// beside the first ones, not replace them.
void frmReplace::ShowItems(std::function<QPixmap(int)> picture, std::function<QString(int)> name) {
    auto follow = [picture, name](QSpinBox* box, QLabel* image, QLabel* text) {
        // Captures by value, because it goes on being called long after ShowItems has returned.
        auto show = [=](int value) {
            if (picture) {
                image->setPixmap(picture(value));
                image->show();
            }
            if (name) text->setText(name(value));
        };
        connect(box, &QSpinBox::valueChanged, image, show);
        // valueChanged reports changes only, so the number already in the box is shown by hand.
        show(box->value());
    };
    follow(txtFind, imgFind, lblFindName);
    follow(txtReplace, imgReplace, lblReplaceName);
}
