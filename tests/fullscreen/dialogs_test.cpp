/*
 * Runs the dialogs against a scripted platform, where keys arrive at set times and the clock moves
 * only when the code under test waits. Each test queues its keys first and then calls the dialog,
 * which returns once a key ends it or throws when the script has nothing more to give. Results are
 * read in two places: the pixels, through a solid font that lets a cell be read back as a number,
 * and the text layer's shadow of what was printed. Because time is simulated, frames, waits and
 * deadlines can be counted exactly. The last two tests check the scripted platform itself, on
 * which the others rest.
 */
#include "Dialogs.h"
#include "ScriptedPlatform.h"
#include "TestFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>

namespace vortale {
namespace {

using testing::GlyphAt;

constexpr int kCleared = 15; // a cell no text was drawn in since the screen was cleared

class DialogTest : public ::testing::Test {
protected:
    // The font goes in first, then the screen is cleared. An untouched cell then reads as
    // kCleared, while a space that was drawn reads as ' ', so tests can tell the two apart.
    void SetUp() override {
        testing::InstallSolidFont(text);
        text.ClearScreen();
    }
    // The glyph in a cell at every present, in order.
    void WatchCell(int column, int row) {
        watched = std::make_shared<std::vector<int>>();
        // The callback holds its own reference to the vector, so it stays valid whichever member
        // is destroyed first. It takes the platform's only onPresent slot, so a test can't use
        // WatchCell together with a hook of its own.
        platform.onPresent = [seen = watched, column, row](const Screen& s, double) {
            seen->push_back(GlyphAt(s, column, row));
        };
    }
    Screen screen;
    // Keeps a reference to the screen, which therefore has to be declared before it.
    TextLayer text{screen};
    ScriptedPlatform platform;
    std::shared_ptr<std::vector<int>> watched;
};

// The argument is twice the value to be rounded. Plain integer division would not do: 27 / 2 gives
// 13 and -3 / 2 gives -1, where 14 and -2 are wanted.
TEST(HalfToEven, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(HalfToEven(13), 6);  // 6.5
    EXPECT_EQ(HalfToEven(27), 14); // 13.5
    EXPECT_EQ(HalfToEven(12), 6);
    EXPECT_EQ(HalfToEven(-1), 0);  // -0.5
    EXPECT_EQ(HalfToEven(-3), -2); // -1.5
}

// The names the trace gives keys: scripts compare them, so each kind of key has one.
TEST(KeyName, EveryKindOfKeyHasAStableName) {
    // Enter, Backspace and Tab are the control codes 13, 8 and 9, which the Ctrl rule would call
    // Ctrl+M, Ctrl+H and Ctrl+I, so their own names must win. The rule itself adds 64: code 18 is
    // R. It ends at 26, so 28 falls back to its number.
    const struct {
        std::string key;
        const char* name;
    } cases[] = {
        {"a", "a"},           {"A", "A"},       {"+", "+"},         {" ", "Space"},
        {"\r", "Enter"},      {"\x1b", "Esc"},  {"\b", "Backspace"}, {"\t", "Tab"},
        {"\x01", "Ctrl+A"},   {"\x12", "Ctrl+R"}, {"\x1a", "Ctrl+Z"}, {"\x1c", "char 28"},
        {"\x7f", "char 127"}, {ExtendedKey(kScanUp), "Up"}, {ExtendedKey(kScanPageDown), "PgDn"},
        {ExtendedKey(kScanF1), "F1"}, {ExtendedKey(kScanF1 + 9), "F10"}, {ExtendedKey(133), "scan 133"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << int(static_cast<unsigned char>(c.key.back()));
}

// The box is 24 characters, one marker cell and two borders, 27 cells wide. On 40 columns that
// leaves 13, and half of it, 6.5, goes to the even 6. So the borders stand in columns 6 and 32,
// the text in 7 to 30 and the marker in 31.
TEST_F(DialogTest, MessageBoxColumnsForTwentyFourCharacters) {
    const std::string message = "Level saved: level05.ck1";
    ASSERT_EQ(message.size(), 24u);
    // The key comes before the first tenth of a second has passed, so the marker is still at its
    // first frame, 9.
    platform.At(0.05).Key("x");
    std::optional<Screen> shown;
    // The box is taken off the screen before MessageBox returns, so a copy is made at each present
    // and the last one is examined.
    platform.onPresent = [&](const Screen& s, double) { shown = s; };
    EXPECT_EQ(MessageBox(platform, text, message), "x");
    ASSERT_TRUE(shown);
    EXPECT_EQ(GlyphAt(*shown, 5, 11), kCleared);
    EXPECT_EQ(GlyphAt(*shown, 6, 11), 23);
    EXPECT_EQ(GlyphAt(*shown, 32, 11), 25);
    EXPECT_EQ(GlyphAt(*shown, 33, 11), kCleared);
    EXPECT_EQ(GlyphAt(*shown, 6, 12), 26);
    EXPECT_EQ(GlyphAt(*shown, 7, 12), 'L');
    EXPECT_EQ(GlyphAt(*shown, 30, 12), '1');
    EXPECT_EQ(GlyphAt(*shown, 31, 12), 9); // the marker
    EXPECT_EQ(GlyphAt(*shown, 32, 12), 27);
    EXPECT_EQ(GlyphAt(*shown, 6, 13), 28);
    EXPECT_EQ(GlyphAt(*shown, 32, 13), 30);
}

// Under the box: text, and a fill and a picture drawn over cells that still hold the text
// printed there before (as the menu's background lies over the editing screen's status
// rows). The box puts back what was shown, not what the shadow says.
TEST_F(DialogTest, MessageBoxPutsTheScreenUnderItBack) {
    text.Print("Z", 10, 12);
    text.Print("edge", 0, 11);
    text.Print("old status", 0, 12);
    // Covers columns 0 to 9 of rows 11 to 13, hiding "edge" and "old status" but not the Z in
    // column 10. The shadow still holds the hidden text.
    screen.Fill(0, 88, 79, 111, 4);
    // The picture starts at y = 90, inside a text row, so printing cells again could not bring it
    // back; only saved pixels can.
    screen.DrawOpaque(200, 90, Picture::Filled(40, 20, 77));
    const std::string before = text.Shadow();
    const auto shown = screen.Pixels();
    platform.Type("y");
    MessageBox(platform, text, "Level saved: level05.ck1");
    EXPECT_EQ(text.Shadow(), before);
    EXPECT_TRUE(screen.Pixels() == shown);
    // Column 3 lies left of the box. It would change only if putting things back repainted the row
    // from the shadow.
    EXPECT_EQ(GlyphAt(screen, 3, 12), 4) << "the fill, not the old text under it";
    EXPECT_EQ(GlyphAt(screen, 10, 12), 'Z');
    EXPECT_EQ(GlyphAt(screen, 20, 13), kCleared);
}

// Left by an exception (the window closed while it waited), a box puts the screen back too.
TEST_F(DialogTest, MessageBoxLeftByAnExceptionPutsTheScreenBack) {
    screen.Fill(0, 0, 319, 199, 4);
    const auto shown = screen.Pixels();
    const std::string before = text.Shadow();
    // No key is queued, so the wait itself throws, with the box already on the screen. This stands
    // for any exception that leaves the box while it waits.
    EXPECT_THROW(MessageBox(platform, text, "Quit (Y/N?)"), ScriptExhausted);
    EXPECT_TRUE(screen.Pixels() == shown);
    EXPECT_EQ(text.Shadow(), before);
}

// Without a marker cell the box is 11 + 2 = 13 wide. That leaves 27 columns, and 13.5 goes to the
// even 14, so the borders stand in 14 and 26.
TEST_F(DialogTest, PleaseWaitBoxIsCentredAndDoesNotWait) {
    PleaseWaitBox(platform, text, "Please Wait");
    EXPECT_EQ(platform.Waits(), 0);
    ASSERT_EQ(platform.Presents(), 1);
    const Screen& s = platform.LastScreen();
    EXPECT_EQ(GlyphAt(s, 13, 11), kCleared);
    EXPECT_EQ(GlyphAt(s, 14, 11), 23);
    EXPECT_EQ(GlyphAt(s, 26, 11), 25);
    EXPECT_EQ(GlyphAt(s, 15, 12), 'P');
    EXPECT_EQ(GlyphAt(s, 25, 12), 't');
    EXPECT_EQ(GlyphAt(s, 26, 12), 27);
    EXPECT_EQ(GlyphAt(s, 26, 13), 30);
    EXPECT_EQ(text.Cell(15, 12), 'P'); // left for the caller to restore
}

struct ListCase {
    const char* name;
    std::vector<std::string> keys;
    int initial;
    // Counted from 0, as is the initial item, while the digit keys count from 1. Minus one means
    // cancelled.
    int expected;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SelectFromListKeys : public ::testing::TestWithParam<ListCase> {};

TEST_P(SelectFromListKeys, ThreeItemList) {
    Screen screen;
    TextLayer text(screen);
    ScriptedPlatform platform;
    for (const std::string& key : GetParam().keys) platform.After(0.03).Key(key);
    EXPECT_EQ(SelectFromList(platform, text, 10, 8, 3, GetParam().initial), GetParam().expected);
    // Shows that nothing before the last key ended the list. A digit that chose its item at once
    // would give the same result in DigitSelects but leave the Enter unread.
    EXPECT_EQ(platform.KeysLeft(), 0u);
}

const std::string kUp = ExtendedKey(kScanUp), kDown = ExtendedKey(kScanDown);

INSTANTIATE_TEST_SUITE_P(
    Keys, SelectFromListKeys,
    ::testing::Values(ListCase{"DigitSelects", {"3", "\r"}, 0, 2}, ListCase{"ZeroIgnored", {"0", "\r"}, 0, 0},
                      ListCase{"DigitPastEndIgnored", {"2", "4", "\r"}, 0, 1},
                      ListCase{"UpOnFirstGoesToLast", {kUp, "\r"}, 0, 2},
                      ListCase{"DownOnLastGoesToFirst", {kDown, "\r"}, 2, 0},
                      ListCase{"DownMoves", {kDown, kDown, "\r"}, 0, 2},
                      ListCase{"OtherKeysIgnored", {"a", ExtendedKey(kScanLeft), "\t", "\r"}, 1, 1},
                      ListCase{"EscCancels", {kDown, "\x1b"}, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ListLeavesASpaceWhereTheMarkerWas) {
    platform.After(0.05).Down().After(0.05).Enter();
    EXPECT_EQ(SelectFromList(platform, text, 10, 8, 3, 0), 1);
    EXPECT_EQ(text.Cell(10, 8), ' ');
    EXPECT_EQ(text.Cell(10, 9), ' ');
    // The cell on the screen must be a drawn space too, not merely one in the shadow.
    EXPECT_EQ(GlyphAt(screen, 10, 9), ' ');
}

TEST_F(DialogTest, ListMarkerAdvancesEveryTenthOfASecond) {
    WatchCell(10, 8);
    // Waits end at about 0.1, 0.2, 0.3 and 0.4 s, and the key cuts the fifth short. That gives
    // five presents, enough to see the four frames 9 to 12 start over.
    platform.At(0.45).Enter();
    EXPECT_EQ(SelectFromList(platform, text, 10, 8, 3, 0), 0);
    // One present per frame: at 0 s and just after 0.1, 0.2, 0.3 and 0.4 s.
    EXPECT_EQ(*watched, (std::vector<int>{9, 10, 11, 12, 9}));
    ASSERT_EQ(platform.WaitDeadlines().size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(platform.WaitDeadlines()[i], 0.1 * double(i + 1), 1e-9);
    // The marker does not advance at exactly 0.1 s: more than 0.1 s must have passed.
    EXPECT_GT(platform.WaitDeadlines()[0], 0.1);
}

TEST_F(DialogTest, ListMarkerStartsAgainOnTheNewItemAfterAKey) {
    WatchCell(10, 9);
    // By 0.25 s the marker has gone through 9, 10 and 11 on the first row. Enter follows 0.03 s
    // after the move, too soon for another step, so the last present shows the frame the new row
    // began with.
    platform.At(0.25).Down().At(0.28).Enter();
    EXPECT_EQ(SelectFromList(platform, text, 10, 8, 3, 0), 1);
    ASSERT_FALSE(watched->empty());
    EXPECT_EQ(watched->back(), 9); // frame 0 on the new row, though the old one had reached 11
}

TEST_F(DialogTest, TextEntryStopsAtItsMaximumAndBackspaceRemoves) {
    std::string value = "180";
    // The field is full with three characters, so the 4 is dropped without ending the entry; Enter
    // then returns the text as it was.
    platform.Type("4").Enter();
    EXPECT_EQ(TextEntry(platform, text, value, 3, 22, 12), "\r");
    EXPECT_EQ(value, "180");
    EXPECT_EQ(text.Cell(22, 12), '1');
    EXPECT_EQ(text.Cell(24, 12), '0');

    // The value is edited in place, so the second call carries on from "180". The freed cell has
    // to be overwritten with a space or the old 0 would stay in view.
    platform.Backspace().Enter();
    EXPECT_EQ(TextEntry(platform, text, value, 3, 22, 12), "\r");
    EXPECT_EQ(value, "18");
    EXPECT_EQ(text.Cell(24, 12), ' ');
}

TEST_F(DialogTest, TextEntryTypesPadsAndClearsItsCursor) {
    std::string value = "ab";
    text.Print("########", 10, 5);
    // The value goes from "ab" to "abc", back to "a", then to "aZq". With a maximum of 6 the field
    // is columns 10 to 15, so the last two # signs must survive.
    platform.Type("c").Backspace().Backspace().Type("Zq").Key(ExtendedKey(kScanLeft));
    EXPECT_EQ(TextEntry(platform, text, value, 6, 10, 5), ExtendedKey(kScanLeft));
    EXPECT_EQ(value, "aZq");
    std::string row;
    for (int c = 10; c < 18; ++c) row += text.Cell(c, 5);
    EXPECT_EQ(row, "aZq   ##"); // padded to the maximum, no cursor left behind
}

TEST_F(DialogTest, TextEntryEndsOnKeysOutsideThePrintableRange) {
    // Codes on both sides of the printable range are tried. 200 is negative where char is signed,
    // so a check against only one limit could let it into the text. The key is returned whole, for
    // the caller to act on.
    for (const std::string& key : {std::string("\t"), std::string("\x1b"), std::string(1, char(127)),
                                   std::string(1, char(200)), ExtendedKey(kScanF1)}) {
        std::string value = "ok";
        platform.Key(key);
        EXPECT_EQ(TextEntry(platform, text, value, 5, 0, 0), key);
        EXPECT_EQ(value, "ok");
    }
}

TEST_F(DialogTest, TextEntryCursorBlinksEveryFourTenthsFirstToSpace) {
    std::string value = "ab";
    // Two characters from column 10 put the cursor in column 12.
    WatchCell(12, 5);
    platform.At(1.0).Enter();
    TextEntry(platform, text, value, 5, 10, 5);
    EXPECT_EQ(*watched, (std::vector<int>{'_', ' ', '_'})); // 0 s, after 0.4 s, after 0.8 s
    EXPECT_EQ(text.Cell(12, 5), ' ');
}

TEST_F(DialogTest, TextEntryAtItsMaximumDoesNotBlinkOverTheText) {
    // The three characters fill columns 10 to 12, so the cursor's next place would be column 13,
    // outside the field.
    std::string value = "abc";
    platform.At(1.0).Enter();
    TextEntry(platform, text, value, 3, 10, 5);
    EXPECT_EQ(text.Cell(12, 5), 'c');
    EXPECT_EQ(text.Cell(13, 5), ' ');
}

// Waiting sleeps until the next blink or key: the number of waits follows the
// deadlines, never the speed of the loop.
TEST_F(DialogTest, WaitingNeverSpins) {
    platform.At(10.0).Key("x");
    MessageBox(platform, text, "Hello");
    // Ten seconds at 0.1 s a frame make 100 waits; one either way is allowed because each deadline
    // lies slightly past the tenth.
    EXPECT_LE(platform.Waits(), 101); // one per marker frame of 0.1 s
    EXPECT_GE(platform.Waits(), 99);
    EXPECT_EQ(platform.Presents(), platform.Waits());

    // The counter runs on through the whole test, so the second dialog is measured by difference:
    // from 10 to 20 s there are 25 ticks of 0.4 s, plus one.
    const int before = platform.Waits();
    std::string value;
    platform.At(20.0).Enter();
    TextEntry(platform, text, value, 5, 0, 0);
    EXPECT_LE(platform.Waits() - before, 26); // one per cursor tick of 0.4 s
}

TEST_F(DialogTest, WaitForKeyWithoutHookSleepsUntilTheKey) {
    platform.At(30.0).Key("k");
    EXPECT_EQ(WaitForKey(platform, text), "k");
    // With no hook and no blink there is no deadline to wake for, so a single wait reaches the
    // key.
    EXPECT_EQ(platform.Waits(), 1);
    EXPECT_EQ(platform.Seconds(), 30.0);
}

TEST_F(DialogTest, WaitForKeyWithPeriodRunsTheHookOncePerPeriod) {
    int polls = 0;
    platform.At(1.0).Key("k");
    EXPECT_EQ(WaitForKey(platform, text, [&](double) { ++polls; }, 0.25), "k");
    // The hook runs at the start and after each of the four waits. The fifth run falls at the very
    // moment of the key, so the hook comes before the look for a key. Quarters are exact in
    // binary, so 1.0 is met without rounding.
    EXPECT_EQ(polls, 5); // 0, 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(platform.Waits(), 4);
}

TEST_F(DialogTest, DeadlineHookIsHonouredAndPastDeadlinesDoNotSpin) {
    platform.At(1.0).Key("k");
    // A deadline already past would not move the clock, and the loop would never get to the key.
    // With steps of a hundredth, one second takes about 100 waits.
    EXPECT_EQ(WaitForKeyUntil(platform, text, [](double now) { return now - 5; }), "k");
    EXPECT_LE(platform.Waits(), 101); // taken as a hundredth of a second later
}

TEST_F(DialogTest, AWaitWithNothingLeftToComeFailsInsteadOfHanging) {
    EXPECT_THROW(MessageBox(platform, text, "No key"), ScriptExhausted);
}

TEST(ScriptedPlatformTest, PollingWithoutWaitingIsCaught) {
    ScriptedPlatform platform;
    platform.At(1.0).Key("k");
    // Polling does not advance the clock, so the key at 1.0 s can never arrive; the platform has
    // to throw for the loop to end.
    EXPECT_THROW(
        for (;;) platform.PollKey(), SpinDetected);
}

TEST(ScriptedPlatformTest, KeysArriveAtTheirTimesAndTheClockJumpsToThem) {
    ScriptedPlatform platform;
    // After counts from the time of the last scripted key, so the arrow comes at 0.5 + 1.0 = 1.5
    // s. Both typed letters share the time 0.5.
    platform.At(0.5).Type("ab").After(1.0).Extended(kScanUp);
    EXPECT_EQ(platform.PollKey(), "");
    // A wait ends at the next key or at its deadline, whichever is first: 0.5 here, but 1.2 below,
    // as nothing is due before 1.5.
    platform.WaitUntil(10.0);
    EXPECT_EQ(platform.Seconds(), 0.5);
    EXPECT_EQ(platform.PollKey(), "a");
    EXPECT_EQ(platform.PollKey(), "b");
    EXPECT_EQ(platform.PollKey(), "");
    platform.WaitUntil(1.2);
    EXPECT_EQ(platform.Seconds(), 1.2);
    platform.WaitUntil(10.0);
    EXPECT_EQ(platform.Seconds(), 1.5);
    EXPECT_EQ(platform.PollKey(), ExtendedKey(kScanUp));
    // Allows waits up to 3.0 s with no key left. The wait to 2.0 therefore passes and the one to
    // 4.0 throws.
    platform.RunOnUntil(3.0);
    platform.WaitUntil(2.0);
    EXPECT_EQ(platform.Seconds(), 2.0);
    EXPECT_THROW(platform.WaitUntil(4.0), ScriptExhausted);
}

} // namespace
} // namespace vortale
