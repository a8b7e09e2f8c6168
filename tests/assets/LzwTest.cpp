// The LZW decoder on streams packed here code by code: the worked example with a code
// for the string it defines, the width changes, the full table that stops growing, and
// the streams it must refuse; and the coder, whose files the decoder reads back whole.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GameFileFixtures.h"
#include "Lzw.h"

using namespace fixtures;

namespace {

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

struct Decoded {
    bool ok;
    std::vector<uint8_t> data;
    std::string why;
};

Decoded Decode(const std::vector<uint8_t>& file) {
    Decoded d{};
    uint32_t length = 0;
    if (!lzw::CodedLength(file, length)) return {false, {}, "no length"};
    d.ok = lzw::Decode(file, length, d.data, d.why);
    return d;
}

}  // namespace

TEST(Lzw, WorkedExampleUsesTheCodeOfTheStringBeingDefined) {
    // 65 66 258 260 257: 260 is the string that reading it defines ("ABA").
    const std::vector<uint8_t> file = {0x07, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x20, 0x90, 0xA0, 0x50, 0x48, 0x08};
    const Decoded d = Decode(file);
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.data, Text("ABABABA"));
    // The same codes packed here, and the coder sends just these.
    EXPECT_EQ(CodeStream().Put(65, 9).Put(66, 9).Put(258, 9).Put(260, 9).Put(257, 9).File(7), file);
    EXPECT_EQ(lzw::Encode(Text("ABABABA")), file);
}

TEST(Lzw, CodesWidenAfterTheTwoHundredFiftyFourthCode) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 300; ++i) data.push_back(uint8_t(i * 37));
    const Decoded d = Decode(LiteralCoded(data));
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.data, data);

    // One code later, or never, and the stream reads as something else.
    for (const std::size_t last9 : {255u, 300u}) {
        CodeStream s;
        for (std::size_t i = 0; i < data.size(); ++i) s.Put(data[i], i < last9 ? 9 : 10);
        s.Put(257, 10);
        const Decoded wrong = Decode(s.File(uint32_t(data.size())));
        EXPECT_FALSE(wrong.ok && wrong.data == data) << "9-bit codes up to " << last9;
    }
}

TEST(Lzw, EveryWidthUpToTwelveBitsAndAStringCodeAfterEach) {
    // 2000 literals reach 12-bit codes; then string codes defined at each width are used.
    std::vector<uint8_t> data;
    for (int i = 0; i < 2000; ++i) data.push_back(uint8_t(i * 7 + i / 256));
    CodeStream s;
    for (std::size_t i = 0; i < data.size(); ++i) s.Put(data[i], CodeWidth(i + 1));
    // String 258 + k is stored on reading literal k + 2: byte k, then byte k + 1.
    std::vector<uint8_t> expected = data;
    for (const uint32_t k : {0u, 300u, 900u, 1900u}) {
        s.Put(258 + k, 12);
        expected.push_back(data[k]);
        expected.push_back(data[k + 1]);
    }
    s.Put(257, 12);
    const Decoded d = Decode(s.File(uint32_t(expected.size())));
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.data, expected);
}

TEST(Lzw, AFullTableStopsGrowingAndKeepsItsStrings) {
    // 3839 codes fill 258 .. 4095; the codes after them add nothing, stay 12 bits wide,
    // and 4095 still means what it was given when the table filled.
    std::vector<uint8_t> data;
    for (int i = 0; i < 3839; ++i) data.push_back(uint8_t(i % 251));
    CodeStream s;
    for (std::size_t i = 0; i < data.size(); ++i) s.Put(data[i], CodeWidth(i + 1));
    std::vector<uint8_t> expected = data;
    s.Put('x', 12).Put('y', 12);  // would be 4096 and 4097 in a growing table
    expected.push_back('x');
    expected.push_back('y');
    s.Put(4095, 12);  // the last two bytes of the filling run
    expected.push_back(data[3837]);
    expected.push_back(data[3838]);
    s.Put(257, 12);
    const Decoded d = Decode(s.File(uint32_t(expected.size())));
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.data, expected);

    // The last free number defined by the code that uses it: the previous byte twice.
    CodeStream last;
    for (std::size_t i = 0; i < 3838; ++i) last.Put(data[i], CodeWidth(i + 1));
    last.Put(4095, 12).Put('z', 12).Put(257, 12);
    std::vector<uint8_t> twice(data.begin(), data.begin() + 3838);
    twice.insert(twice.end(), {data[3837], data[3837], 'z'});
    const Decoded k = Decode(last.File(uint32_t(twice.size())));
    ASSERT_TRUE(k.ok) << k.why;
    EXPECT_EQ(k.data, twice);
}

TEST(Lzw, DamagedStreamsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {"end code early", CodeStream().Put(65, 9).Put(66, 9).Put(257, 9).File(5),
         "reaches its end code after 2 of the 5 bytes"},
        {"code past the table", CodeStream().Put(65, 9).Put(66, 9).Put(300, 9).Put(257, 9).File(3),
         "holds the LZW code 300 at byte 8, past the table (the next free code is 259)"},
        {"reserved code", CodeStream().Put(65, 9).Put(256, 9).Put(257, 9).File(2), "reserved LZW code 256"},
        {"first code a string", CodeStream().Put(258, 9).Put(257, 9).File(2), "starts with the LZW code 258"},
        {"longer than its length", CodeStream().Put(65, 9).Put(66, 9).Put(67, 9).Put(257, 9).File(2),
         "decodes to more than the 2 bytes"},
        {"cut before the end", CodeStream().Put(65, 9).Put(66, 9).File(9), "ends after 2 of the 9 bytes"},
        {"no codes at all", CodeStream().File(4), "ends after 0 of the 4 bytes"},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.file);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_NE(d.why.find(c.reason), std::string::npos) << c.name << ": " << d.why;
    }
}

TEST(Lzw, ALastCodeOfTheRightLengthNeedsNoEndCode) {
    const Decoded d = Decode(CodeStream().Put(65, 9).Put(66, 9).Put(258, 9).File(4));
    ASSERT_TRUE(d.ok) << d.why;
    EXPECT_EQ(d.data, Text("ABAB"));
}

// ---- The coder ----

namespace {

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& data) {
    const std::vector<uint8_t> coded = lzw::Encode(data);
    uint32_t length = 0;
    EXPECT_TRUE(lzw::CodedLength(coded, length));
    EXPECT_EQ(length, data.size());
    std::vector<uint8_t> back;
    std::string why;
    EXPECT_TRUE(lzw::Decode(coded, length, back, why)) << why;
    return back;
}

}  // namespace

TEST(LzwCoder, EveryLengthAroundEachWidthChangeComesBackWhole) {
    // Bytes that rarely repeat send about one code each, so these lengths end the data
    // on every code number around the widenings at 511, 1023 and 2047, where the end
    // code's width depends on the string the reader adds for the last code.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(2600);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    for (std::size_t n : {1u, 2u, 3u}) {
        const std::vector<uint8_t> data(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(RoundTrip(data), data) << n;
    }
    for (const std::size_t centre : {255u, 767u, 1791u})
        for (std::size_t n = centre - 12; n <= centre + 12; ++n) {
            const std::vector<uint8_t> data(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_EQ(RoundTrip(data), data) << n << " bytes";
        }
}

TEST(LzwCoder, LargeInputsFillTheTableAndStillComeBack) {
    std::mt19937 random(11);
    std::vector<uint8_t> patterned(300000);
    for (std::size_t i = 0; i < patterned.size(); ++i)
        patterned[i] = static_cast<uint8_t>((random() % 5 == 0) ? random() : i / 7);
    EXPECT_EQ(RoundTrip(patterned), patterned);

    // A long blank area: strings stop growing at 64 bytes, so it takes many codes.
    const std::vector<uint8_t> blank(200000, 0);
    EXPECT_EQ(RoundTrip(blank), blank);
    EXPECT_GT(lzw::Encode(blank).size(), blank.size() / 64);

    EXPECT_EQ(RoundTrip({}), std::vector<uint8_t>{});
}
