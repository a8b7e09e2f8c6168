// tessarine: the windowed level editor. Its arguments are level files to open, which open
// as File/Open opens them, and the two options of its usage text below.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "CommandTrace.h"
#include "FileNames.h"
#include "frmMain.h"

namespace {

// The manual page tessarine/desktop/tessarine.1 says the same as this text: whoever
// changes one changes the other (the manpage.tessarine test compares them).
constexpr char kUsage[] =
    "usage: tessarine [OPTION]... [FILE]...\n"
    "Opens each level FILE (LevelNN.ck1, LevelNN.ck2 or LevelNN.ck3) in a window of its own.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "  --             take every later argument as a file name, even one that starts with -\n";

}  // namespace

int main(int argc, char** argv) {
    // The options are read before anything of the window system, so that they work
    // without a display.
    QStringList files;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnd = true;
            } else if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (std::strcmp(arg, "--version") == 0) {
                std::printf("tessarine %s\n", KEEN_VERSION);
                return 0;
            } else {
                std::fprintf(stderr, "tessarine: unknown option %s\n%s", arg, kUsage);
                return 2;
            }
            continue;
        }
        files.append(FileNameFromBytes(arg));
    }

    // Qt is given no options of its own.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarine"));
    QApplication::setApplicationVersion(QStringLiteral(KEEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tessarine"));

    frmMain main;
    main.WatchTerminationSignals();
    if (!main.MDIForm_Load()) return 0;
    main.show();
    // Levels a crashed run left come back before the files asked for, so that a file
    // named on the command line and recovered is not opened a second time.
    main.OfferRecovery();
    // The levels of the last session come back first, the files asked for after them, so
    // that the last of those is the window in front.
    main.ReopenLevels();
    for (const QString& file : files) main.OpenLevelFile(file);
    // Up once the menus and icon that follow the first show are in place as well.
    QMetaObject::invokeMethod(&main, [] { TraceCommand(QStringLiteral("start")); }, Qt::QueuedConnection);
    return app.exec();
}
