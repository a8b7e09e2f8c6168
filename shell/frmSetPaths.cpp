#include "frmSetPaths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "FileLookup.h"
#include "MessageBox.h"
#include "PlaceCursor.h"
#include "cCommonDialog.h"

frmSetPaths::frmSetPaths(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Set Paths"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(336, 176);
    for (int i = 0; i < 3; ++i) {
        const int top = 8 + i * 40;
        Label1[i] = Place(new QLabel(QStringLiteral("Keen &%1 Path:").arg(i + 1), this), 8, top, 225, 17);
        txtPath[i] = Place(new QLineEdit(this), 8, top + 16, 257, 21);
        cmdBrowse[i] = Place(new QPushButton(QStringLiteral("Browse..."), this), 272, top + 16, 57, 21);
        cmdBrowse[i]->setAutoDefault(false);
        Label1[i]->setBuddy(txtPath[i]);
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    }
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), 152, 144, 81, 25);
    cmdCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), 248, 144, 81, 25);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmSetPaths::Form_Load() { Cancelled = true; }

QString frmSetPaths::FolderOf(const QString& file) {
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    if (slash == 0) return QStringLiteral("/");
    return file.left(slash);
}

// A game folder is chosen by any of its files: the game's program, a data file or a level.
const QString frmSetPaths::kBrowseFilter =
    QStringLiteral("Keen Bitmaps|*.bmp|Keen Game Files|*.exe;*.ck1;*.ck2;*.ck3|All Files|*");

void frmSetPaths::cmdBrowse_Click(int Index) {
    cCommonDialog dialog;
    QString filename, title, filter = kBrowseFilter;
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    // A cancelled dialog leaves the box as it was.
    if (!dialog.ChooseOpenFileName(filename, title, false, false, readOnly, true, filter, filterIndex,
                                   txtPath[Index]->text(), QStringLiteral("Select Path"), QString(), this, flags))
        return;
    txtPath[Index]->setText(FolderOf(filename));
}

bool frmSetPaths::ValidFolder(const QString& folder, int episode) {
    if (folder.isEmpty()) return false;
    // The game's table file says a game folder; its companions are found out by the load.
    if (!fileio::FindFileIgnoringCase(folder.toStdString(), "EGAHEAD.CK" + std::to_string(episode)).empty())
        return true;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(folder.toStdString()), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 4) continue;
        std::error_code fileEc;
        if (fileio::EqualIgnoringCase(std::string_view(name).substr(name.size() - 4), ".bmp") &&
            !it->is_directory(fileEc))
            return true;
    }
    return false;
}

void frmSetPaths::cmdOK_Click() {
    int filled = 0;
    for (int i = 0; i < 3; ++i) {
        const QString path = txtPath[i]->text();
        if (path.isEmpty()) continue;  // an episode the user does not have
        ++filled;
        // A longer path would come back cut from the settings file at the next start.
        if (path.toUtf8().size() > kMaxPathBytes) {
            ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                        QStringLiteral("The Keen %1 path is %2 bytes long; the settings file keeps at most %3.\n"
                                       "Please choose a folder with a shorter path.")
                            .arg(i + 1)
                            .arg(path.toUtf8().size())
                            .arg(kMaxPathBytes),
                        MsgButtons::OK);
            return;
        }
        if (!ValidFolder(path, i + 1)) {
            ShowMessage(this, MsgIcon::None, ProgramTitle(), QStringLiteral("All paths must be valid!"), MsgButtons::OK);
            return;
        }
    }
    if (filled == 0) {
        ShowMessage(this, MsgIcon::None, ProgramTitle(),
                    QStringLiteral("Please give the folder of at least one episode."), MsgButtons::OK);
        return;
    }
    Cancelled = false;
    accept();
}

void frmSetPaths::cmdCancel_Click() {
    Cancelled = true;
    reject();
}
