// File/Open Recent: the level files opened or saved last, newest first, from the state
// file, and Clear. The main window and every edit window carry one; each shows the list
// as the state file holds it when its File menu opens. A file that has gone is taken off
// the list, with a message, when it is chosen.
#pragma once

#include <QMenu>
#include <QString>

#include <functional>

class RecentFilesMenu : public QMenu {
public:
    // Adds the menu to fileMenu after its item after; it refreshes itself each time fileMenu opens.
    RecentFilesMenu(QMenu* fileMenu, QAction* after, QWidget* parent);

    // Called with the full path of a chosen file that still exists.
    std::function<void(const QString&)> onOpen;

    // Rebuilds the items from the state file; greys the menu when the list is empty.
    void Refresh();
    // What choosing file's item does: onOpen when the file is there, else the message.
    void Choose(const QString& file);

    QAction* mnuFileRecentClear = nullptr;
};
