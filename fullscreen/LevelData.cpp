/*
 * Keeps the current level in ProgramState as two planes of equal length, tiles and info, stored
 * row by row with one spare cell after the last. Making or loading a level replaces size, planes,
 * saved flag and history together, and loading does so only once the file has been decoded. Saving
 * copies the planes into a LevelImage first. Single-cell edits funnel through SetPlaneValue, which
 * tells the history the old values before it writes.
 */
#include "LevelData.h"

#include "Dialogs.h"
#include "LevelFile.h"
#include "Program.h"

#include <filesystem>
#include <fstream>

namespace vortale {

namespace {

constexpr int16_t kDefaultWidth = 24; // 20 x 13 inside the border
constexpr int16_t kDefaultHeight = 17;

// Does no checking, so callers stay in range or ask InLevel first. In a level 24 wide, cell (2, 1)
// is index 1 * 24 + 2 = 26.
size_t CellIndex(const ProgramState& state, int x, int y) { return size_t(y) * size_t(state.levelWidth) + size_t(x); }

// Width and height as the file's bytes 4..7 declare them; false when it has fewer.
bool DeclaredSize(const std::string& realPath, int16_t& width, int16_t& height) {
    std::ifstream in(realPath, std::ios::binary);
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // Low byte first: bytes 24 and 0 give 24. A word with its top bit set comes out negative,
    // which LoadLevel's test for sizes below 1 catches.
    width = int16_t(head[4] | head[5] << 8);
    height = int16_t(head[6] | head[7] << 8);
    return true;
}

} // namespace

int16_t BorderTile(int16_t episode) { return episode == 3 ? 245 : 144; }

int16_t NewLevelTile(const ProgramState& state, int x, int y) {
    // A width of 24 has its interior at x = 2 to 21. With a width or height of 4 or less no cell
    // passes, and the whole level is border.
    const bool inside = x >= 2 && x < state.levelWidth - 2 && y >= 2 && y < state.levelHeight - 2;
    return inside ? kInteriorTile : BorderTile(state.episode);
}

void CreateLevel(Program& program, int16_t width, int16_t height) {
    ProgramState& state = program.State();
    // Must come before the product below: a negative size cast to size_t would become a huge
    // number.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (size_t(width) * size_t(height) > levelfile::kMaxCells) {
        MessageBox(program.GetPlatform(), program.Text(), "Too big! Defaulting to 20x13");
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    const size_t cells = size_t(width) * size_t(height);
    // Set before the fill loop, since CellIndex and NewLevelTile both read the size from the
    // state.
    state.levelWidth = width;
    state.levelHeight = height;
    state.tilePlane.assign(cells + 1, 0);
    state.infoPlane.assign(cells + 1, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) state.tilePlane[CellIndex(state, x, y)] = NewLevelTile(state, x, y);
    state.levelSaved = false;
    // History entries refer to cells by index, which mean nothing in the new planes. The flag
    // passed agrees with levelSaved, here as in LoadLevel.
    state.history.Clear(false);
}

LevelLoad LoadLevel(Program& program, const std::string& drivePath) {
    const std::string real = program.Dirs().ToRealPath(drivePath);
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so a folder or
    // an unreachable path also ends as Missing.
    if (real.empty() || !std::filesystem::is_regular_file(real, error)) return {LevelLoad::Missing, {}};

    const levelfile::DecodeResult decoded = levelfile::DecodeFile(real);
    if (!decoded.ok) {
        // The header is read again only to pick the message. The size test precedes the product
        // because negative values would not survive the cast to size_t.
        int16_t width = 0, height = 0;
        if (!DeclaredSize(real, width, height)) return {LevelLoad::Refused, "Error loading level!"};
        if (width < 1 || height < 1) return {LevelLoad::Refused, "Not a level file!"};
        if (size_t(width) * size_t(height) > levelfile::kMaxCells)
            return {LevelLoad::Refused, "Too big: " + std::to_string(width) + "x" + std::to_string(height) + "!"};
        return {LevelLoad::Refused, "Error loading level!"};
    }

    ProgramState& state = program.State();
    TakeLevelImage(state, decoded.image);
    state.levelSaved = true;
    state.history.Clear(true);
    return {LevelLoad::Loaded, {}};
}

bool LevelImageOf(const ProgramState& state, levelfile::LevelImage& image) {
    if (state.levelWidth < 1 || state.levelHeight < 1) return false;
    const size_t cells = size_t(state.levelWidth) * size_t(state.levelHeight);
    if (state.tilePlane.size() < cells || state.infoPlane.size() < cells) return false;
    image.width = state.levelWidth;
    image.height = state.levelHeight;
    // Copies exactly width * height values, leaving the spare cell out of the image.
    image.tiles.assign(state.tilePlane.begin(), state.tilePlane.begin() + std::ptrdiff_t(cells));
    image.info.assign(state.infoPlane.begin(), state.infoPlane.begin() + std::ptrdiff_t(cells));
    return true;
}

void TakeLevelImage(ProgramState& state, const levelfile::LevelImage& image) {
    const size_t cells = size_t(image.width) * size_t(image.height);
    state.levelWidth = image.width;
    state.levelHeight = image.height;
    state.tilePlane.assign(cells + 1, 0);
    state.infoPlane.assign(cells + 1, 0);
    // Bounded by both lengths, so an image with too few values leaves the remaining cells at the 0
    // assigned above.
    for (size_t i = 0; i < cells && i < image.tiles.size(); ++i) state.tilePlane[i] = int16_t(image.tiles[i]);
    for (size_t i = 0; i < cells && i < image.info.size(); ++i) state.infoPlane[i] = int16_t(image.info[i]);
}

fileio::FileResult WriteLevel(Program& program, const std::string& drivePath) {
    const std::string real = program.Dirs().ToRealPath(drivePath);
    // Both checks return before the file is touched.
    if (real.empty()) return {false, "no such drive"};
    levelfile::LevelImage image;
    if (!LevelImageOf(program.State(), image)) return {false, "no level to write"};
    return levelfile::WriteLevelFile(real, image, kLevelCoding);
}

bool InLevel(const ProgramState& state, int x, int y) {
    if (x < 0 || y < 0 || x >= state.levelWidth || y >= state.levelHeight) return false;
    // The coordinates are known to be non-negative here, so the index cannot wrap. The plane
    // lengths are tested as well, so a size without matching planes counts as no level.
    const size_t index = CellIndex(state, x, y);
    return index < state.tilePlane.size() && index < state.infoPlane.size();
}

int16_t TileAt(const ProgramState& state, int x, int y) {
    return InLevel(state, x, y) ? state.tilePlane[CellIndex(state, x, y)] : 0;
}

int16_t InfoAt(const ProgramState& state, int x, int y) {
    return InLevel(state, x, y) ? state.infoPlane[CellIndex(state, x, y)] : 0;
}

// The one place where a plane changes.
static void SetPlaneValue(ProgramState& state, std::vector<int16_t>& plane, int x, int y, int16_t value) {
    if (!InLevel(state, x, y)) return;
    const size_t index = CellIndex(state, x, y);
    int16_t& cell = plane[index];
    // Writing the value already there leaves no history entry and keeps the saved flag.
    if (cell == value) return;
    // Has to run before the assignment: `cell` refers into one of these two planes, so afterwards
    // the old value would be gone. Both values are passed whichever plane is changing.
    state.history.NoteCell(index, state.tilePlane[index], state.infoPlane[index]);
    cell = value;
    state.levelSaved = false;
}

void SetTileValue(ProgramState& state, int x, int y, int16_t value) { SetPlaneValue(state, state.tilePlane, x, y, value); }

void SetInfoValue(ProgramState& state, int x, int y, int16_t value) { SetPlaneValue(state, state.infoPlane, x, y, value); }

PlanesTarget HistoryTarget(ProgramState& state) {
    return PlanesTarget(state.levelWidth, state.levelHeight, state.tilePlane, state.infoPlane);
}

} // namespace vortale
