#include "frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "AppIcon.h"
#include "CommandTrace.h"
#include "FileNames.h"
#include "LeftoverOffer.h"
#include "LevelFiles.h"
#include "MessageBox.h"
#include "RecentFilesMenu.h"
#include "StateFile.h"
#include "TerminationSignals.h"
#include "TiledMap.h"
#include "Utils.h"
#include "cCommonDialog.h"
#include "frmEdit.h"
#include "frmProperties.h"
#include "frmRecover.h"
#include "frmSetPaths.h"

namespace {

const char* const kPathKeys[3] = {"Keen 1", "Keen 2", "Keen 3"};

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), recoveryStore_(recovery::DefaultFolder("tessarine")) {
    setWindowTitle(QStringLiteral("Tessarine v0.5"));
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    BuildMenus();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
    SetTracedFile([this] {
        const frmEdit* edit = ActiveEditWindow();
        return edit ? edit->FileName() : QString();
    });
    resize(1024, 768);
    // Where the window was when it last closed: place, size and maximised state.
    const QByteArray geometry = StateFile().MainWindowGeometry();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    setAcceptDrops(true);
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
    mnuFileRecent = new RecentFilesMenu(mnuFile, mnuFileOpen, this);
    mnuFileRecent->onOpen = [this](const QString& path) { OpenLevelFile(path); };
    mnuFile->addSeparator();
    mnuFileImportTiled = mnuFile->addMenu(QStringLiteral("&Import"))->addAction(QStringLiteral("&Tiled Map..."));
    ConnectCommand(mnuFileImportTiled, this, [this] { mnuFileImportTiled_Click(); });
    mnuFile->addSeparator();
    mnuFileSetPaths = mnuFile->addAction(QStringLiteral("Set &Paths"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ConnectCommand(mnuFileNew, this, [this] { mnuFileNew_Click(); });
    ConnectCommand(mnuFileOpen, this, [this] { mnuFileOpen_Click(); });
    ConnectCommand(mnuFileSetPaths, this, [this] { mnuFileSetPaths_Click(); });
    ConnectCommand(mnuFileExit, this, [this] { mnuFileExit_Click(); });
    // The menu bar takes them once the window shows (showEvent).
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // A menu bar's text makes Qt read the system's fonts, which takes as long as making
    // and showing the rest of the window, and the icon is drawn: the window shows first,
    // and its menus and icon follow in the same turn of the event loop, before it is
    // first painted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setWindowIcon(QIcon(QPixmap::fromImage(AppIconPicture(64))));
            if (!menusPlaced_) UpdateMenus();
        },
        Qt::QueuedConnection);
}

void frmMain::UpdateMenus() {
    menusPlaced_ = true;
    frmEdit* edit = ActiveEditWindow();
    menuBar()->clear();
    if (edit) {
        edit->UpdatePlayCommand();  // F5 works only while the command is not greyed
        for (QMenu* menu : edit->Menus()) menuBar()->addMenu(menu);
    } else {
        menuBar()->addMenu(mnuFile);
    }
    // A menu bar made after the window showed shows only when told to.
    menuBar()->show();
}

// ---- Start-up ---------------------------------------------------------------------

// The graphics wait for the first level of their episode, so that the window shows
// without reading every episode's pictures first.
bool frmMain::MDIForm_Load() { return LoadPaths(); }

bool frmMain::LoadPaths() {
    for (int i = 0; i < 3; ++i) Paths[i] = QString::fromStdString(ReadSetting("Paths", kPathKeys[i]));
    // An episode the user does not have keeps an empty path; one known folder is enough.
    if (!Paths[0].isEmpty() || !Paths[1].isEmpty() || !Paths[2].isEmpty()) return true;
    return AskForPaths();
}

bool frmMain::AskForPaths() {
    frmSetPaths dialog(isVisible() ? this : nullptr);
    for (int i = 0; i < 3; ++i) dialog.txtPath[i]->setText(Paths[i]);
    dialog.txtDosbox->setText(StateFile().DosboxProgram());
    dialog.exec();
    if (dialog.Cancelled) return false;
    for (int i = 0; i < 3; ++i) Paths[i] = dialog.txtPath[i]->text();
    // Kept where Level/Play in DOSBox reads it; an empty box goes back to "dosbox".
    if (const QString dosbox = dialog.txtDosbox->text().trimmed(); dosbox != StateFile().DosboxProgram())
        StateFile().SetDosboxProgram(dosbox);
    std::string why;
    for (int i = 0; i < 3; ++i) {
        if (WriteSetting("Paths", kPathKeys[i], Paths[i].toStdString(), &why)) continue;
        // The paths still serve this run; only the next start will not know them.
        ShowMessage(isVisible() ? this : nullptr, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("The paths could not be saved in the settings file\n%1\n%2.\n\n"
                                   "They are used until Tessarine ends.")
                        .arg(QString::fromStdString(SettingsFilePath()), QString::fromStdString(why)),
                    MsgButtons::OK);
        break;
    }
    ForgetGraphics();
    return true;
}

void frmMain::ForgetGraphics() {
    for (int i = 0; i < 3; ++i) {
        tileSets_[i] = TileSet();
        spriteSets_[i] = SpriteSet();
        graphics_[i] = Graphics::NotTried;
    }
}

bool frmMain::LoadEpisodeGraphics(int16_t episode) {
    if (episode < 1 || episode > 3) return false;
    const int i = episode - 1;
    if (graphics_[i] != Graphics::NotTried) return graphics_[i] == Graphics::Loaded;
    // An episode without a folder is left out: its levels cannot be edited.
    if (Paths[i].isEmpty()) return false;
    // The episode's pictures share one bound, its tiles and its sprites together.
    PictureBudget budget;
    TileSet tiles;
    SpriteSet sprites;
    AssetResult result = tiles.LoadFromFolder(Paths[i].toStdString(), episode, budget);
    if (result) result = sprites.LoadFromFolder(Paths[i].toStdString(), episode, budget);
    if (result) {
        tileSets_[i] = std::move(tiles);
        spriteSets_[i] = std::move(sprites);
        graphics_[i] = Graphics::Loaded;
        return true;
    }
    // Told once: until the paths are set again the episode counts as one without graphics.
    graphics_[i] = Graphics::Failed;
    ShowMessage(isVisible() ? this : nullptr, MsgIcon::Stop, ProgramTitle(),
                QStringLiteral("One or more of the image paths did not contain the required images!\n"
                               "Please re-enter the paths.\n\n%1")
                    .arg(QString::fromStdString(result.message)),
                MsgButtons::OK);
    mnuFileSetPaths_Click();
    // Paths given there are tried for the level that is waiting.
    return graphics_[i] == Graphics::NotTried && LoadEpisodeGraphics(episode);
}

QString frmMain::EpisodeFolder(int16_t episode) const {
    return episode >= 1 && episode <= 3 ? Paths[episode - 1] : QString();
}

// Read at each play, so that a program named in the state file since start-up counts.
QString frmMain::DosboxProgram() const { return StateFile().DosboxProgram(); }

// The edit windows ask when a level of the episode is needed: that is when it is read.
bool frmMain::GraphicsLoaded(int16_t episode) { return LoadEpisodeGraphics(episode); }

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
    frmEdit* window = CreateEditWindow(episode);
    if (!window) return;
    window->NewLevel(width, height, episode, number);
    window->ShowEditor();
}

frmEdit* frmMain::CreateEditWindow(int16_t episode) {
    if (!CheckEpisode(episode)) return nullptr;
    auto* window = new frmEdit(this);
    window->SetTiles(TileSets(episode - 1));
    window->SetSprites(SpriteSets(episode - 1));
    return window;
}

void frmMain::mnuFileOpen_Click() {
    cCommonDialog dialog;
    QString filename, title, filter = kLevelFileFilter;
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    const frmEdit* active = ActiveEditWindow();
    if (!dialog.ChooseOpenFileName(filename, title, true, false, readOnly, true, filter, filterIndex,
                                   LevelDialogFolder(active ? active->FileName() : QString()),
                                   QStringLiteral("Open Levels"), QString(), this, flags))
        return;
    OpenLevelFile(filename);
}

void frmMain::mnuFileImportTiled_Click() {
    cCommonDialog dialog;
    QString filename, title, filter = QStringLiteral("Tiled Maps|*.tmx;*.json|All Files|*");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    const frmEdit* active = ActiveEditWindow();
    if (!dialog.ChooseOpenFileName(filename, title, true, false, readOnly, true, filter, filterIndex,
                                   LevelDialogFolder(active ? active->FileName() : QString()),
                                   QStringLiteral("Import Tiled Map"), QString(), this, flags))
        return;
    ImportTiledMap(filename);
}

bool frmMain::ImportTiledMap(const QString& path) {
    tiledmap::ImportedLevel imported;
    std::string why;
    if (!tiledmap::LevelFromMapFile(FileNameBytes(path), imported, why)) {
        ShowMessage(this, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The Tiled map could not be imported from\n%1\n\n%2")
                        .arg(FileNameForDisplay(path), QString::fromStdString(why)),
                    MsgButtons::OK);
        return false;
    }
    const auto episode = static_cast<int16_t>(imported.episode.value_or(1));
    const auto number = static_cast<int16_t>(
        imported.number ? *imported.number : (imported.mapLevel.value_or(false) ? kMapLevelNumber : 1));
    frmEdit* window = CreateEditWindow(episode);
    if (!window) return false;
    Level level;
    level.Assign(imported.image, episode, number);
    window->ImportLevel(level);
    window->ShowEditor();
    return true;
}

bool frmMain::OpenLevelFile(const QString& path) {
    const QChar last = path.isEmpty() ? QChar() : path.back();
    if (last != QLatin1Char('1') && last != QLatin1Char('2') && last != QLatin1Char('3')) {
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1\n\nThe name of a level file ends in 1, 2 or 3, the episode it belongs to "
                                   "(for example Level01.ck1).")
                        .arg(FileNameForDisplay(path)),
                    MsgButtons::OK);
        return false;
    }
    const QString full = AbsoluteFileName(path);
    // Two windows on one file would each save over the other's work: the file's window
    // comes forward instead.
    if (frmEdit* open = WindowOfFile(full)) {
        open->BringToFront();
        StateFile().RememberLevel(open->FileName());
        return true;
    }
    const auto episode = static_cast<int16_t>(last.unicode() - '0');
    frmEdit* window = CreateEditWindow(episode);
    if (!window) return false;
    const LevelResult result = window->LoadLevel(full);
    if (!result) {
        delete window;
        ShowMessage(this, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The level could not be opened from\n%1\n\n%2")
                        .arg(FileNameForDisplay(full), QString::fromStdString(result.message)),
                    MsgButtons::OK);
        return false;
    }
    window->ShowEditor();
    StateFile().RememberLevel(full);
    return true;
}

frmEdit* frmMain::WindowOfFile(const QString& path) const {
    const std::filesystem::path wanted(FileNameBytes(path));
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        auto* edit = dynamic_cast<frmEdit*>(sub->widget());
        if (!edit || edit->FileName().isEmpty()) continue;
        // The same file under another spelling of its path, or through a link, is the same file.
        std::error_code error;
        if (std::filesystem::equivalent(wanted, std::filesystem::path(FileNameBytes(edit->FileName())), error))
            return edit;
    }
    return nullptr;
}

// ---- Dropped files ----------------------------------------------------------------

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        // The path's own bytes: toLocalFile reads them as UTF-8 and loses any other byte.
        if (url.isLocalFile())
            files.append(FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString()));
    return files;
}

// A drop is taken as a copy, whatever the source proposed: a file manager deletes the
// files of a drop it was told was a move.
bool TakeAsCopy(QDropEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Any local file is taken, so that what is not a level can be refused with a reason.
    TakeAsCopy(event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) { TakeAsCopy(event); }

void frmMain::dropEvent(QDropEvent* event) {
    if (TakeAsCopy(event)) OpenDroppedFiles(LocalFiles(event->mimeData()));
}

void frmMain::OpenDroppedFiles(const QStringList& files) {
    QStringList refused;
    for (const QString& file : files) {
        if (IsLevelFileName(QFileInfo(file).fileName()))
            OpenLevelFile(file);
        else
            refused.append(file);
    }
    if (refused.isEmpty()) return;
    ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                QStringLiteral("%1\n\n%2 not opened: level files are named LevelNN.ck1, LevelNN.ck2 or LevelNN.ck3.")
                    .arg(refused.join(QLatin1Char('\n')),
                         refused.size() == 1 ? QStringLiteral("This file is not a level file and was")
                                             : QStringLiteral("These files are not level files and were")),
                MsgButtons::OK);
}

void frmMain::mnuFileSetPaths_Click() { AskForPaths(); }

// ---- Recovery of unsaved levels ---------------------------------------------------

namespace {

// The start-up offer as tessarine asks it: the damaged copies in one message, then one
// dialog listing every readable copy with a box each; Later keeps them all.
class RecoverQuestions : public recovery::LeftoverQuestions {
public:
    RecoverQuestions(QWidget* owner, std::function<bool(const recovery::Leftover&)> take)
        : owner_(owner), take_(std::move(take)) {}

    void TellDamaged(const std::vector<recovery::DamagedCopy>& damaged) override {
        QStringList lines;
        for (const recovery::DamagedCopy& d : damaged)
            lines << QStringLiteral("%1\n    %2%3")
                         .arg(FileNameForDisplay(FileNameFromBytes(d.setAside ? d.asidePath : d.leftover->path)),
                              QString::fromStdString(d.leftover->problem),
                              d.setAside ? QString() : QStringLiteral("; it could not be set aside: ") +
                                                           QString::fromStdString(d.error));
        // However many there are, the message fits on the screen.
        TellDamagedCopies(owner_, lines);
    }

    Answer Ask(std::span<const recovery::Leftover* const> readable, std::size_t index) override {
        if (index == 0) {
            QList<frmRecover::Entry> entries;
            for (const recovery::Leftover* leftover : readable)
                entries.push_back({FileNameForDisplay(FileNameFromBytes(leftover->copy.fileName)), leftover->copy.episode,
                                   QDateTime::fromSecsSinceEpoch(leftover->copy.writtenAt),
                                   FileNameForDisplay(FileNameFromBytes(leftover->note))});
            frmRecover dialog(entries, owner_);
            dialog.exec();
            cancelled_ = dialog.Cancelled;
            for (int i = 0; i < static_cast<int>(readable.size()); ++i) chosen_.push_back(dialog.Chosen(i));
        }
        if (cancelled_) return Answer::Keep;
        return chosen_.at(index) ? Answer::Take : Answer::Discard;
    }

    // A level that could not be opened keeps its copy for another start.
    bool Take(const recovery::Leftover& leftover) override { return take_(leftover); }

private:
    QWidget* owner_;
    std::function<bool(const recovery::Leftover&)> take_;
    bool cancelled_ = false;
    std::vector<bool> chosen_;
};

}  // namespace

void frmMain::OfferRecovery() {
    RecoverQuestions questions(this, [this](const recovery::Leftover& leftover) { return RecoverWindow(leftover); });
    recovery::OfferLeftovers(recoveryStore_, questions);
}

bool frmMain::RecoverWindow(const recovery::Leftover& leftover) {
    const recovery::RecoveryCopy& copy = leftover.copy;
    frmEdit* window = CreateEditWindow(copy.episode);
    if (!window) return false;
    Level level;
    level.Assign(copy.image, copy.episode, copy.number);
    // Its own copy is in place before the old one goes, so no moment is without one.
    const bool kept = window->RecoverLevel(level, FileNameFromBytes(copy.fileName), copy.fileStamp);
    window->ShowEditor();
    return kept;
}

void frmMain::WriteRecoveryCopies() {
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        auto* edit = dynamic_cast<frmEdit*>(sub->widget());
        std::string why;
        // No message box: nobody may be there to answer it, and the program must end.
        if (edit && !edit->WriteRecoveryCopy(&why))
            std::fprintf(stderr, "tessarine: no recovery copy of %s could be written in %s: %s\n",
                         edit->FileName().isEmpty() ? "an untitled level" : FileNameBytes(edit->FileName()).c_str(),
                         recoveryStore_.Folder().c_str(), why.c_str());
    }
}

void frmMain::WatchTerminationSignals() {
    if (!recovery::CatchTerminationSignals()) return;
    auto* notifier = new QSocketNotifier(recovery::TerminationSignalFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        const int signal = recovery::TakeTerminationSignal();
        if (signal == 0) return;
        WriteRecoveryCopies();
        // Straight out, past every open dialog and closing question: going back through
        // them could close a window (and remove its copy) on the way.
        std::fflush(nullptr);
        std::_Exit(recovery::StatusAfterSignal(signal));
    });
}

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
    // In the middle of a mouse gesture the exit waits for its end, as a window's own close does.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        auto* edit = dynamic_cast<frmEdit*>(sub->widget());
        if (edit && edit->DeferUntilGestureEnds(frmEdit::DeferredCommand::Exit)) {
            event->ignore();
            return;
        }
    }
    // Each changed window asks; a Cancel there (or a save that did not happen) stops the exit.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    StateFile().SetMainWindowGeometry(saveGeometry());
    event->accept();
}
