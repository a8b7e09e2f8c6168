#include "PressButton.h"

#include <QMouseEvent>

PressButton::PressButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// QPushButton's own handling takes only the left button and lets go of the pressed
// look when the pointer leaves; here every button counts and the look follows the hold.
void PressButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setDown(true);
    if (onMouseDown)
        onMouseDown(HandledButtons(event->button()), HandledModifiers(event->modifiers()), event->position().x(),
                    event->position().y());
}

void PressButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (onMouseMove)
        onMouseMove(HandledButtons(event->buttons()), HandledModifiers(event->modifiers()), event->position().x(),
                    event->position().y());
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->buttons() == Qt::NoButton) setDown(false);
    if (onMouseUp)
        onMouseUp(HandledButtons(event->button()), HandledModifiers(event->modifiers()), event->position().x(),
                  event->position().y());
}
