#include "frmProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

#include "MessageBox.h"
#include "PlaceCursor.h"

namespace {

constexpr int kMinWidth = 24, kMaxWidth = 170, kMinHeight = 17, kMaxHeight = 170;

}  // namespace

frmProperties::frmProperties(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Level Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(320, 176);

    Label1 = Place(new QLabel(QStringLiteral("Level &Width:"), this), 8, 8, 65, 17);
    txtWidth = Place(new QLineEdit(this), 16, 24, 105, 19);
    Label2 = Place(new QLabel(QStringLiteral("Level &Height:"), this), 8, 48, 65, 17);
    txtHeight = Place(new QLineEdit(this), 16, 64, 105, 19);
    Label3 = Place(new QLabel(QStringLiteral("&Episode:"), this), 8, 88, 65, 17);
    lstEpisode = Place(new QComboBox(this), 16, 104, 169, 21);
    lstEpisode->addItems({QStringLiteral("1 - Marooned on Mars"), QStringLiteral("2 - The Earth Explodes"),
                          QStringLiteral("3 - Keen Must Die")});
    chkMapLevel = Place(new QCheckBox(QStringLiteral("&Map Level"), this), 192, 24, 81, 17);
    OKButton = Place(new QPushButton(QStringLiteral("OK"), this), 144, 144, 81, 25);
    CancelButton = Place(new QPushButton(QStringLiteral("Cancel"), this), 232, 144, 81, 25);
    for (QLabel* l : {Label1, Label2, Label3}) l->setMinimumWidth(l->sizeHint().width());
    Label1->setBuddy(txtWidth);
    Label2->setBuddy(txtHeight);
    Label3->setBuddy(lstEpisode);
    OKButton->setDefault(true);
    txtWidth->installEventFilter(this);
    txtHeight->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    Form_Load();
}

void frmProperties::Form_Load() {
    Cancelled = true;
    lstEpisode->setCurrentIndex(0);
}

int32_t frmProperties::LeadingNumber(const QString& text) {
    int64_t value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

void frmProperties::FilterKey(int16_t& KeyAscii) {
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    if (KeyAscii >= 0 && KeyAscii < 32) return;
    KeyAscii = 0;
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtWidth || watched == txtHeight) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            const char16_t code = text.at(0).unicode();
            int16_t key = code > 0x7fff ? int16_t{0x7fff} : static_cast<int16_t>(code);
            FilterKey(key);
            if (key == 0) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmProperties::OKButton_Click() {
    const int32_t w = LeadingNumber(txtWidth->text());
    if (w < kMinWidth || w > kMaxWidth) {
        ShowMessage(this, MsgIcon::Exclamation, QStringLiteral("Error"), QStringLiteral("Width should be between 24 and 170"),
                    MsgButtons::OK);
        return;
    }
    const int32_t h = LeadingNumber(txtHeight->text());
    if (h < kMinHeight || h > kMaxHeight) {
        ShowMessage(this, MsgIcon::Exclamation, QStringLiteral("Error"),
                    QStringLiteral("Height should be between 17 and 170"), MsgButtons::OK);
        return;
    }
    Cancelled = false;
    accept();
}

void frmProperties::CancelButton_Click() {
    Cancelled = true;
    reject();
}
