// The TMX text of a level: gids, the cells of tiles the sheet lacks, one object per
// non-zero info cell with its exact value, tile objects standing on their bottom edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LevelStats.h"
#include "TiledMap.h"
#include "TiledMapFixture.h"

namespace {

using Fixture = SmallTiledMap;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TiledMap, TilesAreGidsAndMissingTilesAreTheFillerWithTheirCellKept) {
    const std::string tmx = tiledmap::MapTmx(Fixture(1).map);
    // Sprites start at gid 11; slots -1 .. 2 are 11 .. 14, the filler 15.
    EXPECT_TRUE(Has(tmx, "<tileset firstgid=\"11\" source=\"ck1-sprites.tsx\"/>"));
    EXPECT_TRUE(Has(tmx, "<data encoding=\"csv\">\n1,10,15,\n4,15,2\n</data>")) << tmx;
    EXPECT_TRUE(Has(tmx, "<property name=\"outOfRange\" value=\"2,0=10 1,1=65535\"/>"));
}

TEST(TiledMap, EachValueIsAnObjectWithItsPictureOrARectangle) {
    struct Case {
        int number;
        std::string object;
    };
    const std::string start = levelstats::ObjectLabel(1, 255);
    const std::string yorp = tiledmap::XmlEscaped(levelstats::ObjectLabel(1, 1));
    const std::string two = tiledmap::XmlEscaped(levelstats::ObjectLabel(1, 2));
    const std::string big = tiledmap::XmlEscaped(levelstats::ObjectLabel(1, -1));
    for (const Case& c : std::vector<Case>{
             // The player (slot 0, 16 x 32) stands on the bottom of its cell's picture.
             {1, "<object id=\"1\" name=\"" + start + "\" gid=\"12\" x=\"16\" y=\"32\" width=\"16\" height=\"32\">"},
             // On the map the start shows the map's player, slot -1.
             {80, "<object id=\"1\" name=\"" + tiledmap::XmlEscaped(levelstats::ObjectLabel(1, 255, true)) +
                      "\" gid=\"11\" x=\"16\" y=\"16\" width=\"16\" height=\"16\">"},
             {1, "<object id=\"2\" name=\"" + yorp + "\" gid=\"13\" x=\"0\" y=\"24\" width=\"24\" height=\"8\">"},
             // Slot 2 has no picture, 65535 no slot: plain rectangles of the cell.
             {1, "<object id=\"3\" name=\"" + two + "\" x=\"16\" y=\"16\" width=\"16\" height=\"16\">"},
             {1, "<object id=\"4\" name=\"" + big + "\" x=\"32\" y=\"16\" width=\"16\" height=\"16\">\n"
                 "   <properties>\n    <property name=\"value\" type=\"int\" value=\"65535\"/>"},
         }) {
        const std::string tmx = tiledmap::MapTmx(Fixture(c.number).map);
        EXPECT_TRUE(Has(tmx, c.object)) << c.object << "\n" << tmx;
        EXPECT_FALSE(Has(tmx, "<object id=\"5\""));
        EXPECT_TRUE(Has(tmx, "<property name=\"mapLevel\" type=\"bool\" value=\"" +
                                 std::string(c.number == 80 ? "true" : "false") + "\"/>"));
        EXPECT_TRUE(Has(tmx, "<property name=\"level\" type=\"int\" value=\"" + std::to_string(c.number) + "\"/>"));
    }
}

TEST(TiledMap, TheSpriteSetListsEachPictureByItsIdAndEscapesNames) {
    tiledmap::SpritePictures s;
    s.name = "a<b>&\"c'";
    s.pictures = {{"p/m1.png", 8, 8}, {}, {"p/1.png", 24, 40}};
    s.filler = {"p/filler.png", 16, 16};
    const std::string tsx = tiledmap::SpritePicturesTsx(s);
    EXPECT_TRUE(Has(tsx, "name=\"a&lt;b&gt;&amp;&quot;c&apos;\" tilewidth=\"24\" tileheight=\"40\" tilecount=\"4\""));
    EXPECT_TRUE(Has(tsx, "<tile id=\"0\">"));
    EXPECT_FALSE(Has(tsx, "<tile id=\"1\">"));
    EXPECT_TRUE(Has(tsx, "<tile id=\"2\">\n  <properties>\n   <property name=\"slot\" type=\"int\" value=\"1\"/>\n"
                         "  </properties>\n  <image width=\"24\" height=\"40\" source=\"p/1.png\"/>"));
    EXPECT_TRUE(Has(tsx, "<tile id=\"3\">\n  <properties>\n   <property name=\"filler\" type=\"bool\" value=\"true\"/>"));
}

}  // namespace
