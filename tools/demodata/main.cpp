// keen-demodata OUTDIR: writes the demo episode graphics and levels below OUTDIR.
#include "DemoData.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keen-demodata OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string error;
    if (!demo::WriteGraphics(dir, error) || !demo::WriteGameFolders(dir, error) || !demo::WriteLevels(dir, error)) {
        std::fprintf(stderr, "keen-demodata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
