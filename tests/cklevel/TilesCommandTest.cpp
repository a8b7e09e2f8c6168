// cklevel tiles, and the tile table check and stats take from their --graphics folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CklevelFixture.h"
#include "Level.h"
#include "Lzexe.h"
#include "TileProperties.h"

#ifdef KEEN_DEMO_DIR
#include "DemoData.h"
#endif

namespace {

using nlohmann::json;

// Wraps the bytes as the image of a program file; the packer's other inputs keep their defaults.
Bytes ProgramOf(const Bytes& image) {
    lzexe::PackInput input;
    input.image = image;
    return lzexe::WriteProgram(input);
}

// Binary mode keeps the bytes unchanged. Opening replaces an existing file, and the temporary
// stream closes at the end of the statement, so the command can read the file at once.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class CklevelTiles : public Cklevel {};

TEST_F(CklevelTiles, TablesThatCannotBeReadAreNamed) {
    fs::create_directories(Path("unknown"));
    WriteBytes(Path("unknown/keen1.exe"), ProgramOf(Bytes(90000, 0x90))); // a program of another version
    fs::create_directories(Path("empty"));
    fs::create_directories(Path("two"));
    // With files of episodes 1 and 2 in one folder the episode is ambiguous, so the command needs
    // --episode here. Without it the call is among the wrong uses below.
    WriteText(Path("two/KEEN1.EXE"), "x");
    WriteText(Path("two/TILEINFO.CK2"), "x");
    // Here err is compared whole, with the program's name in front and the newline at the end. The
    // size in the last case is 689 x 12 = 8268 bytes.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"tiles", "--graphics", Path("unknown")}, 1, "cklevel: keen1.exe: no tile table found; this version is not known\n"},
        {{"tiles", "--graphics", Path("empty")}, 1, "cklevel: " + Path("empty") + ": no TILEINFO.CKn or KEENn.EXE here\n"},
        {{"tiles", "--graphics", Path("empty"), "--episode", "2"}, 1,
         "cklevel: " + Path("empty") + ": no TILEINFO.CK2 or KEEN2.EXE in " + Path("empty") + "\n"},
        {{"tiles", "--graphics", Path("two"), "--episode", "2"}, 1,
         "cklevel: TILEINFO.CK2: 1 bytes, but episode 2's table is 8268 (689 tiles of 12 bytes)\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // No folder, two episodes with none chosen, an episode that does not exist, and an argument
    // too many: each is wrong use, so status 2 with the usage text. The first element spells out
    // its type because the bare braces after it give the compiler none to deduce.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"tiles"}, {"tiles", "--graphics", Path("two")}, {"tiles", "--graphics", Path("two"), "--episode", "4"},
          {"tiles", "--graphics", Path("two"), "extra"}}) {
        const Outcome r = Run(wrong);
        EXPECT_EQ(r.status, 2) << wrong.size();
        EXPECT_NE(r.err.find("usage: cklevel tiles --graphics DIR"), std::string::npos) << r.err;
    }
}

#ifdef KEEN_DEMO_DIR
const fs::path kDemo = KEEN_DEMO_DIR;

TEST_F(CklevelTiles, EachDemoGameFolderListsTheTableItsWriterPutThere) {
    // Indexed by episode - 1. The folders for 1 and 2 hold the table inside the program, the one
    // for 3 as a separate file, so both sources are read.
    const char* sources[] = {"KEEN1.EXE", "KEEN2.EXE", "TILEINFO.CK3"};
    for (int episode = 1; episode <= 3; ++episode) {
        const std::string folder = (kDemo / ("game" + std::to_string(episode))).string();
        const Outcome r = Run({"tiles", "--graphics", folder, "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const json doc = json::parse(r.out);
        EXPECT_EQ(doc["episode"], episode);
        EXPECT_EQ(doc["source"], sources[episode - 1]);
        EXPECT_EQ(doc["tileCount"], demo::TileCount(episode));
        const std::vector<TileProperty> expected = demo::TileTable(episode);
        // Stops the test on a different length, because the loop below indexes both lists by the
        // same t.
        ASSERT_EQ(doc["tiles"].size(), expected.size());
        for (size_t t = 0; t < expected.size(); ++t) {
            const json& e = doc["tiles"][t];
            // The values go in by position, so this order must match the field order of
            // TileProperty.
            const TileProperty got{e["animation"], e["behaviour"], e["top"], e["right"], e["bottom"], e["left"]};
            ASSERT_EQ(got, expected[t]) << "episode " << episode << " tile " << t;
            ASSERT_EQ(e["tile"], t);
            ASSERT_EQ(e["behaviourName"], TileProperties::BehaviourName(expected[t].behaviour, episode));
        }
    }
    const Outcome text = Run({"tiles", "--graphics", (kDemo / "game1").string()});
    ASSERT_EQ(text.status, 0) << text.err;
    // Samples different kinds of line: plain, blocking, points, deadly with its animation loop,
    // door and exit.
    for (const char* line : {"tile 143: nothing\n", "tile 144: blocking top and sides\n", "tile 202: 100 points\n",
                             "tile 262: blocking top\n", "tile 273: deadly; loop of 2, tiles 272-273\n",
                             "tile 234: door 2, blocking top and sides\n", "tile 274: exit\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line;
    // Only seven lines are looked for above, so the number of newlines catches lines that are
    // missing or extra.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 611);
}

TEST_F(CklevelTiles, CheckAndStatsTakeTheTableFromTheGameFolder) {
    const std::string game = Path("game1");
    // Works on a copy, since the table and the program in the folder are replaced further down and
    // the demo data must stay as it is.
    fs::copy((kDemo / "game1").string(), game, fs::copy_options::recursive);
    Level level;
    level.Create(30, 12, 1, 3);
    level.SetTile(5, 5, 144);      // a wall tile inside the border...
    level.SetInfo(5, 5, 255);      // ...with the start in it
    level.SetTile(10, 5, 202);     // 100 points, by the table and the rows alike
    const std::string path = Path("Level03.ck1");
    ASSERT_TRUE(level.Save(path).ok);

    Outcome r = Run({"check", path, "--graphics", game, "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> rules;
    const json findings = json::parse(r.out)["findings"];
    for (const json& f : findings) rules.push_back(f["rule"]);
    // Both rules need the table: it tells that tile 144 is a wall and that no tile in this level
    // is an exit.
    EXPECT_EQ(rules, (std::vector<std::string>{"start-in-wall", "no-exit"}));

    // A modder's TILEINFO.CK1 beside the program wins: here tile 202 gives 5000 points.
    std::vector<TileProperty> table = demo::TileTable(1);
    // Tile 202 is the only one in the level that gives points, so the total shows directly which
    // table was used: 5000 from this file, 100 from the built-in rows.
    table[202].behaviour = tilebehaviour::kPoints5000;
    WriteBytes(game + "/TILEINFO.CK1", EncodeTileTable(table));
    r = Run({"stats", path, "--graphics", game, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["totalScore"], 5000);
    EXPECT_EQ(json::parse(r.out)["tileTable"], "TILEINFO.CK1");
    r = Run({"stats", path, "--json"});
    EXPECT_EQ(json::parse(r.out)["totalScore"], 100);
    EXPECT_TRUE(json::parse(r.out)["tileTable"].is_null());

    // A table that cannot be read is told once, and the check goes on without it.
    fs::remove(game + "/TILEINFO.CK1");
    // Takes effect only because TILEINFO.CK1 is gone, as that file would be used before the
    // program.
    WriteBytes(game + "/KEEN1.EXE", ProgramOf(Bytes(90000, 0x90)));
    r = Run({"check", path, "--graphics", game});
    // Without a table neither the start in the wall nor the missing exit can be found, so the same
    // level now passes. The warning alone does not change the status.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cklevel: warning: KEEN1.EXE: no tile table found; this version is not known\n");
}
#endif

}  // namespace
