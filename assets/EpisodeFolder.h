// Where an episode's graphics come from: a folder of exported bitmaps (Ntil0000.bmp and
// the Nspr%04d.bmp files) or a game folder holding EGAHEAD.CKn, EGALATCH.CKn and
// EGASPRIT.CKn. A folder that holds both is read as bitmaps: they are what a user edits
// before putting the graphics back into the game.
#pragma once

#include <string>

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
};
