/*
 * Lays out three folder boxes and a DOSBox box at fixed places and checks the folders when OK is
 * pressed. Each Browse button opens a file dialog; for an episode the folder of the chosen file
 * goes into the box, for DOSBox the file itself. cmdOK_Click passes each filled box through
 * FolderProblem and closes the dialog only if none has a problem, so after Cancelled is false the
 * caller finds usable folders or empty boxes. The DOSBox text is handed on unchecked.
 */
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
    setFixedSize(600, 280);
    constexpr int kRow = 56;
    // Rows start at 8, 64 and 120, which puts the DOSBox label at 176 and its box at 192, above
    // the buttons at 248. Another row or a larger kRow needs a taller dialog.
    for (int i = 0; i < 3; ++i) {
        const int top = 8 + i * kRow;
        Label1[i] = Place(new QLabel(QStringLiteral("Keen &%1 Path:").arg(i + 1), this), 8, top, 225, 17);
        txtPath[i] = Place(new QLineEdit(this), 8, top + 16, 505, 21);
        cmdBrowse[i] = Place(new QPushButton(QStringLiteral("Browse..."), this), 520, top + 16, 73, 21);
        lblTakes[i] = Place(new QLabel(TakesText(i + 1), this), 8, top + 38, 585, 15);
        lblTakes[i]->setEnabled(false);  // the grey of a hint
        txtPath[i]->setToolTip(TakesText(i + 1));
        // Without this a Browse button could take over as the default button, and Enter would open
        // a file dialog instead of pressing OK.
        cmdBrowse[i]->setAutoDefault(false);
        Label1[i]->setBuddy(txtPath[i]);
        // i is captured by value, so each button keeps its own index after the loop has ended.
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    }
    const int dosboxTop = 8 + 3 * kRow;
    lblDosbox = Place(new QLabel(QStringLiteral("&DOSBox program (for Level/Play in DOSBox):"), this), 8, dosboxTop, 505, 17);
    txtDosbox = Place(new QLineEdit(this), 8, dosboxTop + 16, 505, 21);
    txtDosbox->setPlaceholderText(QStringLiteral("dosbox"));
    txtDosbox->setToolTip(QStringLiteral("A program name looked for on PATH, or the program's path; empty for dosbox"));
    cmdBrowseDosbox = Place(new QPushButton(QStringLiteral("Browse..."), this), 520, dosboxTop + 16, 73, 21);
    cmdBrowseDosbox->setAutoDefault(false);
    lblDosbox->setBuddy(txtDosbox);
    connect(cmdBrowseDosbox, &QPushButton::clicked, this, [this] { cmdBrowseDosbox_Click(); });
    cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), 416, 248, 81, 25);
    cmdCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), 512, 248, 81, 25);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

QString frmSetPaths::TakesText(int episode) {
    return QStringLiteral("the game's folder, holding KEEN%1.EXE and EGAHEAD.CK%1, or a folder of exported bitmaps")
        .arg(episode);
}

void frmSetPaths::Form_Load() { Cancelled = true; }

// For "/games/keen1/KEEN1.EXE" the last slash is at 12 and the first 12 characters,
// "/games/keen1", are the result.
QString frmSetPaths::FolderOf(const QString& file) {
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    // left(0) would give an empty text here, which means no folder at all.
    if (slash == 0) return QStringLiteral("/");
    return file.left(slash);
}

// A game folder is chosen by any of its files: the game's program, a data file or a level.
const QString frmSetPaths::kBrowseFilter =
    QStringLiteral("Keen Game Files|*.exe;*.ck1;*.ck2;*.ck3|Keen Bitmaps|*.bmp|All Files|*");

// Index is 0 to 2, one less than the episode. The file dialog starts from the text now in the box.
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

void frmSetPaths::cmdBrowseDosbox_Click() {
    cCommonDialog dialog;
    QString filename, title, filter = QStringLiteral("All Files|*");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    const QString now = txtDosbox->text();
    // "/opt/dosbox/dosbox" starts the dialog in "/opt/dosbox"; a bare name such as "dosbox" tells
    // no folder, so the usual place for programs is taken.
    const QString start = now.contains(QLatin1Char('/')) ? FolderOf(now) : QStringLiteral("/usr/bin");
    if (!dialog.ChooseOpenFileName(filename, title, true, false, readOnly, true, filter, filterIndex, start,
                                   QStringLiteral("Select DOSBox"), QString(), this, flags))
        return;
    txtDosbox->setText(filename);
}

// An empty path is refused here because FolderProblem expects a named folder and would speak of a
// path without a name.
bool frmSetPaths::ValidFolder(const QString& folder, int episode) {
    return !folder.isEmpty() && FolderProblem(folder, episode).isEmpty();
}

// Tests from the outside in: is it a folder, does it hold the table file, can it be listed, does
// it hold a bitmap. The cheap test for one file comes before the walk through the folder, which
// may be long.
QString frmSetPaths::FolderProblem(const QString& folder, int episode) {
    const QString named = QStringLiteral("The Keen %1 path %2").arg(episode).arg(folder);
    // With an error code the filesystem calls report failures through it or their result instead
    // of throwing.
    std::error_code ec;
    const std::filesystem::path path(folder.toStdString());
    if (!std::filesystem::is_directory(path, ec))
        return named + (std::filesystem::exists(path, ec) ? QStringLiteral(" is not a folder.")
                                                          : QStringLiteral(" does not exist."));
    // The game's table file says a game folder; its companions are found out by the load.
    if (!fileio::FindFileIgnoringCase(folder.toStdString(), "EGAHEAD.CK" + std::to_string(episode)).empty())
        return {};
    std::filesystem::directory_iterator it(path, ec), end;
    if (ec) return named + QStringLiteral(" cannot be read: %1.").arg(QString::fromStdString(ec.message()));
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A shorter name would make size() - 4 wrap around and substr throw. "1TIL0000.BMP" passes
        // with its last four characters.
        if (name.size() < 4) continue;
        // Separate from ec, which steers the loop: a failed look at one entry must not end the
        // walk. A folder whose name ends in .bmp does not count.
        std::error_code fileEc;
        if (fileio::EqualIgnoringCase(std::string_view(name).substr(name.size() - 4), ".bmp") &&
            !it->is_directory(fileEc))
            return {};
    }
    return named + QStringLiteral(" holds neither the game's EGAHEAD.CK%1 nor exported bitmaps (%1til0000.bmp ...).")
                       .arg(episode);
}

// Boxes are checked from episode 1 on and the first refusal returns, leaving the dialog open with
// its texts, so the user sees one problem at a time.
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
        if (const QString problem = FolderProblem(path, i + 1); !problem.isEmpty()) {
            ShowMessage(this, MsgIcon::None, ProgramTitle(),
                        QStringLiteral("All paths must be valid!\n\n%1\nIt takes %2.").arg(problem, TakesText(i + 1)),
                        MsgButtons::OK);
            return;
        }
    }
    // Reached when no filled box had a problem, which is also the case when all are empty.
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
