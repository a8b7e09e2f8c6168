// Where an episode's graphics come from: a folder of exported bitmaps (Ntil0000.bmp and
// the Nspr%04d.bmp files) or a game folder holding EGAHEAD.CKn, EGALATCH.CKn and
// EGASPRIT.CKn. A folder that holds both is read as bitmaps: they are what a user edits
// before putting the graphics back into the game.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "Picture.h"

struct EpisodeFolder {
    enum class Kind {
        Bitmaps,
        GameFiles,
        Unusable,  // missing, not a folder, or holding neither kind; message says which
    };

    // Looks at folder for episode 1, 2 or 3 (names in any letter case).
    static EpisodeFolder Find(const std::string& folder, int episode);

    Kind kind = Kind::Unusable;
    std::string folder;  // as given
    int episode = 0;
    std::string message;  // why the folder is unusable

    // The bitmap paths the sets load from ("<folder>/1til0000.bmp", "<folder>/1spr0000.bmp").
    std::string TileBitmap() const;
    std::string SpriteBitmap() const;

    // The episode's tile sheet (13 tiles a row from game files, as exported otherwise) and
    // the number of tiles it holds, taken from budget.
    AssetResult LoadTileSheet(QImage& sheet, int& count, PictureBudget& budget) const;
    // The three-panel sprite bitmap of each sprite number, as Nspr%04d.bmp holds it (from
    // that file, or made from the game's files), taken from budget. A bitmap folder stops
    // at the first file that cannot be loaded, keeping those before it; game files give
    // all or none.
    AssetResult LoadSpriteBitmaps(const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                                  PictureBudget& budget) const;

    // The sprite bitmaps of the numbers from folder, whatever else it holds.
    static AssetResult LoadSpriteBitmapFiles(const std::string& folder, int episode, const std::vector<int>& numbers,
                                             std::vector<QImage>& bitmaps, PictureBudget& budget);
};
