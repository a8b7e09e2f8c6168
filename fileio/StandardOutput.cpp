/*
 * Flushes stdout and checks its sticky error flag, giving EIO when an earlier failure left no
 * errno.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>

namespace fileio {

bool StandardOutputWritten(int& err) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout)) return true;
    err = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace fileio
