/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it with the
 * object's life. The constructor fixes the real path once, and the other methods build their paths
 * on it. Before deleting, the destructor gives the owner full rights from the top down, since a
 * closed folder could not be emptied.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code error;
    const fs::path base = fs::canonical(fs::temp_directory_path(error), error);
    // mkdtemp writes the chosen letters over the six X's, so it needs a buffer it may change.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (error || !::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + base.string());
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // A folder without write or search permission would keep what is in it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // Runs before the iterator steps into a folder, so that it can be opened. Links are left
        // out because the change would reach their target, perhaps outside this folder.
        if (!it->is_symlink(error)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        // The loop's condition tests the same error, so one entry that fails must not end the
        // walk.
        error.clear();
    }
    fs::remove_all(path_, error);
}

std::string ScratchFolder::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string ScratchFolder::MakeFolder(std::string_view relative) const {
    const fs::path path = fs::path(path_) / fs::path(std::string(relative));
    std::error_code error;
    fs::create_directories(path, error);
    return path.lexically_normal().string();
}

std::string ScratchFolder::MakeFile(std::string_view relative, std::string_view contents) const {
    const fs::path path = fs::path(path_) / fs::path(std::string(relative));
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(contents.data(), std::streamsize(contents.size()));
    return path.lexically_normal().string();
}
