// Level::Load and Level::Save on real files: name rules, failures that leave the level or
// the file alone, and saving that never leaves a half-written or stray file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Level.h"
#include "LevelFile.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// GoogleTest builds a new fixture object for each test, so one test does not see the level files
// of another. Tests reach their files through Path, and comparing Names with an exact set shows a
// stray file as well as a missing one.
class LevelFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as no bytes, so comparing the result with non-empty
    // content also proves that the file is there.
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Opening truncates, so a shorter array leaves no old tail behind. The stream closes on
    // return, which puts the bytes in the file before the caller loads it.
    static void Write(const std::string& path, const Bytes& b) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    // Episode 2 and number 5 differ from what the file names in the load and save tests give, so a
    // value taken from the wrong source shows. The cells include the last one of the map, (29,
    // 19), and two words that are negative as int16_t.
    static Level Sample() {
        Level level;
        level.Create(30, 20, 2, 5);
        level.SetTile(3, 4, 17);
        level.SetTile(29, 19, -3);
        level.SetInfo(3, 4, 255);
        level.SetInfo(10, 10, static_cast<int16_t>(0xFEFE));
        return level;
    }
    // Episode and number are left out on purpose: a loaded level takes them from its file name, so
    // they may differ between two levels with equal cells.
    static void ExpectSameCells(const Level& a, const Level& b) {
        EXPECT_EQ(a.Width(), b.Width());
        EXPECT_EQ(a.Height(), b.Height());
        EXPECT_EQ(a.TilePlane(), b.TilePlane());
        EXPECT_EQ(a.InfoPlane(), b.InfoPlane());
    }

    // Must stay declared before dir_, whose initializer calls scratch_.Path(); members are
    // initialized in the order of declaration.
    const ScratchFolder scratch_{"level-tests"};
    const fs::path dir_ = scratch_.Path();
};

TEST(LevelNames, EpisodeAndNumberComeFromTheName) {
    struct Case { const char* path; int16_t episode, number; };
    // The rows fit one rule: the episode is the digit that ends the path, and the number is the
    // run of digits starting at the sixth character of the last path component. So "L1.ck3" gives
    // 3 and 3, because its sixth character is that final 3, while "LevelA1.ck1" gives number 0,
    // because its sixth character is the A. A trailing slash leaves no name, hence 0 and 0.
    for (const Case c : {Case{"Level80.ck1", 1, 80}, Case{"/games/Level07.ck2", 2, 7},
                         Case{"/games/keen/Level16.ck3", 3, 16}, Case{"Level7.ck1", 1, 7},
                         Case{"Level7", 7, 7}, Case{"xxxxx42", 2, 42}, Case{"Level.ck1", 1, 0},
                         Case{"Lev.ck2", 2, 0}, Case{"L1.ck3", 3, 3}, Case{"L1.ck", 0, 0}, Case{"", 0, 0},
                         Case{"/a/Level12.ckx", 0, 12}, Case{"/Level33.ck2/", 0, 0},
                         Case{"/dir12345/Lev.ck1", 1, 0}, Case{"LevelA1.ck1", 1, 0}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(levelfile::EpisodeFromPath(c.path), c.episode);
        EXPECT_EQ(levelfile::NumberFromPath(c.path), c.number);
    }
}

TEST_F(LevelFiles, SaveThenLoadRestoresTheLevelAndTakesEpisodeAndNumberFromTheName) {
    const Level saved = Sample();
    ASSERT_TRUE(saved.Save(Path("Level80.ck3")));
    Level loaded;
    const LevelResult r = loaded.Load(Path("Level80.ck3"));
    ASSERT_TRUE(r) << r.message;
    ExpectSameCells(loaded, saved);
    // The saved level had episode 2 and number 5, so 3 and 80 can only come from "Level80.ck3".
    EXPECT_EQ(loaded.Episode(), 3);
    EXPECT_EQ(loaded.Number(), 80);
    EXPECT_EQ(loaded.Info(10, 10), static_cast<int16_t>(0xFEFE));
}

TEST_F(LevelFiles, SaveWritesTheRunLengthCoding) {
    Level level;
    level.Create(24, 17, 1, 1);
    ASSERT_TRUE(level.Save(Path("Level01.ck1")));
    // 26 bytes come before the planes and a run takes 6. The tile plane has 27 runs: 50 border
    // cells, then 13 interior stretches of 20 with 12 border stretches of 4 between them, then 50
    // border cells. The info plane is a single run of zeros: 26 + 27 * 6 + 6 = 194.
    EXPECT_EQ(fs::file_size(Path("Level01.ck1")), 194u);
}

TEST_F(LevelFiles, FailedLoadLeavesTheLevelAsItWas) {
    Write(Path("empty.ck1"), {});
    // Bytes 4-5 and 6-7 are width and height, low byte first: 200 x 200 is 40000 cells here, and
    // the next file says 0 x 4. Both files are long enough to get past the "too short" check.
    Write(Path("wide.ck1"), {0x40, 0, 0, 0, 200, 0, 200, 0});
    Write(Path("zero.ck1"), {0x40, 0, 0, 0, 0, 0, 4, 0});
    fs::create_directory(Path("folder.ck1"));
    ASSERT_EQ(::mkfifo(Path("fifo.ck1").c_str(), 0644), 0);  // no writer: a read would block
    // The link itself is small, but its target never ends, so the kind of file has to be judged on
    // the target before reading to the end.
    fs::create_symlink("/dev/zero", Path("endless.ck1"));
    struct Case { std::string path, reason; };
    for (const auto& c : {Case{Path("missing.ck1"), "cannot open: No such file or directory"},
                          Case{Path("fifo.ck1"), "not a regular file"},
                          Case{Path("endless.ck1"), "not a regular file"},
                          Case{Path("folder.ck1"), "is a directory"},
                          Case{Path("empty.ck1"), "too short"},
                          Case{Path("wide.ck1"), "more than the 32760"},
                          Case{Path("zero.ck1"), "invalid level size 0 x 4"}}) {
        SCOPED_TRACE(c.path);
        // A new level for every case, so damage done by one failed load cannot carry over into the
        // checks of the next.
        Level level = Sample();
        const LevelResult r = level.Load(c.path);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos);
        ExpectSameCells(level, Sample());
        // The names here end in .ck1, so a load that set the episode before it failed would leave
        // 1 instead of 2.
        EXPECT_EQ(level.Episode(), 2);
        EXPECT_EQ(level.Number(), 5);
    }
}

TEST_F(LevelFiles, ShortFileLoadsAsFarAsItGoes) {
    Level saved = Sample();
    saved.SetInfo(29, 19, 9);  // the info plane's last word, a literal
    ASSERT_TRUE(saved.Save(Path("Level01.ck2")));
    Bytes b = Read(Path("Level01.ck2"));
    b.resize(b.size() - 1);  // half of that word is left
    Write(Path("Level01.ck2"), b);
    Level loaded;
    // A cut file still counts as a successful load, as long as width and height can be read.
    ASSERT_TRUE(loaded.Load(Path("Level01.ck2")));
    EXPECT_EQ(loaded.TilePlane(), saved.TilePlane());
    EXPECT_EQ(loaded.Info(3, 4), 255);
    // The byte left over is the low half of the word and holds 9, so a 0 shows that half a word is
    // dropped and not filled up with a zero byte.
    EXPECT_EQ(loaded.Info(29, 19), 0);
}

TEST_F(LevelFiles, SaveOverALongerFileLeavesExactlyTheNewBytes) {
    // Far longer than the new file, so a save that wrote over the old bytes without cutting the
    // rest would leave a file of 5000 bytes.
    Write(Path("Level01.ck1"), Bytes(5000, 0xAB));
    ::chmod(Path("Level01.ck1").c_str(), 0640);
    Level level;
    level.Create(4, 2, 1, 1);
    ASSERT_TRUE(level.Save(Path("Level01.ck1")));
    const Bytes b = Read(Path("Level01.ck1"));
    EXPECT_EQ(b.size(), 38u);
    // A 4 x 2 map is all border, so its eight tiles are 144 and its info is 0. That makes one run
    // per plane, and 26 + 6 + 6 gives the 38 bytes above.
    EXPECT_EQ(b, levelfile::Encode({4, 2, std::vector<uint16_t>(8, 144), std::vector<uint16_t>(8, 0)},
                                   levelfile::PlaneCoding::RunLength)
                     .bytes);
    struct stat st {};
    ASSERT_EQ(::stat(Path("Level01.ck1").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
}

TEST_F(LevelFiles, SaveThroughASymbolicLinkReplacesItsTarget) {
    Write(Path("real.ck1"), Bytes(100, 1));
    // The link's target is relative, so it has to be resolved from the folder of the link and not
    // from the working directory.
    fs::create_symlink("real.ck1", Path("Level01.ck1"));
    ASSERT_TRUE(Sample().Save(Path("Level01.ck1")));
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // real.ck1 with its old bytes.
    EXPECT_TRUE(fs::is_symlink(Path("Level01.ck1")));
    Level loaded;
    ASSERT_TRUE(loaded.Load(Path("real.ck1")));
    ExpectSameCells(loaded, Sample());
    EXPECT_EQ(Names(), (std::set<std::string>{"Level01.ck1", "real.ck1"}));
}

TEST_F(LevelFiles, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const Bytes old(300, 0x5A);
    Write(Path("Level01.ck1"), old);
    Write(Path("plainfile"), {});

    Level tooBig;
    // 181 x 181 is 32761 cells, one more than the limit.
    tooBig.Create(181, 181, 1, 1);
    Level empty;
    empty.Create(0, 10, 1, 1);
    struct Case { const Level* level; std::string path, reason; };
    // The last two rows make the same save twice, to look for two different parts of one message.
    for (const auto& c : {Case{&tooBig, Path("Level01.ck1"), "32761 cells, more than the 32760"},
                          Case{&empty, Path("Level01.ck1"), "invalid level size 0 x 10"},
                          Case{&empty, Path("Level01.ck1"), "at least 1"}}) {
        SCOPED_TRACE(c.path);
        const LevelResult r = c.level->Save(c.path);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    }
    const Level good = Sample();
    // The parent folder is missing in the first path and is a plain file in the second, so both
    // saves fail at their first step, before there is anything to put in place.
    for (const std::string& path : {Path("nowhere/Level01.ck1"), Path("plainfile/Level01.ck1")}) {
        const LevelResult r = good.Save(path);
        EXPECT_FALSE(r) << path;
        EXPECT_NE(r.message.find("cannot create a temporary file"), std::string::npos) << r.message;
    }
    EXPECT_EQ(Read(Path("Level01.ck1")), old);
    EXPECT_EQ(Names(), (std::set<std::string>{"Level01.ck1", "plainfile"}));
}

TEST_F(LevelFiles, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const Bytes old(300, 0x5A);
    Write(Path("Level01.ck1"), old);
    // The old file itself stays writable, so writing into it directly would succeed. The save has
    // to fail because it needs a new entry in the folder.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    // The result is kept and the folder made writable again before anything is checked, so its
    // contents can be deleted however the checks turn out.
    const LevelResult r = Sample().Save(Path("Level01.ck1"));
    ::chmod(dir_.c_str(), 0755);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("Permission denied"), std::string::npos) << r.message;
    EXPECT_EQ(Read(Path("Level01.ck1")), old);
    EXPECT_EQ(Names(), std::set<std::string>{"Level01.ck1"});
}

TEST_F(LevelFiles, NewFileGetsTheUsualPermissions) {
    // A fixed mask makes the result independent of the user's own: 0666 without 022 is 0644. The
    // mask belongs to the whole process, so it is put back before the ASSERT below can leave the
    // test.
    const mode_t old = ::umask(022);
    const LevelResult r = Sample().Save(Path("Level02.ck1"));
    ::umask(old);
    ASSERT_TRUE(r) << r.message;
    struct stat st {};
    ASSERT_EQ(::stat(Path("Level02.ck1").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace

namespace {

// Reading from disk goes through a buffer; it must see exactly what decoding in memory sees,
// also for files longer than one buffer and cut at any point.
TEST_F(LevelFiles, ReadingFromDiskDecodesLikeReadingFromMemory) {
    // 170 x 170 is 28900 cells, or 57800 bytes a plane, so the two planes together run well past
    // 65536 bytes.
    levelfile::LevelImage image{170, 170, std::vector<uint16_t>(28900), std::vector<uint16_t>(28900)};
    for (std::size_t i = 0; i < image.tiles.size(); ++i) {
        // 7919 is odd and there are fewer than 65536 cells, so no two tiles are equal and a lost
        // or repeated stretch shows.
        image.tiles[i] = static_cast<uint16_t>(i * 7919 % 65536);
        image.info[i] = i % 97 == 0 ? 0xFEFE : static_cast<uint16_t>(i % 5);
    }
    const Bytes literal = levelfile::Encode(image, levelfile::PlaneCoding::Literal).bytes;
    ASSERT_GT(literal.size(), 65536u + 1000);
    // The cuts lie just before and at the 8 bytes needed for the size, inside the header, on both
    // sides of 65536, in the middle of a word (100001), and at the end of the file.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{19}, std::size_t{21},
                            std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{100001},
                            literal.size() - 1, literal.size()}) {
        SCOPED_TRACE(cut);
        const Bytes part(literal.begin(), literal.begin() + static_cast<long>(cut));
        Write(Path("cut.ck1"), part);
        const auto fromDisk = levelfile::DecodeFile(Path("cut.ck1"));
        const auto inMemory = levelfile::Decode(part);
        ASSERT_EQ(fromDisk.ok, inMemory.ok);
        EXPECT_EQ(fromDisk.message, inMemory.message);
        EXPECT_EQ(fromDisk.complete, inMemory.complete);
        EXPECT_EQ(fromDisk.image.tiles, inMemory.image.tiles);
        EXPECT_EQ(fromDisk.image.info, inMemory.image.info);
    }
    // The last pass of the loop cut at literal.size(), so cut.ck1 now holds the whole file.
    const auto whole = levelfile::DecodeFile(Path("cut.ck1"));
    ASSERT_TRUE(whole.ok);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.image.tiles, image.tiles);
    EXPECT_EQ(whole.image.info, image.info);
}

}  // namespace

// A literal file cut at any byte: refused without its width and height, else every cell
// wholly before the cut is loaded and the rest is 0.
TEST_F(LevelFiles, ACutFileKeepsEveryWholeCellBeforeTheCut) {
    levelfile::LevelImage image{5, 3, {}, {}};
    for (uint16_t i = 0; i < 15; ++i) {
        image.tiles.push_back(static_cast<uint16_t>(100 + i));
        image.info.push_back(static_cast<uint16_t>(i % 3 == 0 ? 255 : i));
    }
    const Bytes whole = levelfile::Encode(image, levelfile::PlaneCoding::Literal).bytes;
    // 15 cells take 30 bytes but fill 32, so the info plane starts at 26 + 32 = 58 and the whole
    // file has 90 bytes.
    const std::size_t planeStart = 26, infoStart = planeStart + 2 * 16;  // planes padded to 16 words
    for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{7}, std::size_t{8}, std::size_t{21},
                                  planeStart, planeStart + 7, infoStart - 1, infoStart + 9, infoStart + 29}) {
        SCOPED_TRACE(cut);
        Write(Path("cut.ck1"), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        const auto r = levelfile::DecodeFile(Path("cut.ck1"));
        if (cut < 8) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find("too short"), std::string::npos) << r.message;
            continue;
        }
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.complete, false);
        // A cut at 33 leaves (33 - 26) / 2 = 3 whole tiles. The cap of 15 leaves out the padding
        // word, and testing the cut first keeps the unsigned subtraction from wrapping.
        const std::size_t tilesRead = cut <= planeStart ? 0 : std::min<std::size_t>(15, (cut - planeStart) / 2);
        const std::size_t infoRead = cut <= infoStart ? 0 : std::min<std::size_t>(15, (cut - infoStart) / 2);
        for (std::size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(r.image.tiles[i], i < tilesRead ? image.tiles[i] : 0) << i;
            EXPECT_EQ(r.image.info[i], i < infoRead ? image.info[i] : 0) << i;
        }
    }
}
