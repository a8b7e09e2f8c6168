#include "ToolHost.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include "BrushTool.h"
#include "CellBlock.h"
#include "CommandTrace.h"
#include "FillTool.h"
#include "LevelView.h"
#include "LineTool.h"
#include "RectangleTool.h"
#include "SelectTool.h"
#include "StampTool.h"

ToolHost::ToolHost(QWidget* toolStrip, LevelView& view, ToolWindow& window)
    : QObject(toolStrip), toolStrip_(toolStrip), view_(view), window_(window) {
    // The tools of the Tools menu and the tool bar, in their order. The first, the brush,
    // is also the tool of every Ctrl+click, which picks whatever tool is chosen.
    tools_.push_back(std::make_unique<BrushTool>(window_));
    tools_.push_back(std::make_unique<FillTool>(window_));
    tools_.push_back(std::make_unique<LineTool>(window_));
    tools_.push_back(std::make_unique<RectangleTool>(window_));
    tools_.push_back(std::make_unique<SelectTool>(window_));
    current_ = Brush();
}

ToolHost::~ToolHost() = default;

QMenu* ToolHost::BuildToolsMenu(QWidget* parent) {
    QMenu* menu = new QMenu(QStringLiteral("&Tools"), parent);
    auto* group = new QActionGroup(parent);
    // The stamp belongs to no item: while it is the tool, none is checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < ToolCount(); ++i) {
        const EditTool& tool = *tools_[static_cast<std::size_t>(i)];
        QAction* action = menu->addAction(tool.MenuText());
        action->setShortcut(QKeySequence(tool.Key()));
        action->setCheckable(true);
        action->setIcon(QPixmap::fromImage(tool.Icon()));
        action->setToolTip(tool.Tip());
        group->addAction(action);
        ConnectCommand(action, parent, [this, i] { SetTool(i); });
        mnuTools_.push_back(action);
    }
    mnuTools_.front()->setChecked(true);
    return menu;
}

void ToolHost::CreateToolBar(int left, int top, int side, int step) {
    for (int i = 0; i < ToolCount(); ++i) {
        auto* button = new QToolButton(toolStrip_);
        button->setDefaultAction(mnuTools(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setGeometry(left + i * step, top, side, side);
        cmdTool_.push_back(button);
    }
}

// ---- The tool in use --------------------------------------------------------------

const StampTool* ToolHost::Stamp() const { return index_ == kStamp ? stamp_.get() : nullptr; }

void ToolHost::CheckMenuItem() {
    if (index_ == kStamp) {
        for (QAction* action : mnuTools_) action->setChecked(false);
    } else {
        mnuTools(index_)->setChecked(true);
    }
}

void ToolHost::SetTool(int index) {
    EndGesture(true);
    if (index != kStamp) stamp_.reset();
    index_ = index;
    current_ = index == kStamp ? stamp_.get() : tools_.at(static_cast<std::size_t>(index)).get();
    CheckMenuItem();
    window_.PreviewChanged();
}

const StampTool& ToolHost::StartStamp(CellBlock block, levelcells::Cell at) {
    if (index_ != kStamp) beforeStamp_ = index_;
    stamp_ = std::make_unique<StampTool>(static_cast<ToolCanvas&>(window_), std::move(block), at);
    index_ = kStamp;
    current_ = stamp_.get();
    CheckMenuItem();
    return *stamp_;
}

// ---- The gesture ------------------------------------------------------------------

void ToolHost::picEdit_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    const levelcells::Cell c = view_.CellAt(X, Y);
    window_.PointerAt(c, ToolWindow::PointerEvent::Press);
    if (!InsideLevel(window_.CanvasLevel(), c)) return;
    // A gesture begun with Ctrl picks, and is the brush's whatever tool is chosen, so that
    // Ctrl+click picks with every tool. A second button during a gesture goes to its tool.
    if (!gesture_) gesture_ = Shift == Qt::ControlModifier ? Brush() : current_;
    window_.OpenStep(gesture_->StepName());  // the whole gesture is one step
    gesture_->Press({Button, Shift, c});
    painting_ = true;  // the gesture begins; MouseUp ends it
}

void ToolHost::picEdit_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    view_.ShowPickerCursor(Shift == Qt::ControlModifier);
    const levelcells::Cell c = view_.CellAt(X, Y);
    window_.PointerAt(c, ToolWindow::PointerEvent::Move);
    if (Button != Qt::NoButton && painting_ && gesture_) {
        // Moves outside the level still go to the tool: a stroke's next line starts there,
        // and a shape's corner follows the pointer to the level's edge.
        gesture_->Drag({Button, Shift, c});
    } else if (!painting_) {
        if (current_) current_->Hover({Button, Shift, c});
    }
}

void ToolHost::picEdit_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y) {
    // A release after a press beyond the level, or a second release, ends nothing.
    if (painting_) {
        if (gesture_) gesture_->Release({Button, Shift, view_.CellAt(X, Y)});
        painting_ = false;
        gesture_ = nullptr;
        window_.CloseStep();
    }
    TraceCommand(QStringLiteral("Gesture"));
    window_.RunDeferredCommands(false);
}

void ToolHost::EndGesture(bool cancel) {
    if (!painting_ || !gesture_) return;
    if (cancel) gesture_->Cancel();
    painting_ = false;
    gesture_ = nullptr;
    window_.CloseStep();
    window_.PreviewChanged();
    // A Save or Close kept during the gesture runs once the command that ended it is done.
    window_.RunDeferredCommands(true);
}

bool ToolHost::Escape() {
    if (painting_) {
        // Only a gesture that has written nothing yet can be dropped; a brush stroke goes on.
        if (gesture_ && gesture_->Cancel()) EndGesture(false);
        return true;
    }
    if (index_ == kStamp) {
        SetTool(beforeStamp_);
        return true;
    }
    return false;
}
