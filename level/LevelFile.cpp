#include "LevelFile.h"

#include "FileLookup.h"
#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace levelfile {
namespace {

std::string SystemReason(int err) { return std::strerror(err); }

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Words from a file held in memory.
class SpanSource {
public:
    explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Next(uint16_t& w) {
        if (bytes_.size() - pos_ < 2) return false;
        w = Word(bytes_.data() + pos_);
        pos_ += 2;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Words read from an open file through a buffer, so that a huge file is read only as far
// as the decoder needs.
class FileSource {
public:
    explicit FileSource(const fileio::InputFile& in) : in_(in) {}
    bool Next(uint16_t& w) {
        uint8_t lo, hi;
        if (!Byte(lo) || !Byte(hi)) return false;
        w = static_cast<uint16_t>(lo | (hi << 8));
        return true;
    }
    // Reads up to n bytes (fewer only at the end of the file or on an error).
    std::size_t Read(uint8_t* out, std::size_t n) {
        std::size_t got = 0;
        while (got < n && Byte(out[got])) ++got;
        return got;
    }
    int Error() const { return error_; }

private:
    bool Byte(uint8_t& b) {
        if (pos_ == len_ && !Fill()) return false;
        b = buf_[pos_++];
        return true;
    }
    bool Fill() {
        if (ended_) return false;
        std::size_t n = 0;
        if (!in_.ReadAt(offset_, buf_, sizeof buf_, n)) error_ = errno;
        if (error_ != 0 || n == 0) {
            ended_ = true;
            return false;
        }
        offset_ += n;
        len_ = n;
        pos_ = 0;
        return true;
    }

    const fileio::InputFile& in_;
    uint64_t offset_ = 0;
    uint8_t buf_[65536];
    std::size_t len_ = 0, pos_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// Places decoded words into the planes. The image is addressed by k, the 0-based index of
// a decoded word: [0, 8) header words 8..15, [8, 8 + cells) tile plane, then tile padding
// up to 8 + P, then [8 + P, 8 + P + cells) the info plane. Decoding is over at 8 + P + cells.
class ImageSink {
public:
    ImageSink(LevelImage& image, std::size_t cells)
        : tiles_(image.tiles.data()), info_(image.info.data()), cells_(cells),
          planeWords_(PlaneWords(cells)), end_(8 + planeWords_ + cells) {}

    bool Done() const { return k_ >= end_; }

    // n copies of w; whatever would lie past the last info cell is dropped.
    void Put(uint16_t w, std::size_t n) {
        n = std::min(n, end_ - k_);
        const std::size_t a = k_, b = k_ + n;
        Fill(a, b, 8, 8 + cells_, tiles_, w);
        Fill(a, b, 8 + planeWords_, end_, info_, w);
        k_ = b;
    }
    void PutOne(uint16_t w) {
        if (k_ >= 8 && k_ < 8 + cells_)
            tiles_[k_ - 8] = w;
        else if (k_ >= 8 + planeWords_)
            info_[k_ - 8 - planeWords_] = w;
        ++k_;
    }

private:
    static void Fill(std::size_t a, std::size_t b, std::size_t lo, std::size_t hi, uint16_t* plane,
                     uint16_t w) {
        const std::size_t from = std::max(a, lo), to = std::min(b, hi);
        if (from < to) std::fill(plane + (from - lo), plane + (to - lo), w);
    }

    uint16_t* tiles_;
    uint16_t* info_;
    std::size_t cells_, planeWords_, end_;
    std::size_t k_ = 0;
};

// Empty when a level of width x height cells is at least 1 x 1 and has at most maxCells
// cells, else the reason it is not.
std::string SizeProblem(long long width, long long height, std::size_t maxCells) {
    if (width < 1 || height < 1)
        return "invalid level size " + std::to_string(width) + " x " + std::to_string(height) +
               " (width and height must be at least 1)";
    // Both sides are checked against the cell limit first, so the product cannot overflow.
    const long long limit = static_cast<long long>(std::min<std::size_t>(maxCells, std::size_t{1} << 62));
    if (width > limit || height > limit || width * height > limit)
        return "level size " + std::to_string(width) + " x " + std::to_string(height) + " has " +
               (width <= 1LL << 31 && height <= 1LL << 31 ? std::to_string(width * height) : std::string("too many")) +
               " cells, more than the " + std::to_string(maxCells) + " a level file can hold";
    return {};
}

// Checks the size from the first 8 bytes and sizes the planes. Returns false with a reason.
bool StartImage(const uint8_t* head, std::size_t headLen, std::size_t maxCells, DecodeResult& r) {
    if (headLen < kHeightOffset + 2) {
        r.message = "file too short for a level header (" + std::to_string(headLen) + " bytes, need at least 8)";
        return false;
    }
    const auto width = static_cast<int16_t>(Word(head + kWidthOffset));
    const auto height = static_cast<int16_t>(Word(head + kHeightOffset));
    r.message = SizeProblem(width, height, maxCells);
    if (!r.message.empty()) return false;
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    r.image.width = width;
    r.image.height = height;
    r.image.tiles.assign(cells, 0);
    r.image.info.assign(cells, 0);
    return true;
}

template <class Source>
void DecodeStream(Source& src, DecodeResult& r) {
    ImageSink sink(r.image, r.image.tiles.size());
    uint16_t w = 0, n = 0, v = 0;
    while (!sink.Done() && src.Next(w)) {
        if (w != kMarker) {
            sink.PutOne(w);
            continue;
        }
        // A marker whose count or value is missing ends the file like a missing word.
        if (!src.Next(n) || !src.Next(v)) break;
        sink.Put(v, n);
    }
    r.complete = sink.Done();
}

// Appends words to a byte buffer, growing it only when a token would not fit.
class ByteWriter {
public:
    ByteWriter(std::vector<uint8_t>& bytes, std::size_t sizeHint) : bytes_(bytes) { bytes_.resize(sizeHint); }
    void Word(uint16_t w) {
        Ensure(2);
        Put(w);
    }
    void Run(uint16_t count, uint16_t value) {
        Ensure(6);
        Put(kMarker);
        Put(count);
        Put(value);
    }
    void Finish() { bytes_.resize(pos_); }

private:
    void Ensure(std::size_t n) {
        if (bytes_.size() - pos_ < n) bytes_.resize(std::max(2 * bytes_.size(), pos_ + n));
    }
    void Put(uint16_t w) {
        bytes_[pos_] = static_cast<uint8_t>(w & 0xFF);
        bytes_[pos_ + 1] = static_cast<uint8_t>(w >> 8);
        pos_ += 2;
    }

    std::vector<uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

void EncodePlaneRunLength(ByteWriter& out, const std::vector<uint16_t>& plane) {
    const std::size_t cells = plane.size();
    std::size_t i = 0;
    while (i < cells) {
        const uint16_t current = plane[i];
        std::size_t j = i + 1;
        while (j < cells && plane[j] == current) ++j;
        const std::size_t n = j - i;  // <= kMaxCells, so it fits the count word
        if (n < 4 && current != kMarker)
            for (std::size_t c = 0; c < n; ++c) out.Word(current);
        else
            out.Run(static_cast<uint16_t>(n), current);
        i = j;
    }
}

void EncodePlaneLiteral(ByteWriter& out, const std::vector<uint16_t>& plane) {
    for (uint16_t w : plane) {
        if (w == kMarker)
            out.Run(1, kMarker);
        else
            out.Word(w);
    }
}

// Bytes of a plane written literally: 2 per cell, 4 more per marker value. No run-length
// coding of a plane is longer.
std::size_t LiteralPlaneBytes(const std::vector<uint16_t>& plane) {
    return 2 * plane.size() + 4 * static_cast<std::size_t>(std::count(plane.begin(), plane.end(), kMarker));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecodeResult Decode(std::span<const uint8_t> bytes, std::size_t maxCells) {
    DecodeResult r;
    if (!StartImage(bytes.data(), bytes.size(), maxCells, r)) return r;
    SpanSource src(bytes.size() > kStreamOffset ? bytes.subspan(kStreamOffset) : std::span<const uint8_t>{});
    DecodeStream(src, r);
    r.ok = true;
    return r;
}

DecodeResult DecodeFile(const std::string& path, std::size_t maxCells) {
    DecodeResult r;
    fileio::InputFile in;
    if (const auto opened = in.Open(path); !opened) {
        r.message = opened.message;
        return r;
    }
    auto src = std::make_unique<FileSource>(in);
    uint8_t head[kStreamOffset];
    const std::size_t got = src->Read(head, sizeof head);
    if (src->Error() == 0 && StartImage(head, got, maxCells, r)) {
        DecodeStream(*src, r);
        r.ok = true;
    }
    if (src->Error() != 0) {
        r = DecodeResult{};
        r.message = "cannot read: " + SystemReason(src->Error());
    }
    return r;
}

std::string CheckLevelSize(long long width, long long height) { return SizeProblem(width, height, kMaxCells); }

std::string CheckEncodable(const LevelImage& image) {
    if (std::string why = CheckLevelSize(image.width, image.height); !why.empty()) return why;
    const std::size_t cells = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.tiles.size() != cells || image.info.size() != cells)
        return "planes of " + std::to_string(image.tiles.size()) + " and " + std::to_string(image.info.size()) +
               " cells do not match the level size of " + std::to_string(cells) + " cells";
    return {};
}

EncodeResult Encode(const LevelImage& image, PlaneCoding coding) {
    EncodeResult r;
    r.message = CheckEncodable(image);
    if (!r.message.empty()) return r;

    const std::size_t cells = image.tiles.size();
    const std::size_t planeWords = PlaneWords(cells);
    const std::size_t padding = planeWords - cells;
    // The literal coding's length is known exactly; a run-length coding is never longer,
    // and usually far shorter, so it starts small and grows.
    const std::size_t fixedBytes = kStreamOffset + 6 + 2 * 2 * padding;
    const std::size_t hint = coding == PlaneCoding::Literal
                                 ? fixedBytes + LiteralPlaneBytes(image.tiles) + LiteralPlaneBytes(image.info)
                                 : fixedBytes + cells / 2 + 64;
    ByteWriter out(r.bytes, hint);
    const uint32_t length = static_cast<uint32_t>(32 + 4 * planeWords);
    out.Word(static_cast<uint16_t>(length & 0xFFFF));
    out.Word(static_cast<uint16_t>(length >> 16));
    out.Word(static_cast<uint16_t>(image.width));
    out.Word(static_cast<uint16_t>(image.height));
    out.Word(2);                                          // planes
    for (int i = 0; i < 4; ++i) out.Word(0);              // reserved words 3..6
    out.Word(static_cast<uint16_t>(2 * planeWords));      // plane size in bytes
    out.Run(8, 0);                                        // header words 8..15

    for (const auto* plane : {&image.tiles, &image.info}) {
        if (coding == PlaneCoding::RunLength)
            EncodePlaneRunLength(out, *plane);
        else
            EncodePlaneLiteral(out, *plane);
        for (std::size_t i = 0; i < padding; ++i) out.Word(0);
    }
    out.Finish();
    r.ok = true;
    return r;
}

FileResult WriteLevelFile(const std::string& path, const LevelImage& image, PlaneCoding coding) {
    EncodeResult e = Encode(image, coding);
    if (!e.ok) return {false, e.message};
    return WriteFileAtomic(path, e.bytes);
}

int16_t EpisodeFromPath(const std::string& path) {
    if (path.empty() || !IsDigit(path.back())) return 0;
    return static_cast<int16_t>(path.back() - '0');
}

int16_t NumberFromPath(const std::string& path) {
    std::string folder, name;
    fileio::SplitPath(path, folder, name);
    if (name.size() < 6 || !IsDigit(name[5])) return 0;
    const int first = name[5] - '0';
    if (name.size() >= 7 && IsDigit(name[6])) return static_cast<int16_t>(first * 10 + (name[6] - '0'));
    return static_cast<int16_t>(first);
}

bool LevelFileInFolder(const std::string& folder, int episode, int number) {
    if (number < 1 || number > 99) return false;
    const std::string name = std::string("LEVEL") + char('0' + number / 10) + char('0' + number % 10) + ".CK" +
                             std::to_string(episode);
    return !fileio::FindFileIgnoringCase(folder, name).empty();
}

}  // namespace levelfile
