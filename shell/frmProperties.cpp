/*
 * Shows a small fixed-size dialog that takes a level's width, height, episode and map flag. For a
 * level that exists it also asks which cells stay put when the size changes. SetCurrentSize,
 * called before the dialog is shown, fills in the old size and reveals the anchor buttons. Keys
 * typed in the two size boxes go through eventFilter and FilterKey, and OK reads both boxes with
 * LeadingNumber and closes the dialog only if the size is accepted. The caller tells the outcomes
 * apart by Cancelled and gets the anchor from AcrossAnchor and DownAnchor.
 */
#include "frmProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <string>

#include "LevelSize.h"
#include "MessageBox.h"
#include "PlaceCursor.h"

namespace {

// The anchor grid's ids, 0..8 row by row, as anchors along each side.
constexpr int kTopLeft = 0;
// The plain cast relies on Level::Anchor numbering its near side, middle and far side 0, 1 and 2.
Level::Anchor AnchorOf(int place) { return static_cast<Level::Anchor>(place); }

const char16_t* const kAnchorTips[9] = {
    u"Keep the cells at the top left",    u"Keep the cells at the top",    u"Keep the cells at the top right",
    u"Keep the cells at the left",        u"Keep the cells in the middle", u"Keep the cells at the right",
    u"Keep the cells at the bottom left", u"Keep the cells at the bottom", u"Keep the cells at the bottom right",
};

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
    lblAnchor = Place(new QLabel(QStringLiteral("Anchor:"), this), 192, 48, 65, 17);
    grpAnchor = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        // Button 5 is column 2, row 1, so it lands at x 248, y 90; its index doubles as its id in
        // the group.
        cmdAnchor[i] = Place(new QPushButton(this), 200 + 24 * (i % 3), 66 + 24 * (i / 3), 22, 22);
        cmdAnchor[i]->setCheckable(true);
        // Push buttons in a dialog are auto-default, so without this Enter on a focused anchor
        // button would press that button instead of OK.
        cmdAnchor[i]->setAutoDefault(false);
        cmdAnchor[i]->setToolTip(QString::fromUtf16(kAnchorTips[i]));
        grpAnchor->addButton(cmdAnchor[i], i);
    }
    // idClicked comes only from the user's clicks, not from setChecked, which is why Form_Load
    // calls ShowAnchor itself.
    connect(grpAnchor, &QButtonGroup::idClicked, this, [this](int id) { ShowAnchor(id); });
    // Shown for a level that exists (SetCurrentSize).
    lblAnchor->hide();
    for (QPushButton* b : cmdAnchor) b->hide();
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
    // Must come last, as it sets widgets created above.
    Form_Load();
}

void frmProperties::Form_Load() {
    // True until OK succeeds, so Escape or the title bar's close button, which bypass
    // CancelButton_Click, also count as cancelling.
    Cancelled = true;
    lstEpisode->setCurrentIndex(0);
    cmdAnchor[kTopLeft]->setChecked(true);
    ShowAnchor(kTopLeft);
}

// The chosen button holds a dot; the others point away from it, the way the level grows.
void frmProperties::ShowAnchor(int id) {
    static const char16_t* const arrows[3][3] = {{u"\u2196", u"\u2191", u"\u2197"},
                                                 {u"\u2190", u"", u"\u2192"},
                                                 {u"\u2199", u"\u2193", u"\u2198"}};
    const int ax = id % 3, ay = id / 3;
    // With id 0, button 1 has dx 1, dy 0 and shows the right arrow, while button 8 has dx 2 and
    // stays blank: only direct neighbours get arrows.
    for (int i = 0; i < 9; ++i) {
        const int dx = i % 3 - ax, dy = i / 3 - ay;
        QString text;
        if (dx == 0 && dy == 0)
            text = QStringLiteral("\u25CF");
        else if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
            text = QString::fromUtf16(arrows[dy + 1][dx + 1]);
        cmdAnchor[i]->setText(text);
    }
}

void frmProperties::SetCurrentSize(int16_t width, int16_t height) {
    currentWidth_ = width;
    currentHeight_ = height;
    txtWidth->setText(QString::number(width));
    txtHeight->setText(QString::number(height));
    lblAnchor->show();
    for (QPushButton* b : cmdAnchor) b->show();
}

// checkedId is -1 when nothing is checked, which max turns into top left. Id 5 gives 2 across and
// 1 down.
Level::Anchor frmProperties::AcrossAnchor() const { return AnchorOf(std::max(grpAnchor->checkedId(), 0) % 3); }
Level::Anchor frmProperties::DownAnchor() const { return AnchorOf(std::max(grpAnchor->checkedId(), 0) / 3); }

// Stops at the first character that is not a digit: "12a3" gives 12, and empty text gives 0.
// Larger numbers stick at the int32_t maximum, and the 64-bit sum cannot overflow before that
// test.
int32_t frmProperties::LeadingNumber(const QString& text) {
    int64_t value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// Sets a refused key to 0. Control codes pass, so Enter and Ctrl shortcuts keep working.
void frmProperties::FilterKey(int16_t& KeyAscii) {
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    if (KeyAscii >= 0 && KeyAscii < 32) return;
    KeyAscii = 0;
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtWidth || watched == txtHeight) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without text, such as the arrows, go straight on to the box.
        if (!text.isEmpty()) {
            const char16_t code = text.at(0).unicode();
            // Capped so that a high character does not turn negative in 16 bits; FilterKey refuses
            // it either way.
            int16_t key = code > 0x7fff ? int16_t{0x7fff} : static_cast<int16_t>(code);
            FilterKey(key);
            if (key == 0) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmProperties::OKButton_Click() {
    const int32_t w = LeadingNumber(txtWidth->text());
    const int32_t h = LeadingNumber(txtHeight->text());
    // The level's own size passes whatever program made it, so that its episode or map
    // flag can be changed.
    const bool unchanged = currentWidth_ >= 0 && w == currentWidth_ && h == currentHeight_;
    // An empty problem text means the size is fine. Otherwise the dialog stays open with the typed
    // text for correction.
    if (const std::string problem = unchanged ? std::string() : levelsize::SizeProblem(w, h); !problem.empty()) {
        ShowMessage(this, MsgIcon::Exclamation, QStringLiteral("Error"), QString::fromStdString(problem), MsgButtons::OK);
        return;
    }
    Cancelled = false;
    accept();
}

void frmProperties::CancelButton_Click() {
    Cancelled = true;
    reject();
}
