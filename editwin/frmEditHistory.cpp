// Undo and redo in the edit window: the Edit menu (whose clipboard and selection items
// frmEditTools.cpp carries out), and what the window shows after a move through the
// level's history. The steps themselves are recorded where the level
// changes: the mouse gesture in frmEditCanvas.cpp, Level/Properties in frmEdit.cpp.
#include <QAction>
#include <QMenu>

#include "CommandTrace.h"
#include "EditHost.h"
#include "LevelView.h"
#include "Pickers.h"
#include "frmEdit.h"

QMenu* frmEdit::BuildEditMenu() {
    QMenu* edit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEditUndo = edit->addAction(QStringLiteral("&Undo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ConnectCommand(mnuEditUndo, this, [this] { mnuEditUndo_Click(); });
    mnuEditRedo = edit->addAction(QStringLiteral("&Redo"));
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ConnectCommand(mnuEditRedo, this, [this] { mnuEditRedo_Click(); });
    edit->addSeparator();
    auto item = [this, edit](const QString& text, QList<QKeySequence> keys, void (frmEdit::*handler)()) {
        QAction* action = edit->addAction(text);
        action->setShortcuts(keys);
        ConnectCommand(action, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    mnuEditCut = item(QStringLiteral("Cu&t"), {QKeySequence(Qt::CTRL | Qt::Key_X)}, &frmEdit::mnuEditCut_Click);
    mnuEditCopy = item(QStringLiteral("&Copy"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, &frmEdit::mnuEditCopy_Click);
    mnuEditPaste = item(QStringLiteral("&Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)}, &frmEdit::mnuEditPaste_Click);
    mnuEditDelete = item(QStringLiteral("&Delete"), {QKeySequence(Qt::Key_Delete)}, &frmEdit::mnuEditDelete_Click);
    edit->addSeparator();
    mnuEditSelectAll = item(QStringLiteral("Select &All"), {QKeySequence(Qt::CTRL | Qt::Key_A)}, &frmEdit::mnuEditSelectAll_Click);
    mnuEditSelectNone = item(QStringLiteral("Select &None"),
                             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
                             &frmEdit::mnuEditSelectNone_Click);
    edit->addSeparator();
    mnuEditReplace = item(QStringLiteral("R&eplace Tile..."), {QKeySequence(Qt::CTRL | Qt::Key_H)}, &frmEdit::mnuEditReplace_Click);
    UpdateEditMenu();
    return edit;
}

void frmEdit::UpdateEditMenu() {
    // Both items name the step they would take back or do again ("&Undo Paint").
    const auto caption = [](const QString& verb, const std::string& step) {
        return step.empty() ? verb : verb + QLatin1Char(' ') + QString::fromStdString(step);
    };
    mnuEditUndo->setText(caption(QStringLiteral("&Undo"), document_.UndoName()));
    mnuEditUndo->setEnabled(document_.CanUndo());
    mnuEditRedo->setText(caption(QStringLiteral("&Redo"), document_.RedoName()));
    mnuEditRedo->setEnabled(document_.CanRedo());
    // Every change of the level's history passes here, so here its recovery copy, the
    // title's modified mark, the docks and the statistics window are told, and the status
    // bar says what the cell under the pointer now holds.
    TickRecovery();
    RefreshPointer();
    RefreshStatistics();
    UpdateTitle();
    Tell(Shown::Level);
}

void frmEdit::mnuEditUndo_Click() { MoveThroughHistory(false); }

void frmEdit::mnuEditRedo_Click() { MoveThroughHistory(true); }

void frmEdit::MoveThroughHistory(bool forward) {
    // While a button is held the gesture is not a step yet: the keys wait for its release.
    if (tools_->Painting()) return;
    const int16_t episodeBefore = CurrentLevel().Episode();
    const bool moved = forward ? document_.Redo() : document_.Undo();
    UpdateEditMenu();
    if (!moved) return;

    // A step of Level/Properties may have brought another episode back: its graphics too.
    const int16_t episode = CurrentLevel().Episode();
    if (episode != episodeBefore && host_ && episode >= 1 && episode <= 3 && host_->GraphicsLoaded(episode)) {
        UseEpisodeGraphics(episode);
    }
    // Scroll ranges for the level's size now (bars beyond the new range move back), then
    // the edit area and, when it is held open, the preview.
    KeepSelectionInLevel();
    Form_Resize();
    view_->picEditHolder_Resize();
    ShowLevelChanges();
}
