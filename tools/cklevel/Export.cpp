// cklevel export FILE --graphics DIR -o MAP.tmx
//
// Writes the level as a Tiled map (TiledMap.h) with its episode's two tilesets beside it:
// ckN-tiles.tsx with the tile sheet ckN-tiles.png, and ckN-sprites.tsx, an image
// collection of the pictures in ckN-sprites/ (transparent where the masks are), with the
// filler tile that stands for tile numbers the sheet does not have. Files of an earlier
// export are replaced.
#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "EpisodeGraphics.h"
#include "Level.h"
#include "Picture.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "TiledMap.h"

namespace cklevel {
namespace {

namespace fs = std::filesystem;

struct ExportArgs {
    std::string level, graphics, out;
};

bool ParseExportArgs(const Args& args, ExportArgs& e, std::string& why) {
    int positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--graphics" || a == "-o") && i + 1 >= args.size()) {
            why = a + " needs a value";
            return false;
        }
        if (a == "--graphics") {
            e.graphics = args[++i];
        } else if (a == "-o") {
            e.out = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            why = "unknown option " + a;
            return false;
        } else if (positionals++ == 0) {
            e.level = a;
        }
    }
    if (positionals != 1) {
        why = positionals == 0 ? "missing the level file" : "too many arguments";
        return false;
    }
    if (e.graphics.empty()) {
        why = "missing --graphics DIR (the episode's game folder or its folder of bitmaps)";
        return false;
    }
    if (e.out.empty() || e.out == "-") {
        why = "missing -o MAP.tmx (a file: the tilesets are written beside it)";
        return false;
    }
    return true;
}

int WritePng(const std::string& path, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return Fail(path, "cannot encode the picture as PNG");
    return WriteOutput(path, std::vector<uint8_t>(png.begin(), png.end()));
}

int WriteText(const std::string& path, const std::string& text) {
    return WriteOutput(path, std::vector<uint8_t>(text.begin(), text.end()));
}

int RunExport(const Args& args) {
    ExportArgs e;
    std::string why;
    if (!ParseExportArgs(args, e, why)) return UsageError(why);

    Level level;
    if (const int status = LoadEpisodeLevel(e.level, level); status != kOk) return status;
    const int episode = level.Episode();
    TileSet tiles;
    SpriteSet sprites;
    if (const int status = LoadEpisodeGraphics(e.level, e.graphics, episode, tiles, sprites); status != kOk)
        return status;
    const std::string digit = std::to_string(episode);
    std::error_code ec;

    const fs::path mapPath(e.out);
    const fs::path folder = mapPath.parent_path().empty() ? fs::path(".") : mapPath.parent_path();
    const std::string stem = "ck" + digit;
    const std::string spriteFolder = stem + "-sprites";
    fs::create_directories(folder / spriteFolder, ec);
    if (ec) return Fail((folder / spriteFolder).string(), "cannot make the folder: " + ec.message());

    // The tile sheet as loaded, whether from bitmaps or from the game's files.
    tiledmap::TileSheet sheet;
    sheet.name = stem + " tiles";
    sheet.image = stem + "-tiles.png";
    sheet.imageWidth = tiles.Tiles().width();
    sheet.imageHeight = tiles.Tiles().height();
    sheet.columns = tiles.TilesPerRow();
    sheet.count = tiles.Count();
    if (int s = WritePng((folder / sheet.image).string(), tiles.Tiles()); s != kOk) return s;
    if (int s = WriteText((folder / (stem + "-tiles.tsx")).string(), tiledmap::TileSheetTsx(sheet)); s != kOk) return s;

    tiledmap::SpritePictures pictures;
    pictures.name = stem + " sprites";
    for (int slot = -1; slot < sprites.Count(); ++slot) {
        tiledmap::SpritePicture p;
        const QImage picture = sprites.TransparentPicture(static_cast<int16_t>(slot));
        if (!picture.isNull()) {
            p.image = spriteFolder + "/slot" + std::to_string(slot) + ".png";
            p.width = picture.width();
            p.height = picture.height();
            if (int s = WritePng((folder / p.image).string(), picture); s != kOk) return s;
        }
        pictures.pictures.push_back(p);
    }
    // The filler: one tile of the colour the editors fill a missing tile with.
    QImage filler(tiledmap::kTileSide, tiledmap::kTileSide, QImage::Format_RGB32);
    filler.fill(ButtonShadowColour());
    pictures.filler = {spriteFolder + "/filler.png", tiledmap::kTileSide, tiledmap::kTileSide};
    if (int s = WritePng((folder / pictures.filler.image).string(), filler); s != kOk) return s;
    if (int s = WriteText((folder / (stem + "-sprites.tsx")).string(), tiledmap::SpritePicturesTsx(pictures)); s != kOk)
        return s;

    const levelfile::LevelImage image = level.Image();
    tiledmap::MapInput map;
    map.episode = episode;
    map.number = level.Number();
    map.width = image.width;
    map.height = image.height;
    map.tiles = image.tiles;
    map.info = image.info;
    map.tilesTsx = stem + "-tiles.tsx";
    map.spritesTsx = stem + "-sprites.tsx";
    map.tileCount = tiles.Count();
    map.spritePictures = pictures.pictures;
    return WriteText(e.out, tiledmap::MapTmx(map));
}

const RegisterCommand registered{{"export", "export FILE --graphics DIR -o MAP.tmx",
                                  "write a level as a Tiled map with its episode's tilesets beside it", &RunExport}};

}  // namespace
}  // namespace cklevel
