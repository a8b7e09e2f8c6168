// SIGTERM and SIGHUP turned into something an event loop can wait for. A signal handler
// may safely do almost nothing, so it only writes the signal's number into a pipe; the
// program watches the pipe's reading end with its own loop (a socket notifier in Qt, a
// thread that wakes the SDL event queue) and writes its recovery copies from there.
//
// The handlers are the process's, so this is process-wide state.
#pragma once

namespace recovery {

// Installs the handlers of SIGTERM and SIGHUP (once; later calls change nothing).
// False when the pipe cannot be made; the signals then keep their default action.
bool CatchTerminationSignals();

// The pipe's reading end, non-blocking and closed on exec; -1 until the handlers are in.
int TerminationSignalFd();

// The number of a signal that came and has not been taken yet, else 0. Never blocks.
int TakeTerminationSignal();

// The exit status of a program ended by signal `signal` once it has written its copies,
// as a shell reports one killed by it: 128 + the signal's number.
inline int StatusAfterSignal(int signal) { return 128 + signal; }

}  // namespace recovery
