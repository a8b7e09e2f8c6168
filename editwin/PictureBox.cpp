/*
 * Paints a framed surface from an image made afresh each time and passes mouse events on to
 * callbacks. Painting goes from paintEvent through Render to onPaint, then to the screen. Mouse
 * events all pass through Send, which shifts positions so that (0, 0) is the corner inside the
 * border.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "Picture.h"

int MouseButtonSet(Qt::MouseButtons buttons) {
    int set = 0;
    if (buttons & Qt::LeftButton) set |= 1;
    if (buttons & Qt::RightButton) set |= 2;
    if (buttons & Qt::MiddleButton) set |= 4;
    return set;
}

int ShiftSet(Qt::KeyboardModifiers modifiers) {
    int set = 0;
    if (modifiers & Qt::ShiftModifier) set |= 1;
    if (modifiers & Qt::ControlModifier) set |= 2;
    if (modifiers & Qt::AltModifier) set |= 4;
    return set;
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent), back_(SurfaceBackgroundColour()) {
    // Without tracking, Qt reports moves only while a button is down.
    setMouseTracking(true);
    // Everything is drawn in paintEvent over the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::NoFrame);
}

void PictureBox::SetBackColor(QRgb colour) {
    back_ = colour;
    update();
}

void PictureBox::SetSunkenBorder(bool sunken) {
    if (sunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

QImage PictureBox::Render() const {
    const QRect client = contentsRect();
    // An empty client area gives a null image without calling onPaint; paintEvent tests for that.
    if (client.isEmpty()) return {};
    QImage image(client.size(), QImage::Format_RGB32);
    image.fill(back_);
    if (onPaint) onPaint(image);
    return image;
}

void PictureBox::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter painter(this);
    const QImage image = Render();
    if (!image.isNull()) painter.drawImage(contentsRect().topLeft(), image);
    // QFrame's own paintEvent is not called, so the border has to be drawn here.
    drawFrame(&painter);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (onResize) onResize();
}

void PictureBox::Send(const std::function<void(int, int, double, double)>& handler, int button, QMouseEvent* event) {
    event->accept();
    if (!handler) return;
    // With the 2-pixel border, widget position (10, 10) arrives as (8, 8), and a point on the top
    // or left border is negative.
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    handler(button, ShiftSet(event->modifiers()), p.x(), p.y());
}

void PictureBox::mousePressEvent(QMouseEvent* event) { Send(onMouseDown, MouseButtonSet(event->button()), event); }
// With left held and right then pressed, the press reports 2 but later moves report 3.
void PictureBox::mouseMoveEvent(QMouseEvent* event) { Send(onMouseMove, MouseButtonSet(event->buttons()), event); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { Send(onMouseUp, MouseButtonSet(event->button()), event); }
