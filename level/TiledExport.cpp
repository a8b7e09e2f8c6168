// Writing a level and its episode's tilesets as a Tiled map (TiledExport.h).
#include "TiledExport.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "Level.h"
#include "Picture.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "TiledMap.h"

namespace tiledmap {
namespace {

namespace fs = std::filesystem;

// Writes a level as a Tiled map: the graphics go out first as PNG files and tileset texts, the map
// text last. ExportLevel sets that order and stops at the first failure, while Writer passes
// pictures and texts through one atomic file write and gathers the outcome in a shared
// ExportResult. Files written before a failure stay on disk, and a newly written map finds its
// tilesets already in place. One vector of pictures feeds both the sprite tileset and the map,
// which keeps their tile ids in step.
class Writer {
public:
    ExportResult result;

    bool Bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        const auto r = fileio::WriteFileAtomic(path, bytes);
        if (!r.ok) return Failed(path, r.message);
        // A warning does not stop the export: the write itself succeeded, so the warning is noted
        // and the call still returns true.
        if (!r.warning.empty()) result.warnings.emplace_back(path, r.warning);
        return true;
    }
    bool Text(const std::string& path, const std::string& text) {
        return Bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    bool Png(const std::string& path, const QImage& picture) {
        // The picture is encoded in memory first, so one that cannot be encoded leaves an existing
        // file at path as it was.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) return Failed(path, "cannot encode the picture as PNG");
        return Bytes(path, std::vector<uint8_t>(png.begin(), png.end()));
    }
    // Returns false so that a caller can record the failure and leave in one statement; result.ok
    // keeps its default of false.
    bool Failed(const std::string& path, const std::string& why) {
        result.file = path;
        result.message = why;
        return false;
    }
};

}  // namespace

ExportResult ExportLevel(const Level& level, const TileSet& tiles, const SpriteSet& sprites, const std::string& mapPath) {
    Writer w;
    const int episode = level.Episode();
    const fs::path map(mapPath);
    // A bare file name has an empty parent path, and "." then stands for the working directory.
    const fs::path folder = map.parent_path().empty() ? fs::path(".") : map.parent_path();
    const std::string stem = "ck" + std::to_string(episode);
    const std::string spriteFolder = stem + "-sprites";
    std::error_code ec;
    fs::create_directories(folder / spriteFolder, ec);
    if (ec) {
        w.Failed((folder / spriteFolder).string(), "cannot make the folder: " + ec.message());
        return w.result;
    }

    // The tile sheet as loaded, whether from bitmaps or from the game's files.
    TileSheet sheet;
    sheet.name = stem + " tiles";
    sheet.image = stem + "-tiles.png";
    sheet.imageWidth = tiles.Tiles().width();
    sheet.imageHeight = tiles.Tiles().height();
    sheet.columns = tiles.TilesPerRow();
    sheet.count = tiles.Count();
    if (!w.Png((folder / sheet.image).string(), tiles.Tiles()) ||
        !w.Text((folder / (stem + "-tiles.tsx")).string(), TileSheetTsx(sheet)))
        return w.result;

    SpritePictures pictures;
    pictures.name = stem + " sprites";
    for (int slot = -1; slot < sprites.Count(); ++slot) {
        SpritePicture p;
        const QImage picture = sprites.TransparentPicture(static_cast<int16_t>(slot));
        if (!picture.isNull()) {
            p.image = spriteFolder + "/slot" + std::to_string(slot) + ".png";
            p.width = picture.width();
            p.height = picture.height();
            if (!w.Png((folder / p.image).string(), picture)) return w.result;
        }
        // Pushed even when the slot has no picture: the index gives the tile id, so a skipped
        // entry would shift the ids of later slots.
        pictures.pictures.push_back(p);
    }
    // The filler: one tile of the colour the editors fill a missing tile with.
    QImage filler(kTileSide, kTileSide, QImage::Format_RGB32);
    filler.fill(ButtonShadowColour());
    pictures.filler = {spriteFolder + "/filler.png", kTileSide, kTileSide};
    if (!w.Png((folder / pictures.filler.image).string(), filler) ||
        !w.Text((folder / (stem + "-sprites.tsx")).string(), SpritePicturesTsx(pictures)))
        return w.result;

    // Has to outlive the MapTmx call below, because input.tiles and input.info are spans into its
    // planes.
    const levelfile::LevelImage image = level.Image();
    MapInput input;
    input.episode = episode;
    input.number = level.Number();
    input.width = image.width;
    input.height = image.height;
    input.tiles = image.tiles;
    input.info = image.info;
    input.tilesTsx = stem + "-tiles.tsx";
    input.spritesTsx = stem + "-sprites.tsx";
    input.tileCount = tiles.Count();
    input.spritePictures = pictures.pictures;
    if (!w.Text(mapPath, MapTmx(input))) return w.result;
    w.result.ok = true;
    return w.result;
}

}  // namespace tiledmap
