/*
 * Looks up the flags and captions of the goods custom fields in the settings and builds from them
 * the extra columns of the pick lists.
 */
#include "masters/goods/customfields.h"

#include "frame/settings/settingscatalog.h"

namespace sp::masters {

QString customFieldName(int k) { return QStringLiteral("udcname%1").arg(k); }

bool customFieldShown(int k) { return frame::setting::customField(frame::setting::FieldOwner::Goods, k).shown; }

QString customFieldCaption(int k) {
  return frame::setting::customField(frame::setting::FieldOwner::Goods, k).caption.trimmed();
}

QString customFieldLabel(int k) {
  // With a blank caption, field 7 is labelled "自定(C7)".
  const QString c = customFieldCaption(k);
  return c.isEmpty() ? QStringLiteral("自定(C%1)").arg(k) : c;
}

// The column number rises only for a field that is shown. With fixedColumns 4 and only C2 and C5
// shown, they become columns 5 and 6.
QList<PickColumn> getcolumn(int fixedColumns) {
  QList<PickColumn> out;
  int n = fixedColumns;
  for (int k = 1; k <= kPickCustomFields; ++k)
    if (customFieldShown(k)) out.append({++n, k, customFieldCaption(k), customFieldName(k)});
  return out;
}

// Unlike getcolumn, a shown field without a caption is left out and uses no number: if C1 has
// none, a captioned C2 becomes column 5 after four fixed ones.
QList<PickColumn> seekgoodCustomColumns(int fixedColumns) {
  QList<PickColumn> out;
  int n = fixedColumns;
  for (int k = 1; k <= 2; ++k)
    if (customFieldShown(k) && !customFieldCaption(k).isEmpty())
      out.append({++n, k, customFieldCaption(k), customFieldName(k)});
  return out;
}

}  // namespace sp::masters
