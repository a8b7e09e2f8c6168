// vortale-dat K1DIR K2DIR K3DIR OUT: builds the editor's data file OUT from the graphics
// of the three episodes (game folders or exported bitmaps, "-" for an episode left out),
// adding the font, title picture and exit screen that come with the program.
#include "DatFile.h"
#include "StandardOutput.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The manual page tools/vortale-dat/vortale-dat.1 says the same as this text: whoever
// changes one changes the other (the manpage.vortale-dat test compares them).
constexpr char kUsage[] = "usage: vortale-dat K1DIR K2DIR K3DIR OUT\n"
                          "       vortale-dat --help | --version\n"
                          "  Builds vortale.dat OUT from the tiles and sprites of episodes 1, 2 and 3.\n"
                          "  Each folder is the episode's game folder (EGAHEAD.CK1, EGALATCH.CK1,\n"
                          "  EGASPRIT.CK1, ...) or a folder of its exported bitmaps (1til0000.bmp,\n"
                          "  1spr0000.bmp, ...); - leaves an episode out.\n";

int Fail(const vortaledat::Failure& failure) {
    std::fprintf(stderr, "vortale-dat: %s: %s\n", failure.path.c_str(), failure.reason.c_str());
    return 1;
}

// Help or version text that could not be written is no success.
int FinishOutput() {
    if (int err = 0; !fileio::StandardOutputWritten(err)) {
        std::fprintf(stderr, "vortale-dat: stdout: cannot write: %s\n", std::strerror(err));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return FinishOutput();
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vortale-dat %s\n", KEEN_VERSION);
        return FinishOutput();
    }
    if (argc != 5) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    vortaledat::Contents contents;
    vortaledat::Failure failure;
    if (!vortaledat::LoadEpisodes({argv[1], argv[2], argv[3]}, contents, failure)) return Fail(failure);
    vortaledat::AddBuiltIns(contents);
    if (!vortaledat::WriteAtomically(argv[4], vortale::AssembleDataFile(contents), failure)) return Fail(failure);
    return 0;
}
