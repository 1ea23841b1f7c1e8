#pragma once
// The frame that marks the button with the keyboard focus. It shows only while the focus
// came by keyboard (Tab, Shift+Tab, a shortcut), so the window looks as before until the
// user reaches for the keys, and a click with the mouse takes the frame away again.

class QPainter;
class QWidget;
class TBitBtn;

// From now on the button notes how it receives the focus and draws the frame while it shows.
void TrackKeyboardFocus(TBitBtn& button);

// True when the widget has the focus and received it by keyboard.
bool KeyboardFocusFrameVisible(const QWidget& widget);

// Draws the frame inside the widget's edges when it is visible.
void PaintKeyboardFocusFrame(QPainter& painter, const QWidget& widget);
