// Finding a file whatever the letter case of its name: exported episode graphics come
// from DOS, where 1TIL0000.BMP and 1til0000.bmp are the same file.
#pragma once

#include <string>
#include <string_view>

namespace fileio {

// Path of the file called name (letter case ignored) in folder ("" is the current
// folder). An exact match wins; among several others the first in byte order is taken.
// Returns "" when there is none.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);

// The path of name inside folder, with one '/' between them; name alone when folder is ""
// (the current folder).
std::string PathInFolder(const std::string& folder, const std::string& name);

// Splits a path at its last '/': the folder keeps the '/' ("" when there is none).
void SplitPath(const std::string& path, std::string& folder, std::string& name);

// The two names are equal when the ASCII letters A-Z and a-z are taken as one.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// ASCII letters only: names are bytes, and a byte of a UTF-8 sequence never changes.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace fileio
