/*
 * Fills a FileStamp from a single stat call.
 */
#include "FileStamp.h"

#include <sys/stat.h>

namespace fileio {

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    // Any failure of stat, not just a missing file, gives the default stamp, so two failed lookups
    // compare equal.
    if (::stat(path.c_str(), &st) != 0) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

}  // namespace fileio
