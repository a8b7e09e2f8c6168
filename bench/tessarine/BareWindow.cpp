// The least a windowed editor does before its window shows: a main window holding an MDI
// area, shown; with --menu, also a menu bar with one File menu, which makes Qt read the
// fonts before the window shows, and with --menus N a menu bar of N menus of four items
// each. It then writes "start" to the file TESSARINE_TRACE names, as tessarine does once
// it is up, so that the start-up benchmark times both the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int qtArgc = 1;  // the option is ours
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0) {
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        for (const char* item : {"&New", "&Open", "Set &Paths", "E&xit"}) file->addAction(QString::fromLatin1(item));
    } else if (argc > 2 && std::strcmp(argv[1], "--menus") == 0) {
        const int menus = std::atoi(argv[2]);
        for (int m = 1; m <= menus; ++m) {
            QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Menu &%1").arg(m));
            for (int i = 1; i <= 4; ++i) menu->addAction(QStringLiteral("Item &%1").arg(i));
        }
    }
    window.resize(1024, 768);
    window.show();
    if (const char* trace = std::getenv("TESSARINE_TRACE")) {
        const int fd = ::open(trace, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            static const char line[] = "start\n";
            if (::write(fd, line, sizeof line - 1) < 0) return 1;
            ::close(fd);
        }
    }
    return app.exec();
}
