// The real platform of vortale: an SDL2 window that shows the 320x200 screen scaled
// by whole multiples, the keyboard, the clock, the working directory, the drive table,
// and the exit screen printed to the terminal once the window is gone.
//
// Window keys (never passed to the editor):
//   Alt+Enter  full screen on/off
//   F11        square pixels / 4:3 picture (200 lines stretched to 240, as on a CRT)
#pragma once

#include "Platform.h"
#include "TraceLog.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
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

private:
    void Handle(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void Render();
    void FitWindowToPicture();
    void ToggleFullScreen();
    SDL_Rect Destination() const;
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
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
    std::vector<uint32_t> frame_; // last presented picture, as 0xAARRGGBB
    std::deque<std::string> keys_;
    std::string error_;
    fileio::TraceLog trace_{"VORTALE_TRACE", "vortale"};
};

} // namespace vortale
