#include "RecoveryKeeper.h"

namespace recovery {

RecoveryKeeper::RecoveryKeeper(Store& store, const LevelDocument& document) : store_(store), document_(document) {}

RecoveryCopy CopyOf(const LevelDocument& document) {
    RecoveryCopy copy;
    const Level& level = document.CurrentLevel();
    copy.fileName = document.FileName();
    copy.fileStamp = document.DiskStamp();
    copy.episode = level.Episode();
    copy.number = level.Number();
    copy.image = level.Image();
    return copy;
}

double RecoveryKeeper::Tick(double now) {
    if (!store_.Enabled()) return kNever;
    if (!document_.IsModified()) {
        // Only a copy this keeper wrote needs removing: the program ticks on every key.
        if (copied_) Discard();
        due_ = kNever;
        return kNever;
    }
    if (copied_ == document_.Revision()) {
        due_ = kNever;
        return kNever;
    }
    if (due_ == kNever) due_ = now + kDelay;  // from the first change the copy lacks
    if (now < due_) return due_;
    if (gestureHeld_) return now + kGestureRecheck;
    std::string why;
    if (!Write(&why)) Tell(why);
    return kNever;
}

void RecoveryKeeper::Tell(const std::string& why) {
    if (failureTold_) return;
    failureTold_ = true;
    if (OnFailure) OnFailure(why);
}

bool RecoveryKeeper::KeepNow() {
    std::string why;
    if (WriteNow(&why)) return true;
    Tell(why);
    return false;
}

bool RecoveryKeeper::WriteNow(std::string* why) {
    if (!store_.Enabled()) return true;
    if (!document_.IsModified()) {
        Discard();
        return true;
    }
    return Write(why);
}

bool RecoveryKeeper::Write(std::string* why) {
    if (slot_ == 0) slot_ = store_.NewSlot();
    const fileio::FileResult written = store_.Write(slot_, CopyOf(document_));
    // Noted also after a failure, so that the same level is not tried again on every tick;
    // the next change tries again.
    copied_ = document_.Revision();
    due_ = kNever;
    if (!written.ok && why) *why = written.message;
    return written.ok;
}

void RecoveryKeeper::Discard() {
    if (slot_ != 0) store_.Remove(slot_);
    copied_.reset();
    due_ = kNever;
}

}  // namespace recovery
