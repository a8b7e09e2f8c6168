// A Platform for tests: keys come from a script, each at a time on a virtual clock;
// waiting moves the clock on to the deadline or the next key, whichever is first, so a
// test never depends on real time. Presents and waits are counted, the last presented
// screen is kept, drives are folders the test names, and the exit screen is captured.
//
// A wait that could only end by a key when the script has none left throws
// ScriptExhausted, and polling or waiting over and over without the clock moving
// throws SpinDetected, so a faulty loop fails its test instead of hanging it.
#pragma once

#include "Platform.h"
#include "Screen.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vortale {

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SpinDetected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedPlatform : public Platform {
public:
    // Polls without a wait, or waits that do not move the clock, tolerated in a row.
    static constexpr int kSpinLimit = 100000;

    ScriptedPlatform();

    // The script. Keys come in the order given; each one at the script's current time,
    // which starts at 0 and only moves on through At and After.
    ScriptedPlatform& At(double seconds);
    ScriptedPlatform& After(double seconds);
    ScriptedPlatform& Key(std::string key); // one ordinary or extended key as delivered
    ScriptedPlatform& Extended(uint8_t scan);
    ScriptedPlatform& Type(std::string_view characters); // one key per character
    ScriptedPlatform& Enter() { return Key("\r"); }
    ScriptedPlatform& Esc() { return Key("\x1b"); }
    ScriptedPlatform& Backspace() { return Key("\b"); }
    ScriptedPlatform& Up() { return Extended(72); }
    ScriptedPlatform& Down() { return Extended(80); }
    ScriptedPlatform& Left() { return Extended(75); }
    ScriptedPlatform& Right() { return Extended(77); }
    // A termination signal (SIGTERM 15, SIGHUP 1) arriving at the script's current time;
    // from then on TerminationSignal() reports it.
    ScriptedPlatform& Signal(int number);
    size_t KeysLeft() const { return keys_.size(); }
    // Lets the clock run on after the last key up to `seconds` before a wait throws.
    void RunOnUntil(double seconds) { runOnUntil_ = seconds; }

    // What the core did.
    int Presents() const { return presents_; }
    int Waits() const { return waits_; }
    const std::vector<double>& WaitDeadlines() const { return deadlines_; }
    bool HasPresented() const { return lastScreen_.has_value(); }
    const Screen& LastScreen() const; // throws std::logic_error before the first present
    // Runs on every present with the screen and the clock.
    std::function<void(const Screen&, double now)> onPresent;

    // Drives and the working directory: real folders.
    void SetDrive(char letter, std::string root); // "" removes the drive
    void ClearDrives() { drives_ = {}; }
    std::optional<std::vector<uint8_t>> ExitCells() const { return exitCells_; }
    // The trace lines of the finished commands, as the real platform writes them.
    const std::vector<std::string>& TraceLines() const { return traceLines_; }

    // Platform
    void Present(const Screen& screen) override;
    std::string PollKey() override;
    double Seconds() override { return now_; }
    void WaitUntil(double deadline) override;
    std::string WorkingDirectory() override { return workingDirectory_; }
    bool ChangeWorkingDirectory(const std::string& realPath) override;
    std::string DriveRoot(char letter) override;
    void ShowExitScreen(const std::vector<uint8_t>& cells) override;
    int TerminationSignal() override { return signal_; }
    void CommandFinished(std::string_view what, std::string_view detail) override;

private:
    struct TimedKey {
        double time;
        std::string key;
        int signal = 0;  // a signal instead of a key
    };
    void NoteStandstill(const char* what);

    std::deque<TimedKey> keys_;
    int signal_ = 0;
    double scriptTime_ = 0;
    double now_ = 0;
    double runOnUntil_ = 0;
    int standstill_ = 0;
    int presents_ = 0;
    int waits_ = 0;
    std::vector<double> deadlines_;
    std::optional<Screen> lastScreen_;
    std::array<std::string, 26> drives_{};
    std::string workingDirectory_ = "/";
    std::optional<std::vector<uint8_t>> exitCells_;
    std::vector<std::string> traceLines_;
};

} // namespace vortale
