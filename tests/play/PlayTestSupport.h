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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Dosbox.h"
#include "ScratchFolder.h"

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

// The names in a folder.
inline std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Runs a program to its end; true when it ended with status 0.
inline bool RunToEnd(const std::vector<std::string>& argv, const std::string& folder = ".") {
    const play::Started started = play::StartProgram(argv, folder, -1, false);
    return started.ok && play::WaitForProgram(started.pid).normally;
}

// A scratch folder, with HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME pointed into it for as
// long as it lives, so that no play copy or remembered program lands in the real home.
// PATH, which a test may point elsewhere, is given back with them.
class PlayScratch {
public:
    PlayScratch() {
        for (const char* name : kVariables)
            if (const char* v = std::getenv(name)) saved_[name] = v;
        ::setenv("HOME", Folder("home").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", Folder("cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Folder("config").c_str(), 1);
    }
    ~PlayScratch() {
        for (const char* name : kVariables) {
            if (saved_.count(name))
                ::setenv(name, saved_[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    PlayScratch(const PlayScratch&) = delete;
    PlayScratch& operator=(const PlayScratch&) = delete;

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    std::string Folder(const std::string& name) const {
        fs::create_directories(root_ / name);
        return Path(name);
    }
    // The episode's play copy, where the game runs.
    std::string CopyFolder(int episode) const { return Path("cache") + "/tessarine/play/keen" + std::to_string(episode); }

private:
    ScratchFolder scratch_{"play-tests"};

protected:
    const fs::path root_ = scratch_.Path();

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "PATH"};
    std::map<std::string, std::string> saved_;
};

// What a play needs that the tests make themselves: the stand-in game, assembled with nasm,
// and DOSBox behind a wrapper that runs it without a display or sound, its settings from a
// small file of the test's own, its messages in dosbox.log of the scratch folder.
class GameTools {
public:
    // Finds nasm and DOSBox and writes the wrapper into the scratch folder; Dosbox() is then
    // the program to give. Returns what is not installed, or "" when all is ready.
    std::string Prepare(const PlayScratch& scratch) {
        nasm_ = play::FindProgram("nasm");
        if (nasm_.empty()) return "nasm is not installed (scripts/setup.sh installs it)";
        const std::string installed = play::FindProgram("dosbox");
        if (installed.empty()) return "DOSBox is not installed (scripts/setup.sh installs it)";
        const std::string conf = scratch.Path("dosbox.conf");
        dosbox_ = scratch.Path("quiet-dosbox");
        WriteText(conf,
                  "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                  "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n");
        WriteText(dosbox_, "#!/bin/sh\nSDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" + installed + "' -conf '" +
                               conf + "' \"$@\" >>'" + scratch.Path("dosbox.log") + "' 2>&1\n");
        ::chmod(dosbox_.c_str(), 0755);
        return "";
    }
    const std::string& Dosbox() const { return dosbox_; }

    // Writes the stand-in as `programName` into folder: it copies `source` to `target` and,
    // with `release`, then waits until a file of that name appears beside them.
    bool StandIn(const std::string& folder, const std::string& programName, const std::string& source,
                 const std::string& target, const std::string& release = "") const {
        std::vector<std::string> argv{nasm_, "-f", "bin", "-DSOURCE=\"" + source + "\"", "-DTARGET=\"" + target + "\""};
        if (!release.empty()) argv.push_back("-DRELEASE=\"" + release + "\"");
        argv.insert(argv.end(), {"-o", folder + "/" + programName, STANDIN_ASM});
        return RunToEnd(argv);
    }

private:
    std::string nasm_, dosbox_;
};

// A test in a scratch folder of its own.
class PlayTest : public ::testing::Test, public PlayScratch {};

// A PlayTest that runs the game: skipped where nasm or DOSBox is not installed.
class GameTest : public PlayTest {
protected:
    void SetUp() override {
        if (const std::string missing = tools_.Prepare(*this); !missing.empty()) GTEST_SKIP() << missing;
        dosbox_ = tools_.Dosbox();
    }
    void StandIn(const std::string& folder, const std::string& programName, const std::string& source,
                 const std::string& target, const std::string& release = "") {
        ASSERT_TRUE(tools_.StandIn(folder, programName, source, target, release)) << "nasm could not assemble the stand-in";
    }

    GameTools tools_;
    std::string dosbox_;  // the wrapper, to give as the DOSBox program
};

}  // namespace playtest
