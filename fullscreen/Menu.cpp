/*
 * Runs the main menu and the dialogs behind it. RunMainMenu draws the screen, lets an item be
 * picked and calls its action; a level action returns true when the menu should be left for the
 * level. New Level, Open Level and Quit pass through ConfirmUnsavedLevel before they act, and
 * since that may itself save, a cancelled or failed save stops them while the level is still
 * there. Both save actions end in SaveLevel and differ only in the name they give it. The parts
 * share the ProgramState: its document, episode, level flag and last chosen item.
 */
#include "Menu.h"

#include "AboutScreen.h"
#include "Dialogs.h"
#include "Directory.h"
#include "Editor.h"
#include "FileBrowser.h"
#include "LevelData.h"
#include "LevelSize.h"
#include "Overview.h"
#include "Platform.h"
#include "Program.h"
#include "StatisticsScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vortale {

namespace {

constexpr uint8_t kMenuBackground = 4;
constexpr int kMenuColumn = 10;
constexpr int kMenuFirstRow = 8;
constexpr char kLeftMarker = 21;  // beside a number the arrow keys change
constexpr char kRightMarker = 17;
constexpr char kMoreAboveGlyph = 15;
constexpr char kMoreBelowGlyph = 19;

// The dialog takes the size inside the border; the arrows keep it to what the size rule
// allows and the three characters of the field hold.
constexpr int16_t kBorder = 4; // two cells on each side
constexpr int kFieldMost = 999;
// The limits of the whole level less the border, with the upper ones held to 999 so that the right
// arrow cannot step to a fourth digit.
constexpr int kMinWidth = levelsize::kMinWidth - kBorder, kMaxWidth = std::min(levelsize::kMaxWidth - kBorder, kFieldMost);
constexpr int kMinHeight = levelsize::kMinHeight - kBorder,
              kMaxHeight = std::min(levelsize::kMaxHeight - kBorder, kFieldMost);
constexpr int16_t kStartWidth = 20, kStartHeight = 13;

// The order must match MenuItem, since the index picked in this list is what RunMainMenu switches
// on. The two leading spaces leave room for the marker, and MenuItemName cuts them off again.
const char* const kMenuItems[] = {
    "  New Level",      "  Open Level",     "  Save Level",       "  Save Level As",
    "  Level Overview", "  Level Statistics", "  Change Tileset", "  Resume Editing",
    "  About the Editor", "  Help",          "  Quit",
};
constexpr int kMenuItemCount = int(sizeof kMenuItems / sizeof kMenuItems[0]);

// The values count from 0 as indices into kMenuItems. An entry added or moved here needs the same
// change there, or a line would start another line's action.
enum MenuItem {
    kNewLevel,
    kOpenLevel,
    kSaveLevel,
    kSaveLevelAs,
    kLevelOverview,
    kLevelStatistics,
    kChangeTileset,
    kResumeEditing,
    kAbout,
    kHelp,
    kQuit,
};

const char* const kNoLevel = "You must create or open a level!";
const char* const kNotConfirmed = "Warning: the disk did not confirm!";

// A message about a level file, naming it: "Level saved: level01.ck1". A name too long
// for the message box shows its end.
std::string AboutFile(std::string_view before, const std::string& path, std::string_view after) {
    // The texts around the name must together be no longer than kLongestMessage, or this unsigned
    // subtraction wraps to a huge room. "Level saved: " takes 13 characters and " is read-only!"
    // takes 14; the name gets what remains.
    const size_t room = kLongestMessage - before.size() - after.size();
    return std::string(before) + EndWithin(Directory::FileNamePart(path), room) + std::string(after);
}

bool IsYes(const std::string& key) { return IsLetterKey(key, 'y'); }
bool IsNo(const std::string& key) { return IsLetterKey(key, 'n'); }

std::string EpisodeExtension(const ProgramState& state) { return "ck" + std::to_string(state.episode); }

void Message(Program& program, std::string_view text) { MessageBox(program.GetPlatform(), program.Text(), text); }

// The save both save actions share: `name` empty asks the browser for one.
bool SaveLevel(Program& program, std::string name) {
    ProgramState& state = program.State();
    if (!state.levelPresent) {
        Message(program, kNoLevel);
        return false;
    }
    if (name.empty()) name = Browse(program, EpisodeExtension(state), "", BrowseFor::Saving);
    // Still empty means the browser was left without a name. The false also reaches
    // ConfirmUnsavedLevel when the save was started from there, so the level about to be replaced
    // is kept.
    if (name.empty()) return false;
    // The file on disk is replaced in one step, so a failed write leaves it as it was;
    // the level then stays unsaved under its old name.
    const LevelResult written = WriteLevel(program, name);
    if (!written.ok) {
        Message(program, written.readOnly ? AboutFile("", name, " is read-only!") : "Error saving level!");
        return false;
    }
    // Also when the disk did not confirm the folder: the file is whole and in place, and
    // the document's.
    Message(program, AboutFile("Level saved: ", name, ""));
    if (!written.warning.empty()) Message(program, kNotConfirmed);
    return true;
}

// One number of the new-level dialog, edited at (22, row) between markers; the arrow
// keys step it within [low, high]. False for Esc.
bool EditSize(Program& program, const char* label, int row, int low, int high, int& value) {
    TextLayer& text = program.Text();
    // The label has to be 8 characters long: printed from column 13 it puts the left marker in
    // column 21, the three cells of the field in 22 to 24 and the right marker in 25.
    text.Print(std::string(label) + kLeftMarker + "   " + kRightMarker, 13, row);
    std::string field = std::to_string(value);
    for (;;) {
        const std::string key = TextEntry(program.GetPlatform(), text, field, 3, 22, row);
        if (key == ExtendedKey(kScanLeft) || key == ExtendedKey(kScanRight)) {
            // The typed text is read before stepping, so an arrow goes on from what the field
            // shows: "30" typed and then Left gives 29. Only the limit in the direction of the
            // step is tested, so a typed number outside the range is not pulled into it.
            value = NumericValue(field);
            if (key == ExtendedKey(kScanLeft) && value > low) --value;
            if (key == ExtendedKey(kScanRight) && value < high) ++value;
            field = std::to_string(value);
        } else if (IsKey(key, kKeyEnter)) {
            // Enter takes the number as typed, without the limits; NewLevelAction checks the size
            // afterwards.
            value = NumericValue(field);
            return true;
        } else if (IsKey(key, kKeyEsc)) {
            return false;
        }
    }
}

// An item's text without the two spaces the marker stands in.
std::string_view MenuItemName(int index) { return std::string_view(kMenuItems[index]).substr(2); }

void DrawMenuScreen(Program& program) {
    Screen& screen = program.GetScreen();
    TextLayer& text = program.Text();
    screen.Fill(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, kMenuBackground);
    screen.DrawOpaque(1, 0, program.State().titlePicture);
    text.DrawFrame(9, 5, 21, 15);
    text.Print("  THE VORTALE", kMenuColumn, 6);
    // The eleven items fill rows 8 to 18, and the frame's bottom edge is in row 19, so another
    // item needs a taller frame.
    for (int i = 0; i < kMenuItemCount; ++i) text.Print(kMenuItems[i], kMenuColumn, kMenuFirstRow + i);
}

} // namespace

bool IsWorldMapName(std::string_view path) {
    const size_t length = path.size();
    // For "level80.ck1", 11 characters long, the two compared start at index 5 and are "80". The
    // length test comes first because length - 6 would wrap for a shorter name. Neither the dot
    // nor the extension is checked.
    return length >= 6 && path.compare(length - 6, 2, "80") == 0;
}

// Reads from the left and stops at the first character that does not fit, so "12x" gives 12 and an
// empty field gives 0. The sign is kept apart and applied after rounding.
int NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The index moves past the sign in the same expression that compares it, so a plus is skipped
    // too.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // above 127 can have.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here also keeps the later conversion to int in range: the value was at most
        // 1000000 before this digit, so it is now at most 10000009.
        if (value > 1e6) break; // the fields hold three characters; nothing larger matters
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    // "2.5" gives 2 and "3.5" gives 4. As the sign is still off, "-2.5" mirrors the positive case
    // and gives -2.
    const int rounded = int(std::nearbyint(value)); // the default rounding: halves to even
    return negative ? -rounded : rounded;
}

bool LevelUnsaved(const ProgramState& state) {
    const LevelDocument& document = state.document;
    // Before the first level the document holds none (no cells at all).
    const bool hasLevel = document.Width() > 0;
    // The second half covers a level fresh from New Level, which counts as unchanged but has no
    // file name. Without the test for cells, the empty document at the start would bring up the
    // question as well.
    return document.IsModified() || (hasLevel && document.FileName().empty());
}

bool ConfirmUnsavedLevel(Program& program) {
    if (!LevelUnsaved(program.State())) return true;
    // Only an answer closes the question: Enter or an arrow pressed by habit must not
    // drop the level.
    const std::string key = MessageBox(program.GetPlatform(), program.Text(), "Level not saved! Save (Y/N)?",
                                       [](const std::string& k) { return IsYes(k) || IsNo(k) || IsKey(k, kKeyEsc); });
    // The answer to "may the level go?" is whether the save worked, so a browser left with Esc or
    // a failed write also stops the caller.
    if (IsYes(key)) return SaveLevelAction(program);
    // Only n, N and Esc get this far, because the box accepts nothing else and yes has returned
    // above.
    return !IsKey(key, kKeyEsc);
}

bool NewLevelAction(Program& program) {
    if (!ConfirmUnsavedLevel(program)) return false;
    ProgramState& state = program.State();
    // The dialog asks for the size inside the border and starts from the open level's,
    // 20 x 13 before there is one: taking the level's whole size would make every new
    // level four cells larger than the one before.
    const bool sized = state.document.Width() > kBorder && state.document.Height() > kBorder;
    // Both sides must exceed the border, or both start sizes are used: a level of 24 x 17 offers
    // 20 x 13, while one 4 cells wide has no inner width to offer, whatever its height.
    int16_t width = sized ? int16_t(state.document.Width() - kBorder) : kStartWidth;
    int16_t height = sized ? int16_t(state.document.Height() - kBorder) : kStartHeight;
    // The two numbers go in as inner sizes and come back with the border added, so everything
    // below works with whole sizes. Cancelling returns before the document is touched.
    if (!NewLevelDialog(program, width, height)) return false;
    // A size outside the rule both editors keep is told and replaced by the smallest level.
    if (!levelsize::SizeProblem(width, height).empty()) {
        // One side below its minimum is enough for "Too small!", even when the other side is too
        // large.
        const bool small = width < levelsize::kMinWidth || height < levelsize::kMinHeight;
        Message(program, small ? "Too small! Defaulting to 20x13" : "Too big! Defaulting to 20x13");
        width = levelsize::kMinWidth;
        height = levelsize::kMinHeight;
    }
    // A new level has no file yet: its first save asks for a name instead of writing
    // over the level opened before.
    CreateLevel(program, width, height);
    // Comes after CreateLevel, so that the editing position is set for the new level and not the
    // one just replaced.
    ResetEditingPosition(state);
    return true;
}

bool OpenLevelAction(Program& program) {
    if (!ConfirmUnsavedLevel(program)) return false;
    ProgramState& state = program.State();
    // Answering N to the question has not dropped anything yet: the old level stays in the
    // document until LoadLevel succeeds, so leaving the browser here keeps it.
    const std::string path = Browse(program, EpisodeExtension(state), "", BrowseFor::Opening);
    if (path.empty()) return false;
    const LevelLoad load = LoadLevel(program, path);
    if (load.outcome == LevelLoad::Missing) {
        Message(program, "Error loading level!");
        return false;
    }
    // LoadLevel has already worded the reason, such as "Too big: 300x200!", while for Missing it
    // gives no text and the message is chosen above.
    if (load.outcome == LevelLoad::Refused) {
        Message(program, load.message);
        return false;
    }
    ResetEditingPosition(state);
    // Assigned both ways, so opening an ordinary level turns map mode off just as the world map
    // turns it on.
    state.mapMode = IsWorldMapName(path);
    return true;
}

// A level without a file has an empty name, which makes SaveLevel open the browser: the first save
// of a new level works like Save Level As.
bool SaveLevelAction(Program& program) { return SaveLevel(program, program.State().document.FileName()); }

// The empty name forces the browser even when the level already has a file.
bool SaveLevelAsAction(Program& program) { return SaveLevel(program, ""); }

bool NewLevelDialog(Program& program, int16_t& width, int16_t& height) {
    TextLayer& text = program.Text();
    KeptText keep(text);
    text.DrawFrame(12, 9, 15, 6);
    text.Print("  NEW LEVEL", 13, 10);
    // Work on copies: Esc in the second field must leave the caller's width unchanged although the
    // first field was already accepted.
    int w = width, h = height;
    if (!EditSize(program, "Width:  ", 12, kMinWidth, kMaxWidth, w)) return false;
    if (!EditSize(program, "Height: ", 13, kMinHeight, kMaxHeight, h)) return false;
    // The fields hold three characters, so these fit in 16 bits.
    width = int16_t(w + kBorder);
    // An accepted 20 x 13 leaves here as 24 x 17. The largest number a field can hold, 999,
    // becomes 1003.
    height = int16_t(h + kBorder);
    return true;
}

void TileSetChoice(Program& program) {
    ProgramState& state = program.State();
    TextLayer& text = program.Text();
    KeptText keep(text);
    text.DrawFrame(8, 9, 23, 7);
    text.Print("SELECT TILE SET:", 9, 10);
    // Episodes 1 to 3 land in rows 12 to 14, which must agree with the first row and the count
    // given to SelectFromList below.
    for (int e = 1; e <= 3; ++e) text.Print(std::string("  ") + EpisodeTitle(e), 9, 11 + e);
    // The list counts from 0 and episodes from 1, hence the - 1 here and the + 1 when the choice
    // is stored.
    const int choice = SelectFromList(program.GetPlatform(), text, 9, 12, 3, state.episode - 1);
    if (choice < 0) return;
    // The episode decides more than the graphics: EpisodeExtension builds the browser's file
    // extension from it, and CreateLevel and LoadLevel give it to the document.
    state.episode = int16_t(choice + 1);
    // The tile and sprite picked under the former tile set are dropped for fixed starting values,
    // before the new graphics are loaded.
    state.currentTile = kInteriorTile;
    state.currentSprite = 0;
    // An episode left out of the data file (vortale-dat was given "-" for it) is named on
    // the menu screen, without the tile-set box.
    if (program.LoadEpisodeGraphics() && state.tileCount == 0) {
        DrawMenuScreen(program);
        Message(program, "No graphics for this episode!");
    }
}

const char* EpisodeTitle(int episode) {
    switch (episode) {
    case 1: return "Marooned on Mars!";
    case 2: return "The Earth Explodes!";
    case 3: return "Keen Must Die!";
    default: return "";
    }
}

const std::vector<std::string>& HelpLines() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and HelpScreen can hold on to it.
    static const std::vector<std::string> lines = [] {
        const char* const text[] = {
            "VORTALE - Help",
            "************************************",
            "Welcome to VORTALE, the graphical",
            "level editor for Commander Keen",
            "episodes 1 to 3.",
            "To navigate the menus in VORTALE",
            "use the arrows (^,V) and ENTER to",
            "select an option, and ESC to cancel",
            "a selection.",
            "",
            "The options of the main menu are",
            "explained below. The digit before",
            "each name moves the marker to it;",
            "Help and Quit are the last two (Up",
            "from New Level). Keys that open an",
            "option while editing stand in",
            "parentheses after its name.",
            "",
            " 1 NEW LEVEL: Creates a new level.",
            "   You can specify a size for your",
            "   level of up to 25000 tiles",
            " 2 OPEN LEVEL: Reads a level file",
            "   that you pick in the file browser",
            " 3 SAVE LEVEL: Writes the level to",
            "   its file.",
            " 4 SAVE LEVEL AS: Asks for a new",
            "   name first, then writes.",
            " 5 LEVEL OVERVIEW (o): The whole",
            "   level on one screen; the arrows,",
            "   PgUp, PgDn, Home and End move the",
            "   frame, Enter edits there, Esc",
            "   goes back",
            " 6 LEVEL STATISTICS: Counts the",
            "   items and sprites, adds the score",
            " 7 CHANGE TILESET: Shows the level",
            "   with another episode's graphics",
            " 8 RESUME EDITING (Esc): Back to",
            "   the level",
            " 9 ABOUT THE EDITOR: The version and",
            "   where the graphics come from",
            " HELP (F1): This text",
            " QUIT: Leaves VORTALE; it asks first",
            "   when the level is not saved",
            "",
            "FILE BROWSER",
            " Type a name, or a path with /, and",
            "   Enter: a file opens, a folder",
            "   opens its list. With nothing",
            "   typed, Enter takes the marked",
            "   entry of the list.",
            "",
            "EDITING KEYS",
            " Arrows: move the cursor; the view",
            "   scrolls at its edges",
            " Space: paint the current tile",
            " + -: the next or previous tile",
            " t: choose the tile from all tiles",
            " .: take the tile under the cursor",
            " z x c: paint slot tile Z, X or C",
            " ctrl-Z ctrl-X ctrl-C: put the tile",
            "   under the cursor in slot Z, X, C",
            " f: fill the area of one tile",
            " r: filled rectangle; press r at one",
            "   corner, move, Enter at the other",
            " R: rectangle outline, as r",
            " l: line, as r",
            " Enter: draw the rectangle or line",
            " Esc: forget the r, R or l; without",
            "   one it opens the main menu",
            " a: place the current sprite",
            " s: choose the sprite",
            " ctrl-A ctrl-S: take the sprite",
            "   under the cursor",
            " k: place the start position",
            " A K S: clear the cell's sprite",
            " m: map mode on or off",
            " g: grid on or off",
            " b: the tiles' blocking sides on or",
            "   off, when the game's tile table",
            "   is in the folder VORTALE was",
            "   started in (KEENn.EXE or",
            "   TILEINFO.CKn)",
            " o: the level overview",
            " u: undo the last edit, ctrl-R: redo",
            " F1: this help",
            " F5: play the level in the game, in",
            "   DOSBox, when the game is in the",
            "   folder VORTALE was started in",
            "",
            "THE CELL UNDER THE CURSOR",
            " Beside y, with the game's table:",
            "   its sides, top right bottom left",
            "   (^ > v < blocking, = smooth top,",
            "   ~ ice top, - open), then what it",
            "   does: !! deadly, D1-D4 doors,",
            "   K1-K4 keys, $1 $2 $5 1k 5k points",
            "   (100 to 5000), Ex exit, Tp",
            "   teleporter, S+ S- switches, Ls",
            "   light switch, Ms message, Rg",
            "   raygun, Pg pogo, Jy Bt Vc Wh ship",
            "   parts, Ak ankh, Am ammo, fg drawn",
            "   in front",
            "",
            "THE WORLD MAP (LEVEL80)",
            " Its cells mark places: Start, the",
            "   player's start; Ent n, the",
            "   entrance to level n; Blk n, a",
            "   cell that blocks the way until",
            "   level n is done. The status rows",
            "   name the place under the cursor",
            "   and the sprite that a places.",
            " s offers the start, entrances 1-16",
            "   and their blocks, the arrows",
            "   scroll the list; the Custom field",
            "   takes any other value",
            " LEVEL STATISTICS counts the cells",
            "   of each kind of place",
        };
        std::vector<std::string> padded;
        for (const char* line : text) {
            std::string s = line;
            // The padding lets a line wipe the whole of the one shown before it when the text
            // scrolls. It would also cut a longer line without notice, so the text above has to
            // keep within 36 characters.
            s.resize(36, ' ');
            padded.push_back(std::move(s));
        }
        return padded;
    }();
    return lines;
}

void HelpScreen(Program& program) {
    TextLayer& text = program.Text();
    constexpr int kTop = 5, kShown = 19; // the frame's inside: rows 5..23
    const std::vector<std::string>& lines = HelpLines();
    KeptText keep(text);
    const int last = std::max(0, int(lines.size()) - kShown);
    text.DrawFrame(0, 4, 40, 21);
    for (int first = 0;;) {
        for (int r = 0; r < kShown; ++r) {
            const int i = first + r;
            // The text takes columns 2 to 37, which leaves column 38 free for the scroll glyphs.
            // Rows past the end are blanked.
            text.Print(i < int(lines.size()) ? lines[size_t(i)] : std::string(36, ' '), 2, kTop + r);
        }
        // A space is printed when there is nothing more in that direction, because the glyph of
        // the previous pass would otherwise stay.
        text.Print(std::string(1, first > 0 ? kMoreAboveGlyph : ' '), 38, kTop);
        text.Print(std::string(1, first < last ? kMoreBelowGlyph : ' '), 38, kTop + kShown - 1);
        const std::string key = WaitForKey(program.GetPlatform(), text);
        if (key == ExtendedKey(kScanUp)) {
            first = std::max(0, first - 1);
        } else if (key == ExtendedKey(kScanDown)) {
            first = std::min(last, first + 1);
        } else {
            return;
        }
    }
}

void QuitPrompt(Program& program) {
    // Without a key filter, unlike the unsaved-level question: a stray key here merely means no,
    // and nothing is lost.
    const std::string key = MessageBox(program.GetPlatform(), program.Text(), "Quit (Y/N?)");
    if (!IsYes(key)) return;
    // Esc at the second question, or a save that did not happen, calls the quitting off.
    if (ConfirmUnsavedLevel(program)) program.Exit();
}

void RunMainMenu(Program& program) {
    ProgramState& state = program.State();
    KeptText keep(program.Text());
    for (;;) {
        // Drawn anew on each pass, since the action just run may have drawn over the screen, as
        // the level overview does.
        DrawMenuScreen(program);
        // The marker starts on the item last chosen, in this menu or an earlier one.
        const int choice = SelectFromList(program.GetPlatform(), program.Text(), kMenuColumn, kMenuFirstRow,
                                          kMenuItemCount, state.menuItem);
        // Esc gives -1, which must not be stored, so the marker stays on the last real choice.
        if (choice >= 0) state.menuItem = int16_t(choice);
        bool leave = false;
        switch (choice) {
        case -1:
            // With a level, Esc goes back to editing it. Before the first one there is nothing to
            // go back to, so it asks about quitting instead.
            if (state.levelPresent)
                leave = true;
            else
                QuitPrompt(program);
            break;
        // A level action that was cancelled or failed returns false, and the menu comes up again.
        case kNewLevel: leave = NewLevelAction(program); break;
        case kOpenLevel: leave = OpenLevelAction(program); break;
        case kSaveLevel: leave = SaveLevelAction(program); break;
        case kSaveLevelAs: leave = SaveLevelAsAction(program); break;
        case kLevelStatistics:
            if (state.levelPresent) {
                ShowStatistics(program);
                leave = true;
            } else {
                Message(program, kNoLevel);
            }
            break;
        // `leave` stays false, as for About and Help, so the menu returns afterwards.
        case kChangeTileset: TileSetChoice(program); break;
        case kResumeEditing:
            if (state.levelPresent)
                leave = true;
            else
                Message(program, kNoLevel);
            break;
        // Enter in the overview returns true and goes on to editing at the chosen place; Esc
        // returns false and comes back to this menu.
        case kLevelOverview:
            if (state.levelPresent)
                leave = RunLevelOverview(program);
            else
                Message(program, kNoLevel);
            break;
        case kAbout: AboutScreen(program); break;
        case kHelp: HelpScreen(program); break;
        case kQuit: QuitPrompt(program); break;
        default: break;
        }
        // Stands before the exit test so that the pass that leaves the menu is reported too.
        // MenuItemName is called only for a real choice, as -1 would index before the list; New
        // Level is reported as "New Level", without its leading spaces.
        program.GetPlatform().CommandFinished("menu", choice < 0 ? std::string_view("Esc") : MenuItemName(choice));
        if (leave) return;
    }
}

} // namespace vortale
