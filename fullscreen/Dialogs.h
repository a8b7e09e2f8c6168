// The generic dialog boxes on the text layer: selection list, message box, please-wait
// box and one-line text entry. All waiting goes through the Platform.
#pragma once

#include "TextLayer.h"

#include <functional>
#include <string>
#include <string_view>

namespace vortale {

class Platform;

// Waits for a key, presenting the screen and sleeping between polls; `onPoll` runs on
// every poll with the current clock (blinking markers and cursors).
std::string WaitForKey(Platform& platform, TextLayer& text, const std::function<void(double now)>& onPoll = {});

// Index 0..count-1 chosen with Enter, or -1 for Esc.
int SelectFromList(Platform& platform, TextLayer& text, int column, int firstRow, int count, int initial);

// Shows `message` in a framed box on row 12 and returns the key that closed it.
std::string MessageBox(Platform& platform, TextLayer& text, std::string_view message);

// Shows `message` framed on row 12 and returns at once; the caller restores the screen.
void PleaseWaitBox(Platform& platform, TextLayer& text, std::string_view message);

// Edits `value` in place (at most maxLength characters) and returns the key that ended it.
std::string TextEntry(Platform& platform, TextLayer& text, std::string& value, int maxLength, int column, int row);

} // namespace vortale
