// The opt-in trace: nothing without its variable, whole lines appended as they come, a
// file named anew followed, and a file that cannot be written reported once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ScratchFolder.h"
#include "TraceLog.h"

namespace {

constexpr const char* kVariable = "KEEN_TRACELOG_TEST";

class TraceLogTest : public ::testing::Test {
protected:
    // ScratchFolder leaves its path empty when it cannot create the folder. File("trace") would
    // then name "/trace" in the root, so the test stops here.
    void SetUp() override { ASSERT_FALSE(scratch_.Path().empty()); }
    // The environment belongs to the whole process, so a variable left set would carry over into
    // the next test.
    void TearDown() override { ::unsetenv(kVariable); }
    // The last argument lets a new value replace the old one, which moving from one trace file to
    // another depends on.
    static void Name(const std::string& file) { ::setenv(kVariable, file.c_str(), 1); }
    // A file that cannot be opened gives an empty list, the same as an empty file.
    static std::vector<std::string> Lines(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static bool Exists(const std::string& file) {
        struct stat st{};
        return ::stat(file.c_str(), &st) == 0;
    }
    ScratchFolder scratch_;
};

TEST_F(TraceLogTest, WithoutTheVariableNothingIsOpened) {
    // The log is built before the variable is given a file, so the final write works only if the
    // variable is looked up at each write and not just in the constructor.
    fileio::TraceLog log(kVariable, "test");
    ::unsetenv(kVariable);
    log.Write({"edit", "Space"});
    ::setenv(kVariable, "", 1);
    log.Write({"edit", "Space"});
    // Named later, the file gets only what came after.
    const std::string file = scratch_.File("trace");
    EXPECT_FALSE(Exists(file));
    Name(file);
    log.Write({"start"});
    EXPECT_EQ(Lines(file), std::vector<std::string>{"start"});
}

TEST_F(TraceLogTest, FieldsAreJoinedByTabsAndControlCharactersInsideThemReplaced) {
    const std::string file = scratch_.File("trace");
    // The temporary stream is closed at the end of this statement, so its line is in the file
    // before the log opens it.
    std::ofstream(file) << "earlier\n";  // appended to, never truncated
    Name(file);
    fileio::TraceLog log(kVariable, "test");
    log.Write({"File/Save", "/tmp/a b/Level01.ck1"});
    // The tab and the newline inside the path each become "?", so the entry stays one line with
    // two fields.
    log.Write({"File/Save", "/tmp/odd\tname\nhere.ck1"});
    log.Write({"menu", "New Level"});
    const std::vector<std::string> expected = {"earlier", "File/Save\t/tmp/a b/Level01.ck1",
                                               "File/Save\t/tmp/odd?name?here.ck1", "menu\tNew Level"};
    EXPECT_EQ(Lines(file), expected);
}

TEST_F(TraceLogTest, AFileNamedAnewIsOpenedForTheNextLine) {
    const std::string first = scratch_.File("one"), second = scratch_.File("two");
    fileio::TraceLog log(kVariable, "test");
    Name(first);
    log.Write({"a"});
    Name(second);
    log.Write({"b"});
    // The log is still alive here, so both lines must have reached their files by the time Write
    // returned.
    EXPECT_EQ(Lines(first), std::vector<std::string>{"a"});
    EXPECT_EQ(Lines(second), std::vector<std::string>{"b"});
}

TEST_F(TraceLogTest, AFileThatCannotBeOpenedIsReportedOnceAndSkipped) {
    Name(scratch_.Path() + "/no/such/folder/trace");
    fileio::TraceLog log(kVariable, "vortale");
    testing::internal::CaptureStderr();
    log.Write({"edit", "a"});
    log.Write({"edit", "b"});
    const std::string said = testing::internal::GetCapturedStderr();
    // The comparison is exact, so a second report for the second line would fail it.
    EXPECT_EQ(said, "vortale: cannot write the trace to " + scratch_.Path() +
                        "/no/such/folder/trace: No such file or directory\n");
}

}  // namespace
