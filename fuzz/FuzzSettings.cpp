// Feeds arbitrary settings files and names to the profile reader and writer. Whatever the
// file holds, a write that is accepted must read back as written and keep every other
// line of the file in its place.
//
// Input: three bytes giving the lengths (mod 32) of section, key and value, those bytes,
// then the file's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utils.h"

namespace {

// Lines without their line ends; blank lines are left out, since adding a section may
// drop blank lines at the end of the file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::size_t ls = data[0] % 32, lk = data[1] % 32, lv = data[2] % 32;
    if (size < 3 + ls + lk + lv) return 0;
    const char* p = reinterpret_cast<const char*>(data) + 3;
    const std::string section(p, ls), key(p + ls, lk), value(p + ls + lk, lv);
    const std::string text(p + ls + lk + lv, size - 3 - ls - lk - lv);

    // Reading never fails, and is never longer than asked.
    if (ProfileValue(text, section, key, 16).size() > 15) std::abort();

    std::string written = text;
    if (!SetProfileValue(written, section, key, value)) {
        if (written != text) std::abort();  // a refused write changes nothing
        return 0;
    }
    if (ProfileValue(written, section, key) != value) std::abort();

    // Every line of the old text is still there, in order, but for the one replaced;
    // at most the key's line and a section header are new.
    const auto before = Lines(text), after = Lines(written);
    if (after.size() > before.size() + 2) std::abort();
    std::size_t j = 0, skipped = 0;
    for (const auto& line : before) {
        while (j < after.size() && after[j] != line) {
            ++j;
        }
        if (j == after.size()) {
            if (++skipped > 1) std::abort();
            j = 0;
            continue;
        }
        ++j;
    }
    // Writing the same again changes nothing more.
    std::string again = written;
    if (!SetProfileValue(again, section, key, value) || again != written) std::abort();
    return 0;
}
