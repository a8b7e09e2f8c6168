#include "DataFile.h"

#include "InputFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace vortale {

// The open file, its size and its header; copies of a DataFile share it.
struct DataFileSource {
    fileio::InputFile file;
    std::string openError;  // why it could not be opened, "" when open
    uint64_t size = 0;
    std::array<uint32_t, 8> header{};
    bool headerRead = false;
    // Byte ranges of the blocks read so far, so the exit screen can be checked against them.
    std::vector<std::pair<uint64_t, uint64_t>> blocks;
};

namespace {

// A cursor over the file; every read says whether it was inside the file.
class Reader {
public:
    explicit Reader(const fileio::InputFile& file, uint64_t size) : file_(file), size_(size) {}

    bool Seek(uint64_t offset) {
        if (offset > size_) return false;
        position_ = offset;
        return true;
    }
    bool Skip(uint64_t n) { return n <= size_ - position_ && Seek(position_ + n); }
    bool Has(uint64_t n) const { return n <= size_ - position_; }
    uint64_t Position() const { return position_; }

    // Exactly n bytes from the position on, or false (nothing consumed).
    bool Bytes(uint8_t* into, size_t n) {
        if (!Has(n)) return false;
        size_t got = 0;
        if (!file_.ReadAt(position_, into, n, got) || got != n) return false;
        position_ += n;
        return true;
    }

    std::optional<uint32_t> U32() {
        uint8_t p[4];
        if (!Bytes(p, 4)) return std::nullopt;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    // A picture record of its own length: width, height, width*height pixels.
    std::optional<Picture> Record() {
        uint8_t size[2];
        if (!Has(2)) return std::nullopt;
        const uint64_t start = position_;
        if (!Bytes(size, 2)) return std::nullopt;
        Picture picture;
        picture.width = size[0];
        picture.height = size[1];
        picture.pixels.resize(size_t(size[0]) * size[1]);
        if (!Bytes(picture.pixels.data(), picture.pixels.size())) {
            position_ = start;
            return std::nullopt;
        }
        return picture;
    }

    // Whole slots of fixed length (tiles, glyphs), as many of `count` as the file holds,
    // read at once. A record whose size does not fit its slot is left empty, but the slot
    // is still consumed.
    template <typename Put>
    size_t FixedRecords(size_t slot, size_t count, Put put) {
        const size_t whole = size_t(std::min<uint64_t>(count, (size_ - position_) / slot));
        std::vector<uint8_t> bytes(whole * slot);
        if (!Bytes(bytes.data(), bytes.size())) return 0;
        for (size_t i = 0; i < whole; ++i) {
            const uint8_t* r = bytes.data() + i * slot;
            const size_t n = size_t(r[0]) * r[1];
            Picture picture;
            if (2 + n <= slot) {
                picture.width = r[0];
                picture.height = r[1];
                picture.pixels.assign(r + 2, r + 2 + n);
            }
            put(i, std::move(picture));
        }
        return whole;
    }

private:
    const fileio::InputFile& file_;
    uint64_t size_;
    uint64_t position_ = 0;
};

bool ValidEpisode(int episode) { return episode >= 1 && episode <= 3; }

std::string EpisodeBlock(int episode, const char* what) {
    return "episode " + std::to_string(episode) + " " + what;
}

} // namespace

void DataFile::SetPath(std::string path) {
    path_ = std::move(path);
    source_.reset();
    warnings_.clear();
    told_.clear();
}

DataFileSource& DataFile::Open() const {
    if (source_) return *source_;
    source_ = std::make_shared<DataFileSource>();
    DataFileSource& s = *source_;
    if (path_.empty()) {
        s.openError = "no file name";
        return s;
    }
    if (const auto opened = s.file.Open(path_); !opened) {
        s.openError = opened.message;
        Warn(s.openError);
        return s;
    }
    s.size = s.file.Size();
    Reader reader(s.file, s.size);
    uint8_t header[kHeaderBytes];
    if (!reader.Bytes(header, sizeof header)) {
        Warn("header past the end of the file (" + std::to_string(s.size) + " bytes)");
        return s;
    }
    for (size_t i = 0; i < s.header.size(); ++i)
        s.header[i] = uint32_t(header[4 * i]) | uint32_t(header[4 * i + 1]) << 8 |
                      uint32_t(header[4 * i + 2]) << 16 | uint32_t(header[4 * i + 3]) << 24;
    s.headerRead = true;
    return s;
}

void DataFile::Warn(const std::string& problem) const {
    if (std::find(told_.begin(), told_.end(), problem) != told_.end()) return;
    told_.push_back(problem);
    warnings_.push_back(problem);
}

std::string DataFile::TakeWarnings() const {
    if (warnings_.empty()) return "";
    std::string line = std::filesystem::path(path_).filename().string() + ": ";
    for (size_t i = 0; i < warnings_.size(); ++i) line += (i ? "; " : "") + warnings_[i];
    warnings_.clear();
    return line;
}

namespace {

// One block being read: a reader at the block the header points to, and what to note
// when it ends early (a warning, and that the block runs to the end of the file) or
// whole (where it ends).
class Block {
public:
    template <typename WarnFn>
    Block(DataFileSource& source, size_t slot, std::string what, WarnFn warn)
        : source_(source), what_(std::move(what)), warn_(warn), reader_(source.file, source.size) {
        if (!source.headerRead) return;
        found_ = reader_.Seek(source.header[slot]);
        start_ = reader_.Position();
        if (!found_) warn_(what_ + " past the end of the file (" + std::to_string(source.size) + " bytes)");
    }
    bool Found() const { return found_; }
    Reader& Read() { return reader_; }

    // The block's 32-bit count, with a warning when it is outside 0..max; nullopt when
    // the file ends first.
    std::optional<int32_t> Count(int32_t max) {
        const auto stored = reader_.U32();
        if (!stored) return std::nullopt;
        const int32_t count = int32_t(*stored);
        if (count < 0 || count > max)
            warn_(what_ + ": count " + std::to_string(count) + " out of range (0.." + std::to_string(max) + ")");
        return count;
    }
    bool Cut() {
        warn_(what_ + " past the end of the file (" + std::to_string(source_.size) + " bytes)");
        source_.blocks.emplace_back(start_, source_.size);
        return false;
    }
    bool Whole() {
        source_.blocks.emplace_back(start_, reader_.Position());
        return true;
    }

private:
    DataFileSource& source_;
    std::string what_;
    std::function<void(const std::string&)> warn_;
    Reader reader_;
    bool found_ = false;
    uint64_t start_ = 0;
};

} // namespace

bool DataFile::ReadFont(std::array<Picture, kGlyphs>& font) const {
    font.fill(Picture{});
    Block block(Open(), kFontEntry, "font", [this](const std::string& p) { Warn(p); });
    if (!block.Found()) return false;
    if (!block.Read().Skip(4)) return block.Cut();
    const size_t read = block.Read().FixedRecords(kGlyphRecordBytes, kGlyphs, [&](size_t i, Picture p) {
        font[i] = std::move(p);
    });
    return read < size_t(kGlyphs) ? block.Cut() : block.Whole();
}

bool DataFile::ReadTiles(int episode, std::array<Picture, kMaxTiles>& tiles, int32_t& count) const {
    tiles.fill(Picture{});
    count = 0;
    if (!ValidEpisode(episode)) return false;
    Block block(Open(), kTileEntry + size_t(episode - 1), EpisodeBlock(episode, "tiles"),
                [this](const std::string& p) { Warn(p); });
    if (!block.Found()) return false;
    const auto stored = block.Count(kMaxTiles);
    if (!stored) return block.Cut();
    // Records past the last kept tile are not read at all.
    const size_t wanted = size_t(std::clamp<int32_t>(*stored, 0, kMaxTiles));
    const size_t read = block.Read().FixedRecords(kTileRecordBytes, wanted, [&](size_t i, Picture p) {
        tiles[i] = std::move(p);
    });
    count = int32_t(read);
    return read < wanted ? block.Cut() : block.Whole();
}

bool DataFile::ReadSprites(int episode, std::array<Picture, kMaxSprites>& sprites, int32_t& count) const {
    sprites.fill(Picture{});
    count = 0;
    if (!ValidEpisode(episode)) return false;
    Block block(Open(), kSpriteEntry + size_t(episode - 1), EpisodeBlock(episode, "sprites"),
                [this](const std::string& p) { Warn(p); });
    if (!block.Found()) return false;
    const auto stored = block.Count(kMaxSprites);
    if (!stored) return block.Cut();
    const int32_t wanted = std::clamp<int32_t>(*stored, 0, kMaxSprites);
    for (int32_t i = 0; i < wanted; ++i) {
        auto record = block.Read().Record();
        if (!record) return block.Cut();
        sprites[size_t(i)] = std::move(*record);
        count = i + 1;
    }
    return block.Whole();
}

bool DataFile::ReadMarkers(Picture& startMarker, Picture& title) const {
    startMarker = Picture{};
    title = Picture{};
    Block block(Open(), kMarkerEntry, "markers", [this](const std::string& p) { Warn(p); });
    if (!block.Found()) return false;
    if (!block.Read().Skip(4)) return block.Cut();
    auto marker = block.Read().Record();
    if (!marker) return block.Cut();
    startMarker = std::move(*marker);
    auto picture = block.Read().Record();
    if (!picture) return block.Cut();
    title = std::move(*picture);
    return block.Whole();
}

std::vector<uint8_t> DataFile::ReadExitScreen() const {
    DataFileSource& s = Open();
    if (!s.openError.empty()) return {};
    // A file already found damaged has had its warning; the missing screen adds none.
    const bool quiet = !told_.empty();
    const auto Warn = [&](const std::string& problem) {
        if (!quiet) this->Warn(problem);
    };
    if (s.size < kHeaderBytes + kExitScreenBytes) {
        Warn("no exit screen: the file is too short to hold one (" + std::to_string(s.size) + " bytes)");
        return {};
    }
    // The blocks every start-up reads tell whether the tail is an exit screen or the
    // middle of something else.
    std::array<Picture, kGlyphs> font;
    ReadFont(font);
    Picture marker, title;
    ReadMarkers(marker, title);
    const uint64_t screenStart = s.size - kExitScreenBytes;
    if (s.blocks.empty()) {
        Warn("no exit screen: no block of the file could be read");
        return {};
    }
    for (const auto& [from, to] : s.blocks) {
        if (to > screenStart && from < s.size) {
            Warn("no exit screen: the last " + std::to_string(kExitScreenBytes) + " bytes hold other data");
            return {};
        }
    }
    std::vector<uint8_t> cells(kExitScreenBytes);
    Reader reader(s.file, s.size);
    if (!reader.Seek(screenStart) || !reader.Bytes(cells.data(), cells.size())) return {};
    return cells;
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
