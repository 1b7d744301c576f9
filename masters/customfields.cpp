/*
 * Reads from the settings strings whether a numbered custom field is shown and under which
 * caption, and builds picker columns from that. Each query goes through placeOf(), which knows
 * where a field's marks lie.
 */
#include "masters/customfields.h"

#include "frame/settings.h"

namespace sp::masters {

namespace {
struct Place {
  QString string;  // "2" or "3"
  int show = 0, caption = 0;
};
// Field 7 has its show mark at 82 and its caption at 9 of string "3". Numbers outside 1..30 give
// show 0, which the callers take as not shown and without caption.
Place placeOf(int k) {
  if (k >= 1 && k <= 5) return {QStringLiteral("2"), 219 + k, 180 + 8 * (k - 1)};
  if (k >= 6 && k <= 15) return {QStringLiteral("3"), 75 + k, 1 + 8 * (k - 6)};
  if (k == 16) return {QStringLiteral("3"), 263, 343};
  if (k >= 17 && k <= 30) return {QStringLiteral("3"), 247 + k, 151 + 8 * (k - 17)};
  return {};
}
QString mark(const Place& p, int pos, int len) {
  return p.string == QLatin1String("2") ? frame::get2mark(pos, len) : frame::getnmark(p.string, pos, len);
}
}  // namespace

QString customFieldName(int k) { return QStringLiteral("udcname%1").arg(k); }

bool customFieldShown(int k) {
  const Place p = placeOf(k);
  return p.show > 0 && mark(p, p.show, 1) == QLatin1String("1");
}

QString customFieldCaption(int k) {
  const Place p = placeOf(k);
  return p.show > 0 ? mark(p, p.caption, 8).trimmed() : QString();
}

QString customFieldLabel(int k) {
  const QString c = customFieldCaption(k);
  return c.isEmpty() ? QStringLiteral("自定(C%1)").arg(k) : c;
}

QList<PickColumn> getcolumn(int fixedColumns) {
  QList<PickColumn> out;
  int n = fixedColumns;
  // Hidden fields use up no column number: after 4 fixed columns, fields 1 and 3 become columns 5
  // and 6.
  for (int k = 1; k <= kPickCustomFields; ++k)
    if (customFieldShown(k)) out.append({++n, k, customFieldCaption(k), customFieldName(k)});
  return out;
}

QList<PickColumn> seekgoodCustomColumns(int fixedColumns) {
  QList<PickColumn> out;
  int n = fixedColumns;
  // Unlike getcolumn(), this leaves out a shown field whose caption is blank.
  for (int k = 1; k <= 2; ++k)
    if (customFieldShown(k) && !customFieldCaption(k).isEmpty()) out.append({++n, k, customFieldCaption(k), customFieldName(k)});
  return out;
}

}  // namespace sp::masters
