// The LZW decoder on streams packed here code by code: the worked example with a code
// for the string it defines, the width changes, the full table that stops growing, and
// the streams it must refuse.
#include <gtest/gtest.h>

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
    // The same codes packed here.
    EXPECT_EQ(CodeStream().Put(65, 9).Put(66, 9).Put(258, 9).Put(260, 9).Put(257, 9).File(7), file);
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
