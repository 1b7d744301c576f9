/*
 * Copies a bill out of its cursors, derives the receipt and label tables from the copy, and prints
 * a finished job through the report runtime. readStoredBill() and copyScreenBill() need the
 * database and fill a ReceiptBill; the table and value builders work from that snapshot alone.
 * receiptJobs() turns the printer slots into jobs that still lack their data, which the caller
 * adds before passing them to the sink. The sink's print() may run on several printer threads at
 * once, so its members are only read and rendering is serialised.
 */
#include "pos/rules/receipts.h"

#include "pos/rules/receiptsink.h"

#include <QDate>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/drivers.h"
#include "platform/report/output.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;
using report::toDecimal;

// Lower-case keys let receiptValues() find a field whatever the case of the column name.
QVariantMap headerValues(const db::Cursor& header) {
  QVariantMap out;
  for (int i = 0; i < header.columnCount(); ++i) out.insert(header.column(i).name.toLower(), header.value(i));
  return out;
}

// Codes are compared without trailing blanks, so a padded and an unpadded goodno match.
QString trimmedRight(const QVariant& v) { return text::rtrim(v.toString()); }

// The goods rows of the lines' codes, one read.
bool readGoods(db::Database& db, const report::DataSource& lines, ReceiptBill* bill, QString* error) {
  // Without a goodno column the index is negative, the loop is skipped and the goods table comes
  // back without rows.
  const int code = lines.columnIndex(QStringLiteral("goodno"));
  QSet<QString> seen;
  QVariantList binds;
  QStringList marks;
  for (int r = 0; code >= 0 && r < lines.rowCount(); ++r) {
    const QString c = trimmedRight(lines.value(r, code));
    // Each code is bound once however many lines carry it, and blank codes are left out.
    if (c.isEmpty() || seen.contains(c)) continue;
    seen.insert(c);
    binds << c;
    marks << QStringLiteral("?");
  }
  // An empty IN list is not valid SQL in general, so a bill without codes uses a condition that is
  // never true and still gets a goods table to relate to.
  const QString where = marks.isEmpty() ? QStringLiteral("1 = 0")
                                        : QStringLiteral("\"goodno\" IN (%1)").arg(marks.join(QLatin1Char(',')));
  auto goods = db::Cursor::openTable(db, QStringLiteral("goods"), db::Buffering::Row, error, where, binds);
  if (!goods) return false;
  bill->goods = std::make_shared<frame::CursorDataSource>(*goods);
  return true;
}

// Copies the columns only. Together with rowOf() this keeps the source's column positions, so an
// index looked up in the source also fits the output rows.
report::MemoryDataSource* emptyLike(const report::DataSource& src, report::MemoryDataSource* out) {
  for (int c = 0; c < src.columnCount(); ++c) out->addColumn(src.column(c));
  return out;
}

QVariantList rowOf(const report::DataSource& src, int r) {
  QVariantList row;
  row.reserve(src.columnCount());
  for (int c = 0; c < src.columnCount(); ++c) row.append(src.value(r, c));
  return row;
}

// The report runtime to a named printer. Rendering takes turns (the layouts' functions are
// shared); the slow part, the printer, runs on each printer's own thread.
class ReportSink : public ReceiptSink {
 public:
  explicit ReportSink(const ReceiptOutput& output)
      : searchPath_(output.searchPath),
        dateStyle_(output.dateStyle),
        today_(output.today),
        pdfFolder_(output.pdfFolder) {}

  // Returns an empty text on success and the fault otherwise. Rendering goes into a document
  // first; only then is that document written as a PDF or sent to the printer.
  QString print(const ReceiptJob& job) override {
    // The name comes from the settings: only a layout of the layout folders, never another file.
    if (!frame::isBareFileName(job.layout))
      return QStringLiteral("報表檔名有誤,只能是 rpt 目錄內的檔名,請至系統參數設定修正:") + job.layout;
    report::ReportRequest req;
    req.layout = job.layout;
    req.searchPath = searchPath_;
    // The request holds plain pointers into the job, which must therefore stay alive until
    // rendering is done.
    req.data = job.table.get();
    req.sourceAlias = job.labels ? QStringLiteral("label") : QStringLiteral("receipt");
    // Lets a layout reach the goods row of the current line through its goodno.
    if (job.goods)
      req.relations.emplace_back(QStringLiteral("goods"), job.goods.get(), QStringLiteral("goodno"),
                                 QStringLiteral("goodno"));
    req.variables = job.values.get();
    req.functions = &report::FunctionRegistry::shared();
    req.dateStyle = dateStyle_;
    // Without a given date the clock is read at each print, so a till running past midnight gets
    // the new day.
    req.today = today_.isValid() ? today_ : QDate::currentDate();
    report::ReportDocument doc;
    {
      // Static, so one lock serves every sink and thread in the program. The block ends before the
      // output, leaving a slow printer unable to hold up another one's rendering.
      static std::mutex rendering;
      std::lock_guard<std::mutex> lock(rendering);
      const report::ReportResult r = report::renderRequest(req, &doc);
      if (!r.ok) return r.message;
    }
    QString err;
    // With a folder set no printer is used, and the job's copies do not apply: each slot gives one
    // file.
    if (!pdfFolder_.isEmpty()) {
      const QString file = QStringLiteral("%1/%2-%3.pdf").arg(pdfFolder_, job.tradeno).arg(job.slot);
      return report::writePdf(doc, file, {}, &err) ? QString() : err;
    }
    report::PrintOptions o;
    o.printerName = job.printer;
    o.copies = job.copies;
    // An empty text would count as success, so a failure without a message gets a general one.
    if (!report::printDocument(doc, o, &err)) return err.isEmpty() ? QStringLiteral("列印失敗") : err;
    return {};
  }

 private:
  QStringList searchPath_;
  report::DateStyle dateStyle_;
  QDate today_;
  QString pdfFolder_;
};

}  // namespace

// ---------------------------------------------------------------- the bill's copy

bool readStoredBill(db::Database& db, const QString& tradeno, ReceiptBill* bill, QString* error) {
  QString err;
  auto head = db::Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, &err);
  // An open cursor without a row means that the bill does not exist; no cursor means that the read
  // failed, and err says why.
  if (!head || !head->first()) {
    if (error) *error = head ? QStringLiteral("找不到單據:%1").arg(tradeno) : err;
    return false;
  }
  // Ordered by line_no, since the tables rely on the lines' order: the first line of a group
  // supplies its fields, and labels come out line by line.
  auto lines =
      db::Cursor::openTable(db, QStringLiteral("opitem"), db::Buffering::Row, &err, QStringLiteral("\"tradeno\" = ?"),
                            {head->value(QStringLiteral("tradeno"))}, {QStringLiteral("line_no")});
  if (!lines) {
    if (error) *error = err;
    return false;
  }
  // Filled apart and moved over only at the end, so *bill is left as it was when any read fails.
  ReceiptBill b;
  b.tradeno = trimmedRight(head->value(QStringLiteral("tradeno")));
  b.header = headerValues(*head);
  b.lines = std::make_shared<frame::CursorDataSource>(*lines);
  if (!readGoods(db, *b.lines, &b, error)) return false;
  *bill = std::move(b);
  return true;
}

// Only the goods are read from the database; header and lines come from the cursors, so changes
// not yet saved are printed too.
bool copyScreenBill(db::Database& db, db::Cursor& header, db::Cursor& lines, ReceiptBill* bill, QString* error) {
  ReceiptBill b;
  b.tradeno = trimmedRight(header.value(QStringLiteral("tradeno")));
  b.header = headerValues(header);
  b.lines = std::make_shared<frame::CursorDataSource>(lines);
  if (!readGoods(db, *b.lines, &b, error)) return false;
  *bill = std::move(b);
  return true;
}

// ---------------------------------------------------------------- the tables

QString receiptGroupKey(const QString& goodno, const QString& rem, const db::Decimal& saleprice) {
  // The parts have fixed widths of 20, 40 and 14 bytes, so different fields cannot run together
  // into the same key. A price of 35 becomes 35.0000 with seven blanks before it; the right
  // alignment sorts 9 before 10.
  const QString price = saleprice.rounded(4).toString(4);
  return text::big5Pad(goodno, 20) + text::big5Pad(rem, 40) + price.rightJustified(14, QLatin1Char(' '));
}

std::shared_ptr<report::MemoryDataSource> receiptTable(const ReceiptBill& bill) {
  auto out = std::make_shared<report::MemoryDataSource>();
  if (!bill.lines) return out;
  const report::DataSource& src = *bill.lines;
  emptyLike(src, out.get());
  // These two columns follow the source's own; the values appended to each row below must keep
  // this order.
  out->addColumn({QStringLiteral("rem3"), report::ColumnType::Text, 100, 0});
  out->addColumn({QStringLiteral("goodname"), report::ColumnType::Text, 60, 0});
  const int code = src.columnIndex(QStringLiteral("goodno"));
  const int rem = src.columnIndex(QStringLiteral("rem"));
  const int price = src.columnIndex(QStringLiteral("saleprice"));
  const int qty = src.columnIndex(QStringLiteral("tradeqty"));
  const int lineNo = src.columnIndex(QStringLiteral("line_no"));

  struct Group {
    QString key;
    QVariantList row;
    db::Decimal qty;
  };
  std::vector<Group> groups;
  // Maps a key to its index in groups; an index stays valid when the vector grows, where a pointer
  // would not.
  QHash<QString, size_t> byKey;
  for (int r = 0; r < src.rowCount(); ++r) {
    const QString key =
        receiptGroupKey(src.value(r, code).toString(), rem >= 0 ? src.value(r, rem).toString() : QString(),
                        price >= 0 ? toDecimal(src.value(r, price)) : db::Decimal());
    const db::Decimal q = qty >= 0 ? toDecimal(src.value(r, qty)) : db::Decimal();
    auto it = byKey.find(key);
    if (it != byKey.end()) {
      // Later lines of a group add their quantity only; the row kept is that of the first line.
      groups[*it].qty += q;
      continue;
    }
    byKey.insert(key, groups.size());
    groups.push_back({key, rowOf(src, r), q});
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return text::big5Compare(a.key, b.key) < 0; });

  QHash<QString, QString> names;
  if (bill.goods) {
    const int gc = bill.goods->columnIndex(QStringLiteral("goodno"));
    const int gn = bill.goods->columnIndex(QStringLiteral("goodname"));
    for (int r = 0; gc >= 0 && gn >= 0 && r < bill.goods->rowCount(); ++r) {
      const QString c = trimmedRight(bill.goods->value(r, gc));
      // The first goods row of a code wins.
      if (!names.contains(c)) names.insert(c, trimmedRight(bill.goods->value(r, gn)));
    }
  }
  int n = 0;
  for (Group& g : groups) {
    if (qty >= 0) g.row[qty] = QVariant::fromValue(g.qty);
    // Numbered after sorting, so line_no follows the printed order rather than the order of entry.
    if (lineNo >= 0) g.row[lineNo] = QVariant::fromValue(db::Decimal(++n));
    g.row << g.key << text::big5Left(names.value(trimmedRight(g.row.value(code))), 60);
    out->addRow(g.row);
  }
  return out;
}

// A quantity of 2.5 gives three rows, with lotno 1/3, 2/3 and 3/3 when qtyDecimals is 0. tradeqty
// keeps the line's full quantity on every label. Without a tradeqty column there are no rows.
std::shared_ptr<report::MemoryDataSource> labelTable(const ReceiptBill& bill, int qtyDecimals) {
  auto out = std::make_shared<report::MemoryDataSource>();
  if (!bill.lines) return out;
  const report::DataSource& src = *bill.lines;
  emptyLike(src, out.get());
  const int qty = src.columnIndex(QStringLiteral("tradeqty"));
  const int lot = src.columnIndex(QStringLiteral("lotno"));
  for (int r = 0; qty >= 0 && r < src.rowCount(); ++r) {
    const db::Decimal q = toDecimal(src.value(r, qty));
    if (q.sign() <= 0) continue;
    // Rounds up: 2.5 is cut to 2, which is less than 2.5, so n becomes 3. A quantity of 0.3 still
    // gives one label.
    long long n = q.truncated(0).toLongLong();
    if (db::Decimal(n) < q) ++n;
    const QString of = db::Decimal(n).toString(qtyDecimals);
    QVariantList row = rowOf(src, r);
    for (long long i = 1; i <= n; ++i) {
      // One row is reused for all the copies, as only lotno differs between them.
      if (lot >= 0) row[lot] = QStringLiteral("%1/%2").arg(i).arg(of);
      out->addRow(row);
    }
  }
  return out;
}

report::Variables receiptValues(const ReceiptBill& bill) {
  static const std::pair<const char*, const char*> kNames[] = {{"cTradeno", "tradeno"},
                                                               {"cStno", "stno"},
                                                               {"cRecpno", "recpno"},
                                                               {"cSalesno", "salesno"},
                                                               {"cSendtype", "sendtype"},
                                                               {"cIdno", "idno"},
                                                               {"nAmount", "amount"},
                                                               {"nRetcash", "retcash"},
                                                               {"nCashpay", "cashpay"},
                                                               {"nTamount", "tamount"},
                                                               {"nTax", "tax"},
                                                               {"nCrdpay", "crdpay"},
                                                               {"cUseno", "useno"},
                                                               {"dTradedate", "tradedate"},
                                                               {"cTradetime", "tradetime"}};
  report::Variables v;
  for (const auto& [name, field] : kNames) {
    const QVariant value = bill.header.value(QLatin1String(field));
    // The first letter of the name picks the type: n a decimal, d a date, anything else text. A
    // name added to the table must follow this, or layouts get a value of the wrong type. A field
    // absent from the header gives an empty text or a null date.
    if (name[0] == 'n') v.set(QLatin1String(name), QVariant::fromValue(toDecimal(value)));
    else if (name[0] == 'd') v.set(QLatin1String(name), value.toDate());
    else v.set(QLatin1String(name), value.toString());
  }
  return v;
}

QString receiptTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm")); }

// The jobs carry no table, goods, values or tradeno yet.
QList<ReceiptJob> receiptJobs(const std::array<st::ReceiptPrinter, 4>& printers) {
  QList<ReceiptJob> out;
  for (int i = 0; i < 4; ++i) {
    const st::ReceiptPrinter& p = printers[i];
    if (p.name.trimmed().isEmpty()) continue;
    ReceiptJob j;
    // The slot keeps its place in the settings: with slot 2 blank, the third printer is still
    // reported as slot 3.
    j.slot = i + 1;
    j.printer = p.name.trimmed();
    j.labels = p.labels;
    if (p.labels) {
      j.layout = p.labelLayout.trimmed();
      // Labels already come as one row a unit, so the slot's copies are ignored, and a label slot
      // set to 0 copies still prints.
      j.copies = 1;
    } else {
      if (p.copies <= 0) continue;
      j.layout = p.receiptLayout.trimmed();
      j.copies = p.copies;
    }
    out << j;
  }
  return out;
}

std::array<st::ReceiptPrinter, 4> receiptSlots() {
  std::array<st::ReceiptPrinter, 4> out;
  // The settings number the slots from 1, the array from 0.
  for (int n = 1; n <= 4; ++n) out[n - 1] = st::receiptPrinter(n);
  return out;
}

// Copies the output settings into the sink, so later changes to output do not reach the printer
// threads.
std::shared_ptr<ReceiptSink> reportReceiptSink(const ReceiptOutput& output) {
  return std::make_shared<ReportSink>(output);
}

}  // namespace sp::pos
