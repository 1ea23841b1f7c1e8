/*
 * Binds keys to the form's actions from one table. NavigationKeys feeds both the constructor,
 * which makes a QShortcut for each row, and WindowShortcuts, which lists the keys, so a navigation
 * key is changed in one place; a key outside that table is named in both. The shortcuts made here
 * run through Form.RunHandler. The same object then stays on as event filter of the buttons and
 * fields it was installed on, which must therefore exist before it is made.
 */
#include "window/extras/KeyboardShortcuts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QToolTip>

#include <functional>

#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/extras/FocusFrame.h"
#include "window/extras/HelpWindow.h"
#include "window/extras/ExtrasTexts.h"
#include "window/extras/PictureExport.h"
#include "window/extras/ViewFit.h"
#include "window/form/FormTexts.h"
#include "window/form/Unit1.h"
#include "window/scheduling/HandlerGuard.h"

namespace {

// The shortcut of a navigation button is kept on the button for its tooltip.
constexpr const char* ShortcutProperty = "streifenShortcut";

// These three are read by the list as well as by the wiring, so the help cannot name a key other
// than the one that works.
const QKeySequence CopyPictureKeys(Qt::CTRL | Qt::Key_C);
const QKeySequence SavePictureKeys(Qt::CTRL | Qt::Key_S);
const QKeySequence HelpKeys(Qt::Key_F1);

struct TNavigationKey {
  // A member pointer, not a button: WindowShortcuts reads the table without having a form, and the
  // constructor resolves it with Form.*key.Button.
  TBitBtn* TForm1::*Button;
  QKeySequence Keys;
  const char* Hint;
};

// Alt with the arrows pans: Ctrl with left and right moves by words in the fields.
std::vector<TNavigationKey> NavigationKeys() {
  return {
      {&TForm1::BitBtn1, QKeySequence(Qt::ALT | Qt::Key_Left), PanLeftHint},
      {&TForm1::BitBtn2, QKeySequence(Qt::ALT | Qt::Key_Right), PanRightHint},
      {&TForm1::BitBtn7, QKeySequence(Qt::ALT | Qt::Key_Up), PanUpHint},
      {&TForm1::BitBtn5, QKeySequence(Qt::ALT | Qt::Key_Down), PanDownHint},
      {&TForm1::BitBtn3, QKeySequence(Qt::CTRL | Qt::Key_Plus), StretchXHint},
      {&TForm1::BitBtn4, QKeySequence(Qt::CTRL | Qt::Key_Minus), SqueezeXHint},
      {&TForm1::BitBtn8, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), StretchYHint},
      {&TForm1::BitBtn9, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus), SqueezeYHint},
      {&TForm1::BitBtn6, QKeySequence(Qt::CTRL | Qt::Key_0), ResetViewHint},
  };
}

// Keys without a case of their own take Qt's portable name, which is not translated: Key_F1 gives
// "F1", Key_T gives "T".
QString KeyName(Qt::Key key) {
  switch (key) {
  case Qt::Key_Left: return QString::fromUtf8(LeftKeyName);
  case Qt::Key_Right: return QString::fromUtf8(RightKeyName);
  case Qt::Key_Up: return QString::fromUtf8(UpKeyName);
  case Qt::Key_Down: return QString::fromUtf8(DownKeyName);
  case Qt::Key_Plus: return QStringLiteral("+");
  case Qt::Key_Minus: return QStringLiteral("-");
  case Qt::Key_Return: return QString::fromUtf8(ReturnKeyName);
  case Qt::Key_Space: return QString::fromUtf8(SpaceKeyName);
  default: return QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

// The Enter key of the number pad arrives as Key_Enter with KeypadModifier set, so that bit is
// masked out before the test. With Ctrl, Shift or Alt held the answer is false.
bool IsEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

std::vector<TShortcutEntry> WindowShortcuts() {
  std::vector<TShortcutEntry> entries;
  for (const TNavigationKey& key : NavigationKeys()) entries.push_back({key.Keys, QString::fromUtf8(key.Hint)});
  entries.push_back({FitViewKeys(), QString::fromUtf8(FitViewHint)});
  entries.push_back({CopyPictureKeys, QString::fromUtf8(CopyPictureHint)});
  entries.push_back({SavePictureKeys, QString::fromUtf8(SavePictureHint)});
  entries.push_back({ConvergenceWindowKeys(), QString::fromUtf8(OpenConvergenceAction)});
  entries.push_back({HelpKeys, QString::fromUtf8(OpenHelpHint)});
  // Return, Space and Tab are listed only; the constructor makes no QShortcut for them. Return is
  // handled in eventFilter, which passes the other two on.
  entries.push_back({QKeySequence(Qt::Key_Return),
                     QString::fromUtf8(ReturnKeyHint)});
  entries.push_back({QKeySequence(Qt::Key_Space), QString::fromUtf8(SpaceKeyHint)});
  entries.push_back({QKeySequence(Qt::Key_Tab), QString::fromUtf8(TabKeyHint)});
  return entries;
}

// Not Ctrl+K: the fields delete to the end of the line with it.
QKeySequence ConvergenceWindowKeys() { return QKeySequence(Qt::CTRL | Qt::Key_T); }

// Spells the first combination of the sequence only, modifiers in the fixed order Ctrl, Alt,
// Shift. Ctrl+Shift+Plus takes the control prefix, then the shift prefix, then "+" from KeyName.
// An empty sequence gives an empty text.
QString ShortcutText(const QKeySequence& keys) {
  if (keys.isEmpty()) return {};
  const QKeyCombination combination = keys[0];
  QString text;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ControlModifier) text += QString::fromUtf8(ControlKeyPrefix);
  if (modifiers & Qt::AltModifier) text += QString::fromUtf8(AltKeyPrefix);
  if (modifiers & Qt::ShiftModifier) text += QString::fromUtf8(ShiftKeyPrefix);
  return text + KeyName(combination.key());
}

// The actions hold picture, help and convergence by reference, and the shortcuts live as long as
// the form, so all three must remain valid while a key can still fire.
TKeyboardShortcuts::TKeyboardShortcuts(TForm1& form, TPictureExport& picture, THelpEntry& help,
                                       TConvergenceEntry& convergence)
    : QObject(&form), Form(form) {
  // The action is copied into the connected lambda because the parameter is gone when the key is
  // pressed.
  const auto addShortcut = [&](const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &Form);
    // Works whichever control of the form has the focus, but not while another window is active.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, action] { Form.RunHandler(action); });
  };

  for (const TNavigationKey& key : NavigationKeys()) {
    TBitBtn* button = Form.*key.Button;
    button->setProperty(ShortcutProperty, key.Keys);
    // The button shows a picture only; screen readers read its hint.
    button->setAccessibleName(QString::fromUtf8(key.Hint));
    button->setAccessibleDescription(ShortcutText(key.Keys));
    // Exactly what a click does, through the button's own handler.
    addShortcut(key.Keys, [button] { button->click(); });
    button->installEventFilter(this);
    TrackKeyboardFocus(*button);
  }
  addShortcut(CopyPictureKeys, [&picture] { picture.CopyPicture(); });
  addShortcut(SavePictureKeys, [&picture] { picture.SavePicture(); });
  addShortcut(HelpKeys, [&help] { help.Show(); });
  addShortcut(ConvergenceWindowKeys(), [&convergence] { convergence.Show(); });

  // Sum buttons get no ShortcutProperty, so the filter leaves their tooltip to Qt; the key is
  // written into the tooltip text itself.
  for (const TSumKind kind : SumKinds) {
    TBitBtn* const button = Form.SumButton(kind);
    button->setToolTip(QString::fromUtf8(SumButtonToolTip).arg(button->text(), ShortcutText(ConvergenceWindowKeys())));
    button->installEventFilter(this);
    TrackKeyboardFocus(*button);
  }
  for (QLineEdit* field : {Form.Edit1, Form.Edit2, Form.Edit3, Form.Edit4}) field->installEventFilter(this);
}

QString TKeyboardShortcuts::ButtonToolTip(const TBitBtn& button) {
  const QKeySequence keys = button.property(ShortcutProperty).value<QKeySequence>();
  if (keys.isEmpty()) return button.toolTip();
  return QStringLiteral("%1 (%2)").arg(button.toolTip(), ShortcutText(keys));
}

bool TKeyboardShortcuts::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before it looks for a shortcut, and a field that accepts it keeps
  // the key. Returning true without accepting hides the event from the field, so the window's
  // shortcut gets its turn.
  if (auto* field = qobject_cast<QLineEdit*>(watched)) {
    // A field without selected text leaves Ctrl+C to the picture.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !field->hasSelectedText())
      return true;
    return false;
  }
  auto* button = qobject_cast<TBitBtn*>(watched);
  if (!button) return false;
  switch (event->type()) {
  case QEvent::KeyPress: {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnter(*key)) return false;
    // A held key clicks once; its repeats are swallowed by the return below.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
  case QEvent::ToolTip: {
    // The hint itself stays the button's tooltip; the shortcut is shown with it.
    if (button->property(ShortcutProperty).isNull()) return false;
    // Returning true afterwards keeps Qt from showing the plain hint in place of this text.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ButtonToolTip(*button), button);
    return true;
  }
  default:
    return false;
  }
}
