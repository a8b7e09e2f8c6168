// SIGTERM and SIGHUP reach the program as numbers on a pipe instead of ending it.
#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>

#include <poll.h>

namespace recovery {
namespace {

TEST(TerminationSignals, EachSignalWaitsOnThePipeUntilTaken) {
    ASSERT_TRUE(CatchTerminationSignals());
    ASSERT_TRUE(CatchTerminationSignals()) << "a second call changes nothing";
    EXPECT_EQ(0, TakeTerminationSignal());
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_EQ(0, std::raise(signal)) << "the process is still here";
        pollfd watch{TerminationSignalFd(), POLLIN, 0};
        ASSERT_EQ(1, ::poll(&watch, 1, 10000)) << "the pipe wakes whoever watches it";
        EXPECT_EQ(signal, TakeTerminationSignal());
        EXPECT_EQ(0, TakeTerminationSignal());
    }
    EXPECT_EQ(143, StatusAfterSignal(SIGTERM));
}

}  // namespace
}  // namespace recovery
