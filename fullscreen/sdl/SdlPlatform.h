// The real platform of vortale: an SDL2 window that shows the 320x200 screen scaled
// by whole multiples, the keyboard, the clock, the working directory, the drive table,
// and the exit screen printed to the terminal once the window is gone.
//
// The picture is drawn into the window's own surface, and a present sends the window
// system only the parts of it that changed: a blinking cursor or the menu's marker costs
// a few hundred pixels, so the program sleeps while nothing happens.
//
// Window keys (never passed to the editor):
//   Alt+Enter  full screen on/off
//   F11        square pixels / 4:3 picture (200 lines stretched to 240, as on a CRT)
#pragma once

#include "Platform.h"
#include "ScreenChanges.h"
#include "TraceLog.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace vortale {

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window; false (with SDL's reason in Error()) when there is no display.
    bool Open();
    std::string Error() const { return error_; }

    void Present(const Screen& screen) override;
    std::string PollKey() override;
    double Seconds() override;
    void WaitUntil(double deadline) override;
    std::string WorkingDirectory() override;
    bool ChangeWorkingDirectory(const std::string& realPath) override;
    std::string DriveRoot(char letter) override;
    void ShowExitScreen(const std::vector<uint8_t>& cells) override;
    void CommandFinished(std::string_view what, std::string_view detail) override;
    int TerminationSignal() override;

private:
    void Handle(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    // Draws the whole window again when something asked for it (a new size, an expose).
    void Render();
    // The whole picture on black, as the window now needs it.
    void DrawWhole(SDL_Surface* surface);
    // Picture columns left..right of rows top..bottom, scaled into the surface; the
    // window area they cover.
    SDL_Rect DrawPart(SDL_Surface* surface, int left, int top, int right, int bottom);
    void FitWindowToPicture();
    void ToggleFullScreen();
    SDL_Rect Destination(int w, int h) const;
    void Close();
    // A thread of its own waits on the pipe that SIGTERM and SIGHUP write to (when they are
    // caught), and wakes the event queue when one comes: off X, where the wait is SDL's.
    void WatchTerminationSignals();
    void StopWatching();

    SDL_Window* window_ = nullptr;
    int displayFd_ = -1; // the X connection, where SDL runs on X
    bool sdlStarted_ = false;
    bool fourByThree_ = false;
    bool fullScreen_ = false;
    bool systemFullScreen_ = false;   // full screen by the window manager
    bool fourByThreeWindowed_ = false; // the picture's shape when full screen began
    SDL_Rect windowed_{}; // place and size of the window before full screen
    int windowW_ = 0;     // the window's size from its last size-change event
    int windowH_ = 0;
    bool needsRender_ = false;
    bool closeRequested_ = false;
    uint64_t clockStart_ = 0;
    // What the window shows: the picture last presented with its palette, the surface it
    // was drawn for, the colours in that surface's format and where the picture lies.
    ScreenPixels shown_{};
    std::array<Rgb6, 256> shownPalette_{};
    const SDL_Surface* drawnSurface_ = nullptr;
    int drawnW_ = 0, drawnH_ = 0;
    std::array<uint32_t, 256> colours_{};
    SDL_Rect area_{};
    PictureScale scale_;
    std::deque<std::string> keys_;
    std::string error_;
    std::atomic<int> signal_{0};
    uint32_t wakeEvent_ = 0;  // the event the watcher pushes
    std::thread watcher_;
    int stopWatching_[2] = {-1, -1};  // a pipe: a byte ends the watcher
    fileio::TraceLog trace_{"VORTALE_TRACE", "vortale"};
};

} // namespace vortale
