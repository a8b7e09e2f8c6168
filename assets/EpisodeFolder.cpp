/*
 * Decides which of two sources an episode's graphics come from, and loads the tile sheet and the
 * sprite bitmaps from it. Find records the folder, the episode and the kind of source; both
 * loaders then switch on that kind, sending exported bitmaps through LoadPicture and game files
 * through a GameGraphics opened afresh for the call. For an unusable folder the loaders return the
 * message Find left as their failure, so a caller need not test kind first.
 */
#include "EpisodeFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "FileLookup.h"
#include "GameGraphics.h"

namespace {

std::string EpisodeName(int episode, const char* kind) { return std::to_string(episode) + kind + "0000.bmp"; }

}  // namespace

EpisodeFolder EpisodeFolder::Find(const std::string& folder, int episode) {
    EpisodeFolder f;
    f.folder = folder;
    f.episode = episode;
    if (episode < 1 || episode > 3) {
        f.message = "There is no episode " + std::to_string(episode) + ".";
        return f;
    }
    std::error_code ec;
    // An empty name stands for the current folder, and the error_code form reports file system
    // errors without throwing.
    const auto status = std::filesystem::status(folder.empty() ? "." : folder, ec);
    if (!std::filesystem::exists(status)) {
        f.message = "The folder " + folder + " does not exist.";
        return f;
    }
    if (!std::filesystem::is_directory(status)) {
        f.message = folder + " is not a folder.";
        return f;
    }
    const std::string tiles = EpisodeName(episode, "til");
    if (!fileio::FindFileIgnoringCase(folder, tiles).empty()) {
        f.kind = Kind::Bitmaps;
    } else if (!GameGraphics::HeaderFile(folder, episode).empty()) {
        f.kind = Kind::GameFiles;
    } else {
        f.message = "The folder " + folder + " holds neither the game file " +
                    GameGraphics::FileName("EGAHEAD", episode) + " nor the bitmap " + tiles + ".";
    }
    return f;
}

std::string EpisodeFolder::TileBitmap() const { return fileio::PathInFolder(folder, EpisodeName(episode, "til")); }
std::string EpisodeFolder::SpriteBitmap() const { return fileio::PathInFolder(folder, EpisodeName(episode, "spr")); }

AssetResult EpisodeFolder::LoadTileSheet(QImage& sheet, int& count, PictureBudget& budget) const {
    switch (kind) {
    case Kind::Bitmaps: {
        if (AssetResult r = LoadPicture(TileBitmap(), sheet, budget); !r) return r;
        if (AssetResult r = SheetHoldsATile(sheet, GameGraphics::kTileSize, GameGraphics::kTileSize, TileBitmap()); !r) return r;
        // Only whole tiles count: a sheet of 208 x 100 pixels gives 13 * 6 = 78, and the 4 pixel
        // rows left over are ignored.
        count = (sheet.width() / GameGraphics::kTileSize) * (sheet.height() / GameGraphics::kTileSize);
        return AssetResult::Success();
    }
    case Kind::GameFiles: {
        GameGraphics game;
        if (AssetResult r = game.Open(folder, episode); !r) return r;
        return game.ReadTiles(sheet, count, budget);
    }
    case Kind::Unusable: break;
    }
    return AssetResult::Failure(message);
}

AssetResult EpisodeFolder::LoadSpriteBitmaps(const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                                             PictureBudget& budget) const {
    bitmaps.assign(numbers.size(), QImage());
    switch (kind) {
    case Kind::Bitmaps: return LoadSpriteBitmapFiles(folder, episode, numbers, bitmaps, budget);
    case Kind::GameFiles: {
        GameGraphics game;
        if (AssetResult r = game.Open(folder, episode); !r) return r;
        // ReadSprites can clear its vector and then fail, so it gets a separate one; bitmaps then
        // still has a null picture for each number.
        std::vector<QImage> all;
        if (AssetResult r = game.ReadSprites(numbers, all, budget); !r) return r;
        bitmaps = std::move(all);
        return AssetResult::Success();
    }
    case Kind::Unusable: break;
    }
    return AssetResult::Failure(message);
}

AssetResult EpisodeFolder::LoadSpriteBitmapFiles(const std::string& folder, int episode,
                                                 const std::vector<int>& numbers, std::vector<QImage>& bitmaps,
                                                 PictureBudget& budget) {
    bitmaps.assign(numbers.size(), QImage());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        char name[32];
        // Sprite 7 of episode 1 gives 1spr0007.bmp. Two 32-bit ints of at most 11 characters and
        // the 7 fixed ones need 30 bytes with the final zero, so the name is not cut short.
        std::snprintf(name, sizeof name, "%dspr%04d.bmp", episode, numbers[i]);
        // A failure leaves this bitmap and those after it null.
        if (AssetResult r = LoadPicture(fileio::PathInFolder(folder, name), bitmaps[i], budget); !r) return r;
    }
    return AssetResult::Success();
}
