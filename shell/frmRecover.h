// The "Recover Levels" dialog: the levels that had unsaved changes when the program last
// ended without closing them, each with its file name and the time of its copy. The
// ticked ones are opened again and the others deleted once the user presses Recover;
// Later (Esc) leaves every copy for the next start. It only shows the list and collects
// the choice. However many levels there are, the list scrolls inside a dialog no taller
// than the screen, and a long one is counted above it.
//
// TellDamagedCopies is the message about copies that could not be read: a message box
// while the list is short, else the same words over a scrolling list with its count.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QWidget;

class frmRecover : public QDialog {
public:
    struct Entry {
        QString FileName;  // empty for a level never saved
        int Episode = 1;
        QDateTime Written;
        QString Note;  // why the level opens under no name, when the copy's name was refused
    };

    // Up to this many entries the list is shown without a count.
    static constexpr int kListedWithoutCount = 10;

    explicit frmRecover(const QList<Entry>& entries, QWidget* parent = nullptr);

    // True unless the dialog was closed by Recover.
    bool Cancelled = true;
    // Whether entry `index` is ticked.
    bool Chosen(int index) const;

    QLabel* lblExplanation;
    QLabel* lblCount;  // "300 levels", shown only for a long list
    QTreeWidget* lstLevels;
    QPushButton* cmdRecover;
    QPushButton* cmdLater;

    // How a copy's time is shown.
    static QString TimeText(const QDateTime& written);
};

// The damaged copies, set aside, each "<its name>\n    <what is wrong>", in a message over
// owner. Up to kListedInABox copies it is the one message box it has always been; more
// are listed in a dialog of the same words, a count and a scrolling list, no taller than
// the screen.
inline constexpr int kListedInABox = 10;
void TellDamagedCopies(QWidget* owner, const QStringList& copies);

// The dialog TellDamagedCopies shows for a long list, not yet shown (lstCopies and
// lblCount are its list and its count).
class frmDamagedCopies : public QDialog {
public:
    frmDamagedCopies(const QStringList& copies, QWidget* parent = nullptr);
    QLabel* lblExplanation;
    QLabel* lblCount;
    QListWidget* lstCopies;
    QPushButton* cmdOK;
};
