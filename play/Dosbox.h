// Starting DOSBox on a play copy: finding the program, its command line, and the process.
//
// The command is an argument vector run without a shell. No path of ours passes through
// DOSBox's own command parser, which splits at spaces and has no way to quote a '"': DOSBox
// starts in the play copy and mounts "." as drive C. The only other things DOS reads are the
// drive letter and the game's fixed program name.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace play {

// The program as the system would run it: a name without '/' is looked for on PATH, a
// path is taken as it is. "" when there is no executable regular file of that name.
std::string FindProgram(const std::string& program);

// dosbox -noautoexec -c "mount c ." -c "c:" -c PROGRAM -c "exit": the user's own DOSBox
// settings hold, but not the commands of their autoexec section, which might mount
// another drive C; DOSBox ends when the game does.
std::vector<std::string> DosboxCommand(const std::string& dosboxPath, const std::string& gameProgram);

struct Started {
    bool ok = false;
    std::string message;  // why it could not start
    pid_t pid = -1;       // to wait for; -1 for a program started on its own
    pid_t ownPid = -1;    // the process id of a program started on its own (not a child; never waited for)
};

// Runs argv (argv[0] a full path) in `folder`. Only standard input, output and error and
// `keepOpen` (when not -1) stay open in it. With `onItsOwn` the program is not a child of
// this process: nothing needs to wait for it, and it goes on when this process ends.
// With `outputFile` named, the program's standard output and error both go to that file,
// made anew (mode 0600); when it cannot be made they stay this process's, and
// `outputFile` is cleared, so that nothing names a log that is not there.
Started StartProgram(const std::vector<std::string>& argv, const std::string& folder, int keepOpen, bool onItsOwn,
                     std::string* outputFile = nullptr);

struct Ended {
    bool normally = false;  // exit status 0
    std::string message;    // otherwise how it ended: "ended with status 3", "was ended by signal 9"
};
Ended WaitForProgram(pid_t pid);

}  // namespace play
