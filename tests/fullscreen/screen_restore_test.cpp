// A message box or a yes/no question over each of vortale's screens: once it has closed,
// the screen shows exactly what it showed before it opened, pixel for pixel, with the
// same text in every cell. The screens under it draw much that is not text (the menu's
// background and title, tiles, sprites, the overview) over cells whose text is old.
#include "Dialogs.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace vortale {
namespace {

using Pixels = std::array<uint8_t, Screen::kWidth * Screen::kHeight>;

// The first pixel that differs, as "x,y: a vs b", or "" when none does.
std::string FirstDifference(const Pixels& a, const Pixels& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return std::to_string(i % Screen::kWidth) + "," + std::to_string(i / Screen::kWidth) + ": " +
                   std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    return {};
}

class ScreenRestoreTest : public edittest::EditorFixture {
protected:
    void SetUp() override { Start(); }
    void MenuUntilScriptEnds() { EXPECT_THROW(RunMainMenu(*program), ScriptExhausted); }

    // A level of tiles and sprites in the view, saved, with the editing position of New Level.
    void HaveLevel() {
        NewLevel(40, 30);
        Pattern();
        SetInfo(3, 3, 2);
        SetInfo(5, 4, 255);
        MarkSaved();
    }

    // What a box opened by the test over the screen saw: the screen before it and after.
    struct Seen {
        Pixels before{}, after{};
        std::string shadowBefore, shadowAfter, key;
        bool boxShown = false; // the box's text was on the screen while it waited
    };

    // Opens `message` (a question when `accepts` is given) as soon as the program waits with
    // `boxKeys` keys of the script left: those close the box. The program then runs on
    // until the script has ended.
    std::optional<Seen> OpenBoxOnceWaiting(size_t boxKeys, const std::string& message,
                                           const std::function<bool(const std::string&)>& accepts,
                                           const std::function<void()>& run) {
        std::optional<Seen> seen;
        bool opened = false;
        platform.onPresent = [&](const Screen&, double) {
            if (seen && !seen->boxShown) seen->boxShown = TextAt(0, 12, 40).find(message) != std::string::npos;
            if (opened || platform.KeysLeft() != boxKeys) return;
            opened = true;
            seen.emplace();
            Screen& screen = program->GetScreen();
            seen->before = screen.Pixels();
            seen->shadowBefore = program->Text().Shadow();
            seen->key = MessageBox(platform, program->Text(), message, accepts);
            seen->after = screen.Pixels();
            seen->shadowAfter = program->Text().Shadow();
        };
        run();
        platform.onPresent = {};
        return seen;
    }
};

TEST_F(ScreenRestoreTest, ABoxOverEveryScreenPutsBackWhatWasUnderIt) {
    const auto menu = [this] { MenuUntilScriptEnds(); };
    const auto edit = [this] { RunLoop(); };
    const auto anyKey = std::function<bool(const std::string&)>{};
    const auto yesNo = [](const std::string& k) { return IsLetterKey(k, 'y') || IsLetterKey(k, 'n'); };
    const std::string esc(1, kKeyEsc), enter(1, kKeyEnter);
    const struct Case {
        const char* name;
        bool level;
        std::function<void()> run;
        std::vector<std::string> toScreen; // the keys that lead to the screen
        std::string message;
        std::function<bool(const std::string&)> accepts;
        std::vector<std::string> toClose; // the keys the box takes
    } cases[] = {
        {"a message over the menu with no level", false, menu, {"6"}, "You must create or open a level!", anyKey, {" "}},
        {"a message over the menu after the editing view", true, edit, {esc, "3"}, "Level saved: level01.ck1", anyKey,
         {enter}},
        {"a yes/no question over the editing view", true, edit, {Right(), Down()}, "Level not saved! Save (Y/N)?",
         yesNo, {"x", enter, "n"}},
        {"a message over the tile chooser", true, edit, {"t", Right()}, "Not yet implemented.", anyKey, {" "}},
        {"a message over the sprite chooser", true, edit, {"s"}, "Not yet implemented.", anyKey, {" "}},
        {"a message over the level overview", true, edit, {"o", Down()}, "Not yet implemented.", anyKey, {" "}},
        {"a message over the statistics", true, edit, {esc, "6", enter}, "Not yet implemented.", anyKey, {" "}},
        {"a message over About", true, edit, {esc, "9", enter}, "Not yet implemented.", anyKey, {" "}},
        {"a message over help", true, edit, {ExtendedKey(kScanF1)}, "Not yet implemented.", anyKey, {" "}},
        {"a message over the file browser", true, edit, {esc, "4", enter, "a"}, "Not found: a", anyKey, {" "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.level) HaveLevel();
        platform.At(platform.Seconds()); // the script goes on from where the last case left the clock
        for (const std::string& k : c.toScreen) Keys({k});
        // The box's keys come late enough for its marker to turn.
        for (const std::string& k : c.toClose) platform.After(0.35).Key(k);
        const std::optional<Seen> seen = OpenBoxOnceWaiting(c.toClose.size(), c.message, c.accepts, c.run);
        ASSERT_TRUE(seen.has_value()) << "the program never waited on the screen";
        EXPECT_TRUE(seen->boxShown);
        EXPECT_EQ(seen->key, c.toClose.back());
        EXPECT_EQ(FirstDifference(seen->before, seen->after), "");
        EXPECT_EQ(seen->shadowBefore, seen->shadowAfter);
    }
}

// The browser's own message, over the browser over the menu that came after the editing
// view: the screen shown once it has closed is the one shown before it opened.
TEST_F(ScreenRestoreTest, TheBrowsersNotFoundPutsBackTheBrowserOverTheMenu) {
    HaveLevel();
    Keys({"\x1b", "4", "\r"}).Typed("nosuch/x");
    Keys({"\r", " "});
    std::vector<Pixels> frames;
    std::vector<bool> withBox;
    platform.onPresent = [&](const Screen& s, double) {
        frames.push_back(s.Pixels());
        withBox.push_back(TextAt(0, 12, 40).find("Not found: ") != std::string::npos);
    };
    RunLoop();
    const auto first = std::find(withBox.begin(), withBox.end(), true);
    const auto last = std::find(first, withBox.end(), false);
    ASSERT_NE(first, withBox.begin());
    ASSERT_NE(first, withBox.end()) << "the message was never shown";
    ASSERT_NE(last, withBox.end()) << "nothing was shown after the message";
    const Pixels& before = frames[size_t(first - withBox.begin()) - 1];
    const Pixels& after = frames[size_t(last - withBox.begin())];
    EXPECT_EQ(FirstDifference(before, after), "");
    EXPECT_EQ(4, after[0]) << "the menu's background beside the browser";
}

} // namespace
} // namespace vortale
