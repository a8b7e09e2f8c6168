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
#include <utility>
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
#include "WorkbenchDocks.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QFontDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QtGlobal>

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
    BuildWindowAndHelpMenus();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
    SetTracedFile([this] {
        const frmEdit* edit = ActiveEditWindow();
        return edit ? edit->FileName() : QString();
    });
    resize(1024, 768);
    // Where the window was when it last closed: place, size and maximised state.
    const StateFile state;
    const QByteArray geometry = state.MainWindowGeometry();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    editWindowSize_ = state.EditWindowSize();
    setAcceptDrops(true);
}

frmMain::~frmMain() {
    SetTracedFile({});
    // The edit windows go with the window; their going must not rebuild a half-gone menu bar
    // nor tell docks that are gone.
    disconnect(mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (auto* edit = dynamic_cast<frmEdit*>(sub->widget())) edit->shownChanged = nullptr;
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
    // The text of a menu bar or a dock's title makes Qt read the system's fonts, which
    // takes as long as making and showing the rest of the window, and the icon is drawn:
    // the window shows first, and its menus, docks and icon follow in the same turn of the
    // event loop, before it is first painted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setWindowIcon(QIcon(QPixmap::fromImage(AppIconPicture(64))));
            Docks();
            if (!menusPlaced_) UpdateMenus();
        },
        Qt::QueuedConnection);
}

WorkbenchDocks& frmMain::Docks() {
    if (docks_) return *docks_;
    docks_ = std::make_unique<WorkbenchDocks>(this);
    // Their items in the Window menu, before Reopen Levels at Start. Docks made after the
    // window showed show only when told to.
    for (QDockWidget* dock : {docks_->tilesDock, docks_->spritesDock, docks_->minimapDock}) {
        mnuWindow->insertAction(mnuWindowReopen, dock->toggleViewAction());
        dock->show();
    }
    // The docks where the user left them, shown or hidden.
    const QByteArray docks = StateFile().DockState();
    if (!docks.isEmpty()) restoreState(docks);
    docks_->Follow(ActiveEditWindow());
    return *docks_;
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
    menuBar()->addMenu(mnuWindow);
    menuBar()->addMenu(mnuHelp);
    if (docks_) docks_->Follow(edit);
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
        tileProperties_[i] = TileProperties();
        tilePropertiesMessages_[i].clear();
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
        // Without the table the episode is edited as before: no overlay, no names.
        TilePropertiesResult table = ReadTileProperties(Paths[i].toStdString(), episode, tileSets_[i].Count());
        tileProperties_[i] = table.ok ? std::move(table.table) : TileProperties();
        // A folder without the game's program or a TILEINFO file (exported bitmaps) is not
        // a failure: only a table that is there and cannot be read is told.
        tilePropertiesMessages_[i] = table.ok || table.noFile ? QString() : QString::fromStdString(table.message);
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

const TileProperties& frmMain::TilePropertiesOf(int16_t episode) const {
    static const TileProperties unknown;
    return episode >= 1 && episode <= 3 ? tileProperties_[episode - 1] : unknown;
}

QString frmMain::TakeTilePropertiesMessage(int16_t episode) {
    if (episode < 1 || episode > 3) return {};
    return std::exchange(tilePropertiesMessages_[episode - 1], QString());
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
    window->SetTileProperties(TilePropertiesOf(episode), TakeTilePropertiesMessage(episode));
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
    // At the size the user last gave an edit window, else filling the area.
    window->shownChanged = [this, window](frmEdit::Shown what) {
        if (docks_) docks_->Changed(window, what);
    };
    sub->resize(NewEditWindowSize());
    sub->installEventFilter(this);
    sub->show();
    window->show();
    UpdateMenus();
}

QSize frmMain::NewEditWindowSize() const {
    if (editWindowSize_.isValid()) return editWindowSize_;
    return mdiArea->viewport()->size();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The user's own sizing of an edit window is what the next one opens at.
    if (event->type() == QEvent::Resize && !arranging_) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub && sub->isVisible() && !sub->isMaximized() && !sub->isMinimized())
            editWindowSize_ = sub->size();
    }
    return QMainWindow::eventFilter(watched, event);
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
    // The files open now, to open again at the next start: in the order of their windows,
    // the one in front last, so that it comes up in front again.
    QStringList open;
    const frmEdit* front = ActiveEditWindow();
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* edit = dynamic_cast<frmEdit*>(sub->widget()); edit && edit != front && !edit->FileName().isEmpty())
            open.append(edit->FileName());
    if (front && !front->FileName().isEmpty()) open.append(front->FileName());
    // Each changed window asks; a Cancel there (or a save that did not happen) stops the exit.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    StateFile state;
    state.SetMainWindowGeometry(saveGeometry());
    if (docks_) state.SetDockState(saveState());  // none yet: the state kept stays
    if (editWindowSize_.isValid()) state.SetEditWindowSize(editWindowSize_);
    state.SetOpenLevels(open);
    event->accept();
}

// ---- The workbench ----------------------------------------------------------------

void frmMain::ReopenLevels() {
    const StateFile state;
    if (!state.ReopenLevels()) return;
    for (const QString& file : state.OpenLevels())
        // A file deleted or moved since is simply not there any more.
        if (QFileInfo::exists(file)) OpenLevelFile(file);
}

void frmMain::BuildWindowAndHelpMenus() {
    mnuWindow = new QMenu(QStringLiteral("&Window"), this);
    mnuWindowCascade = mnuWindow->addAction(QStringLiteral("&Cascade"));
    mnuWindowTile = mnuWindow->addAction(QStringLiteral("&Tile"));
    mnuWindowNext = mnuWindow->addAction(QStringLiteral("&Next"));
    mnuWindowNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    mnuWindowPrevious = mnuWindow->addAction(QStringLiteral("&Previous"));
    // Shift+Tab comes as Backtab on most keyboards.
    mnuWindowPrevious->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    ConnectCommand(mnuWindowCascade, this, [this] { mnuWindowCascade_Click(); });
    ConnectCommand(mnuWindowTile, this, [this] { mnuWindowTile_Click(); });
    ConnectCommand(mnuWindowNext, this, [this] { mdiArea->activateNextSubWindow(); });
    ConnectCommand(mnuWindowPrevious, this, [this] { mdiArea->activatePreviousSubWindow(); });
    mnuWindow->addSeparator();
    // The docks' items go here when the docks are made (Docks).
    mnuWindowReopen = mnuWindow->addAction(QStringLiteral("&Reopen Levels at Start"));
    mnuWindowReopen->setCheckable(true);
    mnuWindowReopen->setChecked(StateFile().ReopenLevels());
    ConnectCommand(mnuWindowReopen, this, [this] { StateFile().SetReopenLevels(mnuWindowReopen->isChecked()); });
    mnuWindow->addSeparator();
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { ListWindows(); });

    mnuHelp = new QMenu(QStringLiteral("&Help"), this);
    mnuHelpKeys = mnuHelp->addAction(QStringLiteral("&Keys and Mouse"));
    mnuHelpKeys->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About"));
    ConnectCommand(mnuHelpKeys, this, [this] { mnuHelpKeys_Click(); });
    ConnectCommand(mnuHelpAbout, this, [this] { mnuHelpAbout_Click(); });
    // The menu bar takes them after the window shows, with the File menu (UpdateMenus).
}

void frmMain::ListWindows() {
    for (QAction* a : windowItems_) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    windowItems_.clear();
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        const bool modified = sub->widget() ? sub->widget()->isWindowModified() : sub->isWindowModified();
        title.replace(QStringLiteral("[*]"), modified ? QStringLiteral("*") : QString());
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = new QAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title, mnuWindow);
        item->setCheckable(true);
        item->setChecked(sub == mdiArea->activeSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        ConnectCommand(item, this, [this, target] {
            if (target) mdiArea->setActiveSubWindow(target);
        });
        mnuWindow->addAction(item);
        windowItems_.append(item);
    }
}

void frmMain::mnuWindowCascade_Click() {
    arranging_ = true;
    mdiArea->cascadeSubWindows();
    arranging_ = false;
}

void frmMain::mnuWindowTile_Click() {
    arranging_ = true;
    mdiArea->tileSubWindows();
    arranging_ = false;
}

namespace {

// The menu items of menu and its submenus that have keys, a line each: the item's path
// and its keys as the menu shows them.
void ListKeys(const QMenu* menu, const QString& path, QStringList& lines) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        QString text = action->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (action->menu()) {
            ListKeys(action->menu(), path + text + QLatin1Char('/'), lines);
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
        if (!keys.isEmpty()) lines << QStringLiteral("%1  %2").arg(path + text, -34).arg(keys.join(QStringLiteral(", ")));
    }
}

}  // namespace

QString frmMain::KeysAndMouseText() {
    // The menus of an edit window even when none is open: a window made for the list.
    std::unique_ptr<frmEdit> spare;
    frmEdit* edit = ActiveEditWindow();
    if (!edit) {
        spare = std::make_unique<frmEdit>(nullptr);
        edit = spare.get();
    }
    QStringList lines{QStringLiteral("Keys")};
    for (const QMenu* menu : edit->Menus()) ListKeys(menu, QString(menu->title()).remove(QLatin1Char('&')) + QLatin1Char('/'), lines);
    for (const QMenu* menu : {mnuWindow, mnuHelp})
        ListKeys(menu, QString(menu->title()).remove(QLatin1Char('&')) + QLatin1Char('/'), lines);
    const char* const mouse[][2] = {
        {"Left or right button on the level", "paint with that button's tile or sprite (the tool of the Tools menu)"},
        {"Ctrl+click on the level", "take the tile or sprite under the pointer"},
        {"Wheel, Shift+wheel", "scroll up and down, left and right"},
        {"Ctrl+wheel", "zoom about the pointer (over the Tiles and Sprites docks: their zoom)"},
        {"Hold the tiles or sprites button", "a palette: drag onto a tile or sprite, release to keep it"},
        {"Click on the tile strip", "take that tile for the button clicked"},
        {"Hold the button between the bars", "the whole level: drag to move the view"},
        {"Click in the Tiles dock", "take the tile for the button clicked (tile mode)"},
        {"Click in the Sprites dock", "take the sprite (sprite mode)"},
        {"Click or drag in the Minimap dock", "move the view there"},
    };
    lines << QString() << QStringLiteral("Mouse");
    for (const auto& m : mouse) lines << QStringLiteral("%1  %2").arg(QString::fromLatin1(m[0]), -34).arg(QString::fromLatin1(m[1]));
    return lines.join(QLatin1Char('\n'));
}

void frmMain::mnuHelpKeys_Click() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Keys and Mouse"));
    auto* text = new QPlainTextEdit(KeysAndMouseText(), &dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(760, 560);
    dialog.exec();
}

void frmMain::mnuHelpAbout_Click() {
    QStringList folders;
    for (int i = 0; i < 3; ++i)
        folders << QStringLiteral("Keen %1: %2").arg(i + 1).arg(Paths[i].isEmpty() ? QStringLiteral("(none)") : Paths[i]);
    ShowMessage(this, MsgIcon::None, QStringLiteral("About Tessarine"),
                QStringLiteral("Tessarine %1\nA level editor for Commander Keen 1 to 3.\n\nQt %2\n\nGraphics folders:\n%3")
                    .arg(QStringLiteral(KEEN_VERSION), QString::fromLatin1(qVersion()), folders.join(QLatin1Char('\n'))),
                MsgButtons::OK);
}
