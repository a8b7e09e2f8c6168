// Sprite sets: cutting the panels, the episode tables, partial loads, transparent and
// opaque drawing, sizes at a zoom, copies.
#include <QImage>

#include <gtest/gtest.h>

#include <map>

#include "AssetFixtures.h"
#include "SpriteSet.h"

using namespace fixtures;

namespace {

// The sprite files of each episode, slot -1 first, as the game's exported bitmaps name them.
const std::vector<std::vector<std::string>> kTable = {
    {"1spr0032", "1spr0000", "1spr0048", "1spr0060", "1spr0075", "1spr0088", "1spr0098", "1spr0112", "1spr0112",
     "1spr0112", "1spr0112", "1spr0114"},
    {"2spr0032", "2spr0000", "2spr0074", "2spr0048", "2spr0096", "2spr0103", "2spr0112", "2spr0126", "2spr0128"},
    {"3spr0031", "3spr0000", "3spr0063", "3spr0047", "3spr0085", "3spr0122", "3spr0077", "3spr0093", "3spr0109",
     "3spr0111", "3spr0107", "3spr0107", "3spr0067", "3spr0114", "3spr0146", "3spr0103", "3spr0104", "3spr0000",
     "3spr0000", "3spr0000"},
};

// Writes each distinct file of the episode with its own size (panel width 8 + 2 n, height
// 6 + n, n its place among the distinct names) and colours; odd files get upper-case names.
std::map<std::string, int> WriteEpisode(const ScratchFolder& dir, int episode, const std::string& skip = "") {
    // Numbers follow the order in which names first appear in the table, so a file used by several
    // slots has one number. In episode 1, 1spr0032 gets 0, 1spr0000 gets 1 and 1spr0114 gets 8,
    // because the four slots of 1spr0112 share 7.
    std::map<std::string, int> number;
    // The right side of the assignment is evaluated before operator[] inserts the name, so size()
    // does not yet count the new entry and numbering starts at 0.
    for (const std::string& base : kTable[static_cast<std::size_t>(episode - 1)])
        if (!number.count(base)) number[base] = static_cast<int>(number.size());
    for (const auto& [base, n] : number) {
        // A skipped name has its number already, so leaving out one file does not change the size
        // or colours of the others.
        if (base == skip) continue;
        std::string name = base + ".bmp";
        // The extension is turned too, so 1spr0000 (n = 1) is written as 1SPR0000.BMP while the
        // tests ask for 1spr0000.bmp. A load that compared names exactly would fail on the first
        // odd file.
        if (n % 2) std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_TRUE(SaveBmp(SpriteBitmap(8 + 2 * n, 6 + n, n), dir.File(name)));
    }
    // Tests use the returned numbers to build the expected bitmap again instead of reading the
    // files back.
    return number;
}

// The bitmap for slot 1 is 3 * pw + extra pixels wide. The others have panels of 1 x 1, so slot 1
// is the largest and alone decides MaxRenderWidth and MaxRenderHeight.
SpriteSet OneSprite(const ScratchFolder& dir, int pw, int h, int extra = 0) {
    // Slot 1 of episode 1 comes from 1spr0048.bmp; every other slot is a 3 x 1 bitmap.
    for (const std::string& base : kTable[0])
        EXPECT_TRUE(SaveBmp(base == "1spr0048" ? SpriteBitmap(pw, h, 5, extra) : SpriteBitmap(1, 1, 1),
                            dir.File(base + ".bmp")));
    SpriteSet sprites;
    // The path names a single file, but its leading digit picks the episode and the load then
    // reads that episode's whole table. All the files must therefore be written before this call.
    AssetResult r = sprites.LoadFromBitmaps(dir.File("1spr0000.bmp"));
    EXPECT_TRUE(r.ok) << r.message;
    return sprites;
}

}  // namespace

TEST(SpriteSet, StartsEmptyWithAnEmptySlotMinusOne) {
    SpriteSet sprites;
    EXPECT_EQ(sprites.Count(), 0);
    EXPECT_EQ(sprites.Zoom(), 0);
    // Slot -1 can be asked for even while Count() is 0, since the count leaves it out.
    EXPECT_TRUE(sprites.Sprites(-1).isNull());
    EXPECT_EQ(sprites.Width(-1), 0);
    EXPECT_EQ(sprites.MaxRenderWidth(), 0);
    EXPECT_EQ(sprites.MaxRenderHeight(), 0);
}

// The parameter is the episode number, 1 to 3, which also picks the row of kTable.
class EpisodeTable : public ::testing::TestWithParam<int> {};

TEST_P(EpisodeTable, EverySlotComesFromItsFileWhateverTheLetterCase) {
    const int episode = GetParam();
    ScratchFolder dir;
    const std::map<std::string, int> number = WriteEpisode(dir, episode);
    SpriteSet sprites;
    AssetResult r = sprites.LoadFromBitmaps(dir.Path() + "/" + std::to_string(episode) + "spr0000.bmp");
    ASSERT_TRUE(r.ok) << r.message;
    const auto& files = kTable[static_cast<std::size_t>(episode - 1)];
    // The table's first name belongs to slot -1 and is not counted: episode 1 lists 12 names and
    // has a Count() of 11. This has to be an ASSERT, because the loop below indexes the table by
    // Count().
    ASSERT_EQ(sprites.Count(), static_cast<int>(files.size()) - 1);
    for (int slot = -1; slot < sprites.Count(); ++slot) {
        const std::string& base = files[static_cast<std::size_t>(slot + 1)];
        const int n = number.at(base);
        // The expected picture is made by the same call that made the file, so panel size and
        // colours both show which file a slot was filled from. Two slots swapped by mistake would
        // differ in size.
        const QImage bmp = SpriteBitmap(8 + 2 * n, 6 + n, n);
        const int16_t s = static_cast<int16_t>(slot);
        EXPECT_EQ(sprites.Sprites(s), bmp.copy(0, 0, 8 + 2 * n, 6 + n)) << "slot " << slot << " " << base;
        // The mask is the second panel, so its cut starts one panel width in. For n = 2 the panels
        // are 12 wide and the mask covers columns 12 to 23.
        EXPECT_EQ(sprites.SpriteMasks(s), bmp.copy(8 + 2 * n, 0, 8 + 2 * n, 6 + n)) << "slot " << slot;
        EXPECT_EQ(sprites.Width(s), 8 + 2 * n);
        EXPECT_EQ(sprites.Height(s), 6 + n);
    }
}

INSTANTIATE_TEST_SUITE_P(Episodes, EpisodeTable, ::testing::Values(1, 2, 3));

TEST(SpriteSet, EpisodeOneSlotsSixToNineAreOwnCopiesOfOneFile) {
    ScratchFolder dir;
    WriteEpisode(dir, 1);
    SpriteSet sprites;
    ASSERT_TRUE(sprites.LoadFromBitmaps(dir.File("1spr0000.bmp")).ok);
    EXPECT_EQ(sprites.Count(), 11);
    // 1spr0112 stands four times in the table, at positions 7 to 10, which are slots 6 to 9 once
    // slot -1 is taken off.
    for (int16_t slot = 7; slot <= 9; ++slot) EXPECT_EQ(sprites.Sprites(slot), sprites.Sprites(6));
    // The neighbours on both sides must differ, which pins the ends of the run: slot 5 is 1spr0098
    // and slot 10 is 1spr0114.
    EXPECT_NE(sprites.Sprites(10), sprites.Sprites(6));
    EXPECT_NE(sprites.Sprites(5), sprites.Sprites(6));
}

TEST(SpriteSet, CutsPanelsOfOddWidthsAndIgnoresTheRest) {
    // The panel width is a third of the bitmap, rounded down: 96 gives 32, 100 gives 33 with
    // column 99 left over, and 2 gives 0.
    const struct {
        int w, h, panel;
    } cases[] = {{96, 32, 32}, {100, 24, 33}, {2, 5, 0}};
    for (const auto& c : cases) {
        QImage bmp(c.w, c.h, QImage::Format_RGB32);
        // Red and green hold the pixel's own position and blue its panel, so a cut that is off by
        // one column, or that takes in the leftover column, cannot compare equal.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) bmp.setPixel(x, y, qRgb(x, y, x < c.panel ? 1 : x < 2 * c.panel ? 2 : 3));
        QImage sprite, mask;
        SpriteSet::CutPanels(bmp, sprite, mask);
        // A bitmap under three pixels wide has no panel to cut, and both results come back as null
        // images.
        if (c.panel == 0) {
            EXPECT_TRUE(sprite.isNull());
            EXPECT_TRUE(mask.isNull());
            continue;
        }
        EXPECT_EQ(sprite, bmp.copy(0, 0, c.panel, c.h)) << c.w;
        EXPECT_EQ(mask, bmp.copy(c.panel, 0, c.panel, c.h)) << c.w;
    }
}

TEST(SpriteSet, LoadedOddWidthSpriteIsAThirdWideAtEveryZoom) {
    ScratchFolder dir;
    SpriteSet sprites = OneSprite(dir, 33, 24, 1);  // 100 x 24 bitmap
    EXPECT_EQ(sprites.Width(1), 33);
    EXPECT_EQ(sprites.Height(1), 24);
    sprites.SetZoom(1);
    EXPECT_EQ(sprites.RenderWidth(1), 66);
    sprites.SetZoom(-1);
    // The render size keeps its fraction (33 / 2 = 16.5). Only the largest sizes over the set are
    // rounded to whole pixels.
    EXPECT_EQ(sprites.RenderWidth(1), 16.5);
    EXPECT_EQ(sprites.MaxRenderWidth(), 16);  // 16.5 to the even neighbour
    EXPECT_EQ(sprites.MaxRenderHeight(), 12);
    // The second sprite pins the rounding rule for halves. 16.5 to 16 would also pass with plain
    // truncation, but 17.5 to 18 would not, and 10.5 to 10 rules out rounding halves up.
    SpriteSet wider = OneSprite(dir, 35, 21);
    wider.SetZoom(-1);
    EXPECT_EQ(wider.MaxRenderWidth(), 18);  // 17.5
    EXPECT_EQ(wider.MaxRenderHeight(), 10);  // 10.5
}

TEST(SpriteSet, TransparentDrawingKeepsTheBackgroundOutsideTheShape) {
    ScratchFolder dir;
    SpriteSet sprites = OneSprite(dir, 20, 14);
    const QImage sprite = sprites.Sprites(1), mask = sprites.SpriteMasks(1);
    const QImage bg = Background(40, 30);
    QImage dest = bg;
    // The 20 x 14 sprite at (7,5) covers columns 7 to 26 and rows 5 to 18. Every pixel beyond them
    // must keep the background.
    sprites.Draw(1, dest, 7, 5, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            QRgb want = bg.pixel(x, y);
            if (x >= 7 && x < 27 && y >= 5 && y < 19) {
                const int sx = x - 7, sy = y - 5;
                // Two steps are combined here: AND with the mask clears the shape's pixels and
                // keeps those around it, then OR puts the sprite into the cleared place. In the
                // other order the mask would wipe the sprite out.
                want = (want & mask.pixel(sx, sy)) | sprite.pixel(sx, sy);
                // With the game's masks this is the background outside the shape and the sprite inside.
                EXPECT_EQ(want, InShape(sx, sy, 20, 14) ? sprite.pixel(sx, sy) : bg.pixel(x, y));
            }
            // ASSERT stops at the first wrong pixel, where EXPECT could print up to 1200 failures.
            ASSERT_EQ(dest.pixel(x, y), want) << x << "," << y;
        }
}

TEST(SpriteSet, DrawingMatchesAPainterAtEveryZoomAndClipping) {
    ScratchFolder dir;
    SpriteSet sprites = OneSprite(dir, 33, 24, 1);
    const QImage sprite = sprites.Sprites(1), mask = sprites.SpriteMasks(1);
    const QImage bg = Background(120, 100);
    const QRgb face = qRgb(10, 200, 30);
    // The range runs from a sixteenth of the size, where 33 x 24 shrinks to about 2 x 1.5 pixels,
    // up to four times it, where the sprite's 132 columns no longer fit the 120 of the background.
    for (int zoom = -4; zoom <= 2; ++zoom) {
        sprites.SetZoom(static_cast<int16_t>(zoom));
        const int rw = DrawnPixels(sprites.RenderWidth(1)), rh = DrawnPixels(sprites.RenderHeight(1));
        const int boxW = sprites.MaxRenderWidth() + 1, boxH = sprites.MaxRenderHeight() + 1;
        // The first position lies wholly left of the picture, and the halves and thirds are cut by
        // an edge, so clipping is tried on all four sides.
        for (int x : {-rw - 1, -rw / 2, 0, 9, 120 - rw / 2})
            for (int y : {-rh / 2, 0, 100 - rh / 3}) {
                for (bool opaque : {false, true}) {
                    // QImage shares its pixels until one copy is written to, so drawing into these
                    // two leaves bg as it was for the next round.
                    QImage mine = bg, reference = bg;
                    sprites.Draw(1, mine, x, y, opaque, face);
                    // Opaque drawing takes three steps in a fixed order: fill the box with the
                    // face colour, copy the mask over it, then OR the sprite. The mask is copied
                    // and not ANDed, so nothing of the old background shows through. Filling later
                    // would erase the sprite.
                    if (opaque) {
                        QPainter p(&reference);
                        p.fillRect(QRect(x, y, boxW, boxH), QColor(face));
                    }
                    PainterDraw(reference, QRect(x, y, rw, rh), mask, mask.rect(), opaque ? kCopy : kAnd);
                    PainterDraw(reference, QRect(x, y, rw, rh), sprite, sprite.rect(), kOr);
                    ASSERT_EQ(FirstDifference(mine, reference), "")
                        << "zoom " << zoom << " at (" << x << "," << y << ") opaque " << opaque;
                }
            }
    }
}

TEST(SpriteSet, OpaqueDrawingClearsTheLargestSpritesBoxPlusOne) {
    ScratchFolder dir;
    WriteEpisode(dir, 1);
    SpriteSet sprites;
    ASSERT_TRUE(sprites.LoadFromBitmaps(dir.File("1spr0000.bmp")).ok);
    sprites.SetZoom(1);
    // The box depends on the largest sprite of the set and not on the slot drawn, so a small
    // sprite also clears what a bigger one left at the same place.
    const int boxW = sprites.MaxRenderWidth() + 1, boxH = sprites.MaxRenderHeight() + 1;
    // The largest file is the ninth distinct one (n = 8): panel 24, height 14, doubled.
    EXPECT_EQ(boxW, 49);
    EXPECT_EQ(boxH, 29);
    // Draw gets no face colour below, so it has to use the surface background. The alpha bits are
    // set because pixel() reports opaque pixels with full alpha.
    const QRgb face = SurfaceBackgroundColour() | 0xff000000u;
    const QImage bg = Background(80, 60);
    QImage dest = bg;
    sprites.Draw(-1, dest, 4, 3, true);  // slot -1 is 8 x 6, drawn 16 x 12
    const QImage mask = sprites.SpriteMasks(-1), sprite = sprites.Sprites(-1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            QRgb want = bg.pixel(x, y);
            // The order of these two tests matters. The box covers columns 4 to 52 and rows 3 to
            // 31, and the sprite's 16 x 12 pixels inside it then override the face colour. Halving
            // the distance undoes the zoom: columns 4 and 5 both read source column 0, and column
            // 19 reads column 7.
            if (x >= 4 && x < 4 + boxW && y >= 3 && y < 3 + boxH) want = face;
            if (x >= 4 && x < 20 && y >= 3 && y < 15)
                want = mask.pixel((x - 4) / 2, (y - 3) / 2) | sprite.pixel((x - 4) / 2, (y - 3) / 2);
            ASSERT_EQ(dest.pixel(x, y), want) << x << "," << y;
        }
}

TEST(SpriteSet, SlotsOutsideTheSetDrawNothing) {
    ScratchFolder dir;
    WriteEpisode(dir, 1);
    SpriteSet sprites;
    ASSERT_TRUE(sprites.LoadFromBitmaps(dir.File("1spr0000.bmp")).ok);
    const QImage bg = Background(50, 50);
    // Valid slots are -1 to 10, so -2 and 11 are the nearest ones outside. Even an opaque draw
    // must not clear its box for them.
    for (int16_t slot : {int16_t{-2}, int16_t{11}, int16_t{255}, int16_t{-32768}})
        for (bool opaque : {false, true}) {
            QImage dest = bg;
            sprites.Draw(slot, dest, 0, 0, opaque);
            EXPECT_EQ(dest, bg) << slot << " opaque " << opaque;
        }
}

TEST(SpriteSet, MissingFileStopsTheLoadWithTheLaterSlotsEmpty) {
    ScratchFolder dir;
    // Files are read in slot order, so everything before slot 4 is loaded and everything from it
    // on stays empty, although the later files exist.
    WriteEpisode(dir, 1, "1spr0088");  // slot 4
    SpriteSet sprites;
    AssetResult r = sprites.LoadFromBitmaps(dir.File("1spr0000.bmp"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("1spr0088.bmp"), std::string::npos) << r.message;
    // The count is the episode's full number even after a failed load, so only the result tells
    // whether the set is complete.
    EXPECT_EQ(sprites.Count(), 11);
    for (int16_t slot = -1; slot <= 3; ++slot) EXPECT_GT(sprites.Width(slot), 0) << slot;
    for (int16_t slot = 4; slot <= 10; ++slot) EXPECT_EQ(sprites.Width(slot), 0) << slot;
    QImage dest = Background(30, 30), before = dest;
    sprites.Draw(5, dest, 0, 0, false);  // an empty slot draws nothing
    EXPECT_EQ(dest, before);
}

TEST(SpriteSet, NameWithoutAnEpisodeDigitLeavesTheSetAsItWas) {
    ScratchFolder dir;
    WriteEpisode(dir, 2);
    SpriteSet sprites;
    ASSERT_TRUE(sprites.LoadFromBitmaps(dir.File("2spr0000.bmp")).ok);
    // A name without a usable digit is refused before anything is cleared. That differs from a
    // missing file, which leaves a partly filled set behind.
    const QImage before = sprites.Sprites(3);
    for (const char* name : {"4spr0000.bmp", "0spr0000.bmp", "xspr0000.bmp", ""}) {
        EXPECT_FALSE(sprites.LoadFromBitmaps(dir.File(name)).ok) << name;
        EXPECT_EQ(sprites.Count(), 8);
        EXPECT_EQ(sprites.Sprites(3), before);
    }
}

TEST(SpriteSet, CloneSharesThePicturesAtZoomZero) {
    ScratchFolder dir;
    WriteEpisode(dir, 3);
    SpriteSet sprites;
    ASSERT_TRUE(sprites.LoadFromBitmaps(dir.File("3spr0000.bmp")).ok);
    // A zoom other than 0 is needed here, or the check below could not tell a reset zoom from a
    // copied one.
    sprites.SetZoom(2);
    SpriteSet clone = sprites.Clone();
    EXPECT_EQ(clone.Zoom(), 0);
    EXPECT_EQ(clone.Count(), 19);
    for (int16_t slot = -1; slot < 19; ++slot) {
        // Width and Height give the unzoomed panel size, so they agree although the two sets stand
        // at zooms 0 and 2.
        EXPECT_EQ(clone.Width(slot), sprites.Width(slot));
        EXPECT_EQ(clone.Height(slot), sprites.Height(slot));
        // Equal addresses show that both sets use one pixel buffer. constBits() must be used for
        // this, since bits() would make a shared image copy its pixels first.
        EXPECT_EQ(clone.Sprites(slot).constBits(), sprites.Sprites(slot).constBits());
        EXPECT_EQ(clone.SpriteMasks(slot).constBits(), sprites.SpriteMasks(slot).constBits());
    }
    SpriteSet other;
    other.SetZoom(-1);
    // Loading from another set takes its pictures but leaves the target's own zoom, neither the
    // source's 2 nor the 0 of a clone.
    other.LoadFromSpriteSet(sprites);
    EXPECT_EQ(other.Zoom(), -1);
    EXPECT_EQ(other.Count(), 19);
}
