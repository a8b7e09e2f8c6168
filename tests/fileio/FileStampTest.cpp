// A file's stamp stays the same while nobody touches the file and differs after each way
// another program can change it: rewritten in place, replaced by a rename, touched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

#include "FileStamp.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

TEST(FileStamp, ChangesWhenAnotherProgramChangesTheFile) {
    ScratchFolder dir;
    const std::string path = dir.File("Level01.ck1");
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"rewritten in place with as many bytes", [&] { Write(path, "ABCDEF"); }},
        {"grown", [&] { std::ofstream(path, std::ios::app) << "more"; }},
        {"replaced by a rename", [&] {
             Write(path + ".new", "abcdef");
             fs::rename(path + ".new", path);
         }},
        {"removed", [&] { fs::remove(path); }},
    };
    for (const Case& c : cases) {
        Write(path, "abcdef");
        // A time well in the past, so that a change in the same clock tick still shows.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const fileio::FileStamp before = fileio::StampOf(path);
        ASSERT_TRUE(before.exists);
        EXPECT_EQ(before.size, 6u);
        EXPECT_EQ(fileio::StampOf(path), before) << c.what;  // nothing happened
        c.change();
        EXPECT_NE(fileio::StampOf(path), before) << c.what;
    }
    EXPECT_FALSE(fileio::StampOf(path).exists);
    EXPECT_FALSE(fileio::StampOf(dir.File("never")).exists);
}

// A rewrite with as many bytes within the same second differs from the first only in the
// fraction of the second: that must show too.
TEST(FileStamp, ChangesWhenOnlyTheNanosecondsOfTheTimeDiffer) {
    ScratchFolder dir;
    const std::string path = dir.File("Level01.ck1");
    Write(path, "abcdef");
    auto setTime = [&](long nanoseconds) {
        const timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    setTime(100);
    const fileio::FileStamp before = fileio::StampOf(path);
    setTime(200);
    const fileio::FileStamp after = fileio::StampOf(path);
    EXPECT_EQ(after.modifiedSeconds, before.modifiedSeconds);
    EXPECT_NE(after, before);
}

TEST(FileStamp, FollowsALinkToTheFileItNames) {
    ScratchFolder dir;
    const std::string target = dir.File("Level02.ck1"), link = dir.File("link.ck1");
    Write(target, "level");
    fs::create_symlink(target, link);
    EXPECT_EQ(fileio::StampOf(link), fileio::StampOf(target));
}
