#include "DemoData.h"

#include <QDir>
#include <QString>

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

}  // namespace demo
