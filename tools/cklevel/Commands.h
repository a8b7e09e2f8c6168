// Subcommands of cklevel. Each one is a Command: a name, its usage line, a one-line
// summary and the function that runs it with the arguments after the name.
//
// The built-in commands are listed in main.cpp. A command in a file of its own registers
// itself with a static RegisterCommand, for example in Render.cpp:
//
//     static int RunRender(const cklevel::Args& args) { ... }
//     static const cklevel::RegisterCommand registered{
//         {"render", "render FILE OUT.png [options]", "draw a level to a picture", &RunRender}};
#pragma once

#include <set>
#include <string>
#include <vector>

class Level;

namespace cklevel {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;    // the work could not be done: "cklevel: FILE: reason"
inline constexpr int kUsage = 2;     // the command line is wrong: message, then the usage

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;    // without the leading "cklevel "
    const char* summary;
    int (*run)(const Args& args);
};

// Commands registered from other files, in the order they registered.
std::vector<Command>& ExtraCommands();

struct RegisterCommand {
    explicit RegisterCommand(const Command& command) { ExtraCommands().push_back(command); }
};

// Prints "cklevel: FILE: reason" on stderr and returns kFailed.
int Fail(const std::string& file, const std::string& reason);
// Prints "cklevel: reason" on stderr and returns kFailed, for a failure whose reason names
// what it is about itself.
int Report(const std::string& reason);
// Prints "cklevel: stdout: cannot write: <reason of err>" on stderr, once a run however
// often standard output fails, and returns kFailed.
int FailStdout(int err);
// Prints "cklevel: reason" on stderr and returns kUsage; main then prints the usage.
int UsageError(const std::string& reason);

// Splits arguments into positional ones and flags (anything starting with "--").
// Fails (false, why) on a flag not in allowed or a positional count other than count.
bool SplitArgs(const Args& args, std::size_t count, const std::set<std::string>& allowed, Args& positional,
               std::set<std::string>& flags, std::string& why);

// Writes bytes to out: "-" is standard output (for pipes), anything else a file replaced
// in one step. Returns kOk, or reports the failure with Fail(out, ...) and returns kFailed.
// A read-only file is refused; a file written whose folder could not be flushed to disk
// afterwards is a success with a warning line ("cklevel: FILE: warning: ...").
int WriteOutput(const std::string& out, const std::vector<uint8_t>& bytes);

// Loads a level whose name gives its episode 1, 2 or 3; kOk, or the status to exit with
// after reporting the failure with Fail(path, ...).
int LoadEpisodeLevel(const std::string& path, Level& level);

// Reads a whole decimal number in [min, max]; false for anything else.
bool ParseNumber(const std::string& text, long min, long max, long& out);

}  // namespace cklevel
