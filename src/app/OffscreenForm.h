#pragma once
// The main window in a run without a window: nobody sees it, but it is driven as a user
// drives it, so that every check and message of the window applies.

class QAbstractButton;
class TForm1;
struct TCommandLine;

// Sizes the window for the plot area the line asks for, shows it (offscreen) and types the
// line's task into the four fields, without Enter: the next pass takes them over.
void PrepareOffscreenForm(TForm1& form, const TCommandLine& line);

// Clicks the button and lets the pass and the requests it queued run.
void PressOffscreen(QAbstractButton& button);

// Prepares the form as above and lets it take the typed fields over as a sum button's pass
// does, with its messages, without drawing: afterwards the form's task holds what the fields say.
void TakeOverOffscreen(TForm1& form, const TCommandLine& line);
