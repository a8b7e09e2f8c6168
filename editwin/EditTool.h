// The drawing tools of the edit window share this small interface: the window hands each
// mouse event on the edit area to the tool in use, which writes the level through a
// ToolCanvas. A gesture is a press inside the level, the moves with the button held and
// the release; the window makes it one step of the edit history.
//
// Tools that draw only on release (line, rectangle, the stamp) show their cells over the
// level meanwhile: the window draws a copy of the level into which Preview has written
// them.
#pragma once

#include <QImage>
#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "LevelCells.h"

class Level;
struct CellBlock;

// One mouse event as a tool sees it.
struct ToolPointer {
    // For a press or release the button that changed, for a move every button that is
    // down (left, right, middle).
    Qt::MouseButtons Button;
    Qt::KeyboardModifiers Shift;  // Shift, Ctrl, Alt
    levelcells::Cell cell;  // the level cell under the pointer, which may lie outside the level
};

// Whether cell is one of the level's.
bool InsideLevel(const Level& level, levelcells::Cell cell);

// What the tools may do to the window they draw in.
class ToolCanvas {
public:
    virtual ~ToolCanvas() = default;
    virtual const Level& CanvasLevel() const = 0;
    // True in sprite mode: the tools then write the info plane.
    virtual bool EditsInfo() const = 0;
    // The value a press of Button writes into the plane being edited, as the brush paints
    // it; none for a button that writes nothing there (the middle button in sprite mode).
    virtual std::optional<int16_t> PaintValue(Qt::MouseButtons Button) const = 0;
    // Writes value into the plane being edited at each of the cells that lies in the level.
    virtual void PaintCells(std::span<const levelcells::Cell> cells, int16_t value) = 0;
    // Writes both planes of block with its top-left cell at `at`; what falls outside the
    // level is left out.
    virtual void PlaceBlock(const CellBlock& block, levelcells::Cell at) = 0;
    // Ctrl+click: takes the tile (or sprite) of the cell as the button's selection.
    virtual void PickAt(Qt::MouseButtons Button, levelcells::Cell cell) = 0;
    virtual levelcells::CellRect Selection() const = 0;
    virtual void SetSelection(const levelcells::CellRect& selection) = 0;
    // What a preview shows has changed: the edit area is drawn again.
    virtual void PreviewChanged() = 0;
    // A cell outlined over the level for the user to find (one the check pointed at);
    // empty when there is none.
    virtual levelcells::CellRect Marked() const { return {}; }
};

class EditTool {
public:
    explicit EditTool(ToolCanvas& canvas) : canvas_(canvas) {}
    virtual ~EditTool() = default;
    EditTool(const EditTool&) = delete;
    EditTool& operator=(const EditTool&) = delete;

    // The name of the undo step a gesture makes ("Paint", "Fill").
    virtual std::string StepName() const = 0;
    // How the tool shows in the Tools menu and on its tool bar button: the item's text
    // with its mnemonic ("&Brush"), the key that chooses it, the tooltip and the 22 x 22
    // picture. The stamp Paste makes is in neither and has none.
    virtual QString MenuText() const = 0;
    virtual Qt::Key Key() const = 0;
    virtual QString Tip() const = 0;
    virtual QImage Icon() const = 0;

    virtual void Press(const ToolPointer& pointer) = 0;
    virtual void Drag(const ToolPointer&) {}
    virtual void Release(const ToolPointer&) {}
    // A move while no gesture is under way.
    virtual void Hover(const ToolPointer&) {}
    // Esc during a gesture. True when the tool dropped it, leaving the level and the
    // selection as they were before the press; false for a tool whose gesture writes as
    // it goes and cannot be taken back that way.
    virtual bool Cancel() { return false; }

    // True while the tool has cells to show over the level; Preview then writes them into
    // `shown`, a copy of the level that is drawn instead of it.
    virtual bool Previewing() const { return false; }
    virtual void Preview(Level&) const {}
    // A rectangle outlined over the level besides the selection (the stamp's place).
    virtual levelcells::CellRect Outline() const { return {}; }

protected:
    // Writes value into one plane of `shown` at the cells inside it.
    static void WriteInto(Level& shown, bool infoPlane, std::span<const levelcells::Cell> cells, int16_t value);
    // A cell moved into the level, the nearest one inside it.
    levelcells::Cell Clamped(levelcells::Cell cell) const;

    ToolCanvas& canvas_;
};
