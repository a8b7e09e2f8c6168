// Message boxes of tessarine: one function that every window uses, so that each box
// has the same caption rules, icons and buttons.
#pragma once

#include <QString>

class QWidget;

// The program's title, the caption of its message boxes; the main window adds its version.
QString ProgramTitle();

enum class MsgIcon { None, Stop, Exclamation, Question };
enum class MsgButtons { OK, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Yes, No, Cancel };

// Shows a modal message box over owner (null: over the active window) and returns the
// button pressed. Esc and the close box give Cancel where there is a Cancel button,
// No for Yes/No, and OK for a box with OK only.
MsgAnswer ShowMessage(QWidget* owner, MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons);
