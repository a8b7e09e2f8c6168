// What tessarine counts as a level file by its name, and where its level file dialogs start.
#pragma once

#include <QString>

#include <cstdint>

// True for the game's level names: "level", two characters, ".ck" and the episode digit
// 1, 2 or 3, in any letter case (Level01.ck1, LEVEL80.CK3). The game's other files of an
// episode (EGALATCH.CK1, SOUNDS.CK1, ...) are not levels.
bool IsLevelFileName(const QString& name);

// The folder File/Open and Save As start in: the folder of currentLevel (the level in
// hand, "" for none or a level never saved) when it still exists, else the folder a level
// was last opened from or saved to, else "levels" beside the program when there is one,
// else the user's home folder.
QString LevelDialogFolder(const QString& currentLevel);

// The name the game would load as the first level of `episode` not yet in `folder`:
// "LEVEL01.CK1", else "LEVEL02.CK1", and so on up to LEVEL99 (names already there count in
// any letter case); for an episode's map (mapLevel), "LEVEL80.CKn" while that is free. Empty
// when every number is taken.
QString FirstFreeLevelName(const QString& folder, int16_t episode, bool mapLevel = false);
