#include "DemoData.h"
#include "AtomicFile.h"
#include "GameGraphicsWriter.h"
#include "Lzexe.h"

#include <QDir>
#include <QString>

#include <cstring>
#include <iterator>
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
        // A modder who edits the graphics as bitmaps keeps the tile table beside them as a
        // file, so the editors show what each tile does on the demo's bitmaps too.
        const std::string table = folder.toStdString() + "/TILEINFO.CK" + std::to_string(episode);
        if (const fileio::FileResult written = fileio::WriteFileAtomic(table, EncodeTileTable(TileTable(episode)));
            !written) {
            error = "cannot write " + table + ": " + written.message;
            return false;
        }
    }
    return true;
}

// An episode outside 1 to 3 yields 0 here, whereas TileCount requires a valid one.
int GameSpriteCount(int episode) {
    static constexpr int counts[] = {119, 134, 148};
    return episode >= 1 && episode <= 3 ? counts[episode - 1] : 0;
}

std::vector<uint8_t> StandInProgram(int episode, const TileTablePlace& place, bool packed) {
    const std::vector<uint8_t> table = EncodeTileTable(TileTable(episode));
    // As long as the released program's image, and full of bytes that no table reading passes.
    static constexpr size_t kImageBytes[3] = {99972, 118160, 127104};
    const size_t total = std::max(kImageBytes[episode - 1], place.address + table.size());
    std::vector<uint8_t> image;
    // Bytes that pack about as well as the released program does (to half its size): code
    // made of a few hundred recurring instruction-like pieces with changing operands, runs
    // of zeros as in its data, and text. No table reading passes them.
    uint32_t state = 0x4B45454Eu + static_cast<uint32_t>(episode);
    auto roll = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::vector<std::vector<uint8_t>> pieces(800);
    for (std::vector<uint8_t>& piece : pieces) {
        piece.resize(2 + roll(7));
        for (uint8_t& b : piece) b = static_cast<uint8_t>(roll(256));
    }
    static const char* const kWords[] = {"Keen ", "level ", "the ", "game ", "press ", "a key ", "score ", "Vorticon ",
                                         "ship ", "part ", "Commander ", "of ", "and ", "file ", "error ", "memory "};
    while (image.size() < total) {
        const uint32_t kind = roll(20);
        if (kind < 13) {
            for (uint32_t i = 0, n = 4 + roll(24); i < n; ++i) {
                const std::vector<uint8_t>& piece = pieces[roll(static_cast<uint32_t>(pieces.size()))];
                image.insert(image.end(), piece.begin(), piece.end());
                if (roll(3) == 0) image.push_back(static_cast<uint8_t>(roll(256)));
            }
        } else if (kind < 17) {
            image.insert(image.end(), 8 + roll(120), uint8_t{0});
        } else {
            for (uint32_t i = 0, n = 3 + roll(12); i < n; ++i) {
                const char* word = kWords[roll(std::size(kWords))];
                image.insert(image.end(), word, word + std::strlen(word));
            }
        }
    }
    image.resize(total);
    // The entry point: mov ax, 4C00h; int 21h.
    const uint8_t quit[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};
    std::copy(std::begin(quit), std::end(quit), image.begin());
    std::copy(table.begin(), table.end(), image.begin() + static_cast<std::ptrdiff_t>(place.address));
    lzexe::PackInput input;
    input.image = image;
    input.ss = static_cast<uint16_t>((image.size() + 15) / 16);
    input.sp = 0x800;
    input.minAlloc = 0x80;
    if (!packed) return lzexe::WriteProgram(input);
    return lzexe::PackProgram(input).file;
}

bool WriteGameFolders(const std::string& dir, std::string& error) {
    for (int episode = 1; episode <= 3; ++episode) {
        std::map<int, QImage> sprites;
        for (const SpriteBitmap& sprite : SpriteBitmaps(episode))
            sprites[std::stoi(sprite.fileName.substr(4, 4))] = sprite.image;
        const GameFileSet files =
            BuildGameFiles(TileSheet(episode), TileCount(episode), sprites, GameSpriteCount(episode), episode == 1);
        const std::string folder = dir + "/game" + std::to_string(episode);
        if (!WriteGameFiles(folder, episode, files, error)) return false;
        // The tile table three ways: in a packed program (as the game is released, here
        // at version 1.31's place), in an unpacked one (at version 1.1's) and as a file.
        std::string name;
        std::vector<uint8_t> bytes;
        switch (episode) {
            case 1: name = "KEEN1.EXE", bytes = StandInProgram(1, TileTablePlaces(1)[0], true); break;
            case 2: name = "KEEN2.EXE", bytes = StandInProgram(2, TileTablePlaces(2)[1], false); break;
            default: name = "TILEINFO.CK3", bytes = EncodeTileTable(TileTable(3)); break;
        }
        if (bytes.empty()) {
            error = "cannot pack the stand-in " + name;
            return false;
        }
        const std::string path = folder + "/" + name;
        if (const fileio::FileResult written = fileio::WriteFileAtomic(path, bytes); !written) {
            error = "cannot write " + path + ": " + written.message;
            return false;
        }
    }
    return true;
}

}  // namespace demo
