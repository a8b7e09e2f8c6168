// gtest main with a widget application on the offscreen platform. The home folder and the
// XDG folders point into a scratch folder of this run, so that what the windows remember,
// recover or cache never touches the real home and never leaks from one run to the next.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScratchFolder.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    const ScratchFolder scratch("keen-widgets");
    ::setenv("HOME", scratch.Path().c_str(), 1);
    const struct {
        const char* variable;
        const char* folder;
    } xdg[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}, {"XDG_CACHE_HOME", "cache"}};
    for (const auto& x : xdg) ::setenv(x.variable, scratch.MakeFolder(x.folder).c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
