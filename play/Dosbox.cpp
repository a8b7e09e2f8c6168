#include "Dosbox.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace play {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Only async-signal-safe calls from here on: the child of a threaded program may hold
// nothing else until it runs the new program.
[[noreturn]] void ReportAndExit(int reportFd, int err) {
    ssize_t ignored = ::write(reportFd, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

[[noreturn]] void RunInChild(char* const* argv, const char* folder, int keepOpen, int outputFd, int reportFd) {
    if (::chdir(folder) != 0) ReportAndExit(reportFd, errno);
    // dup2 leaves the copies open across exec; the original closes there.
    if (outputFd >= 0 && (::dup2(outputFd, STDOUT_FILENO) < 0 || ::dup2(outputFd, STDERR_FILENO) < 0))
        ReportAndExit(reportFd, errno);
    // The program starts with no signal blocked and a broken pipe ending it, whatever this
    // program had chosen for itself.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    // Every descriptor this process had open is closed when the program starts (the report
    // pipe already is), except the one it is to keep.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    if (keepOpen >= 0) ::fcntl(keepOpen, F_SETFD, 0);
    ::execv(argv[0], argv);
    ReportAndExit(reportFd, errno);
}

// A path that stays right once the program runs in another folder.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

}  // namespace

std::string FindProgram(const std::string& program) {
    if (program.empty()) return "";
    if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? Absolute(program) : "";
    const char* path = std::getenv("PATH");
    const std::string search = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = search.find(':', start);
        std::string folder = search.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (folder.empty()) folder = ".";  // an empty entry is the current folder
        if (const std::string candidate = folder + "/" + program; IsExecutableFile(candidate)) return Absolute(candidate);
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

std::vector<std::string> DosboxCommand(const std::string& dosboxPath, const std::string& gameProgram) {
    return {dosboxPath, "-noautoexec", "-c", "mount c .", "-c", "c:", "-c", gameProgram, "-c", "exit"};
}

Started StartProgram(const std::vector<std::string>& argv, const std::string& folder, int keepOpen, bool onItsOwn,
                     std::string* outputFile) {
    Started started;
    if (argv.empty()) {
        started.message = "no program to start";
        return started;
    }
    int outputFd = -1;
    if (outputFile && !outputFile->empty()) {
        outputFd = ::open(outputFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (outputFd < 0) outputFile->clear();
    }
    struct CloseOutput {
        int fd;
        ~CloseOutput() {
            if (fd >= 0) ::close(fd);
        }
    } closeOutput{outputFd};
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child reports through this pipe why it could not start the program; it closes
    // unread when the program starts.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        started.message = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        return started;
    }
    // The grandchild's process id comes back through a pipe of its own, since the grandchild
    // may write its report before its parent writes the id.
    int told[2] = {-1, -1};
    if (onItsOwn && ::pipe2(told, O_CLOEXEC) != 0) {
        started.message = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return started;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        if (onItsOwn) {
            ::close(told[0]);
            // A grandchild, whom the system adopts once its parent here has gone at once.
            const pid_t grandchild = ::_Fork();
            if (grandchild < 0) ReportAndExit(report[1], errno);
            if (grandchild > 0) {
                ssize_t ignored = ::write(told[1], &grandchild, sizeof grandchild);
                (void)ignored;
                ::_exit(0);
            }
        }
        RunInChild(args.data(), folder.c_str(), keepOpen, outputFd, report[1]);
    }
    ::close(report[1]);
    pid_t grandchild = -1;
    if (onItsOwn) {
        ::close(told[1]);
        if (pid > 0) {
            ssize_t got;
            do {
                got = ::read(told[0], &grandchild, sizeof grandchild);
            } while (got < 0 && errno == EINTR);
            if (got != static_cast<ssize_t>(sizeof grandchild)) grandchild = -1;
        }
        ::close(told[0]);
    }
    if (pid < 0) {
        const int err = errno;
        ::close(report[0]);
        started.message = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
        return started;
    }
    int err = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (onItsOwn) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (got == static_cast<ssize_t>(sizeof err)) {
        if (!onItsOwn) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        started.message = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
        return started;
    }
    started.ok = true;
    started.pid = onItsOwn ? -1 : pid;
    started.ownPid = onItsOwn ? grandchild : -1;
    return started;
}

Ended WaitForProgram(pid_t pid) {
    Ended ended;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        ended.message = std::string("could not be waited for: ") + std::strerror(errno);
    } else if (WIFEXITED(status)) {
        ended.normally = WEXITSTATUS(status) == 0;
        if (!ended.normally) ended.message = "ended with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        ended.message = "was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return ended;
}

}  // namespace play
