// The level properties dialog: width, height, episode and map-level flag of a level.
// File/New and Level/Properties fill it, show it modally and read it back when
// Cancelled is false. It only collects and checks the values.
#pragma once

#include <QDialog>

#include <cstdint>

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
};
