#include "Program.h"

#include "Dialogs.h"
#include "Directory.h"
#include "Editor.h"
#include "Menu.h"
#include "Recovery.h"

#include "TerminationSignals.h"

#include <algorithm>
#include <iostream>

namespace vortale {

Program::Program(Platform& platform, std::vector<std::string> installFolders, std::ostream& errors,
                 std::string recoveryFolder)
    : platform_(*this, platform), installFolders_(std::move(installFolders)), errors_(errors), text_(screen_),
      directory_(platform_), recoveryStore_(std::move(recoveryFolder)) {
    recovery_.OnFailure = [this](const std::string& why) { ReportRecoveryFailure(why); };
}

Program::Program(Platform& platform) : Program(platform, InstalledDataFolders(), std::cerr) {}

int Program::Run() {
    try {
        if (!StartUp()) return 1;
        platform_.CommandFinished("start", "");
        // Closing the window is Quit: its prompt, then the unsaved-level prompt. What was
        // in progress when the window was closed is left (the recovered levels still on
        // offer wait for a later start); answering "no" goes back to the menu before the
        // first level, else to editing.
        bool offered = false;
        bool closing = false;
        for (;;) {
            try {
                if (closing) {
                    closing = false;
                    QuitPrompt(*this);
                    platform_.CommandFinished("close", "");
                }
                if (!offered) {
                    offered = true;
                    OfferRecoveredLevels(*this, recoveryStore_);
                }
                if (!state_.levelPresent) MainMenu();
                RunEditingLoop(*this);
            } catch (const CloseRequested&) {
                closing = true;
            }
        }
    } catch (const Ended& ended) {
        return ended.status;
    }
}

bool Program::StartUp() {
    // Failures from here on are not errors: every reader fills what it can and the
    // program goes on with empty pictures. Only a missing data file stops it, since
    // nothing could be shown at all.
    // The program folder is where the program was started, as a drive path that ends
    // in "/": "C:/" at the root, "D:/games/edit/" below it.
    state_.programFolder = directory_.CurrentDirectory();
    state_.startFolder = platform_.WorkingDirectory();
    if (!state_.programFolder.empty() && state_.programFolder.back() != '/') state_.programFolder += '/';
    const std::string path = FindDataFile(platform_.WorkingDirectory(), installFolders_);
    if (path.empty()) {
        errors_ << MissingDataFileMessage() << '\n';
        return false;
    }
    data_.SetPath(path);

    data_.ReadFont(text_.Font());

    // The screen starts with the default palette; 255, the transparent colour of keyed
    // pictures, is white wherever it is drawn opaque.
    screen_.SetPalette(255, 255, 255, 255);
    text_.ClearScreen();
    platform_.Present(screen_);

    state_.episode = 1;
    // An episode left out of the data file has a tile block of no tiles: a whole file
    // without episode 1 starts on the first episode it has (a damaged file stays on 1).
    if (LoadEpisodeGraphics() && state_.tileCount == 0) {
        for (int16_t e = 2; e <= 3 && state_.tileCount == 0; ++e) {
            state_.episode = e;
            LoadEpisodeGraphics();
        }
        if (state_.tileCount == 0) {
            state_.episode = 1;
            LoadEpisodeGraphics();
        }
    }
    return true;
}

bool Program::LoadEpisodeGraphics() {
    bool whole = true;
    {
        KeptText keep(text_);
        PleaseWaitBox(platform_, text_, "Please Wait");

        data_.ReadTiles(state_.episode, state_.tiles, state_.tileCount);
        data_.ReadSprites(state_.episode, state_.sprites, state_.spriteCount);
        data_.ReadMarkers(state_.startMarker, state_.titlePicture);
        LoadTileProperties();
        // The level is shown with these graphics and saved as this episode's.
        state_.document.SetEpisode(state_.episode);
        // What a damaged data file lacked: one line, the program goes on without it.
        if (const std::string warning = data_.TakeWarnings(); !warning.empty()) {
            errors_ << warning << '\n';
            whole = false;
        }
    }
    platform_.Present(screen_);
    return whole;
}

void Program::LoadTileProperties() {
    TilePropertiesResult table = ReadTileProperties(state_.startFolder, state_.episode, state_.tileCount);
    state_.properties = table.ok ? std::move(table.table) : TileProperties();
    // Most folders VORTALE starts in hold no game: only a table that is there and cannot be
    // read is worth a line.
    if (table.ok || table.noFile) return;
    errors_ << "vortale: " << table.message << '\n';
}

void Program::MainMenu() { RunMainMenu(*this); }

void Program::ReportRecoveryFailure(const std::string& why) {
    // The keeper tells it once: the next change tries again without a word.
    errors_ << "vortale: no recovery copy can be kept in " << recoveryStore_.Folder() << ": " << why << '\n';
}

bool Program::WriteRecoveryCopyNow() { return recovery_.KeepNow(); }

void Program::KeepRecoveryCopy() {
    if (const int signal = platform_.TerminationSignal()) {
        WriteRecoveryCopyNow();
        throw Ended{recovery::StatusAfterSignal(signal)};
    }
    recoveryDue_ = recovery_.Tick(platform_.Seconds());
}

std::string Program::Watch::PollKey() {
    std::string key = inner_.PollKey();
    program_.KeepRecoveryCopy();
    return key;
}

void Program::Watch::WaitUntil(double deadline) { inner_.WaitUntil(std::min(deadline, program_.recoveryDue_)); }

void Program::Exit() {
    recovery_.Discard();
    // Back to where the program was started, drive and folder.
    if (!state_.programFolder.empty()) directory_.ChangeDirectory(state_.programFolder);
    const std::vector<uint8_t> cells = data_.ReadExitScreen();
    if (const std::string warning = data_.TakeWarnings(); !warning.empty()) errors_ << warning << '\n';
    platform_.ShowExitScreen(cells);
    platform_.CommandFinished("exit", "");
    throw Ended{0};
}

} // namespace vortale
