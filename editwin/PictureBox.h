// A picture surface of the edit window and the dialogs: a frame (optionally with a
// sunken border 2 pixels thick) that keeps no picture of its own. Every paint hands its
// owner a fresh image of the client area, filled with the background colour, through
// onPaint, and shows what the owner drew; an owner that keeps a picture itself shows the
// part being painted through onPaintPart instead. Mouse events arrive with Qt's buttons and
// modifiers, as far as the handlers heed them (HandledButtons, HandledModifiers), in
// client pixels.
#pragma once

#include <QFrame>
#include <QImage>
#include <QRgb>

#include <functional>

class QPainter;
class ReleaseWatch;

// The buttons the handlers heed: left, right and middle; others are dropped.
Qt::MouseButtons HandledButtons(Qt::MouseButtons buttons);
// The modifiers the handlers heed: Shift, Ctrl and Alt (so that Ctrl on the keypad or
// with Meta still counts as Ctrl alone).
Qt::KeyboardModifiers HandledModifiers(Qt::KeyboardModifiers modifiers);

// A mouse handler of a surface or a press button.
using MouseHandler = std::function<void(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, double X, double Y)>;

class PictureBox : public QFrame {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Called on every paint with an RGB32 image of the client size, pre-filled with
    // BackColor(); what it draws there is shown.
    std::function<void(QImage&)> onPaint;
    // When set, a paint shows only the part Qt asks for (client pixels), drawn by this
    // with the painter's origin at the client area's top-left, from a picture the owner
    // keeps; onPaint then serves Render alone, and must draw what this shows.
    std::function<void(QPainter&, const QRect&)> onPaintPart;
    // Button: for a press or release the button that changed; for a move every button
    // that is down. X, Y: client pixels. A press keeps sending moves and the release
    // here, even outside the surface, until the button goes up.
    MouseHandler onMouseDown, onMouseMove, onMouseUp;
    // A hold that ended without its release coming here (a menu or dialog took it): called
    // instead of onMouseUp, once (ReleaseWatch).
    std::function<void()> onReleaseLost;
    std::function<void()> onResize;

    void SetBackColor(QRgb colour);
    QRgb BackColor() const { return back_; }
    // A sunken border 2 pixels thick (true) or none (false).
    void SetSunkenBorder(bool sunken);

    // Size of the area inside the border.
    int ClientWidth() const { return contentsRect().width(); }
    int ClientHeight() const { return contentsRect().height(); }
    // What the next paint would show: the background with onPaint's drawing on it.
    QImage Render() const;
    // Paint events handled so far (lets callers see whether a surface was redrawn).
    long PaintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Send(const MouseHandler& handler, Qt::MouseButtons buttons, QMouseEvent* event);

    QRgb back_;
    long paints_ = 0;
    ReleaseWatch* watch_;
};
