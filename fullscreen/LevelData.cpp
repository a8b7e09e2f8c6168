/*
 * Makes, reads and writes the level held in ProgramState::document. Loading and writing first turn
 * the drive path into a real one, then hand the document both: the real path to reach the disk,
 * the drive path as the name it goes by. Their failures come back as results for the caller to
 * show; only level creation opens a message box itself.
 */
#include "LevelData.h"

#include "Dialogs.h"
#include "Program.h"

#include <filesystem>
#include <fstream>

namespace vortale {

namespace {

constexpr int16_t kDefaultWidth = 24; // 20 x 13 inside the border
constexpr int16_t kDefaultHeight = 17;
constexpr int16_t kNewLevelNumber = 1;

// Width and height as the file's bytes 4..7 declare them; false when it has fewer.
bool DeclaredSize(const std::string& realPath, int16_t& width, int16_t& height) {
    std::ifstream in(realPath, std::ios::binary);
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // The low byte comes first: bytes 24 and 0 give 24. Bytes 255 and 255 become -1 in 16 bits,
    // which RefusalOf's test for sizes below 1 catches.
    width = int16_t(head[4] | head[5] << 8);
    height = int16_t(head[6] | head[7] << 8);
    return true;
}

// Why a file the codec could not read is refused, as the message box says it.
std::string RefusalOf(const std::string& realPath) {
    int16_t width = 0, height = 0;
    if (!DeclaredSize(realPath, width, height)) return "Error loading level!";
    if (width < 1 || height < 1) return "Not a level file!";
    // Both numbers are at least 1 here, so the casts cannot turn a negative size into a huge one.
    if (size_t(width) * size_t(height) > levelfile::kMaxCells)
        return "Too big: " + std::to_string(width) + "x" + std::to_string(height) + "!";
    return "Error loading level!";
}

} // namespace

void CreateLevel(Program& program, int16_t width, int16_t height) {
    ProgramState& state = program.State();
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (size_t(width) * size_t(height) > levelfile::kMaxCells) {
        MessageBox(program.GetPlatform(), program.Text(), "Too big! Defaulting to 20x13");
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    state.document.New(width, height, state.episode, kNewLevelNumber);
}

LevelLoad LoadLevel(Program& program, const std::string& drivePath) {
    const std::string real = program.Dirs().ToRealPath(drivePath);
    std::error_code error;
    // An empty real path means the drive path could not be resolved. With the error code, a failed
    // lookup counts as no file instead of throwing.
    if (real.empty() || !std::filesystem::is_regular_file(real, error)) return {LevelLoad::Missing, {}};

    ProgramState& state = program.State();
    // Load only tells yes or no, so RefusalOf opens the file again to find the reason.
    if (!state.document.Load(real, drivePath)) return {LevelLoad::Refused, RefusalOf(real)};
    // The episode is the program's, whatever the file's name says.
    state.document.SetEpisode(state.episode);
    return {LevelLoad::Loaded, {}};
}

LevelResult WriteLevel(Program& program, const std::string& drivePath) {
    const std::string real = program.Dirs().ToRealPath(drivePath);
    if (real.empty()) return LevelResult::Failure("no such drive");
    LevelDocument& document = program.State().document;
    if (document.Width() < 1 || document.Height() < 1) return LevelResult::Failure("no level to write");
    return document.SaveAs(real, kLevelCoding, drivePath);
}

} // namespace vortale
