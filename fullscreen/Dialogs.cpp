/*
 * Runs the editor's text prompts: they draw into a shared TextLayer and block until a key ends
 * them, apart from the wait box, which is shown and left standing. All waiting goes through one
 * poll loop, which lets a hook draw and choose the next wake-up time, asks the platform for a key,
 * and otherwise presents the screen and sleeps. Tickers supply those times, so the marker and the
 * cursor move while no key comes. Each prompt interprets the returned key itself.
 */
#include "Dialogs.h"

#include "Platform.h"

#include <cmath>
#include <limits>

namespace vortale {

namespace {

// Without a deadline of its own a wait still wakes now and then; this is no spin.
constexpr double kLongestSleep = 60.0;
// A deadline already past is taken as this much later.
constexpr double kShortestSleep = 0.01;

constexpr double kMarkerPeriod = 0.1;
constexpr double kCursorPeriod = 0.4;
constexpr int kMarkerGlyph = 9; // 9..12 are the four frames of the animated marker

// An extended key starts with a zero byte, so testing the first byte alone puts it outside too.
bool OutsidePrintable(const std::string& key) {
    const auto first = static_cast<unsigned char>(key[0]);
    return first < ' ' || first > '~';
}

// Waits for a key with the animated marker at (column, row): its current frame is
// printed on every poll, and the next frame comes once more than 0.1 s have passed.
std::string WaitWithMarker(Platform& platform, TextLayer& text, int column, int row) {
    int frame = 0;
    Ticker ticker(kMarkerPeriod);
    ticker.Start(platform.Seconds());
    return WaitForKeyUntil(platform, text, [&](double now) {
        if (ticker.Due(now)) frame = (frame + 1) % 4;
        text.Print(std::string(1, char(kMarkerGlyph + frame)), column, row);
        return ticker.Deadline();
    });
}

} // namespace

void Ticker::Start(double now) {
    deadline_ = now + period_;
    // Due compares with >=, so a strict ticker moves its deadline to the next larger double: it
    // fires only after more than the full period, not exactly on it.
    if (strict_) deadline_ = std::nextafter(deadline_, std::numeric_limits<double>::infinity());
}

bool Ticker::Due(double now) {
    if (now < deadline_) return false;
    // The next period counts from now, not from the old deadline, so a late poll gives one tick
    // rather than a burst to catch up.
    Start(now);
    return true;
}

// The hook runs before the key is polled, so it is called at least once even when a key is already
// waiting. What it draws on the pass that finds a key is not presented here.
std::string WaitForKeyUntil(Platform& platform, TextLayer& text, const PollHook& onPoll) {
    for (;;) {
        const double now = platform.Seconds();
        double next = onPoll ? onPoll(now) : now + kLongestSleep;
        std::string key = platform.PollKey();
        if (!key.empty()) return key;
        // Written as a negation so that a NaN deadline is replaced as well as one that is not in
        // the future.
        if (!(next > now)) next = now + kShortestSleep;
        next = std::min(next, now + kLongestSleep);
        platform.Present(text.screen());
        platform.WaitUntil(next);
    }
}

// The ticker only sets when the loop wakes; onPoll runs on every pass, whether or not the period
// has elapsed.
std::string WaitForKey(Platform& platform, TextLayer& text, const std::function<void(double now)>& onPoll,
                       double period) {
    if (!onPoll) return WaitForKeyUntil(platform, text, {});
    if (!(period > 0)) period = kShortestSleep;
    Ticker ticker(period, false);
    ticker.Start(platform.Seconds());
    return WaitForKeyUntil(platform, text, [&](double now) {
        onPoll(now);
        ticker.Due(now);
        return ticker.Deadline();
    });
}

std::string KeyName(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        const uint8_t scan = uint8_t(key[1]);
        switch (scan) {
        case kScanUp: return "Up";
        case kScanDown: return "Down";
        case kScanLeft: return "Left";
        case kScanRight: return "Right";
        case kScanHome: return "Home";
        case kScanEnd: return "End";
        case kScanPageUp: return "PgUp";
        case kScanPageDown: return "PgDn";
        case kScanInsert: return "Ins";
        case kScanDelete: return "Del";
        default: break;
        }
        if (scan >= kScanF1 && scan < kScanF1 + 10) return "F" + std::to_string(scan - kScanF1 + 1);
        return "scan " + std::to_string(scan);
    }
    if (key.size() != 1) return {};
    const auto c = static_cast<unsigned char>(key[0]);
    switch (c) {
    case kKeyEnter: return "Enter";
    case kKeyEsc: return "Esc";
    case kKeyBackspace: return "Backspace";
    case kKeyTab: return "Tab";
    case ' ': return "Space";
    default: break;
    }
    // The named control keys have returned by now; of the rest, code 3 gives "Ctrl+C".
    if (c >= 1 && c <= 26) return std::string("Ctrl+") + char('A' + c - 1);
    if (c > ' ' && c < 127) return key;
    return "char " + std::to_string(c);
}

// Text over the width keeps its end: "abcdefghij" within 8 becomes "...fghij". The width must be
// at least 3 when the text is longer than it.
std::string EndWithin(std::string_view text, size_t width) {
    if (text.size() <= width) return std::string(text);
    return "..." + std::string(text.substr(text.size() - (width - 3)));
}

// Half of the numerator, with halves going to the even neighbour: 5 gives 2, 7 gives 4, -1 gives 0
// and -3 gives -2.
int HalfToEven(int numerator) {
    // floor(n / 2), then up by one for an odd n when the floor is odd.
    const int floorHalf = numerator >= 0 ? numerator / 2 : -((-numerator + 1) / 2);
    if (numerator % 2 == 0) return floorHalf;
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

// Returns a zero-based index, or -1 for Esc or an empty list. An initial index outside the list is
// moved to its nearest end.
int SelectFromList(Platform& platform, TextLayer& text, int column, int firstRow, int count, int initial) {
    if (count <= 0) return -1;
    int s = initial < 0 ? 0 : initial >= count ? count - 1 : initial;
    for (;;) {
        const std::string key = WaitWithMarker(platform, text, column, firstRow + s);
        // The marker must be erased before s changes, while its row is still known.
        text.Print(" ", column, firstRow + s);
        if (key == ExtendedKey(kScanUp)) {
            s = s == 0 ? count - 1 : s - 1;
        } else if (key == ExtendedKey(kScanDown)) {
            s = s == count - 1 ? 0 : s + 1;
        } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
            // A digit only moves the marker, and one past the end is ignored: "3" in a list of two
            // leaves s alone.
            if (key[0] - '1' < count) s = key[0] - '1';
        } else if (IsKey(key, kKeyEnter)) {
            return s;
        } else if (IsKey(key, kKeyEsc)) {
            return -1;
        }
    }
}

std::string MessageBox(Platform& platform, TextLayer& text, std::string_view message,
                       const std::function<bool(const std::string& key)>& accepts) {
    const KeptText keep(text);
    const int length = int(message.size());
    // A 10-character message gives 27, so column 14; the frame's 13 cells hold two borders, the
    // text and one cell for the marker.
    const int column = HalfToEven(37 - length);
    text.DrawFrame(column, 11, length + 3, 3);
    text.Print(message, column + 1, 12);
    std::string key;
    // Without an accepts function the first key ends the box; otherwise refused keys just start
    // another wait.
    do key = WaitWithMarker(platform, text, column + 1 + length, 12);
    while (accepts && !accepts(key));
    return key;
}

// Presents at once because no poll loop follows to do it. Nothing is put back here, so the box
// stays in the layer after the return.
void PleaseWaitBox(Platform& platform, TextLayer& text, std::string_view message) {
    const int length = int(message.size());
    const int column = HalfToEven(38 - length);
    text.DrawFrame(column, 11, length + 2, 3);
    text.Print(message, column + 1, 12);
    platform.Present(text.screen());
}

// Edits value in place and returns the key that ended the entry. Edits stay whatever that key was,
// so a caller that lets Esc cancel must keep its own copy.
std::string TextEntry(Platform& platform, TextLayer& text, std::string& value, int maxLength, int column, int row,
                      int width) {
    const size_t max = maxLength > 0 ? size_t(maxLength) : 0;
    const size_t cells = width > 0 ? size_t(width) : max;
    // The field shows the whole value and the cursor after it while they fit; a longer
    // value shows its end, the part being typed.
    auto cursorShown = [&] { return value.size() < max; };
    auto shownText = [&] {
        // One cell is reserved for the cursor while more can be typed: with 10 cells, a maximum of
        // 20 and 12 characters, the last 9 are shown and the cursor takes the tenth.
        const size_t room = cells - (cursorShown() && cells > 0 ? 1 : 0);
        return value.size() <= room ? value : value.substr(value.size() - room);
    };
    auto cursorColumn = [&] { return column + int(shownText().size()); };
    auto redraw = [&] {
        std::string shown = shownText();
        shown.resize(cells, ' ');
        text.Print(shown, column, row);
    };
    redraw();
    for (;;) {
        if (cursorShown()) text.Print("_", cursorColumn(), row);
        bool cursorOn = true;
        // A new ticker for each key keeps the cursor lit for a full period after typing.
        Ticker ticker(kCursorPeriod);
        ticker.Start(platform.Seconds());
        const std::string key = WaitForKeyUntil(platform, text, [&](double now) {
            if (ticker.Due(now) && cursorShown()) {
                cursorOn = !cursorOn;
                text.Print(cursorOn ? "_" : " ", cursorColumn(), row);
            }
            return ticker.Deadline();
        });
        // Tested before the printable check, which would otherwise end the entry on Backspace.
        if (IsKey(key, kKeyBackspace)) {
            if (!value.empty()) value.pop_back();
            redraw();
            continue;
        }
        if (OutsidePrintable(key)) {
            redraw(); // without the cursor
            return key;
        }
        if (cursorShown()) value += key[0];
        redraw();
    }
}

} // namespace vortale
