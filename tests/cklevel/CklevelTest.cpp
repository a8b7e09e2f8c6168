// cklevel run as a program: each command's main path, the dump/build round trip, and the
// form of its errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "CklevelFixture.h"
#include "Level.h"
#include "LevelFile.h"

namespace {

// The expected file is built in the test process with Level itself, so this proves that the
// command line and the library write the same bytes. Create is told number 80 directly, while the
// command has only the output's name, Level80.ck3, to take it from.
TEST_F(Cklevel, NewWritesABorderedLevelAndInfoDescribesIt) {
    const Outcome made = Run({"new", "24", "17", "3", Path("Level80.ck3"), "--map"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    Level expected;
    expected.Create(24, 17, 3, 80);
    ASSERT_TRUE(expected.Save(Path("expected")));
    EXPECT_EQ(Read(Path("Level80.ck3")), Read(Path("expected")));
    // Comparing with Save's output alone would miss a change that altered both sides alike; the
    // fixed size catches one that changes the length of the coded file.
    EXPECT_EQ(Read(Path("Level80.ck3")).size(), 194u);

    // Each edit here feeds one line of info: the two info values are the 2 objects, and tile 7 is
    // one of the 3 distinct tiles. Saving over Level80.ck3 keeps the name from which episode and
    // number are read.
    Level placed = expected;
    placed.SetInfo(4, 4, 255);
    placed.SetInfo(5, 4, 12);
    placed.SetTile(6, 6, 7);
    ASSERT_TRUE(placed.Save(Path("Level80.ck3")));
    const Outcome info = Run({"info", Path("Level80.ck3")});
    ASSERT_EQ(info.status, 0) << info.err;
    for (const char* line : {"size: 24 x 17 (408 cells)\n", "episode: 3\n", "number: 80\n", "distinct tiles: 3\n",
                             "objects: 2\n", "complete: yes\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << " in\n" << info.out;
    // The size is taken from the disk because the three edits change how the planes are coded, so
    // the 194 bytes of the untouched level no longer apply.
    EXPECT_NE(info.out.find("bytes: " + std::to_string(fs::file_size(Path("Level80.ck3"))) + "\n"),
              std::string::npos)
        << info.out;
}

// The level is created as episode 1, number 1 but saved as Level07.ck2, and the dump must say
// episode 2, number 7: both come from the file's name, not from the Level that wrote it.
TEST_F(Cklevel, DumpGivesBothPlanesAsUnsignedWords) {
    Level level;
    level.Create(5, 4, 1, 1);
    level.SetTile(1, 2, -1);
    // 0xFEFE is 65278, above the int16_t maximum of 32767, so the cell holds it as -258. The dump
    // has to turn it back into the unsigned value.
    level.SetInfo(4, 3, static_cast<int16_t>(0xFEFE));
    level.SetInfo(0, 1, 255);
    ASSERT_TRUE(level.Save(Path("Level07.ck2")));
    const Outcome dumped = Run({"dump", Path("Level07.ck2")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const auto doc = nlohmann::json::parse(dumped.out);
    EXPECT_EQ(doc["width"], 5);
    EXPECT_EQ(doc["height"], 4);
    EXPECT_EQ(doc["episode"], 2);
    EXPECT_EQ(doc["number"], 7);
    // The counts are asserted before the loop, which indexes all 20 cells (5 x 4) of both arrays.
    ASSERT_EQ(doc["tiles"].size(), 20u);
    ASSERT_EQ(doc["info"].size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // The cast is needed: the planes hold int16_t, so without it the -1 put at (1, 2) would be
        // compared as -1 with the 65535 in the JSON.
        EXPECT_EQ(doc["tiles"][i], static_cast<uint16_t>(level.TilePlane()[i])) << i;
        EXPECT_EQ(doc["info"][i], static_cast<uint16_t>(level.InfoPlane()[i])) << i;
    }
    // Cells run row by row, so (x, y) is at y * width + x: (1, 2) is 2 * 5 + 1 = 11, (4, 3) is 19
    // and (0, 1) is 5. These fixed values also guard against the loop above agreeing with a wrong
    // plane.
    EXPECT_EQ(doc["tiles"][2 * 5 + 1], 65535);
    EXPECT_EQ(doc["info"][3 * 5 + 4], 0xFEFE);
    EXPECT_EQ(doc["info"][5], 255);
}

TEST_F(Cklevel, DumpThenBuildGivesTheSameFileInEitherCoding) {
    Level level;
    level.Create(25, 17, 2, 3);
    // Neighbours in this row differ by 37, so it has no repeats to shorten, unlike a plain row.
    // The values run from -300 at x = 0 to 588 at x = 24 and are negative up to x = 8, so the trip
    // through JSON also covers words above 32767.
    for (int16_t x = 0; x < 25; ++x) level.SetTile(x, 8, static_cast<int16_t>(x * 37 - 300));
    level.SetInfo(3, 3, 255);
    level.SetInfo(9, 9, static_cast<int16_t>(0xFEFE));
    ASSERT_TRUE(level.Save(Path("Level03.ck2")));
    const Outcome dumped = Run({"dump", Path("Level03.ck2")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    WriteText(Path("level.json"), dumped.out);

    // Without an option, build must use the same coding as Level::Save, hence the byte-for-byte
    // comparison.
    ASSERT_EQ(Run({"build", Path("level.json"), Path("rl.ck2")}).status, 0);
    EXPECT_EQ(Read(Path("rl.ck2")), Read(Path("Level03.ck2")));

    const Outcome lit = Run({"build", Path("level.json"), Path("lit.ck2"), "--literal"});
    ASSERT_EQ(lit.status, 0) << lit.err;
    // The literal file is checked against the encoder directly, since Save offers no such file to
    // compare with here.
    EXPECT_EQ(Read(Path("lit.ck2")), levelfile::Encode(level.Image(), levelfile::PlaneCoding::Literal).bytes);
    const Outcome again = Run({"dump", Path("lit.ck2")});
    // Only the planes are compared. The name lit.ck2 holds no level number, so the two dumps need
    // not agree as whole documents.
    EXPECT_EQ(nlohmann::json::parse(again.out)["tiles"], nlohmann::json::parse(dumped.out)["tiles"]);
    EXPECT_EQ(nlohmann::json::parse(again.out)["info"], nlohmann::json::parse(dumped.out)["info"]);
}

// Going to literal words and back must end in the bytes Save wrote, which shows that neither
// coding loses anything.
TEST_F(Cklevel, ConvertRewritesInEitherCoding) {
    Level level;
    level.Create(24, 17, 1, 1);
    ASSERT_TRUE(level.Save(Path("Level01.ck1")));
    ASSERT_EQ(Run({"convert", Path("Level01.ck1"), Path("lit.ck1"), "--literal"}).status, 0);
    // The 408 cells of 24 x 17 take 2 bytes in each of two planes, 1632 bytes in all, which leaves
    // 26 for everything else in the file. The exact size shows that no run was shortened.
    EXPECT_EQ(fs::file_size(Path("lit.ck1")), 1658u);
    ASSERT_EQ(Run({"convert", Path("lit.ck1"), Path("back.ck1")}).status, 0);
    EXPECT_EQ(Read(Path("back.ck1")), Read(Path("Level01.ck1")));
    // Converting in place replaces the file.
    ASSERT_EQ(Run({"convert", Path("lit.ck1"), Path("lit.ck1")}).status, 0);
    EXPECT_EQ(Read(Path("lit.ck1")), Read(Path("Level01.ck1")));
}

// Status 2 means that the command line itself is wrong, and the usage follows the message. Status
// 1 means that the command was understood but a file, its contents or the requested size was
// refused, and then stderr is exactly one line.
TEST_F(Cklevel, ErrorsAreOneLineWithTheFileAndUsageErrorsShowTheUsage) {
    Level level;
    // Level accepts 2 x 2, although the new command refuses anything below 24 x 17. The small size
    // keeps the fixtures short.
    level.Create(2, 2, 1, 1);
    ASSERT_TRUE(level.Save(Path("ok.ck1")));
    std::ofstream(Path("tiny.ck1")) << "abc";
    WriteText(Path("bad.json"), "{\"width\": 2,");
    WriteText(Path("array.json"), "[1, 2]");
    WriteText(Path("short.json"), R"({"width":2,"height":2,"tiles":[1,2,3],"info":[0,0,0,0]})");
    WriteText(Path("big.json"), R"({"width":2,"height":2,"tiles":[1,2,3,70000],"info":[0,0,0,0]})");
    WriteText(Path("neg.json"), R"({"width":2,"height":2,"tiles":[1,2,3,4],"info":[0,-1,0,0]})");
    WriteText(Path("float.json"), R"({"width":2,"height":2,"tiles":[1,2,3,4.5],"info":[0,0,0,0]})");
    // The arrays are empty, which would fit a size of 0 cells, so only the rule on width can
    // refuse this file.
    WriteText(Path("zero.json"), R"({"width":0,"height":2,"tiles":[],"info":[]})");
    // 200 x 200 needs 40000 values and the arrays have none, yet the expected message is about the
    // size: the cell limit is checked before the arrays are counted.
    WriteText(Path("huge.json"), R"({"width":200,"height":200,"tiles":[],"info":[]})");
    WriteText(Path("noinfo.json"), R"({"width":1,"height":1,"tiles":[1]})");
    // This one is valid, so that pairing it with an output folder that does not exist leaves the
    // output as the sole cause of failure.
    WriteText(Path("good.json"), R"({"width":1,"height":1,"tiles":[1],"info":[0]})");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the first line of stderr, exactly
    };
    // The folder is never created. The expected message speaks of a temporary file because output
    // is first written to one in the target's own folder.
    const std::string nowhere = Path("nowhere/x.ck1");
    // The limits differ by command: new holds to the game's 25000 cells (160 x 160 is 25600),
    // while build allows up to the 32760 of the file format. A size out of range in new is status
    // 1 and names the output file, but an argument that is no number or no episode is status 2.
    const std::vector<Case> cases = {
        {{}, 2, "usage: cklevel COMMAND ARGS..."},
        {{"frobnicate"}, 2, "cklevel: unknown command frobnicate"},
        {{"info"}, 2, "cklevel: missing arguments"},
        {{"info", "a", "b"}, 2, "cklevel: too many arguments"},
        {{"dump", Path("ok.ck1"), "--literal"}, 2, "cklevel: unknown option --literal"},
        {{"new", "x", "17", "1", Path("n.ck1")}, 2, "cklevel: W must be a number: x"},
        {{"new", "24", "17", "4", Path("n.ck1")}, 2, "cklevel: EPISODE must be 1, 2 or 3: 4"},
        {{"info", Path("missing.ck1")}, 1,
         "cklevel: " + Path("missing.ck1") + ": cannot open: No such file or directory"},
        {{"dump", Path("tiny.ck1")}, 1,
         "cklevel: " + Path("tiny.ck1") + ": file too short for a level header (3 bytes, need at least 8)"},
        {{"convert", Path("missing.ck1"), Path("o.ck1")}, 1,
         "cklevel: " + Path("missing.ck1") + ": cannot open: No such file or directory"},
        {{"convert", Path("ok.ck1"), nowhere}, 1, "cklevel: " + nowhere + ": cannot create a temporary file in " +
                                                      Path("nowhere") + ": No such file or directory"},
        {{"new", "0", "17", "1", Path("n.ck1")}, 1, "cklevel: " + Path("n.ck1") + ": Width should be between 24 and 1470"},
        {{"new", "24", "16", "1", Path("n.ck1")}, 1, "cklevel: " + Path("n.ck1") + ": Height should be between 17 and 1041"},
        {{"new", "160", "160", "1", Path("n.ck1")}, 1,
         "cklevel: " + Path("n.ck1") + ": A level of 160 x 160 has 25600 cells; the game plays levels of at most 25000"},
        {{"build", Path("missing.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("missing.json") + ": cannot open: No such file or directory"},
        {{"build", Path("array.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("array.json") + ": expected a JSON object with width, height, tiles and info"},
        {{"build", Path("short.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("short.json") + ": \"tiles\" has 3 values, the size needs 4"},
        {{"build", Path("big.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("big.json") + ": \"tiles\"[3] is 70000, not a whole number 0..65535"},
        {{"build", Path("neg.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("neg.json") + ": \"info\"[1] is -1, not a whole number 0..65535"},
        {{"build", Path("float.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("float.json") + ": \"tiles\"[3] is 4.5, not a whole number 0..65535"},
        {{"build", Path("zero.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("zero.json") + ": \"width\" must be a whole number 1..32767"},
        {{"build", Path("huge.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("huge.json") +
             ": level size 200 x 200 has 40000 cells, more than the 32760 a level file can hold"},
        {{"build", Path("noinfo.json"), Path("o.ck1")}, 1,
         "cklevel: " + Path("noinfo.json") + ": \"info\" must be an array of numbers"},
        {{"build", Path("good.json"), nowhere}, 1, "cklevel: " + nowhere + ": cannot create a temporary file in " +
                                                       Path("nowhere") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // If stderr has no newline, find gives npos and substr returns the whole text, so the
        // comparison still works on empty or unfinished output.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
        if (c.status == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            // With no arguments at all the usage is already the first line; for the other usage
            // errors it comes after the message.
            EXPECT_NE(r.err.find("usage: cklevel"), std::string::npos) << r.err;
        }
    }
    // Kept out of the table because the end of this message is the parser's own wording. rfind
    // with position 0 tests for a prefix only.
    const Outcome bad = Run({"build", Path("bad.json"), Path("o.ck1")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.rfind("cklevel: " + Path("bad.json") + ": not valid JSON: ", 0), 0u) << bad.err;
    // Checked once after all the runs: o.ck1 and n.ck1 are the outputs named by the failing
    // commands, so either one existing would mean that a refused command had written something.
    EXPECT_FALSE(fs::exists(Path("o.ck1")));
    EXPECT_FALSE(fs::exists(Path("n.ck1")));
}

// What the usage text says is checked against the manual page (manpage.cklevel); the
// command help and -h print it just as --help does.
TEST_F(Cklevel, HelpAndDashHPrintTheUsageAsDashDashHelpDoes) {
    // Help that was asked for goes to standard output with status 0, unlike the usage shown after
    // an error, which goes to stderr with status 2.
    const Outcome usage = Run({"--help"});
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.out, "");
    for (const char* spelling : {"help", "-h"}) {
        const Outcome r = Run({spelling});
        EXPECT_EQ(r.status, 0) << spelling;
        EXPECT_EQ(r.out, usage.out) << spelling;
        EXPECT_EQ(r.err, "") << spelling;
    }
}

}  // namespace

// Input that is not a level, a level too large, outputs that must not be replaced: one
// short line each, and nothing is written anywhere.
TEST_F(Cklevel, HostileInputGivesOneShortLineAndWritesNothing) {
    ASSERT_EQ(Run({"new", "24", "17", "1", Path("ok.ck1")}).status, 0);
    ASSERT_EQ(::mkfifo(Path("fifo.ck1").c_str(), 0644), 0);  // no writer: reading it would block
    ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0644), 0);
    fs::create_directory(Path("dir.json"));
    // As an output, this tests that a link to a device is neither written through nor replaced by
    // a regular file.
    fs::create_symlink("/dev/null", Path("null.ck1"));
    // The brackets are balanced, so the text is valid JSON and can be refused only for its depth,
    // far beyond the limit of 64.
    const int depth = 100000;
    WriteText(Path("nested.json"), R"({"width":1,"height":1,"tiles":[)" + std::string(depth, '[') +
                                       std::string(depth, ']') + R"(],"info":[0]})");
    // A string of 1048576 letters where a number belongs: the message may quote only its first 32
    // letters, followed by dots.
    WriteText(Path("string.json"),
              R"({"width":1,"height":1,"tiles":[")" + std::string(1 << 20, 'a') + R"("],"info":[0]})");
    WriteText(Path("token.json"), R"({"width":)" + std::string(1 << 20, 'x') + "}");
    WriteText(Path("cut.json"), R"({"width":1,"height":1,"tiles":[0)");
    WriteText(Path("deep_ok.json"), R"({"width":1,"height":1,"tiles":[0],"info":[0],"x":[[[[[[1]]]]]]})");
    // Everything the folder holds before the refused commands run. A file created above must be
    // listed here too, or the comparison at the end fails. The fixture's own .stdout and .stderr
    // do not appear, since each run removes them.
    const std::set<std::string> before = {"ok.ck1", "fifo.ck1", "fifo.json", "dir.json", "null.ck1", "nested.json",
                                          "string.json", "token.json", "cut.json", "deep_ok.json"};
    const std::string F = "cklevel: ";
    const std::string aaa = std::string(32, 'a') + "...";
    // Both sides of -5 x 10 are out of range and the width is reported, which also shows that -5
    // is taken as a number and not as an option. In the cases whose output is a FIFO, a link or a
    // folder the input is good, so the refusal can come only from the output.
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the whole of stderr, one line
    } cases[] = {
        {{"info", Path("fifo.ck1")}, F + Path("fifo.ck1") + ": not a regular file"},
        {{"dump", Path("fifo.ck1")}, F + Path("fifo.ck1") + ": not a regular file"},
        {{"convert", Path("fifo.ck1"), Path("o.ck1")}, F + Path("fifo.ck1") + ": not a regular file"},
        {{"info", dir_.string()}, F + dir_.string() + ": is a directory"},
        {{"build", ".", Path("o.ck1")}, F + ".: is a directory"},
        {{"build", Path("dir.json"), Path("o.ck1")}, F + Path("dir.json") + ": is a directory"},
        {{"build", Path("fifo.json"), Path("o.ck1")}, F + Path("fifo.json") + ": not a regular file"},
        {{"build", Path("nested.json"), Path("o.ck1")}, F + Path("nested.json") + ": nested more than 64 levels deep"},
        {{"build", Path("string.json"), Path("o.ck1")},
         F + Path("string.json") + ": \"tiles\"[0] is a string \"" + aaa + "\", not a whole number 0..65535"},
        {{"new", "-5", "10", "1", Path("o.ck1")}, F + Path("o.ck1") + ": Width should be between 24 and 1470"},
        {{"new", "1470", "32767", "1", Path("o.ck1")}, F + Path("o.ck1") + ": Height should be between 17 and 1041"},
        {{"convert", Path("ok.ck1"), Path("fifo.ck1")}, F + Path("fifo.ck1") + ": not a regular file"},
        {{"convert", Path("ok.ck1"), Path("null.ck1")}, F + Path("null.ck1") + ": not a regular file"},
        {{"build", Path("deep_ok.json"), Path("dir.json")}, F + Path("dir.json") + ": is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The whole of stderr is compared, so a second line or a usage text would fail the case.
        EXPECT_EQ(r.err, c.err + "\n");
    }
    // Parser errors are cut short too, however long the token they stopped at.
    for (const char* name : {"token.json", "cut.json"}) {
        SCOPED_TRACE(name);
        const Outcome r = Run({"build", Path(name), Path("o.ck1")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(F + Path(name) + ": not valid JSON: ", 0), 0u) << r.err;
        // The bound covers the path as well as the parser's text; quoting the token of 1048576
        // letters would go far past it.
        EXPECT_LT(r.err.size(), 300u);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    struct stat st {};
    // The set of names compared below cannot tell whether an entry was replaced by a regular file
    // of the same name, so the kinds of the FIFO and the link are checked separately.
    ASSERT_EQ(::stat(Path("fifo.ck1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(Path("null.ck1")));
    std::set<std::string> after;
    for (const auto& e : fs::directory_iterator(dir_)) after.insert(e.path().filename().string());
    EXPECT_EQ(after, before);
    // Nesting that stays within the limit in a key of no interest is fine.
    EXPECT_EQ(Run({"build", Path("deep_ok.json"), Path("o.ck1")}).status, 0);
}

TEST_F(Cklevel, DashWritesToStandardOutputAndAFullOneIsAnError) {
    ASSERT_EQ(Run({"new", "24", "17", "2", Path("a.ck2")}).status, 0);
    const Outcome toPipe = Run({"new", "24", "17", "2", "-"});
    EXPECT_EQ(toPipe.status, 0) << toPipe.err;
    // The bytes must match those of the named file, so nothing else may be printed along with the
    // level.
    EXPECT_EQ(Bytes(toPipe.out.begin(), toPipe.out.end()), Read(Path("a.ck2")));
    const Outcome converted = Run({"convert", Path("a.ck2"), "-", "--literal"});
    EXPECT_EQ(converted.status, 0);
    ASSERT_EQ(Run({"convert", Path("a.ck2"), Path("b.ck2"), "--literal"}).status, 0);
    EXPECT_EQ(Bytes(converted.out.begin(), converted.out.end()), Read(Path("b.ck2")));

    // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the error appears only
    // when the output is really written. The fixture neither reads back nor removes an output path
    // given by the caller.
    const Outcome full = Run({"new", "24", "17", "2", "-"}, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "cklevel: stdout: cannot write: No space left on device\n");
}

// Whatever a command prints must reach its reader: a full disk or a closed standard
// output fails the command with one line.
TEST_F(Cklevel, EveryCommandThatCannotWriteItsOutputFails) {
    ASSERT_EQ(Run({"new", "24", "17", "2", Path("a.ck2")}).status, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"info", Path("a.ck2")}, {"dump", Path("a.ck2")},          {"stats", Path("a.ck2")},
        {"stats", Path("a.ck2"), "--json"}, {"--help"},            {"help"},
        {"convert", Path("a.ck2"), "-"},    {"--version"},
    };
    // The first output opens but takes no data; the second leaves descriptor 1 closed, so a write
    // to it gives EBADF. A command that ignored the result of its last write or flush would still
    // end with status 0 here.
    const struct {
        std::string to, reason;
    } outputs[] = {{"/dev/full", "No space left on device"}, {kClosedStdout, "Bad file descriptor"}};
    for (const auto& command : commands) {
        // Each command must first succeed with ordinary output, so that the failures below can be
        // due only to where the output goes.
        ASSERT_EQ(Run(command).status, 0) << command[0];
        for (const auto& output : outputs) {
            SCOPED_TRACE(command[0] + " to " + output.to);
            const Outcome r = Run(command, output.to);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "cklevel: stdout: cannot write: " + output.reason + "\n");
        }
    }
}

// Every writer refuses a file that may not be written, leaving it as it was.
TEST_F(Cklevel, AReadOnlyOutputFileIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(Run({"new", "24", "17", "1", Path("a.ck1")}).status, 0);
    // The dump goes straight to a.json, which build then reads as a valid input.
    ASSERT_EQ(Run({"dump", Path("a.ck1")}, Path("a.json")).status, 0);
    const std::string old = "protected";
    const std::vector<std::vector<std::string>> writers = {
        {"new", "25", "18", "1", Path("out.ck1")},
        {"convert", Path("a.ck1"), Path("out.ck1")},
        {"build", Path("a.json"), Path("out.ck1"), "--literal"},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer[0]);
        WriteText(Path("out.ck1"), old);
        ASSERT_EQ(::chmod(Path("out.ck1").c_str(), 0444), 0);  // refused even for the superuser
        const Outcome r = Run(writer);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "cklevel: " + Path("out.ck1") + ": read-only file, left as it was\n");
        EXPECT_EQ(Slurp(Path("out.ck1")), old);
        // Needed before the next round: an ordinary user could not reopen a file of mode 0444, and
        // WriteText would fail without a word.
        fs::remove(Path("out.ck1"));
    }
}

// A dump cut anywhere is not valid JSON, said in one short line, and writes nothing.
TEST_F(Cklevel, ACutDumpIsRefusedWhereverItIsCut) {
    ASSERT_EQ(Run({"new", "26", "17", "3", Path("a.ck3")}).status, 0);
    const Outcome dump = Run({"dump", Path("a.ck3")});
    ASSERT_EQ(dump.status, 0);
    const std::string& json = dump.out;
    // The dump ends with a brace and a newline, so cutting 2 characters is the smallest cut that
    // breaks it; without the newline alone it would still be valid JSON. A cut at 10 stops inside
    // the width, after the 2 of 26.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{10}, json.size() / 2, json.size() - 2}) {
        SCOPED_TRACE(cut);
        WriteText(Path("cut.json"), json.substr(0, cut));
        const Outcome r = Run({"build", Path("cut.json"), Path("o.ck3")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("cklevel: " + Path("cut.json") + ": not valid JSON: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(Path("o.ck3")));
    }
    // The uncut text builds the original file again, which shows that the refusals above came from
    // the cuts and not from the dump itself.
    WriteText(Path("whole.json"), json);
    EXPECT_EQ(Run({"build", Path("whole.json"), Path("o.ck3")}).status, 0);
    EXPECT_EQ(Read(Path("o.ck3")), Read(Path("a.ck3")));
}
