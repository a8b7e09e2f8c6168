// Routines that several parts of tessarine share: the settings file and (from fileio) the
// case-insensitive file lookup. Standard library only, so the graphics classes and the
// command-line tools can link it without a GUI toolkit.
#pragma once

#include <cstddef>
#include <string>

#include "FileLookup.h"

// ---- Settings file ---------------------------------------------------------------
//
// Tessarine.ini in the usual profile form:
//
//   [Paths]
//   Keen 1=/home/me/keen1
//
// Section and key names match without regard to letter case; keys and values are
// written as given. Other sections, keys and comment lines survive a write.

// Full path of the settings file: Tessarine.ini beside the program when that folder
// already holds one or can be written to, otherwise $XDG_CONFIG_HOME/tessarine/Tessarine.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset).
std::string SettingsFilePath();

// The value of key in section, or "" when the file, the section or the key is absent.
// At most 255 bytes come back (a longer stored value is cut, never inside a UTF-8 character).
std::string ReadSetting(const std::string& section, const std::string& key);

// Writes key=value into section, creating the file and the section when needed. False
// when it could not (a settings file over 1 MB or unreadable, a read-only file, a folder
// that cannot be written, ...), with the reason, one line without the path, in why.
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  std::string* why = nullptr);

// What SettingsFilePath looks at, so that tests can give their own.
struct SettingsPlace {
    std::string programFolder;  // folder of the running program
    std::string xdgConfigHome;  // value of XDG_CONFIG_HOME ("" when unset)
    std::string home;           // value of HOME
};
// The place of the running program: folder of /proc/self/exe and the real environment.
SettingsPlace CurrentSettingsPlace();
std::string SettingsFilePath(const SettingsPlace& place);

// tessarine's own folder under the user's config folder: $XDG_CONFIG_HOME/tessarine, or
// $HOME/.config/tessarine when XDG_CONFIG_HOME is unset or relative; "" when neither is known.
std::string ConfigFolder(const SettingsPlace& place);

// Folder of the running program (the levels folder and Tessarine.ini lie beside it);
// tests of the windows give their own with SetProgramFolderOverride ("" undoes it).
std::string ProgramFolder();
void SetProgramFolderOverride(const std::string& folder);

// Sends ReadSetting, WriteSetting and SettingsFilePath to one given file (for tests of
// the windows that use the settings); "" goes back to the normal place.
void SetSettingsFileOverride(const std::string& path);

// The profile-file operations behind ReadSetting and WriteSetting, on a named file.
// ReadProfileString returns at most bufferSize - 1 bytes (nothing when bufferSize is 0).
std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              std::size_t bufferSize = 256);
// Replaces the file in one step (temporary file + rename); the old file is never
// rewritten in place. Returns false, and leaves the file alone, when it cannot be read or
// written, or when SetProfileValue refuses the names or the value; why then says which.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value, std::string* why = nullptr);

// The same on the text of a profile file held in memory. SetProfileValue refuses (false,
// text untouched) what could not be read back: a line break anywhere, ']' in the section,
// a key that is blank, holds '=' or, trimmed, starts with ';', '#' or '['. Every line of
// text except the one replaced keeps its place and content.
std::string ProfileValue(const std::string& text, const std::string& section, const std::string& key,
                         std::size_t bufferSize = 256);
bool SetProfileValue(std::string& text, const std::string& section, const std::string& key,
                     const std::string& value);

// ---- Files -----------------------------------------------------------------------

// The case-insensitive lookup lives in fileio; these names keep working for callers.
using fileio::FindFileIgnoringCase;
using fileio::SplitPath;
