/*
 * Turns a DBF track file into checked lines and writes such lines over the stored years.
 * loadTrackFile() passes each row that is not deleted through trackLineFault() and gives back
 * either a whole list or a refusal. trackImportQuestion() and importTracks() both take their years
 * from trackYears(), so the years named to the user are those replaced. importTracks() does not
 * check the lines again; it relies on a list that has passed the load.
 */
#include "invoice/recphead.h"

#include <QFileInfo>
#include <QSet>
#include <map>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"

namespace sp::invoice {

// "11302" gives "113". The qMax matters for texts under two characters: QString::left() returns
// the whole string for a negative length, so "5" would otherwise count as a year.
QString trackYear(const QString& monthno) {
  const QString t = monthno.trimmed();
  return t.left(qMax(0, int(t.size()) - 2));
}

namespace {

// Accepts the related DBF types as well: a memo field serves for text, and the other number types
// serve where 'N' is wanted. A wanted letter other than C or D takes the number branch.
bool typeFits(char want, char have) {
  switch (want) {
    case 'C': return have == 'C' || have == 'M';
    case 'D': return have == 'D';
    default: return have == 'N' || have == 'F' || have == 'I' || have == 'B' || have == 'Y';
  }
}

db::Decimal asDecimal(const QVariant& v) {
  // canConvert() alone could also be true for another type that has a registered conversion, so
  // the stored type must be Decimal itself.
  if (v.canConvert<db::Decimal>() && v.userType() == qMetaTypeId<db::Decimal>()) return v.value<db::Decimal>();
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return db::Decimal(v.toLongLong());
  if (v.typeId() == QMetaType::Double) return db::Decimal::fromDouble(v.toDouble(), 1);
  // An empty or unexpected value becomes 0, which trackLineFault() then refuses as a line number.
  return db::Decimal(0);
}

}  // namespace

QString trackLineFault(const TrackLine& l) {
  // Must come first, because the later tests compute with the year and month of these dates.
  if (!l.rpbdate.isValid() || !l.rpedate.isValid()) return QStringLiteral("發票日期未輸入");
  if (l.rpbdate > l.rpedate) return QStringLiteral("發票日期起日晚於迄日");
  // Two months to an even month: the period's first date in the odd month before its last.
  const QDate periodStart(l.rpedate.year(), l.rpedate.month() - 1, 1);
  // For a last date of 2024-02-29 the period starts on 2024-01-01, so a first date of 2023-12-31
  // is refused. For January the month before is 0 and periodStart is invalid, but the odd-month
  // test on the left refuses the line before that date is compared.
  if (l.rpedate.month() % 2 != 0 || l.rpbdate < periodStart)
    return QStringLiteral("發票日期須在同一期(單月起、雙月止)內");
  // Keeps the Taiwan year of the key below at 1 or more.
  if (l.rpedate.year() <= 1911) return QStringLiteral("發票日期須在民國元年以後");
  const QString key =
      QString::number(l.rpedate.year() - 1911) + QStringLiteral("%1").arg(l.rpedate.month(), 2, 10, QLatin1Char('0'));
  if (l.monthno != key) return QStringLiteral("所屬年月須為發票日期迄日的民國年月(%1)").arg(key);
  // line_no N(5,1): up to 999.9, one decimal.
  if (l.line_no <= db::Decimal(0) || l.line_no >= db::Decimal(1000) || l.line_no.rounded(1) != l.line_no)
    return QStringLiteral("項次須大於 0、小於 1000,至多一位小數");
  if (l.taxtype != QLatin1String("3") && l.taxtype != QLatin1String("2"))
    return QStringLiteral("稅別須為 3(三聯) 或 2(二聯)");
  // The size is tested first so that at(0) and at(1) stay inside the string. Lower-case and
  // full-width letters fail.
  const bool letters = l.recphead.size() == 2 && l.recphead.at(0) >= QLatin1Char('A') &&
                       l.recphead.at(0) <= QLatin1Char('Z') && l.recphead.at(1) >= QLatin1Char('A') &&
                       l.recphead.at(1) <= QLatin1Char('Z');
  if (!letters) return QStringLiteral("字軌須為兩個大寫英文字母");
  return {};
}

TrackLoad loadTrackFile(const QString& path) {
  TrackLoad out;
  if (path.trimmed().isEmpty()) {
    out.message = QString::fromUtf8(kMsgTrackNoPath);
    return out;
  }
  if (!QFileInfo(path).isFile()) {
    out.message = QString::fromUtf8(kMsgTrackNoFile);
    return out;
  }
  dbf::Table t;
  if (!dbf::read(path, &t, &out.error)) {
    out.message = QString::fromUtf8(kMsgTrackWrongFile);
    return out;
  }
  const std::pair<const char*, char> want[] = {{"monthno", 'C'}, {"rpbdate", 'D'},  {"rpedate", 'D'}, {"line_no", 'N'},
                                               {"taxtype", 'C'}, {"recphead", 'C'}, {"rem", 'C'}};
  // The position in the file of each wanted field, so the file may hold its columns in a different
  // order and have extra ones. The indexes used in the row loop follow the order of want.
  int at[7];
  for (int i = 0; i < 7; ++i) {
    at[i] = t.fieldIndex(QLatin1String(want[i].first));
    // The negative index is tested first, since it must not reach t.fields.
    if (at[i] < 0 || !typeFits(want[i].second, t.fields[at[i]].type)) {
      out.message = QString::fromUtf8(kMsgTrackWrongFile);
      return out;
    }
  }
  // Cutting to the width happens before the check, so trackLineFault() judges the text that would
  // be stored.
  auto text = [](const QVariant& v, int width) { return text::rtrim(text::big5Left(v.toString(), width)); };
  QSet<QPair<QString, QString>> numbers;  // period and line number of the lines so far
  // Deleted rows are skipped but still counted, so the number in a refusal is the record number in
  // the file: with record 1 deleted, a fault in the next row is reported as record 2.
  for (int recno = 1; recno <= t.rows.size(); ++recno) {
    const dbf::Row& r = t.rows[recno - 1];
    if (r.deleted) continue;
    TrackLine l;
    l.monthno = text(r.values.value(at[0]), 10);
    l.rpbdate = r.values.value(at[1]).toDate();
    l.rpedate = r.values.value(at[2]).toDate();
    l.line_no = asDecimal(r.values.value(at[3]));
    l.taxtype = text(r.values.value(at[4]), 1);
    l.recphead = text(r.values.value(at[5]), 2);
    l.rem = text(r.values.value(at[6]), 20);
    QString fault = trackLineFault(l);
    // rphitem_v keys a line by its period and number.
    if (fault.isEmpty() && numbers.contains({l.monthno, l.line_no.toString()}))
      fault = QStringLiteral("同一所屬年月的項次重複");
    if (!fault.isEmpty()) {
      // Drops the lines accepted before the fault, so that a caller cannot import part of a file.
      out.lines.clear();
      out.message = QStringLiteral("W發票字軌檔第 %1 筆:%2，請查明").arg(recno).arg(fault);
      out.error = QStringLiteral("%1: row %2: %3").arg(path).arg(recno).arg(fault);
      return out;
    }
    out.lines << l;
    numbers.insert({l.monthno, l.line_no.toString()});
  }
  return out;
}

QStringList trackYears(const QList<TrackLine>& lines) {
  QStringList years;
  for (const TrackLine& l : lines) {
    const QString y = trackYear(l.monthno);
    if (!years.contains(y)) years << y;
  }
  return years;
}

QString trackImportQuestion(const QList<TrackLine>& lines) {
  return QStringLiteral("Y會刪除原資料庫,所屬年度為[ ") + trackYears(lines).join(QStringLiteral(", ")) +
         QStringLiteral(" ] 年度的資料，確定執行嗎?");
}

bool importTracks(db::Database& db, const QList<TrackLine>& lines, QString* error,
                  const std::function<bool()>& midway) {
  // An empty list counts as success and leaves the database alone.
  if (lines.isEmpty()) return true;
  const QStringList years = trackYears(lines);
  QString err;
  // Table buffering holds the removals and additions in the cursors until the transaction below
  // writes them.
  auto items = db::Cursor::openTable(db, QStringLiteral("rphitem"), db::Buffering::Table, &err);
  auto heads = items ? db::Cursor::openTable(db, QStringLiteral("rphead"), db::Buffering::Table, &err) : nullptr;
  if (!items || !heads) {
    if (error) *error = err;
    return false;
  }
  auto inYears = [&](const db::Cursor& c) { return years.contains(trackYear(c.text(QStringLiteral("monthno")))); };
  // The old rows must be removed before the new ones are appended: the new ones belong to the same
  // years and would be removed with them.
  for (db::Cursor* c : {items.get(), heads.get()}) {
    const int n = c->count();
    for (int recno = 1; recno <= n; ++recno)
      if (c->goRecno(recno) && inYears(*c)) c->remove();
  }
  // Headers: one per period, with the dates of its first line, in key order.
  std::map<QString, const TrackLine*> periods;
  // The first line of a period supplies its header's dates; later lines of that period do not
  // change them. The map points into lines, which must stay unchanged until the headers are
  // filled.
  for (const TrackLine& l : lines)
    if (!periods.count(l.monthno)) periods[l.monthno] = &l;
  for (const TrackLine& l : lines) {
    items->append();
    items->setValue(QStringLiteral("monthno"), l.monthno);
    items->setValue(QStringLiteral("rpbdate"), l.rpbdate);
    items->setValue(QStringLiteral("rpedate"), l.rpedate);
    items->setValue(QStringLiteral("line_no"), l.line_no);
    items->setValue(QStringLiteral("taxtype"), l.taxtype);
    items->setValue(QStringLiteral("recphead"), l.recphead);
    items->setValue(QStringLiteral("rem"), l.rem);
  }
  for (const auto& [key, l] : periods) {
    heads->append();
    heads->setValue(QStringLiteral("monthno"), key);
    heads->setValue(QStringLiteral("rpbdate"), l->rpbdate);
    heads->setValue(QStringLiteral("rpedate"), l->rpedate);
  }
  db::SaveTransaction tx(db);
  tx.addCursor(items.get(), true);
  if (midway) tx.addWork(midway);
  tx.addCursor(heads.get(), true);
  const auto r = tx.run();
  // The caller gets a reason even when the transaction gives none. error may be null.
  if (!r.ok && error) *error = r.error.isEmpty() ? QStringLiteral("import failed") : r.error;
  return r.ok;
}

}  // namespace sp::invoice
