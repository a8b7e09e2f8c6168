// F5 of the editing loop: the level as it stands, saved or not, in the game under DOSBox.
// The game is looked for in the folder vortale was started in, where a DOS editor kept in
// the game folder would find it; DOSBox runs beside the editor on a copy of that folder.
#pragma once

namespace vortale {

class Program;

// Starts the play, or says in a message box why it cannot ("No game here" when the start
// folder holds no game program of the current episode). The level check runs first: a level
// that cannot start (no player start, several, a start in the border) asks "P: Play anyway"
// or "Esc: Cancel", and every finding is written to stderr. While the game this vortale
// started still runs, it asks to restart it with this level; a map without the level's
// entrance asks to play from the map's own start. The level, its file and whether it is
// saved stay as they are.
void PlayInGame(Program& program);

} // namespace vortale
