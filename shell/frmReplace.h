// The Replace dialog of the edit window: the tile (or, in sprite mode, the object value) to
// look for and the one to write instead, and a line telling where. Edit/Replace fills it,
// shows it modally and reads it back when Cancelled is false.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class frmReplace : public QDialog {
public:
    // objects: replace info values instead of tiles; inSelection: only the selected cells.
    frmReplace(bool objects, bool inSelection, QWidget* parent = nullptr);

    // True unless the dialog was closed by OK.
    bool Cancelled = true;

    QLabel* lblFind;
    QSpinBox* txtFind;
    QLabel* lblReplace;
    QSpinBox* txtReplace;
    QLabel* lblWhere;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
