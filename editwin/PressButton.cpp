#include "PressButton.h"

#include <QMouseEvent>

#include "ReleaseWatch.h"

PressButton::PressButton(QWidget* parent)
    : QPushButton(parent), watch_(new ReleaseWatch(this, [this] {
          setDown(false);
          if (onReleaseLost) onReleaseLost();
      })) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// QPushButton's own handling takes only the left button and lets go of the pressed
// look when the pointer leaves; here every button counts and the look follows the hold.
void PressButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setDown(true);
    watch_->Pressed();
    if (onMouseDown)
        onMouseDown(HandledButtons(event->button()), HandledModifiers(event->modifiers()), event->position().x(),
                    event->position().y());
}

void PressButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // No move is taken as the end of the hold here: the palettes put the pointer on their
    // item themselves, and that move need not come with the buttons held.
    if (onMouseMove)
        onMouseMove(HandledButtons(event->buttons()), HandledModifiers(event->modifiers()), event->position().x(),
                    event->position().y());
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    watch_->Released(HandledButtons(event->buttons()));
    if (event->buttons() == Qt::NoButton) setDown(false);
    if (onMouseUp)
        onMouseUp(HandledButtons(event->button()), HandledModifiers(event->modifiers()), event->position().x(),
                  event->position().y());
}
