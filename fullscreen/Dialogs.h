// The generic dialog boxes on the text layer: selection list, message box, please-wait
// box and one-line text entry. All waiting goes through the Platform.
#pragma once

#include "TextLayer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vortale {

class Platform;

// Keys as the platform delivers them: one character for an ordinary key, character 0
// and the PC scan code for an extended key.
inline std::string ExtendedKey(uint8_t scan) { return std::string(1, '\0') + char(scan); }
// True when `key` is the ordinary key of character c.
inline bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }
// True when `key` is the letter `lower` ('a'..'z') or its capital: the answers y and n.
inline bool IsLetterKey(const std::string& key, char lower) {
    return IsKey(key, lower) || IsKey(key, char(lower - 'a' + 'A'));
}
inline constexpr char kKeyEnter = 13;
inline constexpr char kKeyEsc = 27;
inline constexpr char kKeyBackspace = 8;
inline constexpr char kKeyTab = 9;
inline constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
inline constexpr uint8_t kScanHome = 71, kScanEnd = 79, kScanPageUp = 73, kScanPageDown = 81;
inline constexpr uint8_t kScanInsert = 82, kScanDelete = 83, kScanF1 = 59, kScanF5 = 63;

// The name a key goes by in the trace: the character of a printable key, "Space",
// "Enter", "Esc", "Backspace", "Tab", "Ctrl+A".."Ctrl+Z", "Up", "PgDn", "F1" and so on;
// "char N" or "scan N" for what has no name.
std::string KeyName(const std::string& key);

// Something that happens every time a period has run out since it last happened (a
// blinking marker or cursor). `Deadline()` is the clock time of the next time, so a
// wait can sleep until exactly then.
class Ticker {
public:
    // With `strict`, it is due once MORE than `period` seconds have passed; otherwise
    // once at least `period` seconds have passed.
    explicit Ticker(double period, bool strict = true) : period_(period), strict_(strict) {}
    void Start(double now);
    // True, restarting the period from `now`, when it is due.
    bool Due(double now);
    double Deadline() const { return deadline_; }

private:
    double period_;
    bool strict_;
    double deadline_ = 0;
};

// Waits for a key. On every poll `onPoll(now)` runs first (to blink markers and
// cursors) and returns the clock time at which it next needs to run; when no key is
// waiting, the screen is presented and the platform sleeps until that time or a key,
// whichever comes first. A deadline that is not after `now` is taken as a hundredth of
// a second later, so the wait never spins.
using PollHook = std::function<double(double now)>;
std::string WaitForKeyUntil(Platform& platform, TextLayer& text, const PollHook& onPoll);

// The same with a hook that has no deadline of its own: without one the wait sleeps
// until a key comes; with one, it runs again every `period` seconds.
std::string WaitForKey(Platform& platform, TextLayer& text, const std::function<void(double now)>& onPoll = {},
                       double period = 0.05);

// The longest message a message box shows whole.
inline constexpr size_t kLongestMessage = 37;

// `text` in at most `width` characters (at least 4): whole when it fits, else "..." and
// its end, the part of a long file name or path that says most.
std::string EndWithin(std::string_view text, size_t width);

// Rounds numerator / 2 to the nearest whole number, halves to the even one.
int HalfToEven(int numerator);

// Index 0..count-1 chosen with Enter, or -1 for Esc.
int SelectFromList(Platform& platform, TextLayer& text, int column, int firstRow, int count, int initial);

// Shows `message` in a framed box on row 12 and returns the key that closed it: any key,
// or with `accepts` only a key it accepts (the others are ignored). A message of more than
// kLongestMessage characters runs off the screen.
std::string MessageBox(Platform& platform, TextLayer& text, std::string_view message,
                       const std::function<bool(const std::string& key)>& accepts = {});

// Shows `message` framed on row 12 and returns at once; the caller restores the screen.
void PleaseWaitBox(Platform& platform, TextLayer& text, std::string_view message);

// Edits `value` in place (at most maxLength characters) in a field of `width` cells (the
// maximum when not given) and returns the key that ended it. A value longer than the
// field shows its end.
std::string TextEntry(Platform& platform, TextLayer& text, std::string& value, int maxLength, int column, int row,
                      int width = -1);

} // namespace vortale
