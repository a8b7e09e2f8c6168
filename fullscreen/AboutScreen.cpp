#include "AboutScreen.h"

#include "Dialogs.h"
#include "Editor.h"
#include "Menu.h"
#include "Program.h"

#include <algorithm>

namespace vortale {

namespace {

constexpr size_t kLineWidth = 36;
constexpr int kFrameColumn = 1, kFrameWidth = 38;
constexpr size_t kPathLines = 3; // a longer path shows its end

// `text` in lines of at most kLineWidth characters after `indent`, broken after a "/"
// where one lies in the line (with `atSlashes`), else where the line is full.
std::vector<std::string> Wrapped(std::string text, const std::string& indent, bool atSlashes) {
    const size_t room = kLineWidth - indent.size();
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t cut = std::min(room, text.size());
        if (atSlashes && cut < text.size()) {
            const size_t slash = text.rfind('/', cut - 1);
            if (slash != std::string::npos && slash > 0) cut = slash + 1;
        }
        lines.push_back(indent + text.substr(0, cut));
        text.erase(0, cut);
    }
    return lines;
}

} // namespace

std::string VersionText() { return std::string("vortale ") + KEEN_VERSION; }

std::vector<std::string> AboutLines(Program& program) {
    const ProgramState& state = program.State();
    std::vector<std::string> lines = {
        "ABOUT THE EDITOR",
        "",
        VersionText(),
        "A full-screen level editor for",
        "Commander Keen episodes 1 to 3.",
        "",
        "Graphics: episode " + std::to_string(state.episode),
        "  " + std::string(EpisodeTitle(state.episode)),
    };
    if (state.tileCount > 0)
        lines.push_back("  " + std::to_string(state.tileCount) + " tiles, " + std::to_string(state.spriteCount) +
                        " sprites");
    else
        lines.push_back("  none in the data file");
    lines.push_back("Read from:");
    // A path too long for its lines shows its end, which names the file and its folders.
    std::vector<std::string> path = Wrapped(program.DataFilePath(), "  ", true);
    if (path.size() > kPathLines)
        path = Wrapped(EndWithin(program.DataFilePath(), kPathLines * (kLineWidth - 2)), "  ", false);
    lines.insert(lines.end(), path.begin(), path.end());
    lines.push_back("");
    lines.push_back("Keys for help: F1 while editing,");
    lines.push_back("  Help in the main menu");
    return lines;
}

void AboutScreen(Program& program) {
    TextLayer& text = program.Text();
    KeptText keep(text);
    const std::vector<std::string> lines = AboutLines(program);
    const int height = int(lines.size()) + 4;
    const int top = std::max(0, (TextLayer::kRows - height) / 2);
    text.DrawFrame(kFrameColumn, top, kFrameWidth, height);
    for (size_t i = 0; i < lines.size(); ++i)
        text.Print(Padded(lines[i], kLineWidth), kFrameColumn + 1, top + 1 + int(i));
    text.Print(Padded("Press any key", kLineWidth), kFrameColumn + 1, top + height - 2);
    WaitForKey(program.GetPlatform(), text);
}

} // namespace vortale
