// A folder of its own under the system's temporary folder, for one test (or one run of a
// test program), removed with everything in it when the object goes, even what a test
// made read-only. Standard library only, so that every test program can use it.
#pragma once

#include <string>
#include <string_view>

class ScratchFolder {
public:
    // The folder is named prefix-XXXXXX, so that one left behind tells which tests made
    // it. Throws std::runtime_error when no folder can be made.
    explicit ScratchFolder(std::string_view prefix = "keen-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's real path (no link on the way to it).
    const std::string& Path() const { return path_; }
    // The path of name inside the folder; nothing is made.
    std::string File(std::string_view name) const;
    // Makes a folder (with its parents) or a file with the given bytes (with its folder)
    // inside the folder, and returns its path.
    std::string MakeFolder(std::string_view relative) const;
    std::string MakeFile(std::string_view relative, std::string_view contents = {}) const;

private:
    std::string path_;
};
