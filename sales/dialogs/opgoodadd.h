#pragma once
// opgoodadd, "貨品基本檔整批代入" of the sales document: the goods master's bulk selection
// (masters/goods/ogoodadd) with a second source, the goods the document's customer (cCtmtemp) bought
// between two dates, once per goods. Loads append to the caller's working table (cOldaliasy);
// the caller then prices the ticked rows as its lines.
#include <QDate>
#include <QList>

#include "masters/goods/bulkgoods.h"
#include "masters/goods/ogoodadd.h"

namespace sp::sales {

// The working table the caller makes: the bulk selection's fields and the line key pkno N(5).
QList<db::FieldDef> salesBulkWorkFields(const db::Database& db);

// The caller's side of the bulk add: makes the empty working table (a tempfile("F") name,
// salesBulkWorkFields) in the opener's workspace, names it in the opener's cOldaliasy, opens
// opgoodadd over it and leaves it selected. Answers its alias, empty when it could not be made.
// The opener then keeps the ticked rows, prices them as lines and erases the table.
QString openSalesBulkGoods(forms::FormSet* opener);

enum class BulkSource { Goods = 1, PastSales = 2 };  // "貨品基本檔", "銷貨資料檔"

struct SalesBulkCriteria {
  BulkSource source = BulkSource::Goods;
  QDate dateFrom, dateTo;  // past sales only, inclusive
  QString ctmno;           // past sales: the document's customer
  masters::BulkGoodsCriteria goods;
};

class SalesBulkGoods {
 public:
  // Appends the candidates below the rows already there (unticked, quantity 0) and makes the
  // first row current. From the goods master as the master's selection loads them; from past
  // sales one row per goods code sold in the code and date range, with the goods' current data
  // and unit price 0 (a code no longer in goods gives a row of its code alone, unless a
  // criterion on the goods' fields is given). Rows added, or -1 when a read failed.
  static int load(db::Database& db, const SalesBulkCriteria& c, db::Cursor& work, QString* error = nullptr);
  // The grid: the master's columns with "本次出貨數" for the quantity.
  static QList<masters::ListColumn> columns();
};

class SalesBulkGoodsDialog : public masters::BulkGoodsDialog {
  Q_OBJECT
 public:
  SalesBulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile = {});

  forms::OptionGroup* sourceGroup() const { return source_; }
  forms::LabeledText* dateFromBox() const { return dateFrom_; }
  forms::LabeledText* dateToBox() const { return dateTo_; }
  SalesBulkCriteria salesCriteria() const;

  // request.value: the working table's alias with extra[0] its file, or the pair {file, alias};
  // without an alias the caller's cOldaliasy names it. Answers the alias.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;
  void created() override;

 private:
  void load();

  forms::FormSet* caller_;
  forms::OptionGroup* source_ = nullptr;
  forms::LabeledText *dateFrom_ = nullptr, *dateTo_ = nullptr;
};

}  // namespace sp::sales
