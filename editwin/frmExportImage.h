// The choices of File/Export Image: which part of the level, at what zoom, and whether the
// objects and the grid are drawn. The edit window fills it, shows it modally and reads it
// back when Cancelled is false; the file name is asked for afterwards.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class frmExportImage : public QDialog {
public:
    explicit frmExportImage(QWidget* parent = nullptr);

    // The zooms offered, cells of 16 x 2^zoom pixels: 1 pixel a cell up to 64.
    static constexpr int kMinZoom = -4, kMaxZoom = 2;
    int Zoom() const;
    void SetZoom(int zoom);

    // True unless the dialog was closed with Export.
    bool Cancelled = true;

    QRadioButton* optWholeLevel;
    QRadioButton* optPartInView;
    QComboBox* lstZoom;
    QCheckBox* chkSprites;
    QCheckBox* chkGrid;
    QPushButton* ExportButton;
    QPushButton* CancelButton;
};
