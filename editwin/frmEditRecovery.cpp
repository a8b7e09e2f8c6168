// The recovery copy of the window's level. The copy follows the level a little after each
// change instead of at once, so that a stroke of many cells costs one write; it never
// catches a gesture half done, since the gesture is not a step of the history yet.
#include <QTimer>

#include "EditHost.h"
#include "FileNames.h"
#include "MessageBox.h"
#include "RecoveryStore.h"
#include "frmEdit.h"

namespace {

// While a gesture is open the copy waits for it, looking again this often.
constexpr int kGestureRecheckMs = 200;

}  // namespace

void frmEdit::ScheduleRecoveryCopy() {
    if (!host_ || !host_->RecoveryStore()) return;
    // Not restarted by later changes: a long run of edits is still copied every few seconds.
    if (!recoveryTimer_->isActive()) recoveryTimer_->start(kRecoveryDelayMs);
}

void frmEdit::RecoveryTimer_Timeout() {
    if (tools_->Painting()) {
        recoveryTimer_->start(kGestureRecheckMs);
        return;
    }
    if (Changed)
        KeepRecoveryCopy();
    else
        RemoveRecoveryCopy();
}

bool frmEdit::WriteRecoveryCopy(std::string* why) {
    recovery::Store* store = host_ ? host_->RecoveryStore() : nullptr;
    if (!store) return true;
    if (!Changed) {
        // Undone back to the saved level since the last copy: nothing is left to recover.
        RemoveRecoveryCopy();
        return true;
    }
    if (recoverySlot_ == 0) recoverySlot_ = store->NewSlot();
    recovery::RecoveryCopy copy;
    copy.fileName = FileNameBytes(FileName_);
    copy.fileStamp = diskStamp_;
    copy.episode = CurrentLevel.Episode();
    copy.number = CurrentLevel.Number();
    copy.image = CurrentLevel.Image();
    const fileio::FileResult written = store->Write(recoverySlot_, std::move(copy));
    if (written.ok) {
        recoveryTimer_->stop();  // nothing is pending any more
        return true;
    }
    if (why) *why = written.message;
    return false;
}

bool frmEdit::KeepRecoveryCopy() {
    std::string why;
    if (WriteRecoveryCopy(&why)) return true;
    // Said once per window: the next change tries again without a word.
    if (!recoveryFailureShown_) {
        recoveryFailureShown_ = true;
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("No recovery copy of %1 can be kept in %2:\n%3\n\n"
                                   "If the program ends unexpectedly, the changes since the last save are lost.")
                        .arg(FileName_.isEmpty() ? QStringLiteral("this level") : FileNameForDisplay(FileName_),
                             FileNameForDisplay(FileNameFromBytes(host_->RecoveryStore()->Folder())),
                             QString::fromStdString(why)),
                    MsgButtons::OK);
    }
    return false;
}

void frmEdit::RemoveRecoveryCopy() {
    recoveryTimer_->stop();
    recovery::Store* store = host_ ? host_->RecoveryStore() : nullptr;
    if (store && recoverySlot_ != 0) store->Remove(recoverySlot_);
}

bool frmEdit::RecoverLevel(const Level& level, const QString& Filename, const fileio::FileStamp& stamp) {
    CurrentLevel = level;
    KeepSelectionInLevel();
    FileName_ = Filename;
    setWindowTitle(FileNameForDisplay(FileName_));
    // The file as the crashed run last read or wrote it: a save over a file changed since
    // then asks first, as it would have asked there. A copy that does not know it takes the
    // file as it is now, the one the user chose to recover over.
    diskStamp_ = stamp.exists ? stamp : fileio::StampOf(FileNameBytes(FileName_));
    // The level differs from its file (or has none): undoing every step never makes it
    // the saved one.
    History.Clear(false);
    Changed = true;
    UpdateEditMenu();
    return KeepRecoveryCopy();
}
