// Undo and redo in the edit window: the Edit menu, and what the window shows after a
// move through the level's history. The steps themselves are recorded where the level
// changes: the mouse gesture in frmEditCanvas.cpp, Level/Properties in frmEdit.cpp.
#include <QAction>
#include <QMenu>

#include "CommandTrace.h"
#include "EditHost.h"
#include "PictureBox.h"
#include "frmEdit.h"

QMenu* frmEdit::BuildEditMenu() {
    QMenu* edit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEditUndo = edit->addAction(QStringLiteral("&Undo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ConnectCommand(mnuEditUndo, this, [this] { mnuEditUndo_Click(); });
    mnuEditRedo = edit->addAction(QStringLiteral("&Redo"));
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ConnectCommand(mnuEditRedo, this, [this] { mnuEditRedo_Click(); });
    UpdateEditMenu();
    return edit;
}

void frmEdit::UpdateEditMenu() {
    // Both items name the step they would take back or do again ("&Undo Paint").
    const auto caption = [](const QString& verb, const std::string& step) {
        return step.empty() ? verb : verb + QLatin1Char(' ') + QString::fromStdString(step);
    };
    mnuEditUndo->setText(caption(QStringLiteral("&Undo"), History.UndoName()));
    mnuEditUndo->setEnabled(History.CanUndo());
    mnuEditRedo->setText(caption(QStringLiteral("&Redo"), History.RedoName()));
    mnuEditRedo->setEnabled(History.CanRedo());
    // Every change of the level's history passes here, so here its recovery copy is told.
    ScheduleRecoveryCopy();
}

void frmEdit::mnuEditUndo_Click() { MoveThroughHistory(false); }

void frmEdit::mnuEditRedo_Click() { MoveThroughHistory(true); }

void frmEdit::MoveThroughHistory(bool forward) {
    // While a button is held the gesture is not a step yet: the keys wait for its release.
    if (Painting) return;
    const int16_t episodeBefore = CurrentLevel.Episode();
    LevelTarget target(CurrentLevel);
    const bool moved = forward ? History.Redo(target) : History.Undo(target);
    UpdateEditMenu();
    if (!moved) return;
    Changed = !History.AtSaved();

    // A step of Level/Properties may have brought another episode back: its graphics too.
    const int16_t episode = CurrentLevel.Episode();
    if (episode != episodeBefore && host_ && episode >= 1 && episode <= 3 && host_->GraphicsLoaded(episode)) {
        SetTiles(host_->TileSets(static_cast<int16_t>(episode - 1)));
        SetSprites(host_->SpriteSets(static_cast<int16_t>(episode - 1)));
    }
    // Scroll ranges for the level's size now (bars beyond the new range move back), then
    // the edit area and, when it is held open, the preview.
    Form_Resize();
    picEditHolder_Resize();
    RedrawLevel();
    if (picLevelPreview->isVisible()) picLevelPreview->update();
}
