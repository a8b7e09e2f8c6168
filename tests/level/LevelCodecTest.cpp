// The level file codec on bytes in memory: exact files, the two plane codings, and the
// decoder's handling of short, long and hostile input.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Level.h"
#include "LevelFile.h"

using levelfile::Decode;
using levelfile::Encode;
using levelfile::LevelImage;
using levelfile::PlaneCoding;
using Bytes = std::vector<uint8_t>;

namespace {

// An omitted info plane becomes zeros, one for each tile, so cases that only care about tiles stay
// short. Nothing here checks the plane sizes against w and h.
LevelImage Image(int16_t w, int16_t h, std::vector<uint16_t> tiles, std::vector<uint16_t> info = {}) {
    if (info.empty()) info.assign(tiles.size(), 0);
    return LevelImage{w, h, std::move(tiles), std::move(info)};
}

// Uses EXPECT because a fatal ASSERT only compiles in a function returning void. After a refused
// encode the caller therefore goes on with whatever bytes came back.
Bytes EncodeOk(const LevelImage& image, PlaneCoding coding) {
    auto r = Encode(image, coding);
    EXPECT_TRUE(r.ok) << r.message;
    return r.bytes;
}

// Little-endian, with no bounds check: at + 1 must lie inside b.
uint16_t WordAt(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t LongAt(const Bytes& b, std::size_t at) {
    // The top byte is widened before the shift, since a promoted int shifted by 24 would push a
    // byte of 0x80 or more into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Low byte first, the order WordAt reads back: 0x1234 is stored as 0x34, 0x12.
void AppendWords(Bytes& b, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
        b.push_back(static_cast<uint8_t>(w));
        b.push_back(static_cast<uint8_t>(w >> 8));
    }
}

// A token of the coded stream: a literal word, or a run (count, value).
struct Token {
    bool run;
    // A literal has count 1, so adding up count over tokens gives the number of cells they cover
    // in either coding.
    uint16_t count, value;
    // The run flag takes part in the comparison, so RunTok(1, 5) and Lit(5) differ although both
    // stand for one cell of 5. The tests need this to tell the codings apart.
    bool operator==(const Token&) const = default;
};
Token Lit(uint16_t v) { return {false, 1, v}; }
Token RunTok(uint16_t n, uint16_t v) { return {true, n, v}; }

// The start must be a token boundary; the tests pass 26, just past the header run. Input must be
// whole encoder output, because a run is read as six bytes without checking that its count and
// value are there.
std::vector<Token> Tokens(const Bytes& b, std::size_t from) {
    std::vector<Token> out;
    // Needs a whole word, so an odd last byte ends the walk instead of being read as half a word.
    for (std::size_t i = from; i + 1 < b.size();) {
        const uint16_t w = WordAt(b, i);
        if (w == 0xFEFE) {
            out.push_back(RunTok(WordAt(b, i + 2), WordAt(b, i + 4)));
            i += 6;
        } else {
            out.push_back(Lit(w));
            i += 2;
        }
    }
    return out;
}

// GoogleTest prints mismatched tokens through this operator, so a failed comparison shows
// run(20x143) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return t.run ? os << "run(" << t.count << "x" << t.value << ")" : os << "lit(" << t.value << ")";
}

// The fixed 20 bytes every writer puts before the plane data, without the length.
void ExpectHeader(const Bytes& b, int16_t w, int16_t h, std::size_t planeWords) {
    // The checks below read up to byte 25. ASSERT leaves only this helper, so the calling test
    // carries on after a failure here.
    ASSERT_GE(b.size(), 26u);
    // The length counts both planes as padded but uncoded words, so it is the same for either
    // coding: 8 words a plane give 32 + 4 * 8 = 64.
    EXPECT_EQ(LongAt(b, 0), 32 + 4 * planeWords);
    EXPECT_EQ(WordAt(b, 4), static_cast<uint16_t>(w));
    EXPECT_EQ(WordAt(b, 6), static_cast<uint16_t>(h));
    EXPECT_EQ(WordAt(b, 8), 2);
    for (std::size_t at = 10; at < 18; at += 2) EXPECT_EQ(WordAt(b, at), 0);
    EXPECT_EQ(WordAt(b, 18), 2 * planeWords);
    // The coded stream starts at offset 20 with a run of eight zero words. Decoding counts these
    // eight off before the first tile.
    EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 26), (Bytes{0xFE, 0xFE, 0x08, 0x00, 0x00, 0x00}));
}

void ExpectDecodesTo(const Bytes& b, const LevelImage& image) {
    auto r = Decode(b);
    ASSERT_TRUE(r.ok) << r.message;
    // A file may decode with ok set and still be short, so a full round trip has to check complete
    // as well.
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.image.width, image.width);
    EXPECT_EQ(r.image.height, image.height);
    EXPECT_EQ(r.image.tiles, image.tiles);
    EXPECT_EQ(r.image.info, image.info);
}

TEST(LevelEncode, FourByTwoNewLevelIsExactly38Bytes) {
    Level level;
    // With a width of 4 every cell lies within two columns of a side, so both rows are border tile
    // 144 (0x90). Each plane is then a single run of 8, and the file is 20 + 3 * 6 = 38 bytes.
    level.Create(4, 2, 1, 1);
    const Bytes expected = {0x40, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0xFE, 0xFE, 0x08, 0x00, 0x00, 0x00,
                            0xFE, 0xFE, 0x08, 0x00, 0x90, 0x00, 0xFE, 0xFE, 0x08, 0x00, 0x00, 0x00};
    EXPECT_EQ(EncodeOk(level.Image(), PlaneCoding::RunLength), expected);
    ExpectDecodesTo(expected, level.Image());
}

TEST(LevelEncode, NewLevel24x17IsTwentySevenTileRunsAndOneInfoRun) {
    Level level;
    level.Create(24, 17, 1, 1);
    const Bytes b = EncodeOk(level.Image(), PlaneCoding::RunLength);
    // 26 bytes up to the planes, 27 tile runs and one info run of 6 bytes each: 26 + 28 * 6 = 194.
    ASSERT_EQ(b.size(), 194u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x80, 0x06, 0x00, 0x00}));
    EXPECT_EQ(Bytes(b.begin() + 18, b.begin() + 20), (Bytes{0x30, 0x03}));
    ExpectHeader(b, 24, 17, 408);

    // Two full border rows of 24 and the two left border cells of the third row merge into one run
    // of 50, since runs ignore row ends.
    std::vector<Token> expected = {RunTok(50, 144)};
    // There are 17 - 4 = 13 interior rows. The first 12 are each followed by 4 border cells, two
    // at the right end and two at the start of the next row; the 13th runs into the closing 50
    // instead.
    for (int i = 0; i < 12; ++i) {
        expected.push_back(RunTok(20, 143));
        expected.push_back(RunTok(4, 144));
    }
    expected.push_back(RunTok(20, 143));
    expected.push_back(RunTok(50, 144));
    ASSERT_EQ(expected.size(), 27u);
    expected.push_back(RunTok(408, 0));  // the whole info plane
    EXPECT_EQ(Tokens(b, 26), expected);
    EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{0xFE, 0xFE, 0x98, 0x01, 0x00, 0x00}));
    ExpectDecodesTo(b, level.Image());
}

TEST(LevelEncode, LiteralWriterOf24x17Is1658BytesOfTheSameImage) {
    Level level;
    level.Create(24, 17, 2, 1);
    // A lone value breaks up the zero info plane, so a misplaced info cell would show.
    level.SetInfo(3, 3, 255);
    const Bytes literal = EncodeOk(level.Image(), PlaneCoding::Literal);
    // 408 is a multiple of 8 and needs no padding, so the file is 26 + 2 * 816 = 1658 bytes.
    ASSERT_EQ(literal.size(), 1658u);
    ExpectHeader(literal, 24, 17, 408);
    const auto tokens = Tokens(literal, 26);
    ASSERT_EQ(tokens.size(), 816u);
    for (std::size_t i = 0; i < 408; ++i) {
        // The level stores signed words and the file image unsigned ones; the cast compares the
        // same 16 bits.
        ASSERT_EQ(tokens[i], Lit(static_cast<uint16_t>(level.TilePlane()[i])));
        ASSERT_EQ(tokens[408 + i], Lit(static_cast<uint16_t>(level.InfoPlane()[i])));
    }
    ExpectDecodesTo(literal, level.Image());
    ExpectDecodesTo(EncodeOk(level.Image(), PlaneCoding::RunLength), level.Image());
}

// 25 * 17 = 425 cells are padded to 432, the next multiple of 8. The padding has to stay literal
// even in the run-length coding, although seven equal words would be long enough for a run.
TEST(LevelEncode, PaddingOf25x17IsSevenLiteralZerosAfterEachPlane) {
    Level level;
    level.Create(25, 17, 1, 1);
    level.SetInfo(24, 16, 7);  // so the info plane ends in a literal before its padding
    for (auto coding : {PlaneCoding::RunLength, PlaneCoding::Literal}) {
        const Bytes b = EncodeOk(level.Image(), coding);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0xE0, 0x06, 0x00, 0x00}));
        ExpectHeader(b, 25, 17, 432);
        EXPECT_EQ(WordAt(b, 18), 864);
        // Walk both planes' tokens: 425 cells, then exactly 7 literal zeros.
        const auto tokens = Tokens(b, 26);
        // One index walks both planes, so the second pass starts right after the first plane's
        // padding.
        std::size_t t = 0;
        for (int plane = 0; plane < 2; ++plane) {
            std::size_t cells = 0;
            while (cells < 425) {
                ASSERT_LT(t, tokens.size());
                // Adds 1 for a literal and the run length for a run, so the same walk serves both
                // codings.
                cells += tokens[t++].count;
            }
            // A run that swallowed padding would overshoot, to 432 if it took all seven zeros.
            ASSERT_EQ(cells, 425u) << "a run reached into the padding";
            for (int i = 0; i < 7; ++i) ASSERT_EQ(tokens[t++], Lit(0)) << "plane " << plane << " pad " << i;
        }
        // Nothing may follow the padding of the info plane.
        EXPECT_EQ(t, tokens.size());
        ExpectDecodesTo(b, level.Image());
    }
}

// A run token takes 6 bytes, as much as three literals, so it saves space from four equal cells
// on. The marker value is the exception: written as a literal it would be read as the start of a
// run, so even a single one becomes a run of 1.
TEST(LevelEncode, RunsOfFourOrMoreAndEveryMarkerValueBecomeRunTokens) {
    struct Case {
        const char* name;
        int16_t w, h;
        std::vector<uint16_t> tiles;
        std::vector<Token> runLength;  // tile plane tokens
    };
    const std::vector<Case> cases = {
        {"three equal stay literal", 3, 1, {5, 5, 5}, {Lit(5), Lit(5), Lit(5)}},
        {"four equal become a run", 4, 1, {5, 5, 5, 5}, {RunTok(4, 5)}},
        {"lone marker value", 1, 1, {0xFEFE}, {RunTok(1, 0xFEFE)}},
        {"three marker values", 3, 1, {0xFEFE, 0xFEFE, 0xFEFE}, {RunTok(3, 0xFEFE)}},
        {"run across a row end", 3, 2, {1, 144, 144, 144, 144, 2}, {Lit(1), RunTok(4, 144), Lit(2)}},
        {"mixed", 8, 1, {7, 7, 9, 9, 9, 9, 9, 0xFEFE}, {Lit(7), Lit(7), RunTok(5, 9), RunTok(1, 0xFEFE)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelImage image = Image(c.w, c.h, c.tiles);
        const Bytes rl = EncodeOk(image, PlaneCoding::RunLength);
        const auto tokens = Tokens(rl, 26);
        // The tokens of the padding and the info plane follow those of the tiles, so only the
        // front of the list is compared.
        ASSERT_GE(tokens.size(), c.runLength.size());
        EXPECT_EQ(std::vector<Token>(tokens.begin(), tokens.begin() + static_cast<long>(c.runLength.size())),
                  c.runLength);
        ExpectDecodesTo(rl, image);

        // The literal writer keeps every cell a word of its own; only the marker value is a run.
        const auto lit = Tokens(EncodeOk(image, PlaneCoding::Literal), 26);
        // The literal coding gives one token per cell, marker values included, so token i belongs
        // to cell i.
        for (std::size_t i = 0; i < c.tiles.size(); ++i)
            EXPECT_EQ(lit[i], c.tiles[i] == 0xFEFE ? RunTok(1, 0xFEFE) : Lit(c.tiles[i]));
        ExpectDecodesTo(EncodeOk(image, PlaneCoding::Literal), image);
    }
    // The exact bytes for the two small examples.
    const Bytes three = EncodeOk(Image(3, 1, {5, 5, 5}), PlaneCoding::RunLength);
    // Three literals fill the same six bytes that the single run token fills in the next example.
    EXPECT_EQ(Bytes(three.begin() + 26, three.begin() + 32), (Bytes{0x05, 0x00, 0x05, 0x00, 0x05, 0x00}));
    const Bytes four = EncodeOk(Image(4, 1, {5, 5, 5, 5}), PlaneCoding::RunLength);
    EXPECT_EQ(Bytes(four.begin() + 26, four.begin() + 32), (Bytes{0xFE, 0xFE, 0x04, 0x00, 0x05, 0x00}));
    const Bytes marker = EncodeOk(Image(1, 1, {0xFEFE}), PlaneCoding::Literal);
    EXPECT_EQ(Bytes(marker.begin() + 26, marker.begin() + 32), (Bytes{0xFE, 0xFE, 0x01, 0x00, 0xFE, 0xFE}));
}

// The word at offset 18 holds twice the padded plane size. 32760 cells give 65520, which fits in
// 16 bits; 32761 cells pad to 32768 words and would give 65536, which does not.
TEST(LevelEncode, RefusesWhatTheHeaderCannotDescribe) {
    struct Case { const char* name; LevelImage image; const char* reason; };
    const std::vector<Case> cases = {
        {"zero width", Image(0, 5, {}), "at least 1"},
        {"negative height", LevelImage{5, -1, {}, {}}, "at least 1"},
        {"181 x 181 = 32761 cells", Image(181, 181, std::vector<uint16_t>(32761)), "more than the 32760"},
        {"short plane", LevelImage{4, 2, std::vector<uint16_t>(7), std::vector<uint16_t>(8)}, "do not match"},
    };
    for (const auto& c : cases) {
        for (auto coding : {PlaneCoding::RunLength, PlaneCoding::Literal}) {
            // Calls Encode directly, because EncodeOk would count the expected refusal as a
            // failure.
            auto r = Encode(c.image, coding);
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.name << ": " << r.message;
            // A refusal hands back no partial file that a caller could write by mistake.
            EXPECT_TRUE(r.bytes.empty());
        }
    }
    // The largest levels the format allows are written.
    EXPECT_TRUE(Encode(Image(1, 32760, std::vector<uint16_t>(32760, 3)), PlaneCoding::RunLength).ok);
    EXPECT_TRUE(Encode(Image(32760, 1, std::vector<uint16_t>(32760, 3)), PlaneCoding::Literal).ok);
}

// Random levels with long runs, noise, objects and the odd marker value.
LevelImage RandomImage(std::mt19937& rng) {
    std::uniform_int_distribution<int> side(1, 190);
    int w, h;
    // Sides up to 190 could give 36100 cells, so sizes are drawn again until Encode accepts them.
    do {
        w = side(rng);
        h = side(rng);
    } while (w * h > 32760);
    LevelImage image = Image(static_cast<int16_t>(w), static_cast<int16_t>(h),
                             std::vector<uint16_t>(static_cast<std::size_t>(w * h)));
    for (auto* plane : {&image.tiles, &image.info}) {
        std::size_t i = 0;
        while (i < plane->size()) {
            // Kind 0 is a run of up to 300 equal cells, kind 1 up to 6 cells of noise, kind 2 up
            // to 6 equal cells and kind 3 up to 6 marker values. The short lengths fall on both
            // sides of the run threshold of four.
            const int kind = static_cast<int>(rng() % 4);
            std::size_t n = kind == 0 ? rng() % 300 + 1 : rng() % 6 + 1;
            uint16_t v = kind == 3 ? 0xFEFE : static_cast<uint16_t>(rng());
            // Kind 1 draws a new value for each cell while the others repeat v. A stretch that
            // reaches the end of the plane is cut there.
            for (; n > 0 && i < plane->size(); --n) (*plane)[i++] = kind == 1 ? static_cast<uint16_t>(rng()) : v;
        }
    }
    return image;
}

TEST(LevelCodecRoundTrip, RandomLevelsSurviveBothCodings) {
    // The fixed seed makes a failing level come back on the next run with the same standard
    // library.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 200; ++i) {
        const LevelImage image = RandomImage(rng);
        SCOPED_TRACE(::testing::Message() << "level " << i << ": " << image.width << "x" << image.height);
        const Bytes rl = EncodeOk(image, PlaneCoding::RunLength);
        const Bytes lit = EncodeOk(image, PlaneCoding::Literal);
        // A run token is never longer than the literal coding of its cells: four plain cells take
        // 8 bytes against 6, and one marker value takes 6 either way.
        EXPECT_LE(rl.size(), lit.size());
        ExpectDecodesTo(rl, image);
        ExpectDecodesTo(lit, image);
        // The ASSERT in ExpectDecodesTo leaves only that helper, so this line is what stops the
        // loop at the first bad level.
        ASSERT_FALSE(HasFailure());
    }
}

TEST(LevelDecode, TruncatedFileKeepsWhatItReachedAndZeroesTheRest) {
    std::mt19937 rng(7);
    LevelImage image = Image(10, 6, std::vector<uint16_t>(60), std::vector<uint16_t>(60));
    // Values from 1 to 500 are never 0, so a zero after decoding means the cell was not reached.
    // They are never the marker either, which keeps each cell at two bytes and the offsets below
    // exact.
    for (auto& v : image.tiles) v = static_cast<uint16_t>(rng() % 500 + 1);
    for (auto& v : image.info) v = static_cast<uint16_t>(rng() % 500 + 1);
    const Bytes full = EncodeOk(image, PlaneCoding::Literal);  // P = 64: tile k at 26 + 2k, info k at 154 + 2k
    struct Case { const char* name; std::size_t length, tilesKept, infoKept; };
    // The lengths cut the file in each section. An odd byte adds no cell: 77 bytes keep the same
    // 25 tiles as 76. A cut in the tile padding keeps all 60 tiles and no info.
    for (const Case c : {Case{"before the header run", 20, 0, 0}, Case{"inside the header run", 24, 0, 0},
                         Case{"inside the tile plane", 26 + 2 * 25, 25, 0},
                         Case{"odd byte inside the tile plane", 26 + 2 * 25 + 1, 25, 0},
                         Case{"inside the tile padding", 26 + 2 * 62, 60, 0},
                         Case{"inside the info plane", 154 + 2 * 33, 60, 33},
                         Case{"last info cell missing", 154 + 2 * 59, 60, 59}}) {
        SCOPED_TRACE(c.name);
        auto r = Decode(Bytes(full.begin(), full.begin() + static_cast<long>(c.length)));
        ASSERT_TRUE(r.ok) << r.message;
        // A short file still loads; complete is the only sign that cells were filled in with
        // zeros.
        EXPECT_FALSE(r.complete);
        for (std::size_t k = 0; k < 60; ++k) {
            ASSERT_EQ(r.image.tiles[k], k < c.tilesKept ? image.tiles[k] : 0) << "tile " << k;
            ASSERT_EQ(r.image.info[k], k < c.infoKept ? image.info[k] : 0) << "info " << k;
        }
    }
}

TEST(LevelDecode, BytesAfterTheInfoPlaneAreNotRead) {
    Level level;
    level.Create(25, 17, 3, 1);
    const Bytes clean = EncodeOk(level.Image(), PlaneCoding::RunLength);
    Bytes tail = clean;
    // An old, longer save's tail, and a stray marker with a huge run.
    AppendWords(tail, {0x1234, 0xFEFE, 0xFFFF, 0x4444, 7});
    // Leaves the tail with an odd number of bytes, so it does not even end on a whole word.
    tail.push_back(9);
    ExpectDecodesTo(tail, level.Image());
    // Even with the info padding missing, the level is whole.
    Bytes noPadding(clean.begin(), clean.end() - 14);
    ExpectDecodesTo(noPadding, level.Image());
}

// Hand-made files: a header of width and height, then the stream from offset 20.
Bytes File(uint16_t w, uint16_t h, std::initializer_list<uint16_t> stream = {}) {
    // The length stays zero because Decode does not check it.
    Bytes b = {0, 0, 0, 0};
    // Eight words fill offsets 4 to 19. The plane size at offset 18 is left 0, so these cases also
    // show that decoding works from width and height.
    AppendWords(b, {w, h, 2, 0, 0, 0, 0, 0});
    AppendWords(b, stream);
    return b;
}

struct Hostile {
    const char* name;
    Bytes bytes;
    const char* error;              // nullptr when the file loads
    // Compared only when the file loads, like the planes below.
    bool complete;
    std::vector<uint16_t> tiles;    // expected planes when it loads
    std::vector<uint16_t> info;
};

TEST(LevelDecode, HostileInputIsRefusedOrReadAsFarAsItGoes) {
    // A 4 x 2 level has 8 cells a plane and no padding, so its stream stands for 8 header words, 8
    // tiles and 8 info cells, 24 words in all.
    const std::vector<uint16_t> zeros(8, 0), sevens(8, 7);
    // Runs may cross from one section to the next. With 12 fives and 12 sixes, eight fives go to
    // the header and four to the tiles, then four sixes finish the tiles and eight fill the info.
    // For 1 x 1 each plane has seven padding words, so the info cell comes eight words after the
    // tile.
    const std::vector<Hostile> cases = {
        {"empty file", {}, "too short", false, {}, {}},
        {"3 bytes", {1, 2, 3}, "too short", false, {}, {}},
        {"7 bytes", {0, 0, 0, 0, 4, 0, 2}, "too short", false, {}, {}},
        {"width 0", File(0, 17), "invalid level size 0 x 17", false, {}, {}},
        {"height 0", File(24, 0), "invalid level size 24 x 0", false, {}, {}},
        {"negative height", File(24, 0xFFFF), "invalid level size 24 x -1", false, {}, {}},
        {"negative width", File(0x8000, 2), "invalid level size -32768 x 2", false, {}, {}},
        {"200 x 200", File(200, 200), "40000 cells, more than the 32760", false, {}, {}},
        {"181 x 181", File(181, 181), "32761 cells", false, {}, {}},
        {"32767 x 32767", File(0x7FFF, 0x7FFF), "more than the 32760", false, {}, {}},
        {"header only, nothing decoded", File(4, 2), nullptr, false, zeros, zeros},
        {"marker at the end", File(4, 2, {0xFEFE}), nullptr, false, zeros, zeros},
        {"marker and count only", File(4, 2, {0xFEFE, 8}), nullptr, false, zeros, zeros},
        {"plane marker without value", File(4, 2, {0xFEFE, 8, 0, 1, 2, 0xFEFE, 3}), nullptr, false,
         {1, 2, 0, 0, 0, 0, 0, 0}, zeros},
        {"count 65535 fills everything", File(4, 2, {0xFEFE, 0xFFFF, 7}), nullptr, true, sevens, sevens},
        {"count 32768 is unsigned", File(4, 2, {0xFEFE, 0x8000, 7}), nullptr, true, sevens, sevens},
        {"huge runs do not run past the end",
         File(4, 2, {0xFEFE, 0xFFFF, 7, 0xFEFE, 0xFFFF, 9, 0xFEFE, 0xFFFF, 9}), nullptr, true, sevens, sevens},
        {"count 0 stands for nothing",
         File(4, 2, {0xFEFE, 0, 9, 0xFEFE, 8, 0, 0xFEFE, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0xFEFE, 0, 0xFEFE}), nullptr,
         false, {1, 2, 3, 4, 5, 6, 7, 8}, zeros},
        {"run across header, tiles and info", File(4, 2, {0xFEFE, 12, 5, 0xFEFE, 12, 6}), nullptr, true,
         {5, 5, 5, 5, 6, 6, 6, 6}, {6, 6, 6, 6, 6, 6, 6, 6}},
        {"header words in the stream are dropped", File(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 42}), nullptr, false, {42},
         {0}},
        {"tile padding is skipped", File(1, 1, {0xFEFE, 8, 0, 42, 1, 1, 1, 1, 1, 1, 1, 43}), nullptr, true, {42},
         {43}},
        {"a marker value arrives only by a run", File(1, 1, {0xFEFE, 8, 0, 0xFEFE, 1, 0xFEFE}), nullptr, false,
         {0xFEFE}, {0}},
        {"length and header words are not checked",
         Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0xFE, 0xFE, 0xFF, 0xFF,
               0x05, 0x00},
         nullptr, true, {5}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Decode(c.bytes);
        if (c.error) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find(c.error), std::string::npos) << r.message;
            // A refused file returns no planes, not even zeroed ones.
            EXPECT_TRUE(r.image.tiles.empty());
            continue;
        }
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.complete, c.complete);
        EXPECT_EQ(r.image.tiles, c.tiles);
        EXPECT_EQ(r.image.info, c.info);
    }
}

TEST(LevelDecode, CellLimitCanBeRaisedForTheFullScreenEditor) {
    const Bytes b = File(0x7FFF, 1, {0xFEFE, 0xFFFF, 3});
    // The default limit is 32760 cells, so 32767 are refused unless the caller raises it.
    EXPECT_FALSE(Decode(b).ok);
    auto r = Decode(b, 32767);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.image.tiles.size(), 32767u);
    // 65535 words: 8 header words, 32767 tiles, one padding word, then 32759 info cells.
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.image.tiles.back(), 3);
    // 65535 - 8 - 32767 - 1 = 32759 info cells are reached, so index 32758 is the last one filled.
    EXPECT_EQ(r.image.info[32758], 3);
    EXPECT_EQ(r.image.info[32759], 0);
}

}  // namespace
