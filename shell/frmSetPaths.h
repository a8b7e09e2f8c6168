// The set-paths dialog: the folders that hold the graphics of episodes 1, 2, 3, each a
// game folder (EGAHEAD.CKn and its two companions) or a folder of exported bitmaps. The
// main window fills the boxes, shows it modally and, when Cancelled is false, reads them
// back. A box may stay empty for an episode the user does not have; OK lets the dialog
// close when at least one box is filled and every filled box names a usable folder; a
// refusal names the episode and what its folder lacks. Below them, the DOSBox program that
// Level/Play in DOSBox runs, which the main window keeps in the state file.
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
    QLabel* lblTakes[3];  // what each box takes
    QLabel* lblDosbox;
    QLineEdit* txtDosbox;  // a name looked for on PATH, or a path; empty for "dosbox"
    QPushButton* cmdBrowseDosbox;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdBrowse_Click(int Index);
    void cmdBrowseDosbox_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // A folder is valid for an episode when it is named and holds a file ending in .bmp
    // or the episode's EGAHEAD.CKn (any case). A folder that cannot be read is not valid.
    static bool ValidFolder(const QString& folder, int episode);
    // Why a named folder is not valid for the episode, as one sentence naming it ("" when it
    // is valid): it is not there or no folder, cannot be read, or holds neither the
    // episode's EGAHEAD.CKn nor a bitmap.
    static QString FolderProblem(const QString& folder, int episode);
    // What the box of the episode takes, as the dialog says it under the box.
    static QString TakesText(int episode);
    // The settings file keeps at most this many bytes of a path.
    static constexpr int kMaxPathBytes = 255;
    // The filter of Browse: the game's files first (the main case), then bitmaps, then
    // anything.
    static const QString kBrowseFilter;
    // The folder part of a chosen file: the text before its last '/', "/" for a file in
    // the root, "" when there is no '/'.
    static QString FolderOf(const QString& file);

private:
    void Form_Load();
};
