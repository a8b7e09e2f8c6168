#include "Screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vortale {

namespace {

// The sixteen colours of the standard 256-colour mode palette, 6 bits per component.
constexpr Rgb6 kStandardColours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// Then a ramp of sixteen greys from black to white.
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Then nine rings of 24 hues: three brightnesses (63, 28, 16), each at three saturations.
// A ring runs blue, magenta, red, yellow, green, cyan and back towards blue, moving one
// component at a time through five levels from the ring's lowest to its highest.
constexpr uint8_t kRingLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// The 24 hues of a ring as level numbers 0..4 of red, green and blue.
constexpr uint8_t kRingSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

// The default palette of the 320x200 256-colour mode; the last eight entries are black.
std::array<Rgb6, 256> DefaultPalette() {
    std::array<Rgb6, 256> palette{};
    std::copy(std::begin(kStandardColours), std::end(kStandardColours), palette.begin());
    for (size_t i = 0; i < 16; ++i) palette[16 + i] = Rgb6{kGreys[i], kGreys[i], kGreys[i]};
    size_t next = 32;
    for (const auto& levels : kRingLevels)
        for (const auto& step : kRingSteps) palette[next++] = Rgb6{levels[step[0]], levels[step[1]], levels[step[2]]};
    return palette;
}

bool OnScreen(int x, int y) { return x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight; }

// Programs a component given on the 0..255 scale; values outside are held at the ends.
uint8_t SixBits(int component) { return uint8_t(std::clamp(component, 0, 255) / 4); }

} // namespace

Screen::Screen() : palette_(DefaultPalette()) {}

uint8_t Screen::Pixel(int x, int y) const {
    return OnScreen(x, y) ? pixels_[size_t(y) * kWidth + x] : 0;
}

void Screen::SetPalette(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) return;
    palette_[size_t(index)] = Rgb6{SixBits(red), SixBits(green), SixBits(blue)};
}

// Draws the first `rows` rows of a picture straight into the screen, clipped; with
// `keyed`, pixels of the transparent colour leave the screen as it was.
static void Blit(std::array<uint8_t, Screen::kWidth * Screen::kHeight>& screen, int x, int y,
                 const Picture& picture, int rows, bool keyed) {
    if (picture.Empty()) return;
    const int w = picture.width;
    const int h = std::min<int>(rows, picture.height);
    // Visible part, in picture coordinates.
    // (Worked out in 64 bits so that no position can overflow.)
    const long long X = x, Y = y;
    const long long I0 = std::max(0LL, -X), I1 = std::min<long long>(w, Screen::kWidth - X);
    const long long J0 = std::max(0LL, -Y), J1 = std::min<long long>(h, Screen::kHeight - Y);
    if (I0 >= I1 || J0 >= J1) return;
    const int i0 = int(I0), i1 = int(I1), j0 = int(J0), j1 = int(J1);
    for (int j = j0; j < j1; ++j) {
        // The visible run of row j, both ends on the screen and in the picture.
        const uint8_t* src = picture.pixels.data() + size_t(j) * w + i0;
        uint8_t* dst = screen.data() + size_t(Y + j) * Screen::kWidth + size_t(X + i0);
        const size_t run = size_t(i1 - i0);
        if (!keyed) {
            std::memcpy(dst, src, run);
            continue;
        }
        for (size_t i = 0; i < run; ++i)
            if (src[i] != kTransparent) dst[i] = src[i];
    }
}

void Screen::DrawOpaque(int x, int y, const Picture& picture) { Blit(pixels_, x, y, picture, picture.height, false); }

void Screen::DrawKeyed(int x, int y, const Picture& picture) { Blit(pixels_, x, y, picture, picture.height, true); }

void Screen::DrawKeyedRows(int x, int y, const Picture& picture, int rows) {
    if (rows <= 0) return;
    Blit(pixels_, x, y, picture, rows, true);
}

void Screen::Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    // The corners may come in either order.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kWidth - 1);
    y2 = std::min(y2, kHeight - 1);
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y)
        std::memset(pixels_.data() + size_t(y) * kWidth + x1, colour, size_t(x2 - x1 + 1));
}

void Screen::Outline(int x1, int y1, int x2, int y2, uint8_t colour) {
    Line(x1, y1, x2, y1, colour);
    Line(x1, y2, x2, y2, colour);
    Line(x1, y1, x1, y2, colour);
    Line(x2, y1, x2, y2, colour);
}

void Screen::Line(int x1, int y1, int x2, int y2, uint8_t colour) {
    // Straight lines are runs that clip as rectangles one pixel thick.
    if (x1 == x2 || y1 == y2) {
        Fill(x1, y1, x2, y2, colour);
        return;
    }
    // Any other slope: Bresenham steps, each pixel clipped by itself.
    const long long dx = std::llabs((long long)x2 - x1), dy = -std::llabs((long long)y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    long long x = x1, y = y1;
    for (;;) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[size_t(y) * kWidth + size_t(x)] = colour;
        if (x == x2 && y == y2) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Screen::SetPixel(int x, int y, uint8_t colour) {
    if (OnScreen(x, y)) pixels_[size_t(y) * kWidth + x] = colour;
}

Screen::Block Screen::SaveBlock(int x, int y) const {
    Block block{};
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) block[size_t(j) * 16 + i] = Pixel(x + i, y + j);
    return block;
}

void Screen::RestoreBlock(int x, int y, const Block& block) {
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) SetPixel(x + i, y + j, block[size_t(j) * 16 + i]);
}

void Screen::MoveBlock(int sx, int sy, int dx, int dy, int w, int h) {
    // Offsets (i, j) inside the rectangle whose source and target pixels both lie on the
    // screen; the others are not copied.
    const long long SX = sx, SY = sy, DX = dx, DY = dy;
    const long long I0 = std::max({0LL, -SX, -DX}), I1 = std::min({(long long)w, kWidth - SX, kWidth - DX});
    const long long J0 = std::max({0LL, -SY, -DY}), J1 = std::min({(long long)h, kHeight - SY, kHeight - DY});
    if (I0 >= I1 || J0 >= J1) return;
    // From here every offset and position lies on the screen.
    const int i0 = int(I0), i1 = int(I1), j0 = int(J0), j1 = int(J1);
    const size_t run = size_t(i1 - i0);
    auto copyRow = [&](int j) {
        // memmove takes each row left to right or right to left as the overlap needs.
        std::memmove(pixels_.data() + size_t(dy + j) * kWidth + (dx + i0),
                     pixels_.data() + size_t(sy + j) * kWidth + (sx + i0), run);
    };
    // Rows top to bottom when the target lies above the source (or level with it),
    // bottom to top otherwise, so no row is read after it has been overwritten.
    if (dy <= sy)
        for (int j = j0; j < j1; ++j) copyRow(j);
    else
        for (int j = j1 - 1; j >= j0; --j) copyRow(j);
}

} // namespace vortale
