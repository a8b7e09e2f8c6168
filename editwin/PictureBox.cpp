/*
 * Draws a framed surface and passes its mouse events on. A paint goes either through onPaintPart,
 * straight onto the widget's painter, or through Render, whose image onPaint draws on; the frame
 * follows in both cases. Mouse events reach watch_ before Send turns their positions into client
 * pixels.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "Picture.h"
#include "ReleaseWatch.h"

Qt::MouseButtons HandledButtons(Qt::MouseButtons buttons) {
    return buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

Qt::KeyboardModifiers HandledModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent), back_(SurfaceBackgroundColour()), watch_(new ReleaseWatch(this, [this] {
          if (onReleaseLost) onReleaseLost();
      })) {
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
    // With no room inside the frame the result is a null image and onPaint is not called;
    // paintEvent tests for that.
    if (client.isEmpty()) return {};
    QImage image(client.size(), QImage::Format_RGB32);
    image.fill(back_);
    if (onPaint) onPaint(image);
    return image;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    ++paints_;
    QPainter painter(this);
    const QRect client = contentsRect();
    if (onPaintPart) {
        painter.save();
        painter.translate(client.topLeft());
        for (const QRect& r : event->region()) {
            // The region is in widget pixels, the handler's part in client pixels: with a 2 pixel
            // border, a 10 x 10 part at (0, 0) is cut to 8 x 8 at (2, 2) and handed over as 8 x 8
            // at (0, 0).
            const QRect part = r.intersected(client);
            if (!part.isEmpty()) onPaintPart(painter, part.translated(-client.topLeft()));
        }
        painter.restore();
    } else {
        const QImage image = Render();
        if (!image.isNull()) painter.drawImage(client.topLeft(), image);
    }
    drawFrame(&painter);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (onResize) onResize();
}

void PictureBox::Send(const MouseHandler& handler, Qt::MouseButtons buttons, QMouseEvent* event) {
    event->accept();
    if (!handler) return;
    // Negative on the top or left border, and outside the client area when a held pointer leaves
    // it.
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    handler(HandledButtons(buttons), HandledModifiers(event->modifiers()), p.x(), p.y());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (onReleaseLost) watch_->Pressed();
    Send(onMouseDown, event->button(), event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    watch_->Moved(HandledButtons(event->buttons()));
    Send(onMouseMove, event->buttons(), event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // With no button left down the watch ends before onMouseUp runs, so a dialog opened there is
    // not taken for a lost release.
    watch_->Released(HandledButtons(event->buttons()));
    Send(onMouseUp, event->button(), event);
}
