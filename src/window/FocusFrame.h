#pragma once
// The frame that marks the button with the keyboard focus. It shows only after the focus
// came by keyboard (Tab), so the window looks as before until the user reaches for the keys.

class QPainter;
class QWidget;

// True when the widget has the focus and its window's last focus change came by keyboard.
bool KeyboardFocusFrameVisible(const QWidget& widget);

// Draws the frame inside the widget's edges with the painter that painted the widget.
void PaintKeyboardFocusFrame(QPainter& painter, const QWidget& widget);
