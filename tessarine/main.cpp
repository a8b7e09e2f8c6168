// tessarine: the windowed level editor. The only command-line arguments are level
// files to open; they open as File/Open opens them.
#include <QApplication>

#include "CommandTrace.h"
#include "frmMain.h"

int main(int argc, char** argv) {
    // Qt is given no options: every argument is a file name, even one that looks like an option.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarine"));
    QApplication::setDesktopFileName(QStringLiteral("tessarine"));

    frmMain main;
    main.WatchTerminationSignals();
    if (!main.MDIForm_Load()) return 0;
    main.show();
    // Levels a crashed run left come back before the files asked for, so that a file
    // named on the command line and recovered is not opened a second time.
    main.OfferRecovery();
    for (int i = 1; i < argc; ++i) main.OpenLevelFile(QString::fromLocal8Bit(argv[i]));
    TraceCommand(QStringLiteral("start"));
    return app.exec();
}
