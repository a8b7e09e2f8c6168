// Feeds vortale's file browser listing and name matching with directory entries of any
// bytes: names that are not UTF-8, very long, or differ only in letter case. The list must
// keep its order and limits, every shown text must fit its place, and a match must be one
// of the names given and equal to the wanted name but for letter case.
//
// Input: one byte of flags (bit 0: at a drive's root; bits 1-2: the episode), one byte
// that ends the drive letters, then entries separated by NUL bytes, each a kind byte
// (even: folder, odd: file) and a name; the last entry is the name wanted.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FileBrowser.h"
#include "FileLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool atRoot = data[0] & 1;
    const std::string extension = "ck" + std::to_string(1 + (data[0] >> 1) % 3);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t drivesEnd = std::min<std::size_t>(rest.find(static_cast<char>(data[1])), 26);
    const std::string drives(rest.substr(0, std::min(drivesEnd, rest.size())));

    std::vector<std::string> folders, files, all;
    std::string wanted;
    std::size_t at = std::min(drivesEnd + 1, rest.size());
    while (at < rest.size()) {
        std::size_t end = rest.find('\0', at);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view entry = rest.substr(at, end - at);
        at = end + 1;
        if (entry.empty()) continue;
        const std::string name(entry.substr(1));
        wanted = name;
        if (name.empty()) continue;
        (static_cast<uint8_t>(entry[0]) % 2 ? files : folders).push_back(name);
        all.push_back(name);
    }

    const vortale::BrowserList list = vortale::BuildBrowserList(atRoot, folders, files, extension, drives);
    if (list.entries.size() > static_cast<std::size_t>(vortale::kBrowserMaxEntries)) std::abort();
    if (list.directories > vortale::kBrowserMaxDirectories) std::abort();
    if (list.directories + list.files > static_cast<int>(list.entries.size())) std::abort();
    if (list.directories - (atRoot ? 0 : 1) + list.files > vortale::kBrowserMaxNamed) std::abort();
    int kindOrder = -1;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const vortale::BrowserEntry& e = list.entries[i];
        // Parent, folders, files, drives, in that order.
        if (static_cast<int>(e.kind) < kindOrder) std::abort();
        kindOrder = static_cast<int>(e.kind);
        if ((e.kind == vortale::BrowserEntry::Parent) == atRoot && e.kind == vortale::BrowserEntry::Parent)
            std::abort();
        if (e.kind == vortale::BrowserEntry::File && !vortale::IsLevelFileName(e.real, extension)) std::abort();
        if (vortale::PlaceText(e.shown).size() > 8) std::abort();
        if (e.kind == vortale::BrowserEntry::File) {
            // A file listed is one of those given, with the episode's extension.
            bool given = false;
            for (const auto& f : files) given = given || f == e.real;
            const std::string suffix = "." + extension;
            if (!given || e.real.size() < suffix.size() ||
                !fileio::EqualIgnoringCase(e.real.substr(e.real.size() - suffix.size()), suffix))
                std::abort();
        }
    }

    const std::string match = vortale::MatchName(all, wanted);
    if (!match.empty()) {
        bool given = false;
        for (const auto& n : all) given = given || n == match;
        if (!given || !fileio::EqualIgnoringCase(match, wanted)) std::abort();
    } else {
        for (const auto& n : all)
            if (!wanted.empty() && fileio::EqualIgnoringCase(n, wanted)) std::abort();
    }
    return 0;
}
