#include "DataFileWriter.h"

namespace vortale {

namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void AppendRecord(std::vector<uint8_t>& out, const Picture& picture) {
    out.push_back(picture.width);
    out.push_back(picture.height);
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
}

// Where the header keeps the offset of a block.
constexpr size_t SlotOf(size_t entry) { return 4 * entry; }

} // namespace

std::vector<uint8_t> AssembleDataFile(const DataFileContents& contents) {
    std::vector<uint8_t> out(DataFile::kHeaderBytes, 0);
    // A block of a count and as many pictures, found through the header slot at `slot`.
    const auto appendCounted = [&out](size_t slot, const std::vector<Picture>& pictures) {
        PatchU32(out, slot, uint32_t(out.size()));
        AppendU32(out, uint32_t(pictures.size()));
        for (const Picture& picture : pictures) AppendRecord(out, picture);
    };
    for (size_t e = 0; e < 3; ++e) appendCounted(SlotOf(DataFile::kSpriteEntry + e), contents.sprites[e]);

    PatchU32(out, SlotOf(DataFile::kMarkerEntry), uint32_t(out.size()));
    AppendU32(out, 0);
    AppendRecord(out, contents.startMarker);
    AppendRecord(out, contents.title);

    for (size_t e = 0; e < 3; ++e) appendCounted(SlotOf(DataFile::kTileEntry + e), contents.tiles[e]);

    PatchU32(out, SlotOf(DataFile::kFontEntry), uint32_t(out.size()));
    AppendU32(out, 0);
    for (const Picture& glyph : contents.font) AppendRecord(out, glyph);

    // Always exactly the size the editor takes from the end of the file.
    std::vector<uint8_t> screen = contents.exitScreen;
    screen.resize(kExitScreenBytes, 0);
    out.insert(out.end(), screen.begin(), screen.end());
    return out;
}

} // namespace vortale
