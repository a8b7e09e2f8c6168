// The set-paths dialog: the folders that hold the graphics of episodes 1, 2, 3, each a
// game folder (EGAHEAD.CKn and its two companions) or a folder of exported bitmaps. The
// main window fills the boxes, shows it modally and, when Cancelled is false, reads them
// back. A box may stay empty for an episode the user does not have; OK lets the dialog
// close when at least one box is filled and every filled box names a usable folder.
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

    // A folder is valid for an episode when it is named and holds a file ending in .bmp
    // or the episode's EGAHEAD.CKn (any case). A folder that cannot be read is not valid.
    static bool ValidFolder(const QString& folder, int episode);
    // The settings file keeps at most this many bytes of a path.
    static constexpr int kMaxPathBytes = 255;
    // The filter of Browse: bitmaps first, then the game's files, then anything.
    static const QString kBrowseFilter;
    // The folder part of a chosen file: the text before its last '/', "/" for a file in
    // the root, "" when there is no '/'.
    static QString FolderOf(const QString& file);

private:
    void Form_Load();
};
