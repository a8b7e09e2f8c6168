#include "DataFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace vortale {

namespace {

// A cursor over the bytes of the file; every read says whether it was inside the file.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool Seek(uint64_t offset) {
        if (offset > bytes_.size()) return false;
        position_ = size_t(offset);
        return true;
    }
    bool Skip(size_t n) { return Seek(uint64_t(position_) + n); }
    bool Has(size_t n) const { return n <= bytes_.size() - position_; }

    std::optional<uint32_t> U32() {
        if (!Has(4)) return std::nullopt;
        const uint8_t* p = bytes_.data() + position_;
        position_ += 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    // A picture record of its own length: width, height, width*height pixels.
    std::optional<Picture> Record() {
        if (!Has(2)) return std::nullopt;
        const uint8_t w = bytes_[position_], h = bytes_[position_ + 1];
        const size_t n = size_t(w) * h;
        if (!Has(2 + n)) return std::nullopt;
        Picture picture = Take(w, h, position_ + 2, n);
        position_ += 2 + n;
        return picture;
    }

    // A picture record in a slot of fixed length (tiles, glyphs). A record whose
    // size does not fit its slot is left empty, but the slot is still consumed.
    std::optional<Picture> FixedRecord(size_t slot) {
        if (!Has(slot)) return std::nullopt;
        const uint8_t w = bytes_[position_], h = bytes_[position_ + 1];
        const size_t n = size_t(w) * h;
        Picture picture;
        if (2 + n <= slot) picture = Take(w, h, position_ + 2, n);
        position_ += slot;
        return picture;
    }

private:
    Picture Take(uint8_t w, uint8_t h, size_t from, size_t n) const {
        Picture picture;
        picture.width = w;
        picture.height = h;
        picture.pixels.assign(bytes_.begin() + std::ptrdiff_t(from), bytes_.begin() + std::ptrdiff_t(from + n));
        return picture;
    }

    const std::vector<uint8_t>& bytes_;
    size_t position_ = 0;
};

// Moves the reader to the block whose offset is stored in the header at `slot`.
bool SeekToBlock(Reader& reader, size_t slot) {
    if (!reader.Seek(slot)) return false;
    const auto offset = reader.U32();
    return offset && reader.Seek(*offset);
}

bool ValidEpisode(int episode) { return episode >= 1 && episode <= 3; }

} // namespace

std::vector<uint8_t> DataFile::Load() const {
    std::vector<uint8_t> bytes;
    if (path_.empty()) return bytes;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

bool DataFile::ReadFont(std::array<Picture, kGlyphs>& font) const {
    font.fill(Picture{});
    const auto bytes = Load();
    Reader reader(bytes);
    if (!SeekToBlock(reader, 28) || !reader.Skip(4)) return false;
    for (auto& glyph : font) {
        auto record = reader.FixedRecord(kGlyphRecordBytes);
        if (!record) return false;
        glyph = std::move(*record);
    }
    return true;
}

bool DataFile::ReadTiles(int episode, std::array<Picture, kMaxTiles>& tiles, int32_t& count) const {
    tiles.fill(Picture{});
    count = 0;
    if (!ValidEpisode(episode)) return false;
    const auto bytes = Load();
    Reader reader(bytes);
    if (!SeekToBlock(reader, 16 + 4 * size_t(episode - 1))) return false;
    const auto stored = reader.U32();
    if (!stored) return false;
    count = int32_t(*stored);
    // Records past the last kept tile are not read at all.
    const int32_t wanted = count < 0 ? 0 : (count > kMaxTiles ? kMaxTiles : count);
    for (int32_t i = 0; i < wanted; ++i) {
        auto record = reader.FixedRecord(kTileRecordBytes);
        if (!record) return false;
        tiles[size_t(i)] = std::move(*record);
    }
    return true;
}

bool DataFile::ReadSprites(int episode, std::array<Picture, kMaxSprites>& sprites, int32_t& count) const {
    sprites.fill(Picture{});
    count = 0;
    if (!ValidEpisode(episode)) return false;
    const auto bytes = Load();
    Reader reader(bytes);
    if (!SeekToBlock(reader, 4 * size_t(episode - 1))) return false;
    const auto stored = reader.U32();
    if (!stored) return false;
    count = int32_t(*stored);
    const int32_t wanted = count < 0 ? 0 : (count > kMaxSprites ? kMaxSprites : count);
    for (int32_t i = 0; i < wanted; ++i) {
        auto record = reader.Record();
        if (!record) return false;
        sprites[size_t(i)] = std::move(*record);
    }
    return true;
}

bool DataFile::ReadMarkers(Picture& startMarker, Picture& title) const {
    startMarker = Picture{};
    title = Picture{};
    const auto bytes = Load();
    Reader reader(bytes);
    if (!SeekToBlock(reader, 12) || !reader.Skip(4)) return false;
    auto marker = reader.Record();
    if (!marker) return false;
    startMarker = std::move(*marker);
    auto picture = reader.Record();
    if (!picture) return false;
    title = std::move(*picture);
    return true;
}

std::vector<uint8_t> DataFile::ReadExitScreen() const {
    const auto bytes = Load();
    if (bytes.size() < kExitScreenBytes) return {};
    return std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(kExitScreenBytes), bytes.end());
}

std::vector<std::string> InstalledDataFolders() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    const fs::path folder = exe.parent_path();
    return {folder.string(), (folder.parent_path() / "share" / "vortale").string()};
}

std::string FindDataFile(const std::string& workingDirectory, const std::vector<std::string>& installFolders) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    folders.push_back(workingDirectory);
    folders.insert(folders.end(), installFolders.begin(), installFolders.end());
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        std::error_code error;
        const fs::path candidate = fs::path(folder) / kDataFileName;
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return {};
}

std::string MissingDataFileMessage() {
    return "vortale: no vortale.dat in the current folder or beside the program; "
           "build one with: vortale-dat K1DIR K2DIR K3DIR vortale.dat";
}

} // namespace vortale
