// The state file: where it lives, what survives a damaged or unreadable file, two
// programs writing it in turn, and the bounded lists it keeps.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileNames.h"
#include "ScratchFolder.h"
#include "StateFile.h"

namespace fs = std::filesystem;

// Failures show names as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// so a missing file and an empty one look the same to the caller.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns. It replaces old content but creates no folders; tests that write to path make its
// parent first.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each test gets its own fixture object and so its own scratch folder. The state file lies two
// folders deep and nothing here creates them, so a first write through StateFile has to.
class StateFileTest : public ::testing::Test {
protected:
    QString File() const { return QString::fromStdString(path); }
    ScratchFolder dir;
    // Uses dir in its initializer, so it must stay declared after it.
    std::string path = dir.File("config/tessarine/state.json");
};

}  // namespace

TEST_F(StateFileTest, LivesInTheConfigFolderOfTheProgram) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer getenv returned. Below, oldXdg
    // serves only to tell a variable that was unset from one that was empty.
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/me", 1);
    const struct {
        const char* xdg;  // nullptr: unset
        const char* want;
    } cases[] = {
        {"/xdg", "/xdg/tessarine/state.json"},
        {nullptr, "/home/me/.config/tessarine/state.json"},
        {"relative/xdg", "/home/me/.config/tessarine/state.json"},  // the XDG rule ignores relative folders
    };
    for (const auto& c : cases) {
        if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        // The environment changes between cases within one process, so DefaultPath has to look at
        // it on every call; a path remembered from the first case would fail the second.
        EXPECT_EQ(StateFile::DefaultPath().toStdString(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    ::setenv("HOME", keepHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(StateFileTest, WhatOneWritesTheNextReadsWithTheFoldersCreated) {
    // Each of these four lines uses a temporary StateFile, so a change must be on disk when the
    // call returns, and each writer must keep what the earlier ones stored. The "/./" has to
    // disappear, since the checks below ask for the plain path.
    StateFile(File()).RememberLevel(QString::fromStdString(dir.File("levels/./Level01.ck1")));
    // Two control bytes and eight letters make the 10. They are not plain text, so they must
    // survive whatever form the JSON file gives them.
    StateFile(File()).SetMainWindowGeometry(QByteArray("\x01\x02geometry", 10));
    StateFile(File()).SetZoom(QString::fromStdString(dir.File("levels/Level01.ck1")), -2);
    StateFile(File()).SetText(QStringLiteral("helper"), QStringLiteral("/usr/bin/x"));

    const StateFile state(File());
    EXPECT_EQ(state.RecentFiles(), QStringList{QString::fromStdString(dir.File("levels/Level01.ck1"))});
    EXPECT_EQ(state.LastFolder().toStdString(), dir.File("levels"));
    EXPECT_EQ(state.MainWindowGeometry(), QByteArray("\x01\x02geometry", 10));
    EXPECT_EQ(state.Zoom(QString::fromStdString(dir.File("levels/Level01.ck1"))), -2);
    // A level without a stored zoom gives nullopt, which keeps it apart from a stored zoom of 0.
    EXPECT_EQ(state.Zoom(QString::fromStdString(dir.File("levels/Level02.ck1"))), std::nullopt);
    EXPECT_EQ(state.Text(QStringLiteral("helper")), "/usr/bin/x");
    EXPECT_EQ(state.Text(QStringLiteral("other"), QStringLiteral("dflt")), "dflt");
}

// The workbench's part: the docks, the edit window size and the levels to open again,
// whose setting is on until turned off; a size no window can have is not taken.
TEST_F(StateFileTest, TheWorkbenchIsRememberedAndReopeningIsOnUntilTurnedOff) {
    EXPECT_TRUE(StateFile(File()).ReopenLevels());
    EXPECT_FALSE(StateFile(File()).EditWindowSize().isValid());
    const QString a = QString::fromStdString(dir.File("levels/Level01.ck1"));
    const QString b = QString::fromStdString(dir.File("levels/Level02.ck1"));
    StateFile(File()).SetDockState(QByteArray("\x00\xff" "docks", 7));
    StateFile(File()).SetEditWindowSize(QSize(640, 480));
    StateFile(File()).SetOpenLevels({a, QString::fromStdString(dir.File("levels/../levels/Level02.ck1"))});
    StateFile(File()).SetReopenLevels(false);
    const StateFile state(File());
    EXPECT_EQ(state.DockState(), QByteArray("\x00\xff" "docks", 7));
    EXPECT_EQ(state.EditWindowSize(), QSize(640, 480));
    EXPECT_EQ(state.OpenLevels(), (QStringList{a, b}));
    EXPECT_FALSE(state.ReopenLevels());

    for (const char* size : {"[0, 480]", "[640]", "[\"640\", 480]", "[640, 2000000]", "{}"}) {
        WriteText(path, std::string("{\"editWindowSize\": ") + size + "}");
        EXPECT_FALSE(StateFile(File()).EditWindowSize().isValid()) << size;
    }
}

// A name given relative to the current folder is kept as the full path, byte for byte, also
// when it is not UTF-8.
TEST_F(StateFileTest, ARelativeNameIsKeptAsItsFullPathWithEveryByte) {
    const fs::path keep = fs::current_path();
    fs::create_directories(dir.File("levels"));
    // The current folder belongs to the whole process. It is switched only for the two calls that
    // must resolve the relative name, and put back before the checks.
    fs::current_path(dir.File("levels"));
    // The literal is split because "e" is a hex digit: unsplit, the escape would run on into it.
    const QString relative = FileNameFromBytes("./Lev\xff" "el05.ck1");
    StateFile(File()).RememberLevel(relative);
    StateFile(File()).SetZoom(relative, 2);
    fs::current_path(keep);

    const QString full = FileNameFromBytes(dir.File("levels/Lev\xff" "el05.ck1"));
    const StateFile state(File());
    // The current folder is a different one by now, so a name stored in its relative form could
    // not match here.
    EXPECT_EQ(state.RecentFiles(), QStringList{full});
    EXPECT_EQ(state.Zoom(full), 2);
}

// Two programs, each with the state it read at its start: the second's change keeps the first's.
TEST_F(StateFileTest, AChangeKeepsWhatAnotherProgramWroteMeanwhile) {
    // Both objects read the state before any file exists, so neither learns of the other's changes
    // unless it reads the file again when it writes.
    StateFile first(File()), second(File());
    first.RememberLevel(QStringLiteral("/a/Level01.ck1"));
    second.RememberLevel(QStringLiteral("/b/Level02.ck2"));
    second.SetZoom(QStringLiteral("/b/Level02.ck2"), 1);
    first.SetZoom(QStringLiteral("/a/Level01.ck1"), -1);
    const StateFile state(File());
    // Newest first: /b was remembered last. The later SetZoom for /a does not move it up in this
    // list.
    EXPECT_EQ(state.RecentFiles(), (QStringList{"/b/Level02.ck2", "/a/Level01.ck1"}));
    EXPECT_EQ(state.Zoom(QStringLiteral("/a/Level01.ck1")), -1);
    EXPECT_EQ(state.Zoom(QStringLiteral("/b/Level02.ck2")), 1);
}

TEST_F(StateFileTest, KeepsTheNewestZoomsOnly) {
    // The bound is inclusive, so this stores one entry more than the limit and /l/0.ck1, the
    // oldest, has to drop out.
    for (int i = 0; i <= StateFile::kZoomLimit; ++i) StateFile(File()).SetZoom(QStringLiteral("/l/%1.ck1").arg(i), i % 3);
    StateFile(File()).SetZoom(QStringLiteral("/l/5.ck1"), -3);  // once more: moves to the front, not twice in the list
    const StateFile state(File());
    EXPECT_EQ(state.Zoom(QStringLiteral("/l/0.ck1")), std::nullopt);
    // Had the second SetZoom for /l/5.ck1 added an entry instead of moving the old one, the list
    // would have overflowed again and pushed this one out.
    EXPECT_EQ(state.Zoom(QStringLiteral("/l/1.ck1")), 1);
    EXPECT_EQ(state.Zoom(QStringLiteral("/l/5.ck1")), -3);
    EXPECT_EQ(state.Zoom(QStringLiteral("/l/%1.ck1").arg(StateFile::kZoomLimit)), StateFile::kZoomLimit % 3);
    // Looks at the file itself: the dropped entry must be gone from disk, not merely hidden from
    // Zoom.
    EXPECT_EQ(ReadText(path).find("/l/0.ck1"), std::string::npos);
}

// A damaged file: one warning, nothing of it used, and the next change writes a sound file.
TEST_F(StateFileTest, ADamagedFileIsIgnoredWithAWarningAndReplacedByTheNextChange) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"cut short", R"({"recentFiles": ["/a/Level01.ck1")"},
        {"not an object", R"(["/a/Level01.ck1"])"},
        {"binary", std::string("\0\xff\xfe{", 4)},
        {"wrong types", R"({"recentFiles": "/a/Level01.ck1", "lastFolder": 7, "zoom": {"x": 1}, "mainWindow": []})"},
    };
    for (const auto& c : cases) {
        fs::create_directories(fs::path(path).parent_path());
        WriteText(path, c.content);
        testing::internal::CaptureStderr();
        const StateFile damaged(File());
        // Opened inside the same capture as the first, so a repeated warning would show up in
        // said.
        StateFile again(File());  // read again: said once only
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(damaged.RecentFiles().isEmpty()) << c.name;
        EXPECT_EQ(damaged.LastFolder(), "") << c.name;
        EXPECT_TRUE(damaged.MainWindowGeometry().isEmpty()) << c.name;
        EXPECT_EQ(damaged.Zoom(QStringLiteral("x")), std::nullopt) << c.name;
        // The last case is well-formed JSON with unusable values. It must give the defaults, but
        // no warning is demanded of it.
        if (std::string(c.name) != "wrong types") {
            EXPECT_NE(said.find(path), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find("damaged"), std::string::npos) << c.name << ": " << said;
            // First and last match at the same place means the word occurs once. The cases share
            // one path and each needs its own warning, so the warning cannot be limited to one per
            // path for the whole process.
            EXPECT_EQ(said.find("damaged"), said.rfind("damaged")) << c.name << ": " << said;
        }
        // This object was built from the damaged content, and its change must still produce a file
        // that the next reader accepts.
        again.RememberLevel(QStringLiteral("/b/Level02.ck2"));
        EXPECT_EQ(StateFile(File()).RecentFiles(), QStringList{"/b/Level02.ck2"}) << c.name;
        fs::remove(path);
    }
}

// Runs body in a child process, as the user nobody when the tests run as the superuser
// (who reads files whatever their mode); its exit code, or -1 when it did not end by itself.
int InAChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file that cannot be read is not ours to replace: it stays as it is, with what it
// remembers, through every kind of change.
TEST_F(StateFileTest, AnUnreadableFileIsLeftAloneWithAWarning) {
    const std::string sound = R"({"recentFiles": ["/a/Level01.ck1"], "zoom": [{"file": "/a/Level01.ck1", "zoom": 2}]})";
    const std::string large = sound + std::string(std::size_t{1} << 20, ' ');  // sound, but past 1 MB
    const auto changeAll = [](const QString& file) {
        StateFile state(file);
        const bool nothingUsed = state.RecentFiles().isEmpty();
        state.RememberLevel(QStringLiteral("/b/Level02.ck2"));
        state.RemoveRecentFile(QStringLiteral("/a/Level01.ck1"));
        state.SetZoom(QStringLiteral("/b/Level02.ck2"), 1);
        state.SetMainWindowGeometry(QByteArray("g"));
        state.SetText(QStringLiteral("helper"), QStringLiteral("x"));
        state.ClearRecentFiles();
        return nothingUsed;
    };
    fs::create_directories(fs::path(path).parent_path());
    {
        SCOPED_TRACE("a FIFO");
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(changeAll(File()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot read"), std::string::npos) << said;
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        fs::remove(path);
    }
    {
        SCOPED_TRACE("over 1 MB");
        WriteText(path, large);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(changeAll(File()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("too large"), std::string::npos) << said;
        EXPECT_TRUE(ReadText(path) == large) << "the file was replaced";
        fs::remove(path);
    }
    {
        SCOPED_TRACE("write-only, mode 0200");
        // The user the child runs as owns the folder and the file, and may reach them.
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() == 0) {
            ASSERT_NE(nobody, nullptr) << "no user nobody";
            for (std::string up = fs::path(path).parent_path(); up.size() > dir.Path().size();
                 up = fs::path(up).parent_path())
                ASSERT_EQ(::chown(up.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(::chmod(dir.Path().c_str(), 0711), 0);
        }
        const std::string file = path;
        EXPECT_EQ(0, InAChild([&] {
            WriteText(file, sound);
            if (::chmod(file.c_str(), 0200) != 0) return 1;
            if (!changeAll(QString::fromStdString(file))) return 2;
            if (::chmod(file.c_str(), 0600) != 0) return 3;
            return ReadText(file) == sound ? 0 : 4;
        })) << "1, 3 no chmod, 2 the file was read, 4 the file was replaced";
        ::chmod(dir.Path().c_str(), 0700);
    }
}

// Two programs changing the file at the same moment: neither change is lost.
TEST_F(StateFileTest, ChangesMadeAtTheSameTimeAreAllKept) {
    constexpr int kEach = StateFile::kZoomLimit / 2;
    std::vector<pid_t> children;
    for (const char* program : {"a", "b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kEach; ++i) StateFile(File()).SetZoom(QStringLiteral("/%1/%2.ck1").arg(program).arg(i), 1);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const StateFile state(File());
    int kept = 0;
    for (const char* program : {"a", "b"})
        for (int i = 0; i < kEach; ++i) kept += state.Zoom(QStringLiteral("/%1/%2.ck1").arg(program).arg(i)).has_value();
    EXPECT_EQ(kept, 2 * kEach);
}

// The list on disk is held to its limit too: taking a file off never brings back an older one.
TEST_F(StateFileTest, TheRecentListOnDiskHoldsEightAndTakingOneOffBringsNoOlderBack) {
    for (int i = 1; i <= StateFile::kRecentLimit + 2; ++i)
        StateFile(File()).RememberLevel(QStringLiteral("/l/Level%1.ck1").arg(i, 2, 10, QLatin1Char('0')));
    StateFile(File()).RemoveRecentFile(QStringLiteral("/l/Level10.ck1"));  // vanished
    const QStringList recent = StateFile(File()).RecentFiles();
    EXPECT_EQ(recent.size(), StateFile::kRecentLimit - 1);
    EXPECT_EQ(recent.value(0), "/l/Level09.ck1");
    EXPECT_FALSE(recent.contains(QStringLiteral("/l/Level02.ck1"))) << "an older one came back";
    EXPECT_EQ(ReadText(path).find("Level02"), std::string::npos);
}

TEST_F(StateFileTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    // A plain file takes the name of the parent folder, so creating the folder fails for root as
    // well, which permission bits would not achieve.
    WriteText(dir.File("config"), "a file where the folder should be");
    testing::internal::CaptureStderr();
    StateFile(File()).RememberLevel(QStringLiteral("/a/Level01.ck1"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot create the folder"), std::string::npos) << said;
    EXPECT_TRUE(StateFile(File()).RecentFiles().isEmpty());
}
