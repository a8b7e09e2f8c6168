// cklevel import: the level from a map with its tilesets beside it, a warning where the
// output's name gives another episode or number than the map, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CklevelFixture.h"

namespace {

// A 6 x 1 map of episode 2, level 5, with its tile sheet in a TSX beside it.
const char* const kMap =
    "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"6\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
    "<properties><property name=\"episode\" type=\"int\" value=\"2\"/><property name=\"level\" type=\"int\" value=\"5\"/>"
    "</properties><tileset firstgid=\"1\" source=\"sheet.tsx\"/>"
    "<layer name=\"Tiles\" width=\"6\" height=\"1\"><data encoding=\"csv\">3,1,1,1,1,1</data></layer>"
    "<objectgroup name=\"Sprites\"><object id=\"1\" x=\"16\" y=\"0\"><properties>"
    "<property name=\"value\" type=\"int\" value=\"300\"/></properties></object></objectgroup></map>\n";
const char* const kSheet =
    "<tileset name=\"sheet\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"4\">"
    "<image source=\"sheet.png\" width=\"64\" height=\"16\"/></tileset>";

TEST_F(Cklevel, ImportWritesTheLevelAndWarnsOfANameThatSaysOtherwise) {
    fs::create_directory(Path("maps"));
    WriteText(Path("maps/m.tmx"), kMap);
    WriteText(Path("maps/sheet.tsx"), kSheet);
    // The tileset is found beside the map, wherever cklevel runs.
    Outcome r = Run({"import", Path("maps/m.tmx"), "-o", Path("Level05.ck2")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = Run({"dump", Path("Level05.ck2")});
    EXPECT_EQ(r.out, "{\"width\":6,\"height\":1,\"episode\":2,\"number\":5,\"tiles\":[2,0,0,0,0,0],\"info\":[0,300,0,0,0,0]}\n");

    r = Run({"import", Path("maps/m.tmx"), "-o", Path("Level07.ck1")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "cklevel: " + Path("Level07.ck1") +
                         ": warning: the map is a level of episode 2, the file's name makes it episode 1\n"
                         "cklevel: " + Path("Level07.ck1") + ": warning: the map is level 5, the file's name makes it level 7\n");
    EXPECT_EQ(Read(Path("Level07.ck1")), Read(Path("Level05.ck2")));
    // --literal codes every cell as a word, as convert --literal does.
    EXPECT_EQ(Run({"import", Path("maps/m.tmx"), "-o", Path("Level05.ck2"), "--literal"}).status, 0);
    EXPECT_EQ(Run({"convert", Path("Level07.ck1"), Path("lit.ck2"), "--literal"}).status, 0);
    EXPECT_EQ(Read(Path("Level05.ck2")), Read(Path("lit.ck2")));
    EXPECT_NE(Read(Path("Level05.ck2")), Read(Path("Level07.ck1")));
    // Standard output has no name to compare.
    r = Run({"import", Path("maps/m.tmx"), "-o", "-"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Bytes(r.out.begin(), r.out.end()), Read(Path("Level07.ck1")));
}

TEST_F(Cklevel, ImportErrorsNameTheMapOrTheCommandLine) {
    WriteText(Path("m.tmx"), kMap);
    Outcome r = Run({"import", Path("m.tmx"), "-o", Path("Level05.ck2")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cklevel: " + Path("m.tmx") + ": tileset \"sheet.tsx\": cannot open: No such file or directory\n");
    EXPECT_FALSE(fs::exists(Path("Level05.ck2")));
    r = Run({"import", Path("gone.tmx"), "-o", Path("Level05.ck2")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cklevel: " + Path("gone.tmx") + ": cannot open: No such file or directory\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"import", Path("m.tmx")}, {"import", "-o", "x.ck1"}, {"import", "a.tmx", "b.tmx", "-o", "x.ck1"},
             {"import", "a.tmx", "-o"}, {"import", "a.tmx", "-o", "x.ck1", "--zoom"}}) {
        r = Run(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage: cklevel import MAP.tmx|MAP.json -o LEVEL [--literal]"), std::string::npos) << r.err;
    }
}

}  // namespace
