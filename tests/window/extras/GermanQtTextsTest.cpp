// Qt's own texts in German although the locale is C (CTest runs this with LANG=C): the
// fields' context menu, the file dialog and the standard buttons of message boxes.

#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include "FormFixture.h"
#include "window/extras/Translation.h"

namespace {

class GermanQtTextsTest : public FormTest {
protected:
  static void SetUpTestSuite() { Installed = InstallGermanQtTexts(*QCoreApplication::instance()); }
  static inline bool Installed = false;
};

// An entry as the user reads it: without the mnemonic's "&" and the shortcut after the tab.
QString Plain(const QAction* action) { return action->text().section('\t', 0, 0).remove('&'); }

TEST_F(GermanQtTextsTest, TheFieldsContextMenuSpeaksGerman) {
  ASSERT_EQ(QLocale::system().name(), "C");
  ASSERT_TRUE(Installed);
  for (QLineEdit* field : {Form->Edit1, Form->Edit4}) {
    field->selectAll();
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) entries << Plain(action);
    EXPECT_EQ(entries, (QStringList{"Rückgängig", "Wiederherstellen", "", "Ausschneiden", "Kopieren", "Einfügen",
                                    "Löschen", "", "Alles auswählen"}));
  }
}

TEST_F(GermanQtTextsTest, TheFileDialogSpeaksGerman) {
  ASSERT_TRUE(Installed);
  // Qt's own dialog, as the picture is saved with it.
  QFileDialog dialog(Form.get(), "Bild speichern unter", QDir::tempPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  Settle();
  const auto* files = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(files, nullptr);
  QStringList columns;
  for (int column = 0; column < 4; ++column) columns << files->model()->headerData(column, Qt::Horizontal).toString();
  EXPECT_EQ(columns, (QStringList{"Name", "Größe", "Typ", "Änderungsdatum"}));
  const struct {
    const char* Button;
    const char* ToolTip;
  } Buttons[] = {{"backButton", "Zurück"}, {"toParentButton", "Übergeordnetes Verzeichnis"},
                 {"newFolderButton", "Neuen Ordner erstellen"}, {"detailModeButton", "Details"}};
  for (const auto& row : Buttons) {
    const auto* button = dialog.findChild<QToolButton*>(row.Button);
    ASSERT_NE(button, nullptr) << row.Button;
    EXPECT_EQ(button->toolTip().toStdString(), row.ToolTip);
  }
  dialog.reject();
}

TEST_F(GermanQtTextsTest, StandardButtonsOfMessageBoxesSpeakGerman) {
  ASSERT_TRUE(Installed);
  QMessageBox box(QMessageBox::Question, "Streifenflaeche", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&').toStdString(), "Ja");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&').toStdString(), "Nein");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&').toStdString(), "Abbrechen");
}

} // namespace
