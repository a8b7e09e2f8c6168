#include "SdlPlatform.h"

#include "Dialogs.h"
#include "ExitScreen.h"
#include "LinuxDrives.h"
#include "Program.h"
#include "Screen.h"
#include "TerminationSignals.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <SDL_syswm.h>

namespace vortale {

namespace {

constexpr int kStartScale = 3;

// PC scan codes of the extended keys the editor knows.
int ScanCode(SDL_Keycode key, bool numLock) {
    switch (key) {
    case SDLK_UP: return kScanUp;
    case SDLK_DOWN: return kScanDown;
    case SDLK_LEFT: return kScanLeft;
    case SDLK_RIGHT: return kScanRight;
    case SDLK_HOME: return kScanHome;
    case SDLK_END: return kScanEnd;
    case SDLK_PAGEUP: return kScanPageUp;
    case SDLK_PAGEDOWN: return kScanPageDown;
    case SDLK_INSERT: return kScanInsert;
    case SDLK_DELETE: return kScanDelete;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return kScanF1 + int(key - SDLK_F1);
    if (!numLock) { // the keypad's second meaning; with Num Lock it types digits instead
        switch (key) {
        case SDLK_KP_8: return kScanUp;
        case SDLK_KP_2: return kScanDown;
        case SDLK_KP_4: return kScanLeft;
        case SDLK_KP_6: return kScanRight;
        case SDLK_KP_7: return kScanHome;
        case SDLK_KP_1: return kScanEnd;
        case SDLK_KP_9: return kScanPageUp;
        case SDLK_KP_3: return kScanPageDown;
        case SDLK_KP_0: return kScanInsert;
        case SDLK_KP_PERIOD: return kScanDelete;
        default: break;
        }
    }
    return 0;
}

} // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only the window's close button asks the quit questions. SDL would turn SIGINT and
    // SIGTERM into a close request, and a terminated program would then sit waiting for an
    // answer: SIGINT ends the program as it ends any other, and SIGTERM and SIGHUP, when the
    // program catches them, write the recovery copy and end it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // Under X the window's surface is put on screen rectangle by rectangle. SDL would
    // otherwise keep it in a texture and send the whole window on every update.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("vortale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::kWidth * kStartScale,
                               Screen::kHeight * kStartScale, SDL_WINDOW_RESIZABLE);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        error_ = SDL_GetError();
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, Screen::kWidth, Screen::kHeight);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window_, &system) && system.subsystem == SDL_SYSWM_X11)
        displayFd_ = ConnectionNumber(system.info.x11.display);
#endif
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_StartTextInput();
    clockStart_ = SDL_GetPerformanceCounter();
    shown_.fill(0);
    needsRender_ = true;
    Render();
    // On X the wait watches the signal pipe itself, beside the connection.
    if (displayFd_ < 0) WatchTerminationSignals();
    return true;
}

void SdlPlatform::WatchTerminationSignals() {
    const int signals = recovery::TerminationSignalFd();
    wakeEvent_ = SDL_RegisterEvents(1);
    if (signals < 0 || wakeEvent_ == uint32_t(-1) || ::pipe2(stopWatching_, O_CLOEXEC) != 0) return;
    watcher_ = std::thread([this, signals] {
        pollfd watched[2] = {{signals, POLLIN, 0}, {stopWatching_[0], POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (watched[1].revents != 0) return;
            if (const int signal = recovery::TakeTerminationSignal()) {
                signal_.store(signal);
                SDL_Event wake{};
                wake.type = wakeEvent_;
                SDL_PushEvent(&wake);  // ends the wait in SDL_WaitEventTimeout
                return;
            }
        }
    });
}

void SdlPlatform::StopWatching() {
    if (watcher_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopWatching_[1], &stop, 1);
        watcher_.join();
    }
    for (int& fd : stopWatching_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void SdlPlatform::Close() {
    StopWatching();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    displayFd_ = -1;
    drawnSurface_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

namespace {

// One pixel of the surface's format at p.
void Store(uint8_t* p, int bytes, uint32_t value) {
    switch (bytes) {
    case 4: std::memcpy(p, &value, 4); break;
    case 2: {
        const uint16_t v = uint16_t(value);
        std::memcpy(p, &v, 2);
        break;
    }
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        p[0] = uint8_t(value >> 16), p[1] = uint8_t(value >> 8), p[2] = uint8_t(value);
#else
        p[0] = uint8_t(value), p[1] = uint8_t(value >> 8), p[2] = uint8_t(value >> 16);
#endif
        break;
    default: *p = uint8_t(value); break;
    }
}

} // namespace

void SdlPlatform::Present(const Screen& screen) {
    if (!window_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (screen.Palette() != shownPalette_) needsRender_ = true;
    if (needsRender_ || surface != drawnSurface_ || surface->w != drawnW_ || surface->h != drawnH_) {
        shown_ = screen.Pixels();
        shownPalette_ = screen.Palette();
        needsRender_ = false;
        DrawWhole(surface);
        return;
    }
    const std::vector<ChangedBand> bands = ChangedBands(shown_, screen.Pixels());
    if (bands.empty()) return;
    for (const ChangedBand& band : bands) {
        const size_t from = size_t(band.top) * Screen::kWidth, to = size_t(band.bottom + 1) * Screen::kWidth;
        std::copy(screen.Pixels().begin() + std::ptrdiff_t(from), screen.Pixels().begin() + std::ptrdiff_t(to),
                  shown_.begin() + std::ptrdiff_t(from));
    }
    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const ChangedBand& band : bands) {
        const SDL_Rect r = DrawPart(surface, band.left, band.top, band.right, band.bottom);
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

SDL_Rect SdlPlatform::DrawPart(SDL_Surface* surface, int left, int top, int right, int bottom) {
    const int x0 = scale_.FirstColumn(left), x1 = scale_.EndColumn(right);
    const int y0 = scale_.FirstRow(top), y1 = scale_.EndRow(bottom);
    const int bytes = surface->format->BytesPerPixel;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* source = shown_.data() + size_t(scale_.SourceRow(y)) * Screen::kWidth;
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(area_.y + y) * size_t(surface->pitch);
        for (int x = x0; x < x1; ++x)
            Store(row + size_t(area_.x + x) * size_t(bytes), bytes, colours_[source[scale_.SourceColumn(x)]]);
    }
    return SDL_Rect{area_.x + x0, area_.y + y0, x1 - x0, y1 - y0};
}

void SdlPlatform::DrawWhole(SDL_Surface* surface) {
    // The palette holds 6-bit components; the surface wants them in its own format.
    for (size_t i = 0; i < colours_.size(); ++i) {
        const auto scale = [](uint8_t c) { return uint8_t(std::min<int>(c, 63) * 255 / 63); };
        colours_[i] = SDL_MapRGB(surface->format, scale(shownPalette_[i].r), scale(shownPalette_[i].g),
                                 scale(shownPalette_[i].b));
    }
    area_ = Destination(surface->w, surface->h);
    scale_ = PictureScale(Screen::kWidth, Screen::kHeight, area_.w, area_.h);
    drawnSurface_ = surface;
    drawnW_ = surface->w;
    drawnH_ = surface->h;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    DrawPart(surface, 0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

SDL_Rect SdlPlatform::Destination(int w, int h) const {
    const int pictureW = Screen::kWidth;
    const int pictureH = fourByThree_ ? 240 : Screen::kHeight;
    const int scale = std::min(w / pictureW, h / pictureH);
    int dw = pictureW * scale, dh = pictureH * scale;
    if (scale < 1) { // smaller than one screen: shrink to fit, keeping the shape
        const double f = std::min(double(w) / pictureW, double(h) / pictureH);
        dw = std::max(1, int(pictureW * f));
        dh = std::max(1, int(pictureH * f));
    }
    return SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
}

void SdlPlatform::Render() {
    if (!window_ || !needsRender_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    needsRender_ = false;
    DrawWhole(surface);
}

// After the aspect toggle a plain window takes the picture's new shape at its scale,
// kept on its display.
void SdlPlatform::FitWindowToPicture() {
    if (fullScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
    const int pictureH = fourByThree_ ? 240 : Screen::kHeight;
    int scale = std::max(1, windowW_ / Screen::kWidth);
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
        while (scale > 1 && (Screen::kWidth * scale > usable.w || pictureH * scale > usable.h)) --scale;
    const int w = Screen::kWidth * scale, h = pictureH * scale;
    SDL_SetWindowSize(window_, w, h);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (usable.w > 0 && usable.h > 0) {
        const int nx = std::max(usable.x, std::min(x, usable.x + usable.w - w));
        const int ny = std::max(usable.y, std::min(y, usable.y + usable.h - h));
        if (nx != x || ny != y) SDL_SetWindowPosition(window_, nx, ny);
    }
}

// Full screen. Under a window manager (the window has a frame) it is the system's full
// screen mode, which the manager carries out and undoes, giving the window back its size
// and place. Without one that mode only pretends: SDL reports the display's size while
// the window stays as it was, so the picture would be drawn for the display and clipped,
// and switching back would keep the larger size. There full screen is a window without
// frame moved over the whole display, and its own size and place are put back after.
void SdlPlatform::ToggleFullScreen() {
    if (!fullScreen_) {
        SDL_Rect bounds{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        windowed_.w = windowW_;
        windowed_.h = windowH_;
        fourByThreeWindowed_ = fourByThree_;
        int top = 0, left = 0, bottom = 0, right = 0;
        systemFullScreen_ = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                            (top > 0 || left > 0 || bottom > 0 || right > 0);
        fullScreen_ = true;
        if (systemFullScreen_) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_RaiseWindow(window_);
        }
    } else {
        fullScreen_ = false;
        if (systemFullScreen_) {
            SDL_SetWindowFullscreen(window_, 0);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            windowW_ = windowed_.w; // until the window's own event says otherwise
            windowH_ = windowed_.h;
        }
        if (fourByThree_ != fourByThreeWindowed_) {
            windowW_ = windowed_.w;
            FitWindowToPicture(); // the picture changed its shape meanwhile
        }
    }
    needsRender_ = true;
}

void SdlPlatform::HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    const uint16_t mods = key.keysym.mod;
    const bool alt = mods & KMOD_ALT;
    const bool ctrl = mods & KMOD_CTRL;
    if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
        if (key.repeat) return;
        ToggleFullScreen();
        return;
    }
    if (code == SDLK_F11) {
        if (key.repeat) return;
        fourByThree_ = !fourByThree_;
        FitWindowToPicture();
        needsRender_ = true;
        return;
    }
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: keys_.push_back("\r"); return;
    case SDLK_ESCAPE: keys_.push_back("\x1b"); return;
    case SDLK_BACKSPACE: keys_.push_back("\b"); return;
    case SDLK_TAB: keys_.push_back("\t"); return;
    default: break;
    }
    if (ctrl && !alt && code >= SDLK_a && code <= SDLK_z) {
        keys_.push_back(std::string(1, char(1 + (code - SDLK_a))));
        return;
    }
    if (const int scan = ScanCode(code, mods & KMOD_NUM)) keys_.push_back(ExtendedKey(uint8_t(scan)));
    // Printable characters arrive as text input.
}

void SdlPlatform::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_TEXTINPUT: {
        if (SDL_GetModState() & KMOD_CTRL) break; // Ctrl+letter came as a control key already
        for (const char* p = event.text.text; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 32 && c < 127) keys_.push_back(std::string(1, char(c))); // the font has ASCII only
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowW_ = event.window.data1;
            windowH_ = event.window.data2;
            needsRender_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: needsRender_ = true; break;
        default: break;
        }
        break;
    default: break;
    }
}

std::string SdlPlatform::PollKey() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    Render();
    // The close button is Quit: the program asks its questions and may go on, so each
    // press of it is reported once.
    if (closeRequested_) {
        closeRequested_ = false;
        throw CloseRequested{};
    }
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

int SdlPlatform::TerminationSignal() {
    // Without the watcher thread the signal is taken here, where the program asks for it.
    if (displayFd_ >= 0 && signal_.load() == 0)
        if (const int signal = recovery::TakeTerminationSignal()) signal_.store(signal);
    return signal_.load();
}

double SdlPlatform::Seconds() {
    return double(SDL_GetPerformanceCounter() - clockStart_) / double(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitUntil(double deadline) {
    if (!window_) return;
    while (keys_.empty() && !closeRequested_ && TerminationSignal() == 0) {
        const double left = deadline - Seconds();
        if (left <= 0) return;
        const int ms = std::max(1, int(std::ceil(left * 1000.0)));
        SDL_Event event;
        if (displayFd_ >= 0) {
            // Sleeps on the X connection itself, and the signal pipe, once SDL has taken
            // all it holds. SDL's own wait would, for every event it takes, post a wake-up
            // message to the window over a second connection; at exit such a message can
            // reach the server after the window is gone, and the X error that follows ends
            // the program.
            bool any = false;
            while (SDL_PollEvent(&event)) {
                Handle(event);
                any = true;
            }
            Render();
            if (any) continue;
            pollfd watched[2] = {{displayFd_, POLLIN, 0}, {recovery::TerminationSignalFd(), POLLIN, 0}};
            if (::poll(watched, 2, ms) == 0) return;
            continue;
        }
        // Sleeps in the event queue: wakes for the next event, a signal the watcher saw, or
        // at the deadline.
        if (!SDL_WaitEventTimeout(&event, ms)) return;
        Handle(event);
        while (SDL_PollEvent(&event)) Handle(event);
        Render();
    }
}

std::string SdlPlatform::WorkingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool SdlPlatform::ChangeWorkingDirectory(const std::string& realPath) {
    std::error_code error;
    std::filesystem::current_path(realPath, error);
    return !error;
}

std::string SdlPlatform::DriveRoot(char letter) { return LinuxDriveRoot(letter); }

void SdlPlatform::ShowExitScreen(const std::vector<uint8_t>& cells) {
    Close();
    const std::string text = ExitScreenText(cells, isatty(STDOUT_FILENO) == 1);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void SdlPlatform::CommandFinished(std::string_view what, std::string_view detail) {
    if (detail.empty())
        trace_.Write({what});
    else
        trace_.Write({what, detail});
}

} // namespace vortale
