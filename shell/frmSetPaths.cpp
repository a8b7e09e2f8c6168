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
    setFixedSize(TwipsToPixels(5040), TwipsToPixels(2640));
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + i * 600;
        Label1[i] = PlaceTwips(new QLabel(QStringLiteral("Keen &%1 Path:").arg(i + 1), this), 120, top, 3375, 255);
        txtPath[i] = PlaceTwips(new QLineEdit(this), 120, top + 240, 3855, 315);
        cmdBrowse[i] = PlaceTwips(new QPushButton(QStringLiteral("Browse..."), this), 4080, top + 240, 855, 315);
        cmdBrowse[i]->setAutoDefault(false);
        Label1[i]->setBuddy(txtPath[i]);
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    }
    cmdOK = PlaceTwips(new QPushButton(QStringLiteral("OK"), this), 2280, 2160, 1215, 375);
    cmdCancel = PlaceTwips(new QPushButton(QStringLiteral("Cancel"), this), 3720, 2160, 1215, 375);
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

void frmSetPaths::cmdBrowse_Click(int Index) {
    cCommonDialog dialog;
    QString filename, title, filter = QStringLiteral("Keen Bitmaps|*.bmp");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    // A cancelled dialog leaves the box as it was.
    if (!dialog.ChooseOpenFileName(filename, title, false, false, readOnly, true, filter, filterIndex,
                                   txtPath[Index]->text(), QStringLiteral("Select Path"), QString(), this, flags))
        return;
    txtPath[Index]->setText(FolderOf(filename));
}

bool frmSetPaths::ValidFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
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
    for (int i = 0; i < 3; ++i) {
        if (!ValidFolder(txtPath[i]->text())) {
            ShowMessage(this, MsgIcon::None, ProgramTitle(), QStringLiteral("All paths must be valid!"), MsgButtons::OK);
            return;
        }
    }
    Cancelled = false;
    accept();
}

void frmSetPaths::cmdCancel_Click() {
    Cancelled = true;
    reject();
}
