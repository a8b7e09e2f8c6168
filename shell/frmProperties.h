// The level properties dialog: width, height, episode and map-level flag of a level, and
// for a level that exists, the anchor: where its cells stay when its size changes (a 3 x 3
// grid of buttons, top left first). File/New and Level/Properties fill it, show it modally
// and read it back when Cancelled is false. It only collects and checks the values: a size
// must keep the rule of levelsize, apart from the level's own size, which passes unchanged.
#pragma once

#include <QDialog>

#include <cstdint>

#include "Level.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmProperties : public QDialog {
public:
    explicit frmProperties(QWidget* parent = nullptr);

    // True unless the dialog was closed by a successful OK.
    bool Cancelled = true;

    QLabel* Label1;
    QLineEdit* txtWidth;
    QLabel* Label2;
    QLineEdit* txtHeight;
    QLabel* Label3;
    QComboBox* lstEpisode;
    QCheckBox* chkMapLevel;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* lblAnchor;
    // The anchor buttons, row by row from the top left; their ids in grpAnchor are 0..8.
    QPushButton* cmdAnchor[9];
    QButtonGroup* grpAnchor;

    // The size of the level the dialog is about: shown in the boxes, always accepted, and
    // the anchor grid appears (a new level has no cells to keep, so File/New shows none).
    void SetCurrentSize(int16_t width, int16_t height);
    // Where the old cells stay along each side (top left until a button is chosen).
    Level::Anchor AcrossAnchor() const;
    Level::Anchor DownAnchor() const;

    // The leading number of a box's text: 0 when it starts with no digit; a number too
    // long for 32 bits counts as the largest one.
    static int32_t LeadingNumber(const QString& text);
    // Key filter of the two size boxes: digits and Backspace pass; any other printable
    // character is dropped (set to 0). Control characters (Ctrl+V and the like) pass.
    static void FilterKey(int16_t& KeyAscii);

    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ShowAnchor(int id);

    int16_t currentWidth_ = -1, currentHeight_ = -1;
};
