// The atomic writer: each system call failing in turn, paths that are not regular files,
// symbolic links; and the input side that refuses what is not a regular file.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "InputFile.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class Folder : public ::testing::Test {
protected:
    void TearDown() override { fileio::SetWriterCalls(fileio::SystemWriterCalls()); }
    std::string Path(const std::string& name) const { return scratch_.File(name); }
    static void Write(const std::string& path, const Bytes& b) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    ScratchFolder scratch_;
    const std::string dir_ = scratch_.Path();
};

// Like the real calls, these replacements set errno and return -1; the writer builds its message
// from that errno.
int FailMakeTemp(char*) { errno = EACCES; return -1; }
ssize_t FailWrite(int, const void*, std::size_t) { errno = ENOSPC; return -1; }
// Reports no progress without an error. A writer that simply tried again would loop forever.
ssize_t WriteNothing(int, const void*, std::size_t) { return 0; }
int FailFsync(int) { errno = EIO; return -1; }
// Really closes the descriptor, so none leaks, and sets errno afterwards because the real close
// may change it.
int FailClose(int fd) { ::close(fd); errno = EDQUOT; return -1; }
int FailRename(const char*, const char*) { errno = EXDEV; return -1; }
int FailSyncFolder(const char*) { errno = EROFS; return -1; }
// One byte a call: the writer must keep going until everything is written.
ssize_t WriteOneByte(int fd, const void* data, std::size_t n) { return ::write(fd, data, n > 0 ? 1 : 0); }

}  // namespace

TEST_F(Folder, EachFailingStepIsReportedAndKeepsTheOldFile) {
    const Bytes old(300, 0x5A), fresh(1000, 0x33);
    struct Case {
        const char* step;
        fileio::WriterCalls calls;
        std::string message;
    };
    fileio::WriterCalls sys = fileio::SystemWriterCalls();
    // Copies the system's table and changes one entry, so in each case exactly one step fails and
    // the others run for real.
    auto with = [&](auto change) { fileio::WriterCalls c = sys; change(c); return c; };
    const Case cases[] = {
        {"open", with([](auto& c) { c.makeTemp = &FailMakeTemp; }),
         "cannot create a temporary file in " + dir_ + ": Permission denied"},
        {"write", with([](auto& c) { c.write = &FailWrite; }), "cannot write: No space left on device"},
        {"write of nothing", with([](auto& c) { c.write = &WriteNothing; }), "cannot write: Input/output error"},
        {"fsync", with([](auto& c) { c.fsync = &FailFsync; }), "cannot write to disk: Input/output error"},
        {"close", with([](auto& c) { c.close = &FailClose; }), "cannot write: Disk quota exceeded"},
        {"rename", with([](auto& c) { c.rename = &FailRename; }),
         "cannot replace the file: Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts again from the old content, so a file damaged by one case cannot
        // disturb the next.
        Write(Path("Level01.ck1"), old);
        fileio::SetWriterCalls(c.calls);
        const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), fresh);
        fileio::SetWriterCalls(sys);
        EXPECT_FALSE(r.ok);
        // The text after the colon is the system's wording for the errno: ENOSPC gives "No space
        // left on device". The write of nothing sets no errno and has to be reported as an
        // input/output error.
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(Read(Path("Level01.ck1")), old);
        // The temporary file must be gone whichever step failed.
        EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
    }
}

TEST_F(Folder, AFolderThatCannotBeFlushedIsASaveWithAWarning) {
    Write(Path("Level01.ck1"), Bytes(300, 0x5A));
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.syncFolder = &FailSyncFolder;
    fileio::SetWriterCalls(calls);
    const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), Bytes(10, 1));
    // The new file is whole and in place: callers must count it saved.
    EXPECT_TRUE(r.ok) << r.message;
    // The folder is flushed after the rename, when the old content has already been replaced, so
    // the failure can only be a warning.
    EXPECT_NE(r.warning.find("could not be flushed to disk (Read-only file system)"), std::string::npos) << r.warning;
    EXPECT_EQ(Read(Path("Level01.ck1")), Bytes(10, 1));
    EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});

    // A second save with the real calls shows that the warning belongs to one result and does not
    // stick.
    fileio::SetWriterCalls(fileio::SystemWriterCalls());
    const auto plain = fileio::WriteFileAtomic(Path("Level01.ck1"), Bytes(10, 2));
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.warning, "");
}

// A file without any write bit is refused whoever writes it, the superuser included (as
// root the system's own check passes every file, so only the bits can tell).
TEST_F(Folder, AFileWithoutWriteBitsIsRefusedAndLeftAlone) {
    const Bytes old(300, 0x5A);
    struct Case {
        const char* name;
        // Refusal depends on the three write bits, 0222. 0444 has none of them and is refused;
        // 0200 keeps the owner's and is written, although nobody may read it.
        mode_t mode;
        bool refused;
    } cases[] = {{"r--r--r--", 0444, true}, {"r--------", 0400, true}, {"---------", 0000, true},
                 {"rw-r--r--", 0644, false}, {"-w-------", 0200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Path("Level01.ck1"), old);
        ASSERT_EQ(::chmod(Path("Level01.ck1").c_str(), c.mode), 0);
        const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), Bytes(10, 1));
        // The mode is read before the chmod below, which makes the file readable again so that its
        // content can be checked.
        struct stat st {};
        ASSERT_EQ(::stat(Path("Level01.ck1").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << "the permissions stay as they were";
        ::chmod(Path("Level01.ck1").c_str(), 0644);
        EXPECT_EQ(r.ok, !c.refused);
        EXPECT_EQ(r.readOnly, c.refused);
        if (c.refused) {
            EXPECT_EQ(r.message, "read-only file, left as it was");
            EXPECT_EQ(Read(Path("Level01.ck1")), old);
        } else {
            EXPECT_EQ(Read(Path("Level01.ck1")), Bytes(10, 1));
        }
        EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
        fs::remove(Path("Level01.ck1"));
    }
    // Through a link, the file it points at is what counts.
    Write(Path("real.ck1"), old);
    ASSERT_EQ(::chmod(Path("real.ck1").c_str(), 0444), 0);
    fs::create_symlink("real.ck1", Path("link.ck1"));
    // The link's own mode says nothing here; the refusal has to come from the target's 0444.
    EXPECT_TRUE(fileio::WriteFileAtomic(Path("link.ck1"), Bytes(10, 1)).readOnly);
    EXPECT_EQ(Read(Path("real.ck1")), old);
    EXPECT_TRUE(fs::is_symlink(Path("link.ck1")));
    ::chmod(Path("real.ck1").c_str(), 0644);
}

namespace {

// Runs WriteFileAtomic(path, bytes) in a child process as user `uid`; the child's answer:
// 0 written, 1 refused as read-only, 2 failed otherwise, 3 could not become that user.
int WriteAsUser(uid_t uid, gid_t gid, const std::string& path, const Bytes& bytes) {
    // Giving up the superuser's identity cannot be undone, so it happens in a child and the test
    // process stays root.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: once setuid has dropped the privileges, the groups can no longer be
        // changed. _exit leaves at once, without running the test program's exit handlers or
        // flushing its buffers a second time.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        const auto r = fileio::WriteFileAtomic(path, bytes);
        ::_exit(r.ok ? 0 : r.readOnly ? 1 : 2);
    }
    int status = 0;
    // -1 stands for a failed fork, a failed wait or a child killed by a signal, and matches no
    // expected answer. The fork is checked first because waitpid(-1) would wait for any child.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// Who may replace a file, and whose the new file is. The writes by another user need the
// superuser to set up; run as an ordinary user only the first case applies, and it shows
// in AFileWithoutWriteBitsIsRefusedAndLeftAlone.
TEST_F(Folder, OnlyWhoMayWriteAFileReplacesItAndItsOwnerIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);  // anyone may make files in the folder
    const Bytes old(300, 0x5A), fresh(10, 1);
    struct Case {
        const char* what;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t mode;
        int expected;  // WriteAsUser's answer
    } cases[] = {
        {"root's file, only root may write", 0, 0, 0644, 1},
        {"root's file, writable by all", 0, 0, 0666, 0},
        {"nobody's own file", uid, gid, 0644, 0},
        // The group's write bit is the only one: it lets the group's members write, nobody else.
        {"root's file, writable only by nobody's group", 0, gid, 0464, 0},
        {"root's file, writable only by root's group", 0, 0, 0464, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(Path("Level01.ck1"), old);
        ASSERT_EQ(::chown(Path("Level01.ck1").c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(::chmod(Path("Level01.ck1").c_str(), c.mode), 0);
        EXPECT_EQ(WriteAsUser(uid, gid, Path("Level01.ck1"), fresh), c.expected);
        EXPECT_EQ(Read(Path("Level01.ck1")), c.expected == 0 ? fresh : old);
        EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
    }

    // The superuser replacing someone else's file leaves it theirs, with its permissions.
    Write(Path("Theirs.ck1"), old);
    ASSERT_EQ(::chown(Path("Theirs.ck1").c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(Path("Theirs.ck1").c_str(), 0640), 0);
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("Theirs.ck1"), fresh).ok);
    struct stat st {};
    ASSERT_EQ(::stat(Path("Theirs.ck1").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(Path("Theirs.ck1")), fresh);
}

// Where the system will not give the file its old owner, it is still saved, as the writer's.
TEST_F(Folder, AnOwnerThatCannotBeKeptDoesNotStopTheSave) {
    Write(Path("Level01.ck1"), Bytes(300, 0x5A));
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.fchown = [](int, uid_t, gid_t) { errno = EPERM; return -1; };
    fileio::SetWriterCalls(calls);
    const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), Bytes(10, 1));
    // Unlike the failures of open, write, fsync, close and rename, a refused fchown must not fail
    // the save.
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Read(Path("Level01.ck1")), Bytes(10, 1));
}

TEST_F(Folder, ShortWritesAreContinued) {
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.write = &WriteOneByte;
    fileio::SetWriterCalls(calls);
    Bytes data(777);
    // Neighbouring bytes differ by 7, wrapping at 256 (i = 37 gives 259, stored as 3), so a byte
    // lost or written twice changes the result. Writing the 777 bytes takes as many calls.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("a.bin"), data).ok);
    EXPECT_EQ(Read(Path("a.bin")), data);
}

TEST_F(Folder, WhatIsNotARegularFileIsNeverReplaced) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink("/dev/null", Path("null"));
    fs::create_symlink("fifo", Path("tofifo"));
    struct Case {
        std::string name, message;
    } cases[] = {{"fifo", "not a regular file"},
                 {"null", "not a regular file"},
                 {"tofifo", "not a regular file"},
                 {"folder", "is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind of file has to be found out without a blocking open: opening a fifo for writing
        // waits until somebody reads it.
        const auto r = fileio::WriteFileAtomic(Path(c.name), Bytes(5, 1));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
    struct stat st {};
    ASSERT_EQ(::stat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // stat follows links, so the device is looked at by its own path; a rename onto it would have
    // left a regular file there.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(Path("null")));
    EXPECT_EQ(Names(), (std::set<std::string>{"fifo", "folder", "null", "tofifo"}));
}

TEST_F(Folder, ALinkToAMissingFileCreatesItsTargetAndStaysALink) {
    fs::create_directory(Path("sub"));
    fs::create_symlink("new.ck1", Path("sub/link.ck1"));   // relative to the link's folder
    fs::create_symlink("sub/link.ck1", Path("chain.ck1"));  // a link to that link
    // The path resolves in two steps: chain.ck1 leads to sub/link.ck1, whose relative target
    // new.ck1 is looked up in sub, giving sub/new.ck1.
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("chain.ck1"), Bytes(4, 9)).ok);
    EXPECT_TRUE(fs::is_symlink(Path("chain.ck1")));
    EXPECT_TRUE(fs::is_symlink(Path("sub/link.ck1")));
    EXPECT_EQ(Read(Path("sub/new.ck1")), Bytes(4, 9));
    // Resolving the second link from the wrong folder would have put new.ck1 here, beside the
    // chain.
    EXPECT_EQ(Names(), (std::set<std::string>{"chain.ck1", "sub"}));

    // Each link names the other, so following them never ends and the writer has to give up with
    // an error.
    fs::create_symlink("loop2", Path("loop1"));
    fs::create_symlink("loop1", Path("loop2"));
    const auto r = fileio::WriteFileAtomic(Path("loop1"), Bytes(4, 9));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "cannot write: Too many levels of symbolic links");
}

// In a program's own folder a link is never the way to another file: a link there (left
// by someone else, or pointing at the user's files) is replaced by the written file.
TEST_F(Folder, ALinkWhereAProgramKeepsItsOwnFileIsReplacedNotFollowed) {
    fs::create_directory(Path("elsewhere"));
    Write(Path("elsewhere/users.ck1"), Bytes(300, 0x5A));
    fs::create_symlink(Path("elsewhere/users.ck1"), Path("to-file.copied"));
    fs::create_symlink(Path("elsewhere/made.ck1"), Path("dangling.copied"));
    for (const char* name : {"to-file.copied", "dangling.copied"}) {
        SCOPED_TRACE(name);
        const auto r = fileio::WriteFileAtomic(Path(name), Bytes(10, 1), fileio::Links::Replace);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_FALSE(fs::is_symlink(Path(name)));
        EXPECT_EQ(Read(Path(name)), Bytes(10, 1));
    }
    EXPECT_EQ(Read(Path("elsewhere/users.ck1")), Bytes(300, 0x5A));
    EXPECT_FALSE(fs::exists(Path("elsewhere/made.ck1")));
    EXPECT_EQ(Names(), (std::set<std::string>{"dangling.copied", "elsewhere", "to-file.copied"}));
}

// A writer killed between making its temporary file and the rename leaves the temporary
// behind; the next write of the same file removes it, and nothing else.
TEST_F(Folder, TheNextWriteRemovesTheTemporariesAKilledWriterLeft) {
    Write(Path("out.dat"), Bytes(3, 3));
    for (const char* name : {"out.dat.tmpAb12Cd", "out.dat.tmp000000"}) Write(Path(name), Bytes(7, 7));
    const std::set<std::string> kept{"out.dat.tmpAb12C",       // not the writer's pattern
                                     "out.dat.tmpAb12Cd.keep", "out.dat.tmpAb-2Cd", "other.dat.tmpAb12Cd",
                                     "out.dat.tmpInUse0"};     // another writer's, still at work
    for (const std::string& name : kept) Write(Path(name), Bytes(7, 7));
    fs::create_directory(Path("out.dat.tmpFolder"));
    fs::create_symlink(Path("out.dat.tmpAb12C"), Path("out.dat.tmpLink00"));
    const int inUse = ::open(Path("out.dat.tmpInUse0").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);

    ASSERT_TRUE(fileio::WriteFileAtomic(Path("out.dat"), Bytes(8, 8)).ok);
    ::close(inUse);
    std::set<std::string> expected = kept;
    expected.insert({"out.dat", "out.dat.tmpFolder", "out.dat.tmpLink00"});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Read(Path("out.dat")), Bytes(8, 8));
    EXPECT_EQ(Read(Path("out.dat.tmpAb12C")), Bytes(7, 7)) << "what the link points at stays";
}

// Another user's leftover is theirs to remove.
TEST_F(Folder, ALeftoverTemporaryOfAnotherUserStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give a file to another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    Write(Path("out.dat.tmpAb12Cd"), Bytes(7, 7));
    ASSERT_EQ(::chown(Path("out.dat.tmpAb12Cd").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("out.dat"), Bytes(8, 8)).ok);
    EXPECT_EQ(Names(), (std::set<std::string>{"out.dat", "out.dat.tmpAb12Cd"}));
}

// A file on a file system mounted read-only is refused as such, before any temporary file
// is tried. The mount is made in a child process with a mount namespace of its own, so it
// is gone with the child.
TEST_F(Folder, AFileOnAReadOnlyFileSystemIsRefusedAsSuch) {
    const std::string mountPoint = Path("ro");
    fs::create_directory(mountPoint);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        auto say = [&](const std::string& text, int code) {
            if (::write(answer[1], text.data(), text.size()) < 0) ::_exit(5);
            ::_exit(code);
        };
        // The mount holding the folder is made private, so that the tmpfs stays in this
        // namespace: the nearest folder above that is a mount's root (in a chroot "/" may not be).
        auto makePrivate = [](fs::path at) {
            for (;; at = at.parent_path()) {
                if (::mount(nullptr, at.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return true;
                if (errno != EINVAL || at == at.root_path()) return false;
            }
        };
        if (::unshare(CLONE_NEWNS) != 0 || !makePrivate(fs::path(mountPoint).parent_path()) ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, nullptr) != 0)
            say(std::string("cannot mount a file system here: ") + std::strerror(errno), 4);
        const std::string file = mountPoint + "/Level01.ck1";
        Write(file, Bytes(300, 0x5A));
        if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            say(std::string("cannot make the file system read-only: ") + std::strerror(errno), 4);
        const auto r = fileio::WriteFileAtomic(file, Bytes(10, 1));
        say(r.message, r.readOnly && !r.ok && Read(file) == Bytes(300, 0x5A) ? 0 : 1);
    }
    ::close(answer[1]);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = ::read(answer[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << message;
    EXPECT_EQ(message, "on a read-only file system, left as it was");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused as read-only, the file as it was";
}

TEST_F(Folder, ANameAtTheLengthLimitIsWritten) {
    const std::string name(NAME_MAX, 'n');
    Write(Path(name), Bytes(3, 3));
    // A temporary name made by adding a suffix to this one would exceed the limit, so the
    // temporary file needs a name that does not grow with the target's.
    ASSERT_TRUE(fileio::WriteFileAtomic(Path(name), Bytes(8, 8)).ok);
    EXPECT_EQ(Read(Path(name)), Bytes(8, 8));
    EXPECT_EQ(Names(), std::set<std::string>{name});
}

TEST_F(Folder, InputThatIsNotARegularFileIsRefusedBeforeReading) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);  // no writer: a blocking open would hang
    fs::create_directory(Path("folder"));
    fs::create_symlink("/dev/zero", Path("zero"));        // endless
    // One byte over the limit of 100, while the next file is exactly at it and must be accepted.
    Write(Path("big"), Bytes(101, 1));
    Write(Path("ok"), Bytes(100, 2));
    struct Case {
        std::string name, message;
    } cases[] = {{"fifo", "not a regular file"},
                 {"zero", "not a regular file"},
                 {"folder", "is a directory"},
                 {"missing", "cannot open: No such file or directory"},
                 {"big", "too large (101 bytes, at most 100)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the check below shows that a refused read also clears what the
        // caller had in the buffer.
        Bytes out{1, 2, 3};
        const auto r = fileio::ReadWholeFile(Path(c.name), out, 100);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(out.empty());
    }
    Bytes out;
    ASSERT_TRUE(fileio::ReadWholeFile(Path("ok"), out, 100).ok);
    EXPECT_EQ(out, Bytes(100, 2));
}
