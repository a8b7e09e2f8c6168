// The atomic writer: each system call failing in turn, paths that are not regular files,
// symbolic links; and the input side that refuses what is not a regular file.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "InputFile.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class Folder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    void TearDown() override { fileio::SetWriterCalls(fileio::SystemWriterCalls()); }
    std::string Path(const std::string& name) const { return scratch_.File(name); }
    static void Write(const std::string& path, const Bytes& b) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    ScratchFolder scratch_;
    const std::string dir_ = scratch_.Path();
};

int FailMakeTemp(char*) { errno = EACCES; return -1; }
ssize_t FailWrite(int, const void*, std::size_t) { errno = ENOSPC; return -1; }
ssize_t WriteNothing(int, const void*, std::size_t) { return 0; }
int FailFsync(int) { errno = EIO; return -1; }
int FailClose(int fd) { ::close(fd); errno = EDQUOT; return -1; }
int FailRename(const char*, const char*) { errno = EXDEV; return -1; }
int FailSyncFolder(const char*) { errno = EROFS; return -1; }
// One byte a call: the writer must keep going until everything is written.
ssize_t WriteOneByte(int fd, const void* data, std::size_t n) { return ::write(fd, data, n > 0 ? 1 : 0); }

}  // namespace

TEST_F(Folder, EachFailingStepIsReportedAndKeepsTheOldFile) {
    const Bytes old(300, 0x5A), fresh(1000, 0x33);
    struct Case {
        const char* step;
        fileio::WriterCalls calls;
        std::string message;
    };
    fileio::WriterCalls sys = fileio::SystemWriterCalls();
    auto with = [&](auto change) { fileio::WriterCalls c = sys; change(c); return c; };
    const Case cases[] = {
        {"open", with([](auto& c) { c.makeTemp = &FailMakeTemp; }),
         "cannot create a temporary file in " + dir_ + ": Permission denied"},
        {"write", with([](auto& c) { c.write = &FailWrite; }), "cannot write: No space left on device"},
        {"write of nothing", with([](auto& c) { c.write = &WriteNothing; }), "cannot write: Input/output error"},
        {"fsync", with([](auto& c) { c.fsync = &FailFsync; }), "cannot write to disk: Input/output error"},
        {"close", with([](auto& c) { c.close = &FailClose; }), "cannot write: Disk quota exceeded"},
        {"rename", with([](auto& c) { c.rename = &FailRename; }),
         "cannot replace the file: Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Write(Path("Level01.ck1"), old);
        fileio::SetWriterCalls(c.calls);
        const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), fresh);
        fileio::SetWriterCalls(sys);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(Read(Path("Level01.ck1")), old);
        EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
    }
}

TEST_F(Folder, AFolderThatCannotBeFlushedIsReportedAfterTheReplace) {
    Write(Path("Level01.ck1"), Bytes(300, 0x5A));
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.syncFolder = &FailSyncFolder;
    fileio::SetWriterCalls(calls);
    const auto r = fileio::WriteFileAtomic(Path("Level01.ck1"), Bytes(10, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be written to disk: Read-only file system"), std::string::npos) << r.message;
    // Never a mix: the whole new file, and no temporary file.
    EXPECT_EQ(Read(Path("Level01.ck1")), Bytes(10, 1));
    EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
}

TEST_F(Folder, ShortWritesAreContinued) {
    fileio::WriterCalls calls = fileio::SystemWriterCalls();
    calls.write = &WriteOneByte;
    fileio::SetWriterCalls(calls);
    Bytes data(777);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("a.bin"), data).ok);
    EXPECT_EQ(Read(Path("a.bin")), data);
}

TEST_F(Folder, WhatIsNotARegularFileIsNeverReplaced) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink("/dev/null", Path("null"));
    fs::create_symlink("fifo", Path("tofifo"));
    struct Case {
        std::string name, message;
    } cases[] = {{"fifo", "not a regular file"},
                 {"null", "not a regular file"},
                 {"tofifo", "not a regular file"},
                 {"folder", "is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fileio::WriteFileAtomic(Path(c.name), Bytes(5, 1));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
    struct stat st {};
    ASSERT_EQ(::stat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(Path("null")));
    EXPECT_EQ(Names(), (std::set<std::string>{"fifo", "folder", "null", "tofifo"}));
}

TEST_F(Folder, ALinkToAMissingFileCreatesItsTargetAndStaysALink) {
    fs::create_directory(Path("sub"));
    fs::create_symlink("new.ck1", Path("sub/link.ck1"));   // relative to the link's folder
    fs::create_symlink("sub/link.ck1", Path("chain.ck1"));  // a link to that link
    ASSERT_TRUE(fileio::WriteFileAtomic(Path("chain.ck1"), Bytes(4, 9)).ok);
    EXPECT_TRUE(fs::is_symlink(Path("chain.ck1")));
    EXPECT_TRUE(fs::is_symlink(Path("sub/link.ck1")));
    EXPECT_EQ(Read(Path("sub/new.ck1")), Bytes(4, 9));
    EXPECT_EQ(Names(), (std::set<std::string>{"chain.ck1", "sub"}));

    fs::create_symlink("loop2", Path("loop1"));
    fs::create_symlink("loop1", Path("loop2"));
    const auto r = fileio::WriteFileAtomic(Path("loop1"), Bytes(4, 9));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "cannot write: Too many levels of symbolic links");
}

TEST_F(Folder, ANameAtTheLengthLimitIsWritten) {
    const std::string name(NAME_MAX, 'n');
    Write(Path(name), Bytes(3, 3));
    ASSERT_TRUE(fileio::WriteFileAtomic(Path(name), Bytes(8, 8)).ok);
    EXPECT_EQ(Read(Path(name)), Bytes(8, 8));
    EXPECT_EQ(Names(), std::set<std::string>{name});
}

TEST_F(Folder, InputThatIsNotARegularFileIsRefusedBeforeReading) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);  // no writer: a blocking open would hang
    fs::create_directory(Path("folder"));
    fs::create_symlink("/dev/zero", Path("zero"));        // endless
    Write(Path("big"), Bytes(101, 1));
    Write(Path("ok"), Bytes(100, 2));
    struct Case {
        std::string name, message;
    } cases[] = {{"fifo", "not a regular file"},
                 {"zero", "not a regular file"},
                 {"folder", "is a directory"},
                 {"missing", "cannot open: No such file or directory"},
                 {"big", "too large (101 bytes, at most 100)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out{1, 2, 3};
        const auto r = fileio::ReadWholeFile(Path(c.name), out, 100);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(out.empty());
    }
    Bytes out;
    ASSERT_TRUE(fileio::ReadWholeFile(Path("ok"), out, 100).ok);
    EXPECT_EQ(out, Bytes(100, 2));
}
