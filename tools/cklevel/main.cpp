// cklevel: looks into, dumps, builds, creates and converts level files.
//
//   cklevel COMMAND ARGS...
//
// Exit status 0 on success, 1 when the work failed (one line "cklevel: FILE: reason" on
// stderr; output that could not be written counts), 2 when the command line is wrong
// (the usage follows on stderr).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "StandardOutput.h"

namespace cklevel {
int RunInfo(const Args&);
int RunDump(const Args&);
int RunBuild(const Args&);
int RunNew(const Args&);
int RunConvert(const Args&);
}  // namespace cklevel

namespace {

using cklevel::Command;

const Command kBuiltins[] = {
    {"info", "info FILE", "size, episode, number, tile and object counts of a level file", &cklevel::RunInfo},
    {"dump", "dump FILE", "the level as JSON on stdout", &cklevel::RunDump},
    {"build", "build JSON OUT [--literal]", "write a level file from JSON (run-length coded unless --literal)",
     &cklevel::RunBuild},
    {"new", "new W H EPISODE OUT [--map]", "write a new bordered level, at least 24 x 17 and at most 25000 cells (number 80 with --map)", &cklevel::RunNew},
    {"convert", "convert IN OUT [--literal]", "read a level file and write it again", &cklevel::RunConvert},
};

std::vector<Command> AllCommands() {
    std::vector<Command> all(std::begin(kBuiltins), std::end(kBuiltins));
    for (const auto& c : cklevel::ExtraCommands()) all.push_back(c);
    return all;
}

// The manual page tools/cklevel/cklevel.1 lists the same commands with the same usage
// lines and summaries: whoever adds or changes a command here changes it there too (the
// manpage.cklevel test compares them).
void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: cklevel COMMAND ARGS...\n       cklevel --help | --version\n\ncommands:\n");
    // Each command's usage on its own line, its summary indented below it.
    for (const auto& c : AllCommands()) std::fprintf(to, "  cklevel %s\n      %s\n", c.usage, c.summary);
}

// The status to exit with once the command has run: standard output that could not be
// written (a full disk, a closed stream) fails the command, whatever it returned.
int Finish(int status) {
    int err = 0;
    if (fileio::StandardOutputWritten(err)) return status;
    cklevel::FailStdout(err);
    return status == cklevel::kUsage ? cklevel::kUsage : cklevel::kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return cklevel::kUsage;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return Finish(cklevel::kOk);
    }
    if (name == "--version") {
        std::printf("cklevel %s\n", KEEN_VERSION);
        return Finish(cklevel::kOk);
    }
    for (const auto& c : AllCommands()) {
        if (name != c.name) continue;
        const int status = c.run(cklevel::Args(argv + 2, argv + argc));
        if (status == cklevel::kUsage) std::fprintf(stderr, "usage: cklevel %s\n", c.usage);
        return Finish(status);
    }
    std::fprintf(stderr, "cklevel: unknown command %s\n", name.c_str());
    PrintUsage(stderr);
    return cklevel::kUsage;
}
