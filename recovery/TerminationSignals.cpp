/*
 * Carries signals out of their handler through a pipe: OnSignal writes the number, an event loop
 * sees TerminationSignalFd become readable, and TakeTerminationSignal reads one number per call,
 * in order of arrival.
 */
#include "TerminationSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace recovery {
namespace {

int pipeEnds[2] = {-1, -1};

void OnSignal(int signal) {
    // The handler may interrupt code about to read errno, which the write can change.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a signal the program has not taken; one more adds nothing.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

}  // namespace

bool CatchTerminationSignals() {
    if (pipeEnds[0] >= 0) return true;
    int ends[2];
    // Non-blocking, or a full pipe would hang the handler and an empty one the reader.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    // Filled before the handlers go in, since OnSignal writes to pipeEnds[1].
    pipeEnds[0] = ends[0];
    pipeEnds[1] = ends[1];
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return true;
}

int TerminationSignalFd() { return pipeEnds[0]; }

int TakeTerminationSignal() {
    if (pipeEnds[0] < 0) return 0;
    char number = 0;
    const ssize_t n = ::read(pipeEnds[0], &number, 1);
    return n == 1 ? static_cast<unsigned char>(number) : 0;
}

}  // namespace recovery
