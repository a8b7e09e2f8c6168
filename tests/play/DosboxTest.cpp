// Finding and starting DOSBox: the program on PATH, the command it gets, and what a started
// program keeps of ours.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Dosbox.h"
#include "PlayTestSupport.h"

namespace {

using namespace playtest;

class DosboxTest : public PlayTest {
protected:
    // Writes a script and makes it executable; chmod sets the exact mode whatever the umask is.
    // Returns the name so the call can stand inside an expression. The default script ends at once
    // with status 0.
    std::string Executable(const std::string& name, const std::string& text = "#!/bin/sh\nexit 0\n") {
        WriteText(name, text);
        ::chmod(name.c_str(), 0755);
        return name;
    }
};

// The folder with the unusable entries comes first on PATH, so the search has to pass over a file
// without execute permission and go on to bin. For dosbox-x nothing but a folder matches, and the
// result is empty.
TEST_F(DosboxTest, TheProgramIsFoundAsTheSystemWouldRunIt) {
    const std::string bin = Folder("bin"), other = Folder("other");
    Executable(bin + "/dosbox");
    WriteText(other + "/dosbox", "not executable");
    Folder("other/dosbox-x");  // a folder, not a program
    ::setenv("PATH", (other + ":" + bin).c_str(), 1);
    EXPECT_EQ(play::FindProgram("dosbox"), bin + "/dosbox");
    EXPECT_EQ(play::FindProgram("dosbox-x"), "");
    // A name with a slash is taken as a path and not searched for, but it must still be
    // executable, as the next line shows.
    EXPECT_EQ(play::FindProgram(bin + "/dosbox"), bin + "/dosbox");
    EXPECT_EQ(play::FindProgram(other + "/dosbox"), "");
    EXPECT_EQ(play::FindProgram(""), "");
    // A relative path is made whole: the program runs in another folder.
    const std::string here = fs::current_path().string();
    // The working folder belongs to the whole process, so it is put back after the check.
    fs::current_path(root_);
    EXPECT_EQ(play::FindProgram("bin/dosbox"), Path("bin/dosbox"));
    fs::current_path(here);
}

TEST_F(DosboxTest, TheCommandMountsTheFolderItRunsInAndEndsAfterTheGame) {
    // Nothing of the copy's path reaches DOSBox's parser: the mount is of ".".
    EXPECT_EQ(play::DosboxCommand("/usr/bin/dosbox", "KEEN2.EXE"),
              (std::vector<std::string>{"/usr/bin/dosbox", "-noautoexec", "-c", "mount c .", "-c", "c:", "-c",
                                        "KEEN2.EXE", "-c", "exit"}));
}

TEST_F(DosboxTest, AStartedProgramRunsInItsFolderWithOnlyTheDescriptorItKeeps) {
    // Quotes and spaces would break a folder name that went through a shell command line.
    const std::string folder = Folder("a folder with \"quotes\" and spaces");
    // Opened close-on-exec, so it reaches the program only if StartProgram clears that flag for
    // it. The other descriptor is the reverse: it would survive exec unless it is closed on the
    // way.
    const int kept = ::open(Path("kept").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int notKept = ::open(Path("not-kept").c_str(), O_RDWR | O_CREAT, 0600);  // not even close-on-exec
    ASSERT_GE(kept, 0);
    ASSERT_GE(notKept, 0);
    // The relative names put both files in the folder the program runs in. $$ is the shell's own
    // process id, so the list shows the shell's descriptors and not those of ls.
    const std::string script = Executable(Path("list-fds"), "#!/bin/sh\npwd > where\nls /proc/$$/fd > fds\n");
    const play::Started started = play::StartProgram({script}, folder, kept, false);
    ASSERT_TRUE(started.ok) << started.message;
    // Waiting first makes sure both files are fully written before they are read.
    EXPECT_TRUE(play::WaitForProgram(started.pid).normally);
    ::close(kept);
    ::close(notKept);
    const Bytes where = ReadBytes(folder + "/where");
    EXPECT_EQ(std::string(where.begin(), where.end()), folder + "\n");
    const Bytes fdsText = ReadBytes(folder + "/fds");
    std::istringstream listed(std::string(fdsText.begin(), fdsText.end()));
    std::set<int> fds;
    for (int fd; listed >> fd;) fds.insert(fd);
    // The descriptor keeps its number in the started program.
    EXPECT_TRUE(fds.count(kept));
    EXPECT_FALSE(fds.count(notKept));
}

TEST_F(DosboxTest, HowAProgramEndedOrWhyItDidNotStart) {
    // The script exists and is executable, so the failure comes from exec itself, when the
    // interpreter is not found. StartProgram has to bring that error back to the caller instead of
    // reporting a start.
    const std::string badInterpreter = Executable(Path("bad"), "#!/no/such/interpreter\n");
    const play::Started notStarted = play::StartProgram({badInterpreter}, root_.string(), -1, false);
    EXPECT_FALSE(notStarted.ok);
    EXPECT_EQ(notStarted.message, "cannot start " + badInterpreter + ": No such file or directory");
    // The program exists but its folder does not; the message still names the program. Passing
    // true shows that a start on its own reports such failures too.
    const play::Started noFolder = play::StartProgram({"/bin/true"}, Path("missing"), -1, true);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.message, "cannot start /bin/true: No such file or directory");

    struct Case {
        std::string script;
        // True just for exit status 0: a program that exits by itself with status 3 counts as not
        // ended normally.
        bool normally;
        std::string message;
    } cases[] = {
        {"exit 0", true, ""},
        {"exit 3", false, "ended with status 3"},
        {"kill -9 $$", false, "was ended by signal 9"},
    };
    for (const Case& c : cases) {
        const play::Started started = play::StartProgram({"/bin/sh", "-c", c.script}, root_.string(), -1, false);
        ASSERT_TRUE(started.ok) << started.message;
        const play::Ended ended = play::WaitForProgram(started.pid);
        EXPECT_EQ(ended.normally, c.normally) << c.script;
        EXPECT_EQ(ended.message, c.message) << c.script;
    }
}

TEST_F(DosboxTest, AProgramStartedOnItsOwnIsNoChildToWaitFor) {
    // The done file is made last, so once it exists the two process ids have been written.
    const play::Started started =
        play::StartProgram({"/bin/sh", "-c", "echo $PPID > parent; echo $$ > self; touch done"}, root_.string(), -1, true);
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_EQ(started.pid, -1);
    // There is no child to wait for, so the test watches for the file instead.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Path("done")); }));
    const Bytes parent = ReadBytes(Path("parent"));
    // The program's parent is some other process, not this one.
    EXPECT_NE(std::stoi(std::string(parent.begin(), parent.end())), ::getpid());
    // Its process id is known all the same, to end it by.
    const Bytes self = ReadBytes(Path("self"));
    EXPECT_EQ(std::stoi(std::string(self.begin(), self.end())), started.ownPid);
    // Nothing is left for this process to reap.
    errno = 0;
    // With WNOHANG, a child still running would give 0 and an ended one its process id. -1 with
    // ECHILD means no child is left, not even a helper process used for the start.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DosboxTest, AProgramsOutputGoesToTheFileNamedAndNowhereElse) {
    std::string log = Path("out.log");
    // Longer than the new output, so any part of it left behind would show in the comparison
    // below.
    WriteText(log, "an older run's output, longer than this one's\n");
    const play::Started started =
        play::StartProgram({"/bin/sh", "-c", "echo to-stdout; echo to-stderr >&2"}, root_.string(), -1, false, &log);
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_TRUE(play::WaitForProgram(started.pid).normally);
    // The name is passed by pointer and can be changed by the call: it stays as it was when the
    // log is opened and is emptied when it cannot be, as the second half shows.
    EXPECT_EQ(log, Path("out.log"));
    const Bytes text = ReadBytes(log);
    // Both outputs must write on from a common end of the file; with separate positions the second
    // line would overwrite the first.
    EXPECT_EQ(std::string(text.begin(), text.end()), "to-stdout\nto-stderr\n");

    // A log that cannot be made leaves the program its outputs, and names none.
    std::string nowhere = Path("missing/out.log");
    const play::Started still = play::StartProgram({"/bin/sh", "-c", "touch ran"}, root_.string(), -1, false, &nowhere);
    ASSERT_TRUE(still.ok) << still.message;
    EXPECT_TRUE(play::WaitForProgram(still.pid).normally);
    // The file proves that the program really ran although its log could not be made.
    EXPECT_TRUE(fs::exists(Path("ran")));
    EXPECT_EQ(nowhere, "");
}

}  // namespace
