// Opening a file to read it, for every reader of outside files. A FIFO, a device, a
// socket or a directory is refused before anything is read (a FIFO would block for ever,
// a device could be endless), and sizes are known before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AtomicFile.h"

namespace fileio {

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens path (symbolic links followed). Messages: "cannot open: <reason>",
    // "is a directory", "not a regular file".
    FileResult Open(const std::string& path);
    // Size in bytes when opened.
    uint64_t Size() const { return size_; }

    // Reads up to n bytes from offset; fewer only at the end of the file. false, with
    // the system's error in errno, when the read fails.
    bool ReadAt(uint64_t offset, void* into, std::size_t n, std::size_t& got) const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

// Reads a whole file of at most maxBytes bytes. Larger files are refused with
// "too large (N bytes, at most M)" before anything is read.
FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes);

}  // namespace fileio
