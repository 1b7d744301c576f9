#pragma once
// seeksi, "客戶未交訂單選擇視窗": the open order lines of one customer (the caller's
// cCtmtemp), from which a sales document line is filled. It answers the chosen line packed
// into one text of 165 characters, or "NOSHOW" after quit.
#include <QDate>

#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "platform/db/decimal.h"

namespace sp::forms {

// The fields of an order line that the packed text carries.
struct OpenOrderLine {
  QString salcno, goodno, curtype, rem, gnote15;
  db::Decimal tradeqty, shipqty, saleprice;
  QDate shipdate;
};

// The line at the cursor's current row (blanks at eof).
OpenOrderLine openOrderLineOf(const db::Cursor& c);

// Ten characters: "0113.03.05" in the Republic of China form; " 3/ 5/2024", "2024/ 3/ 5",
// " 5/ 3/2024" in the others (month and day padded with a blank). The empty date gives the
// form's blank text.
QString orderLineDate(const QDate& date, frame::DateMode mode);

// Order number (10), goods code (20), ordered and shipped quantity and price (14 each, four
// decimals), currency (3), remark (40), goods note 15 (40), delivery date (10): 165
// characters, widths in Big5 bytes. Codes are trimmed; the remark and the note keep their blanks.
QString packOrderLine(const OpenOrderLine& line, frame::DateMode mode);

// A number right-aligned in `width` characters with `decimals` (fewer when it does not fit;
// asterisks when even its whole part does not).
QString fixedNumber(const db::Decimal& v, int width, int decimals);

class OpenOrderLinePicker : public SeekWindow {
  Q_OBJECT
 public:
  explicit OpenOrderLinePicker(FormSet* caller);
  static SeekList seekList();
  static QVariant run(const PickRequest& request);

 protected:
  void build() override;

 private:
  void pickLine();
};

}  // namespace sp::forms
