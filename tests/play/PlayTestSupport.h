// What the tests of playing a level share: a scratch home and cache folder, a game folder
// whose program is a tiny DOS stand-in assembled with nasm (StandIn.asm), DOSBox behind a
// wrapper that runs it without a display or sound, and waiting for files with a generous
// limit instead of sleeping.
//
// A test needs nasm and DOSBox (scripts/setup.sh installs both); where one is truly
// missing it is skipped, saying which.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Dosbox.h"

namespace playtest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every file below a folder, by its path there, with its bytes: two snapshots are equal
// only when no file was added, removed, renamed or changed.
inline std::map<std::string, Bytes> Snapshot(const std::string& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : "")] =
            entry.is_regular_file() ? ReadBytes(entry.path().string()) : Bytes{};
    return files;
}

// Polls until `done` holds, for at most a minute (the suite runs many tests at once).
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Runs a program to its end; true when it ended with status 0.
inline bool RunToEnd(const std::vector<std::string>& argv, const std::string& folder = ".") {
    const play::Started started = play::StartProgram(argv, folder, -1, false);
    return started.ok && play::WaitForProgram(started.pid).normally;
}

// A scratch folder for one test, with HOME and XDG_CACHE_HOME pointed into it for as long
// as the test runs, so that no play copy lands in the real home.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "play_tests.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "cache");
        for (const char* name : {"HOME", "XDG_CACHE_HOME"})
            if (const char* v = std::getenv(name)) saved_[name] = v;
        ::setenv("HOME", Path("home").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_CACHE_HOME"}) {
            if (saved_.count(name))
                ::setenv(name, saved_[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    std::string Folder(const std::string& name) const {
        fs::create_directories(root_ / name);
        return Path(name);
    }
    // The episode's play copy, where the game runs.
    std::string CopyFolder(int episode) const { return Path("cache") + "/tessarine/play/keen" + std::to_string(episode); }

    fs::path root_;
    std::map<std::string, std::string> saved_;
};

// A PlayTest that runs the game: the stand-in and DOSBox. Skipped where nasm or DOSBox is
// not installed.
class GameTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        nasm_ = play::FindProgram("nasm");
        if (nasm_.empty()) GTEST_SKIP() << "nasm is not installed (scripts/setup.sh installs it)";
        const std::string dosbox = play::FindProgram("dosbox");
        if (dosbox.empty()) GTEST_SKIP() << "DOSBox is not installed (scripts/setup.sh installs it)";
        // DOSBox as the tests run it: no display, no sound, its settings from a small file
        // of the test's own.
        const std::string conf = Path("dosbox.conf");
        dosbox_ = Path("quiet-dosbox");
        WriteText(conf,
                  "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                  "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n");
        WriteText(dosbox_, "#!/bin/sh\nSDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" + dosbox + "' -conf '" +
                               conf + "' \"$@\"\n");
        ::chmod(dosbox_.c_str(), 0755);
    }

    // Writes the stand-in as `programName` into folder: it copies `source` to `target` and,
    // with `release`, then waits until a file of that name appears beside them.
    void StandIn(const std::string& folder, const std::string& programName, const std::string& source,
                 const std::string& target, const std::string& release = "") {
        std::vector<std::string> argv{nasm_, "-f", "bin", "-DSOURCE=\"" + source + "\"", "-DTARGET=\"" + target + "\""};
        if (!release.empty()) argv.push_back("-DRELEASE=\"" + release + "\"");
        argv.insert(argv.end(), {"-o", folder + "/" + programName, STANDIN_ASM});
        ASSERT_TRUE(RunToEnd(argv)) << "nasm could not assemble the stand-in";
    }

    std::string nasm_;
    std::string dosbox_;  // the wrapper, to give as the DOSBox program
};

}  // namespace playtest
