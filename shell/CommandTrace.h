// tessarine's trace of finished commands, for scripts and tests that drive the program
// from outside. With TESSARINE_TRACE naming a file, every command appends one line to it
// once it is done: the command, then a tab and the file of the level being edited
// afterwards (the active edit window's), when there is one. Commands are "start" (the
// program is up, with the files of its command line open), a menu item's path
// ("File/Save As", "Edit/Undo Paint") and "Gesture" (a press-to-release of the mouse on
// an edit area). Without the variable nothing is written.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QObject;

// Writes the line of a finished command.
void TraceCommand(const QString& command);

// Where TraceCommand takes the level's file from; the main window hands it its active
// edit window. An empty function: no file.
void SetTracedFile(std::function<QString()> currentFile);

// Runs handler each time action is triggered, then traces the action's menu path (taken
// when it was triggered, before the handler may change the item's text).
void ConnectCommand(QAction* action, QObject* context, std::function<void()> handler);

// Called by a command that is kept to run later (a Save pressed while a mouse button is
// held): the command of ConnectCommand running now writes no line when its handler
// returns, since it is not done; whoever runs it later traces it then. False when no such
// command is running (the window's close box, a direct call): nothing is to be traced.
bool PostponeCommandTrace();

// The menu path of action: the title of the first menu that holds it, "/", its text,
// without mnemonics and without a trailing "..."; the text alone when no menu holds it.
QString MenuPath(const QAction* action);
