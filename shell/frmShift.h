// The Shift dialog of the edit window: how many cells to move the inside of the level
// across and down (negative: left and up). Level/Shift fills it with the largest moves
// that still keep a cell inside, shows it modally and reads it back when Cancelled is false.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class frmShift : public QDialog {
public:
    // maxAcross, maxDown: the largest move either way along each side.
    frmShift(int maxAcross, int maxDown, QWidget* parent = nullptr);

    // True unless the dialog was closed by OK.
    bool Cancelled = true;

    QLabel* lblAcross;
    QSpinBox* txtAcross;
    QLabel* lblDown;
    QSpinBox* txtDown;
    QLabel* lblHow;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
