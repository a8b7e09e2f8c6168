// The tools of the edit window and the gesture under way: the list of tools, which one is
// in use (or the stamp Paste made), the Tools menu and the tool bar built from the list,
// and the mouse on the edit area, handed to the tool of the gesture. A gesture is a press
// inside the level, the moves with the button held and the release; the window makes it
// one step of the level's history.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "EditTool.h"
#include "LevelCells.h"

class LevelView;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class StampTool;
struct CellBlock;

// What the tool host asks of the window besides the canvas the tools draw on.
class ToolWindow : public ToolCanvas {
public:
    // The step of a gesture: opened at its press with the tool's step name, closed at its end.
    virtual void OpenStep(const std::string& name) = 0;
    virtual void CloseStep() = 0;
    // The commands kept during the gesture run now, or once the command that ended it is done.
    virtual void RunDeferredCommands(bool queued) = 0;
    // The pointer is over cell of the edit area: at a press, or at a move.
    enum class PointerEvent { Press, Move };
    virtual void PointerAt(levelcells::Cell cell, PointerEvent event) = 0;
};

class ToolHost : public QObject {
public:
    // toolStrip: where the tool bar's buttons go; the menu and the buttons are made by
    // BuildToolsMenu.
    ToolHost(QWidget* toolStrip, LevelView& view, ToolWindow& window);
    ~ToolHost() override;

    // The Tools menu, one checkable item a tool with its key, tip and picture, and the tool
    // bar's button for each at (left + i * step, top).
    QMenu* BuildToolsMenu(QWidget* parent);
    void CreateToolBar(int left, int top, int side, int step);

    // ---- The tool in use ----
    int ToolCount() const { return static_cast<int>(tools_.size()); }
    // Its place in the list, or kStamp for the stamp Paste made.
    static constexpr int kStamp = -1;
    int ToolIndex() const { return index_; }
    void SetTool(int index);
    const EditTool* CurrentTool() const { return current_; }
    // The tool whose cells show over the level: the gesture's, else the one in use.
    const EditTool* ShownTool() const { return gesture_ ? gesture_ : current_; }
    // The stamp Paste made, while it is the tool; null otherwise.
    const StampTool* Stamp() const;
    // Paste: the stamp of block at `at` becomes the tool.
    const StampTool& StartStamp(CellBlock block, levelcells::Cell at);

    // ---- The gesture ----
    bool Painting() const { return painting_; }
    void picEdit_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void picEdit_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    void picEdit_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y);
    // Ends the gesture under way, if any: cancelled when the tool can drop it, else kept.
    void EndGesture(bool cancel);
    // Esc: drops a line, rectangle or selection being drawn (a brush stroke goes on); else
    // goes back from the stamp to the tool before it. False when it did neither and the
    // window's own Esc (dropping the selection) applies.
    bool Escape();

    QToolButton* cmdTool(int index) const { return cmdTool_.at(static_cast<std::size_t>(index)); }
    QAction* mnuTools(int index) const { return mnuTools_.at(static_cast<std::size_t>(index)); }

private:
    EditTool* Brush() const { return tools_.front().get(); }
    void CheckMenuItem();

    QWidget* toolStrip_;
    LevelView& view_;
    ToolWindow& window_;
    std::vector<std::unique_ptr<EditTool>> tools_;
    std::unique_ptr<StampTool> stamp_;
    std::vector<QAction*> mnuTools_;
    std::vector<QToolButton*> cmdTool_;
    int index_ = 0;
    EditTool* current_ = nullptr;
    int beforeStamp_ = 0;            // the tool Esc goes back to from the stamp
    EditTool* gesture_ = nullptr;    // the tool of the gesture under way
    bool painting_ = false;          // from a press inside the level to its release
};
