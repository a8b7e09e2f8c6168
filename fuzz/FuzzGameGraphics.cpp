// Feeds arbitrary bytes to the reader of the game's graphics files. The input is an
// EGAHEAD and a second file: byte 0 and 1 give the length of the EGAHEAD part (little-
// endian, cut to what there is), the rest is read both as an EGALATCH and as an
// EGASPRIT, through the header's flags and through the plain-or-coded size test, and its
// LZW codes are decoded on their own too. Damaged tables, plane sizes, positions past an
// end, codes past the table and lengths that disagree must give a message, never a
// crash, a hang or an allocation beyond the planes the header may declare.
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "GameGraphics.h"
#include "Lzw.h"
#include "Picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t headBytes = std::min<std::size_t>(data[0] | std::size_t{data[1]} << 8, size - 2);
    const std::span<const uint8_t> head(data + 2, headBytes);
    const std::span<const uint8_t> rest(data + 2 + headBytes, size - 2 - headBytes);

    // The codes alone, with a length the input cannot make huge.
    uint32_t length = 0;
    if (lzw::CodedLength(rest, length)) {
        std::vector<uint8_t> out;
        std::string why;
        const uint32_t bounded = std::min<uint32_t>(length, 1u << 20);
        if (lzw::Decode(rest, bounded, out, why) ? out.size() != bounded : why.empty()) std::abort();
    }

    GameGraphics game;
    const AssetResult opened = game.ReadHeader(head, "EGAHEAD.CK1");
    if (!opened) {
        if (opened.message.find("EGAHEAD.CK1") == std::string::npos) std::abort();
        return 0;
    }
    const EgaHeader& h = game.Header();
    if (h.latchPlaneSize > GameGraphics::kMaxPlaneBytes || h.spritePlaneSize > GameGraphics::kMaxPlaneBytes ||
        h.sprites.size() != h.spriteCount)
        std::abort();

    PictureBudget budget;
    QImage sheet;
    if (const AssetResult tiles = game.TilesFrom(rest, "EGALATCH.CK1", sheet, budget); tiles) {
        const int rows = (h.tileCount + 12) / 13;
        if (h.tileCount > 0 && (sheet.width() != 208 || sheet.height() != 16 * rows)) std::abort();
    } else if (tiles.message.empty() || tiles.message.find('\n') != std::string::npos) {
        std::abort();
    }

    // Some sprite numbers of the table, one past it, and one twice.
    std::vector<int> numbers;
    for (int n = 0; n < h.spriteCount && n < 24; ++n) numbers.push_back(n);
    if (!numbers.empty()) numbers.push_back(numbers.front());
    if (data[0] & 1) numbers.push_back(h.spriteCount);
    std::vector<QImage> bitmaps;
    if (const AssetResult sprites = game.SpritesFrom(rest, "EGASPRIT.CK1", numbers, bitmaps, budget); sprites) {
        if (bitmaps.size() != numbers.size()) std::abort();
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const EgaSprite& s = h.sprites[static_cast<std::size_t>(numbers[i])];
            const bool empty = s.widthBytes == 0 || s.height == 0;
            if (bitmaps[i].isNull() != empty) std::abort();
            if (!empty && (bitmaps[i].width() != 24 * s.widthBytes || bitmaps[i].height() != s.height)) std::abort();
        }
    } else if (sprites.message.empty()) {
        std::abort();
    }
    if (budget.Left() < 0) std::abort();
    return 0;
}
