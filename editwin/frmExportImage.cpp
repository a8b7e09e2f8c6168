/*
 * Builds the dialog that collects the options for an exported picture and tells its caller whether
 * to go on. The zoom list carries each exponent as item data, which SetZoom searches for and Zoom
 * reads back, so the wording of the entries is free to change. Nothing is drawn or written here.
 */
#include "frmExportImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

frmExportImage::frmExportImage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Image"));
    optWholeLevel = new QRadioButton(QStringLiteral("&Whole level"), this);
    optPartInView = new QRadioButton(QStringLiteral("&Part in view"), this);
    optWholeLevel->setChecked(true);
    lstZoom = new QComboBox(this);
    // Zoom -2 becomes "1/4x (4 pixels a cell)" and zoom 2 becomes "4x (64 pixels a cell)".
    for (int zoom = kMinZoom; zoom <= kMaxZoom; ++zoom) {
        const QString scale = zoom >= 0 ? QStringLiteral("%1x").arg(1 << zoom) : QStringLiteral("1/%1x").arg(1 << -zoom);
        lstZoom->addItem(QStringLiteral("%1 (%2 pixels a cell)").arg(scale).arg(zoom >= 0 ? 16 << zoom : 16 >> -zoom), zoom);
    }
    // The list must be filled by now, since SetZoom looks its entry up by data.
    SetZoom(0);
    chkSprites = new QCheckBox(QStringLiteral("&Sprites"), this);
    chkSprites->setChecked(true);
    chkGrid = new QCheckBox(QStringLiteral("&Grid"), this);

    auto* buttons = new QDialogButtonBox(this);
    ExportButton = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    ExportButton->setDefault(true);
    // The flag is cleared before the dialog closes. Escape and the title bar's close button bypass
    // this handler and so count as cancelling.
    connect(ExportButton, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    auto* part = new QVBoxLayout;
    part->addWidget(optWholeLevel);
    part->addWidget(optPartInView);
    form->addRow(QStringLiteral("Draw:"), part);
    form->addRow(QStringLiteral("&Zoom:"), lstZoom);
    auto* layers = new QVBoxLayout;
    layers->addWidget(chkSprites);
    layers->addWidget(chkGrid);
    form->addRow(QStringLiteral("With:"), layers);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
}

int frmExportImage::Zoom() const { return lstZoom->currentData().toInt(); }

// An out-of-range zoom picks the nearest entry, so 5 selects 2.
void frmExportImage::SetZoom(int zoom) {
    const int index = lstZoom->findData(std::clamp(zoom, kMinZoom, kMaxZoom));
    if (index >= 0) lstZoom->setCurrentIndex(index);
}
