// vortale: the full-screen level editor for Commander Keen 1-3, in an SDL2 window.
// Takes no arguments; works on the folder it is started in.
#include "DataFile.h"
#include "Program.h"
#include "SdlPlatform.h"

#include <filesystem>
#include <iostream>

int main() {
    using namespace vortale;
    const auto installFolders = InstalledDataFolders();
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    // Without a data file there is no font and no picture: say so before any window opens.
    if (FindDataFile(here, installFolders).empty()) {
        std::cerr << MissingDataFileMessage() << '\n';
        return 1;
    }
    SdlPlatform platform;
    if (!platform.Open()) {
        std::cerr << "vortale: cannot open a window: " << platform.Error() << '\n';
        return 1;
    }
    Program program(platform, installFolders, std::cerr);
    return program.Run();
}
