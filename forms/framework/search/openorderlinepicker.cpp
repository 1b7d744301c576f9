/*
 * Lets the user pick an open order line in a grid and answers it as one fixed-width text. run()
 * opens the window modally; a pick goes to pickLine(), which moves the list's cursor to the grid's
 * row, reads it into an OpenOrderLine, packs it and stores the text as the key value before
 * releasing the window. The packed fields have no separators, so the formatting helpers must keep
 * their widths exactly.
 */
#include "forms/framework/search/openorderlinepicker.h"

#include "forms/framework/screens/binding.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

OpenOrderLine openOrderLineOf(const db::Cursor& c) {
  OpenOrderLine l;
  l.salcno = c.text(QStringLiteral("salcno"));
  l.goodno = c.text(QStringLiteral("goodno"));
  l.curtype = c.text(QStringLiteral("curtype"));
  l.rem = c.text(QStringLiteral("rem"));
  l.gnote15 = c.text(QStringLiteral("gnote15"));
  l.tradeqty = c.num(QStringLiteral("tradeqty"));
  l.shipqty = c.num(QStringLiteral("shipqty"));
  l.saleprice = c.num(QStringLiteral("saleprice"));
  l.shipdate = c.date(QStringLiteral("shipdate"));
  return l;
}

// A year past 9999 would need five digits and break the ten-character width, so it goes to
// frame::dateText with the invalid and Roc dates. Year 987 is written 0987.
QString orderLineDate(const QDate& date, frame::DateMode mode) {
  if (mode == frame::DateMode::Roc || !date.isValid() || date.year() < 1 || date.year() > 9999)
    return frame::dateText(date, mode);
  const QString y = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
  const QString m = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char(' '));
  const QString d = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char(' '));
  const QChar s = QLatin1Char('/');
  switch (mode) {
    case frame::DateMode::Mdy: return m + s + d + s + y;
    case frame::DateMode::Ymd: return y + s + m + s + d;
    default: return d + s + m + s + y;
  }
}

// Decimals are given up one at a time until the text fits, sign and point included. With width 14
// and 4 decimals, 1234567890.5 takes 15 characters, so it comes out as 1234567890.500.
QString fixedNumber(const db::Decimal& v, int width, int decimals) {
  for (int d = decimals; d >= 0; --d) {
    const QString s = v.toString(d);
    if (s.size() <= width) return s.rightJustified(width, QLatin1Char(' '));
  }
  return QString(width, QLatin1Char('*'));
}

QString packOrderLine(const OpenOrderLine& l, frame::DateMode mode) {
  auto code = [](const QString& s, int w) { return text::big5Pad(db::keyText(s, w), w); };
  // The fields start at bytes 0, 10, 30, 44, 58, 72, 75, 115 and 155. These are Big5 bytes: a
  // Chinese character fills two, so positions counted in the QString can come earlier.
  return code(l.salcno, 10) + code(l.goodno, 20) + fixedNumber(l.tradeqty, 14, 4) + fixedNumber(l.shipqty, 14, 4) +
         fixedNumber(l.saleprice, 14, 4) + code(l.curtype, 3) + text::big5Pad(l.rem, 40) +
         text::big5Pad(l.gnote15, 40) + orderLineDate(l.shipdate, mode);
}

// ---- the window

namespace {

// The decimals setting is read once, when the column is made, and the cell function keeps its own
// copy, so a later change does not reach this column.
GridColumn numberColumn(const QString& header, std::function<db::Decimal(const db::Cursor&)> f, bool price) {
  const frame::Decimals d = frame::Decimals::fromSettings();
  const int places = price ? d.price : d.qty;
  return GridColumn(
      header,
      [f = std::move(f), price, places](const db::Cursor& c) -> QVariant {
        return fixedNumber(f(c), price ? 14 : 13, places);
      },
      price ? 14 : 13);
}

}  // namespace

SeekList OpenOrderLinePicker::seekList() {
  auto field = [](const char* name) {
    return [n = QString::fromLatin1(name)](const db::Cursor& c) { return c.num(n); };
  };
  // The outstanding quantity is worked out per row from the cursor: 100 ordered and 30 shipped
  // show 70, and more shipped than ordered shows a negative number.
  return {QStringLiteral("seeksi"),
          QStringLiteral("客戶未交訂單選擇視窗"),
          QStringLiteral("sitem_sv"),
          {{QStringLiteral("訂單單號 "), QStringLiteral("salcno"), 10},
           {QStringLiteral("訂購日期"), QStringLiteral("datadate"), 10},
           {QStringLiteral("貨品代號"), QStringLiteral("goodno"), 16},
           {QStringLiteral("貨品名稱"), QStringLiteral("goodname"), 24},
           {QStringLiteral("幣別"), QStringLiteral("curtype"), 4},
           numberColumn(QStringLiteral("單價"), field("saleprice"), true),
           numberColumn(QStringLiteral("訂購數量"), field("tradeqty"), false),
           numberColumn(QStringLiteral("已交數量"), field("shipqty"), false),
           numberColumn(
               QStringLiteral("未交數量"),
               [](const db::Cursor& c) { return c.num(QStringLiteral("tradeqty")) - c.num(QStringLiteral("shipqty")); },
               false),
           {QStringLiteral("預交期"), QStringLiteral("shipdate"), 10}},
          true};
}

OpenOrderLinePicker::OpenOrderLinePicker(FormSet* caller) : SeekWindow(seekList(), caller) {
  setBackColor = 0;  // the window keeps its own colour
}

void OpenOrderLinePicker::build() {
  SeekWindow::build();
  resize(860, 380);
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
    move(main->geometry().center() - QPoint(width() / 2, height() / 2));
  showGrid()->onPick = [this] { pickLine(); };
}

void OpenOrderLinePicker::pickLine() {
  db::Cursor* c = list();
  QString packed;
  const frame::DateMode mode = frame::dateModeFromSetting(frame::setting::stored(frame::setting::datemode));
  if (c) {
    const QModelIndex cur = showGrid()->grid()->currentIndex();
    CursorPlace keep(c);
    // With no current cell the first row is taken. When the move fails, going to -1 leaves the
    // rows, so no values of an earlier row get packed.
    if (!c->go(cur.isValid() ? cur.row() : 0)) c->go(-1);
    packed = packOrderLine(openOrderLineOf(*c), mode);  // an empty list packs blanks and zeros
  } else {
    packed = packOrderLine({}, mode);
  }
  showMark = true;
  setKeyValue(packed);
  release();
}

QVariant OpenOrderLinePicker::run(const PickRequest& request) {
  OpenOrderLinePicker w(request.caller);
  // When begin() refuses, the caller gets its own value back unchanged.
  if (!w.begin(request.value, request.row, request.col)) return request.value;
  w.exec();
  return w.result();
}

}  // namespace sp::forms
