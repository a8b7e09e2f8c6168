// The set-paths dialog: the three folders that hold the bitmaps of episodes 1, 2, 3.
// The main window fills the boxes, shows it modally and, when Cancelled is false,
// reads them back. OK lets it close only when every folder holds some .bmp file.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmSetPaths : public QDialog {
public:
    explicit frmSetPaths(QWidget* parent = nullptr);

    // True unless OK succeeded.
    bool Cancelled = true;

    QLabel* Label1[3];
    QLineEdit* txtPath[3];
    QPushButton* cmdBrowse[3];
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdBrowse_Click(int Index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // A folder is valid when it is named and holds a file ending in .bmp (any case).
    // A folder that cannot be read is not valid.
    static bool ValidFolder(const QString& folder);
    // The folder part of a chosen file: the text before its last '/', "/" for a file in
    // the root, "" when there is no '/'.
    static QString FolderOf(const QString& file);

private:
    void Form_Load();
};
