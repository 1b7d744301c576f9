// Qt's own dialogs in the store's language on a computer set to English: the file, folder and
// print dialogs' buttons and the standard buttons of a message box.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/ui/translations.h"

namespace sp::ui {
namespace {

// Collects the button texts at any depth under w. Buttons without text are skipped, so that one
// showing just an icon does not upset the exact list comparisons below.
QStringList buttons(const QWidget& w) {
  QStringList out;
  for (const QPushButton* b : w.findChildren<QPushButton*>())
    if (!b->text().isEmpty()) out << b->text();
  return out;
}

TEST(QtTranslations, QtsOwnDialogsSpeakChineseUnderAnEnglishLocale) {
  const QLocale before;
  // The default locale belongs to the whole process, so it is kept in before and put back by the
  // last line; later tests would otherwise run in English.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(installQtTranslations()) << qtTranslationsFile().toStdString();
  EXPECT_TRUE(installQtTranslations()) << "a second call finds them in place";

  struct Case {
    const char* name;
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode files;
    QStringList want;
  } cases[] = {
      {"import", QFileDialog::AcceptOpen, QFileDialog::ExistingFile, {"開啟(&O)", "取消"}},
      {"save as", QFileDialog::AcceptSave, QFileDialog::AnyFile, {"儲存(&S)", "取消"}},
      {"backup folder", QFileDialog::AcceptOpen, QFileDialog::Directory, {"選擇(&C)", "取消"}},
  };
  for (const Case& c : cases) {
    QFileDialog d;
    // A native dialog is not built of Qt widgets, and findChildren would see none of its buttons.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(c.mode);
    d.setFileMode(c.files);
    EXPECT_EQ(buttons(d), c.want) << c.name;
  }

  QPrinter printer;
  QPrintDialog print(&printer);
  const QStringList printButtons = buttons(print);
  // The print dialog has further buttons, so its list is not compared whole: the Chinese texts
  // must be there and their English sources must not.
  for (const char* want : {"列印(&P)", "取消"}) EXPECT_TRUE(printButtons.contains(QString::fromUtf8(want))) << want;
  for (const char* english : {"&Print", "Cancel", "&Options >>", "P&roperties"})
    EXPECT_FALSE(printButtons.contains(QLatin1String(english))) << english;

  QMessageBox box(QMessageBox::Information, QStringLiteral("訊息視窗"), QStringLiteral("檔案已存檔"), QMessageBox::Ok);
  EXPECT_EQ(buttons(box), QStringList{QStringLiteral("確定")});
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace sp::ui
