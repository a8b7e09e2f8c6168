// The demo sprite bitmaps: one file per distinct name of the episode's sprite table,
// each three panels wide (sprite, mask, unused). The sprite panel is black outside the
// shape and the mask white there, so that AND-mask then OR-sprite leaves the ground
// visible around it. Every sprite shows its file number.
#include "Canvas.h"
#include "DemoData.h"
#include "SpriteSet.h"

#include <algorithm>
#include <cstdio>

namespace demo {

namespace {

// The file number NNNN of a sprite bitmap called "<episode>sprNNNN.bmp".
int FileNumber(const std::string& fileName) { return std::stoi(fileName.substr(4, 4)); }

// Marks pixels no drawing has reached: they become the transparent outside.
constexpr QRgb kOutside = 0xFF123456;

struct Size {
    int w, h;
};

// Fills the ellipse inscribed in the box. The test is (dx / w)² + (dy / h)² <= 1 multiplied out,
// so it needs no division, with offsets doubled to measure from pixel middles. In a 16 x 16 box at
// 0, column 0 has dx = -15 and is lit only in rows 5 to 10.
void FillEllipse(Canvas& c, int x, int y, int w, int h, int colour) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const long dx = 2 * px + 1 - (2 * x + w), dy = 2 * py + 1 - (2 * y + h);
            if (dx * dx * h * h + dy * dy * w * w <= static_cast<long>(w) * w * h * h) c.Set(px, py, colour);
        }
}

void Eye(Canvas& c, int x, int y) {
    c.Fill(x, y, 3, 3, White);
    c.Set(x + 1, y + 1, Black);
}

// The bright colours are the dark ones plus 8, so LightGreen gives Green. A colour already dark,
// such as Brown, has no darker partner and gets DarkGrey.
int Darker(int colour) { return colour >= DarkGrey ? colour - 8 : DarkGrey; }

// Centred without the halo, an odd pixel going to the right: on 16 columns a three-digit number,
// 11 wide, starts at column 2.
void DrawLabel(Canvas& c, int y, int number) {
    c.NumberOutlined((c.Width() - Canvas::NumberWidth(number)) / 2, y, number, White, Black);
}

// Coordinates are fixed for a 16 x 32 canvas. The label comes last, so it lies on top of the
// shirt.
void DrawPlayer(Canvas& c, int number) {
    c.Fill(4, 0, 8, 5, Yellow);     // helmet
    c.Fill(3, 4, 10, 1, Yellow);    // brim
    c.Fill(4, 5, 8, 6, White);      // face
    c.Set(6, 7, Black);
    c.Set(9, 7, Black);
    c.Fill(6, 9, 4, 1, LightRed);   // mouth
    c.Fill(3, 11, 10, 10, Red);     // shirt
    c.Fill(1, 12, 2, 7, LightRed);  // arms
    c.Fill(13, 12, 2, 7, LightRed);
    c.Fill(4, 21, 3, 7, Blue);      // legs
    c.Fill(9, 21, 3, 7, Blue);
    c.Fill(3, 28, 4, 3, LightRed);  // shoes
    c.Fill(9, 28, 4, 3, LightRed);
    DrawLabel(c, 13, number);
}

void DrawMapPlayer(Canvas& c, int number) {
    FillEllipse(c, 1, 1, 14, 14, Brown);
    FillEllipse(c, 2, 2, 12, 12, Yellow);
    c.Fill(4, 2, 8, 2, White);
    DrawLabel(c, 7, number);
}

// Shapes follow the canvas size. Most bodies are drawn twice, in the dark shade and then one pixel
// smaller in the colour, which leaves a dark outline.
void DrawMonster(Canvas& c, int style, int colour, int number) {
    const int w = c.Width(), h = c.Height();
    const int dark = Darker(colour);
    switch (style) {
        case 0:  // blob
            FillEllipse(c, 0, 0, w, h, dark);
            FillEllipse(c, 1, 1, w - 2, h - 2, colour);
            Eye(c, w / 2 - 4, h / 4);
            Eye(c, w / 2 + 1, h / 4);
            break;
        case 1:  // robot on wheels
            c.Fill(w / 2, 0, 1, 3, LightGrey);
            c.Set(w / 2, 0, LightRed);
            c.Fill(1, 3, w - 2, h - 7, dark);
            c.Fill(2, 4, w - 4, h - 9, colour);
            c.Fill(3, 5, w - 6, 3, LightCyan);
            c.Set(w / 2 - 2, 6, Black);
            c.Set(w / 2 + 1, 6, Black);
            FillEllipse(c, 1, h - 5, 5, 5, DarkGrey);
            FillEllipse(c, w - 6, h - 5, 5, 5, DarkGrey);
            break;
        case 2:  // crawler: a dome on legs
            // The ellipse is centred at row h - 3 and runs past the bottom, where the canvas cuts
            // it off: with h = 24 it is 42 high and 18 rows are lost.
            FillEllipse(c, 0, 0, w, 2 * (h - 3), dark);
            FillEllipse(c, 1, 1, w - 2, 2 * (h - 3) - 2, colour);
            for (int x = 1; x < w; x += 4) c.Fill(x, h - 3, 2, 3, dark);
            c.Fill(0, h - 4, w, 1, dark);
            Eye(c, w / 2 - 4, h / 5);
            Eye(c, w / 2 + 1, h / 5);
            break;
        default:  // flyer with wings
            for (int y = 0; y < h / 2; ++y) {
                // Narrows from w / 2 at the top row towards the bottom. Multiplying before
                // dividing keeps the slope: for 24 x 24 it goes from 12 down to 1.
                const int span = (h / 2 - y) * (w / 2) / (h / 2);
                c.Fill(w / 2 - span, y + h / 4, span, 1, LightGrey);
                c.Fill(w / 2, y + h / 4, span, 1, LightGrey);
            }
            FillEllipse(c, w / 4, 0, w / 2, h, dark);
            FillEllipse(c, w / 4 + 1, 1, w / 2 - 2, h - 2, colour);
            Eye(c, w / 2 - 4, h / 4);
            Eye(c, w / 2 + 1, h / 4);
            break;
    }
    // The robot's number sits 3 rows higher, so that its halo ends at row h - 6, just above the
    // wheels.
    DrawLabel(c, h - 8 - (style == 1 ? 3 : 0), number);
}

// Builds the three-panel bitmap from a drawing on the transparent marker colour.
QImage ThreePanels(const QImage& drawn) {
    const int p = drawn.width(), h = drawn.height();
    QImage out(3 * p, h, QImage::Format_RGB32);
    // Also gives the third panel its content, as the loop writes only the first two.
    out.fill(EgaRgb(Black));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < p; ++x) {
            const QRgb px = drawn.pixel(x, y);
            // Compares with the marker and not with black, so black pixels that were drawn, such
            // as pupils and label halos, stay solid. The marker must therefore never be an EGA
            // colour.
            const bool inside = px != kOutside;
            out.setPixel(x, y, inside ? px : EgaRgb(Black));
            out.setPixel(p + x, y, inside ? EgaRgb(Black) : EgaRgb(White));
        }
    return out;
}

// The inverse of FileNumber, which expects the digits at offset 4; that holds for one-digit
// episodes.
std::string FileName(int episode, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%dspr%04d.bmp", episode, number);
    return name;
}

}  // namespace

// The table's first entry belongs to slot -1, so it is not counted here, and SpriteFileName adds 1
// to reach the right entry.
int SpriteCount(int episode) { return static_cast<int>(SpriteSet::SpriteFiles(episode).size()) - 1; }

std::string SpriteFileName(int episode, int slot) { return SpriteSet::SpriteFiles(episode)[static_cast<size_t>(slot + 1)]; }

// Draws each distinct file once, in the order the table first names it. The first is the map
// player, number 0 among the others is the player, and the rest are monsters.
std::vector<SpriteBitmap> SpriteBitmaps(int episode) {
    // All widths are multiples of 8, so a panel fills whole bytes when packed.
    static constexpr Size sizes[] = {{24, 24}, {32, 32}, {48, 32}, {16, 16}, {32, 24},
                                     {24, 32}, {48, 24}, {32, 16}, {16, 24}, {40, 32}};
    static constexpr int colours[] = {LightGreen, LightRed, LightBlue, Yellow, LightMagenta,
                                      LightCyan, Brown, LightGrey, Green, Magenta};
    std::vector<int> distinct;
    for (const std::string& file : SpriteSet::SpriteFiles(episode))
        if (std::find(distinct.begin(), distinct.end(), FileNumber(file)) == distinct.end())
            distinct.push_back(FileNumber(file));

    std::vector<SpriteBitmap> out;
    // Counts monsters only and picks their looks. In episode 1 the first is 32 x 32, style 1 and
    // LightBlue; the combination repeats after 20 monsters.
    int k = 0;
    for (size_t i = 0; i < distinct.size(); ++i) {
        const int number = distinct[i];
        const bool mapPlayer = i == 0, player = number == 0;
        Size size = mapPlayer ? Size{16, 16} : player ? Size{16, 32} : sizes[(k + episode) % 10];
        QImage drawn(size.w, size.h, QImage::Format_RGB32);
        // Has to come before any drawing, since ThreePanels takes whatever still has this colour
        // as transparent.
        drawn.fill(kOutside);
        Canvas c(drawn, 0, 0, size.w, size.h);
        if (mapPlayer)
            DrawMapPlayer(c, number);
        else if (player)
            DrawPlayer(c, number);
        else {
            DrawMonster(c, (k + episode) % 4, colours[(k + 2 * episode) % 10], number);
            ++k;
        }
        out.push_back({FileName(episode, number), ThreePanels(drawn)});
    }
    return out;
}

}  // namespace demo
