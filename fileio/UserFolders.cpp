/*
 * Chooses a base folder from the environment or the user database, passing over relative paths.
 */
#include "UserFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace fileio {
namespace {

// Null and "" both fail, so an empty variable counts as unset.
bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// "/home/u//" becomes "/home/u", while the root "/" stays.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string UserFolder(const char* variable, const std::string& belowHome) {
    if (const char* set = std::getenv(variable); IsAbsolute(set)) return WithoutTrailingSlashes(set);
    std::string home;
    if (const char* h = std::getenv("HOME"); IsAbsolute(h)) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && IsAbsolute(pw->pw_dir)) {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    home = WithoutTrailingSlashes(home);
    // A home folder of "/" is dropped here, giving "/.config" rather than "//.config".
    return (home == "/" ? "" : home) + "/" + belowHome;
}

}  // namespace fileio
