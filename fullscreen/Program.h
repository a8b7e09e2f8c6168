// vortale's program-wide state and its life: start-up, loading the episode graphics
// behind the "Please Wait" box, and the exit sequence that shows the stored exit screen.
#pragma once

#include "DataFile.h"
#include "Directory.h"
#include "LevelDocument.h"
#include "Platform.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "Screen.h"
#include "TextLayer.h"
#include "TileProperties.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vortale {

// Thrown by a platform when the user closes the window; the program then asks as Quit
// does ("Quit (Y/N?)", then the unsaved-level prompt) and goes on when the answer is no.
struct CloseRequested {};

// What Enter draws from the anchor to the cursor: "r" a filled rectangle, "l" a line,
// "R" a rectangle's outline.
inline constexpr int16_t kNoShapeMode = 0;
inline constexpr int16_t kFilledRectangleMode = 1;
inline constexpr int16_t kLineMode = 2;
inline constexpr int16_t kOutlineRectangleMode = 3;

// Everything the editor's parts share, alive from start-up to exit.
struct ProgramState {
    // Folder of the data file as a drive-letter path ending in "/" ("C:/", "D:/keen/").
    std::string programFolder;
    // The same folder as the system names it: where F5 looks for the game, as a DOS editor
    // kept in the game folder would.
    std::string startFolder;
    // The DOSBox program F5 runs the game with: a name on PATH or a path.
    std::string dosboxProgram = "dosbox";
    // 1..3, the episode whose graphics are loaded; per-episode tables are indexed with
    // episode - 1. The level's own episode is kept equal to it.
    int16_t episode = 1;
    // The level, its undo history (every new or opened level starts it empty), the file it
    // came from or was saved to as a drive path ("" for a level never saved) and whether
    // it has changed since. Empty until the first level is made, opened or recovered.
    LevelDocument document;
    bool levelPresent = false; // once true, stays true
    bool mapMode = false;
    bool gridShown = false;
    bool blockingShown = false; // "b": the view marks each tile's blocking sides
    int16_t lineOrRectangleMode = kNoShapeMode; // one of the shape modes above; the anchor is set unless none
    int16_t anchorX = 0; // level cell where the pending rectangle or line starts
    int16_t anchorY = 0;
    int16_t currentTile = 143;
    int16_t slotZ = 143;
    int16_t slotX = 143;
    int16_t slotC = 143;
    int16_t currentSprite = 0;
    int16_t viewX = 0; // level cell at the top-left of the view
    int16_t viewY = 0;
    int16_t cursorX = 2; // cursor cell inside the view, 0..19
    int16_t cursorY = 2; // 0..9
    int16_t menuItem = 0; // the main menu's item last chosen, where its marker starts

    // Graphics of the current episode. The counts are those of the pictures read from the
    // data file, never more than the arrays hold; the pictures past them are empty.
    std::array<Picture, kMaxTiles> tiles{};
    int32_t tileCount = 0;
    std::array<Picture, kMaxSprites> sprites{};
    int32_t spriteCount = 0;
    Picture startMarker;
    Picture titlePicture;
    // What each tile of the current episode does in the game, read from the start folder
    // (the game's folder, when VORTALE is kept there) with the graphics; unknown otherwise.
    TileProperties properties;
};

class Program {
public:
    // `installFolders`: where a copy of the data file installed with the program may lie,
    // looked at when the working directory has none. Messages go to `errors`. The
    // recovery copy of an unsaved level is kept in `recoveryFolder` ("" keeps none).
    Program(Platform& platform, std::vector<std::string> installFolders, std::ostream& errors,
            std::string recoveryFolder = {});
    explicit Program(Platform& platform);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up, the recovered levels on offer, the main menu until a level exists, then the
    // editing loop to the end of the program; the process's exit status. 1 when there is
    // no data file at all (nothing is shown then), 0 after the exit sequence, 128 + the
    // signal's number after a termination signal (once the recovery copy is written).
    int Run();

    // Start-up up to the main menu: program folder, font, palette, cleared screen,
    // episode 1 and its graphics, no level yet. False when no data file exists.
    // A whole data file built without episode 1 starts on the first episode it has.
    bool StartUp();

    // Loads the current episode's tiles, sprites and marker pictures behind the
    // "Please Wait" box, then puts the text of the screen back, and the episode's tile
    // properties beside them. False when the data file lacked something (the warning line
    // has been written); a table that cannot be read is one line too, and no failure.
    bool LoadEpisodeGraphics();

    // Makes the program folder current again, shows the stored exit screen and ends the
    // program: Run() returns 0 once this has run. Never returns to its caller. The level
    // is saved or given up by then, so its recovery copy goes.
    [[noreturn]] void Exit();

    // Writes the recovery copy of the level at once, when it has unsaved changes (a level
    // just recovered, or the program about to end). False when one was needed and not
    // written; the first copy that cannot be written is reported on Errors().
    bool WriteRecoveryCopyNow();

    ProgramState& State() { return state_; }
    Screen& GetScreen() { return screen_; }
    TextLayer& Text() { return text_; }
    // The platform as every part of the core uses it: the one given, except that each poll
    // of the keyboard also keeps the recovery copy in step and acts on a termination
    // signal, and no wait sleeps past the copy's deadline.
    Platform& GetPlatform() { return platform_; }
    // Where one-line reports for the user go (stderr in the real program).
    std::ostream& Errors() { return errors_; }
    Directory& Dirs() { return directory_; }
    // The data file read at start-up, as a real path.
    const std::string& DataFilePath() const { return data_.Path(); }

    // The main menu: runs until it yields a level (or the program ends through Quit).
    // The editing loop calls it for Esc.
    void MainMenu();

private:
    struct Ended {
        int status;
    };
    class Watch final : public Platform {
    public:
        Watch(Program& program, Platform& inner) : program_(program), inner_(inner) {}
        void Present(const Screen& screen) override { inner_.Present(screen); }
        std::string PollKey() override;
        double Seconds() override { return inner_.Seconds(); }
        void WaitUntil(double deadline) override;
        std::string WorkingDirectory() override { return inner_.WorkingDirectory(); }
        bool ChangeWorkingDirectory(const std::string& realPath) override {
            return inner_.ChangeWorkingDirectory(realPath);
        }
        std::string DriveRoot(char letter) override { return inner_.DriveRoot(letter); }
        void CommandFinished(std::string_view what, std::string_view detail) override {
            inner_.CommandFinished(what, detail);
        }
        int TerminationSignal() override { return inner_.TerminationSignal(); }
        void ShowExitScreen(const std::vector<uint8_t>& cells) override { inner_.ShowExitScreen(cells); }

    private:
        Program& program_;
        Platform& inner_;
    };
    // What every poll of the keyboard does besides: a termination signal writes the copy
    // and ends the program; otherwise the copy is brought in step.
    void KeepRecoveryCopy();
    // The current episode's tile properties from the start folder, into the state.
    void LoadTileProperties();
    void ReportRecoveryFailure(const std::string& why);

    Watch platform_;
    std::vector<std::string> installFolders_;
    std::ostream& errors_;
    Screen screen_;
    TextLayer text_;
    ProgramState state_;
    Directory directory_;
    DataFile data_;
    recovery::Store recoveryStore_;
    recovery::RecoveryKeeper recovery_{recoveryStore_, state_.document};
    // The clock time by which the keeper wants its next tick: no wait sleeps past it.
    double recoveryDue_ = recovery::RecoveryKeeper::kNever;
};

} // namespace vortale
