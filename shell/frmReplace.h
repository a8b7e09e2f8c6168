// The Replace dialog of the edit window: the tile (or, in sprite mode, the object value) to
// look for and the one to write instead, and a line telling where. Edit/Replace fills it,
// shows it modally and reads it back when Cancelled is false.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

class frmReplace : public QDialog {
public:
    // objects: replace info values instead of tiles; inSelection: only the selected cells.
    frmReplace(bool objects, bool inSelection, QWidget* parent = nullptr);

    // Shows beside each number what it stands for: a picture (none when null) and a name,
    // following the number as it changes.
    void ShowItems(std::function<QPixmap(int)> picture, std::function<QString(int)> name);

    // True unless the dialog was closed by OK.
    bool Cancelled = true;

    QLabel* lblFind;
    QSpinBox* txtFind;
    QLabel* lblReplace;
    QSpinBox* txtReplace;
    QLabel* lblWhere;
    // What the two numbers stand for, once ShowItems was called (empty until then).
    QLabel* imgFind;
    QLabel* lblFindName;
    QLabel* imgReplace;
    QLabel* lblReplaceName;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
