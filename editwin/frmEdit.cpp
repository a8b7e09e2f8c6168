#include "frmEdit.h"
#include "ReleaseWatch.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include "CommandTrace.h"
#include "EditHost.h"
#include "EditIcons.h"
#include "FileNames.h"
#include "MessageBox.h"
#include "Picture.h"
#include "PickerMath.h"
#include "PictureBox.h"
#include "PopupPalette.h"
#include "PressButton.h"
#include "LevelFiles.h"
#include "RecentFilesMenu.h"
#include "StateFile.h"
#include "StampTool.h"
#include "ToolHost.h"
#include "LevelView.h"
#include "Pickers.h"
#include "cCommonDialog.h"
#include "frmProperties.h"
#include "frmShift.h"
#include "frmStatistics.h"
#include "RecoveryKeeper.h"
#include "LevelFile.h"

namespace {

// Sizes of the window's parts in pixels (designed in twips at 15 per pixel).
constexpr int kInnerWidth = 688, kInnerHeight = 472;
constexpr int kToolsHeight = 57;
// The tool bar, right of the mode buttons in the tool strip.
constexpr int kToolBarLeft = 240, kToolButtonSide = 28, kToolButtonStep = 30;

}  // namespace

frmEdit::frmEdit(EditHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    resize(kInnerWidth, kInnerHeight);
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setTimerType(Qt::PreciseTimer);
    connect(recoveryTimer_, &QTimer::timeout, this, [this] { recoveryTimer_Timeout(); });
    CreateControls();
    BuildMenus();
    tools_->CreateToolBar(kToolBarLeft, 3, kToolButtonSide, kToolButtonStep);
    CreateStatusBar();
}

frmEdit::~frmEdit() {
    // A hold under way ends with the window: the hiding of the controls that follows must
    // not end a gesture on a level that is already gone.
    // (ReleaseWatch has no meta-object of its own, so findChildren cannot pick it out.)
    for (QObject* child : findChildren<QObject*>())
        if (auto* watch = dynamic_cast<ReleaseWatch*>(child)) watch->Stop();
}

int frmEdit::NextUntitledNumber() {
    static int last = 0;
    return ++last;
}

QString frmEdit::FileName() const { return FileNameFromBytes(document_.FileName()); }

QSize frmEdit::sizeHint() const { return {kInnerWidth, kInnerHeight}; }

void frmEdit::CreateControls() {
    // The edit area with its scroll bars and the preview button.
    view_ = new LevelView(this, *this);
    view_->pointerLeft = [this] { UpdatePointer({-1, -1}, false); };
    view_->viewMoved = [this] { Tell(Shown::View); };

    // The tool strip.
    picTools = new PictureBox(this);
    picTools->resize(kInnerWidth, kToolsHeight);
    picTools->setFocusPolicy(Qt::ClickFocus);

    // The tile strip, the selected tiles and sprite, the palettes and the preview.
    pickers_ = new Pickers(this, picTools, *view_, *this);
    pickers_->chooseMode = [this](int mode) { optMode[mode]->setChecked(true); };
    pickers_->choiceChanged = [this] { Tell(Shown::Choice); };
    view_->holdsRedraw = [this] { return pickers_->PreviewActive(); };

    tools_ = new ToolHost(picTools, *view_, *this);
    view_->SetTools(tools_);
    PictureBox* edit = view_->picEdit();
    edit->onMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        if (RefusePaintInHiddenPlane(s)) return;
        tools_->picEdit_MouseDown(b, s, x, y);
    };
    edit->onMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        tools_->picEdit_MouseMove(b, s, x, y);
    };
    edit->onMouseUp = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, double x, double y) {
        tools_->picEdit_MouseUp(b, s, x, y);
    };
    // A menu or dialog that took the release ends the gesture as a tool change does: the
    // commands kept during it then run.
    edit->onReleaseLost = [this] { tools_->EndGesture(true); };

    modeGroup_ = new QButtonGroup(this);
    const QImage modePictures[2] = {TileModePicture(), SpriteModePicture()};
    const QString modeTips[2] = {QStringLiteral("Tile mode"), QStringLiteral("Sprite mode")};
    for (int i = 0; i < 2; ++i) {
        optMode[i] = new QToolButton(picTools);
        optMode[i]->setCheckable(true);
        optMode[i]->setFocusPolicy(Qt::NoFocus);  // a mode button never keeps the focus
        optMode[i]->setIcon(QPixmap::fromImage(modePictures[i]));
        optMode[i]->setIconSize(QSize(32, 32));
        optMode[i]->setToolTip(modeTips[i]);
        optMode[i]->setGeometry(144 + 48 * i, 8, 41, 41);
        modeGroup_->addButton(optMode[i], i);
    }
    optMode[0]->setChecked(true);
    connect(modeGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) return;
        optMode_Click(id);
        (id == 0 ? mnuToolsTileMode : mnuToolsSpriteMode)->setChecked(true);
    });
    lblPosition = new QLabel(QStringLiteral("0, 0"), picTools);
    lblPosition->setGeometry(584, 0, 81, 17);
    lblPosition->installEventFilter(this);

    imgCursor = new QLabel(this);
    imgCursor->setPixmap(QPixmap::fromImage(PickerPointerPicture()));
    imgCursor->hide();
}

// The window's menu bar, left to right.
void frmEdit::BuildMenus() {
    auto item = [this](QMenu* menu, const QString& text, QKeySequence key, auto handler) {
        QAction* action = menu->addAction(text);
        if (!key.isEmpty()) action->setShortcut(key);
        ConnectCommand(action, this, handler);
        return action;
    };
    QMenu* file = new QMenu(QStringLiteral("&File"), this);
    mnuFileNew = item(file, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (host_) host_->mnuFileNew_Click();
    });
    mnuFileOpen = item(file, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (host_) host_->mnuFileOpen_Click();
    });
    mnuFileRecent = new RecentFilesMenu(file, mnuFileOpen, this);
    mnuFileRecent->onOpen = [this](const QString& path) {
        if (host_) host_->OpenLevelFile(path);
    };
    mnuFileSave = item(file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { mnuFileSave_Click(); });
    mnuFileSaveAs = item(file, QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                         [this] { mnuFileSaveAs_Click(); });
    mnuFileClose = item(file, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { mnuFileClose_Click(); });
    file->addSeparator();
    QMenu* fileImport = file->addMenu(QStringLiteral("&Import"));
    mnuFileImportTiled = item(fileImport, QStringLiteral("&Tiled Map..."), QKeySequence(), [this] {
        if (host_) host_->mnuFileImportTiled_Click();
    });
    QMenu* fileExport = file->addMenu(QStringLiteral("&Export"));
    mnuFileExportTiled = item(fileExport, QStringLiteral("&Tiled Map..."), QKeySequence(), [this] { mnuFileExportTiled_Click(); });
    file->addSeparator();
    mnuFileSetPaths = item(file, QStringLiteral("Set &Paths"), QKeySequence(), [this] {
        if (host_) host_->mnuFileSetPaths_Click();
    });
    file->addSeparator();
    mnuFileExit = item(file, QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (host_) host_->mnuFileExit_Click();
    });

    QMenu* view = new QMenu(QStringLiteral("&View"), this);
    mnuViewZoomIn = item(view, QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { mnuViewZoomIn_Click(); });
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    mnuViewZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mnuViewZoomOut = item(view, QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { mnuViewZoomOut_Click(); });
    mnuView1xZoom = item(view, QStringLiteral("&1x Zoom"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { mnuView1xZoom_Click(); });
    view->addSeparator();
    mnuViewGrid = item(view, QStringLiteral("&Grid"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { mnuViewGrid_Click(); });
    mnuViewGrid->setCheckable(true);
    mnuViewTileProperties = item(view, QStringLiteral("&Tile Properties"), QKeySequence(Qt::CTRL | Qt::Key_T),
                                 [this] { mnuViewTileProperties_Click(); });
    mnuViewTileProperties->setCheckable(true);
    mnuViewAnimateTiles = item(view, QStringLiteral("&Animate Tiles"), QKeySequence(Qt::CTRL | Qt::Key_M),
                               [this] { mnuViewAnimateTiles_Click(); });
    mnuViewAnimateTiles->setCheckable(true);
    // Both need the game's table: greyed, with the reason as their tooltip, until it is known.
    view->setToolTipsVisible(true);
    SetTileProperties(TileProperties());

    QMenu* level = new QMenu(QStringLiteral("&Level"), this);
    mnuLevelProperties = item(level, QStringLiteral("&Properties"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { mnuLevelProperties_Click(); });
    mnuLevelShift = item(level, QStringLiteral("S&hift..."), QKeySequence(), [this] { mnuLevelShift_Click(); });
    mnuLevelStatistics = item(level, QStringLiteral("&Statistics..."), QKeySequence(Qt::CTRL | Qt::Key_I), [this] { mnuLevelStatistics_Click(); });
    level->addSeparator();
    mnuLevelPlay = item(level, QStringLiteral("Play in &DOSBox"), QKeySequence(Qt::Key_F5), [this] { mnuLevelPlay_Click(); });
    // A greyed Play says why in its tooltip.
    level->setToolTipsVisible(true);
    connect(level, &QMenu::aboutToShow, this, [this] { UpdatePlayCommand(); });

    QMenu* toolsMenu = tools_->BuildToolsMenu(this);
    BuildWorkbenchItems(file, view, toolsMenu);
    menus_ = {file, BuildEditMenu(), view, toolsMenu, level};
}

// ---- Document -------------------------------------------------------------------

void frmEdit::SetTiles(const TileSet& Tiles) {
    view_->SetTiles(Tiles);
    pickers_->TilesChanged();
    // Its pictures are of the graphics it opened with.
    if (statistics_) statistics_->close();
}

void frmEdit::SetSprites(const SpriteSet& Sprites) { view_->SetSprites(Sprites); }

void frmEdit::SetTileProperties(const TileProperties& properties, const QString& message) {
    view_->SetTileProperties(properties);
    const bool known = properties.Known();
    const QString why = known ? QString()
                              : QStringLiteral("The game's tile properties of this episode are not known: its folder "
                                               "holds no KEENn.EXE or TILEINFO.CKn that could be read.");
    for (QAction* action : {mnuViewTileProperties, mnuViewAnimateTiles}) {
        action->setEnabled(known);
        action->setToolTip(why.isEmpty() ? action->text().remove(QLatin1Char('&')) : why);
    }
    if (!message.isEmpty()) StatusMessage(message);
}

void frmEdit::UseEpisodeGraphics(int16_t episode) {
    if (!host_) return;
    SetTiles(host_->TileSets(static_cast<int16_t>(episode - 1)));
    SetSprites(host_->SpriteSets(static_cast<int16_t>(episode - 1)));
    SetTileProperties(host_->TilePropertiesOf(episode), host_->TakeTilePropertiesMessage(episode));
}

void frmEdit::SetSelectedTile(int Index, int16_t Tile) { pickers_->SetSelectedTile(Index, Tile); }

void frmEdit::SetSelectedSprite(int16_t Sprite) { pickers_->SetSelectedSprite(Sprite); }

void frmEdit::NewLevel(int16_t w, int16_t h, int16_t Episode, int16_t levelnum) {
    document_.New(w, h, Episode, levelnum);
    untitledNumber_ = NextUntitledNumber();
    KeepSelectionInLevel();
    UpdateEditMenu();
}

LevelResult frmEdit::LoadLevel(const QString& Filename) {
    LevelResult result = document_.Load(FileNameBytes(Filename));
    if (!result) return result;
    KeepSelectionInLevel();
    UpdateEditMenu();
    // The level comes back at the zoom its window had when it last closed.
    if (const std::optional<int> zoom = StateFile().Zoom(Filename)) view_->SetViewZoom(*zoom);
    return result;
}

void frmEdit::ShowEditor() {
    if (host_)
        host_->ShowEditWindow(this);
    else
        show();
    Form_Resize();
    view_->picEditHolder_Resize();
    UpdatePlayCommand();
}

// ---- File menu --------------------------------------------------------------------

namespace {

// Tells the user what a save came to; true when the level counts as saved: written, even
// when the disk could not confirm the folder afterwards (the file is whole and in place).
bool ReportSave(QWidget* owner, const QString& file, const LevelResult& result) {
    if (result.readOnly) {
        ShowMessage(owner, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1 is read-only.\n\nThe file was left as it was; save the level under "
                                   "another name with File/Save As.")
                        .arg(FileNameForDisplay(QFileInfo(file).fileName())),
                    MsgButtons::OK);
        return false;
    }
    if (!result) {
        ShowMessage(owner, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The level could not be saved to\n%1\n\n%2")
                        .arg(FileNameForDisplay(file), QString::fromStdString(result.message)),
                    MsgButtons::OK);
        return false;
    }
    if (!result.warning.empty())
        ShowMessage(owner, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1\n\nThe level was %2.")
                        .arg(FileNameForDisplay(file), QString::fromStdString(result.warning)),
                    MsgButtons::OK);
    return true;
}

QChar EpisodeDigit(int16_t episode) { return QChar(u'0' + episode); }

// The game only loads a level whose name ends in its episode digit, and File/Open takes
// the episode from that digit: a name typed without an extension gets ".ck" and the digit.
QString WithLevelExtension(const QString& path, int16_t episode) {
    if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
    return path + QStringLiteral(".ck") + EpisodeDigit(episode);
}

// path with its last character, a digit, made the episode's digit.
QString WithEpisodeDigit(const QString& path, int16_t episode) {
    if (path.isEmpty() || path.back() < QLatin1Char('0') || path.back() > QLatin1Char('9')) return path;
    QString renamed = path;
    renamed.back() = EpisodeDigit(episode);
    return renamed;
}

}  // namespace

bool frmEdit::DeferUntilGestureEnds(DeferredCommand command) {
    if (!tools_->Painting()) return false;
    Deferred& kept = deferred_[static_cast<int>(command)];
    kept.kept = true;
    // A script waiting for the command's trace line gets it once the command is done.
    if (PostponeCommandTrace()) kept.traced = true;
    return true;
}

void frmEdit::RunDeferredCommands(bool queued) {
    if (queued) {
        QMetaObject::invokeMethod(this, [this] { RunDeferredCommands(false); }, Qt::QueuedConnection);
        return;
    }
    // A gesture ended by a menu or dialog that took its release: the kept commands wait
    // until it is gone, rather than run under it.
    if (std::any_of(std::begin(deferred_), std::end(deferred_), [](const Deferred& d) { return d.kept; }) &&
        (QApplication::activeModalWidget() || QApplication::activePopupWidget())) {
        QTimer::singleShot(50, this, [this] { RunDeferredCommands(false); });
        return;
    }
    Deferred run[4];
    std::copy(std::begin(deferred_), std::end(deferred_), run);
    std::fill(std::begin(deferred_), std::end(deferred_), Deferred{});
    const auto runKept = [&run](DeferredCommand command, QAction* item, const std::function<void()>& action) {
        const Deferred& kept = run[static_cast<int>(command)];
        if (!kept.kept) return;
        action();
        if (kept.traced) TraceCommand(MenuPath(item));
    };
    runKept(DeferredCommand::Save, mnuFileSave, [this] { mnuFileSave_Click(); });
    runKept(DeferredCommand::SaveAs, mnuFileSaveAs, [this] { mnuFileSaveAs_Click(); });
    runKept(DeferredCommand::Close, mnuFileClose, [this] { mnuFileClose_Click(); });
    runKept(DeferredCommand::Exit, mnuFileExit, [this] {
        if (host_) host_->mnuFileExit_Click();
    });
}

bool frmEdit::mnuFileSave_Click() {
    if (DeferUntilGestureEnds(DeferredCommand::Save)) return false;
    const QString file = FileName();
    if (file.isEmpty()) return mnuFileSaveAs_Click();
    // The file's name carries the episode: a level moved to another episode is offered a
    // name with that episode's digit rather than written where it would open as the old one.
    const QString forEpisode = WithEpisodeDigit(file, CurrentLevel().Episode());
    if (forEpisode != file) return SaveAsWithProposedName(forEpisode);
    if (!MayWriteOverFile()) return false;
    return SaveTo(file);
}

bool frmEdit::mnuFileSaveAs_Click() {
    if (DeferUntilGestureEnds(DeferredCommand::SaveAs)) return false;
    // As File/Save does: the name offered carries the level's episode.
    return SaveAsWithProposedName(WithEpisodeDigit(FileName(), CurrentLevel().Episode()));
}

bool frmEdit::SaveAsWithProposedName(const QString& proposed) {
    cCommonDialog dialog;
    // The proposed name without its folder: the dialog starts in the folder the start
    // rule gives, which is the level's own while that is still there. A level never saved
    // starts in its episode's folder, when one is set, with the first level name the
    // game would load that is still free there.
    QString filename = proposed.isEmpty() ? QString() : QFileInfo(proposed).fileName();
    QString folder = LevelDialogFolder(FileName());
    if (FileName().isEmpty()) {
        const QString episodeFolder = host_ ? host_->EpisodeFolder(CurrentLevel().Episode()) : QString();
        if (!episodeFolder.isEmpty() && QFileInfo(episodeFolder).isDir()) folder = episodeFolder;
        if (filename.isEmpty())
            filename = FirstFreeLevelName(folder, CurrentLevel().Episode(), CurrentLevel().Number() == kMapLevelNumber);
    }
    QString title, filter = kLevelFileFilter;
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer;
    QWidget* owner = host_ ? host_->DialogOwner() : this;
    // The dialog adds the extension itself, so that its question about replacing a file
    // is about the file that will be written.
    const QString extension = QStringLiteral("ck") + EpisodeDigit(CurrentLevel().Episode());
    if (!dialog.ChooseSaveFileName(filename, title, true, filter, filterIndex, folder,
                                   QStringLiteral("Save File As"), extension, owner, flags))
        return false;
    return SaveTo(WithLevelExtension(filename, CurrentLevel().Episode()));
}

bool frmEdit::SaveTo(const QString& file) {
    // On failure the window keeps its name: the level is still only where it was before.
    if (!ReportSave(this, file, document_.SaveAs(FileNameBytes(file), levelfile::PlaneCoding::RunLength))) return false;
    UpdateTitle();
    RemoveRecoveryCopy();
    StateFile().RememberLevel(file);
    return true;
}

bool frmEdit::MayWriteOverFile() {
    // A file that is gone holds nothing to lose.
    if (!document_.ChangedOnDisk()) return true;
    BringToFront();
    return ShowMessage(this, MsgIcon::Exclamation, QStringLiteral("Warning"),
                       DocumentName() +
                           QStringLiteral("\n\nThis file was changed by another program after it was opened or "
                                          "last saved here. Do you want to save over those changes?"),
                       MsgButtons::YesNo) == MsgAnswer::Yes;
}

QWidget* frmEdit::OuterWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void frmEdit::BringToFront() {
    QWidget* outer = OuterWindow();
    if (outer->isMinimized()) outer->showNormal();
    auto* sub = qobject_cast<QMdiSubWindow*>(outer);
    if (sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        outer->raise();
        outer->activateWindow();
    }
}

void frmEdit::mnuFileClose_Click() {
    if (DeferUntilGestureEnds(DeferredCommand::Close)) return;
    OuterWindow()->close();
}

bool frmEdit::Form_QueryUnload() {
    if (!document_.IsModified()) return true;
    // With several levels closing (File/Exit), the one asked about is in front and named.
    BringToFront();
    switch (ShowMessage(this, MsgIcon::Question, QStringLiteral("Warning"),
                        DocumentName() + QStringLiteral("\n\nThis file has changed since it was last saved. Do "
                                                        "you want to save it?"),
                        MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes: return mnuFileSave_Click();  // a cancelled or failed save keeps the window
        case MsgAnswer::No: return true;
        default: return false;
    }
}

void frmEdit::closeEvent(QCloseEvent* event) {
    // A close asked for in the middle of a gesture (the window's close box, Ctrl+W) waits
    // for the release, so that the question sees the whole gesture.
    if (DeferUntilGestureEnds(DeferredCommand::Close) || !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    // Saved, or closed without saving as the user said: nothing is left to recover.
    RemoveRecoveryCopy();
    if (!document_.FileName().empty()) StateFile().SetZoom(FileName(), view_->Zoom());
    event->accept();
}

// ---- Level menu -------------------------------------------------------------------

// The counts, total score and findings of the level, in a window that stays open beside the
// edit window and follows the level; a double-clicked finding or cell selects that cell.
void frmEdit::mnuLevelStatistics_Click() {
    if (!statistics_) {
        statistics_ = new frmStatistics(view_->Tiles(), view_->Sprites(), this);
        statistics_->setWindowFlag(Qt::Window);
        statistics_->setAttribute(Qt::WA_DeleteOnClose);
        statistics_->GoToCell = [this](int16_t x, int16_t y) { MarkCell(x, y); };
        // Beside the edit window, on its right where the screen has room, else on its left.
        QWidget* outer = OuterWindow();
        const QRect frame = outer->frameGeometry();
        const QRect screen = outer->screen() ? outer->screen()->availableGeometry() : QRect();
        const int width = statistics_->width();
        int left = frame.right() + 1;
        if (!screen.isEmpty() && left + width > screen.right()) left = std::max(screen.left(), frame.left() - width);
        statistics_->move(left, frame.top());
    }
    statisticsRevision_ = document_.Revision();
    statistics_->ShowLevel(CurrentLevel(), CheckContextNow());
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

void frmEdit::RefreshStatistics() {
    if (!statistics_ || statisticsRevision_ == document_.Revision()) return;
    statisticsRevision_ = document_.Revision();
    statistics_->ShowLevel(CurrentLevel(), CheckContextNow());
}

void frmEdit::MarkCell(int16_t x, int16_t y) {
    if (!document_.Contains(x, y)) return;
    QScrollBar* sx = view_->scrEditX();
    QScrollBar* sy = view_->scrEditY();
    sx->setValue(x - sx->pageStep());
    sy->setValue(y - sy->pageStep());
    marked_ = {x, y, 1, 1};
    SetSelection(marked_);
}

void frmEdit::mnuLevelProperties_Click() {
    frmProperties dialog(host_ ? host_->DialogOwner() : this);
    dialog.SetCurrentSize(CurrentLevel().Width(), CurrentLevel().Height());
    dialog.lstEpisode->setCurrentIndex(CurrentLevel().Episode() - 1);
    dialog.chkMapLevel->setChecked(CurrentLevel().Number() == kMapLevelNumber);
    dialog.exec();
    if (dialog.Cancelled) return;

    const auto width = static_cast<int16_t>(frmProperties::LeadingNumber(dialog.txtWidth->text()));
    const auto height = static_cast<int16_t>(frmProperties::LeadingNumber(dialog.txtHeight->text()));
    const auto episode = static_cast<int16_t>(dialog.lstEpisode->currentIndex() + 1);
    if (host_ && !host_->GraphicsLoaded(episode)) {
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(), EpisodeMissingText(episode), MsgButtons::OK);
        return;
    }
    const int16_t number = dialog.chkMapLevel->isChecked() ? kMapLevelNumber : CurrentLevel().Number();
    // A new size drops or adds cells and a new episode or number is saved with the
    // level: each is a step, which the closing question knows about.
    document_.SetProperties(width, height, episode, number, "Properties", dialog.AcrossAnchor(), dialog.DownAnchor());
    UpdateEditMenu();
    if (host_) {
        UseEpisodeGraphics(episode);
    } else {
        SetTiles(TileSet(view_->Tiles()));
        SetSprites(SpriteSet(view_->Sprites()));
    }
    KeepSelectionInLevel();
    Form_Resize();
    view_->picEditHolder_Resize();
    view_->RedrawLevel();
    pickers_->LevelChanged();
    UpdatePlayCommand();  // another episode has another game
}

void frmEdit::mnuLevelShift_Click() {
    if (tools_->Painting()) return;
    const int across = std::max(CurrentLevel().Width() - 2 * Level::kBorderCells - 1, 0);
    const int down = std::max(CurrentLevel().Height() - 2 * Level::kBorderCells - 1, 0);
    frmShift dialog(across, down, host_ ? host_->DialogOwner() : this);
    dialog.exec();
    if (dialog.Cancelled) return;
    if (!document_.Shift(dialog.txtAcross->value(), dialog.txtDown->value())) return;
    UpdateEditMenu();
    ShowLevelChanges();
}

QString EpisodeMissingText(int16_t episode) {
    return QStringLiteral("The graphics of Keen %1 are not loaded, so its levels cannot be edited.\n"
                          "Use File/Set Paths to give its game folder or the folder of its bitmaps.")
        .arg(episode);
}
