/*
 * Shows one help window per form, filled from an HTML resource. The entry creates the window on
 * the first request, and its constructor asks for the page, in which two marker comments are
 * replaced by table rows built from the program's own function and shortcut lists. Closing only
 * hides the window, so later requests show the same one with the text built the first time.
 */
#include "window/extras/HelpWindow.h"

#include <QFile>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "window/extras/ExtrasTexts.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/TermLanguage.h"
#include "window/form/Unit1.h"
#include "window/scheduling/UncoveredAreas.h"

// Outside every namespace, as the resource's initialiser requires.
static void LoadHelpResource() { Q_INIT_RESOURCE(help); }

namespace {

constexpr const char* HelpWindowName = "HelpWindow";

// A window of its own; where it stood is noted when it closes, like the program's dialogs.
class THelpWindow final : public QWidget {
public:
  explicit THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QString::fromLatin1(HelpWindowName));
    setWindowTitle(QString::fromUtf8(HelpCaption));
    auto* browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("HelpText"));
    browser->setOpenExternalLinks(false);
    browser->setHtml(HelpHtml());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(620, 640);
    // Esc and Ctrl+W close it, as they close such windows elsewhere.
    for (const QKeySequence& keys : HelpWindowCloseKeys()) {
      auto* shortcut = new QShortcut(keys, this);
      shortcut->setContext(Qt::WindowShortcut);
      connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
  }

protected:
  // Hiding is the common end of every way to close, whether by key, title bar or code, so the
  // position is noted here while the window still exists.
  void hideEvent(QHideEvent* event) override {
    NoteClosedDialog(*this);
    QWidget::hideEvent(event);
  }
};

// Keys and actions are escaped because they go into HTML. Passing both to one arg call keeps a
// percent sign in the first from being taken for a placeholder.
QString ShortcutRows() {
  QString rows;
  for (const TShortcutEntry& entry : WindowShortcuts())
    rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                .arg(ShortcutText(entry.Keys).toHtmlEscaped(), entry.Action.toHtmlEscaped());
  return rows;
}

} // namespace

std::vector<QKeySequence> HelpWindowCloseKeys() {
  return {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

QString HelpHtml() {
  // The static makes the registration run once, on the first call, and before the file is opened.
  static const bool loaded = (LoadHelpResource(), true);
  (void)loaded;
  QFile file(QStringLiteral(":/help.html"));
  // An unreadable resource gives an empty page instead of an error.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString html = QString::fromUtf8(file.readAll());
  html.replace(QStringLiteral("<!--FUNCTIONS-->"), TermFunctionsHtmlRows());
  html.replace(QStringLiteral("<!--SHORTCUTS-->"), ShortcutRows());
  return html;
}

THelpEntry::THelpEntry(TForm1& form) : QObject(&form), Form(form) {}

void THelpEntry::Show() {
  if (!FWindow) FWindow = new THelpWindow(&Form);
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
}
