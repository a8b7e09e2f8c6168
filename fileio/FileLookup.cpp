/*
 * Works on paths as plain bytes and scans a folder for a name whose ASCII letter case may differ
 * from the one asked for.
 */
#include "FileLookup.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace fileio {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
    if (name.empty()) return "";
    std::error_code ec;
    // With both A.BMP and a.bmp present, asking for a.bmp gives exactly that one, without a scan.
    if (const std::string exact = PathInFolder(folder, name); fs::exists(exact, ec)) return exact;
    std::string best;
    // An error on opening or stepping through the folder ends the loop without an exception, and
    // whatever was found so far counts.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Directory order is unspecified, so keeping the smallest name makes the result
        // repeatable.
        if (EqualIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best.empty() ? "" : PathInFolder(folder, best);
}

}  // namespace fileio
