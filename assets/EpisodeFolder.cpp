#include "EpisodeFolder.h"

#include <filesystem>
#include <system_error>

#include "FileLookup.h"
#include "GameGraphics.h"

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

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

std::string EpisodeFolder::TileBitmap() const { return InFolder(folder, EpisodeName(episode, "til")); }
std::string EpisodeFolder::SpriteBitmap() const { return InFolder(folder, EpisodeName(episode, "spr")); }
