/*
 * Loads one Qt catalogue into the running application and remembers it, so that repeated calls
 * succeed without loading it again.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace sp::ui {

namespace {
constexpr char kCatalogue[] = "qtbase_zh_TW";
}

QString qtTranslationsFile() {
  return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
      .filePath(QLatin1String(kCatalogue) + QStringLiteral(".qm"));
}

bool installQtTranslations() {
  // Becomes null by itself when the application, the translator's parent, is destroyed. A failed
  // load leaves it null too, so the next call tries again.
  static QPointer<QTranslator> installed;
  if (installed) return true;
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  auto* t = new QTranslator(app);
  if (!t->load(QLatin1String(kCatalogue), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    delete t;
    qWarning("Qt's Traditional Chinese translations (%s) are not installed: its own dialogs stay in English",
             qPrintable(qtTranslationsFile()));
    return false;
  }
  installed = t;
  return true;
}

}  // namespace sp::ui
