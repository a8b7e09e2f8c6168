/*
 * Turns DOS program files into a memory image with a relocation list, and turns such an image back
 * into a packed or a plain file. ReadProgram checks the MZ header, then either copies the image
 * and relocation table as they stand or hands over to Unpack, which decodes the compressed stream
 * first and the packed relocation table second, because relocations are checked against the
 * unpacked size. Decoding runs through one Decoder state that FastTokens and CheckedToken take
 * turns to advance, so both must read control bits and data bytes in exactly the same order.
 * PackProgram goes the other way through EncodeStream and StreamWriter, then runs the decoder over
 * its own stream to measure the memory an in-place unpacking needs. Failures come back as message
 * text, not as exceptions thrown here.
 */
#include "Lzexe.h"

#include <algorithm>
#include <cstring>

namespace lzexe {

namespace {

// A long copy stores 8192 minus the distance in 13 bits, so the distances it can express are 1 to
// 8192.
constexpr std::size_t kWindow = 8192;     // how far back a copy may reach
// The length byte of a long copy holds the length minus one, so 255 stands for 256 and nothing
// longer fits.
constexpr std::size_t kMaxCopy = 256;
constexpr uint16_t kCodeOffset = 0x0E;     // the unpacking code, after the 14-byte header
constexpr uint16_t kRelocationTable = 0x158;
constexpr std::size_t kPackedHeaderBytes = 0x20;
// The unpacker renormalises its 16-bit offsets at a segment mark; the packer puts one in
// before either offset reaches this.
constexpr int64_t kOffsetLimit = 0xF000;

// Reads a little-endian word without a bounds check; the caller must know that at + 1 lies inside
// b.
uint16_t Word(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Overwrites two bytes that must already exist, unlike AppendWord, which grows the vector.
void PutWord(std::vector<uint8_t>& b, std::size_t at, uint16_t w) {
    b[at] = static_cast<uint8_t>(w & 0xFF);
    b[at + 1] = static_cast<uint8_t>(w >> 8);
}

void AppendWord(std::vector<uint8_t>& b, uint16_t w) {
    b.push_back(static_cast<uint8_t>(w & 0xFF));
    b.push_back(static_cast<uint8_t>(w >> 8));
}

// The size test comes first because the mark fills bytes 0x1C to 0x1F, the last four of the 32.
// Both byte orders of the signature are accepted, as in ReadProgram.
bool HasMark(std::span<const uint8_t> file, const char* mark) {
    return file.size() >= kPackedHeaderBytes && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M')) &&
           std::memcmp(file.data() + 0x1C, mark, 4) == 0;
}

struct DecodeLimits {
    std::size_t maxOutput = 0;
    // When set, the output may never run further ahead of the stream bytes read than this:
    // under DOS the output would overwrite stream bytes not yet read.
    bool inPlace = false;
    // Bytes between the start of the output and the start of the stream once the stream has been
    // moved up. Output byte p and stream byte q share an address when p equals room + q, so
    // produced minus pos may reach room but not pass it.
    int64_t room = 0;
};

// Going asks for another token, and FastTokens also returns it when too little of the stream is
// left for its unchecked reads. End is the only success; Decode turns the others into messages.
enum class Token { Going, End, Cut, BeforeStart, TooLong, Overrun };

// The decoding under way. Control bits come from 16-bit words, low bit first; the next word
// is read as soon as the last bit of a word is taken, before the token's data bytes.
struct Decoder {
    const uint8_t* in = nullptr;
    std::size_t size = 0, pos = 0;
    // The control bits not yet used, shifted down so that the next one is bit 0; left counts them
    // and is back above zero after each successful refill.
    uint32_t word = 0;
    int left = 0;
    uint8_t* out = nullptr;
    std::size_t produced = 0, maxOutput = 0;
    std::size_t distance = 0; // of a copy reaching before the start
    int64_t ahead = 0;        // furthest the output ran ahead of the stream read
};

// The most stream bytes one token can read: a control word and three data bytes.
constexpr std::size_t kTokenBytes = 8;
// Output room behind the declared size that copies in chunks may write into.
constexpr std::size_t kCopySlack = 8;

// Decodes tokens while at least kTokenBytes of the stream are left, so that no read needs
// a check; the state is kept in locals (the output's bytes could alias anything).
Token FastTokens(Decoder& d, const DecodeLimits& limits) {
    const uint8_t* const in = d.in;
    const std::size_t size = d.size;
    std::size_t pos = d.pos, produced = d.produced;
    uint32_t word = d.word;
    int left = d.left;
    uint8_t* const out = d.out;
    const std::size_t maxOutput = d.maxOutput;
    int64_t ahead = d.ahead;
    Token result = Token::Going;
    // The refill happens right after the sixteenth bit, even in the middle of a token. Delaying it
    // until the next bit is wanted would take the token's data bytes from the place where the
    // control word stands.
    auto bit = [&]() {
        const uint32_t b = word & 1;
        word >>= 1;
        if (--left == 0) {
            word = static_cast<uint32_t>(in[pos] | (in[pos + 1] << 8));
            pos += 2;
            left = 16;
        }
        return b;
    };
    // pos never passes size, so the unsigned subtraction cannot wrap. A token takes at most four
    // control bits and so at most one refill, which keeps its reads within the bytes tested here.
    while (size - pos >= kTokenBytes) {
        if (bit()) {
            if (produced >= maxOutput) {
                result = Token::TooLong;
                break;
            }
            out[produced++] = in[pos++];
        } else {
            std::size_t length = 0, distance = 0;
            if (!bit()) {
                // Two bits give lengths 2 to 5, high bit first, and the byte gives distances 1 to
                // 256. Bits 1 and 0 with byte 0xFC mean length 4 from 4 bytes back.
                const uint32_t high = bit();
                const uint32_t low = bit();
                length = 2 * high + low + 2;
                distance = 256 - std::size_t{in[pos++]};
            } else {
                const uint8_t lo = in[pos], hi = in[pos + 1];
                pos += 2;
                // The upper five bits of hi extend lo to 13 bits, and the lower three hold a short
                // length. With lo 0xF0 and hi 0xFB the value is 31 * 256 + 240 = 8176, so the
                // distance is 16, and the low bits 3 give length 5.
                distance = kWindow - (256 * std::size_t(hi >> 3) + lo);
                if ((hi & 7) != 0) {
                    length = std::size_t(hi & 7) + 2;
                } else {
                    const uint8_t x = in[pos++];
                    if (x == 0) {
                        result = Token::End;
                        break;
                    }
                    // Skipping the check at the loop's end loses nothing: a mark writes no output
                    // and only moves the read position on, so the lead over the stream shrinks.
                    if (x == 1) continue; // a segment mark: only the DOS unpacker's offsets change
                    length = std::size_t(x) + 1;
                }
            }
            // Must come before the pointer to - distance is formed, which would otherwise point in
            // front of the buffer. With nothing produced yet, every copy fails here.
            if (distance > produced) {
                d.distance = distance;
                result = Token::BeforeStart;
                break;
            }
            // Written as a subtraction from maxOutput, which produced never exceeds, so it cannot
            // wrap. It also bounds the chunked copy below to the slack.
            if (length > maxOutput - produced) {
                result = Token::TooLong;
                break;
            }
            uint8_t* const to = out + produced;
            const uint8_t* const from = to - distance;
            if (distance >= 8) {
                // Eight bytes at a time, never more than the distance: each chunk reads only
                // bytes already written. The last chunk may run up to 7 bytes past the copy,
                // into the slack behind maxOutput, and is overwritten later.
                for (std::size_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
            } else {
                // With distance 1 and length 5 the last byte is written five times, each step
                // reading what the step before wrote. An eight-byte chunk would read bytes that
                // are not there yet.
                for (std::size_t i = 0; i < length; ++i) to[i] = from[i]; // a near copy repeats its bytes
            }
            produced += length;
        }
        const int64_t now = static_cast<int64_t>(produced) - static_cast<int64_t>(pos);
        // Testing the room only at a new maximum is enough: ahead starts at 0 and Unpack's room is
        // never negative, so the first lead beyond the room is also a new maximum.
        if (now > ahead) {
            ahead = now;
            if (limits.inPlace && now > limits.room) {
                result = Token::Overrun;
                break;
            }
        }
    }
    // The locals go back on every way out of the loop, since CheckedToken continues from them and
    // Decode reports pos, produced and ahead.
    d.pos = pos;
    d.produced = produced;
    d.word = word;
    d.left = left;
    d.ahead = ahead;
    return result;
}

// One token with every read checked, for the stream's last bytes.
Token CheckedToken(Decoder& d, const DecodeLimits& limits) {
    auto word = [&]() {
        if (d.size - d.pos < 2) return false;
        d.word = static_cast<uint32_t>(d.in[d.pos] | (d.in[d.pos + 1] << 8));
        d.pos += 2;
        d.left = 16;
        return true;
    };
    // Returns false when the bit was the last of its word and no further word can be read. That
    // already counts as a cut stream, because even the end mark still needs data bytes after its
    // control bits.
    auto bit = [&](uint32_t& b) {
        b = d.word & 1;
        d.word >>= 1;
        return --d.left != 0 || word();
    };
    auto byte = [&](uint8_t& b) {
        if (d.pos >= d.size) return false;
        b = d.in[d.pos++];
        return true;
    };
    uint32_t b = 0;
    if (!bit(b)) return Token::Cut;
    std::size_t length = 0, distance = 0;
    if (b == 1) {
        uint8_t literal = 0;
        if (!byte(literal)) return Token::Cut;
        if (d.produced >= d.maxOutput) return Token::TooLong;
        d.out[d.produced++] = literal;
    } else {
        if (!bit(b)) return Token::Cut;
        if (b == 0) {
            uint32_t high = 0, low = 0;
            uint8_t back = 0;
            if (!bit(high) || !bit(low) || !byte(back)) return Token::Cut;
            length = 2 * high + low + 2;
            distance = 256 - std::size_t{back};
        } else {
            uint8_t lo = 0, hi = 0;
            if (!byte(lo) || !byte(hi)) return Token::Cut;
            distance = kWindow - (256 * std::size_t(hi >> 3) + lo);
            if ((hi & 7) != 0) {
                length = std::size_t(hi & 7) + 2;
            } else {
                uint8_t x = 0;
                if (!byte(x)) return Token::Cut;
                if (x == 0) return Token::End;
                if (x == 1) return Token::Going;
                length = std::size_t(x) + 1;
            }
        }
        if (distance > d.produced) {
            d.distance = distance;
            return Token::BeforeStart;
        }
        if (length > d.maxOutput - d.produced) return Token::TooLong;
        // Byte by byte, so overlapping copies repeat correctly and nothing is written past the
        // copy's own end.
        for (std::size_t i = 0; i < length; ++i, ++d.produced) d.out[d.produced] = d.out[d.produced - distance];
    }
    const int64_t now = static_cast<int64_t>(d.produced) - static_cast<int64_t>(d.pos);
    d.ahead = std::max(d.ahead, now);
    return limits.inPlace && now > limits.room ? Token::Overrun : Token::Going;
}

// The decoder behind DecodeStream and ReadProgram; maxAhead (when given) is the furthest the
// output ran ahead of the stream bytes read, after any token.
std::string Decode(std::span<const uint8_t> stream, const DecodeLimits& limits, std::vector<uint8_t>& out,
                   std::size_t* used, int64_t* maxAhead) {
    Decoder d;
    d.maxOutput = std::min(limits.maxOutput, kMaxImageBytes);
    // The slack takes the overshoot of chunked copies. The resize after the loop drops it along
    // with the unused room, and leaves the bytes decoded before a failure in out.
    out.assign(d.maxOutput + kCopySlack, 0);
    d.in = stream.data();
    d.size = stream.size();
    d.out = out.data();
    Token token = Token::Cut;
    if (d.size >= 2) {
        d.word = static_cast<uint32_t>(d.in[0] | (d.in[1] << 8));
        d.pos = 2;
        d.left = 16;
        // FastTokens does the bulk and stops near the end of the stream; CheckedToken then takes
        // one token at a time, with FastTokens returning at once in between. A stream of fewer
        // than two bytes never gets here and is reported as cut.
        do {
            token = FastTokens(d, limits);
            if (token == Token::Going) token = CheckedToken(d, limits);
        } while (token == Token::Going);
    }
    out.resize(d.produced);
    switch (token) {
    case Token::End:
        // The optional results are set on success only; after a failure the caller's variables
        // keep their old values.
        if (used) *used = d.pos;
        if (maxAhead) *maxAhead = d.ahead;
        return "";
    case Token::BeforeStart:
        return "a copy at unpacked byte " + std::to_string(d.produced) + " reaches " + std::to_string(d.distance) +
               " bytes back, before the start";
    case Token::TooLong:
        return "the unpacked program would pass its declared size of " + std::to_string(limits.maxOutput) + " bytes";
    case Token::Overrun:
        return "the unpacked program would overwrite its packed stream before reading it (the header's extra room "
               "is too small)";
    default:
        return "the packed stream is cut short (" + std::to_string(stream.size()) + " bytes, no end mark)";
    }
}

// LZEXE's packed relocation table: a cursor moving forward through the image; each entry
// moves it and names the word there, apart from the entries that move a whole segment or
// end the table.
std::string DecodeRelocations(std::span<const uint8_t> table, std::size_t imageBytes, std::vector<uint32_t>& out) {
    uint32_t segment = 0, offset = 0;
    std::size_t at = 0;
    const std::string noEnd = "the packed relocation table has no end mark";
    while (true) {
        if (at >= table.size()) return noEnd;
        // A byte from 1 to 255 is the move itself. A 0 announces a word, in which 0 skips 0xFFF
        // paragraphs without naming a position, 1 ends the table and anything else is a longer
        // move. The bytes 05, 00 00 01 name position 5 and then, 256 further on, 261.
        uint32_t move = table[at++];
        if (move == 0) {
            if (at + 2 > table.size()) return noEnd;
            move = Word(table, at);
            at += 2;
            if (move == 0) {
                segment += 0xFFF;
                continue;
            }
            if (move == 1) return "";
        }
        // The carry into segment below leaves offset at 0 to 15, so the cursor keeps its place
        // while the next move has nearly the whole 16-bit range.
        offset = (offset + move) & 0xFFFF; // the unpacker adds in 16 bits
        segment += offset >> 4;
        offset &= 15;
        const uint64_t position = uint64_t(segment) * 16 + offset;
        if (position + 2 > imageBytes)
            return "a relocation at byte " + std::to_string(position) + " lies outside the unpacked program of " +
                   std::to_string(imageBytes) + " bytes";
        out.push_back(static_cast<uint32_t>(position));
    }
}

// The reads go up to offset 0x19 unchecked, so ReadProgram makes sure of 0x1C bytes first.
MzHeader ParseHeader(std::span<const uint8_t> f) {
    MzHeader h;
    h.lastPageBytes = Word(f, 0x02);
    h.pages = Word(f, 0x04);
    h.relocationCount = Word(f, 0x06);
    h.headerParagraphs = Word(f, 0x08);
    h.minAlloc = Word(f, 0x0A);
    h.maxAlloc = Word(f, 0x0C);
    h.ss = Word(f, 0x0E);
    h.sp = Word(f, 0x10);
    h.ip = Word(f, 0x14);
    h.cs = Word(f, 0x16);
    h.relocationOffset = Word(f, 0x18);
    return h;
}

// The packed image must start right after the MZ header, since the CS there counts paragraphs from
// that point. A failure empties the program, so no partly decoded image leaves with ok false.
ProgramResult Unpack(const MzHeader& mz, std::span<const uint8_t> packedImage, ProgramResult result) {
    const std::size_t size = packedImage.size();
    const uint32_t codeStart = uint32_t(mz.cs) * 16;
    auto fail = [&](std::string why) {
        result.ok = false;
        result.message = std::move(why);
        result.program = {};
        return result;
    };
    // Every field read below lies in these 14 bytes, so this has to hold before the first of them
    // is read.
    if (codeStart + kCodeOffset > size)
        return fail("the unpacker's header at byte " + std::to_string(codeStart) + " lies outside the packed program of " +
                    std::to_string(size) + " bytes");
    const std::span<const uint8_t> lz = packedImage.subspan(codeStart);
    Program& p = result.program;
    p.ip = Word(lz, 0);
    p.cs = Word(lz, 2);
    p.sp = Word(lz, 4);
    p.ss = Word(lz, 6);
    const uint16_t streamParagraphs = Word(lz, 8), extra = Word(lz, 10), tablesEnd = Word(lz, 12);
    if (tablesEnd < kRelocationTable)
        return fail("the unpacker's header gives its code and tables " + std::to_string(tablesEnd) + " bytes, fewer than the code's " +
                    std::to_string(kRelocationTable));
    if (codeStart + tablesEnd > size)
        return fail("the unpacker's tables end at byte " + std::to_string(codeStart + tablesEnd) + ", past the packed program of " +
                    std::to_string(size) + " bytes");
    // The stream ends where the code segment starts and its length is counted back from there. A
    // larger count would wrap the subtraction that finds its start.
    if (streamParagraphs > mz.cs)
        return fail("the unpacker's header gives a stream of " + std::to_string(streamParagraphs) +
                    " paragraphs, more than the " + std::to_string(mz.cs) + " before its code");

    // The unpacker runs extra paragraphs above its place in the file, at mz.cs + extra, and the
    // output has to end below it. That address is therefore the declared limit.
    const std::size_t declared = std::min<std::size_t>((std::size_t(mz.cs) + extra) * 16, kMaxImageBytes);
    DecodeLimits limits;
    limits.maxOutput = declared;
    limits.inPlace = true;
    // The stream begins at paragraph mz.cs - streamParagraphs and is moved up by extra before it
    // is read. With cs 20, extra 60 and 20 stream paragraphs the room is 60 * 16 = 960 bytes.
    limits.room = (int64_t(mz.cs) + extra - streamParagraphs) * 16;
    const std::span<const uint8_t> stream =
        packedImage.subspan(std::size_t(mz.cs - streamParagraphs) * 16, std::size_t(streamParagraphs) * 16);
    if (std::string why = Decode(stream, limits, p.image, nullptr, nullptr); !why.empty()) return fail(why);

    const std::span<const uint8_t> table = lz.subspan(kRelocationTable, tablesEnd - kRelocationTable);
    if (std::string why = DecodeRelocations(table, p.image.size(), p.relocations); !why.empty()) return fail(why);
    // The entry point is relative to the unpacked image, so it can only be checked now that its
    // size is known.
    if (uint64_t(p.cs) * 16 + p.ip >= p.image.size())
        return fail("the unpacked program's entry point " + std::to_string(p.cs) + ":" + std::to_string(p.ip) +
                    " lies outside its " + std::to_string(p.image.size()) + " bytes");
    p.packed = true;
    result.ok = true;
    return result;
}

// Literal, short copy, long copy: how each token goes into the stream.
class StreamWriter {
public:
    StreamWriter() { Reserve(); }

    void Literal(uint8_t b) {
        Bit(1);
        out_.push_back(b);
    }
    // distance 1..256, length 2..5
    void ShortCopy(std::size_t distance, std::size_t length) {
        Bit(0);
        Bit(0);
        // The length goes out as length - 2 in two bits, high bit first, the order both decoders
        // read: length 4 gives 1 then 0.
        Bit(static_cast<int>((length - 2) >> 1));
        Bit(static_cast<int>((length - 2) & 1));
        out_.push_back(static_cast<uint8_t>(256 - distance));
    }
    // distance 1..8192, length 3..256; length 0 writes the end mark, 1 a segment mark
    void LongCopy(std::size_t distance, std::size_t length) {
        Bit(0);
        Bit(1);
        const std::size_t value = kWindow - distance;
        uint8_t hi = static_cast<uint8_t>((value >> 8) << 3);
        // Lengths 3 to 9 fit the low three bits as 1 to 7; zero there says that a third byte
        // follows. Distance 300 with length 20 gives the value 7892, so the bytes are D4, F0 and
        // 19. Length 2 must not be passed, as its third byte would be 1, the segment mark.
        const bool inline3to9 = length >= 3 && length <= 9;
        if (inline3to9) hi = static_cast<uint8_t>(hi | (length - 2));
        out_.push_back(static_cast<uint8_t>(value & 0xFF));
        out_.push_back(hi);
        if (!inline3to9) out_.push_back(static_cast<uint8_t>(length <= 1 ? length : length - 1));
    }
    // Stores the control word that is still being filled, its unused bits zero. Without this step
    // its reserved place would keep the zeros put there by Reserve. To be called once, after the
    // last token and before Take.
    void End() {
        LongCopy(kWindow, 0);
        PutWord(out_, control_, word_);
    }
    std::size_t Size() const { return out_.size(); }
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    // Holds a place for the next control word at the current end. Data bytes are appended behind
    // it, and the word is filled in once its 16 bits are known.
    void Reserve() {
        control_ = out_.size();
        AppendWord(out_, 0);
        word_ = 0;
        bits_ = 0;
    }
    void Bit(int bit) {
        word_ = static_cast<uint16_t>(word_ | (bit << bits_));
        if (++bits_ == 16) {
            PutWord(out_, control_, word_);
            Reserve(); // the unpacker reads the next word at once, before the token's data
        }
    }

    std::vector<uint8_t> out_;
    std::size_t control_ = 0;
    uint16_t word_ = 0;
    int bits_ = 0;
};

} // namespace

uint32_t MzHeader::FileBytes() const {
    // Zero pages has its own case because pages - 1 would wrap. Three pages with 100 bytes in the
    // last give 2 * 512 + 100 = 1124.
    if (pages == 0) return 0;
    return lastPageBytes == 0 ? uint32_t(pages) * 512 : (uint32_t(pages) - 1) * 512 + lastPageBytes;
}

bool IsPacked(std::span<const uint8_t> file) { return HasMark(file, "LZ91"); }

ProgramResult ReadProgram(std::span<const uint8_t> file) {
    ProgramResult result;
    auto fail = [&](std::string why) {
        result.message = std::move(why);
        result.program = {};
        return result;
    };
    if (file.size() < 0x1C || !((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M')))
        return fail("not a DOS program (no MZ header)");
    const MzHeader mz = ParseHeader(file);
    if (mz.lastPageBytes >= 512)
        return fail("the MZ header says its last page holds " + std::to_string(mz.lastPageBytes) + " bytes, more than a page");
    const uint32_t length = mz.FileBytes();
    // A file longer than its header says is accepted; the bytes beyond length are left out of the
    // image.
    if (length > file.size())
        return fail("the MZ header gives " + std::to_string(length) + " bytes, the file holds " + std::to_string(file.size()));
    const uint32_t headerBytes = uint32_t(mz.headerParagraphs) * 16;
    // Also turns away a header with no pages, whose length of 0 is smaller than any header size
    // that passes the first test.
    if (headerBytes < 0x1C || headerBytes > length)
        return fail("the MZ header gives a header of " + std::to_string(headerBytes) + " bytes in a program of " +
                    std::to_string(length));
    if (length - headerBytes > kMaxImageBytes)
        return fail("the program is " + std::to_string(length - headerBytes) + " bytes, more than DOS can load");
    // Asked before IsPacked so that the older format gets its own message instead of being read as
    // a plain program.
    if (HasMark(file, "LZ09")) return fail("packed with LZEXE 0.90, which is not read; unpack the program first");
    const std::span<const uint8_t> image = file.subspan(headerBytes, length - headerBytes);
    result.program.headerBytes = headerBytes;
    if (IsPacked(file)) {
        result = Unpack(mz, image, std::move(result));
        if (result.ok) result.program.headerBytes = headerBytes;
        return result;
    }

    Program& p = result.program;
    p.image.assign(image.begin(), image.end());
    p.ip = mz.ip;
    p.cs = mz.cs;
    p.sp = mz.sp;
    p.ss = mz.ss;
    // Once the whole table is known to lie inside the program, the loop below can read its entries
    // without further checks.
    if (uint64_t(mz.relocationOffset) + uint64_t(mz.relocationCount) * 4 > length)
        return fail("the MZ header's relocation table of " + std::to_string(mz.relocationCount) +
                    " entries runs past the end of the program");
    p.relocations.reserve(mz.relocationCount);
    for (uint32_t i = 0; i < mz.relocationCount; ++i) {
        const std::size_t at = mz.relocationOffset + 4 * std::size_t(i);
        // An entry is an offset word followed by a segment word: offset 5 with segment 16 is
        // position 261. The largest sum, 0x10FFEF, fits 32 bits.
        const uint32_t position = uint32_t(Word(file, at + 2)) * 16 + Word(file, at);
        if (uint64_t(position) + 2 > p.image.size())
            return fail("relocation " + std::to_string(i + 1) + " points at byte " + std::to_string(position) +
                        ", outside the program's " + std::to_string(p.image.size()) + " bytes");
        p.relocations.push_back(position);
    }
    result.ok = true;
    return result;
}

std::string DecodeStream(std::span<const uint8_t> stream, std::size_t maxOutput, std::vector<uint8_t>& out,
                         std::size_t* streamUsed) {
    DecodeLimits limits;
    // Capped here as well as in Decode, so that the message about too much output names the limit
    // in force. inPlace stays false: the stream is decoded into a separate buffer, where nothing
    // can be overwritten.
    limits.maxOutput = std::min(maxOutput, kMaxImageBytes);
    return Decode(stream, limits, out, streamUsed, nullptr);
}

// At each position the longest earlier match wins, without looking ahead for a better one. Empty
// data gives only the end mark, the bytes 02 00 00 00 00.
std::vector<uint8_t> EncodeStream(std::span<const uint8_t> data) {
    StreamWriter w;
    const std::size_t n = data.size();
    // Chains of earlier positions with the same two bytes, nearest first.
    std::vector<int32_t> head(65536, -1), previous(n, -1);
    auto insert = [&](std::size_t at) {
        // The last byte starts no pair, so it has no key and Word would read past the data.
        if (at + 1 >= n) return;
        const uint16_t key = Word(data, at);
        previous[at] = head[key];
        head[key] = static_cast<int32_t>(at);
    };
    // The unpacker's 16-bit offsets, modelled as DOS runs it: where the write and the read
    // offsets were last set back.
    int64_t writeBase = 0, readBase = 0;
    std::size_t i = 0;
    while (i < n) {
        const int64_t written = static_cast<int64_t>(i), read = static_cast<int64_t>(w.Size());
        // Tested before every token. One token writes at most 256 bytes and reads only a few, so
        // both offsets stay well below 0x10000 until the next test.
        if (written - writeBase >= kOffsetLimit || read - readBase >= kOffsetLimit) {
            w.LongCopy(kWindow, 1);
            // Leaves the write offset at 0x2000 plus its old low four bits, so that a copy can
            // still reach the full 8192 bytes back within the segment. At written 0xF005 with base
            // 0 the new base is 0xD000 and the offset 0x2005.
            writeBase = written - ((written - writeBase) & 15) - 0x2000;
            const int64_t after = static_cast<int64_t>(w.Size());
            // Taken after the mark is written, since the unpacker has read the mark by the time it
            // sets its offset back. Nothing behind the read position is needed again, so only the
            // low four bits remain.
            readBase = after - ((after - readBase) & 15);
        }
        std::size_t bestLength = 0, bestDistance = 0;
        if (i + 1 < n) {
            const std::size_t limit = std::min(kMaxCopy, n - i);
            // Bounds the search on data such as long runs of one byte, where nearly every earlier
            // position shares the key.
            int steps = 256;
            for (int32_t j = head[Word(data, i)]; j >= 0 && steps-- > 0; j = previous[static_cast<std::size_t>(j)]) {
                const std::size_t distance = i - static_cast<std::size_t>(j);
                // The chain runs from near to far, so every later candidate would be out of reach
                // too.
                if (distance > kWindow) break;
                std::size_t length = 0;
                while (length < limit && data[static_cast<std::size_t>(j) + length] == data[i + length]) ++length;
                // Strictly longer, so among equal lengths the nearest wins, which is also the
                // likeliest to fit a short copy. A match may run on past i: for six equal bytes
                // the first is a literal and the rest one copy of distance 1 and length 5.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
            }
        }
        std::size_t taken = 1;
        // A short copy costs 4 bits and a byte, cheaper than even two literals. A two-byte match
        // further back than 256 falls through to a literal, because the long form cannot express
        // length 2.
        if (bestLength >= 2 && bestLength <= 5 && bestDistance <= 256) {
            w.ShortCopy(bestDistance, bestLength);
            taken = bestLength;
        } else if (bestLength >= 3) {
            w.LongCopy(bestDistance, bestLength);
            taken = bestLength;
        } else {
            w.Literal(data[i]);
        }
        // The positions inside a copy are entered too, so later matches can start there. This
        // happens only after the search, so that a position never finds itself.
        for (std::size_t k = 0; k < taken; ++k) insert(i + k);
        i += taken;
    }
    w.End();
    return w.Take();
}

PackResult PackProgram(const PackInput& input) {
    PackResult result;
    auto fail = [&](std::string why) {
        result.message = std::move(why);
        return result;
    };
    const std::size_t imageBytes = input.image.size();
    if (imageBytes == 0 || imageBytes > kMaxImageBytes) return fail("a program of " + std::to_string(imageBytes) + " bytes cannot be packed");
    if (uint64_t(input.cs) * 16 + input.ip >= imageBytes) return fail("the entry point lies outside the program");

    std::vector<uint32_t> positions = input.relocations;
    // The packed table's cursor only moves forward, so the positions must be in ascending order.
    std::sort(positions.begin(), positions.end());
    // A repeated position would need a move of 0, which the table reads as the start of a longer
    // entry. A relocation at position 0 is refused below for the same reason.
    if (std::adjacent_find(positions.begin(), positions.end()) != positions.end())
        return fail("two relocations at one position cannot be packed");
    if (!positions.empty() && (positions.front() == 0 || uint64_t(positions.back()) + 2 > imageBytes))
        return fail("a relocation at position 0 or outside the program cannot be packed");
    std::vector<uint8_t> table;
    uint32_t segment = 0, offset = 0;
    for (const uint32_t position : positions) {
        uint32_t move = position - (segment * 16 + offset);
        // offset is at most 15, so move is at least 0xFFF1 here and at least 1 is left after the
        // subtraction, never the reserved 0. Position 0x12345 from the start becomes one skip of
        // 0xFFF0 and a move of 0x2355.
        while (offset + move > 0xFFFF) {
            table.insert(table.end(), {0, 0, 0});
            segment += 0xFFF;
            move -= 0xFFF0;
        }
        if (move <= 255) {
            table.push_back(static_cast<uint8_t>(move));
        } else {
            // Only moves above 255 get the word form, so a move cannot be mistaken for the words 0
            // and 1 that mean skip and end.
            table.push_back(0);
            AppendWord(table, static_cast<uint16_t>(move));
        }
        offset += move;
        segment += offset >> 4;
        offset &= 15;
    }
    table.insert(table.end(), {0, 1, 0});

    std::vector<uint8_t> stream = EncodeStream(input.image);
    const std::size_t streamParagraphs = (stream.size() + 15) / 16;
    const std::size_t tablesEnd = kRelocationTable + table.size();
    if (streamParagraphs > 0xFFFF || tablesEnd > 0xFFFF) return fail("the program is too large to pack");
    // The stream has to fill whole paragraphs, as the code segment starts right after it. Decoding
    // stops at the end mark and does not read the zeros as tokens.
    stream.resize(streamParagraphs * 16, 0);

    // The extra room: enough for the whole output below the unpacker, and for the output
    // never to catch up with the stream it is read from (the stream ends at the code, which
    // is moved up by the extra room first); at least what LZEXE itself gives.
    std::vector<uint8_t> check;
    int64_t ahead = 0;
    DecodeLimits limits;
    limits.maxOutput = kMaxImageBytes;
    // Besides confirming the unpacked size, this run measures ahead, which the extra room below is
    // worked out from.
    if (std::string why = Decode(stream, limits, check, nullptr, &ahead); !why.empty() || check.size() != imageBytes)
        return fail("the packed stream does not give the program back" + (why.empty() ? std::string() : ": " + why));
    const int64_t c = static_cast<int64_t>(streamParagraphs);
    // For a 1000-byte image, 20 stream paragraphs and a lead of 700 bytes the four values are 0,
    // 44, 43 and 60, so extra is 60. The reader's room is then extra * 16, because the stream
    // starts at paragraph 0 of the packed image.
    int64_t extra = std::max<int64_t>({0, (ahead + 15) / 16, (static_cast<int64_t>(imageBytes) + 15) / 16 - c,
                                      static_cast<int64_t>(imageBytes) / 16 - c + 18});
    if (c + extra > 0xFFFF) return fail("the program is too large to pack");

    const uint16_t cs = static_cast<uint16_t>(c);
    std::vector<uint8_t> code(tablesEnd, 0);
    PutWord(code, 0, input.ip);
    PutWord(code, 2, input.cs);
    PutWord(code, 4, input.sp);
    PutWord(code, 6, input.ss);
    PutWord(code, 8, cs);
    PutWord(code, 10, static_cast<uint16_t>(extra));
    PutWord(code, 12, static_cast<uint16_t>(tablesEnd));
    // In place of the unpacking code: mov ax, 4C00h; int 21h (the program ends at once).
    const uint8_t standIn[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};
    std::copy(std::begin(standIn), std::end(standIn), code.begin() + kCodeOffset);
    std::copy(table.begin(), table.end(), code.begin() + kRelocationTable);

    const std::size_t packedImage = stream.size() + code.size();
    const std::size_t fileBytes = kPackedHeaderBytes + packedImage;
    // The stack goes above the moved-up code and tables. Its 0x80 bytes are the 8 paragraphs added
    // in top, which is also kept at least as high as the memory the original program asks for.
    const int64_t ss = c + extra + static_cast<int64_t>((tablesEnd + 15) / 16);
    const int64_t imageParagraphs = static_cast<int64_t>((packedImage + 15) / 16);
    const int64_t top = std::max<int64_t>(ss + 8, static_cast<int64_t>((imageBytes + 15) / 16) + input.minAlloc);
    if (ss > 0xFFFF || fileBytes > 0xFFFF * 512) return fail("the program is too large to pack");

    std::vector<uint8_t>& f = result.file;
    f.assign(kPackedHeaderBytes, 0);
    f[0] = 'M';
    f[1] = 'Z';
    // A remainder of 0 means a full last page, the way FileBytes reads it. A file of 699 bytes
    // gives 187 and 2 pages, and 512 + 187 is 699 again.
    PutWord(f, 0x02, static_cast<uint16_t>(fileBytes % 512));
    PutWord(f, 0x04, static_cast<uint16_t>((fileBytes + 511) / 512));
    PutWord(f, 0x08, kPackedHeaderBytes / 16);
    // DOS counts minAlloc on top of the image in the file, so only the part of top beyond the
    // packed image is asked for, and never less than zero.
    PutWord(f, 0x0A, static_cast<uint16_t>(std::clamp<int64_t>(top - imageParagraphs, 0, 0xFFFF)));
    PutWord(f, 0x0C, input.maxAlloc);
    PutWord(f, 0x0E, static_cast<uint16_t>(ss));
    PutWord(f, 0x10, 0x80);
    PutWord(f, 0x14, kCodeOffset);
    PutWord(f, 0x16, cs);
    PutWord(f, 0x18, 0x1C);
    // The mark takes the place where a relocation table would begin. The count at 0x06 stays zero,
    // since the relocations travel in the packed table.
    std::memcpy(f.data() + 0x1C, "LZ91", 4);
    f.insert(f.end(), stream.begin(), stream.end());
    f.insert(f.end(), code.begin(), code.end());
    result.ok = true;
    return result;
}

std::vector<uint8_t> WriteProgram(const PackInput& input) {
    // Rounds 28 bytes plus 4 for each relocation up to whole 512-byte blocks: 200 relocations need
    // 828 bytes and get 1024.
    const std::size_t headerBytes = (0x1C + 4 * input.relocations.size() + 511) / 512 * 512;
    const std::size_t fileBytes = headerBytes + input.image.size();
    std::vector<uint8_t> f(headerBytes, 0);
    f[0] = 'M';
    f[1] = 'Z';
    PutWord(f, 0x02, static_cast<uint16_t>(fileBytes % 512));
    PutWord(f, 0x04, static_cast<uint16_t>((fileBytes + 511) / 512));
    PutWord(f, 0x06, static_cast<uint16_t>(input.relocations.size()));
    PutWord(f, 0x08, static_cast<uint16_t>(headerBytes / 16));
    PutWord(f, 0x0A, input.minAlloc);
    PutWord(f, 0x0C, input.maxAlloc);
    PutWord(f, 0x0E, input.ss);
    PutWord(f, 0x10, input.sp);
    PutWord(f, 0x14, input.ip);
    PutWord(f, 0x16, input.cs);
    PutWord(f, 0x18, 0x1C);
    for (std::size_t i = 0; i < input.relocations.size(); ++i) {
        const uint32_t position = input.relocations[i];
        // The low four bits become the offset and the rest the segment, so 261 is stored as 5 and
        // 16 and ReadProgram adds them up again. As the first offset word is at most 15, the bytes
        // at 0x1C cannot be taken for a packer's mark.
        PutWord(f, 0x1C + 4 * i, static_cast<uint16_t>(position & 15));
        PutWord(f, 0x1E + 4 * i, static_cast<uint16_t>(position >> 4));
    }
    f.insert(f.end(), input.image.begin(), input.image.end());
    return f;
}

} // namespace lzexe
