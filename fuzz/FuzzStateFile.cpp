// Feeds arbitrary state files to tessarine's StateFile. Whatever the file holds, reading
// it never fails, its lists keep their bounds, and a change made on top of it reads back
// as made (a damaged file is replaced, a sound one kept around the change).
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "StateFile.h"

namespace {

// A scratch folder of the run's own, removed when the run ends.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-state-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/state.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    const QString file = QString::fromStdString(path);

    const StateFile read(file);
    if (read.RecentFiles().size() > StateFile::kRecentLimit) std::abort();
    for (const QString& recent : read.RecentFiles()) {
        if (recent.isEmpty()) std::abort();
        (void)read.Zoom(recent);
    }
    (void)read.LastFolder();
    (void)read.MainWindowGeometry();
    (void)read.Text(QStringLiteral("dosbox"));
    (void)read.DockState();
    (void)read.ReopenLevels();
    for (const QString& open : read.OpenLevels())
        if (open.isEmpty()) std::abort();
    if (const QSize size = read.EditWindowSize(); size.isValid() && (size.width() < 1 || size.height() < 1)) std::abort();

    const QString level = QStringLiteral("/fuzz/Level01.ck1");
    StateFile changed(file);
    changed.RememberLevel(level);
    changed.SetZoom(level, -2);
    changed.SetText(QStringLiteral("dosbox"), QStringLiteral("/usr/bin/dosbox"));
    const StateFile after(file);
    if (after.RecentFiles().value(0) != level || after.RecentFiles().size() > StateFile::kRecentLimit) std::abort();
    if (after.LastFolder() != QStringLiteral("/fuzz") || after.Zoom(level) != -2) std::abort();
    if (after.Text(QStringLiteral("dosbox")) != QStringLiteral("/usr/bin/dosbox")) std::abort();
    return 0;
}
