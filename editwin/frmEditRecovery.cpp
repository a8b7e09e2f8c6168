// The recovery copy of the window's level. When it is written and removed is the rule of
// recovery::RecoveryKeeper; the window ticks the keeper on the host's clock from a timer set
// to the time the keeper asks for, and tells the user once when no copy can be kept.
#include <QTimer>

#include <cmath>

#include "EditHost.h"
#include "FileNames.h"
#include "MessageBox.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "frmEdit.h"

recovery::RecoveryKeeper* frmEdit::Keeper() {
    if (!keeper_) {
        recovery::Store* store = host_ ? host_->RecoveryStore() : nullptr;
        if (!store) return nullptr;
        keeper_ = std::make_unique<recovery::RecoveryKeeper>(*store, document_);
        keeper_->OnFailure = [this](const std::string& why) { TellRecoveryFailure(why); };
    }
    return keeper_.get();
}

void frmEdit::TickRecovery() {
    recovery::RecoveryKeeper* keeper = Keeper();
    if (!keeper) return;
    keeper->SetGestureHeld(tools_->Painting());
    const double now = host_->RecoveryClock();
    const double next = keeper->Tick(now);
    if (next == recovery::RecoveryKeeper::kNever) {
        recoveryTimer_->stop();
        return;
    }
    // Whole milliseconds, rounded up: the tick then finds its time come.
    recoveryTimer_->start(static_cast<int>(std::ceil(std::max(next - now, 0.0) * 1000)));
}

void frmEdit::recoveryTimer_Timeout() { TickRecovery(); }

bool frmEdit::WriteRecoveryCopy(std::string* why) {
    recovery::RecoveryKeeper* keeper = Keeper();
    return !keeper || keeper->WriteNow(why);
}

void frmEdit::TellRecoveryFailure(const std::string& why) {
    // The keeper tells it once per window: the next change tries again without a word.
    ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                QStringLiteral("No recovery copy of %1 can be kept in %2:\n%3\n\n"
                               "If the program ends unexpectedly, the changes since the last save are lost.")
                    .arg(document_.FileName().empty() ? QStringLiteral("this level") : FileNameForDisplay(FileName()),
                         FileNameForDisplay(FileNameFromBytes(host_->RecoveryStore()->Folder())),
                         QString::fromStdString(why)),
                MsgButtons::OK);
}

void frmEdit::RemoveRecoveryCopy() {
    recoveryTimer_->stop();
    if (keeper_) keeper_->Discard();
}

bool frmEdit::RecoverLevel(const Level& level, const QString& Filename, const fileio::FileStamp& stamp) {
    // Under the file it had, with the stamp that file had when the crashed run last read
    // or wrote it: a save over a file changed since then asks first, as it would have
    // asked there. It differs from its file (or has none) whatever is undone.
    document_.Recover(level, FileNameBytes(Filename), stamp);
    KeepSelectionInLevel();
    if (Filename.isEmpty() && untitledNumber_ == 0) untitledNumber_ = NextUntitledNumber();
    UpdateEditMenu();
    recovery::RecoveryKeeper* keeper = Keeper();
    if (keeper && !keeper->KeepNow()) return false;
    TickRecovery();
    return true;
}
