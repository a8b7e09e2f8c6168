// vortale's main menu and the dialogs it opens: the level actions (New, Open, Save,
// Save As) with the prompt that protects an unsaved level, the new-level size dialog,
// the tile-set choice, the help screen and the quit prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vortale {

class Program;
struct ProgramState;

// The menu loop: draw, select, act. Returns when it is left (with a level present: Esc,
// "Resume Editing", the statistics, or a level action that worked; before the first
// level only New Level and Open Level leave it). Quit ends the program from inside.
void RunMainMenu(Program& program);

// Whether the level holds something its file lacks: it changed since it was opened or
// saved, or it was never saved (also while it is as New Level made it).
bool LevelUnsaved(const ProgramState& state);

// With an unsaved level, asks "Level not saved! Save (Y/N)?": y or Y saves it as Save
// Level does, Esc cancels, n or N goes on without saving; other keys are ignored. True to
// go on. A save that did not happen (the browser left, the write failed) cancels as well.
bool ConfirmUnsavedLevel(Program& program);

bool NewLevelAction(Program& program);    // true when a new level was made
bool OpenLevelAction(Program& program);   // true when a level was read
bool SaveLevelAction(Program& program);   // true when written
bool SaveLevelAsAction(Program& program); // true when written

// Asks for the inner size, showing and changing the stored size `width` x `height`; when
// accepted they become the numbers entered + 4 (the border). False when cancelled.
bool NewLevelDialog(Program& program, int16_t& width, int16_t& height);

// Asks for the episode; a choice loads its graphics (also the same episode again).
void TileSetChoice(Program& program);
// The title an episode goes by in the tile-set choice ("Marooned on Mars!"); "" for none.
const char* EpisodeTitle(int episode);

// The help text in its frame; Up and Down scroll it, any other key closes it.
void HelpScreen(Program& program);
// The lines of the help text, each 36 characters.
const std::vector<std::string>& HelpLines();

// "Quit (Y/N?)": y or Y, then the unsaved-level prompt, ends the program; anything else
// returns.
void QuitPrompt(Program& program);

// True for the name of the world map, level 80 ("level80.ck1"): the two characters before
// the dot of a three-character extension are "80". Opening it turns map mode on.
bool IsWorldMapName(std::string_view path);

// The number at the start of a text (sign, digits, a fraction), rounded to a whole
// number with halves to the even one; 0 when there is none.
int NumericValue(std::string_view text);

} // namespace vortale
