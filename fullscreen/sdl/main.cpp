// vortale: the full-screen level editor for Commander Keen 1-3, in an SDL2 window.
// Works on the folder it is started in; its only arguments are the options below.
#include "AboutScreen.h"
#include "DataFile.h"
#include "Program.h"
#include "RecoveryStore.h"
#include "SdlPlatform.h"
#include "TerminationSignals.h"

#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// The manual page fullscreen/sdl/vortale.1 says the same as this text: whoever changes
// one changes the other (the manpage.vortale test compares them).
constexpr char kUsage[] =
    "usage: vortale [OPTION]\n"
    "Edits the level files of the folder it is started in, full screen, from the keyboard.\n"
    "Reads vortale.dat from that folder, or else the copy installed with the program.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace vortale;
    if (argc > 1) {
        const char* arg = argv[1];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            std::cout << kUsage;
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::cout << VersionText() << '\n';
            return 0;
        }
        std::cerr << "vortale: " << (arg[0] == '-' ? "unknown option " : "unexpected argument ") << arg << '\n'
                  << kUsage;
        return 2;
    }
    const auto installFolders = InstalledDataFolders();
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    // Without a data file there is no font and no picture: say so before any window opens.
    if (FindDataFile(here, installFolders).empty()) {
        std::cerr << MissingDataFileMessage() << '\n';
        return 1;
    }
    // SIGTERM and SIGHUP write the recovery copy of an unsaved level before the program ends.
    recovery::CatchTerminationSignals();
    SdlPlatform platform;
    if (!platform.Open()) {
        std::cerr << "vortale: cannot open a window: " << platform.Error() << '\n';
        return 1;
    }
    Program program(platform, installFolders, std::cerr, recovery::DefaultFolder("vortale"));
    return program.Run();
}
