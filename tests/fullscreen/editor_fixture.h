// A started vortale with a data file of known pictures, and the checks the editing
// tests share: what a 16x16 block of the screen shows and what a text cell holds.
#pragma once

#include "Directory.h"
#include "Editor.h"
#include "LevelData.h"
#include "Menu.h"
#include "Program.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"
#include "vortale_dat_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>


namespace vortale::edittest {

// Tiles with distinct pixels and no transparent colour, so that every tile drawn can be
// told from every other.
inline Picture DistinctTile(int n) {
    Picture p;
    p.width = p.height = 16;
    p.pixels.resize(256);
    for (size_t i = 0; i < 256; ++i) p.pixels[i] = uint8_t((n * 31 + i * 3 + (i / 16) * 5) % 200 + 20);
    p.pixels[0] = uint8_t(n % 200 + 20);
    p.pixels[1] = uint8_t(n / 200 + 20);
    return p;
}

// Sprites: a square with a transparent hole in the middle; the first is 24 rows tall.
inline Picture SpritePicture(int k) {
    Picture p;
    p.width = 16;
    p.height = k == 0 ? 24 : 16;
    p.pixels.assign(size_t(p.width) * p.height, uint8_t(60 + k));
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) p.pixels[size_t(y) * p.width + x] = kTransparent;
    return p;
}

class EditorFixture : public ::testing::Test {
public:
    // Writes the data file (tile and sprite counts per episode) and starts the program.
    void Start(int tiles = 700, int sprites = 8) {
        contents = dattest::DatContents::Small();
        for (auto& episode : contents.tiles) {
            episode.clear();
            for (int n = 0; n < tiles; ++n) episode.push_back(DistinctTile(n));
        }
        for (auto& episode : contents.sprites) {
            episode.clear();
            for (int k = 0; k < sprites; ++k) episode.push_back(SpritePicture(k));
        }
        contents.startMarker = SpritePicture(40);
        platform.SetDrive('C', folder.Path());
        platform.ChangeWorkingDirectory(folder.Path());
        dattest::WriteFile(folder.Path() + "/vortale.dat", dattest::BuildDat(contents));
        program = std::make_unique<Program>(platform, std::vector<std::string>{}, errors);
        ASSERT_TRUE(program->StartUp());
    }

    ProgramState& State() { return program->State(); }
    LevelDocument& Document() { return State().document; }
    const Screen& Shown() { return program->GetScreen(); }

    // A new level (stored size) with the editing position of New Level.
    void NewLevel(int16_t w, int16_t h) {
        CreateLevel(*program, w, h);
        ResetEditingPosition(State());
    }
    // Gives every cell of the level a tile of its own: (x + 3y) mod 600, as one step.
    void Pattern() {
        Document().BeginStep("Pattern");
        for (int y = 0; y < Document().Height(); ++y)
            for (int x = 0; x < Document().Width(); ++x) Document().SetTile(x, y, int16_t((x + 3 * y) % 600));
        Document().EndStep();
    }
    // The level's cells, through the document as the editor reads and writes them.
    int16_t TileAt(int x, int y) { return Document().Tile(x, y); }
    int16_t InfoAt(int x, int y) { return Document().Info(x, y); }
    void SetTile(int x, int y, int16_t value) { Document().SetTile(x, y, value); }
    void SetInfo(int x, int y, int16_t value) { Document().SetInfo(x, y, value); }
    // False while the unsaved-level prompt would ask about the level.
    bool Saved() { return !LevelUnsaved(State()); }
    // As after opening the level from `drivePath`: the document's file, unchanged since.
    // The file itself is written to a folder apart from the drives, where no browser
    // lists it.
    void MarkSaved(const std::string& drivePath = "C:/opened.ck1") {
        const std::string aside = opened.Path() + "/" + Directory::FileNamePart(drivePath);
        ASSERT_TRUE(Document().SaveAs(aside, kLevelCoding, drivePath).ok);
    }
    // As after opening the level from `drivePath` and changing it: the document's file
    // (which need not exist), not saved.
    void NameLevel(const std::string& drivePath) { Document().Recover(Document().CurrentLevel(), drivePath); }

    // Keys a tenth of a second apart, so none arrives while a command runs.
    EditorFixture& Keys(std::initializer_list<std::string> keys) {
        for (const auto& k : keys) platform.After(0.1).Key(k);
        return *this;
    }
    EditorFixture& Typed(std::string_view characters) {
        for (char c : characters) platform.After(0.1).Key(std::string(1, c));
        return *this;
    }
    static std::string Up() { return std::string(1, '\0') + char(72); }
    static std::string Down() { return std::string(1, '\0') + char(80); }
    static std::string Left() { return std::string(1, '\0') + char(75); }
    static std::string Right() { return std::string(1, '\0') + char(77); }
    static std::string Ctrl(char letter) { return std::string(1, char(letter - 'a' + 1)); }
    EditorFixture& Repeat(const std::string& key, int times) {
        for (int i = 0; i < times; ++i) Keys({key});
        return *this;
    }

    // Runs the editing loop until the script runs out.
    void RunLoop() { EXPECT_THROW(RunEditingLoop(*program), ScriptExhausted); }

    // True when the 16x16 block at (px, py) shows tile n.
    bool ShowsTile(int px, int py, int n) {
        const Picture& tile = contents.tiles[size_t(State().episode - 1)][size_t(n)];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (Shown().Pixel(px + x, py + y) != tile.pixels[size_t(y) * 16 + x]) return false;
        return true;
    }
    // True when the block shows the picture drawn keyed over a tile (pixels 255 let the
    // tile through), `rows` rows of it.
    bool ShowsSpriteOver(int px, int py, const Picture& sprite, int tile, int rows = 16) {
        const Picture& t = contents.tiles[size_t(State().episode - 1)][size_t(tile)];
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t s = sprite.pixels[size_t(y) * sprite.width + x];
                const uint8_t expected = s == kTransparent ? t.pixels[size_t(y) * 16 + x] : s;
                if (Shown().Pixel(px + x, py + y) != expected) return false;
            }
        return true;
    }
    // Fails for each view cell that does not show its level cell's tile, leaving out the
    // cursor's cell (the cursor is on when the script runs out).
    void ExpectViewShowsLevel() {
        const ProgramState& s = State();
        for (int r = 0; r < kViewRows; ++r)
            for (int c = 0; c < kViewColumns; ++c) {
                if (c == s.cursorX && r == s.cursorY) continue;
                EXPECT_TRUE(ShowsTile(16 * c, 16 * r, s.document.Tile(s.viewX + c, s.viewY + r)))
                    << "view cell " << c << "," << r;
            }
    }
    // True when the editing cursor is drawn at (x, y): a ring of one of its two colours
    // (black 0, white 15) around the 16x16 square, and inside it a ring of the other.
    static bool CursorDrawnAt(const Screen& screen, int x, int y) {
        const uint8_t outer = screen.Pixel(x, y);
        if (outer != 0 && outer != 15) return false;
        const uint8_t inner = outer == 0 ? 15 : 0;
        for (int i = 0; i < 16; ++i)
            if (screen.Pixel(x + i, y) != outer || screen.Pixel(x + i, y + 15) != outer || screen.Pixel(x, y + i) != outer ||
                screen.Pixel(x + 15, y + i) != outer)
                return false;
        for (int i = 1; i < 15; ++i)
            if (screen.Pixel(x + i, y + 1) != inner || screen.Pixel(x + i, y + 14) != inner ||
                screen.Pixel(x + 1, y + i) != inner || screen.Pixel(x + 14, y + i) != inner)
                return false;
        return true;
    }

    // The characters of text row `row` from `column` on, `length` of them.
    std::string TextAt(int column, int row, int length) {
        std::string out;
        for (int i = 0; i < length; ++i) out += program->Text().Cell(column + i, row);
        return out;
    }

    ScratchFolder folder;
    ScratchFolder opened; // where MarkSaved writes
    ScriptedPlatform platform;
    std::ostringstream errors;
    dattest::DatContents contents;
    std::unique_ptr<Program> program;
};

} // namespace vortale::edittest
