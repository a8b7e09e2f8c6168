/*
 * Checks packing and unpacking of LZEXE programs at two levels: the bare bit stream of literals
 * and copies, and the whole MZ executable around it. Hand-made streams pin down the decoder on its
 * own, so that the round trips, where generated data goes through encoder and decoder and must
 * come back byte for byte, do not rest on two halves that merely agree with each other. Refusals
 * are recognised by a fragment of the returned reason. The damaged programs are made by changing a
 * good packed file that is first shown to be readable.
 */
#include "Lzexe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Built from iterators, so zero bytes in the data stay in the string instead of ending it.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Puts the decoder's reason in why, empty on success, and returns whatever the output holds. That
// happens on failure too, so a caller has to look at why before taking the text for a complete
// result.
std::string Decoded(const Bytes& stream, std::size_t maxOutput, std::string& why) {
    Bytes out;
    why = lzexe::DecodeStream(stream, maxOutput, out);
    return Text(out);
}

// Low byte first, as MZ headers store their fields: bytes 0x34 0x12 read as 0x1234. There is no
// range check, so at + 1 must lie inside b.
uint16_t Word(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// The counterpart of Word: 0x1234 is stored as 0x34, 0x12. It overwrites two existing bytes and
// does not grow b.
void SetWord(Bytes& b, std::size_t at, uint16_t w) {
    b[at] = static_cast<uint8_t>(w);
    b[at + 1] = static_cast<uint8_t>(w >> 8);
}

// Streams written out by hand: the control word's bits are taken from bit 0 up, and the
// next control word is read the moment the last bit of one is used.
TEST(LzexeStream, HandMadeStreamsDecode) {
    // Each stream starts with a 16-bit control word, low byte first: 0x17 0x00 is 0x0017, bits 1 1
    // 1 0 1. A 1 takes a literal byte, 0 1 starts a long copy, and 0 0 a short copy whose next two
    // bits give the length less 2. When a long copy has a length byte, 0 there ends the stream and
    // 1 is a segment mark. A token's bits and its bytes therefore have to be edited together.
    struct Case {
        const char* what;
        Bytes stream;
        std::string expected;
    } cases[] = {
        // bits 1 1 1 | 0 1 + end
        {"a literal run", {0x17, 0x00, 'A', 'B', 'C', 0x00, 0x00, 0x00}, "ABC"},
        // bits 1 | 0 0 1 1 (5 bytes) from 1 back | 0 1 end
        {"a short copy repeating the last byte", {0x59, 0x00, 'A', 0xFF, 0x00, 0x00, 0x00}, "AAAAAA"},
        // bits 1 1 1 | 0 1: 9 bytes (hi & 7 = 7) from 8192 - 0x1FFD = 3 back | 0 1 end
        {"a long copy with its length in the distance word",
         {0x57, 0x00, 'A', 'B', 'C', 0xFD, 0xFF, 0x00, 0x00, 0x00},
         "ABCABCABCABC"},
        // bits 1 | 0 1: length byte 255 (256 bytes) from 1 back | 0 1 end
        {"a long copy with a length byte", {0x15, 0x00, 'A', 0xFF, 0xF8, 0xFF, 0x00, 0x00, 0x00}, std::string(257, 'A')},
        // bits 1 | 0 1 segment mark | 1 | 0 1 end
        {"a segment mark adds nothing", {0x2D, 0x00, 'A', 0x00, 0x00, 0x01, 'B', 0x00, 0x00, 0x00}, "AB"},
        // sixteen literal bits; the second word comes before the sixteenth literal's byte
        {"the next control word is read before the token's data",
         {0xFF, 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 0x05, 0x00, 'p', 'q',
          0x00, 0x00, 0x00},
         "abcdefghijklmnopq"},
        // every kind of token in one stream
        {"literals, copies, a segment mark and the end",
         {0x83, 0x5A, 0x41, 0x42, 0xFE, 0xFC, 0xF9, 0xFF, 0xF8, 0x0B, 0x00, 0x00, 0x01, 0x5A, 0x00, 0x00, 0x00},
         "ABABABA" + std::string(12, 'A') + "Z"},
    };
    // The limit of 1000 is above the longest expected output, 257 bytes, so the size check cannot
    // decide any of these cases.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Decoded(c.stream, 1000, why), c.expected) << c.what;
        EXPECT_EQ(why, "") << c.what;
    }
}

TEST(LzexeStream, DamagedStreamsAreRefused) {
    // Decodes to 20 bytes: the literals AB, 2 bytes from 2 back, 3 from 4 back, 12 from 1 back, a
    // segment mark and Z. A limit of 19 therefore stops at the Z and a limit of 1 at the B, while
    // the first 8 bytes end inside the 12-byte copy, after the low byte of its distance.
    const Bytes whole = {0x83, 0x5A, 0x41, 0x42, 0xFE, 0xFC, 0xF9, 0xFF, 0xF8, 0x0B, 0x00, 0x00, 0x01, 0x5A, 0x00, 0x00, 0x00};
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t maxOutput;
        const char* reason;
    } cases[] = {
        // bits 0 0 0 0: two bytes from 1 back with nothing decoded yet
        {"a copy before the start", {0x20, 0x00, 0xFF, 0x00, 0x00, 0x00}, 100, "before the start"},
        // 'A' then a long copy from 2 back
        {"a long copy before the start", {0x15, 0x00, 'A', 0xFE, 0xF8, 0x05, 0x00, 0x00, 0x00}, 100, "before the start"},
        {"a cut stream", Bytes(whole.begin(), whole.end() - 1), 100, "cut short"},
        {"a stream cut in a token", Bytes(whole.begin(), whole.begin() + 8), 100, "cut short"},
        {"a stream without its first word", {0x83}, 100, "cut short"},
        {"an empty stream", {}, 100, "cut short"},
        // sixteen literals but no second control word
        {"a control word missing", {0xFF, 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'},
         100, "cut short"},
        {"output past the declared size", whole, 19, "declared size of 19 bytes"},
        {"a literal past the declared size", whole, 1, "declared size of 1 bytes"},
    };
    for (const Case& c : cases) {
        std::string why;
        Decoded(c.stream, c.maxOutput, why);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    // The end token behind the twentieth byte adds no output, so it must not trip the limit.
    EXPECT_EQ(Decoded(whole, 20, why).size(), 20u) << "exactly the declared size is allowed";
    EXPECT_EQ(why, "");
}

// Appends random pieces until size is reached and trims the overshoot. The fixed seed makes a
// failure repeatable.
Bytes Sample(std::size_t size, uint32_t seed) {
    // Text-like runs, repeats near and far, and noise, so every kind of token is written.
    std::mt19937 random(seed);
    Bytes data;
    while (data.size() < size) {
        switch (random() % 4) {
        case 0:
            for (int i = 0, n = 1 + int(random() % 20); i < n; ++i) data.push_back(static_cast<uint8_t>(random()));
            break;
        // A run of 2 to 301 equal bytes. Some exceed the 256 bytes that one long copy can carry,
        // so the encoder has to split them.
        case 1: data.insert(data.end(), 2 + random() % 300, static_cast<uint8_t>(random() % 4)); break;
        default:
            // With 10 bytes or fewer nothing is added and the loop draws again, which also keeps
            // the modulo below from dividing by zero.
            if (data.size() > 10) {
                // Distances go up to 9000, past the 8192 a 13-bit distance can reach, so some
                // repeats lie outside a copy's range.
                const std::size_t back = 1 + random() % std::min<std::size_t>(data.size(), 9000);
                const std::size_t from = data.size() - back;
                // Goes byte by byte because the source may overlap what is being added: after XY,
                // back 2 and n 5 append XYXYX.
                for (std::size_t i = 0, n = 2 + random() % 40; i < n; ++i) data.push_back(data[from + i]);
            }
        }
    }
    data.resize(size);
    return data;
}

TEST(LzexeStream, EncodedStreamsDecodeToTheirData) {
    // Size 0 must still give a valid stream, and 150000 passes the 64 KB segment size twice.
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(17), std::size_t(5000), std::size_t(150000)}) {
        const Bytes data = Sample(size, static_cast<uint32_t>(size) + 1);
        const Bytes stream = lzexe::EncodeStream(data);
        Bytes out;
        std::size_t used = 0;
        EXPECT_EQ(lzexe::DecodeStream(stream, data.size(), out, &used), "") << size;
        EXPECT_EQ(out, data) << size;
        // The encoder must add nothing after its end mark, and the decoder must stop right behind
        // it.
        EXPECT_EQ(used, stream.size()) << size;
        if (size == 150000) {
            // An encoder that sent only literals would pass the round trip, but at 9 bits for each
            // byte its stream would be larger than the data.
            EXPECT_LT(stream.size(), data.size() * 3 / 4);
        }
    }
}

TEST(LzexeProgram, PackedAndPlainProgramsReadBack) {
    lzexe::PackInput input;
    const Bytes image = Sample(140000, 7);
    input.image = image;
    // Far apart (the packed table skips a segment between them) and close together.
    input.relocations = {3, 260, 70000, 70002, 139000};
    // cs and ss count 16-byte paragraphs. The entry point, 0x100 * 16 + 0x10 = 4112, has to lie
    // inside the image, or ReadProgram refuses the file.
    input.ip = 0x10;
    input.cs = 0x100;
    input.sp = 0x400;
    input.ss = 0x2000;
    const lzexe::PackResult packed = lzexe::PackProgram(input);
    ASSERT_TRUE(packed.ok) << packed.message;
    ASSERT_TRUE(lzexe::IsPacked(packed.file));
    EXPECT_LT(packed.file.size(), image.size());
    const Bytes plain = lzexe::WriteProgram(input);
    EXPECT_FALSE(lzexe::IsPacked(plain));

    // In the packed file the MZ header's own code segment leads to the unpacker, so the values
    // checked here have to be recovered from what the packer stored for the program.
    for (const Bytes* file : {&packed.file, &plain}) {
        const lzexe::ProgramResult read = lzexe::ReadProgram(*file);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.program.packed, file == &packed.file);
        EXPECT_EQ(read.program.image, image);
        EXPECT_EQ(read.program.relocations, input.relocations);
        EXPECT_EQ(read.program.ip, 0x10);
        EXPECT_EQ(read.program.cs, 0x100);
        EXPECT_EQ(read.program.sp, 0x400);
        EXPECT_EQ(read.program.ss, 0x2000);
    }
    // 28 bytes of MZ fields and 5 relocations of 4 bytes come to 48, which the writer rounds up to
    // 512.
    EXPECT_EQ(lzexe::ReadProgram(plain).program.headerBytes, 512u);
}

TEST(LzexeProgram, LyingOrDamagedProgramsAreRefused) {
    const Bytes image = Sample(3000, 3);
    lzexe::PackInput input;
    input.image = image;
    input.relocations = {8};
    const Bytes good = lzexe::PackProgram(input).file;
    // Without this, a packer that failed outright would let refusals below pass for the wrong
    // reason.
    ASSERT_TRUE(lzexe::ReadProgram(good).ok);
    // The code segment counts paragraphs from the end of the 0x20-byte MZ header: a value of 0x50
    // would give 0x500 + 0x20 = 0x520.
    const std::size_t cs = std::size_t(Word(good, 0x16)) * 16 + 0x20; // the unpacker's header, in the file

    struct Case {
        const char* what;
        // A plain function pointer, which works because the lambdas capture nothing; the place of
        // the unpacker's header is handed in instead.
        void (*change)(Bytes&, std::size_t cs);
        const char* reason;
    } cases[] = {
        {"no MZ header", [](Bytes& f, std::size_t) { f[0] = 'X'; }, "no MZ header"},
        {"LZEXE 0.90", [](Bytes& f, std::size_t) { std::memcpy(f.data() + 0x1C, "LZ09", 4); }, "0.90"},
        {"a file shorter than its header says", [](Bytes& f, std::size_t) { f.resize(f.size() - 1); }, "the file holds"},
        {"a last page over 512 bytes", [](Bytes& f, std::size_t) { SetWord(f, 2, 600); }, "more than a page"},
        {"a header larger than the file", [](Bytes& f, std::size_t) { SetWord(f, 8, 0x4000); }, "header of"},
        {"code outside the image", [](Bytes& f, std::size_t) { SetWord(f, 0x16, 0x7000); }, "outside the packed program"},
        {"a stream larger than the space before the code",
         [](Bytes& f, std::size_t at) { SetWord(f, at + 8, static_cast<uint16_t>(Word(f, 0x16) + 1)); }, "paragraphs"},
        {"tables shorter than the code", [](Bytes& f, std::size_t at) { SetWord(f, at + 12, 0x100); }, "fewer than"},
        {"tables past the file", [](Bytes& f, std::size_t at) { SetWord(f, at + 12, 0x9000); }, "past the packed program"},
        {"no room to unpack", [](Bytes& f, std::size_t at) { SetWord(f, at + 10, 0); }, "packed stream"},
        {"a stream cut at the front",
         [](Bytes& f, std::size_t at) { SetWord(f, at + 8, static_cast<uint16_t>(Word(f, at + 8) - 2)); }, ""},
        {"a relocation table without its end",
         [](Bytes& f, std::size_t at) { f[at + 0x158 + 1] = 0x05; }, "no end mark"},
        {"a relocation outside the image",
         [](Bytes& f, std::size_t at) { f[at + 0x158] = 0; f[at + 0x159] = 0xF0; f[at + 0x15A] = 0xFF; }, "outside the unpacked"},
        {"an entry point outside the image", [](Bytes& f, std::size_t at) { SetWord(f, at + 2, 0x8000); }, "entry point"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not pile up.
        Bytes file = good;
        c.change(file, cs);
        const lzexe::ProgramResult read = lzexe::ReadProgram(file);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_NE(read.message.find(c.reason), std::string::npos) << c.what << ": " << read.message;
        // A refused file must not hand out a partial image, even where the fault is in the
        // relocation table and not in the stream.
        EXPECT_TRUE(read.program.image.empty()) << c.what;
    }

    // The stream's last paragraph gone, the headers made to agree: its end mark is missing.
    Bytes cut = good;
    // The stream fills the space before the unpacker, so the code segment is also its length in
    // paragraphs.
    const std::size_t paragraphs = Word(good, 0x16);
    cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(0x20 + 16 * (paragraphs - 1)),
              cut.begin() + static_cast<std::ptrdiff_t>(0x20 + 16 * paragraphs));
    SetWord(cut, 0x16, static_cast<uint16_t>(paragraphs - 1));
    // The unpacker's header has moved down by the 16 bytes removed, hence cs - 16.
    SetWord(cut, cs - 16 + 8, static_cast<uint16_t>(paragraphs - 1));
    // MZ stores the size as the bytes in the last page and the number of 512-byte pages, rounded
    // up: 1500 bytes give 476 and 3. Left as it was, the size check would refuse the file before
    // the stream was decoded.
    SetWord(cut, 0x02, static_cast<uint16_t>(cut.size() % 512));
    SetWord(cut, 0x04, static_cast<uint16_t>((cut.size() + 511) / 512));
    const lzexe::ProgramResult read = lzexe::ReadProgram(cut);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.message.find("cut short"), std::string::npos) << read.message;
}

} // namespace
