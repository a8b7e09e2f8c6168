// The user's base folders as the XDG rules give them: an environment variable naming an
// absolute path, else a folder below the home folder. Standard library and POSIX only.
#pragma once

#include <string>

namespace fileio {

// $variable when it names an absolute path; else $HOME/belowHome (the home folder from the
// user database when HOME is unset or relative); "" when no home folder is known either.
// No '/' at the end.
std::string UserFolder(const char* variable, const std::string& belowHome);

}  // namespace fileio
