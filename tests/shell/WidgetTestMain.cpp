// gtest main with a widget application on the offscreen platform. The home folder and the
// XDG folders point into a scratch folder of this run, so that what the windows remember,
// recover or cache never touches the real home and never leaks from one run to the next.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    std::string pattern = (std::filesystem::temp_directory_path() / "keen-widgets-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string scratch = pattern;
    ::setenv("HOME", scratch.c_str(), 1);
    const struct {
        const char* variable;
        const char* folder;
    } xdg[] = {{"XDG_CONFIG_HOME", "/config"}, {"XDG_STATE_HOME", "/state"}, {"XDG_CACHE_HOME", "/cache"}};
    for (const auto& x : xdg) {
        const std::string folder = scratch + x.folder;
        std::filesystem::create_directory(folder);
        ::setenv(x.variable, folder.c_str(), 1);
    }

    ::testing::InitGoogleTest(&argc, argv);
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
