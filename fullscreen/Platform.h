// Everything vortale's core reaches outside itself goes through this interface:
// showing the screen, the keyboard, the seconds clock, waiting, the working
// directory, drives and the exit screen. The SDL front end is the real one;
// tests drive the core through a scripted one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vortale {

class Screen;

class Platform {
public:
    virtual ~Platform() = default;

    // Shows the 320x200 indexed screen with its palette.
    virtual void Present(const Screen& screen) = 0;

    // The next key without waiting, or "" when none is waiting. An ordinary key is one
    // character (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl+letter 1..26); an extended
    // key is two: character 0, then its PC scan code.
    virtual std::string PollKey() = 0;

    // Seconds since some fixed moment, at least 0.1 s resolution.
    virtual double Seconds() = 0;

    // Sleeps until a key may be waiting or the clock reaches `deadline` (seconds as
    // given by Seconds()), whichever comes first. Never spins.
    virtual void WaitUntil(double deadline) = 0;

    // The working directory as a real path ("/home/me/keen"), and changing it.
    virtual std::string WorkingDirectory() = 0;
    virtual bool ChangeWorkingDirectory(const std::string& realPath) = 0;

    // The real folder that a drive letter A..Z stands for, or "" when there is no such drive.
    virtual std::string DriveRoot(char letter) = 0;

    // A command has finished and the program is ready for the next key: `what` says
    // where ("start", "edit", "menu", "close", "exit") and `detail` which command (the
    // key, the menu item), or is empty. The real platform writes it to the trace file
    // that VORTALE_TRACE names, for scripts that drive the program.
    virtual void CommandFinished(std::string_view what, std::string_view detail) = 0;

    // The number of a signal asking the program to end (SIGTERM, SIGHUP) once one has
    // come, else 0. A wait ends early when one comes. The program then writes its
    // recovery copy and ends.
    virtual int TerminationSignal() = 0;

    // Shows the 80 x 23 exit screen (character code, then colour attribute, per cell)
    // once the graphics screen is gone; the process ends after it.
    virtual void ShowExitScreen(const std::vector<uint8_t>& cells) = 0;
};

} // namespace vortale
