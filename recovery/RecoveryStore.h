// Where an editor keeps its recovery copies, and how a later start finds the copies that a
// crashed or killed run left behind.
//
// Every run of an editor is a session with a name of its own ("<pid>-<random>"). Its
// copies are "<session>-<slot>.recovery" in the program's folder, one slot per level
// being edited, and it holds a lock on "<session>.lock" for as long as it runs. The
// system drops that lock when the process ends in any way, so a later run tells the
// copies of a session that ended (take them) from those of one still running (leave
// them alone: two editors may run at once). A later run that looks for leftovers takes
// each session's lock only while it reads that session's copies (a thousand ended sessions
// must not use up the open files); while it decides about what it found it holds one lock
// on the folder itself, so that a third run offers nothing meanwhile.
//
// Only a folder the user owns and no one else may write in is trusted: another user who
// could put a copy there could name any file of the victim's in it, for the next save to
// overwrite. The copies of any other folder, and a copy the user does not own, are
// reported as damaged (and so set aside) rather than offered. A copy whose file name is
// not one a level file may have is offered as a level never saved, its name dropped.
//
// Standard library and POSIX only.
#pragma once

#include "AtomicFile.h"
#include "RecoveryCopy.h"

#include <set>
#include <string>
#include <vector>

namespace recovery {

// "$XDG_STATE_HOME/<program>", or "$HOME/.local/state/<program>" when that is not set
// (or not an absolute path); "" when no home folder is known either.
std::string DefaultFolder(const std::string& program);

// A copy left by a session that has ended.
struct Leftover {
    std::string path;
    std::string session;
    bool readable = false;
    std::string problem;  // why it cannot be read, when !readable
    RecoveryCopy copy;    // when readable
    // When readable: what the start-up may tell about it, or "" (its file name was not a
    // level file's, so copy.fileName was cleared and the level opens as never saved).
    std::string note;
};

// True for a name File/Open takes as a level file: the part after the last '/' ends in
// ".ck1", ".ck2" or ".ck3", in any letter case, with something before it.
bool IsLevelFileName(const std::string& path);

class Store {
public:
    // folder "" gives a store that keeps nothing (and says so when asked to write).
    explicit Store(std::string folder);
    // Ends the session: its lock goes when no copy of it is left; copies still on disk
    // stay for the next start. Leftovers not dealt with stay too.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool Enabled() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }

    // A slot for one more level of this session.
    int NewSlot() { return nextSlot_++; }
    // Writes the slot's copy in one step, stamped with the present time. The folder (0700)
    // and the session's lock are made on the first write.
    fileio::FileResult Write(int slot, RecoveryCopy copy);
    // Removes the slot's copy, if there is one.
    void Remove(int slot);
    // True while the slot's copy is on disk.
    bool Holds(int slot) const;
    std::string PathOf(int slot) const;

    // The copies of every session that has ended, readable ones newest first, then the
    // damaged ones. The folder stays claimed by this store (no other start finds any of
    // them) until each copy is discarded or set aside, or ReleaseLeftovers lets the rest
    // go; nothing is found while another start holds it. No session lock stays open.
    std::vector<Leftover> FindLeftovers();
    // Deletes a leftover (declined, or taken into a slot of this session).
    void Discard(const Leftover& leftover);
    // Renames a leftover to "<its name>.damaged", where no later start offers it again;
    // asidePath is set to the new name.
    fileio::FileResult SetAside(const Leftover& leftover, std::string& asidePath);
    // The leftovers not discarded stay on disk for a later start.
    void ReleaseLeftovers();

private:
    bool BeginSession(std::string& why);
    bool SessionHasCopies(const std::string& session) const;
    // A session found whose copies are all gone: its lock file goes too.
    void Finished(const std::string& session);
    // Lets the folder go once no session found is left.
    void ReleaseFolderIfDone();
    std::string LockPath(const std::string& session) const;

    std::string folder_;
    std::string session_;  // empty until the first write
    int lockFd_ = -1;
    int nextSlot_ = 1;
    int folderFd_ = -1;              // the folder, locked while leftovers are decided
    std::set<std::string> pending_;  // ended sessions found whose copies are not all gone
};

}  // namespace recovery
