/*
 * Turns menu actions into traced commands. ConnectCommand wraps a handler so that the action's
 * path goes to TraceCommand once the handler returns, and TraceCommand adds the file that the
 * function given to SetTracedFile names at that moment. PostponeCommandTrace, called from inside a
 * handler, marks the running command so that its line is left out.
 */
#include "CommandTrace.h"

#include <QAction>
#include <QMenu>

#include <vector>

#include "FileNames.h"
#include "TraceLog.h"

namespace {

fileio::TraceLog& Log() {
    static fileio::TraceLog log("TESSARINE_TRACE", "tessarine");
    return log;
}

std::function<QString()>& CurrentFile() {
    static std::function<QString()> currentFile;
    return currentFile;
}

// For each command of ConnectCommand running, innermost last: whether it has postponed
// its line.
std::vector<bool>& RunningCommands() {
    static std::vector<bool> running;
    return running;
}

// A caption as it reads: "&&" is an ampersand, a single "&" only marks the mnemonic.
QString WithoutMnemonic(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character as it is: "Save &As" gives "Save As", "A
        // && B" gives "A & B". A lone "&" at the end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

}  // namespace

void TraceCommand(const QString& command) {
    const QString file = CurrentFile() ? CurrentFile()() : QString();
    const QByteArray commandBytes = command.toUtf8();
    // File names are bytes; the trace gives them as the system spells them.
    const std::string fileBytes = FileNameBytes(file);
    if (fileBytes.empty())
        Log().Write({std::string_view(commandBytes.constData(), std::size_t(commandBytes.size()))});
    else
        Log().Write({std::string_view(commandBytes.constData(), std::size_t(commandBytes.size())), fileBytes});
}

void SetTracedFile(std::function<QString()> currentFile) { CurrentFile() = std::move(currentFile); }

QString MenuPath(const QAction* action) {
    QString text = WithoutMnemonic(action->text());
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) return WithoutMnemonic(menu->title()) + QLatin1Char('/') + text;
    return text;
}

void ConnectCommand(QAction* action, QObject* context, std::function<void()> handler) {
    // Tied to context, so the handler no longer runs once context is destroyed.
    QObject::connect(action, &QAction::triggered, context, [action, handler = std::move(handler)] {
        const QString path = MenuPath(action);
        RunningCommands().push_back(false);
        handler();
        // A handler that triggers further commands, say from a dialog's event loop, gets them
        // pushed and popped above its own entry, so back() is its own again here.
        const bool postponed = RunningCommands().back();
        RunningCommands().pop_back();
        if (!postponed) TraceCommand(path);
    });
}

bool PostponeCommandTrace() {
    if (RunningCommands().empty()) return false;
    RunningCommands().back() = true;
    return true;
}
