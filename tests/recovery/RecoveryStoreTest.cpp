// The folder of recovery copies: a session's own copies, the leftovers of sessions that
// ended (a crashed run is a child process that ends without cleaning up), and the copies of
// a session still running, which no other start may touch.
#include "RecoveryStore.h"

#include "InputFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace recovery {
namespace {

namespace fs = std::filesystem;

// Runs Store against real folders and checks which copies a start is offered. A store stands for a
// session with a lock file: its copies are left alone while it runs and become leftovers once it
// has ended, which the tests bring about with a child process or with files written by hand.
// FindLeftovers then claims them for one store until Discard deletes them, SetAside renames them
// or a release gives them back. Copies that are damaged, or that another user could have put
// there, come back marked unreadable with a reason.
RecoveryCopy CopyOf(const std::string& name, uint16_t tile) {
    RecoveryCopy copy;
    copy.fileName = name;
    copy.episode = 1;
    copy.image.width = 4;
    copy.image.height = 3;
    copy.image.tiles.assign(12, tile);
    copy.image.info.assign(12, 0);
    return copy;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code a missing folder gives an empty list instead of an exception, so an
    // empty result means that the folder is empty or was never made. The names are sorted because
    // a directory lists its entries in no set order.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process that then ends at once, as a crash would: no destructor
// runs and nothing is cleaned up.
void InACrashingRun(const std::function<void()>& body) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    // The wait makes sure that the run no longer holds its lock when the test goes on to search.
    // Only a death by signal is noticed here: the exit code is 0 whatever the body did, and a
    // write that failed in the child shows up later as a missing copy.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
}

class RecoveryStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    std::string folder = scratch.File("state/tessarine");
};

TEST_F(RecoveryStoreTest, ASessionWritesReplacesAndRemovesItsOwnCopies) {
    std::string path;
    {
        Store store(folder);
        const int slot = store.NewSlot();
        EXPECT_NE(slot, store.NewSlot());
        EXPECT_FALSE(fs::exists(folder)) << "nothing is made before the first copy";

        // CopyOf sets no time, so a `writtenAt` from this moment on shows that Write put it in.
        // The clock counts whole seconds, hence the check for at or after.
        const std::time_t before = std::time(nullptr);
        ASSERT_TRUE(store.Write(slot, CopyOf("a.ck1", 1)).ok);
        ASSERT_TRUE(store.Write(slot, CopyOf("a.ck1", 2)).ok);
        path = store.PathOf(slot);
        EXPECT_TRUE(store.Holds(slot));

        struct stat st {};
        ASSERT_EQ(0, ::stat(folder.c_str(), &st));
        EXPECT_EQ(0700u, st.st_mode & 0777) << "the folder is the user's alone";
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fileio::ReadWholeFile(path, bytes, kMaxCopyBytes).ok);
        const DecodedCopy decoded = DecodeCopy(bytes);
        ASSERT_TRUE(decoded.ok) << decoded.message;
        EXPECT_EQ(2, decoded.copy.image.tiles[0]) << "the later write replaced the first";
        EXPECT_GE(decoded.copy.writtenAt, before);
        EXPECT_EQ(2u, Names(folder).size()) << "one copy and the session's lock";

        store.Remove(slot);
        EXPECT_FALSE(store.Holds(slot));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(Names(folder).empty()) << "a session that ends with nothing unsaved leaves nothing";
}

TEST_F(RecoveryStoreTest, ACrashedRunsCopiesAreFoundAndTakenOnce) {
    InACrashingRun([&] {
        Store store(folder);
        const int first = store.NewSlot(), second = store.NewSlot();
        store.Write(second, CopyOf("newer.ck1", 7));
        store.Write(first, CopyOf("", 5));
    });
    std::vector<Leftover> found;
    {
        Store later(folder);
        found = later.FindLeftovers();
        ASSERT_EQ(2u, found.size());
        for (const Leftover& l : found) EXPECT_TRUE(l.readable) << l.problem;
        // Both copies may carry the same second, so their order is not fixed and the names are
        // compared as a set.
        std::set<std::string> names{found[0].copy.fileName, found[1].copy.fileName};
        EXPECT_EQ((std::set<std::string>{"", "newer.ck1"}), names);

        Store third(folder);
        EXPECT_TRUE(third.FindLeftovers().empty()) << "a start deciding about them holds them";

        for (const Leftover& l : found) later.Discard(l);
    }
    EXPECT_TRUE(Names(folder).empty()) << "copies, lock and all are gone";
}

TEST_F(RecoveryStoreTest, TheCopiesOfARunningSessionAreLeftAlone) {
    Store running(folder);
    const int slot = running.NewSlot();
    ASSERT_TRUE(running.Write(slot, CopyOf("busy.ck2", 3)).ok);

    // The two stores share one process, so the lock has to stand between stores and not just
    // between processes; a lock owned by the process would let `other` in.
    Store other(folder);
    EXPECT_TRUE(other.FindLeftovers().empty());
    EXPECT_TRUE(fs::exists(running.PathOf(slot)));
}

TEST_F(RecoveryStoreTest, LeftoversReleasedUndecidedAreOfferedAgainAtTheNextStart) {
    InACrashingRun([&] {
        Store store(folder);
        store.Write(store.NewSlot(), CopyOf("kept.ck1", 4));
    });
    {
        Store first(folder);
        ASSERT_EQ(1u, first.FindLeftovers().size());
        first.ReleaseLeftovers();
        // `first` still exists, so it is the release and not its end that frees the copy. `second`
        // releases nothing itself; its end at the brace does, and `third` finds the copy again.
        Store second(folder);
        ASSERT_EQ(1u, second.FindLeftovers().size()) << "released at once";
    }
    Store third(folder);
    const std::vector<Leftover> found = third.FindLeftovers();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("kept.ck1", found[0].copy.fileName);
}

TEST_F(RecoveryStoreTest, ADamagedCopyIsReportedAndSetAsideForGood) {
    InACrashingRun([&] {
        Store store(folder);
        store.Write(store.NewSlot(), CopyOf("good.ck1", 4));
        store.Write(store.NewSlot(), CopyOf("bad.ck1", 4));
    });
    // The second copy loses its last bytes, as a disk that filled up might leave it.
    std::string bad;
    // Slots count from 1, so the second copy's name ends in "-2.recovery", 11 characters. A longer
    // name is asked for because the session's part stands before that.
    for (const std::string& name : Names(folder))
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "-2.recovery") == 0) bad = folder + "/" + name;
    ASSERT_FALSE(bad.empty());
    fs::resize_file(bad, fs::file_size(bad) - 3);

    {
        Store later(folder);
        const std::vector<Leftover> found = later.FindLeftovers();
        ASSERT_EQ(2u, found.size());
        EXPECT_TRUE(found[0].readable);
        EXPECT_EQ("good.ck1", found[0].copy.fileName);
        EXPECT_FALSE(found[1].readable) << "the damaged one comes last";
        EXPECT_EQ(bad, found[1].path);
        EXPECT_FALSE(found[1].problem.empty());
        std::string aside;
        // The copy is renamed, not deleted. With `.damaged` at the end a later search no longer
        // takes it for a copy.
        ASSERT_TRUE(later.SetAside(found[1], aside).ok);
        EXPECT_EQ(bad + ".damaged", aside);
        EXPECT_TRUE(fs::exists(aside));
        later.ReleaseLeftovers();
    }
    Store next(folder);
    const std::vector<Leftover> again = next.FindLeftovers();
    ASSERT_EQ(1u, again.size()) << "the damaged copy is not offered again";
    EXPECT_EQ("good.ck1", again[0].copy.fileName);
}

TEST_F(RecoveryStoreTest, TheNewestCopyComesFirst) {
    // Copies of a session whose lock file has gone, written at known times.
    fs::create_directories(folder);
    // The newest stands in the middle, so neither the order of the names nor its reverse gives
    // 300, 200, 100.
    const struct {
        const char* file;
        int64_t time;
    } copies[] = {{"77-a-1.recovery", 100}, {"77-a-2.recovery", 300}, {"77-a-3.recovery", 200}};
    for (const auto& c : copies) {
        RecoveryCopy copy = CopyOf(c.file, 1);
        copy.writtenAt = c.time;
        // Encoded here and not through Store::Write, which would put in the current time.
        const std::vector<uint8_t> bytes = EncodeCopy(copy).bytes;
        std::ofstream(folder + "/" + c.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    }
    Store store(folder);
    const std::vector<Leftover> found = store.FindLeftovers();
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(300, found[0].copy.writtenAt);
    EXPECT_EQ(200, found[1].copy.writtenAt);
    EXPECT_EQ(100, found[2].copy.writtenAt);
}

// What an atomic write that a crash cut short leaves goes with the ended session; that of a
// session still running stays, its write may be under way.
TEST_F(RecoveryStoreTest, TheUnfinishedWritesOfEndedSessionsGo) {
    Store running(folder);
    ASSERT_TRUE(running.Write(running.NewSlot(), CopyOf("/k/Level01.ck1", 1)).ok);
    const std::vector<uint8_t> bytes = EncodeCopy(CopyOf("/k/Level02.ck1", 2)).bytes;
    // A lock file that nobody holds marks its session as ended. 5-ended leaves one whole copy and
    // one half write, 6-empty just a half write, so only one copy may be offered.
    std::ofstream(folder + "/5-ended.lock");
    std::ofstream(folder + "/5-ended-1.recovery", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder + "/5-ended-2.recovery.tmpAb12Cd") << "half";
    std::ofstream(folder + "/6-empty.lock");
    std::ofstream(folder + "/6-empty-1.recovery.tmpXy34Zw") << "half";
    const std::string runningTemp = running.PathOf(1) + ".tmpQq56Rr";
    std::ofstream(runningTemp) << "half";

    Store later(folder);
    const std::vector<Leftover> found = later.FindLeftovers();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("/k/Level02.ck1", found[0].copy.fileName);
    EXPECT_FALSE(fs::exists(folder + "/5-ended-2.recovery.tmpAb12Cd"));
    EXPECT_FALSE(fs::exists(folder + "/6-empty-1.recovery.tmpXy34Zw"));
    EXPECT_FALSE(fs::exists(folder + "/6-empty.lock")) << "a session that left nothing leaves no lock";
    EXPECT_TRUE(fs::exists(runningTemp));
    EXPECT_TRUE(fs::exists(running.PathOf(1)));
}

TEST_F(RecoveryStoreTest, FilesThatAreNoCopiesAreNotTouched) {
    fs::create_directories(folder);
    // Each name misses something that a copy's has: the ending, a slot number after the hyphen or
    // a session name before it, and one starts with a dot. Counting five afterwards also shows
    // that the search left no file of its own.
    for (const char* name : {"notes.txt", "x.recovery", "-1.recovery", "a-b.recovery", ".hidden-1.recovery"})
        std::ofstream(folder + "/" + name) << "keep";
    Store store(folder);
    EXPECT_TRUE(store.FindLeftovers().empty());
    EXPECT_EQ(5u, Names(folder).size());
}

// Links in the folder (left by someone else, or by a damaged tool) never lead a write out
// of it: not a lock's, not a copy's.
TEST_F(RecoveryStoreTest, ALinkInTheFolderIsNeverFollowed) {
    const std::string outside = scratch.MakeFolder("outside");
    fs::create_directories(folder);
    // The link points to a file that does not exist, so opening the lock through it with leave to
    // create would make `made-by-lock` outside. The last check, on the names in that folder, would
    // show it.
    fs::create_symlink(outside + "/made-by-lock", folder + "/x.lock");
    const std::string users = scratch.MakeFile("outside/users.ck1", "the user's");

    Store store(folder);
    store.FindLeftovers();
    store.ReleaseLeftovers();
    const int slot = store.NewSlot();
    ASSERT_TRUE(store.Write(slot, CopyOf("a.ck1", 1)).ok);
    fs::remove(store.PathOf(slot));
    // Between two writes to the same slot the copy is swapped for a link to the user's file. Write
    // must replace the link itself, not what it points to.
    fs::create_symlink(users, store.PathOf(slot));
    ASSERT_TRUE(store.Write(slot, CopyOf("a.ck1", 2)).ok);

    EXPECT_FALSE(fs::is_symlink(store.PathOf(slot)));
    std::ifstream in(users);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's");
    EXPECT_EQ(Names(outside), std::vector<std::string>{"users.ck1"});
}

// A copy's name is whatever its bytes say; saving the level it opens writes over that
// file. Only a name File/Open would take as a level file's is kept.
TEST_F(RecoveryStoreTest, ACopyWhoseNameIsNoLevelFileOpensAsALevelNeverSaved) {
    // Kept are names ending in .ck1 to .ck3, in capitals or not, with something before the dot.
    // `/k/.ck1` has nothing there, and in `/k.ck1/notes` the ending belongs to the folder.
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"/home/me/docs/notes.txt", false}, {"/home/me/keen/Level01.ck1", true}, {"/k/LEVEL80.CK3", true},
        {"/k/a.Ck2", true},                 {"/k/level01.ck4", false},            {"/k/.ck1", false},
        {"/k/notes.ck1.txt", false},        {"/k.ck1/notes", false},              {"", true},
    };
    InACrashingRun([&] {
        Store store(folder);
        // The tile value carries the row number, since leftovers may come back in another order;
        // below, `tiles[0]` leads from a leftover to its row.
        uint16_t tile = 0;
        for (const auto& c : cases) {
            RecoveryCopy copy = CopyOf(c.name, tile++);
            // A copy with a name gets a stamp, so that its loss together with the name can be
            // seen. The one without a name gets none, like a level never saved.
            copy.fileStamp.exists = !copy.fileName.empty();
            copy.fileStamp.inode = copy.fileStamp.exists ? 5 : 0;
            store.Write(store.NewSlot(), copy);
        }
    });
    Store later(folder);
    const std::vector<Leftover> found = later.FindLeftovers();
    ASSERT_EQ(std::size(cases), found.size());
    for (const Leftover& l : found) {
        ASSERT_TRUE(l.readable) << l.problem;
        const auto& c = cases[l.copy.image.tiles[0]];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kept ? c.name : "", l.copy.fileName);
        EXPECT_EQ(c.kept, l.note.empty()) << l.note;
        if (!c.kept) {
            EXPECT_NE(std::string::npos, l.note.find(c.name)) << "the note names the file";
            EXPECT_FALSE(l.copy.fileStamp.exists) << "no stamp of a file it no longer names";
        }
    }
}

// In a folder someone else may write in, anyone could plant a copy naming a file of the
// user's, for the next save to overwrite: such copies are not offered but reported.
TEST_F(RecoveryStoreTest, CopiesInAFolderOthersMayWriteInAreReportedNotOffered) {
    for (const mode_t mode : {0777, 0770, 0702, 0720, 0755, 0700}) {
        SCOPED_TRACE(mode);
        InACrashingRun([&] {
            Store store(folder);
            store.Write(store.NewSlot(), CopyOf("/k/Level01.ck1", 1));
        });
        ASSERT_EQ(0, ::chmod(folder.c_str(), mode));
        // 022 picks the write bits of the group and of others: 0720 leaves 020 and is reported,
        // 0755 leaves 0 and is offered, since those who can only read cannot plant a copy.
        const bool trusted = (mode & 022) == 0;
        {
            Store later(folder);
            const std::vector<Leftover> found = later.FindLeftovers();
            ASSERT_EQ(1u, found.size());
            EXPECT_EQ(trusted, found[0].readable);
            if (!trusted) {
                EXPECT_NE(std::string::npos, found[0].problem.find("other users may write")) << found[0].problem;
            }
            // Discard has to work on a reported copy too, or the next round would find two.
            later.Discard(found[0]);
        }
        ASSERT_EQ(0, ::chmod(folder.c_str(), 0700));
    }
}

TEST_F(RecoveryStoreTest, ACopyOrAFolderOfAnotherUserIsReportedNotOffered) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    // In the first round one file is given away and the other must still be offered. In the second
    // the folder is given away as well, and both are refused though the first copy still belongs
    // to the superuser.
    for (const bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "the folder is nobody's" : "one copy is nobody's");
        InACrashingRun([&] {
            Store store(folder);
            store.Write(store.NewSlot(), CopyOf("/k/Level01.ck1", 1));
            store.Write(store.NewSlot(), CopyOf("/k/Level02.ck1", 2));
        });
        std::string planted;
        for (const std::string& name : Names(folder))
            if (name.find("-2.recovery") != std::string::npos) planted = folder + "/" + name;
        ASSERT_EQ(0, ::chown(planted.c_str(), nobody->pw_uid, nobody->pw_gid));
        if (folderToo) {
            ASSERT_EQ(0, ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid));
        }
        {
            Store later(folder);
            const std::vector<Leftover> found = later.FindLeftovers();
            ASSERT_EQ(2u, found.size());
            for (const Leftover& l : found) {
                const bool theirs = folderToo || l.path == planted;
                EXPECT_EQ(!theirs, l.readable) << l.path;
                if (theirs) {
                    EXPECT_NE(std::string::npos, l.problem.find("another user")) << l.problem;
                }
                later.Discard(l);
            }
        }
        ASSERT_EQ(0, ::chown(folder.c_str(), 0, 0));
    }
}

// Each ended session's lock is let go once its copies are read: a search that kept them
// all would run out of open files long before a thousand, and then take sound copies
// for damaged ones or miss them.
TEST_F(RecoveryStoreTest, AThousandEndedSessionsAreAllFoundWithinTheOpenFileLimit) {
    // More sessions than the 1024 descriptors allowed below, so a search that kept one open for
    // each session would run out before the end.
    constexpr int kSessions = 1100;
    ASSERT_EQ(0, ::mkdir(scratch.File("state").c_str(), 0700));
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::vector<uint8_t> bytes = EncodeCopy(CopyOf("/k/Level01.ck1", 3)).bytes;
    for (int i = 0; i < kSessions; ++i) {
        const std::string session = folder + "/" + std::to_string(1000 + i) + "-ended";
        std::ofstream(session + ".lock");
        std::ofstream(session + "-1.recovery", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child, because an ordinary process cannot raise a lowered hard limit again,
        // and it would bind the tests that follow.
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(10);
        const auto start = std::chrono::steady_clock::now();
        Store store(folder);
        const std::vector<Leftover> found = store.FindLeftovers();
        // Told, not checked: a loaded machine may take any time.
        std::fprintf(stderr, "%d sessions found in %.3f s\n", kSessions,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Failures leave by exit code: an assertion made in the child would be recorded in the
        // child's own memory and lost with it.
        if (found.size() != kSessions) ::_exit(11);
        for (const Leftover& l : found)
            if (!l.readable) ::_exit(12);
        // The sessions' locks are let go by now while `store` is still undecided, so something
        // other than those locks must keep a second store out.
        Store third(folder);
        if (!third.FindLeftovers().empty()) ::_exit(14);  // they are being decided about
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "10 no limit set, 11 not all found, 12 some taken for damaged, "
                                         "14 offered twice";
}

TEST(RecoveryFolder, IsTheXdgStateFolderElseTheOneInHome) {
    struct Saved {
        const char* name;
        // Empty is not the same as unset. The optional keeps the two apart, so that the last loop
        // can put each variable back as it was.
        std::optional<std::string> value;
    } saved[] = {{"XDG_STATE_HOME", {}}, {"HOME", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    // An empty or relative state folder counts as unset, and a slash at the end of HOME is not
    // doubled.
    const struct {
        const char* state;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/state", "/home/keen", "/x/state/vortale"},
        {nullptr, "/home/keen", "/home/keen/.local/state/vortale"},
        {"", "/home/keen/", "/home/keen/.local/state/vortale"},
        {"relative/state", "/home/keen", "/home/keen/.local/state/vortale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.state)
            ::setenv("XDG_STATE_HOME", c.state, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        ::setenv("HOME", c.home, 1);
        // EXPECT lets the loop run on to the restoring below; a failed ASSERT would leave the test
        // with the variables changed.
        EXPECT_EQ(c.expected, DefaultFolder("vortale"));
    }
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

TEST(RecoveryFolder, AStoreWithoutAFolderKeepsNothingAndSaysWhy) {
    Store store("");
    EXPECT_FALSE(store.Enabled());
    // NewSlot still hands out a number when there is no folder; it is Write that fails, with a
    // message that gives the reason.
    const fileio::FileResult r = store.Write(store.NewSlot(), CopyOf("a.ck1", 1));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(store.FindLeftovers().empty());
}

}  // namespace
}  // namespace recovery
