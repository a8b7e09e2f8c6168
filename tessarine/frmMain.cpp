#include "frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "AppIcon.h"
#include "CommandTrace.h"
#include "MessageBox.h"
#include "Utils.h"
#include "cCommonDialog.h"
#include "frmEdit.h"
#include "frmProperties.h"
#include "frmSetPaths.h"

namespace {

const char* const kPathKeys[3] = {"Keen 1", "Keen 2", "Keen 3"};


// A bitmap of episode index + 1 in its folder.
std::string Bitmap(const QString& folder, int index, const char* kind) {
    return (folder + QLatin1Char('/') + QString::number(index + 1) + QLatin1String(kind) +
            QStringLiteral("0000.bmp"))
        .toStdString();
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tessarine v0.5"));
    setWindowIcon(QIcon(QPixmap::fromImage(AppIconPicture(64))));
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    BuildMenus();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
    SetTracedFile([this] {
        const frmEdit* edit = ActiveEditWindow();
        return edit ? edit->FileName : QString();
    });
    resize(1024, 768);
}

frmMain::~frmMain() {
    SetTracedFile({});
    // The edit windows go with the window; their going must not rebuild a half-gone menu bar.
    disconnect(mdiArea, nullptr, this, nullptr);
}

frmEdit* frmMain::ActiveEditWindow() const {
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub) sub = mdiArea->currentSubWindow();
    return sub ? dynamic_cast<frmEdit*>(sub->widget()) : nullptr;
}

void frmMain::BuildMenus() {
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFileNew = mnuFile->addAction(QStringLiteral("&New"));
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = mnuFile->addAction(QStringLiteral("&Open"));
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFile->addSeparator();
    mnuFileSetPaths = mnuFile->addAction(QStringLiteral("Set &Paths"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ConnectCommand(mnuFileNew, this, [this] { mnuFileNew_Click(); });
    ConnectCommand(mnuFileOpen, this, [this] { mnuFileOpen_Click(); });
    ConnectCommand(mnuFileSetPaths, this, [this] { mnuFileSetPaths_Click(); });
    ConnectCommand(mnuFileExit, this, [this] { mnuFileExit_Click(); });
    menuBar()->addMenu(mnuFile);
}

void frmMain::UpdateMenus() {
    frmEdit* edit = ActiveEditWindow();
    menuBar()->clear();
    if (edit) {
        for (QMenu* menu : edit->Menus()) menuBar()->addMenu(menu);
    } else {
        menuBar()->addMenu(mnuFile);
    }
}

// ---- Start-up ---------------------------------------------------------------------

bool frmMain::MDIForm_Load() {
    if (!LoadPaths()) return false;
    LoadGraphics();
    return true;
}

bool frmMain::LoadPaths() {
    for (int i = 0; i < 3; ++i) Paths[i] = QString::fromStdString(ReadSetting("Paths", kPathKeys[i]));
    if (!Paths[0].isEmpty() && !Paths[1].isEmpty() && !Paths[2].isEmpty()) return true;
    return AskForPaths();
}

bool frmMain::AskForPaths() {
    frmSetPaths dialog(isVisible() ? this : nullptr);
    for (int i = 0; i < 3; ++i) dialog.txtPath[i]->setText(Paths[i]);
    dialog.exec();
    if (dialog.Cancelled) return false;
    for (int i = 0; i < 3; ++i) Paths[i] = dialog.txtPath[i]->text();
    for (int i = 0; i < 3; ++i) WriteSetting("Paths", kPathKeys[i], Paths[i].toStdString());
    LoadGraphics();
    return true;
}

void frmMain::LoadGraphics() {
    for (int i = 0; i < 3; ++i) {
        tileSets_[i] = TileSet();
        spriteSets_[i] = SpriteSet();
        tilesLoaded_[i] = spritesLoaded_[i] = false;
    }
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) ok = tilesLoaded_[i] = tileSets_[i].LoadFromBitmap(Bitmap(Paths[i], i, "til")).ok;
    for (int i = 0; i < 3 && ok; ++i)
        ok = spritesLoaded_[i] = spriteSets_[i].LoadFromBitmaps(Bitmap(Paths[i], i, "spr")).ok;
    if (ok) return;
    ShowMessage(isVisible() ? this : nullptr, MsgIcon::Stop, ProgramTitle(),
                QStringLiteral("One or more of the image paths did not contain the required images!\n"
                               "Please re-enter the paths."),
                MsgButtons::OK);
    mnuFileSetPaths_Click();
}

bool frmMain::GraphicsLoaded(int16_t episode) const {
    return episode >= 1 && episode <= 3 && tilesLoaded_[episode - 1] && spritesLoaded_[episode - 1];
}

bool frmMain::CheckEpisode(int16_t episode) {
    if (GraphicsLoaded(episode)) return true;
    ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(), EpisodeMissingText(episode), MsgButtons::OK);
    return false;
}

// ---- File menu --------------------------------------------------------------------

void frmMain::mnuFileNew_Click() {
    frmProperties dialog(this);
    dialog.exec();
    if (dialog.Cancelled) return;
    const auto episode = static_cast<int16_t>(dialog.lstEpisode->currentIndex() + 1);
    const auto width = static_cast<int16_t>(frmProperties::LeadingNumber(dialog.txtWidth->text()));
    const auto height = static_cast<int16_t>(frmProperties::LeadingNumber(dialog.txtHeight->text()));
    const int16_t number = dialog.chkMapLevel->isChecked() ? kMapLevelNumber : int16_t{1};
    if (!CheckEpisode(episode)) return;
    auto* window = new frmEdit(this);
    window->SetTiles(TileSets(episode - 1));
    window->SetSprites(SpriteSets(episode - 1));
    window->NewLevel(width, height, episode, number);
    window->ShowEditor();
}

QString frmMain::OpenFolder() {
    const QString levels = QCoreApplication::applicationDirPath() + QStringLiteral("/levels");
    return QFileInfo(levels).isDir() ? levels : QDir::currentPath();
}

void frmMain::mnuFileOpen_Click() {
    cCommonDialog dialog;
    QString filename, title, filter = kLevelFileFilter;
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    if (!dialog.ChooseOpenFileName(filename, title, true, false, readOnly, true, filter, filterIndex, OpenFolder(),
                                   QStringLiteral("Open Levels"), QString(), this, flags))
        return;
    OpenLevelFile(filename);
}

bool frmMain::OpenLevelFile(const QString& path) {
    const QChar last = path.isEmpty() ? QChar() : path.back();
    if (last != QLatin1Char('1') && last != QLatin1Char('2') && last != QLatin1Char('3')) {
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1\n\nThe name of a level file ends in 1, 2 or 3, the episode it belongs to "
                                   "(for example Level01.ck1).")
                        .arg(path),
                    MsgButtons::OK);
        return false;
    }
    const auto episode = static_cast<int16_t>(last.unicode() - '0');
    if (!CheckEpisode(episode)) return false;
    auto* window = new frmEdit(this);
    window->SetTiles(TileSets(episode - 1));
    window->SetSprites(SpriteSets(episode - 1));
    const QString full = QFileInfo(path).absoluteFilePath();
    const LevelResult result = window->LoadLevel(full);
    if (!result) {
        delete window;
        ShowMessage(this, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The level could not be opened from\n%1\n\n%2")
                        .arg(full, QString::fromStdString(result.message)),
                    MsgButtons::OK);
        return false;
    }
    window->ShowEditor();
    return true;
}

void frmMain::mnuFileSetPaths_Click() { AskForPaths(); }

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::ShowEditWindow(frmEdit* window) {
    QMdiSubWindow* sub = mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's own menu would take Ctrl+W too, and an ambiguous key does nothing:
    // File/Close of the edit window has it.
    if (QMenu* system = sub->systemMenu())
        for (QAction* a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W))) a->setShortcuts(keys);
        }
    sub->resize(sub->sizeHint());
    sub->show();
    window->show();
    UpdateMenus();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Each changed window asks; a Cancel there (or a save that did not happen) stops the exit.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
