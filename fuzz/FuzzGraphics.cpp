// Feeds arbitrary bytes to the graphics loaders as a bitmap, cuts them as a tile sheet and
// as sprite panels, and draws every kind of tile and sprite index at several zooms and
// clipped positions onto 32-bit and other surfaces. Odd sizes, one-pixel pictures and
// huge declared sizes must neither crash the cutting and drawing nor allocate without
// bound.
#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Picture.h"
#include "SpriteSet.h"
#include "TileSet.h"

// Qt's readers complain about every damaged bitmap; those lines would drown the log.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QImage picture;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!DecodePicture(bytes, "fuzz.bmp", picture)) return 0;
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        qint64{picture.width()} * picture.height() > kMaxPicturePixels || picture.width() > kMaxPictureSide ||
        picture.height() > kMaxPictureSide)
        std::abort();

    TileSet tiles;
    tiles.LoadFromPicture(picture);
    if (tiles.Count() < 0 || tiles.Count() > (picture.width() / 16) * (picture.height() / 16)) std::abort();
    SpriteSet sprites;
    sprites.LoadFromPictures({picture, picture, QImage(), picture});
    if (sprites.Count() != 3) std::abort();

    QImage rgb32(70, 50, QImage::Format_RGB32), argb(33, 17, QImage::Format_ARGB32_Premultiplied),
        rgb16(40, 30, QImage::Format_RGB16);
    const int16_t tileIndexes[] = {0, 1, static_cast<int16_t>(tiles.Count() - 1), tiles.Count(), -1, 32767};
    const int positions[][2] = {{0, 0}, {-7, -3}, {65, 45}, {-100000, 5}};
    for (const int16_t zoom : {-4, -2, 0, 1, 3}) {
        tiles.SetZoom(zoom);
        sprites.SetZoom(zoom);
        for (QImage* dest : {&rgb32, &argb, &rgb16}) {
            for (const auto& at : positions) {
                for (const int16_t t : tileIndexes) tiles.Draw(t, *dest, at[0], at[1]);
                for (const int16_t s : {-2, -1, 0, 1, 2, 3})
                    for (const bool opaque : {false, true}) sprites.Draw(s, *dest, at[0], at[1], opaque);
            }
        }
    }
    return 0;
}
