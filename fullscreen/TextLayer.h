// The 40x25 text layer over the screen, drawn with the data file's 8x8 font, and the
// shadow copy of its characters.
#pragma once

#include "Screen.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vortale {

class TextLayer {
public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 25;
    static constexpr int kCells = kColumns * kRows;

    explicit TextLayer(Screen& screen);

    Screen& screen() { return screen_; }
    std::array<Picture, 128>& Font() { return font_; }

    // Prints each character as its glyph, opaque, storing it in the shadow; codes of
    // 128 and above become spaces; wraps at column 40; nothing beyond row 24.
    void Print(std::string_view text, int column, int row);
    void RedrawAll();
    void DrawFrame(int column, int row, int width, int height);
    // Fills the screen with colour 15 and blanks the shadow.
    void ClearScreen();

    const std::string& Shadow() const { return shadow_; }
    void SetShadow(const std::string& shadow); // no redraw
    char Cell(int column, int row) const;

private:
    Screen& screen_;
    std::array<Picture, 128> font_{};
    std::string shadow_;
};

// Keeps the screen when made, its pixels and the text shadow, and when it goes (also when
// a dialog is left by an exception) puts both back: the screen shows exactly what it
// showed before the dialog drew over it. Printing the kept shadow again would not do: it
// holds the character last printed in each cell, also where a fill or a picture has been
// drawn since (the menu's background and title, the tiles of the view), and its glyphs
// would paint over them.
class KeptText {
public:
    explicit KeptText(TextLayer& text)
        : text_(text), shadow_(text.Shadow()),
          pixels_(std::make_unique<const std::array<uint8_t, Screen::kWidth * Screen::kHeight>>(text.screen().Pixels())) {}
    ~KeptText() {
        text_.SetShadow(shadow_);
        text_.screen().SetPixels(*pixels_);
    }
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;

private:
    TextLayer& text_;
    std::string shadow_;
    // On the heap: dialogs open over dialogs, each keeping a screenful.
    std::unique_ptr<const std::array<uint8_t, Screen::kWidth * Screen::kHeight>> pixels_;
};

} // namespace vortale
