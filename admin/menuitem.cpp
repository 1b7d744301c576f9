/*
 * Supplies the list of main menu functions behind the rights rows. menuFunctions() parses the file
 * that menuItemPath() finds and falls back to the menu's own entries when that yields no row.
 * menuItemText() writes the same five tab-separated columns that parseMenuItemText() reads, so the
 * two have to change together.
 */
#include "admin/menuitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "frame/menus/menu.h"
#include "frame/settings/globals.h"

namespace sp::admin {

namespace {

// Pads with zeros to at least two digits: 3 gives "03", 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The two numbers of "PP-BB"; 0 when a side is no number.
void cellOf(const QString& funno, int* pad, int* entry) {
  // value() gives an empty text past the last part, and its toInt() is 0: "03-12" yields 3 and 12,
  // "03" yields 3 and 0.
  const QStringList parts = funno.trimmed().split(QLatin1Char('-'));
  *pad = parts.value(0).toInt();
  *entry = parts.value(1).toInt();
}

}  // namespace

QList<MenuFunction> mainMenuFunctions() {
  // The pad of each entry by its number, for the note.
  QStringList padCaptions;
  for (const frame::MenuPad& p : frame::mainMenuPads()) padCaptions << p.caption;
  QList<MenuFunction> out;
  for (const frame::MenuEntry& e : frame::mainMenuCommands()) {
    if (e.pair.pad <= 0 || e.pair.entry <= 0) continue;  // the exit entry has no rights cell
    MenuFunction f;
    f.funno = twoDigits(e.pair.pad) + QLatin1Char('-') + twoDigits(e.pair.entry);
    f.funname = e.caption.trimmed();
    // Pads count from 1, the captions from 0; a pad beyond the list leaves the note empty.
    f.rem = padCaptions.value(e.pair.pad - 1);
    f.menucol = e.pair.pad;
    f.menurow = e.pair.entry;
    out << f;
  }
  return out;
}

QString menuItemText(const QList<MenuFunction>& functions) {
  QString t = QStringLiteral(
      "# The functions of the main menu, in the order of a user's rights rows.\n"
      "# funno<TAB>funname<TAB>rem<TAB>menucol<TAB>menurow\n");
  for (const MenuFunction& f : functions)
    t += QStringList{f.funno, f.funname, f.rem, QString::number(f.menucol), QString::number(f.menurow)}.join(
             QLatin1Char('\t')) +
         QLatin1Char('\n');
  return t;
}

QList<MenuFunction> parseMenuItemText(const QString& text) {
  QList<MenuFunction> out;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Skipping "#" lines also passes over the two heading lines that menuItemText() writes.
    if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    MenuFunction f;
    f.funno = cells.value(0).trimmed();
    if (f.funno.isEmpty()) continue;
    f.funname = cells.value(1).trimmed();
    f.rem = cells.value(2).trimmed();
    // Each number is checked on its own: a row holding just "03-12" fails both and gets column 3
    // and row 12 from cellOf(), while a valid number in the file is kept.
    bool colOk = false, rowOk = false;
    f.menucol = cells.value(3).trimmed().toInt(&colOk);
    f.menurow = cells.value(4).trimmed().toInt(&rowOk);
    // Without its numbers a row takes them from its function number.
    if (!colOk || !rowOk) {
      int pad = 0, entry = 0;
      cellOf(f.funno, &pad, &entry);
      if (!colOk) f.menucol = pad;
      if (!rowOk) f.menurow = entry;
    }
    out << f;
  }
  return out;
}

QString menuItemPath() {
  // A file in the program's folder takes precedence over the shipped one.
  const QString own = QDir(frame::programFolder()).filePath(QLatin1String(kMenuItemFile));
  if (QFileInfo(own).isFile()) return own;
  const QString shipped = frame::shippedFolder(QLatin1String(kMenuItemFile));
  return !shipped.isEmpty() && QFileInfo(shipped).isFile() ? shipped : QString();
}

QList<MenuFunction> menuFunctions() {
  const QString path = menuItemPath();
  if (!path.isEmpty()) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
      const QList<MenuFunction> rows = parseMenuItemText(QString::fromUtf8(f.readAll()));
      // A file without a single usable row is treated like one that cannot be opened, so it does
      // not leave the list empty.
      if (!rows.isEmpty()) return rows;
    }
    qWarning("menuitem: %s holds no function; the main menu's list is used", qPrintable(path));
  }
  return mainMenuFunctions();
}

}  // namespace sp::admin
