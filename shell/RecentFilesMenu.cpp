/*
 * Keeps a submenu in step with the recent files in the state file. Refresh rebuilds the items from
 * a freshly read StateFile, each file's item leads to Choose, and Choose either hands the file to
 * onOpen or drops it from the list and refreshes again.
 */
#include "RecentFilesMenu.h"

#include <filesystem>

#include "CommandTrace.h"
#include "FileNames.h"
#include "MessageBox.h"
#include "StateFile.h"

RecentFilesMenu::RecentFilesMenu(QMenu* fileMenu, QAction* after, QWidget* parent)
    : QMenu(QStringLiteral("Open &Recent"), parent) {
    const QList<QAction*> items = fileMenu->actions();
    const qsizetype at = items.indexOf(after);
    // insertMenu puts the menu before the given item, so the one following after is passed; null,
    // when after is last or not found, appends.
    fileMenu->insertMenu(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, this);
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { Refresh(); });
    Refresh();
}

void RecentFilesMenu::Refresh() {
    // Deletes the items of the last build, so a pointer to one must not be kept;
    // mnuFileRecentClear is set anew below.
    clear();
    const QStringList files = StateFile().RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // "&1 /home/me/keen/Level01.ck1": the digit is the mnemonic; an '&' in a path is doubled.
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(FileNameForDisplay(file).replace(
            QLatin1Char('&'), QStringLiteral("&&"))));
        item->setData(file);
        ConnectCommand(item, this, [this, file] { Choose(file); });
    }
    addSeparator();
    mnuFileRecentClear = addAction(QStringLiteral("&Clear List"));
    mnuFileRecentClear->setEnabled(!files.isEmpty());
    ConnectCommand(mnuFileRecentClear, this, [this] {
        StateFile().ClearRecentFiles();
        Refresh();
    });
    menuAction()->setEnabled(!files.isEmpty());
}

void RecentFilesMenu::Choose(const QString& file) {
    std::error_code error;
    // This overload reports through error instead of throwing; a file whose status cannot be read
    // counts as gone.
    if (!std::filesystem::is_regular_file(FileNameBytes(file), error)) {
        StateFile().RemoveRecentFile(file);
        Refresh();
        ShowMessage(parentWidget(), MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1\n\nThis file is no longer there, so it has been taken off the list of "
                                   "recent files.")
                        .arg(FileNameForDisplay(file)),
                    MsgButtons::OK);
        return;
    }
    if (onOpen) onOpen(file);
}
