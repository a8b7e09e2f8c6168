// The "Recover Levels" dialog: the levels that had unsaved changes when the program last
// ended without closing them, each with its file name and the time of its copy. The
// ticked ones are opened again and the others deleted once the user presses Recover;
// Later (Esc) leaves every copy for the next start. It only shows the list and collects
// the choice.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmRecover : public QDialog {
public:
    struct Entry {
        QString FileName;  // empty for a level never saved
        int Episode = 1;
        QDateTime Written;
    };

    explicit frmRecover(const QList<Entry>& entries, QWidget* parent = nullptr);

    // True unless the dialog was closed by Recover.
    bool Cancelled = true;
    // Whether entry `index` is ticked.
    bool Chosen(int index) const;

    QLabel* lblExplanation;
    QTreeWidget* lstLevels;
    QPushButton* cmdRecover;
    QPushButton* cmdLater;

    // How a copy's time is shown.
    static QString TimeText(const QDateTime& written);
};
