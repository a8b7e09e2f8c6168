#include "DemoData.h"
#include "GameGraphicsWriter.h"

#include <QDir>
#include <QString>

#include <map>

namespace demo {

namespace {

bool SaveBitmap(const QImage& image, const QString& path, std::string& error) {
    // 24-bit colour: every reader of .bmp files takes it, and all pixels are EGA colours.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

bool MakeFolder(const QString& path, std::string& error) {
    if (!QDir().mkpath(path)) {
        error = "cannot create folder " + path.toStdString();
        return false;
    }
    return true;
}

}  // namespace

bool WriteGraphics(const std::string& dir, std::string& error) {
    for (int episode = 1; episode <= 3; ++episode) {
        const QString folder = QString::fromStdString(dir) + QStringLiteral("/k%1").arg(episode);
        if (!MakeFolder(folder, error)) return false;
        if (!SaveBitmap(TileSheet(episode), folder + QStringLiteral("/%1til0000.bmp").arg(episode), error))
            return false;
        for (const SpriteBitmap& sprite : SpriteBitmaps(episode))
            if (!SaveBitmap(sprite.image, folder + '/' + QString::fromStdString(sprite.fileName), error))
                return false;
    }
    return true;
}

int GameSpriteCount(int episode) {
    static constexpr int counts[] = {119, 134, 148};
    return episode >= 1 && episode <= 3 ? counts[episode - 1] : 0;
}

bool WriteGameFolders(const std::string& dir, std::string& error) {
    for (int episode = 1; episode <= 3; ++episode) {
        std::map<int, QImage> sprites;
        for (const SpriteBitmap& sprite : SpriteBitmaps(episode))
            sprites[std::stoi(sprite.fileName.substr(4, 4))] = sprite.image;
        const GameFileSet files =
            BuildGameFiles(TileSheet(episode), TileCount(episode), sprites, GameSpriteCount(episode), episode == 1);
        if (!WriteGameFiles(dir + "/game" + std::to_string(episode), episode, files, error)) return false;
    }
    return true;
}

}  // namespace demo
