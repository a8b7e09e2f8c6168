/*
 * Gives Linux folders drive letters: C is the file system root, D the home folder, and E to J the
 * mounted volumes. ScanLinuxDrives collects the folders and resolves their links, then
 * MapLinuxDrives hands out the letters from its arguments alone. LinuxDriveRoot scans on its first
 * call and answers from that table for the rest of the run.
 */
#include "LinuxDrives.h"

#include "Directory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vortale {

namespace {

constexpr int kFirstVolumeDrive = 'E' - 'A';
constexpr int kLastVolumeDrive = 'J' - 'A';

// Sub-folders of `folder` (not starting with "."), `depth` levels down.
void CollectFolders(const fs::path& folder, int depth, std::vector<std::string>& out) {
    // With the error_code forms a missing or unreadable folder just ends the loop instead of
    // throwing.
    std::error_code error;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // Kept apart from `error`, which would stop the whole loop; one unreadable entry is only
        // skipped.
        std::error_code statusError;
        if (!it->is_directory(statusError) || statusError) continue;
        if (depth <= 1)
            out.push_back(it->path().string());
        else
            CollectFolders(it->path(), depth - 1, out);
    }
}

} // namespace

DriveTable MapLinuxDrives(const std::string& home, std::vector<std::string> volumes) {
    DriveTable table{};
    table['C' - 'A'] = std::string(1, '/'); // (a plain "/" trips a false -Wrestrict in g++ 12)
    const std::string cleanHome = Directory::CleanFolder(home);
    table['D' - 'A'] = cleanHome;
    for (std::string& volume : volumes) volume = Directory::CleanFolder(volume);
    // std::unique removes only neighbouring duplicates, so the sort must come first. It also makes
    // the letters independent of the order folders were read in.
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    int letter = kFirstVolumeDrive;
    for (const std::string& volume : volumes) {
        if (letter > kLastVolumeDrive) break;
        // A skipped volume uses up no letter: "/", "/media/a/x" and "/mnt/y" give x the letter E
        // and y the letter F. After six volumes the rest get none.
        if (volume.empty() || volume == "/" || volume == cleanHome) continue;
        table[size_t(letter++)] = volume;
    }
    return table;
}

std::vector<std::string> FindMountedVolumes(const std::string& systemRoot) {
    const fs::path root = systemRoot.empty() ? fs::path("/") : fs::path(systemRoot);
    std::vector<std::string> volumes;
    // The parts are relative on purpose: appending an absolute path with / would discard `root`.
    CollectFolders(root / "media", 2, volumes);     // /media/<user>/<volume>
    CollectFolders(root / "run/media", 2, volumes); // /run/media/<user>/<volume>
    CollectFolders(root / "mnt", 1, volumes);       // /mnt/<volume>
    for (std::string& volume : volumes) volume = Directory::CleanFolder(volume);
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

std::string HomeFolder() {
    std::error_code error;
    // HOME counts only if it names an existing folder; otherwise the user database is asked, and
    // "" means neither gave one.
    if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(home, error)) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && fs::is_directory(entry->pw_dir, error))
        return entry->pw_dir;
    return {};
}

DriveTable ScanLinuxDrives() {
    // Roots are taken with links resolved, as the working directory is reported, so that
    // a folder is found on its drive.
    auto resolved = [](const std::string& folder) {
        std::error_code error;
        fs::path canonical = fs::weakly_canonical(folder, error);
        return error ? folder : canonical.string();
    };
    const std::string home = HomeFolder();
    std::vector<std::string> volumes = FindMountedVolumes("/");
    // Resolved before mapping, so two links to one folder become equal paths and share a single
    // letter there.
    for (std::string& volume : volumes) volume = resolved(volume);
    return MapLinuxDrives(home.empty() ? home : resolved(home), std::move(volumes));
}

std::string LinuxDriveRoot(char letter) {
    static std::once_flag once;
    static DriveTable table;
    // A volume mounted after the first call gets no letter until the program restarts, and letters
    // never shift meanwhile.
    std::call_once(once, [] { table = ScanLinuxDrives(); });
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return {};
    // Letters that were given no folder, such as A, yield "".
    return table[size_t(letter - 'A')];
}

} // namespace vortale
