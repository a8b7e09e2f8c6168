// The 40x25 text layer over the screen, drawn with the data file's 8x8 font, and the
// shadow copy of its characters that dialogs save and restore.
#pragma once

#include "Screen.h"

#include <array>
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

// Keeps the shadow when made and, when it goes (also when a dialog is left by an
// exception), puts it back and redraws every text cell: the screen's text as it was
// before a dialog drew over it.
class KeptText {
public:
    explicit KeptText(TextLayer& text) : text_(text), shadow_(text.Shadow()) {}
    ~KeptText() {
        text_.SetShadow(shadow_);
        text_.RedrawAll();
    }
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;

private:
    TextLayer& text_;
    std::string shadow_;
};

} // namespace vortale
