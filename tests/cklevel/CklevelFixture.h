// Runs cklevel as a program in a fresh temporary folder, catching its exit status,
// standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ScratchFolder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// How a run of cklevel differs from the test's own process.
struct RunOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // variables set for it
    bool asNobody = false;  // run as the user nobody when the tests run as root
};

// Standard output given as this is closed for the run.
inline constexpr const char kClosedStdout[] = "(closed)";

// Runs cklevel with args, its stdout and stderr caught in files of `scratch` (standard
// output may go to a file of the caller's instead, read back into out only when it is the
// usual one, or be closed with kClosedStdout).
inline Outcome RunCklevel(const std::string& scratch, const std::vector<std::string>& args,
                          const std::string& stdoutTo = "", const RunOptions& options = {}) {
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string outPath = stdoutTo.empty() ? scratch + "/.stdout" : stdoutTo, errPath = scratch + "/.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(e, 2);
        if (stdoutTo == kClosedStdout) {
            ::close(1);
        } else {
            const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(o, 1);
        }
        for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
        // The program is opened before the user changes: a build tree under root's own
        // home (mode 700) is out of nobody's reach, though the program itself is not.
        const int program = ::open(CKLEVEL_PATH, O_RDONLY | O_CLOEXEC);
        if (program < 0) ::_exit(127);
        if (options.asNobody && ::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(CKLEVEL_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::fexecve(program, argv.data(), environ);
        ::_exit(127);
    }
    Outcome r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdoutTo.empty()) r.out = slurp(outPath);
    r.err = slurp(errPath);
    if (stdoutTo.empty()) fs::remove(outPath);
    fs::remove(errPath);
    return r;
}

class Cklevel : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Bytes Read(const std::string& path) {
        const std::string s = Slurp(path);
        return Bytes(s.begin(), s.end());
    }
    static void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // Runs cklevel with args; stdout and stderr are caught in files.
    // Standard output may go to a file of the caller's instead (read back into out only
    // when it is the usual one).
    Outcome Run(const std::vector<std::string>& args, const std::string& stdoutTo = "") const {
        return RunCklevel(dir_.string(), args, stdoutTo);
    }

    const ScratchFolder scratch_{"cklevel-tests"};
    const fs::path dir_ = scratch_.Path();
};
