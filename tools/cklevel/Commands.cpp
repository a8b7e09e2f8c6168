/*
 * Gives the subcommands their common ground: argument splitting, number parsing, failure messages
 * paired with an exit status, and output of finished bytes. The reason SplitArgs leaves in why
 * goes to UsageError, while WriteOutput's status can be returned as the command's own. The command
 * list kept here is filled by RegisterCommand constructors.
 */
#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AtomicFile.h"

namespace cklevel {

// A function-local static is built on first call, so a RegisterCommand in another file can add to
// it whatever order the files are initialised in.
std::vector<Command>& ExtraCommands() {
    static std::vector<Command> commands;
    return commands;
}

int Fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "cklevel: %s: %s\n", file.c_str(), reason.c_str());
    return kFailed;
}

int Report(const std::string& reason) {
    std::fprintf(stderr, "cklevel: %s\n", reason.c_str());
    return kFailed;
}

int FailStdout(int err) {
    static bool told = false;
    if (!told) std::fprintf(stderr, "cklevel: stdout: cannot write: %s\n", std::strerror(err ? err : EIO));
    told = true;
    return kFailed;
}

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "cklevel: %s\n", reason.c_str());
    return kUsage;
}

// Appends to positional and flags without clearing them, so callers pass both empty; after a
// failure they may be partly filled.
bool SplitArgs(const Args& args, std::size_t count, const std::set<std::string>& allowed, Args& positional,
               std::set<std::string>& flags, std::string& why) {
    for (const auto& a : args) {
        // Only "--" followed by more text is a flag: "-" stays positional and can name standard
        // output, and "-5" reaches ParseNumber.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (!allowed.count(a)) {
                why = "unknown option " + a;
                return false;
            }
            flags.insert(a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != count) {
        why = positional.size() < count ? "missing arguments" : "too many arguments";
        return false;
    }
    return true;
}

int WriteOutput(const std::string& out, const std::vector<uint8_t>& bytes) {
    if (out == "-") {
        errno = 0;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        // fwrite may only fill the buffer, so a full disk can first show up in the flush.
        if (!written || std::fflush(stdout) != 0) return FailStdout(errno);
        return kOk;
    }
    const auto r = fileio::WriteFileAtomic(out, bytes);
    if (!r.ok) return Fail(out, r.message);
    if (!r.warning.empty()) std::fprintf(stderr, "cklevel: %s: warning: %s\n", out.c_str(), r.warning.c_str());
    return kOk;
}

bool ParseNumber(const std::string& text, long min, long max, long& out) {
    if (text.empty()) return false;
    // strtol reports overflow through errno and leaves it alone on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace cklevel
