// cklevel render FILE --graphics DIR [--zoom Z] [--no-sprites] -o OUT.png
//
// Draws a whole level with the episode graphics found in DIR (a folder of exported
// bitmaps or the game's own folder), as the windowed editor's
// edit area would at that zoom, and writes the picture as PNG (-o - for standard output). The picture is exactly
// Width x Height cells of 16 x 2^Z pixels. --no-sprites leaves the objects out: the tiles alone.
#include <QBuffer>
#include <QImage>
#include <QString>

#include <string>

#include "Commands.h"
#include "EpisodeGraphics.h"
#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace cklevel {
namespace {

constexpr long kMinZoom = -4;  // one pixel a cell
constexpr long kMaxZoom = 2;   // 64 pixels a cell
// Largest picture drawn, in pixels (512 MiB at 4 bytes a pixel). The largest level the
// editors make, 170 x 170 cells, is 10 880 pixels a side at zoom 2 and fits.
constexpr long long kMaxPixels = 1LL << 27;
// The PNG encoder refuses a picture more than this many pixels wide or high (libpng's
// limit unless a program raises it), however little memory the picture takes.
constexpr long long kMaxPngSide = 1000000;

struct RenderArgs {
    std::string level, graphics, out;
    int zoom = 0;
    bool sprites = true;
};

bool ParseRenderArgs(const Args& args, RenderArgs& r, std::string& why) {
    bool haveGraphics = false, haveOut = false;
    int positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--graphics" || a == "--zoom" || a == "-o";
        if (takesValue && i + 1 >= args.size()) {
            why = a + " needs a value";
            return false;
        }
        if (a == "--graphics") {
            r.graphics = args[++i];
            haveGraphics = true;
        } else if (a == "-o") {
            r.out = args[++i];
            haveOut = true;
        } else if (a == "--zoom") {
            long z = 0;
            if (!ParseNumber(args[++i], kMinZoom, kMaxZoom, z)) {
                why = "--zoom must be a whole number from " + std::to_string(kMinZoom) + " to " +
                      std::to_string(kMaxZoom) + ", not '" + args[i] + "'";
                return false;
            }
            r.zoom = static_cast<int>(z);
        } else if (a == "--no-sprites") {
            r.sprites = false;
        } else if (a.size() > 1 && a[0] == '-') {
            why = "unknown option " + a;
            return false;
        } else if (positionals++ == 0) {
            r.level = a;
        }
    }
    if (positionals != 1) {
        why = positionals == 0 ? "missing the level file" : "too many arguments";
        return false;
    }
    if (!haveGraphics || r.graphics.empty()) {
        why = "missing --graphics DIR (the episode's game folder or its folder of bitmaps)";
        return false;
    }
    if (!haveOut || r.out.empty()) {
        why = "missing -o OUT.png";
        return false;
    }
    return true;
}

// Side of the picture in pixels: cells of 16 x 2^zoom pixels.
long long PictureSide(int cells, int zoom) {
    const long long pixels = 16LL * cells;
    return zoom >= 0 ? pixels << zoom : pixels >> -zoom;
}

// Empty when a picture of w x h pixels can be drawn and stored as PNG, else why not.
std::string PictureProblem(long long w, long long h) {
    const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
    if (w < 1 || h < 1) return "a picture of " + size + " is empty";
    if (w > kMaxPngSide || h > kMaxPngSide)
        return "a picture of " + size + " cannot be stored as PNG (at most " + std::to_string(kMaxPngSide) +
               " pixels a side)";
    if (w * h > kMaxPixels)
        return "a picture of " + size + " is too large (at most " + std::to_string(kMaxPixels) + " pixels)";
    return {};
}

int RunRender(const Args& args) {
    RenderArgs r;
    std::string why;
    if (!ParseRenderArgs(args, r, why)) return UsageError(why);

    Level level;
    if (const int status = LoadEpisodeLevel(r.level, level); status != kOk) return status;
    const int episode = level.Episode();

    // Refused before any picture is made: the largest zoom that fits is the advice.
    if (const std::string problem = PictureProblem(PictureSide(level.Width(), r.zoom), PictureSide(level.Height(), r.zoom));
        !problem.empty()) {
        int fits = r.zoom - 1;
        while (fits > kMinZoom && !PictureProblem(PictureSide(level.Width(), fits), PictureSide(level.Height(), fits)).empty())
            --fits;
        return Fail(r.level, problem + "; --zoom " + std::to_string(fits) + " would fit");
    }

    TileSet tiles;
    SpriteSet sprites;
    if (const int status = LoadEpisodeGraphics(r.level, r.graphics, episode, tiles, sprites); status != kOk)
        return status;
    tiles.SetZoom(static_cast<int16_t>(r.zoom));
    sprites.SetZoom(tiles.Zoom());

    const long long w = PictureSide(level.Width(), r.zoom), h = PictureSide(level.Height(), r.zoom);
    QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (picture.isNull())
        return Fail(r.level, "not enough memory for a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels; choose a smaller --zoom");
    level.Display(picture, 0, 0, tiles, sprites, 0, 0, -1, -1, r.sprites ? Level::kBothPlanes : Level::kTilePlane);

    // Encoded in memory, then written in one step (or to standard output for "-"), so a
    // full disk gives an error and never a cut or empty picture.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return Fail(r.out, "cannot encode the picture as PNG");
    return WriteOutput(r.out, std::vector<uint8_t>(png.begin(), png.end()));
}

const RegisterCommand registered{{"render", "render FILE --graphics DIR [--zoom Z] [--no-sprites] -o OUT.png",
                                  "draw a whole level with the episode's graphics to a PNG picture", &RunRender}};

}  // namespace
}  // namespace cklevel
